// The schema steps of a company database: an old database is brought up to
// date, an up-to-date one is left as it is and nothing is reported.
#include "ado/recordset.h"
#include "base_vieja.h"
#include "com/error.h"
#include "shell/compras.h"
#include "shell/documentoid.h"
#include "shell/esquema.h"
#include "shell/variables.h"
#include "support/fixtures.h"
#include "ui/guion.h"

#include <gtest/gtest.h>

namespace {

long Contar(const QString& sql) {
    ado::Recordset rs;
    rs.Open(sql, qolta::adocntEmpresaActual());
    return rs(0).Value().CLng();
}

class PasosDocumento : public ::testing::Test {
protected:
    void Abrir(bool vieja) {
        const QString ruta = carpeta.Ruta(QStringLiteral("e.mdb"));
        if (vieja) {
            auto cn = prueba::NuevaBase(ruta);
            prueba::CrearBaseVieja(*cn);
        } else {
            qolta::esquema::CrearPlantilla(ruta, QString());
        }
        qolta::adocntEmpresaActual().Open(ruta);
    }
    void TearDown() override {
        if (qolta::adocntEmpresaActual().State() == ado::adStateOpen) qolta::adocntEmpresaActual().Close();
    }
    prueba::Carpeta carpeta;
};

}  // namespace

TEST_F(PasosDocumento, TablaDeDocumentosEnUnaBaseVieja) {
    Abrir(true);
    qolta::DocumentoID d;
    EXPECT_TRUE(d.TablaExistente());
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM tpo_documento")), 38);
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("Clientes")).last(), QStringLiteral("idDocumento"));
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("Proveedores")).last(), QStringLiteral("idDocumento"));
    // Positional inserts of nine and thirteen values now fit.
    qolta::adocntEmpresaActual().Execute(QStringLiteral("INSERT INTO Clientes VALUES (2,'C','20111111112',1,4,'','','',80)"));
    // A second run finds the table and changes nothing.
    EXPECT_TRUE(d.TablaExistente());
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM tpo_documento")), 38);
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("Clientes")).size(), 9);
}

TEST_F(PasosDocumento, NumeroDeDespachoUnaSolaVez) {
    Abrir(true);
    qolta::COMPRAS c;
    c.AgregarCampoNroDespacho();
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("FacturasCompras")).last(), QStringLiteral("NroDespachoImportacion"));
    c.AgregarCampoNroDespacho();  // the column exists: quietly nothing
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("FacturasCompras")).count(QStringLiteral("NroDespachoImportacion")), 1);
}

TEST_F(PasosDocumento, UnaBaseAlDiaNoCambia) {
    Abrir(false);
    qolta::DocumentoID d;
    EXPECT_TRUE(d.TablaExistente());
    qolta::COMPRAS c;
    c.AgregarCampoNroDespacho();
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM tpo_documento")), 38);
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("Clientes")).size(), 9);
    EXPECT_EQ(prueba::Columnas(qolta::adocntEmpresaActual(), QStringLiteral("FacturasCompras")).size(), 11);
}
