// The forward-only reader: the same values a client-side recordset gives,
// row by row; its end, its names, and the statements it refuses.
#include "ado/lector.h"
#include "ado/paquete.h"
#include "base_prueba.h"
#include "ado/motor.h"
#include "com/errors.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <cstring>

using prueba::BaseDePrueba;

namespace {

const QString kJoin = QStringLiteral(
    "SELECT FacturasCompras.*,razonsocial,cuit,Importe,TipoImporte FROM (Proveedores INNER JOIN FacturasCompras ON "
    "Proveedores.IdProveedor = FacturasCompras.IdProveedor) LEFT JOIN ImportesCompras ON "
    "ImportesCompras.IdFacturaCompra = FacturasCompras.IdFacturaCompra ORDER BY fecha,IdImporteCompra");

}  // namespace

// Every field of every row, against the recordset of the same text: the
// value and its type, the text, the number and the bytes.
TEST_F(BaseDePrueba, LectorDaLoMismoQueElRecordset) {
    cn->Execute(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial) VALUES (6,'Sin CUIT')"));
    cn->Execute(QStringLiteral("INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo) "
                               "VALUES (2,#2024/03/20#,'C000100000003',6,'03-2024')"));
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(kJoin, *cn, ado::adOpenStatic, ado::adLockReadOnly);
    ASSERT_EQ(rs.RecordCount(), 6);

    ado::Lector lector(*cn, kJoin);
    ASSERT_EQ(lector.Count(), rs.Fields().Count());
    int filas = 0;
    for (; !lector.Eof(); lector.MoveNext(), rs.MoveNext(), ++filas) {
        ASSERT_FALSE(rs.Eof());
        for (int i = 0; i < lector.Count(); ++i) {
            SCOPED_TRACE(testing::Message() << "fila " << filas << ", campo " << rs(i).Name().toStdString());
            const com::Variant esperado = rs(i).Value();
            const com::Variant leido = lector.Value(i);
            EXPECT_EQ(leido.Type(), esperado.Type());
            EXPECT_TRUE(leido.IsNull() ? esperado.IsNull() : leido == esperado);
            EXPECT_EQ(lector.IsNull(i), esperado.IsNull());
            EXPECT_EQ(lector.Text(i), esperado.ToText());
            if (const auto numero = lector.Number(i)) {
                EXPECT_EQ(*numero, esperado.CDbl());
            }
            if (esperado.IsText()) {
                EXPECT_EQ(lector.Utf8(i), esperado.ToText().toUtf8());
            }
        }
    }
    EXPECT_EQ(filas, 6);
    EXPECT_TRUE(rs.Eof());
}

TEST_F(BaseDePrueba, LectorNombresYFinal) {
    ado::Lector lector(*cn, kJoin);
    EXPECT_EQ(lector.Index(QStringLiteral("RAZONSOCIAL")), lector.Count() - 4);
    EXPECT_EQ(lector.Index(QStringLiteral("FacturasCompras.Periodo")), lector.Index(QStringLiteral("periodo")));
    EXPECT_EQ(lector.Index(QStringLiteral("IdFacturaCompra")), 0);
    EXPECT_EQ(prueba::NumeroDeError([&] { lector.Index(QStringLiteral("NoEsta")); }), com::err::ItemNotFound);
    EXPECT_EQ(prueba::NumeroDeError([&] { lector.Value(99); }), com::err::ItemNotFound);
    while (!lector.Eof()) lector.MoveNext();
    EXPECT_EQ(prueba::NumeroDeError([&] { lector.Value(0); }), com::err::NoCurrentRecord);
    EXPECT_EQ(prueba::NumeroDeError([&] { lector.MoveNext(); }), com::err::NoCurrentRecord);

    ado::Lector vacio(*cn, QStringLiteral("SELECT * FROM Tasas WHERE IdTasa=99"));
    EXPECT_TRUE(vacio.Eof());
    EXPECT_EQ(vacio.Count(), 3);
}

// A number stored as text is no number; its value says what it is, and
// converting it fails as a recordset's would.
TEST_F(BaseDePrueba, LectorTextoEnCampoNumerico) {
    cn->Execute(QStringLiteral("UPDATE ImportesCompras SET Importe='cien' WHERE Importe=100"));
    ado::Lector lector(*cn, QStringLiteral("SELECT Importe FROM ImportesCompras WHERE Importe='cien'"));
    ASSERT_FALSE(lector.Eof());
    EXPECT_FALSE(lector.Number(0).has_value());
    EXPECT_EQ(lector.Text(0), QStringLiteral("cien"));
    EXPECT_EQ(prueba::NumeroDeError([&] { lector.Value(0).CDbl(); }), com::err::TypeMismatch);
}

