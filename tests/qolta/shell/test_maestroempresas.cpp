// The folio the company window stores for one the user typed: what she
// chose, but never below pages a final book printed in the meantime. And
// the folios a final book's print takes from the counter, with another desk
// on the same master database.
#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "pelmora/actividadesabm.h"
#include "shell/empresaactual.h"
#include "shell/esquema.h"
#include "shell/maestroempresas.h"
#include "shell/variables.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

TEST(FolioTecleado, SeGuardaLoElegidoSinDevolverLoImpresoMientrasTanto) {
    prueba::Carpeta carpeta;
    const QString maestra = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    qolta::esquema::CrearMaestra(maestra, QString());
    auto cn = prueba::AbrirBase(maestra);
    cn->Execute(QStringLiteral("INSERT INTO Empresas VALUES (1,'Una SA','Calle 1','5000',21,10.5,3,4,'03-2024','20111111112','',"
                               "False,0,0,'','','20111111112.mdb')"));
    struct Caso {
        const char* caso;
        bool ventas;
        const char* ahora;  // stored when the save writes
        int tipeado;
        int guardado;       // stored when the user chose
        const char* queda;
    };
    const Caso casos[] = {
        {"lo sube", true, "7", 15, 7, "15"},
        {"lo sube y un libro imprime más antes de escribir", false, "20", 15, 7, "20"},
        {"lo baja, elegido", true, "12", 5, 12, "5"},
        {"lo baja y un libro imprime después de preguntar", false, "17", 5, 12, "17"},
        {"sin folio guardado", true, "NULL", 3, 0, "3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString columna = c.ventas ? QStringLiteral("UltFolioVtas") : QStringLiteral("UltFolioCpas");
        cn->Execute(QStringLiteral("UPDATE Empresas SET %1=%2").arg(columna, QLatin1String(c.ahora)));
        cn->Execute(QStringLiteral("UPDATE Empresas SET ") + qolta::AsignacionDeFolio(c.ventas, c.tipeado, c.guardado) +
                    QStringLiteral(" WHERE IdEmpresa=1"));
        EXPECT_EQ(prueba::Filas(*cn, QStringLiteral("SELECT %1 FROM Empresas").arg(columna)), QString::fromUtf8(c.queda));
    }
}

// Each take reads and raises the counter in one write: another desk's take
// or print between two of this desk's is seen, never numbered again. A
// print that never went out gives its folios back only while they are the
// last ones taken.
TEST(FoliosTomados, SeTomanDelContadorEnUnPasoYSeDevuelvenSoloSiNadieTomoDespues) {
    prueba::Carpeta carpeta;
    const QString maestra = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    qolta::esquema::CrearMaestra(maestra, QString());
    ado::Connection& aqui = qolta::adocntEmpresas();
    aqui.Open(ado::BuildConnectionString(QLatin1String(ado::kJetProvider), maestra, QString()));
    auto otro = prueba::AbrirBase(maestra);  // the other desk
    otro->Execute(QStringLiteral("INSERT INTO Empresas VALUES (1,'Una SA','Calle 1','5000',21,10.5,3,4,'03-2024','20111111112','',"
                                 "False,0,0,'','','20111111112.mdb')"));
    qolta::DatosEmpresa empresa;
    empresa.codigo = 1;
    qolta::EstablecerEmpresaActual(empresa);

    struct Caso {
        const char* caso;
        bool ventas;
        const char* antes;            // the counter when this desk sends
        int paginas;
        std::int32_t tomadoDesde;     // the last folio before the pages; -1: refused
        std::int32_t error;           // the refusal's number
        const char* otroDespues;      // the other desk's counter after the take; "" none
        const char* queda;            // after the give-back of a print that failed
    };
    const Caso casos[] = {
        {"toma de compras", false, "9", 3, 9, 0, "", "9"},
        {"toma de ventas sin folio guardado", true, "NULL", 2, 0, 0, "", "0"},
        {"otro escritorio imprimió antes de enviar", false, "12", 1, 12, 0, "", "12"},
        {"otro escritorio tomó después: no se devuelve", false, "9", 3, 9, 0, "15", "15"},
        {"el contador no los admite", true, "2147483646", 2, -1, com::err::Overflow, "", "2147483646"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString columna = c.ventas ? QStringLiteral("UltFolioVtas") : QStringLiteral("UltFolioCpas");
        const auto contador = [&] { return prueba::Filas(*otro, QStringLiteral("SELECT Nz(%1,0) FROM Empresas").arg(columna)); };
        otro->Execute(QStringLiteral("UPDATE Empresas SET %1=%2").arg(columna, QLatin1String(c.antes)));
        if (c.tomadoDesde < 0) {
            try {
                qolta::TomarFolios(c.ventas, c.paginas);
                ADD_FAILURE() << "tomados";
            } catch (const com::Error& e) {
                EXPECT_EQ(e.Number(), c.error);
            }
            EXPECT_EQ(contador(), QString::fromUtf8(c.queda));
            continue;
        }
        EXPECT_EQ(qolta::TomarFolios(c.ventas, c.paginas), c.tomadoDesde);
        EXPECT_EQ(contador(), QString::number(qint64(c.tomadoDesde) + c.paginas));
        if (*c.otroDespues) otro->Execute(QStringLiteral("UPDATE Empresas SET %1=%2").arg(columna, QLatin1String(c.otroDespues)));
        qolta::DevolverFolios(c.ventas, c.tomadoDesde, c.paginas);
        EXPECT_EQ(contador(), QString::fromUtf8(c.queda));
    }

    // A company another desk deleted takes nothing.
    otro->Execute(QStringLiteral("DELETE FROM Empresas"));
    try {
        qolta::TomarFolios(false, 1);
        ADD_FAILURE() << "tomados";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), pelmora::RegistroInexistente);
    }
    qolta::LimpiarEmpresaActual();
    aqui.Close();
}
