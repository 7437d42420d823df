/*
 * Gives each test a company made from the template in the test's folder and opened as the company
 * connection, with comma decimals and dot thousands. TearDown closes the connection and restores
 * the system separators.
 */
#include "empresa_prueba.h"

#include "locale/separadores.h"
#include "shell/esquema.h"
#include "shell/variables.h"

namespace prueba {

void EmpresaDePrueba::SetUp() {
    loc::SetDecimalSeparator(QStringLiteral(","));
    loc::SetThousandsSeparator(QStringLiteral("."));
    const QString ruta = carpeta.Ruta(QStringLiteral("20123456786.mdb"));
    qolta::esquema::CrearPlantilla(ruta, QString());
    ado::Connection& cn = qolta::adocntEmpresaActual();
    cn.SetProvider(QLatin1String(ado::kJetProvider));
    cn.SetConnectionString(ruta);
    cn.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(QString());
    cn.Open();
}

void EmpresaDePrueba::TearDown() {
    CerrarEmpresa();
    loc::ResetFromSystem();
}

void EmpresaDePrueba::Ejecutar(const QString& jet) { qolta::adocntEmpresaActual().Execute(jet); }

void EmpresaDePrueba::CerrarEmpresa() {
    // Closes only an open connection, so a test that already called CerrarEmpresa does not close
    // it twice in TearDown.
    if (qolta::adocntEmpresaActual().State() == ado::adStateOpen) qolta::adocntEmpresaActual().Close();
}

}  // namespace prueba
