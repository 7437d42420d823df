// The backup and restore runs of the maintenance panel.

#include "maintenance/panelconfiguracion.h"

#include "ado/archivos.h"
#include "ado/bloqueos.h"
#include "ado/connection.h"
#include "ado/fallos.h"
#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"
#include "pelmora/actividadesabm.h"
#include "com/registry.h"
#include "com/sistema.h"
#include "maintenance/modcompress.h"
#include "maintenance/respaldo.h"
#include "shell/archivosempresa.h"
#include "shell/ayudantes.h"
#include "shell/conexionempresa.h"
#include "shell/esquema.h"
#include "shell/maestroempresas.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "ui/dirlistbox.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QProgressBar>
#include <QToolBar>
#include <cerrno>
#include <functional>
#include <utility>
#include <vector>

namespace qolta {
namespace {

const QString kMaestra = QStringLiteral("empresas.mdb.zip");
const QString kExtension = QStringLiteral(".mdb.zip");

// The panel's controls disabled for a run, and enabled again however it ends.
class PanelBloqueado {
public:
    explicit PanelBloqueado(std::function<void(bool)> bloquear) : bloquear_(std::move(bloquear)) { bloquear_(true); }
    ~PanelBloqueado() { bloquear_(false); }
    PanelBloqueado(const PanelBloqueado&) = delete;
    PanelBloqueado& operator=(const PanelBloqueado&) = delete;

private:
    std::function<void(bool)> bloquear_;
};

// The final message of a run: success only when no file failed, otherwise
// every file that failed by name.
void Resultado(const QStringList& fallidos, const QString& exito, const QString& tituloExito, const QString& fallo,
               const QString& tituloFallo) {
    if (fallidos.isEmpty()) {
        ui::MsgBox(exito, ui::vbInformation, tituloExito);
        return;
    }
    ui::MsgBox(fallo + ui::vbCrLf + fallidos.join(ui::vbCrLf), ui::vbExclamation, tituloFallo);
}

}  // namespace

QString NombreCarpetaRespaldo(const QDateTime& momento) {
    return QStringLiteral("QOLTA-") + momento.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + momento.toString(QStringLiteral("HHmm"));
}

QString DestinoDeRestauracion(const QString& carpetaDatos, const QString& nombre) {
    if (!NombreDeArchivoSeguro(nombre) || nombre.size() <= kExtension.size() || !nombre.endsWith(kExtension, Qt::CaseInsensitive))
        return {};
    const QString base = nombre.left(nombre.size() - kExtension.size()) + QStringLiteral(".mdb");
    if (nombre == kMaestra) return UnirRuta(carpetaDatos, base);
    return UnirRuta(UnirRuta(carpetaDatos, QStringLiteral("bases")), base);
}

QString PanelConfiguracion::DestinoDe(const QString& nombre) const {
    if (cboConfiguracion[0]->currentIndex() != kUnaEmpresa) return DestinoDeRestauracion(carpetaDatos_, nombre);
    // One company: the file its record names, whatever the backup is called.
    return empresa_ ? RutaBaseDeEmpresa(empresa_->nombreBD) : QString();
}

QList<PanelConfiguracion::Archivo> PanelConfiguracion::Archivos() {
    QList<Archivo> archivos;
    for (int fila = 1; fila <= grdConfiguracion->DataRowCount(); ++fila)
        archivos.append({grdConfiguracion->CellAt(fila, kColNombre).Value().ToText(), grdConfiguracion->CellAt(fila, kColRuta).Value().ToText()});
    return archivos;
}

QStringList PanelConfiguracion::Recorrer(const QList<Archivo>& archivos, const std::function<bool(const Archivo&)>& procesar) {
    pgbConfiguracion->setRange(0, int(archivos.size()));
    pgbConfiguracion->setValue(0);
    pgbConfiguracion->show();
    QStringList fallidos;
    for (int r = 0; r < archivos.size(); ++r) {
        pgbConfiguracion->setValue(r + 1);
        // The window repaints and the bar moves between files.
        QCoreApplication::processEvents();
        if (!procesar(archivos[r])) fallidos << archivos[r].nombre;
    }
    return fallidos;
}

void PanelConfiguracion::Bloquear(bool bloquear) {
    enCurso_ = bloquear;
    tlbConfiguracion->setEnabled(!bloquear);
    fraConfiguracion[0]->setEnabled(!bloquear);
    fraConfiguracion[1]->setEnabled(!bloquear);
}

void PanelConfiguracion::RealizarRespaldo() {
    ui::RelojArena reloj;
    const QList<Archivo> archivos = Archivos();
    // Nothing listed (a company without its database file): no folder that
    // looks like a backup, and no word of success.
    if (archivos.isEmpty()) {
        ui::SetMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("El respaldo no se realizó: no hay ninguna base de datos en la lista para respaldar."), ui::vbInformation,
                   QStringLiteral("Respaldo incompleto"));
        return;
    }
    // One company: the file listed is still the company's as the run starts,
    // and stays so while it runs (another desk deletes a company only while
    // no program has its file open).
    ado::DatabaseLock listada;
    if (cboConfiguracion[0]->currentIndex() == kUnaEmpresa) {
        try {
            listada = ado::DatabaseLock::Shared(ado::LocalPath(archivos.value(0).ruta), 0);
        } catch (const com::Error& e) {
            ui::SetMousePointer(ui::vbDefault);
            if (!AvisarEnUso(e, empresa_ ? empresa_->razonSocial : QString())) MostrarMensajeError(e, QStringLiteral("RealizarRespaldo"));
            return;
        }
        if (!EmpresaSigue(archivos.value(0).ruta)) {
            listada.Release();
            ui::SetMousePointer(ui::vbDefault);
            AvisarEmpresaCambiada();
            return;
        }
    }
    const PanelBloqueado bloqueado([this](bool b) { Bloquear(b); });
    ConexionesCerradas conexiones(Corrida::Respaldo);
    try {
        conexiones.Cerrar();
        // A folder gone, read-only or on a full disk is the machine's
        // condition, named with the folder the user chose. The run writes
        // under a name that says it is unfinished, one that no earlier
        // backup of the same minute has, and gives the folder its name last.
        const QString elegida = dirConfiguracion->Path();
        const QString sinRespaldo = QStringLiteral("No se ha realizado el respaldo.");
        RespaldoEnCurso enCurso;
        if (const int causa = enCurso.Crear(ado::LocalPath(elegida), QDateTime::currentDateTime()); causa != 0)
            throw CondicionEnCarpeta(causa, elegida, sinRespaldo, QStringLiteral("RealizarRespaldo"));
        const QString escritura = UnirRuta(enCurso.Carpeta(), QString());
        const QString clave = esquema::ClaveBD();
        // A damaged database is named with its file, so that it can be found.
        QHash<QString, QString> danadas;
        const QStringList fallidos = Recorrer(archivos, [&](const Archivo& a) {
            ErrorCompresion error;
            if (RespaldarBaseDeDatos(a.ruta, escritura + a.nombre + QStringLiteral(".zip"), clave, error)) return true;
            // The folder's condition ends the run: every file after this one
            // would meet it too. What was written goes with the folder.
            if (const int causa = CausaEnDestinoDeRespaldo(error, enCurso.Carpeta()); causa != 0) {
                enCurso.Descartar();
                throw CondicionEnCarpeta(causa, elegida, sinRespaldo, QStringLiteral("RealizarRespaldo"));
            }
            // What the user can act on is said: a full disk, a damaged
            // database, one that another program has taken for itself or is
            // writing to longer than the backup waits.
            const bool danada = error.Numero == com::err::DatabaseDamaged;
            if (danada) danadas.insert(a.nombre, QStringLiteral("Base de datos dañada: ") + a.ruta);
            const bool escribiendo =
                ado::CausaDe(com::Error(error.Numero, error.Descripcion, error.Fuente)) == ado::CausaDeFallo::Bloqueo;
            const bool conCausa = danada || error.Numero == com::err::DiskFull || error.Numero == ado::kFileInUse ||
                                  error.Numero == com::err::DB_SEC_E_AUTH_FAILED;
            ui::MsgBox(QStringLiteral("Se produjo un error al realizar copia de la base de datos ") + a.nombre +
                           (escribiendo ? ui::vbCrLf + QStringLiteral("Otro programa está escribiendo en '") + a.ruta +
                                              QStringLiteral("' desde hace más de lo que el respaldo espera: vuelva a respaldarla "
                                                             "cuando termine.")
                                        : conCausa ? ui::vbCrLf + error.Descripcion : QString()),
                       ui::vbInformation, QStringLiteral("Error durante el respaldo"));
            return false;
        });
        // A run that copied nothing leaves no folder that looks like a backup.
        const bool ninguna = fallidos.size() == archivos.size();
        if (ninguna) enCurso.Descartar();
        else if (!enCurso.Terminar())
            throw com::Error(com::err::PathFileAccessError,
                             QStringLiteral("No se pudo dar su nombre a la carpeta de respaldo ") + enCurso.CarpetaFinal(),
                             QStringLiteral("RealizarRespaldo"));
        const QString destino = UnirRuta(enCurso.CarpetaFinal(), QString());
        QStringList noCopiadas;
        for (const QString& nombre : fallidos) noCopiadas << danadas.value(nombre, nombre);
        Resultado(noCopiadas,
                  QStringLiteral("El respaldo se realizó de manera exitosa. Verifique los archivos generados en la siguiente ubicación '") +
                      destino + QLatin1Char('\''),
                  QStringLiteral("Respaldo exitoso"),
                  ninguna ? QStringLiteral("El respaldo no se completó: no se ha copiado ninguna base de datos:")
                          : QStringLiteral("El respaldo no se completó: no se han copiado estas bases de datos (las demás están en '") + destino +
                                QStringLiteral("'):"),
                  QStringLiteral("Respaldo incompleto"));
        dirConfiguracion->Refresh();
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("RealizarRespaldo"));
    }
    pgbConfiguracion->hide();
    conexiones.Reabrir();
    ui::SetMousePointer(ui::vbDefault);
}

