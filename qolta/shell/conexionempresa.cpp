/*
 * Closes and reopens the company and master connections and tells the user, in plain words, why a
 * file did not open. Any failure to reopen ends in DejarEmpresaCerrada, which releases the
 * connection, clears the current company and signals the windows, so no company stays current on a
 * closed connection. ConexionesCerradas marks a backup or restore as running while it keeps both
 * connections closed, and reopens them on Reabrir or in its destructor. While that mark is set,
 * MaestraDisponible refuses to open the master. Compaction, exclusive locks and opening a company
 * file use the same connection paths.
 */
#include "shell/conexionempresa.h"

#include "ado/connection.h"
#include "ado/fallos.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/registry.h"
#include "com/sistema.h"
#include "pelmora/actividadesabm.h"
#include "pelmora/compactar.h"
#include "shell/archivosempresa.h"
#include "shell/avisos.h"
#include "shell/ayudantes.h"
#include "shell/empresaactual.h"
#include "shell/esquema.h"
#include "shell/maestroempresas.h"
#include "shell/variables.h"
#include "shell/mensajeerror.h"
#include "ui/mensajes.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace qolta {

void CerrarConexionEmpresa() {
    ado::Connection& cn = adocntEmpresaActual();
    // When Close is refused because a transaction is open, each pass rolls back one level and
    // tries again until the connection is closed. The loop stops at the first rollback that fails.
    // A connection already closed is no error, and any other error is raised.
    try {
        cn.Close();
    } catch (const com::Error& e) {
        if (e.Number() == com::err::InTransaction) {
            while (cn.State() == ado::adStateOpen) {
                try {
                    cn.RollbackTrans();
                } catch (const com::Error&) {
                    break;
                }
                try {
                    cn.Close();
                } catch (const com::Error& otra) {
                    // InTransaction here means another nested level remains, so the loop goes
                    // round again; any other error is raised.
                    if (otra.Number() != com::err::InTransaction) throw;
                }
            }
        } else if (e.Number() != com::err::ObjectClosed) {
            throw;
        }
    }
}

void SoltarConexionEmpresa() {
    CerrarConexionEmpresa();
    // With an empty connection string, ReabrirConexionEmpresa finds nothing to reopen and returns
    // true.
    adocntEmpresaActual().SetConnectionString(QString());
}

namespace {

// Why a company file is not where its record says: its folder gone, or the
// file itself.
QString PorQueFaltaLaBase(const QString& local) {
    // Tells a missing folder, such as a disconnected network drive, apart from a missing file.
    const QString carpeta = QFileInfo(local).absolutePath();
    if (!QFileInfo(carpeta).isDir())
        return QStringLiteral("La carpeta ") + carpeta + QStringLiteral(" no existe o la unidad de red ya no está conectada.");
    return QStringLiteral("El archivo no está en esa carpeta: fue movido, renombrado o borrado.");
}

// Why a company file did not open, in the user's words.
QString MotivoSinAbrir(const com::Error& e, const QString& ruta) {
    // The checks run in order: file in use, file absent, an equipment condition or damage (whose
    // own description is shown), and otherwise a generic text carrying the error number.
    if (EsArchivoEnUso(e)) return QStringLiteral("Otro programa la está usando.");
    if (!QFileInfo::exists(ruta)) return PorQueFaltaLaBase(ruta);
    if (com::EsCondicionDelEquipo(e.Number()) || e.Number() == com::err::DatabaseDamaged) return e.Description();
    return QStringLiteral("El archivo no pudo abrirse (error %1).").arg(e.Number());
}

// No company is left current on a closed connection: the company stops
// being current (its connection lets go of the file, the windows bound to it
// are told) and the user is told why (`causa`, its lines), what the work did
// and to choose it again.
void DejarEmpresaCerrada(const QString& causa, const QString& hecho, const QString& cuando) {
    // The connection is released and the company cleared before the signal, so windows that react
    // already see no current company. `cuando` goes just before the closing period and may be
    // empty.
    SoltarConexionEmpresa();
    LimpiarEmpresaActual();
    emit AvisosDelPrograma().EmpresaActualCambiada();
    QString texto = causa + ui::vbCrLf;
    if (!hecho.isEmpty()) texto += hecho + ui::vbCrLf;
    texto += QStringLiteral("La empresa quedó cerrada: elíjala de nuevo en la lista de empresas") + cuando + QLatin1Char('.');
    ui::MsgBox(texto, ui::vbExclamation, QStringLiteral("Empresa cerrada"));
}

const QString kCuandoEsteDisponible = QStringLiteral(" cuando su archivo esté disponible");

}  // namespace