TEST_F(BaseDePrueba, LectorRechazaLoQueNoEsConsulta) {
    EXPECT_EQ(prueba::NumeroDeError([&] { ado::Lector(*cn, QStringLiteral("DELETE * FROM ImportesCompras")); }),
              com::err::InvalidArgument);
    EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM ImportesCompras")), QStringLiteral("5"));
    EXPECT_EQ(prueba::NumeroDeError([&] { ado::Lector(*cn, QStringLiteral("SELECT * FROM NoHay")); }),
              com::err::DB_E_NOTABLE);

    ado::Lector lector(*cn, QStringLiteral("SELECT * FROM Proveedores"));
    cn->Close();
    EXPECT_EQ(prueba::NumeroDeError([&] { lector.MoveNext(); }), com::err::ConnectionInvalid);
    ado::Connection cerrada;
    EXPECT_EQ(prueba::NumeroDeError([&] { ado::Lector(cerrada, QStringLiteral("SELECT * FROM Tasas")); }),
              com::err::ConnectionInvalid);
}

// Placeholders take their values as values: a text that looks like SQL
// matches nothing, and a missing value is refused as a command refuses it.
TEST_F(BaseDePrueba, LectorConParametrosLosTomaComoValores) {
    const QString consulta = QStringLiteral("SELECT NroComprobante FROM FacturasCompras WHERE Periodo = :PERIODO ORDER BY NroComprobante");
    struct Caso {
        const char* periodo;
        QStringList numeros;
    };
    const Caso casos[] = {
        {"03-2024", {QStringLiteral("A000100000001"), QStringLiteral("A000100000002")}},
        {"04-2024", {QStringLiteral("B000200000010")}},
        {"x' OR '1'='1", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.periodo);
        ado::Parameters p;
        p.Append(QStringLiteral("periodo"), com::Variant(QString::fromUtf8(c.periodo)));
        QStringList leidos;
        for (ado::Lector lector(*cn, consulta, p); !lector.Eof(); lector.MoveNext()) leidos << lector.Text(0);
        EXPECT_EQ(leidos, c.numeros);
    }
    EXPECT_EQ(prueba::NumeroDeError([&] { ado::Lector(*cn, consulta, ado::Parameters()); }), com::err::DB_E_PARAMNOTOPTIONAL);
}

// While an OrdenEnArchivos lives, a plain file's sorts spill to temporary
// files (large runs in an enlarged cache, or small runs sorted by a second
// thread) and a file with a password keeps them in memory; afterwards the
// connection is as it was, and a sorted read gives the same rows either way.
TEST(LectorOrdenEnArchivos, SoloSinClaveYSoloMientrasVive) {
    using Corridas = ado::OrdenEnArchivos::Corridas;
    const struct {
        const char* clave;
        Corridas corridas;
        int durante;
        int hilos;
        bool cacheAmpliada;
    } casos[] = {{"", Corridas::Grandes, 1, 0, true},
                 {"", Corridas::Chicas, 1, 2, false},
                 {"clave de prueba", Corridas::Grandes, 0, 0, false},
                 {"clave de prueba", Corridas::Chicas, 0, 0, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.clave << " corridas " << int(c.corridas));
        prueba::Carpeta carpeta;
        auto cn = prueba::NuevaBase(carpeta.Ruta(QStringLiteral("orden.mdb")), QLatin1String(c.clave));
        for (const QString& s : prueba::EsquemaChico()) cn->Execute(s);
        sqlite3* db = cn->Database()->Handle();
        const auto pragma = [&](const char* nombre) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, (QByteArray("PRAGMA ") + nombre).constData(), -1, &st, nullptr);
            const int valor = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -99;
            sqlite3_finalize(st);
            return valor;
        };
        const QString antes = prueba::Filas(*cn, kJoin);
        const int cache = pragma("cache_size");
        {
            ado::OrdenEnArchivos orden(*cn, c.corridas);
            EXPECT_EQ(pragma("temp_store"), c.durante);
            EXPECT_EQ(pragma("threads"), c.hilos);
            EXPECT_EQ(pragma("cache_size") != cache, c.cacheAmpliada);
            QStringList filas;
            for (ado::Lector lector(*cn, kJoin); !lector.Eof(); lector.MoveNext())
                filas << lector.Text(0) + QLatin1Char('|') + lector.Text(lector.Count() - 2);
            EXPECT_EQ(filas.size(), antes.count(QLatin1Char(';')) + 1);
        }
        EXPECT_EQ(prueba::Filas(*cn, kJoin), antes);
        EXPECT_EQ(pragma("temp_store"), 0);
        EXPECT_EQ(pragma("cache_size"), cache);
        EXPECT_EQ(pragma("threads"), 0);
    }
}

