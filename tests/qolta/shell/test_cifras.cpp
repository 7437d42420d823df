// A voucher's figures from its rows and header: each kind's sums, the totals
// each use defines, the book's pairs by rate, the tax files' rate codes, and
// the reading of the stored amount type.
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"

#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

using namespace qolta::cifras;

// A row in cents: amount, VAT, surcharge.
Fila NG(std::int64_t importe, std::int64_t iva, std::int64_t recargo = 0, std::int32_t alicuota = kSinAlicuota) {
    return {importe, iva, recargo, Tipo::NetoGravado, alicuota};
}
Fila De(Tipo tipo, std::int64_t importe, std::int64_t iva = 0) { return {importe, iva, 0, tipo}; }

TEST(Cifras, FigurasDeCadaFormaDeComprobante) {
    struct Esperado {
        std::int64_t neto, iva, recargo, exento, retenciones, percepcionIB, percepcionIVA, interno;
        std::int64_t libro, panel, listado, filas, filasConRecargo;
    };
    struct Caso {
        const char* nombre;
        std::vector<Fila> filas;
        Cabecera cabecera;
        Esperado e;
    } casos[] = {
        {"factura A a dos tasas", {NG(100000, 21000), NG(50000, 5250)}, {}, {150000, 26250, 0, 0, 0, 0, 0, 0,
                                                                            176250, 176250, 176250, 176250, 176250}},
        {"factura B sin IVA discriminado", {NG(121000, 0)}, {}, {121000, 0, 0, 0, 0, 0, 0, 0, 121000, 121000, 121000, 121000, 121000}},
        {"nota de crédito, guardada en negativo", {NG(-100000, -21000), De(Tipo::Exento, -5000)}, {-300, 0},
         {-100000, -21000, 0, -5000, 0, 0, 0, -300, -126300, -126300, -126300, -126000, -126000}},
        {"solo exento", {De(Tipo::Exento, 40000), De(Tipo::Exento, 2550)}, {}, {0, 0, 0, 42550, 0, 0, 0, 0, 42550, 42550, 42550, 42550, 42550}},
        {"percepciones IB e IVA y la de la cabecera", {NG(10000, 2100), De(Tipo::PercepcionIB, 300), De(Tipo::PercepcionIVA, 150)},
         {0, 500}, {10000, 2100, 0, 0, 0, 300, 650, 0, 13050, 13050, 12750, 12550, 12550}},
        {"impuesto interno en la cabecera", {NG(10000, 2100)}, {4500, 0}, {10000, 2100, 0, 0, 0, 0, 0, 4500, 16600, 16600, 16600, 12100, 12100}},
        // The surcharge is no figure of the book: only the panel's total and
        // the modification window's hold it.
        {"recargo al no inscripto", {NG(100000, 21000, 10500)}, {}, {100000, 21000, 10500, 0, 0, 0, 0, 0, 121000, 131500, 121000, 121000, 131500}},
        {"retenciones", {NG(10000, 2100), De(Tipo::Retencion, 200)}, {}, {10000, 2100, 0, 0, 200, 0, 0, 0, 12300, 12300, 12300, 12300, 12300}},
        // A row of a kind no figure knows counts only in the figures of every
        // row, its VAT too; so does the VAT typed on a row of another kind.
        {"filas de tipo desconocido", {NG(10000, 2100), De(Tipo::Otro, 777, 33), De(Tipo::Exento, 100, 21)}, {},
         {10000, 2100, 0, 100, 0, 0, 0, 0, 12200, 12200, 12200, 13031, 13031}},
        {"sin filas", {}, {250, 100}, {0, 0, 0, 0, 0, 0, 100, 250, 350, 350, 350, 0, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Cifras f = Calcular(c.filas, c.cabecera);
        EXPECT_EQ(f.netoGravado, c.e.neto);
        EXPECT_EQ(f.ivaInscripto, c.e.iva);
        EXPECT_EQ(f.ivaNoInscripto, c.e.recargo);
        EXPECT_EQ(f.exento, c.e.exento);
        EXPECT_EQ(f.retenciones, c.e.retenciones);
        EXPECT_EQ(f.percepcionesIB, c.e.percepcionIB);
        EXPECT_EQ(f.PercepcionIVA(), c.e.percepcionIVA);
        EXPECT_EQ(f.Percepciones(), c.e.percepcionIB + c.e.percepcionIVA);
        EXPECT_EQ(f.PercepcionesYRetenciones(), c.e.percepcionIB + c.e.percepcionIVA + c.e.retenciones);
        EXPECT_EQ(f.impuestoInterno, c.e.interno);
        EXPECT_EQ(f.Total(kTotalDelLibro), c.e.libro);
        EXPECT_EQ(f.Total(kTotalDelPanel), c.e.panel);
        EXPECT_EQ(f.Total(kTotalDelListadoPorCuenta), c.e.listado);
        EXPECT_EQ(f.TotalDeFilas(false), c.e.filas);
        EXPECT_EQ(f.TotalDeFilas(true), c.e.filasConRecargo);
    }
}

// The kinds seen are kept apart from their sums: a kind whose rows add up to
// zero is still there. Figures of many vouchers add up field by field.
TEST(Cifras, TiposPresentesYSumaDeVariosComprobantes) {
    const std::vector<Fila> filas{De(Tipo::Exento, 500), De(Tipo::Exento, -500)};
    Cifras total = Calcular(filas);
    EXPECT_EQ(total.exento, 0);
    EXPECT_TRUE(total.Tiene(Tipo::Exento));
    EXPECT_FALSE(total.Tiene(Tipo::NetoGravado));
    const std::vector<Fila> otra{NG(1000, 210, 105)};
    total += Calcular(otra, {50, 20});
    EXPECT_TRUE(total.Tiene(Tipo::NetoGravado));
    EXPECT_EQ(total.netoGravado, 1000);
    EXPECT_EQ(total.ivaNoInscripto, 105);
    EXPECT_EQ(total.Total(kTotalDelLibro), 1280);
    EXPECT_EQ(total.TotalPorProvincia(), 1000 + 500 - 500 + 50 + 210);
    EXPECT_EQ(total.NetoPorProvincia(), 1050);
}

// The tax files take each row's absolute value; the total of the rows keeps
// its sign, so a credit note's is the negative of its invoice's.
TEST(Cifras, ValoresAbsolutosPorFila) {
    const std::vector<Fila> filas{NG(-10000, -2100), NG(3000, 630), De(Tipo::Exento, -700), De(Tipo::PercepcionIB, -40),
                                  De(Tipo::PercepcionIVA, -60), De(Tipo::Retencion, -80)};
    const Cifras comoGuardado = Calcular(filas, {-900, 0});
    const Cifras absoluto = Calcular(filas, {-900, 0}, Signo::Absoluto);
    EXPECT_EQ(comoGuardado.TotalDeFilas(false), -10000 - 2100 + 3000 + 630 - 700 - 40 - 60 - 80);
    EXPECT_EQ(absoluto.netoGravado, 13000);
    EXPECT_EQ(absoluto.ivaInscripto, 2730);
    EXPECT_EQ(absoluto.exento, 700);
    EXPECT_EQ(absoluto.percepcionesIB, 40);
    EXPECT_EQ(absoluto.percepcionesIVA, 60);
    EXPECT_EQ(absoluto.retenciones, 80);
    EXPECT_EQ(absoluto.impuestoInterno, 900);
}

// The book's pairs take the rate the account carries now; any other rate, or
// none, goes to the last pair.
TEST(Cifras, ParesDelLibroPorLaAlicuotaDeLaCuenta) {
    const std::array<std::int32_t, 3> claves{AlicuotaGuardada(21), AlicuotaGuardada(10.5), AlicuotaGuardada(27)};
    const std::vector<Fila> filas{NG(1000, 210, 0, AlicuotaGuardada(21)),   NG(2000, 210, 0, AlicuotaGuardada(10.5)),
                                  NG(500, 25, 0, AlicuotaGuardada(5)),       NG(400, 10, 0, AlicuotaGuardada(2.5)),
                                  NG(300, 0),                                De(Tipo::Exento, 99),
                                  NG(1000, 205, 0, AlicuotaGuardada(20.99999999))};
    const std::array<Par, 4> pares = ParesPorAlicuota(filas, claves);
    // Compared at four decimals, as the book compares the account's rate.
    EXPECT_EQ(pares[0].neto, 1000 + 1000);
    EXPECT_EQ(pares[0].iva, 210 + 205);
    EXPECT_EQ(pares[1].neto, 2000);
    EXPECT_FALSE(pares[2].hay);
    EXPECT_EQ(pares[3].neto, 500 + 400 + 300);
    EXPECT_EQ(pares[3].iva, 25 + 10);
    EXPECT_TRUE(pares[3].hay);
}

// CITI: one element per rate code, read from each row's own absolute net and
// VAT, in the order the codes first occur; the exempt of a purchase of letter
// B or C is not stated.
TEST(Cifras, AlicuotasDeLosArchivosCITI) {
    const std::vector<Fila> filas{NG(-10000, -2100), NG(20000, 2100), De(Tipo::Exento, 500), NG(5000, 1050, 0, AlicuotaGuardada(10.5)),
                                  NG(0, 0), NG(10000, 2099)};
    const std::vector<AlicuotaAFIP> lista = AlicuotasPorCodigo(filas);
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].codigo, QStringLiteral("0005"));
    EXPECT_EQ(lista[0].neto, 10000 + 5000 + 10000);
    EXPECT_EQ(lista[0].iva, 2100 + 1050 + 2099);
    EXPECT_EQ(lista[1].codigo, QStringLiteral("0004"));
    EXPECT_EQ(lista[1].neto, 20000);
    EXPECT_EQ(lista[2].codigo, QStringLiteral("0003"));
    const Cifras sumas = Calcular(filas, {}, Signo::Absoluto);
    EXPECT_EQ(ExentoDeCompraCITI(sumas, u"A"), 500);
    EXPECT_EQ(ExentoDeCompraCITI(sumas, u"B"), 0);
    EXPECT_EQ(ExentoDeCompraCITI(sumas, u"C"), 0);
    EXPECT_EQ(ExentoDeCompraCITI(sumas, u"b"), 500);
}

