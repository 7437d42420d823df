// ActividadesABM: the first-word guard, the delete questions, opening and
// closing around one statement, ConectarDB's own errors and the error sources.
#include "ado/recordset.h"
#include "com/error.h"
#include "pelmora/actividadesabm.h"
#include "support/fixtures.h"
#include "ui/guion.h"

#include <gtest/gtest.h>

using pelmora::ActividadesABM;

namespace {

class Abm : public ::testing::Test {
protected:
    void SetUp() override {
        ruta = carpeta.Ruta(QStringLiteral("e.mdb"));
        auto cn = prueba::NuevaBase(ruta);
        cn->Execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, nombre TEXT(20))"));
        cn->Execute(QStringLiteral("INSERT INTO t VALUES (1,'uno')"));
        cn->Execute(QStringLiteral("INSERT INTO t VALUES (2,'dos')"));
        cn->Close();
        // A configured but closed connection, as the program keeps them between uses.
        abm = com::CreateObject<ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
        abm->ConectarDB(ruta, conexion, QStringLiteral("Microsoft.JET.OLEDB.4.0"));
        conexion.Close();
    }
    long Filas() {
        auto cn = prueba::AbrirBase(ruta);
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT count(*) FROM t"), *cn);
        return rs(0).Value().CLng();
    }

    prueba::Carpeta carpeta;
    QString ruta;
    ado::Connection conexion;
    std::unique_ptr<ActividadesABM> abm;
};

}  // namespace

TEST_F(Abm, LaGuardiaRechazaLaPrimeraPalabraEquivocadaSinPreguntarNiFallar) {
    ui::Guion guion;  // no step: any question would be a fault
    const QString casos[] = {
        QStringLiteral(" DELETE FROM t"), QStringLiteral("\nDELETE FROM t"), QStringLiteral("UPDATE t SET nombre='x'"),
        QStringLiteral("-- x\nDELETE FROM t"), QString(),
    };
    for (const QString& sql : casos) {
        EXPECT_FALSE(abm->BorrarRegistro(sql, conexion, true)) << sql.toStdString();
        abm->EliminarRegistro(sql, conexion);
    }
    abm->AgregarRegistro(QStringLiteral("UPDATE t SET nombre='x'"), conexion);
    abm->ActualizarRegistro(QStringLiteral("INSERT INTO t VALUES (3,'tres')"), conexion);
    EXPECT_EQ(conexion.State(), ado::adStateClosed);
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_EQ(Filas(), 2);
}

TEST_F(Abm, NoAlaPreguntaNoBorraNadaNiAbreLaConexion) {
    ui::Guion guion;
    guion.Responder(ui::vbNo).Responder(ui::vbNo);
    abm->EliminarRegistro(QStringLiteral("DELETE * FROM t"), conexion);
    EXPECT_FALSE(abm->BorrarRegistro(QStringLiteral("delete * from t"), conexion, true));
    EXPECT_EQ(conexion.State(), ado::adStateClosed);
    EXPECT_EQ(Filas(), 2);
    ASSERT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("¿Está seguro de querer borrar el registro?"));
    EXPECT_EQ(guion.Mostrados()[1].texto, QStringLiteral("¿Está seguro que desea eliminar los datos seleccionados?"));
    for (const auto& m : guion.Mostrados()) {
        EXPECT_EQ(m.titulo, QStringLiteral("Borrar registro"));
        EXPECT_EQ(m.icono, ui::vbQuestion);
        EXPECT_EQ(m.botones, ui::vbYesNo);
        EXPECT_EQ(m.predeterminado, 0);
    }
}

