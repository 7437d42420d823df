// BeeGrid: fills from a query, a recordset and an array; the "select" guard,
// the skipped column, the empty result and the error sources of each member.
#include "tessel/beegrid.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using com::Variant;
using tessel::BeeGrid;

namespace {

struct Fallo {
    std::int32_t numero;
    QString descripcion;
    QString fuente;
};

std::optional<Fallo> FalloDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const com::Error& e) {
        return Fallo{e.Number(), e.Description(), e.Source()};
    }
    return std::nullopt;
}

const QString kSinDatos = QStringLiteral("No existen datos para llenar la grilla.");

class Llenado : public ::testing::Test {
protected:
    void SetUp() override {
        cn = prueba::NuevaBase(carpeta.Ruta(QStringLiteral("b.mdb")));
        cn->Execute(QStringLiteral("CREATE TABLE t (id INTEGER, nombre TEXT(20), importe DOUBLE)"));
        cn->Execute(QStringLiteral("INSERT INTO t VALUES (1, 'uno', 1.5)"));
        cn->Execute(QStringLiteral("INSERT INTO t VALUES (2, NULL, 2.5)"));
        cn->Execute(QStringLiteral("INSERT INTO t VALUES (3, 'tres', NULL)"));
        for (int c = 0; c < 5; ++c) g.Columns().Add(QStringLiteral("c%1").arg(c + 1));
        Marcar(6);
        bee = com::CreateObject<BeeGrid>(BeeGrid::kClassId);
        bee->SetGrillaDestino(&g);
    }
    // Every cell "x": what a fill does not write keeps it.
    void Marcar(int filas) {
        g.SetDataRowCount(filas);
        for (int r = 0; r < filas; ++r)
            for (int c = 0; c < g.DataColCount(); ++c) g.Array().SetValue(r, c, Variant("x"));
    }
    Variant Celda(int fila, int col) { return g.Array().Value(fila - 1, col - 1); }

    prueba::Carpeta carpeta;
    std::unique_ptr<ado::Connection> cn;
    grid::Grilla g;
    std::unique_ptr<BeeGrid> bee;
};

}  // namespace

TEST_F(Llenado, ConsultaLlenaFilasYColumnasYQuitaLasFilasSobrantes) {
    bee->LlenarGrilla(QStringLiteral("SELECT id, nombre, importe FROM t WHERE id < 3 ORDER BY id"), *cn);
    ASSERT_EQ(g.DataRowCount(), 2);
    EXPECT_EQ(Celda(1, 1), Variant(1));
    EXPECT_EQ(Celda(1, 2), Variant("uno"));
    EXPECT_EQ(Celda(1, 3), Variant(1.5));
    EXPECT_TRUE(Celda(2, 2).IsNull());  // nulls stay null
    EXPECT_EQ(Celda(1, 4), Variant("x"));  // columns past the fields are not written
    EXPECT_EQ(cn->State(), ado::adStateOpen);
}

TEST_F(Llenado, LaGuardiaSoloDejaPasarSelectAlPrincipio) {
    struct Caso {
        const char* sql;
        bool llena;
    } const casos[] = {
        {"SELECT id FROM t", true},
        {"sElEcT id FROM t", true},
        {"select id from t", true},
        {" SELECT id FROM t", false},
        {"\tSELECT id FROM t", false},
        {"UPDATE t SET id = 9", false},
        {"DELETE FROM t", false},
        {"", false},
    };
    for (const Caso& c : casos) {
        Marcar(6);
        EXPECT_FALSE(FalloDe([&] { bee->LlenarGrilla(QString::fromUtf8(c.sql), *cn); })) << c.sql;
        EXPECT_EQ(g.DataRowCount(), c.llena ? 3 : 6) << c.sql;
    }
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT count(*) FROM t WHERE id = 9"), *cn);
    EXPECT_EQ(rs(0).Value().CLng(), 0);  // the update never ran
}

TEST_F(Llenado, SinFilasEsSinRegistrosConLaFuenteDeCadaMiembro) {
    EXPECT_EQ(tessel::SinRegistros, static_cast<std::int32_t>(0x800405E8u));

    const auto porConsulta = FalloDe([&] { bee->LlenarGrilla(QStringLiteral("SELECT * FROM t WHERE id > 100"), *cn); });
    ASSERT_TRUE(porConsulta);
    EXPECT_EQ(porConsulta->numero, tessel::SinRegistros);
    EXPECT_EQ(porConsulta->descripcion, kSinDatos);
    EXPECT_EQ(porConsulta->fuente, QStringLiteral("LlenarGrilla"));

    const auto porMatriz = FalloDe([&] { bee->LlenarGrillaConMatriz(Variant()); });
    ASSERT_TRUE(porMatriz);
    EXPECT_EQ(porMatriz->numero, tessel::SinRegistros);
    EXPECT_EQ(porMatriz->descripcion, kSinDatos);
    EXPECT_EQ(porMatriz->fuente, QStringLiteral("Grilla-LlenarGrillaConMatriz"));

    // A recordset without rows is at its end: no error at all.
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM t WHERE id > 100"), *cn);
    EXPECT_FALSE(FalloDe([&] { bee->LlenarGrillaConRecordset(rs); }));

    EXPECT_EQ(g.DataRowCount(), 6);
    EXPECT_EQ(Celda(6, 5), Variant("x"));
}

