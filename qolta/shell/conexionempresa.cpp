#include "shell/conexionempresa.h"

#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/registry.h"
#include "pelmora/actividadesabm.h"
#include "pelmora/compactar.h"
#include "shell/archivosempresa.h"
#include "shell/ayudantes.h"
#include "shell/empresaactual.h"
#include "shell/esquema.h"
#include "shell/variables.h"
#include "shell/mensajeerror.h"
#include "ui/mensajes.h"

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

void CompactarBaseEmpresa() {
    ado::Connection& cn = adocntEmpresaActual();
    const bool abierta = cn.State() == ado::adStateOpen;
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
    // The other windows go on working on the company whatever the outcome.
    if (abierta) cn.Open();
    if (fallo) throw *fallo;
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

}  // namespace qolta

namespace qolta {

bool AvisarBaseNoAbierta(const com::Error& e, const QString& empresa, const QString& nombreBD, const QString& etiqueta) {
    const QString ruta = CarpetaBasesEmpresas() + nombreBD;
    switch (e.Number()) {
        case com::err::FileNotFound:
        case com::err::PathNotFound: {
            const QString local = ado::LocalPath(ruta);
            const QString carpeta = QFileInfo(local).absolutePath();
            const QString porque = QFileInfo(carpeta).isDir()
                                       ? QStringLiteral("El archivo no está en esa carpeta: fue movido, renombrado o borrado.")
                                       : QStringLiteral("La carpeta ") + carpeta +
                                             QStringLiteral(" no existe o la unidad de red ya no está conectada.");
            ui::MsgBox(QStringLiteral("No se encontró la base de datos de la empresa ") + empresa + QStringLiteral(":") + ui::vbCrLf +
                           local + ui::vbCrLf + porque + ui::vbCrLf +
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