// Amounts finer than a cent: a stored row becomes cents once, as it is read;
// stored amounts that a use adds as stored are rounded once, on the sum.
TEST(Cifras, ImportesConFraccionesDeCentavo) {
    struct Caso {
        std::initializer_list<double> guardados;
        std::int64_t filaPorFila;
        std::int64_t comoGuardados;
    } casos[] = {
        {{0.335, 0.335}, 68, 67},
        {{10.125, 10.125, 10.125, 10.125}, 4052, 4050},
        {{2.12625, 2.12625, 2.12625, 2.12625}, 852, 851},
        {{-0.335, -0.335}, -68, -67},
        {{1.005}, 101, 101},
    };
    for (const Caso& c : casos) {
        std::vector<Fila> filas;
        SumaGuardada suma;
        for (double guardado : c.guardados) {
            filas.push_back(NG(qolta::EnCentavos(com::Variant(guardado)), 0));
            suma.Sumar(guardado);
        }
        EXPECT_EQ(Calcular(filas).netoGravado, c.filaPorFila) << *c.guardados.begin();
        EXPECT_EQ(suma.Centavos(), c.comoGuardados) << *c.guardados.begin();
    }
}

// The one reading of the stored type, exact; the grid's codes.
TEST(Cifras, TipoGuardadoYCodigosDeLaGrilla) {
    struct Caso {
        const char* texto;
        Tipo tipo;
    } casos[] = {{"NG", Tipo::NetoGravado}, {"EX", Tipo::Exento},   {"RET", Tipo::Retencion}, {"PER", Tipo::PercepcionIB},
                 {"PIV", Tipo::PercepcionIVA}, {"ng", Tipo::Otro},   {" NG", Tipo::Otro},      {"", Tipo::Otro},
                 {"IVA", Tipo::Otro}};
    for (const Caso& c : casos) EXPECT_EQ(TipoGuardado(QString::fromLatin1(c.texto)), c.tipo) << c.texto;
    const Tipo porCodigo[] = {Tipo::NetoGravado, Tipo::Exento,  Tipo::Retencion, Tipo::Otro,
                              Tipo::PercepcionIB, Tipo::Otro,   Tipo::PercepcionIVA, Tipo::Otro};
    for (int codigo = 0; codigo < 8; ++codigo) {
        EXPECT_EQ(TipoDeCodigo(codigo), porCodigo[codigo]) << codigo;
        const QString guardado = qolta::tipoimporte::Guardado(codigo);
        if (!guardado.isEmpty()) EXPECT_EQ(TipoGuardado(guardado), porCodigo[codigo]) << codigo;
    }
}

}  // namespace