TEST_F(Llenado, ConexionCerradaVuelveCallada) {
    cn->Close();
    EXPECT_FALSE(FalloDe([&] { bee->LlenarGrilla(QStringLiteral("SELECT * FROM t"), *cn); }));
    EXPECT_EQ(g.DataRowCount(), 6);
    EXPECT_EQ(Celda(1, 1), Variant("x"));
}

TEST_F(Llenado, OtrosErroresConservanNumeroYDescripcionYCambianLaFuente) {
    // What the database layer says about a missing table, as it says it.
    const auto directo = FalloDe([&] { cn->Execute(QStringLiteral("SELECT * FROM noexiste")); });
    ASSERT_TRUE(directo);
    const auto f = FalloDe([&] { bee->LlenarGrilla(QStringLiteral("SELECT * FROM noexiste"), *cn); });
    ASSERT_TRUE(f);
    EXPECT_EQ(f->numero, directo->numero);
    EXPECT_EQ(f->descripcion, directo->descripcion);
    EXPECT_EQ(f->fuente, QStringLiteral("LlenarGrilla"));

    // More fields than the grid has columns: the grid's own error, passed on
    // by the array fill, renamed by the query fill.
    g.SetDataColCount(2);
    const auto m = FalloDe([&] { bee->LlenarGrilla(QStringLiteral("SELECT id, nombre, importe FROM t"), *cn); });
    ASSERT_TRUE(m);
    EXPECT_EQ(m->numero, com::err::SubscriptOutOfRange);
    EXPECT_EQ(m->fuente, QStringLiteral("LlenarGrilla"));

    // -32768 - 1 does not fit the 16-bit skip index.
    g.SetDataColCount(5);
    const auto o = FalloDe([&] { bee->LlenarGrilla(QStringLiteral("SELECT id FROM t"), *cn, INT16_MIN); });
    ASSERT_TRUE(o);
    EXPECT_EQ(o->numero, com::err::Overflow);
    EXPECT_EQ(o->fuente, QStringLiteral("LlenarGrilla"));
}

TEST_F(Llenado, SinGrillaDestinoFallaConLaFuenteDeCadaMiembro) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM t"), *cn);
    struct Caso {
        const char* miembro;
        std::function<void(BeeGrid&)> llamada;
        const char* fuente;
    } const casos[] = {
        {"LlenarGrilla", [&](BeeGrid& b) { b.LlenarGrilla(QStringLiteral("SELECT * FROM t"), *cn); }, "LlenarGrilla"},
        {"LlenarGrillaConRecordset", [&](BeeGrid& b) { b.LlenarGrillaConRecordset(rs); }, "LlenarGrillaConRecordset"},
        // Checked before the argument, so even Empty gives the missing grid,
        // passed on as raised.
        {"LlenarGrillaConMatriz", [](BeeGrid& b) { b.LlenarGrillaConMatriz(Variant()); }, "Tessel"},
    };
    for (const Caso& c : casos) {
        BeeGrid suelto;
        const auto f = FalloDe([&] { c.llamada(suelto); });
        ASSERT_TRUE(f) << c.miembro;
        EXPECT_EQ(f->numero, 424) << c.miembro;
        EXPECT_EQ(f->descripcion, QStringLiteral("Se requiere un objeto")) << c.miembro;
        EXPECT_EQ(f->fuente, QString::fromLatin1(c.fuente)) << c.miembro;
    }

    // A grid destroyed after being set counts as not set.
    BeeGrid suelto;
    {
        grid::Grilla efimera;
        efimera.SetDataColCount(3);
        suelto.SetGrillaDestino(&efimera);
    }
    const auto d = FalloDe([&] { suelto.LlenarGrilla(QStringLiteral("SELECT * FROM t"), *cn); });
    ASSERT_TRUE(d);
    EXPECT_EQ(d->numero, com::err::ObjectRequired);
    EXPECT_EQ(d->fuente, QStringLiteral("LlenarGrilla"));
}

