/*
 * Decides whether a path chosen for output may be written. ExaminarDestino sorts a path as
 * refused, existing or new. It compares the path, under several spellings and by device and inode,
 * against the master database, the template and the .mdb files in the database folders. It also
 * checks their working files, folders, and files this process holds open. AprobarDestinos turns
 * the answers for a list of paths into the refusal notice or an overwrite question.
 * InstalarControlDeArchivosDeImpresion hands the same test to the printer's file output.
 */
#include "shell/destinos.h"

#include "ado/bloqueos.h"
#include "ado/connection.h"
#include "com/error.h"
#include "com/rutadeescritura.h"
#include "com/variant.h"
#include "printer/printer.h"
#include "shell/consultasql.h"
#include "shell/variables.h"
#include "ui/mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <optional>
#include <sys/stat.h>

namespace qolta {
namespace {

// Device and inode name a file whatever path or link reaches it, so two names of one file compare
// equal.
struct Identidad {
    dev_t dispositivo;
    ino_t nodo;
    bool operator==(const Identidad&) const = default;
};

// The file a path leads to, links followed; nothing when there is none.
std::optional<Identidad> IdentidadDe(const QString& ruta) {
    struct stat st;
    // stat follows symbolic links. An empty path, or one with no file yet, gives nothing, so such
    // a path can only be matched by its resolved text.
    if (ruta.isEmpty() || ::stat(QFile::encodeName(ruta).constData(), &st) != 0) return std::nullopt;
    return Identidad{st.st_dev, st.st_ino};
}

bool EsMdb(const QString& nombre) { return nombre.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive); }

// Where the program keeps its databases, as the settings say now.
struct Bases {
    QString maestra;
    QString plantilla;
    QStringList carpetas;

    // The folders taken are the master's folder, its "bases" subfolder, the program folder, the
    // template's folder and the company-folder setting. Each is resolved through RutaDeEscritura
    // and kept once.
    Bases() : maestra(RutaBDEmpresasVigente()), plantilla(RutaPlantilla()) {
        const QString deLaMaestra = QFileInfo(com::RutaDeEscritura(maestra)).absolutePath();
        QStringList candidatas{deLaMaestra, QDir(deLaMaestra).filePath(QStringLiteral("bases")), CarpetaPrograma(),
                               QFileInfo(plantilla).absolutePath()};
        // An empty company-folder setting reads as "/", which holds none.
        const QString deEmpresas = CarpetaBasesEmpresas();
        if (deEmpresas != QLatin1String("/")) candidatas << deEmpresas;
        for (const QString& c : candidatas) {
            const QString r = com::RutaDeEscritura(c);
            if (!carpetas.contains(r)) carpetas << r;
        }
    }
};

bool MismoArchivo(const QString& real, const std::optional<Identidad>& id, const QString& otro) {
    // The resolved text is compared first, which also covers a file not yet created. Identity is
    // compared only when both files exist, which catches hard links and other routes to one file.
    if (real == com::RutaDeEscritura(otro)) return true;
    const auto deOtro = IdentidadDe(otro);
    return id && deOtro && *id == *deOtro;
}

// A file of the databases' folders: the company whose file it is, if the
// master database names it.
QString MotivoDeEmpresa(const QString& nombre, bool existe) {
    // Any error on the master, closed or failing, must not let the file through: it is caught and
    // the general reason below is used.
    try {
        ado::Connection& maestra = adocntEmpresas();
        if (maestra.State() == ado::adStateOpen) {
            const com::Variant razon =
                PrimerCampo(QStringLiteral("SELECT RazonSocial FROM Empresas WHERE NombreBD = ") + TextoSQL(nombre), maestra);
            if (!razon.IsNull() && !razon.IsEmpty())
                return QStringLiteral("es la base de datos de la empresa \"%1\"").arg(razon.ToText());
        }
    } catch (const com::Error&) {
        // The file is refused all the same, by where it is.
    }
    // With `existe` false the path is a new .mdb name inside a databases' folder. It is refused
    // all the same, so no file appears there that could later be taken for a company's database.
    return existe ? QStringLiteral("es una base de datos de las empresas")
                  : QStringLiteral("tendría nombre de base de datos (.mdb) en una carpeta de bases de datos del programa");
}

bool CabeceraSQLite(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // An SQLite file begins with the 16 bytes "SQLite format 3" plus its terminating NUL. The
    // 16-byte QByteArray keeps that NUL, so a shorter prefix does not match.
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

// Why the file at `real` (resolved) is a database of the program; "" when it
// is none.
QString MotivoDeBase(const QString& real, const Bases& bases) {
    const QFileInfo info(real);
    const auto id = IdentidadDe(real);
    if (MismoArchivo(real, id, bases.maestra)) return QStringLiteral("es la base de datos de empresas");
    if (MismoArchivo(real, id, bases.plantilla)) return QStringLiteral("es la base de datos modelo de las empresas nuevas");
    // An .mdb name in one of the databases' folders is refused whether it exists or not.
    if (EsMdb(info.fileName()) && bases.carpetas.contains(info.absolutePath())) return MotivoDeEmpresa(info.fileName(), id.has_value());
    // A file that does not exist has no other name or content to test.
    if (!id) return {};
    // The same file under another name.
    for (const QString& carpeta : bases.carpetas)
        for (const QFileInfo& base : QDir(carpeta).entryInfoList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden | QDir::System))
            if (IdentidadDe(base.filePath()) == id) return MotivoDeEmpresa(base.fileName(), true);
    // Outside those folders, any .mdb name or SQLite header is refused, whichever program the
    // database belongs to.
    if (EsMdb(info.fileName()) || CabeceraSQLite(real)) return QStringLiteral("es una base de datos");
    // A lock file beside the path marks it as a database in use, even when its header was not
    // recognised.
    if (QFileInfo::exists(ado::LockFilePath(real))) return QStringLiteral("es una base de datos en uso");
    return {};
}

// What SQLite and the lock convention keep beside a database under its name.
const char* const kCompaneros[] = {"-journal", "-wal", "-shm", ".lock"};

bool AbiertoEnElPrograma(const QString& real) {
    const auto id = IdentidadDe(real);
    if (!id) return false;
    // Each entry of /proc/self/fd is a link to a file this process has open; stat follows it, so
    // the file is matched by identity. Where the folder cannot be read, nothing counts as open.
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return false;
    bool abierto = false;
    while (const dirent* entrada = ::readdir(dir)) {
        // Skips "." and "..".
        if (entrada->d_name[0] == '.') continue;
        if (IdentidadDe(QStringLiteral("/proc/self/fd/") + QLatin1String(entrada->d_name)) == id) {
            abierto = true;
            break;
        }
    }
    ::closedir(dir);
    return abierto;
}

// The examination of one spelling of the path (separators already "/").
Destino Examinar(const QString& local, const Bases& bases) {
    Destino d;
    const QString real = com::RutaDeEscritura(local);
    d.motivo = MotivoDeBase(real, bases);
    // The loop stops at the first reason. Otherwise the suffix is cut off and the remainder is
    // judged as a database.
    for (const char* sufijo : kCompaneros) {
        if (!d.motivo.isEmpty()) break;
        if (!real.endsWith(QLatin1String(sufijo), Qt::CaseInsensitive)) continue;
        // For example, "/d/a.mdb.lock" less ".lock" (5 characters) gives "/d/a.mdb".
        const QString base = real.left(real.size() - int(qstrlen(sufijo)));
        if (!MotivoDeBase(base, bases).isEmpty())
            d.motivo = QStringLiteral("es un archivo de trabajo de la base de datos \"%1\"").arg(QDir::toNativeSeparators(base));
    }
    const QFileInfo info(real);
    if (d.motivo.isEmpty() && info.isDir()) d.motivo = QStringLiteral("es una carpeta");
    if (d.motivo.isEmpty() && AbiertoEnElPrograma(real)) d.motivo = QStringLiteral("está abierto en el programa");
    // A reason of any kind refuses the path; without one, only existence separates an existing
    // destination from a new one.
    d.clase = !d.motivo.isEmpty() ? ClaseDestino::Vedado : info.exists() ? ClaseDestino::Existente : ClaseDestino::Nuevo;
    return d;
}

}  // namespace