void PanelConfiguracion::RestaurarDatos() {
    const QList<Archivo> archivos = Archivos();
    // Two backups of one database: which one the user means cannot be told,
    // and the second would overwrite the first.
    QHash<QString, QStringList> porDestino;
    for (const Archivo& a : archivos)
        if (const QString destino = DestinoDe(a.nombre); !destino.isEmpty()) porDestino[QDir::cleanPath(destino)] << a.nombre;
    for (const QStringList& nombres : std::as_const(porDestino)) {
        if (nombres.size() < 2) continue;
        ui::MsgBox(QStringLiteral("La carpeta de respaldo tiene más de un archivo para la misma base de datos:") + ui::vbCrLf +
                       nombres.join(ui::vbCrLf) + ui::vbCrLf +
                       QStringLiteral("Deje uno solo y vuelva a intentarlo. No se ha modificado nada."),
                   ui::vbInformation, QStringLiteral("Respaldo ambiguo"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("El proceso de restauración reemplazará todas las bases de datos actuales. ") + ui::vbCrLf +
                       QStringLiteral("Se recomienda realizar esta operación con suma precaución"),
                   ui::vbYesNo | ui::vbInformation, QStringLiteral("Importante")) != ui::vbYes)
        return;
    const bool unaEmpresa = cboConfiguracion[0]->currentIndex() == kUnaEmpresa;
    // The folders written into (or, for one still to be made, the folder
    // above it) must take files: otherwise the machine's condition is said,
    // naming the folder, before anything is touched.
    QStringList carpetas{ado::LocalPath(carpetaDatos_), UnirRuta(carpetaDatos_, QStringLiteral("bases"))};
    if (unaEmpresa) {
        const QString destino = DestinoDe(QString());
        carpetas = destino.isEmpty() ? QStringList() : QStringList{QFileInfo(destino).absolutePath()};
    }
    for (const QString& carpeta : carpetas) {
        const QString existente = QFileInfo(carpeta).isDir() ? carpeta : QFileInfo(QDir::cleanPath(carpeta)).absolutePath();
        if (const int causa = com::CausaEnCarpeta(existente); causa != 0) {
            MostrarMensajeError(CondicionEnCarpeta(causa, existente, QStringLiteral("No se ha reemplazado ninguna base de datos."),
                                                   QStringLiteral("RestaurarDatos")),
                                QStringLiteral("RestaurarDatos"));
            return;
        }
    }
    // Every database replaced is this program's alone for the run: while
    // another program has one open, nothing is restored.
    std::vector<ado::DatabaseLock> exclusivos;
    for (const Archivo& a : archivos) {
        const QString destino = DestinoDe(a.nombre);
        if (destino.isEmpty()) continue;
        try {
            exclusivos.push_back(ado::DatabaseLock::Exclusive(ado::LocalPath(destino)));
        } catch (const com::Error& e) {
            // The files taken so far are let go before the user reads why.
            exclusivos.clear();
            QString empresa;
            if (unaEmpresa) {
                if (empresa_) empresa = empresa_->razonSocial;
            } else if (a.nombre != kMaestra) {
                const QString cuit = a.nombre.left(a.nombre.size() - kExtension.size());
                empresa = RazonSocialEmpresaDeCUIT(cuit);
                if (empresa.isEmpty()) empresa = cuit;
            }
            if (!AvisarEnUso(e, empresa)) MostrarMensajeError(e, QStringLiteral("RestaurarDatos"));
            return;
        }
    }
    // One company: the file taken is still the one its record names, now
    // that no other program can replace or delete it.
    if (unaEmpresa && !EmpresaSigue(DestinoDe(QString()))) {
        exclusivos.clear();
        AvisarEmpresaCambiada();
        return;
    }
    const PanelBloqueado bloqueado([this](bool b) { Bloquear(b); });
    ConexionesCerradas conexiones(Corrida::Restauracion, !unaEmpresa);
    try {
        conexiones.Cerrar();
        // A new location may have no folder for the companies yet.
        for (const QString& carpeta : carpetas)
            if (!ado::MakePrivateFolder(carpeta))
                throw CondicionEnCarpeta(errno, carpeta, QStringLiteral("No se ha reemplazado ninguna base de datos."),
                                         QStringLiteral("RestaurarDatos"));
        QStringList restaurados;
        const QStringList fallidos = Recorrer(archivos, [this, &restaurados](const Archivo& a) {
            const QString destino = DestinoDe(a.nombre);
            ErrorCompresion error;
            QString descripcion;
            if (destino.isEmpty()) {
                descripcion =
                    QStringLiteral("El archivo ") + a.nombre + QStringLiteral(" no es el respaldo de una base de datos del sistema; no se ha restaurado");
            } else if (RestaurarBaseDeDatos(a.ruta, destino, esquema::ClaveBD(), error)) {
                restaurados << a.nombre;
                return true;
            } else {
                const com::Error e = FalloDeRestauracion(error, a.ruta, destino);
                // The machine's condition ends the run: every file after
                // this one would meet it too. What stands replaced is said.
                if (com::EsCondicionDelEquipo(e.Number()))
                    throw com::Error(e.Number(),
                                     e.Description() + QLatin1Char(' ') +
                                         (restaurados.isEmpty()
                                              ? QStringLiteral("No se ha reemplazado ninguna base de datos.")
                                              : QStringLiteral("Sólo se habían restaurado: %1; no se restauró ningún otro archivo.")
                                                    .arg(restaurados.join(QStringLiteral(", ")))),
                                     QStringLiteral("RestaurarDatos"));
                descripcion = e.Description();
            }
            ui::MsgBox(descripcion, ui::vbInformation, QStringLiteral("Error al restaurar"));
            return false;
        });
        // One company: which company's database was replaced, and where.
        const QString exito = QStringLiteral("El proceso de restauración se realizo con exito") +
                              (unaEmpresa && empresa_ ? ui::vbCrLf + QStringLiteral("Se reemplazó la base de datos de la empresa ") + empresa_->razonSocial +
                                                QStringLiteral(" (CUIT ") + empresa_->cuit + QStringLiteral("): ") + DestinoDe(QString())
                                          : QString());
        Resultado(fallidos, exito, QStringLiteral("Restauración exitosa"),
                  QStringLiteral("La restauración no se completó: no se han restaurado estos archivos:"),
                  QStringLiteral("Restauración incompleta"));
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("RestaurarDatos"));
    }
    pgbConfiguracion->hide();
    conexiones.Reabrir();
}

// The master database's backup must decompress and open under the
// installation's password, in a test folder of its own (respaldo.h).
bool PanelConfiguracion::RespaldoValido() {
    auto abrir = [](const QString& ruta) {
        ado::Connection cn;
        auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
        abm->ConectarDB(ruta, cn, QStringLiteral("Microsoft.JET.OLEDB.4.0"), esquema::ClaveBD());
        cn.Close();
    };
    for (const Archivo& a : Archivos())
        if (a.nombre == kMaestra) return MaestraRestaurable(a.ruta, UnirRuta(carpetaDatos_, QStringLiteral("bases")), abrir);
    return false;
}

}  // namespace qolta
