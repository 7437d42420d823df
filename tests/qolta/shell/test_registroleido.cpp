// A record as a window read it, compared with what is stored later; and the
// reservation of a row inside a save's transaction, which keeps every other
// desk (a connection of its own to the same file) from writing until the
// save ends.
#include "ado/connection.h"
#include "empresa_prueba.h"
#include "pelmora/actividadesabm.h"
#include "shell/registroleido.h"
#include "shell/variables.h"
#include "support/error_de.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class Registros : public prueba::EmpresaDePrueba {
protected:
    void SetUp() override {
        EmpresaDePrueba::SetUp();
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES "
                                "(5,'Proveedor SA','30712345678',1,4)"));
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES "
                                "(6,'Otro','',2,4)"));
    }
    // A statement of another desk that waits for no one: what the engine
    // answers at once (SQLITE_OK, or SQLITE_BUSY while a save holds the file).
    int EnOtroEscritorio(const char* sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(carpeta.Ruta(QStringLiteral("20123456786.mdb"))).constData(), &db,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return rc;
    }
    qolta::RegistrosLeidos Leer() {
        return qolta::LeerRegistros(QStringLiteral("SELECT idproveedor,razonsocial,CUIT FROM Proveedores ORDER BY idproveedor"),
                                    qolta::adocntEmpresaActual());
    }
};

TEST_F(Registros, SeComparanColumnaPorColumna) {
    const qolta::RegistrosLeidos antes = Leer();
    ASSERT_EQ(antes.size(), 2u);
    EXPECT_EQ(antes.at(QStringLiteral("5")).Valor(QStringLiteral("RAZONSOCIAL")).ToText(), QStringLiteral("Proveedor SA"));
    EXPECT_TRUE(antes.at(QStringLiteral("5")).Valor(QStringLiteral("domicilio")).IsEmpty());

    ASSERT_EQ(EnOtroEscritorio("UPDATE Proveedores SET CUIT='20123456786' WHERE idproveedor=5"), SQLITE_OK);
    const qolta::RegistrosLeidos ahora = Leer();
    const qolta::RegistroLeido& leido = antes.at(QStringLiteral("5"));
    const qolta::RegistroLeido& guardado = ahora.at(QStringLiteral("5"));
    EXPECT_TRUE(guardado.MismosValores(leido, {QStringLiteral("razonsocial")}));
    EXPECT_FALSE(guardado.MismosValores(leido, {QStringLiteral("razonsocial"), QStringLiteral("cuit")}));
    EXPECT_FALSE(guardado == leido);
    EXPECT_TRUE(ahora.at(QStringLiteral("6")) == antes.at(QStringLiteral("6")));

    // A value taken from what is stored now: the same record again.
    qolta::RegistroLeido alDia = leido;
    alDia.PonerValor(QStringLiteral("CUIT"), guardado.Valor(QStringLiteral("cuit")));
    EXPECT_TRUE(alDia == guardado);
    EXPECT_FALSE(qolta::LeerRegistro(QStringLiteral("SELECT idproveedor FROM Proveedores WHERE idproveedor=9"),
                                     qolta::adocntEmpresaActual())
                     .has_value());
}

// From the reservation to the end of the transaction, another desk cannot
// write, so what the save compares is what it replaces; the reservation
// itself changes nothing. A row that is gone is told as such.
TEST_F(Registros, LaReservaDetieneAlOtroEscritorioHastaElFinDelGuardado) {
    ado::Connection& cn = qolta::adocntEmpresaActual();
    {
        ado::Transaccion transaccion(cn);
        qolta::ReservarRegistro(QStringLiteral("Proveedores"), QStringLiteral("idproveedor"), 5, cn);
        EXPECT_EQ(EnOtroEscritorio("UPDATE Proveedores SET CUIT='20123456786' WHERE idproveedor=6"), SQLITE_BUSY);
        transaccion.Commit();
    }
    EXPECT_EQ(EnOtroEscritorio("UPDATE Proveedores SET CUIT='20123456786' WHERE idproveedor=6"), SQLITE_OK);
    EXPECT_EQ(Leer().at(QStringLiteral("5")).Valor(QStringLiteral("cuit")).ToText(), QStringLiteral("30712345678"));

    ado::Transaccion transaccion(cn);
    const auto e = prueba::ErrorDe([&] { qolta::ReservarRegistro(QStringLiteral("Proveedores"), QStringLiteral("idproveedor"), 9, cn); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Number(), pelmora::RegistroInexistente);
}

}  // namespace