Destino ExaminarDestino(const QString& ruta) {
    // Writers differ in how they take a name: as given, with "\\" as a
    // folder separator, or without the blanks around it. The strictest
    // answer of those spellings holds.
    const QString local = ado::LocalPath(ruta);
    // Each spelling is the given text, the text with backslashes as "/", or the ado::LocalPath
    // form. Duplicates are removed so no spelling is examined twice, and empty ones are removed as
    // well.
    QStringList grafias{ruta, QString(ruta).replace(QLatin1Char('\\'), QLatin1Char('/')), local};
    grafias.removeDuplicates();
    grafias.removeAll(QString());
    Destino d;
    // Built once per call, so every spelling is judged against the same settings and folders.
    const Bases bases;
    for (const QString& grafia : grafias) {
        const Destino otra = Examinar(grafia, bases);
        // A spelling replaces the answer only when its class compares greater. On a tie, the first
        // spelling examined keeps its reason.
        if (otra.clase > d.clase) d = otra;
    }
    // The path reported is the one given, in native separators, not the spelling that decided.
    d.ruta = QDir::toNativeSeparators(ruta);
    return d;
}

QString AvisoDestinoVedado(const Destino& destino) {
    return QStringLiteral("No se puede escribir en el archivo \"%1\": %2.").arg(destino.ruta, destino.motivo) + ui::vbCrLf +
           QStringLiteral("No se escribió nada. Elija otro nombre de archivo u otra carpeta.");
}

bool AprobarDestinos(const QStringList& rutas, const QString& titulo, bool preguntar) {
    QStringList existentes;
    // The first refused path ends the whole list with its notice and false, even when the paths
    // before it were fine.
    for (const QString& ruta : rutas) {
        const Destino d = ExaminarDestino(ruta);
        if (d.clase == ClaseDestino::Vedado) {
            ui::MsgBox(AvisoDestinoVedado(d), ui::vbInformation, kTituloDestinoVedado);
            return false;
        }
        if (d.clase == ClaseDestino::Existente) existentes << d.ruta;
    }
    // When `preguntar` is false, existing files are approved without asking.
    if (!preguntar || existentes.isEmpty()) return true;
    const QString texto = existentes.size() == 1
                              ? QStringLiteral("El archivo \"%1\" ya existe.").arg(existentes.first()) + ui::vbCrLf +
                                    QStringLiteral("¿Desea reemplazarlo?")
                              : QStringLiteral("Estos archivos ya existen:") + ui::vbCrLf + existentes.join(ui::vbCrLf) + ui::vbCrLf +
                                    QStringLiteral("¿Desea reemplazarlos?");
    // No is the default button, so pressing Enter does not replace the files.
    return ui::MsgBox(texto, ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2, titulo) == ui::vbYes;
}

void InstalarControlDeArchivosDeImpresion() {
    // For a refused path the printer gets the notice text; for any other it gets an empty text.
    printer::Printer::Instance().SetFileCheck([](const QString& ruta) {
        const Destino d = ExaminarDestino(ruta);
        return d.clase == ClaseDestino::Vedado ? AvisoDestinoVedado(d) : QString();
    });
}

}  // namespace qolta