TEST_F(Abm, SiBorraYUnaConexionCerradaQuedaCerrada) {
    ui::Guion guion;
    guion.Responder(ui::vbYes);
    abm->EliminarRegistro(QStringLiteral("DELETE * FROM t WHERE id=1"), conexion);
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(conexion.State(), ado::adStateClosed);
    // Without the question; an open connection stays open.
    conexion.Open();
    EXPECT_TRUE(abm->BorrarRegistro(QStringLiteral("DELETE * FROM t"), conexion, false));
    EXPECT_EQ(conexion.State(), ado::adStateOpen);
    EXPECT_EQ(Filas(), 0);
    abm->AgregarRegistro(QStringLiteral("INSERT INTO t VALUES (5,'cinco')"), conexion);
    abm->ActualizarRegistro(QStringLiteral("update t SET nombre='CINCO'"), conexion);
    EXPECT_TRUE(abm->CodigoDuplicado(QStringLiteral("SELECT * FROM t WHERE nombre='cinco'"), conexion));
    EXPECT_FALSE(abm->CodigoDuplicado(QStringLiteral("SELECT * FROM t WHERE id=9"), conexion));
    conexion.Close();
    EXPECT_FALSE(abm->CodigoDuplicado(QString(), conexion));
    EXPECT_EQ(conexion.State(), ado::adStateClosed);
}

TEST_F(Abm, ErroresConLaFuenteDelMiembro) {
    struct Caso {
        std::function<void()> llamada;
        const char* sufijo;
    };
    ui::Guion guion;
    guion.Responder(ui::vbYes);
    const Caso casos[] = {
        {[&] { abm->EliminarRegistro(QStringLiteral("delete"), conexion); }, " - Pelmora-EliminarRegistro"},
        {[&] { abm->AgregarRegistro(QStringLiteral("INSERT INTO t VALUES (1,'otra vez')"), conexion); }, " - Pelmora-AgregarRegistro"},
        {[&] { abm->ActualizarRegistro(QStringLiteral("UPDATE noexiste SET a=1"), conexion); }, " - Pelmora-ActualizarRegistro"},
        {[&] { abm->CodigoDuplicado(QStringLiteral("SELECT * FROM noexiste"), conexion); }, " - Pelmora-CodigoDuplicado"},
    };
    for (const Caso& c : casos) {
        try {
            c.llamada();
            ADD_FAILURE() << c.sufijo;
        } catch (const com::Error& e) {
            EXPECT_TRUE(e.Source().endsWith(QLatin1String(c.sufijo))) << e.Source().toStdString();
        }
        // A member that failed after opening the connection leaves it open.
        EXPECT_EQ(conexion.State(), ado::adStateOpen);
        conexion.Close();
    }
}

// An update that changes no row meant a row that is gone: it says so, with
// the library's own number, and nothing is changed; one that changes rows
// with the values they already hold changed them.
TEST_F(Abm, UnaActualizacionSinFilasLoDice) {
    abm->AgregarRegistro(QStringLiteral("INSERT INTO t VALUES (5,'cinco')"), conexion);
    abm->ActualizarRegistro(QStringLiteral("UPDATE t SET nombre='cinco' WHERE id=5"), conexion);
    try {
        abm->ActualizarRegistro(QStringLiteral("UPDATE t SET nombre='seis' WHERE id=6"), conexion);
        ADD_FAILURE();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), pelmora::RegistroInexistente);
        EXPECT_EQ(e.Source(), QStringLiteral("Pelmora - Pelmora-ActualizarRegistro"));
    }
    EXPECT_FALSE(abm->CodigoDuplicado(QStringLiteral("SELECT * FROM t WHERE nombre='seis'"), conexion));
    EXPECT_EQ(conexion.State(), ado::adStateClosed);
}

