// A code names one record for good: the next code of a numbered table is one
// more than the highest ever given there, whichever desk gave or deleted it.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "shell/codigosdados.h"
#include "shell/esquema.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

using qolta::CodigoSiguiente;
using qolta::TablaNumerada;

namespace {

class CodigosDados : public ::testing::Test {
protected:
    void SetUp() override {
        qolta::esquema::CrearPlantilla(carpeta.Ruta(QStringLiteral("QOLTA.mdb")), QString());
        qolta::esquema::CrearMaestra(carpeta.Ruta(QStringLiteral("empresas.mdb")), QString());
        for (auto* par : {&empresa, &maestra}) {
            const QString archivo = par == &empresa ? QStringLiteral("QOLTA.mdb") : QStringLiteral("empresas.mdb");
            par->aqui = prueba::AbrirBase(carpeta.Ruta(archivo));
            par->otra = prueba::AbrirBase(carpeta.Ruta(archivo));
        }
    }

    struct Desks {
        std::unique_ptr<ado::Connection> aqui;  // this desk
        std::unique_ptr<ado::Connection> otra;  // another desk on the same file
    };

    // Takes the old shape back: a file made before the mark was kept.
    static void QuitarMarca(ado::Connection& cn, bool maestra) {
        const char* tablas[] = {"Empresas", "Clientes", "Proveedores", "TiposDeComprobantes", "cuentasimputacion"};
        for (const char* t : tablas) {
            if ((QLatin1String(t) == QLatin1String("Empresas")) != maestra) continue;
            for (const char* cuando : {"alta", "cambio"})
                ado::ExecuteSchemaText(cn, QStringLiteral("DROP TRIGGER IF EXISTS \"CodigosDados_%1_%2\"").arg(QLatin1String(t), QLatin1String(cuando)));
        }
        ado::ExecuteSchemaText(cn, QStringLiteral("DROP TABLE CodigosDados"));
    }

    prueba::Carpeta carpeta;
    Desks empresa;
    Desks maestra;
};

}  // namespace