TEST_F(Llenado, SaltarColumnaDejaEsaColumnaSinTocar) {
    // intSaltarColumna, then the data column each of the three fields lands in.
    struct Caso {
        std::int16_t saltar;
        int columnas[3];
        int intacta;
    } const casos[] = {
        {0, {1, 2, 3}, 0},
        {1, {2, 3, 4}, 1},
        {2, {1, 3, 4}, 2},
        {3, {1, 2, 4}, 3},
    };
    for (const Caso& c : casos) {
        Marcar(6);
        bee->LlenarGrilla(QStringLiteral("SELECT id, nombre, importe FROM t WHERE id = 1"), *cn, c.saltar);
        ASSERT_EQ(g.DataRowCount(), 1);
        EXPECT_EQ(Celda(1, c.columnas[0]), Variant(1)) << c.saltar;
        EXPECT_EQ(Celda(1, c.columnas[1]), Variant("uno")) << c.saltar;
        EXPECT_EQ(Celda(1, c.columnas[2]), Variant(1.5)) << c.saltar;
        if (c.intacta) {
            EXPECT_EQ(Celda(1, c.intacta), Variant("x")) << c.saltar;
        }
    }

    // The skip index stays with the object for its later fills.
    auto m = std::make_shared<com::VariantMatrix>(3, 1);
    m->Set(0, 0, Variant("a"));
    m->Set(1, 0, Variant("b"));
    m->Set(2, 0, Variant("c"));
    Marcar(6);
    bee->LlenarGrillaConMatriz(Variant(m));
    EXPECT_EQ(Celda(1, 1), Variant("a"));
    EXPECT_EQ(Celda(1, 2), Variant("b"));
    EXPECT_EQ(Celda(1, 3), Variant("x"));
    EXPECT_EQ(Celda(1, 4), Variant("c"));
}

TEST_F(Llenado, RecordsetDesdeLaFilaActualHastaElFinal) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT id, nombre FROM t ORDER BY id"), *cn);
    rs.MoveNext();
    bee->LlenarGrillaConRecordset(rs);
    ASSERT_EQ(g.DataRowCount(), 2);
    EXPECT_EQ(Celda(1, 1), Variant(2));
    EXPECT_EQ(Celda(2, 1), Variant(3));
    EXPECT_EQ(Celda(2, 2), Variant("tres"));
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.State(), ado::adStateOpen);

    // Handed in again at its end: no error, the grid as it was.
    Marcar(4);
    EXPECT_FALSE(FalloDe([&] { bee->LlenarGrillaConRecordset(rs); }));
    EXPECT_EQ(g.DataRowCount(), 4);
    EXPECT_EQ(Celda(1, 1), Variant("x"));
}

TEST_F(Llenado, MatrizCampoPorFila) {
    auto m = std::make_shared<com::VariantMatrix>(2, 3);  // 2 fields, 3 rows
    for (int r = 0; r < 3; ++r) {
        m->Set(0, r, Variant(r + 10));
        m->Set(1, r, r == 1 ? Variant::Null() : Variant(QStringLiteral("f%1").arg(r)));
    }
    bee->LlenarGrillaConMatriz(Variant(m));
    ASSERT_EQ(g.DataRowCount(), 3);
    EXPECT_EQ(Celda(3, 1), Variant(12));
    EXPECT_EQ(Celda(3, 2), Variant("f2"));
    EXPECT_TRUE(Celda(2, 2).IsNull());
    EXPECT_EQ(Celda(3, 3), Variant("x"));

    // Anything that is neither Empty nor an array does not read as one.
    const auto f = FalloDe([&] { bee->LlenarGrillaConMatriz(Variant(5)); });
    ASSERT_TRUE(f);
    EXPECT_EQ(f->numero, com::err::TypeMismatch);
}

TEST_F(Llenado, MatrizSobreLasFilasQueLaGrillaTiene) {
    // Rows the grid already has stay the same rows: their looks (a highlighted
    // company) and the cells no field lands in are kept.
    g.Rows().At(2).Style().SetBackColor(0xFF0000);
    const auto id = g.Rows().At(2).Id();
    auto m = std::make_shared<com::VariantMatrix>(2, 3);
    for (int r = 0; r < 3; ++r) {
        m->Set(0, r, Variant(r));
        m->Set(1, r, Variant(QStringLiteral("f%1").arg(r)));
    }
    bee->LlenarGrillaConMatriz(Variant(m));
    ASSERT_EQ(g.DataRowCount(), 3);
    EXPECT_EQ(Celda(2, 2), Variant("f1"));
    EXPECT_EQ(Celda(2, 3), Variant("x"));
    EXPECT_EQ(g.Rows().At(2).Style().BackColor(), 0xFF0000);
    EXPECT_EQ(g.Rows().At(2).Id(), id);

    // More fields than the grid has columns: 9 at the first field that has no
    // column; the count is already set and the fields before it are written.
    Marcar(4);
    auto ancha = std::make_shared<com::VariantMatrix>(6, 2);
    for (int f = 0; f < 6; ++f) ancha->Set(f, 0, Variant(f));
    const auto f = FalloDe([&] { bee->LlenarGrillaConMatriz(Variant(ancha)); });
    ASSERT_TRUE(f);
    EXPECT_EQ(f->numero, com::err::SubscriptOutOfRange);
    EXPECT_EQ(g.DataRowCount(), 2);
    EXPECT_EQ(Celda(1, 5), Variant(4));
    EXPECT_EQ(Celda(2, 1), Variant("x"));

    // An array without rows empties the grid and ends its grouping.
    g.GroupBy(QStringLiteral("c2"));
    bee->LlenarGrillaConMatriz(Variant(std::make_shared<com::VariantMatrix>(3, 0)));
    EXPECT_EQ(g.DataRowCount(), 0);
    EXPECT_FALSE(g.CurrentGroup());
    EXPECT_TRUE(g.Redraw());
}