TEST(AbmConectar, ErroresPropiosYClave) {
    ActividadesABM abm;
    ado::Connection cn;
    try {
        abm.ConectarDB(QString(), cn, QString());
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), pelmora::ProveedorInvalido);
        EXPECT_EQ(e.Number(), -2147218991);
        EXPECT_EQ(e.Source(), QStringLiteral("Pelmora"));
        EXPECT_EQ(e.Description(), QStringLiteral("El proveedor de la base de datos no puede estar en blanco"));
    }
    try {
        abm.ConectarDB(QString(), cn, QStringLiteral("Microsoft.JET.OLEDB.4.0"));
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), pelmora::CaminoInvalido);
        EXPECT_EQ(e.Source(), QStringLiteral("Pelmora"));
        EXPECT_EQ(e.Description(), QStringLiteral("El camino de la base de datos no puede estar en blanco"));
    }
    // With the password, an encrypted file opens; the engine's errors pass unchanged.
    prueba::Carpeta carpeta;
    const QString ruta = carpeta.Ruta(QStringLiteral("c.mdb"));
    prueba::NuevaBase(ruta, QStringLiteral("k"));
    abm.ConectarDB(ruta, cn, QStringLiteral("Microsoft.JET.OLEDB.4.0"), QStringLiteral("k"));
    EXPECT_EQ(cn.State(), ado::adStateOpen);
    EXPECT_EQ(cn.CommandTimeout(), 15);
    // An empty password sets no password property: the one the caller put on
    // the connection stays, and opens the file.
    ado::Connection conSuClave;
    conSuClave.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(QStringLiteral("k"));
    abm.ConectarDB(ruta, conSuClave, QStringLiteral("Microsoft.JET.OLEDB.4.0"), QString());
    EXPECT_EQ(conSuClave.State(), ado::adStateOpen);
    EXPECT_EQ(conSuClave.Properties()(QLatin1String(ado::kPasswordProperty)).Value(), com::Variant(QStringLiteral("k")));
    ado::Connection otra;
    try {
        abm.ConectarDB(carpeta.Ruta(QStringLiteral("no.mdb")), otra, QStringLiteral("Microsoft.JET.OLEDB.4.0"));
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::E_FAIL);
        EXPECT_FALSE(e.Source().contains(QStringLiteral("Pelmora")));
    }
}

// The delete that tests the record's use: nothing without a Yes; after it
// the test runs with the row already deleted inside the transaction (so it
// sees what every other program committed), and a record in use comes back
// whole. A record that is no longer the one read is not deleted (its test
// runs before the delete, with the row still there). A row another program
// deleted is said to be gone.
TEST_F(Abm, BorrarSinUsoMiraElUsoDentroDeLaTransaccion) {
    const struct {
        const char* nombre;
        int respuesta;
        bool enUso;
        bool cambiado;
        const char* sql;
        pelmora::Borrado resultado;
        long filas;
        int error;
    } casos[] = {
        {"no", ui::vbNo, false, false, "DELETE FROM t WHERE id=1", pelmora::Borrado::NoConfirmado, 2, 0},
        {"libre", ui::vbYes, false, false, "DELETE FROM t WHERE id=1", pelmora::Borrado::Hecho, 1, 0},
        {"en uso", ui::vbYes, true, false, "DELETE FROM t WHERE id=1", pelmora::Borrado::EnUso, 2, 0},
        {"cambiado", ui::vbYes, false, true, "DELETE FROM t WHERE id=1", pelmora::Borrado::Cambiado, 2, 0},
        {"ya borrado", ui::vbYes, false, false, "DELETE FROM t WHERE id=9", pelmora::Borrado::NoConfirmado, 2,
         pelmora::RegistroInexistente},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ui::Guion guion;
        guion.Responder(c.respuesta);
        long filasAlMirar = -1;
        const auto enUso = [&] {
            filasAlMirar = prueba::Filas(conexion, QStringLiteral("SELECT count(*) FROM t")).toLong();
            return c.enUso;
        };
        long filasAlComparar = -1;
        const auto sigueIgual = [&] {
            filasAlComparar = prueba::Filas(conexion, QStringLiteral("SELECT count(*) FROM t")).toLong();
            return !c.cambiado;
        };
        pelmora::Borrado resultado = pelmora::Borrado::NoConfirmado;
        const int error = prueba::NumeroDeError([&] {
            resultado = abm->BorrarRegistroSinUso(QString::fromLatin1(c.sql), conexion, enUso, ActividadesABM::kPreguntaEliminar,
                                                  sigueIgual);
        });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(resultado, c.resultado);
        EXPECT_EQ(Filas(), c.filas);
        EXPECT_EQ(filasAlComparar, c.respuesta == ui::vbYes ? 2 : -1);
        EXPECT_EQ(filasAlMirar, c.respuesta == ui::vbYes && !c.error && !c.cambiado ? 1 : -1);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Mostrados()[0].texto, ActividadesABM::kPreguntaEliminar);
        if (conexion.State() == ado::adStateOpen) conexion.Close();
        // Back to both rows for the next case.
        if (Filas() == 1) abm->AgregarRegistro(QStringLiteral("INSERT INTO t VALUES (1,'uno')"), conexion);
    }
}
