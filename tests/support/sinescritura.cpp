/*
 * Makes a folder refuse new files in one of two ways, and undoes it. One is chmod 0555 plus
 * dropping the thread's capabilities that bypass permissions. The other is a read-only bind mount
 * of the folder over itself, tried only when an environment variable marks a mount namespace of
 * its own. porQueNo_ records why the condition could not be made, and hecha_ marks that there is
 * something to undo, so Deshacer acts at most once.
 */
#include "support/sinescritura.h"

#include <QFile>
#include <QFileInfo>

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace prueba {
namespace {

// Set by CorrerEnMontajePropio for its child alone: nothing is mounted in the
// machine's own namespace.
bool EnMontajePropio() { return qgetenv("QOLTA_PRUEBA_EN_MONTAJE_PROPIO") == "1"; }

// The calling thread's effective capabilities that override file
// permissions, taken away (false) or given back (true). The permitted set
// keeps them, so they can come back.
bool PermisosDeSuperusuario(bool tener) {
    __user_cap_header_struct cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct datos[2]{};
    // capget fills the version-3 structs, which need the two-element array; only element 0,
    // holding capabilities 0 to 31, is changed.
    if (::syscall(SYS_capget, &cabecera, datos) != 0) return false;
    const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    // Giving the capabilities back adds only bits still in the permitted set, so a thread that
    // never had them stays without them.
    datos[0].effective = tener ? (datos[0].effective | (datos[0].permitted & bits)) : (datos[0].effective & ~bits);
    return ::syscall(SYS_capset, &cabecera, datos) == 0;
}

}  // namespace

const char* NombreDe(CarpetaSinEscritura::Modo modo) {
    return modo == CarpetaSinEscritura::Modo::SinPermiso ? "sin permiso" : "solo lectura";
}

CarpetaSinEscritura::CarpetaSinEscritura(const QString& carpeta, Modo modo) : carpeta_(carpeta), modo_(modo) {
    const QByteArray ruta = QFile::encodeName(carpeta);
    if (modo == Modo::SinPermiso) {
        struct stat st {};
        if (::stat(ruta.constData(), &st) != 0 || ::chmod(ruta.constData(), 0555) != 0) {
            porQueNo_ = QStringLiteral("chmod failed");
            return;
        }
        // The mode comes from the stat taken before chmod, so permisos_ holds the original bits to
        // restore.
        permisos_ = int(st.st_mode & 07777);
        hecha_ = true;
        // hecha_ is set before the capability drop, so the mode is restored even when the drop
        // fails.
        if (!PermisosDeSuperusuario(false)) porQueNo_ = QStringLiteral("the capabilities of root cannot be dropped here");
        return;
    }
    if (!EnMontajePropio()) {
        porQueNo_ = QStringLiteral("only in a mount namespace of the test's own");
        return;
    }
    if (::mount(ruta.constData(), ruta.constData(), nullptr, MS_BIND, nullptr) != 0) {
        porQueNo_ = QStringLiteral("no bind mount here");
        return;
    }
    // hecha_ is set once the bind mount exists, so Deshacer unmounts it even when the read-only
    // remount fails.
    hecha_ = true;
    if (::mount(nullptr, ruta.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        porQueNo_ = QStringLiteral("no read-only mount here");
}

void CarpetaSinEscritura::Deshacer() {
    if (!hecha_) return;
    hecha_ = false;
    const QByteArray ruta = QFile::encodeName(carpeta_);
    if (modo_ == Modo::SinPermiso) {
        // The capabilities come back first, so the chmod may rely on CAP_FOWNER for a folder the
        // thread does not own.
        PermisosDeSuperusuario(true);
        ::chmod(ruta.constData(), mode_t(permisos_));
    } else {
        ::umount2(ruta.constData(), MNT_DETACH);
    }
}

CarpetaSinEscritura::~CarpetaSinEscritura() { Deshacer(); }

}  // namespace prueba