namespace {

// The error a checked sum raises: Overflow, naming the figure.
void Desborda(const std::function<void()>& accion, const char* figura) {
    try {
        accion();
        ADD_FAILURE() << "no overflow: " << figura;
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::Overflow) << figura;
        EXPECT_TRUE(e.Description().contains(QString::fromUtf8(figura))) << e.Description().toStdString();
    }
}

}  // namespace

// The largest amount the tax files carry, to the cent, either side of 0.
TEST(Cifras, ImporteQueCabeEnLosArchivos) {
    using qolta::cifras::ImporteCabe;
    EXPECT_TRUE(ImporteCabe(0));
    EXPECT_TRUE(ImporteCabe(9999999999999.99));
    EXPECT_TRUE(ImporteCabe(-9999999999999.99));
    EXPECT_FALSE(ImporteCabe(10000000000000.01));
    EXPECT_FALSE(ImporteCabe(10000000000000.0));
    EXPECT_FALSE(ImporteCabe(-10000000000000.0));
    EXPECT_FALSE(ImporteCabe(92233720368547760.0));
    EXPECT_FALSE(ImporteCabe(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(ImporteCabe(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(qolta::cifras::kCentavosMaximos, com::Centavos(9999999999999.99));
}

// Every sum of cents is checked: at the edge it holds, past it the figure
// is told by name, never wrapped; an amount that whole cents cannot hold is
// told too.
TEST(Cifras, LasSumasDesbordadasSeDicenNoSeDanVuelta) {
    using namespace qolta::cifras;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(Sumar(kMax - 1, 1, "x"), kMax);
    EXPECT_EQ(Sumar(kMin + 1, -1, "x"), kMin);
    EXPECT_EQ(Sumar(kMax, kMin, "x"), -1);
    Desborda([] { Sumar(kMax, 1, "el total"); }, "el total");
    Desborda([] { Sumar(kMin, -1, "el total"); }, "el total");

    // Two net rows of half the range: their sum is past it.
    const std::vector<Fila> dos = {{kMax / 2 + 1, 0, 0, Tipo::NetoGravado}, {kMax / 2 + 1, 0, 0, Tipo::NetoGravado}};
    Desborda([&] { Calcular(dos); }, "el neto gravado");
    // Each figure holds, the total does not.
    const std::vector<Fila> neto = {{kMax / 2 + 1, kMax / 2 + 1, 0, Tipo::NetoGravado}};
    const Cifras c = Calcular(neto);
    Desborda([&] { c.Total(kTotalDelPanel); }, "el total");
    Desborda([&] { c.TotalDeFilas(false); }, "el total de las filas");
    Cifras suma = c;
    Desborda([&] { suma += c; }, "el neto gravado");
    const Cifras percepciones = Calcular(std::vector<Fila>{{kMax, 0, 0, Tipo::PercepcionIB}}, {0, 1});
    Desborda([&] { percepciones.Percepciones(); }, "las percepciones");
    // The absolute value of the lowest figure is none.
    const std::vector<Fila> menor = {{kMin, 0, 0, Tipo::NetoGravado}};
    EXPECT_THROW(Calcular(menor, {}, Signo::Absoluto), com::Error);
    EXPECT_THROW(AlicuotasPorCodigo(menor), com::Error);
    Desborda([&] { ParesPorAlicuota(dos, {210000, 105000, 270000}); }, "el neto gravado");

    // Cents of an amount past 2^63 / 100 are no figure.
    EXPECT_EQ(com::Centavos(-9999999999999.99), -qolta::cifras::kCentavosMaximos);
    for (double importe : {9.3e16, -9.3e16, 4.4e17, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        try {
            com::Centavos(importe);
            ADD_FAILURE() << importe;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), com::err::Overflow);
        }
    }
}
