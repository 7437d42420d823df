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
#include "shell/variables.h"
#include "shell/mensajeerror.h"
#include "ui/mensajes.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace qolta {

void CerrarConexionEmpresa() {
    ado::Connection& cn = adocntEmpresaActual();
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
    adocntEmpresaActual().SetConnectionString(QString());
}

namespace {

// Why a company file is not where its record says: its folder gone, or the
// file itself.
QString PorQueFaltaLaBase(const QString& local) {
    const QString carpeta = QFileInfo(local).absolutePath();
    if (!QFileInfo(carpeta).isDir())
        return QStringLiteral("La carpeta ") + carpeta + QStringLiteral(" no existe o la unidad de red ya no está conectada.");
    return QStringLiteral("El archivo no está en esa carpeta: fue movido, renombrado o borrado.");
}

// Why a company file did not open, in the user's words.
QString MotivoSinAbrir(const com::Error& e, const QString& ruta) {
    if (EsArchivoEnUso(e)) return QStringLiteral("Otro programa la está usando.");
    if (!QFileInfo::exists(ruta)) return PorQueFaltaLaBase(ruta);
    if (com::EsCondicionDelEquipo(e.Number()) || e.Number() == com::err::DatabaseDamaged) return e.Description();
    return QStringLiteral("El archivo no pudo abrirse (error %1).").arg(e.Number());
}

}  // namespace

bool ReabrirConexionEmpresa(const QString& hecho) {
    ado::Connection& cn = adocntEmpresaActual();
    if (cn.State() == ado::adStateOpen || cn.ConnectionString().isEmpty()) return true;
    try {
        cn.Open();
        return true;
    } catch (const com::Error& e) {
        const QString empresa = EmpresaActual().razonSocial;
        const QString ruta = ado::LocalPath(ado::ParseConnectionString(cn.ConnectionString()).dataSource);
        SoltarConexionEmpresa();
        LimpiarEmpresaActual();
        emit AvisosDelPrograma().EmpresaActualCambiada();
        QString texto = QStringLiteral("No se pudo volver a abrir la base de datos de la empresa ") + empresa + QStringLiteral(":") +
                        ui::vbCrLf + ruta + ui::vbCrLf + MotivoSinAbrir(e, ruta) + ui::vbCrLf;
        if (!hecho.isEmpty()) texto += hecho + ui::vbCrLf;
        texto += QStringLiteral("La empresa quedó cerrada: elíjala de nuevo en la lista de empresas cuando su archivo esté disponible.");
        ui::MsgBox(texto, ui::vbExclamation, QStringLiteral("Empresa cerrada"));
        return false;
    }
}

bool CompactarBaseEmpresa() {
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
    if (ruta.isEmpty()) ruta = CarpetaBasesEmpresas() + EmpresaActual().nombreBD;
    return ado::DatabaseLock::Exclusive(ado::LocalPath(ruta));
}

ado::DatabaseLock UsoExclusivoMaestra() {
    QString ruta = ado::ParseConnectionString(adocntEmpresas().ConnectionString()).dataSource;
    if (ruta.isEmpty()) ruta = RutaBDEmpresas();
    return ado::DatabaseLock::Exclusive(ado::LocalPath(ruta));
}

bool AvisarEnUso(const com::Error& e, const QString& empresa) {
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
    if (!nombreBD.isEmpty() && !QFileInfo::exists(local)) {
        const QString carpeta = QFileInfo(local).absolutePath();
        if (!QFileInfo(carpeta).isDir())
            throw com::Error(com::err::PathNotFound,
                             QStringLiteral("No se encontró la carpeta '%1', donde debe estar la base de datos '%2'.").arg(carpeta, local),
                             QStringLiteral("AbrirBDEmpresa"));
        throw com::Error(com::err::FileNotFound, QStringLiteral("No se encontró el archivo de base de datos '%1'.").arg(local),
                         QStringLiteral("AbrirBDEmpresa"));
    }
    const QString ruta = ObtenerCaminoCorto(CarpetaBasesEmpresas() + nombreBD);
    auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
    abm->ConectarDB(ruta, destino, QStringLiteral("Microsoft.JET.OLEDB.4.0"), esquema::ClaveBD());
}

bool AvisarBaseNoAbierta(const com::Error& e, const QString& empresa, const QString& nombreBD, const QString& etiqueta) {
    const QString ruta = CarpetaBasesEmpresas() + nombreBD;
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
