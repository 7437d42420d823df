#include "shell/variables.h"

#include "ado/connection.h"
#include "settings/settings.h"
#include "shell/ayudantes.h"

#include <QCoreApplication>

#include <cstdlib>
#include <optional>

namespace qolta {
namespace {
const QString kApp = QStringLiteral("QOLTA");
const QString kBase = QStringLiteral("Base");

QString Leer(const QString& clave) { return settings::GetSetting(kApp, kBase, clave); }
void Escribir(const QString& clave, const QString& valor) { settings::SaveSetting(kApp, kBase, clave, valor); }

QString& Carpeta() {
    static QString carpeta;
    return carpeta;
}

// The location fixed at start: the settings as they were then.
struct Ubicacion {
    QString rutaMaestra;
    QString caminoCliente;
};
std::optional<Ubicacion>& EnUso() {
    static std::optional<Ubicacion> ubicacion;
    return ubicacion;
}

struct Conexiones {
    ado::Connection empresaActual;
    ado::Connection empresas;
};

// Never destroyed: windows and classes use them to the very end, and no
// static's destructor may find them gone. They are closed instead, on every
// way out: by the program (CerrarConexionesDelPrograma when the event loop
// ends) and, whichever comes first, by the end of the process (exit, or the
// return from main). What a close uses (the engine, the lock registry, the
// cipher library) lives until the process ends.
Conexiones& LasConexiones() {
    static Conexiones* const conexiones = [] {
        auto* nuevas = new Conexiones;
        std::atexit(CerrarConexionesDelPrograma);
        return nuevas;
    }();
    return *conexiones;
}
}  // namespace

ado::Connection& adocntEmpresaActual() { return LasConexiones().empresaActual; }

ado::Connection& adocntEmpresas() { return LasConexiones().empresas; }

void CerrarConexionesDelPrograma() {
    Conexiones& c = LasConexiones();
    c.empresaActual.CloseRollingBack();
    c.empresas.CloseRollingBack();
}

namespace {
Corrida& LaCorrida() {
    static Corrida corrida = Corrida::Ninguna;
    return corrida;
}
}  // namespace

Corrida CorridaEnCurso() { return LaCorrida(); }

void EstablecerCorridaEnCurso(Corrida corrida) { LaCorrida() = corrida; }

QString CarpetaPrograma() {
    if (Carpeta().isEmpty()) return QCoreApplication::applicationDirPath();
    return Carpeta();
}

void SetCarpetaPrograma(const QString& carpeta) { Carpeta() = carpeta; }

QString RutaPlantilla() { return ado::LocalPath(ConBarraFinal(CarpetaPrograma()) + QStringLiteral("QOLTA.mdb")); }

QString RutaBDEmpresas() {
    if (EnUso()) return EnUso()->rutaMaestra;
    if (Leer(QStringLiteral("CaminoEmpresa")).isEmpty()) {
        const QString carpeta = ado::LocalPath(ConBarraFinal(CarpetaPrograma()));
        Escribir(QStringLiteral("CaminoEmpresa"), carpeta);
        Escribir(QStringLiteral("CaminoCliente"), carpeta + QStringLiteral("bases/"));
    }
    if (Leer(QStringLiteral("NombreBDEmpresa")).isEmpty()) Escribir(QStringLiteral("NombreBDEmpresa"), QStringLiteral("empresas.mdb"));
    return RutaBDEmpresasVigente();
}

QString RutaBDEmpresasVigente() {
    if (EnUso()) return EnUso()->rutaMaestra;
    QString carpeta = Leer(QStringLiteral("CaminoEmpresa"));
    QString nombre = Leer(QStringLiteral("NombreBDEmpresa"));
    if (carpeta.isEmpty()) carpeta = ado::LocalPath(ConBarraFinal(CarpetaPrograma()));
    if (nombre.isEmpty()) nombre = QStringLiteral("empresas.mdb");
    return ado::LocalPath(ConBarraFinal(carpeta) + nombre);
}

QString CarpetaBasesEmpresas() { return ado::LocalPath(ConBarraFinal(CaminoCliente())); }

QString CaminoCliente() { return EnUso() ? EnUso()->caminoCliente : Leer(QStringLiteral("CaminoCliente")); }

void FijarUbicacionEnUso() {
    OlvidarUbicacionEnUso();
    const QString maestra = RutaBDEmpresas();
    EnUso() = Ubicacion{maestra, Leer(QStringLiteral("CaminoCliente"))};
}

void OlvidarUbicacionEnUso() { EnUso().reset(); }

void GuardarCaminoEmpresa(const QString& carpeta) { Escribir(QStringLiteral("CaminoEmpresa"), ado::LocalPath(carpeta)); }

void GuardarCaminoCliente(const QString& carpeta) { Escribir(QStringLiteral("CaminoCliente"), ado::LocalPath(carpeta)); }

}  // namespace qolta
