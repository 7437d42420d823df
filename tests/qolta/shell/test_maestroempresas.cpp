// The folio the company window stores for one the user typed: what she
// chose, but never below pages a final book printed in the meantime. And
// the folios a final book's print takes from the counter, with another desk
// on the same master database.
#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "pelmora/actividadesabm.h"
#include "shell/empresaactual.h"
#include "shell/empresaleida.h"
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

// A company read earlier, against what another desk did to the master since:
// the same company keeps one of its file and its CUIT (a corrected CUIT, a
// file renamed after it); a company with both new is another one that took
// its code; no record at all is a deleted one.
TEST(EmpresaLeida, LaMismaEmpresaSeReconocePorSuArchivoOSuCuit) {
    prueba::Carpeta carpeta;
    const QString maestra = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    qolta::esquema::CrearMaestra(maestra, QString());
    ado::Connection& aqui = qolta::adocntEmpresas();
    aqui.Open(ado::BuildConnectionString(QLatin1String(ado::kJetProvider), maestra, QString()));
    auto otro = prueba::AbrirBase(maestra);  // the other desk
    const auto empresa = [&](const char* nombre, const char* cuit, const char* archivo) {
        otro->Execute(QStringLiteral("DELETE FROM Empresas"));
        otro->Execute(QStringLiteral("INSERT INTO Empresas VALUES (2,'%1','Calle 1','5000',21,10.5,3,4,'03-2024',%2,'',False,0,0,'','',%3)")
                          .arg(QString::fromUtf8(nombre), QString::fromUtf8(cuit), QString::fromUtf8(archivo)));
    };
    empresa("Segunda SA", "'20111111112'", "'20111111112.mdb'");
    const std::optional<qolta::EmpresaLeida> leida = qolta::LeerEmpresaLeida(2, aqui);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->razonSocial, QStringLiteral("Segunda SA"));
    EXPECT_EQ(leida->nombreBD, QStringLiteral("20111111112.mdb"));
    EXPECT_EQ(leida->cuit, QStringLiteral("20111111112"));

    using E = qolta::CambioDeEmpresa;
    struct Caso {
        const char* caso;
        const char* nombre;
        const char* cuit;     // as SQL; nullptr: no company with the code
        const char* archivo;
        E::Estado estado;
        const char* texto;
    };
    const Caso casos[] = {
        {"sin cambios", "Segunda SA", "'20111111112'", "'20111111112.mdb'", E::Misma, ""},
        {"CUIT corregido", "Segunda SA", "'20222222223'", "'20111111112.mdb'", E::Misma, ""},
        {"archivo renombrado y nombre nuevo", "Segunda SAU", "'20111111112'", "'x.mdb'", E::Misma, ""},
        {"eliminada", "", nullptr, "", E::Eliminada,
         "La empresa Segunda SA (código 2) ya no está registrada en el sistema: fue eliminada, quizás desde otra computadora."},
        {"otra con su código", "Tercera SRL", "'27333333334'", "'27333333334.mdb'", E::Otra,
         "El código 2 ya no es de la empresa Segunda SA: ahora es de la empresa Tercera SRL."},
        {"otra con archivo Null", "Tercera SRL", "'27333333334'", "NULL", E::Otra,
         "El código 2 ya no es de la empresa Segunda SA: ahora es de la empresa Tercera SRL."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.cuit)
            empresa(c.nombre, c.cuit, c.archivo);
        else
            otro->Execute(QStringLiteral("DELETE FROM Empresas"));
        const E cambio = qolta::ComprobarEmpresaLeida(*leida, aqui);
        EXPECT_EQ(cambio.estado, c.estado);
        EXPECT_EQ(cambio.Descripcion(*leida), QString::fromUtf8(c.texto));
        EXPECT_EQ(cambio.ahora.has_value(), c.cuit != nullptr);
        if (cambio.ahora) EXPECT_EQ(cambio.ahora->razonSocial, QString::fromUtf8(c.nombre));
        // An update under the condition reaches the company read or nothing.
        long cambiadas = -1;
        aqui.Execute(QStringLiteral("UPDATE Empresas SET Periodo='05-2024' WHERE ") + qolta::CondicionEmpresaLeida(*leida), &cambiadas);
        EXPECT_EQ(cambiadas, c.estado == E::Misma ? 1 : 0);
    }
    aqui.Close();
}