namespace {

// An array fill that writes its first row, then fails with a chosen error, as
// the grid or the database layer might inside a fill.
class BeeGridQueFalla : public BeeGrid {
public:
    explicit BeeGridQueFalla(std::int32_t numero) : numero_(numero) {}
    void LlenarGrillaConMatriz(const Variant& filas) override {
        BeeGrid::LlenarGrillaConMatriz(filas);
        throw com::Error(numero_, QStringLiteral("falla"), QStringLiteral("Origen"));
    }

private:
    std::int32_t numero_;
};

}  // namespace

TEST_F(Llenado, ErroresDentroDelLlenadoPorNumero) {
    struct Caso {
        std::int32_t numero;
        bool sale;  // leaves the member (with the member's name as source)
    } const casos[] = {
        {com::err::ItemNotFound, false},        // step skipped: the fill ends normally
        {com::err::ConnectionInvalid, false},   // quiet return
        {com::err::TypeMismatch, true},
        {tessel::SinRegistros, true},
    };
    for (const Caso& c : casos) {
        BeeGridQueFalla b(c.numero);
        b.SetGrillaDestino(&g);

        Marcar(6);
        const auto a = FalloDe([&] { b.LlenarGrilla(QStringLiteral("SELECT id FROM t"), *cn); });
        EXPECT_EQ(g.DataRowCount(), 3) << c.numero;  // what was written stays
        EXPECT_EQ(bool(a), c.sale) << c.numero;
        if (a) {
            EXPECT_EQ(a->numero, c.numero);
            EXPECT_EQ(a->descripcion, QStringLiteral("falla"));
            EXPECT_EQ(a->fuente, QStringLiteral("LlenarGrilla"));
        }

        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT id FROM t"), *cn);
        const auto r = FalloDe([&] { b.LlenarGrillaConRecordset(rs); });
        EXPECT_EQ(bool(r), c.sale) << c.numero;
        if (r) {
            EXPECT_EQ(r->fuente, QStringLiteral("LlenarGrillaConRecordset"));
        }

        // Called directly, the array fill passes it on untouched.
        const auto m = FalloDe([&] { b.LlenarGrillaConMatriz(rs.Eof() ? Variant(std::make_shared<com::VariantMatrix>(1, 1)) : Variant()); });
        ASSERT_TRUE(m);
        EXPECT_EQ(m->numero, c.numero);
        EXPECT_EQ(m->fuente, QStringLiteral("Origen"));
    }
}

TEST(RegistroTessel, AmbasClasesSeCreanPorIdentificadorYPorProgId) {
    EXPECT_TRUE(com::CreateObject<BeeGrid>(BeeGrid::kClassId));
    EXPECT_TRUE(com::CreateObject<BeeGrid>(QStringLiteral("Tessel.BeeGrid")));
    EXPECT_TRUE(com::IsRegistered(QStringLiteral("Tessel.ImprimirBeegrid")));
    EXPECT_TRUE(com::IsRegistered(QStringLiteral("{3B8E51D2-7C04-4A9F-8E21-5D6A0B7C1E02}")));
}

TEST_F(Llenado, UnaGrillaAgrupadaSeReagrupaConLasFilasNuevas) {
    g.SetDataColCount(2);
    Marcar(2);
    g.GroupBy(QStringLiteral("c2"));
    cn->Execute(QStringLiteral("INSERT INTO t VALUES (4, 'uno', 4.5)"));
    bee->LlenarGrilla(QStringLiteral("SELECT id, nombre FROM t WHERE nombre IS NOT NULL ORDER BY id"), *cn);
    ASSERT_TRUE(g.CurrentGroup());
    ASSERT_EQ(g.DataRowCount(), 3);
    // Two groups ("tres", "uno"), each a header, its rows and a footer.
    EXPECT_EQ(g.RowCount(), 1 + 2 * 2 + 3);
    EXPECT_EQ(g.Rows().At(1).Type(), grid::RowType::GroupHeader);
    EXPECT_TRUE(g.Redraw());
}