// Another desk deletes the record with the highest code: its code is not
// given again, here nor there, after a new record or none.
TEST_F(CodigosDados, ElCodigoDeUnRegistroBorradoNoSeVuelveADar) {
    struct Caso {
        TablaNumerada tabla;
        bool maestra;
        const char* alta;     // {code} replaced
        const char* borrado;  // {code} replaced
    };
    const Caso casos[] = {
        {TablaNumerada::Empresas, true, "INSERT INTO Empresas (IdEmpresa, RazonSocial) VALUES ({code}, 'Segunda SA')",
         "DELETE FROM Empresas WHERE IdEmpresa={code}"},
        {TablaNumerada::Clientes, false, "INSERT INTO Clientes (idcliente, razonsocial) VALUES ({code}, 'Tres')",
         "DELETE FROM Clientes WHERE idcliente={code}"},
        {TablaNumerada::Proveedores, false, "INSERT INTO Proveedores (idproveedor, razonsocial) VALUES ({code}, 'Trece')",
         "DELETE FROM Proveedores WHERE idproveedor={code}"},
        {TablaNumerada::TiposDeComprobantes, false,
         "INSERT INTO TiposDeComprobantes (IdComprobante, Descripcion, formato) VALUES ({code}, 'Propio', '')",
         "DELETE FROM TiposDeComprobantes WHERE IdComprobante={code}"},
        {TablaNumerada::Cuentas, false, "INSERT INTO cuentasimputacion (idcuenta, NombreCuenta, Tipo, idtasa) VALUES ('{code}', 'Fletes', 'Compra', 1)",
         "DELETE FROM cuentasimputacion WHERE idcuenta='{code}'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.tabla));
        Desks& d = c.maestra ? maestra : empresa;
        const std::int64_t propuesto = CodigoSiguiente(c.tabla, *d.aqui);
        const QString codigo = QString::number(propuesto);
        d.otra->Execute(QString::fromUtf8(c.alta).replace(QStringLiteral("{code}"), codigo));
        EXPECT_EQ(CodigoSiguiente(c.tabla, *d.aqui), propuesto + 1);
        d.otra->Execute(QString::fromUtf8(c.borrado).replace(QStringLiteral("{code}"), codigo));
        EXPECT_EQ(CodigoSiguiente(c.tabla, *d.aqui), propuesto + 1) << "the deleted code came back";
        EXPECT_EQ(CodigoSiguiente(c.tabla, *d.otra), propuesto + 1);
    }
}

// A code typed above the proposal, or a record given another code, raises
// the mark as well.
TEST_F(CodigosDados, UnCodigoTecleadoOCambiadoTambienCuenta) {
    empresa.otra->Execute(QStringLiteral("INSERT INTO Clientes (idcliente, razonsocial) VALUES (50, 'Tecleado')"));
    empresa.otra->Execute(QStringLiteral("UPDATE Clientes SET idcliente=70 WHERE idcliente=50"));
    empresa.otra->Execute(QStringLiteral("DELETE FROM Clientes WHERE idcliente=70"));
    EXPECT_EQ(CodigoSiguiente(TablaNumerada::Clientes, *empresa.aqui), 71);
    // The customers' numbering is not the suppliers'.
    EXPECT_EQ(CodigoSiguiente(TablaNumerada::Proveedores, *empresa.aqui), 1);
}

// Account codes are text: only those of digits count, blanks around them
// aside; "A1" or "4.1" never stop the proposal.
TEST_F(CodigosDados, LasCuentasCuentanSusCodigosDeCifras) {
    for (const char* codigo : {" 12 ", "A99", "4.1", "000000009"})
        empresa.otra->Execute(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta, NombreCuenta, Tipo, idtasa) VALUES ('%1', '%2', 'Compra', 1)")
                                  .arg(QLatin1String(codigo), QStringLiteral("Cuenta ") + QLatin1String(codigo)));
    EXPECT_EQ(CodigoSiguiente(TablaNumerada::Cuentas, *empresa.aqui), 13);
    empresa.otra->Execute(QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta=' 12 '"));
    EXPECT_EQ(CodigoSiguiente(TablaNumerada::Cuentas, *empresa.aqui), 13);
    EXPECT_EQ(qolta::CodigoNumerico(QStringLiteral(" 12 ")), 12u);
    EXPECT_FALSE(qolta::CodigoNumerico(QStringLiteral("4.1")));
    EXPECT_FALSE(qolta::CodigoNumerico(QStringLiteral("")));
}

// A file made before the mark numbers as it always did; the step gives it
// the mark from its highest code, and from then on a deleted code stays
// given. A file found half done (the table without its triggers) is
// completed.
TEST_F(CodigosDados, UnArchivoAnteriorTomaLaMarcaDesdeSuMayorCodigo) {
    empresa.aqui->Execute(QStringLiteral("INSERT INTO Proveedores (idproveedor, razonsocial) VALUES (13, 'Trece')"));
    QuitarMarca(*empresa.aqui, false);
    QuitarMarca(*maestra.aqui, true);
    ASSERT_TRUE(qolta::FaltanCodigosDados(*empresa.aqui, false));
    ASSERT_TRUE(qolta::FaltanCodigosDados(*maestra.aqui, true));
    EXPECT_EQ(CodigoSiguiente(TablaNumerada::Proveedores, *empresa.aqui), 14);

    qolta::AgregarCodigosDados(*empresa.aqui, false);
    EXPECT_FALSE(qolta::FaltanCodigosDados(*empresa.aqui, false));
    EXPECT_TRUE(qolta::FaltanCodigosDados(*maestra.aqui, true)) << "the company file's step is not the master's";
    empresa.otra->Execute(QStringLiteral("DELETE FROM Proveedores WHERE idproveedor=13"));
    EXPECT_EQ(CodigoSiguiente(TablaNumerada::Proveedores, *empresa.aqui), 14);

    ado::ExecuteSchemaText(*empresa.aqui, QStringLiteral("DROP TRIGGER \"CodigosDados_Clientes_alta\""));
    ASSERT_TRUE(qolta::FaltanCodigosDados(*empresa.aqui, false));
    qolta::AgregarCodigosDados(*empresa.aqui, false);
    EXPECT_FALSE(qolta::FaltanCodigosDados(*empresa.aqui, false));
    EXPECT_EQ(CodigoSiguiente(TablaNumerada::Proveedores, *empresa.aqui), 14) << "completing keeps the mark";
    empresa.otra->Execute(QStringLiteral("INSERT INTO Clientes (idcliente, razonsocial) VALUES (5, 'Cinco')"));
    empresa.otra->Execute(QStringLiteral("DELETE FROM Clientes WHERE idcliente=5"));
    EXPECT_EQ(CodigoSiguiente(TablaNumerada::Clientes, *empresa.aqui), 6);
}