bool ReabrirConexionEmpresa(const QString& hecho) {
    ado::Connection& cn = adocntEmpresaActual();
    // An open connection, or one with no file set, needs nothing and counts as success.
    if (cn.State() == ado::adStateOpen || cn.ConnectionString().isEmpty()) return true;
    try {
        cn.Open();
        return true;
    } catch (const com::Error& e) {
        // The path shown is the data source of the connection string itself, not one rebuilt from
        // the company record.
        const QString ruta = ado::LocalPath(ado::ParseConnectionString(cn.ConnectionString()).dataSource);
        DejarEmpresaCerrada(QStringLiteral("No se pudo volver a abrir la base de datos de la empresa ") + EmpresaActual().razonSocial +
                                QStringLiteral(":") + ui::vbCrLf + ruta + ui::vbCrLf + MotivoSinAbrir(e, ruta),
                            hecho, kCuandoEsteDisponible);
        return false;
    }
}

bool ReabrirEmpresaRestaurada(const QString& hecho) {
    const DatosEmpresa actual = EmpresaActual();
    // With no current company (code 0 or less), only the connection is reopened.
    if (actual.codigo <= 0) return ReabrirConexionEmpresa(hecho);
    const QString empresa = actual.razonSocial;
    std::optional<RegistroEmpresa> registro;
    // The record can be read only from the master connection; when the master is closed, the
    // company is closed.
    if (adocntEmpresas().State() != ado::adStateOpen) {
        DejarEmpresaCerrada(QStringLiteral("No se pudo leer el registro de la empresa ") + empresa +
                                QStringLiteral(" en la base de datos de empresas restaurada, que no se pudo abrir."),
                            hecho, QString());
        return false;
    }
    try {
        // The record is looked up from the code, CUIT and file name the current company keeps.
        RegistroEmpresa leido;
        leido.codigo = actual.codigo;
        leido.cuitGuardado = actual.cuit;
        leido.nombreBDGuardado = actual.nombreBD;
        registro = ReleerRegistroEmpresa(leido);
    } catch (const com::Error& e) {
        DejarEmpresaCerrada(QStringLiteral("No se pudo leer el registro de la empresa ") + empresa +
                                QStringLiteral(" en la base de datos de empresas restaurada: ") + e.Description(),
                            hecho, QString());
        return false;
    }
    if (!registro) {
        DejarEmpresaCerrada(QStringLiteral("La base de datos de empresas restaurada no registra la empresa ") + empresa +
                                QStringLiteral(" (código %1) con el CUIT ").arg(actual.codigo) + actual.cuit +
                                QStringLiteral(" ni con el archivo ") + actual.nombreBD + QLatin1Char('.'),
                            hecho, QString());
        return false;
    }
    // Other fields of the current company are kept; the name, CUIT, period and file name come from
    // the restored record.
    DatosEmpresa restaurada = actual;
    restaurada.razonSocial = registro->razonSocial;
    restaurada.cuit = registro->cuit;
    restaurada.periodo = registro->periodo;
    restaurada.nombreBD = registro->nombreBD;
    if (registro->nombreBD == actual.nombreBD) {
        if (!ReabrirConexionEmpresa(hecho)) return false;
    } else {
        // The restored record names another file (one renamed after a new
        // CUIT since the backup): that one is the company's now.
        SoltarConexionEmpresa();
        // An empty file name leaves the company connection released, with no file to open.
        if (!registro->nombreBD.isEmpty()) {
            // The file is opened into a separate connection and handed to the company connection
            // only once it is open, so a failure leaves the company connection released.
            ado::Connection abierta;
            try {
                AbrirBDEmpresa(abierta, registro->nombreBD);
            } catch (const com::Error& e) {
                const QString ruta = ado::LocalPath(CarpetaBasesEmpresas() + registro->nombreBD);
                DejarEmpresaCerrada(QStringLiteral("No se pudo abrir la base de datos de la empresa ") + empresa +
                                        QStringLiteral(" que indica su registro restaurado:") + ui::vbCrLf + ruta + ui::vbCrLf +
                                        MotivoSinAbrir(e, ruta),
                                    hecho, kCuandoEsteDisponible);
                return false;
            }
            adocntEmpresaActual().TakeOver(abierta);
        }
    }
    EstablecerEmpresaActual(restaurada);
    // Windows are signalled only when a shown field differs from before.
    if (restaurada.razonSocial != actual.razonSocial || restaurada.periodo != actual.periodo || restaurada.cuit != actual.cuit ||
        restaurada.nombreBD != actual.nombreBD)
        emit AvisosDelPrograma().EmpresaActualCambiada();
    return true;
}