// Each voucher's amount rows packed into one field of the vouchers' read come
// back as a plain read of them gives them, value for value: a number with
// every bit, a text with its accents, Null, a number stored as text, a whole
// number; a voucher without rows packs none.
TEST_F(BaseDePrueba, PaqueteDevuelveLasFilasSinCambios) {
    cn->Execute(QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,TipoImporte,IdFacturaCompra) "
                               "VALUES (0.1+0.2,NULL,1e-300,'ñú',2)"));
    cn->Execute(QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,TipoImporte,IdFacturaCompra) "
                               "VALUES ('cien','9',NULL,'',2)"));
    cn->Execute(QStringLiteral("INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo) "
                               "VALUES (1,#2024/03/20#,'A000100000009',1,'03-2024')"));
    const QString columnas = QStringLiteral("IdImporteCompra,Importe,IdImputacion,ValorIvaInscr,TipoImporte");
    ado::Lector comprobantes(*cn, QStringLiteral("SELECT IdFacturaCompra,(SELECT paquete(%1) FROM (SELECT %1 FROM ImportesCompras "
                                                 "WHERE ImportesCompras.IdFacturaCompra=FacturasCompras.IdFacturaCompra "
                                                 "ORDER BY IdImporteCompra)) FROM FacturasCompras ORDER BY Fecha DESC")
                                      .arg(columnas));
    int vistos = 0;
    for (; !comprobantes.Eof(); comprobantes.MoveNext(), ++vistos) {
        const qint64 id = comprobantes.Value(0).CLng();
        SCOPED_TRACE(testing::Message() << "comprobante " << id);
        ado::Paquete filas(comprobantes.Bytes(1));
        ado::Lector esperadas(*cn, QStringLiteral("SELECT %1 FROM ImportesCompras WHERE IdFacturaCompra=%2 ORDER BY IdImporteCompra")
                                       .arg(columnas)
                                       .arg(id));
        for (; !esperadas.Eof(); esperadas.MoveNext()) {
            ASSERT_TRUE(filas.Siguiente());
            ASSERT_EQ(filas.Count(), esperadas.Count());
            for (int i = 0; i < filas.Count(); ++i) {
                SCOPED_TRACE(testing::Message() << "campo " << i);
                EXPECT_EQ(filas.IsNull(i), esperadas.IsNull(i));
                const auto numero = esperadas.Number(i);
                ASSERT_EQ(filas.Number(i).has_value(), numero.has_value());
                if (numero) {
                    const double empaquetado = *filas.Number(i);
                    EXPECT_EQ(std::memcmp(&*numero, &empaquetado, sizeof(double)), 0);
                }
                EXPECT_EQ(filas.Utf8(i), esperadas.Utf8(i));
                if (!esperadas.IsNull(i) && !numero) {
                    EXPECT_EQ(filas.Value(i).ToText(), esperadas.Text(i));
                }
            }
            EXPECT_EQ(filas.Integer(0), esperadas.Value(0).CLng());
        }
        EXPECT_FALSE(filas.Siguiente());
        if (id == 4) {
            EXPECT_TRUE(comprobantes.Bytes(1).isEmpty());
        }
    }
    EXPECT_EQ(vistos, 4);
}

// Bytes no aggregate made, or cut short, give no row rather than a wrong one.
TEST(Paquete, BytesIncompletosNoDanFila) {
    const QByteArray casos[] = {
        QByteArray(),
        QByteArray("\x01", 1),                             // a count without its value
        QByteArray("\x01\x01\x05", 3),                     // a whole number cut short
        QByteArray("\x01\x03\x09\x00\x00\x00" "abc", 9),   // a text shorter than its length
        QByteArray("\x01\x07", 2),                         // no such type
    };
    for (const QByteArray& bytes : casos) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        ado::Paquete filas(bytes);
        EXPECT_FALSE(filas.Siguiente());
        EXPECT_EQ(filas.Count(), 0);
        EXPECT_FALSE(filas.Siguiente());
    }
}