namespace {

// Why the master did not open, told as the condition it is (another
// program, its file or folder missing, the file damaged), naming it; then
// `luego`, what comes of it.
void AvisarMaestraNoAbierta(const com::Error& e, const QString& luego) {
    // The message names the data source of the master's connection string, and the log gets the
    // description and source with secrets removed.
    const QString ruta = ado::LocalPath(ado::ParseConnectionString(adocntEmpresas().ConnectionString()).dataSource);
    ui::MsgBox(QStringLiteral("No se pudo abrir la base de datos de empresas:") + ui::vbCrLf + ruta + ui::vbCrLf + MotivoSinAbrir(e, ruta) +
                   ui::vbCrLf + luego,
               ui::vbInformation,
               EsArchivoEnUso(e) ? QStringLiteral("Bases de datos en uso") : QStringLiteral("Base de datos de empresas no disponible"));
    AnotarEnRegistro(e.Number(), SinSecretos(e.Description()), SinSecretos(e.Source()), QStringLiteral("MaestraDisponible"));
}

}  // namespace

void AvisarCorridaEnCurso() {
    // Any run other than a backup is told as a restore.
    const bool respaldo = CorridaEnCurso() == Corrida::Respaldo;
    const QString corrida = respaldo ? QStringLiteral("el respaldo") : QStringLiteral("la restauración");
    ui::MsgBox((respaldo ? QStringLiteral("Se está realizando un respaldo") : QStringLiteral("Se está realizando una restauración")) +
                   QStringLiteral(" de las bases de datos: hasta que termine no se puede leer ni guardar nada en ellas.") + ui::vbCrLf +
                   QStringLiteral("No se ha leído ni guardado nada; lo que haya escrito sigue en la ventana. Vuelva a intentarlo cuando ") +
                   corrida + QStringLiteral(" termine."),
               ui::vbInformation, respaldo ? QStringLiteral("Respaldo en curso") : QStringLiteral("Restauración en curso"));
}

bool MaestraDisponible() {
    ado::Connection& maestra = adocntEmpresas();
    if (maestra.State() == ado::adStateOpen) return true;
    if (CorridaEnCurso() != Corrida::Ninguna) {
        AvisarCorridaEnCurso();
        return false;
    }
    // Never opened (before the start's own step): nothing to open again.
    if (maestra.ConnectionString().isEmpty()) return true;
    try {
        maestra.Open();
        return true;
    } catch (const com::Error& e) {
        AvisarMaestraNoAbierta(e, QStringLiteral("Vuelva a intentarlo cuando esté disponible. No se ha leído ni modificado nada."));
        return false;
    }
}

void ConexionesCerradas::Cerrar() {
    // The flag is set first, so a close that throws still lets the destructor clear the run mark
    // and reopen. The run mark is set before closing, so MaestraDisponible refuses to reopen the
    // master meanwhile.
    cerradas_ = true;
    EstablecerCorridaEnCurso(corrida_);
    CerrarConexionEmpresa();
    if (adocntEmpresas().State() == ado::adStateOpen) adocntEmpresas().Close();
}

// Errors are shown rather than thrown, since a destructor must not throw.
ConexionesCerradas::~ConexionesCerradas() {
    try {
        Reabrir();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("ReabrirConexiones"));
    }
}

void ConexionesCerradas::Reabrir() {
    // The flag is cleared first, so one Cerrar gives one reopen even when Reabrir runs again from
    // the destructor.
    if (!cerradas_) return;
    cerradas_ = false;
    // The run mark is cleared before opening the master. A master that fails to open is only
    // reported, and the company is still reopened.
    EstablecerCorridaEnCurso(Corrida::Ninguna);
    ado::Connection& maestra = adocntEmpresas();
    if (maestra.State() != ado::adStateOpen && !maestra.ConnectionString().isEmpty()) {
        try {
            maestra.Open();
        } catch (const com::Error& e) {
            AvisarMaestraNoAbierta(e, QStringLiteral("Se abrirá en la próxima acción que la necesite, en cuanto esté disponible."));
        }
    }
    // After the master has been replaced, the company record is reread from it, since the
    // company's file name may have changed.
    if (maestraReemplazada_)
        ReabrirEmpresaRestaurada();
    else
        ReabrirConexionEmpresa();
}

bool CompactarBaseEmpresa() {
    // The company file is closed before compaction replaces it.
    CerrarConexionEmpresa();
    std::optional<com::Error> fallo;
    try {
        // The file is replaced by its compacted copy: only a plain file name
        // inside the company folder may be.
        if (!NombreDeArchivoSeguro(EmpresaActual().nombreBD))
            throw com::Error(com::err::BadFileNameOrNumber,
                             QStringLiteral("El nombre de la base de datos de la empresa no es un nombre de archivo válido"),
                             QStringLiteral("frmPrincipal_CompactarBaseEmpresa"));
        // The folder as stored: an absent setting is Pelmora's own error.
        QString camino = CaminoCliente();
        auto compactar = com::CreateObject<pelmora::Compactar>(pelmora::Compactar::kClassId);
        compactar->CompactarBaseDeDatosMDB(camino, EmpresaActual().nombreBD, esquema::ClaveBD());
    } catch (const com::Error& e) {
        // The failure is kept so that the connection is reopened first; it is raised only after a
        // successful reopen. A failed reopen returns false, and the user has already been told.
        fallo = e;
    }
    // The other windows go on working on the company whatever the outcome;
    // an earlier failure may have left the connection closed, and this one
    // opens it again too.
    if (!ReabrirConexionEmpresa(fallo ? QStringLiteral("La base de datos no se ha compactado: quedó como estaba.")
                                      : QStringLiteral("La base de datos se ha compactado.")))
        return false;
    if (fallo) throw *fallo;
    return true;
}

ado::DatabaseLock UsoExclusivoEmpresa() {
    // The file the company connection opens, as it names it.
    QString ruta = ado::ParseConnectionString(adocntEmpresaActual().ConnectionString()).dataSource;
    // When the connection has been released, the path is built from the company folder and the
    // file name the company keeps.
    if (ruta.isEmpty()) ruta = CarpetaBasesEmpresas() + EmpresaActual().nombreBD;
    return ado::DatabaseLock::Exclusive(ado::LocalPath(ruta));
}

ado::DatabaseLock UsoExclusivoMaestra() {
    QString ruta = ado::ParseConnectionString(adocntEmpresas().ConnectionString()).dataSource;
    // With no connection string, the path comes from RutaBDEmpresas.
    if (ruta.isEmpty()) ruta = RutaBDEmpresas();
    return ado::DatabaseLock::Exclusive(ado::LocalPath(ruta));
}

bool AvisarEnUso(const com::Error& e, const QString& empresa) {
    // Shows nothing and returns false for any error other than a file in use. An empty `empresa`
    // means the system databases.
    if (!EsArchivoEnUso(e)) return false;
    if (empresa.isEmpty()) {
        ui::MsgBox(QStringLiteral("Otro programa está usando las bases de datos del sistema.") + ui::vbCrLf +
                       QStringLiteral("Ciérrelo y vuelva a intentarlo. No se ha modificado nada."),
                   ui::vbInformation, QStringLiteral("Bases de datos en uso"));
    } else {
        // A name that ends in its own period ("S.A.") ends the sentence.
        const QString fin = empresa.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
        ui::MsgBox(QStringLiteral("Otro programa está usando la empresa ") + empresa + fin + ui::vbCrLf +
                       QStringLiteral("Ciérrela en ese programa y vuelva a intentarlo. No se ha modificado nada."),
                   ui::vbInformation, QStringLiteral("Empresa en uso"));
    }
    return true;
}

void AbrirBDEmpresa(ado::Connection& destino, const QString& nombreBD) {
    const QString local = ado::LocalPath(CarpetaBasesEmpresas() + nombreBD);
    // Existence is checked first so that a missing folder and a missing file raise different
    // errors; an empty name skips the check.
    if (!nombreBD.isEmpty() && !QFileInfo::exists(local)) {
        const QString carpeta = QFileInfo(local).absolutePath();
        if (!QFileInfo(carpeta).isDir())
            throw com::Error(com::err::PathNotFound,
                             QStringLiteral("No se encontró la carpeta '%1', donde debe estar la base de datos '%2'.").arg(carpeta, local),
                             QStringLiteral("AbrirBDEmpresa"));
        throw com::Error(com::err::FileNotFound, QStringLiteral("No se encontró el archivo de base de datos '%1'.").arg(local),
                         QStringLiteral("AbrirBDEmpresa"));
    }
    // The short form of the path goes to ActividadesABM, which opens it with the Jet 4.0 provider
    // and the schema's key.
    const QString ruta = ObtenerCaminoCorto(CarpetaBasesEmpresas() + nombreBD);
    auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
    abm->ConectarDB(ruta, destino, QStringLiteral("Microsoft.JET.OLEDB.4.0"), esquema::ClaveBD());
}

bool AvisarBaseNoAbierta(const com::Error& e, const QString& empresa, const QString& nombreBD, const QString& etiqueta) {
    const QString ruta = CarpetaBasesEmpresas() + nombreBD;
    // Returns true once a message has been shown for a missing file or folder, damage, failed
    // authentication or a file in use; any other error returns false for the caller to handle.
    switch (e.Number()) {
        case com::err::FileNotFound:
        case com::err::PathNotFound: {
            const QString local = ado::LocalPath(ruta);
            ui::MsgBox(QStringLiteral("No se encontró la base de datos de la empresa ") + empresa + QStringLiteral(":") + ui::vbCrLf +
                           local + ui::vbCrLf + PorQueFaltaLaBase(local) + ui::vbCrLf +
                           QStringLiteral("Compruebe la carpeta, que la unidad esté conectada y la ubicación de las bases de datos "
                                          "en Configuración, y vuelva a intentarlo. No se ha modificado nada."),
                       ui::vbInformation, QStringLiteral("Base de datos no encontrada"));
            AnotarEnRegistro(e.Number(), e.Description(), e.Source(), etiqueta);
            return true;
        }
        case com::err::DatabaseDamaged:
        case com::err::DB_SEC_E_AUTH_FAILED:
            AvisarBaseDanada(ruta, e, QStringLiteral("No se ha modificado. Puede recuperarla restaurando un respaldo desde Configuración."),
                             etiqueta);
            return true;
        default: break;
    }
    if (!EsArchivoEnUso(e)) return false;
    AvisarArchivoEnUso(e, empresa, etiqueta);
    return true;
}

}  // namespace qolta
