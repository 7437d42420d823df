// The entry panel's amount computations, typed into the grid as a user does:
// each row's VAT by book, calculation mode, voucher type and the two VAT
// positions; the splits of a voucher total; the totals boxes in the currency
// format; the rates of the counterpart. Amounts come out in exact cents.
#include "app/frmprincipal.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "qolta/shell/ventana_empresas.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/panelivacompras.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <array>
#include <memory>

using com::Variant;
using qolta::PanelIVACompras;

namespace qolta {
// The counterpart's position comes from its lookup; the tests set it here,
// with the code whose rates the panel then loads.
class PruebaCalculosIVA {
public:
    static void Contraparte(PanelIVACompras& p, const QString& codigo, int posicion) {
        p.txtIVA[2]->setText(codigo);
        p.posicionIVAProveedor_ = posicion;
        p.Compra() ? p.BuscarTasasProveedor() : p.BuscarTasasEmpresa();
    }
    static std::array<double, 3> Tasas(const PanelIVACompras& p) {
        return {p.tasaIVAInscriptoProveedor_, p.tasaIVANoInscriptoProveedor_, p.tasaRetencionProveedor_};
    }
    static void CalcularMontoTotal(PanelIVACompras& p) { p.CalcularMontoTotal(); }
    static double CalcularPorcentaje(double valor, double porcentaje) { return PanelIVACompras::CalcularPorcentaje(valor, porcentaje); }
    static double CalcularDiferencia(double total, double a, double b) { return PanelIVACompras::CalcularDiferencia(total, a, b); }
};
}  // namespace qolta

namespace {

using Prueba = qolta::PruebaCalculosIVA;

// The company (master rates 21 %, 10,5 % and 3 %) current in the main window,
// suppliers with and without rates, and one purchase account at 10,5 %.
class Calculos : public prueba::PanelEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresa(QStringLiteral("Calculos SA"));
        ASSERT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
        // Rate ids: 1 is 21 %, 2 is 10,5 %, 5 is 2,5 %; 99 is none.
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA,TasaIVAInscr,"
                                "TasaIVANoInscr,TasaIVARetenc) VALUES (10,'Con tasas','20123456786',1,4,1,2,5)"));
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA,TasaIVAInscr,"
                                "TasaIVANoInscr,TasaIVARetenc) VALUES (11,'Sin tasas','20123456786',1,4,99,99,99)"));
        Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('F1','Fletes','Compra',2)"));
    }
    void Compania(int posicion, double inscripto = 21, double noInscripto = 10.5) {
        PosicionDeLaEmpresa(posicion, inscripto, noInscripto);
    }

    // A panel of the book on screen with an entry opened, its counterpart
    // looked up with that position (supplier 10 in purchases).
    PanelIVACompras& Abrir(bool compra, int posicionContraparte, const char* proveedor = "10") {
        PanelIVACompras& p = PanelEnVentana::Abrir(compra);
        Prueba::Contraparte(p, QString::fromUtf8(proveedor), posicionContraparte);
        return p;
    }

    void ElegirTipo(const char* comienzo) { ElegirTipoExistente(QString::fromUtf8(comienzo), false); }
    void ElegirModo(int modo, const char* porcentaje = nullptr) {
        QTest::mouseClick(panel->opt[modo], Qt::LeftButton);
        if (porcentaje) Reemplazar(panel->txtIVA[0], QString::fromUtf8(porcentaje));
    }

    // One row as a user types it: the amount, a VAT when given, then the
    // amount type and the account, whose choice completes the row.
    void Fila(int fila, const char* importe, const char* tipo, const char* cuenta, const char* iva = nullptr) {
        EscribirCelda(fila, 1, QString::fromUtf8(importe));
        if (iva) EscribirCelda(fila, 5, QString::fromUtf8(iva));
        ElegirEnCelda(fila, 2, QString::fromUtf8(tipo));
        ElegirEnCelda(fila, 3, QString::fromUtf8(cuenta));
    }

    // The grid's rows as "amount|type|account|rate|VAT|surcharge".
    QStringList Filas() const { return FilasComoTexto(6); }
    // Every amount of the grid is a whole number of cents, to the last bit:
    // no single-precision 999,99994 hides behind a text that prints 1000.
    void EnCentavos() const {
        for (int f = 1; f <= Grilla().DataRowCount(); ++f)
            for (int c : {1, 5, 6}) {
                const Variant v = Grilla().CellAt(f, c).Value();
                if (v.IsEmpty()) continue;
                EXPECT_EQ(v.CDbl(), com::Redondear(v.CDbl())) << "fila " << f << " columna " << c;
            }
    }
    // The totals boxes 3 to 10: net taxed, exempt, internal tax, VAT
    // registered, VAT unregistered, retention, perception, total.
    QStringList Totales() const {
        QStringList t;
        for (int i = 3; i <= 10; ++i) t << panel->txtIVA[i]->text();
        return t;
    }
};

const QString kCero = QStringLiteral("$ 0,00");

TEST_F(Calculos, ComprasNetosSegunLasPosiciones) {
    struct Caso {
        int empresa, proveedor;
        const char* proveedorCodigo;
        const char* importe;
        const char* tipo;
        const char* cuenta;
        QString fila;
        QStringList totales;
    };
    const Caso casos[] = {
        {4, 4, "10", "1000", "Neto Gravado", "Mercaderías", "1000|0|1|21|210|",
         {"$ 1.000,00", kCero, kCero, "$ 210,00", kCero, kCero, kCero, "$ 1.210,00"}},
        // The unregistered buyer pays the supplier's surcharge rate too.
        {3, 4, "10", "1000", "Neto Gravado", "Mercaderías", "1000|0|1|21|210|105",
         {"$ 1.000,00", kCero, kCero, "$ 210,00", "$ 105,00", kCero, kCero, "$ 1.315,00"}},
        // A supplier whose rate ids match no rate: no surcharge.
        {3, 4, "11", "1000", "Neto Gravado", "Mercaderías", "1000|0|1|21|210|0",
         {"$ 1.000,00", kCero, kCero, "$ 210,00", kCero, kCero, kCero, "$ 1.210,00"}},
        // Cents: 333,33 at 10,5 % is 34,99965, at 21 % 69,9993.
        {4, 4, "10", "333.33", "Neto Gravado", "Fletes", "333,33|0|F1|10,5|35|",
         {"$ 333,33", kCero, kCero, "$ 35,00", kCero, kCero, kCero, "$ 368,33"}},
        {3, 4, "10", "333.33", "Neto Gravado", "Mercaderías", "333,33|0|1|21|70|35",
         {"$ 333,33", kCero, kCero, "$ 70,00", "$ 35,00", kCero, kCero, "$ 438,33"}},
        // A voucher total in "Netos": its VAT only between registered parties,
        // and it counts in no box (no amount row of it is stored).
        {4, 4, "10", "1210", "Total comprobante", "Mercaderías", "1210|5|1|21|254,1|", {kCero, kCero, kCero, kCero, kCero, kCero, kCero, kCero}},
        {3, 4, "10", "1210", "Total comprobante", "Mercaderías", "1210|5|1|21||", {kCero, kCero, kCero, kCero, kCero, kCero, kCero, kCero}},
        // Any other pair: no VAT.
        {2, 4, "10", "1000", "Neto Gravado", "Mercaderías", "1000|0|1|21||",
         {"$ 1.000,00", kCero, kCero, kCero, kCero, kCero, kCero, "$ 1.000,00"}},
        {1, 4, "10", "1000", "Neto Gravado", "Mercaderías", "1000|0|1|21||",
         {"$ 1.000,00", kCero, kCero, kCero, kCero, kCero, kCero, "$ 1.000,00"}},
        {6, 4, "10", "1000", "Neto Gravado", "Mercaderías", "1000|0|1|21||",
         {"$ 1.000,00", kCero, kCero, kCero, kCero, kCero, kCero, "$ 1.000,00"}},
        {4, 3, "10", "1000", "Neto Gravado", "Mercaderías", "1000|0|1|21||",
         {"$ 1.000,00", kCero, kCero, kCero, kCero, kCero, kCero, "$ 1.000,00"}},
        {4, 6, "10", "1000", "Neto Gravado", "Mercaderías", "1000|0|1|21||",
         {"$ 1.000,00", kCero, kCero, kCero, kCero, kCero, kCero, "$ 1.000,00"}},
    };
    ui::Guion guion;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.empresa) + "/" + std::to_string(c.proveedor) + " " + c.importe + " " + c.tipo);
        Compania(c.empresa);
        Abrir(true, c.proveedor, c.proveedorCodigo);
        Fila(1, c.importe, c.tipo, c.cuenta);
        EXPECT_EQ(Filas(), QStringList{c.fila});
        EXPECT_EQ(Totales(), c.totales);
        EnCentavos();
    }
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Calculos, UnIvaTecleadoSeQuedaHastaQueCambiaElImporte) {
    Compania(4);
    Abrir(true, 4);
    ui::Guion guion;
    Fila(1, "1000", "Neto Gravado", "Mercaderías");
    EscribirCelda(1, 5, QStringLiteral("200"));
    EXPECT_EQ(Filas(), QStringList{"1000|0|1|21|200|"});
    EXPECT_EQ(panel->txtIVA[6]->text(), QStringLiteral("$ 200,00"));
    EscribirCelda(1, 1, QStringLiteral("2000"));
    EXPECT_EQ(Filas(), QStringList{"2000|0|1|21|420|"});
    EXPECT_EQ(panel->txtIVA[10]->text(), QStringLiteral("$ 2.420,00"));

    // A company that computes no VAT: the VAT typed by hand is summed.
    Compania(6);
    Abrir(true, 4);
    Fila(1, "1000", "Neto Gravado", "Mercaderías");
    EscribirCelda(1, 5, QStringLiteral("50"));
    EXPECT_EQ(Filas(), QStringList{"1000|0|1|21|50|"});
    EXPECT_EQ(panel->txtIVA[10]->text(), QStringLiteral("$ 1.050,00"));
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Calculos, ComprasTotalesEspecialesYCigarrillos) {
    struct Caso {
        int modo;
        const char* porcentaje;  // typed into the box; nullptr keeps what the mode puts
        const char* importe;
        const char* tipo;
        const char* cuenta;
        QStringList filas;
        QStringList totales;
    };
    const Caso casos[] = {
        // 1210 at 21 %: exactly 1000 and 210 (never 999,99994 and 210,00006).
        {1, nullptr, "1210", "Total comprobante", "Mercaderías", {"1000|0|1|21|210|"},
         {"$ 1.000,00", kCero, kCero, "$ 210,00", kCero, kCero, kCero, "$ 1.210,00"}},
        // 1000 / 1,105 = 904,977…: the VAT is what the total leaves.
        {1, nullptr, "1000", "Total comprobante", "Fletes", {"904,98|0|F1|10,5|95,02|"},
         {"$ 904,98", kCero, kCero, "$ 95,02", kCero, kCero, kCero, "$ 1.000,00"}},
        // At a rate of 0 the whole total is the net: a typed total is never lost.
        {1, nullptr, "1210", "Total comprobante", "Gastos exentos", {"1210|0|4|0|0|"},
         {"$ 1.210,00", kCero, kCero, kCero, kCero, kCero, kCero, "$ 1.210,00"}},
        // A net row is not split in any of these modes.
        {1, nullptr, "1000", "Neto Gravado", "Mercaderías", {"1000|0|1|21||"},
         {"$ 1.000,00", kCero, kCero, kCero, kCero, kCero, kCero, "$ 1.000,00"}},
        {2, "10", "1000", "Neto Gravado", "Mercaderías", {"1000|0|1|21||"},
         {"$ 1.000,00", kCero, kCero, kCero, kCero, kCero, kCero, "$ 1.000,00"}},
        // 10 % of 1000 is VAT at 21 % of 476,19; the rest is internal tax.
        {2, "10", "1000", "Total comprobante", "Mercaderías", {"476,19|0|1|21|100|", "423,81|3||0||"},
         {"$ 476,19", kCero, "$ 423,81", "$ 100,00", kCero, kCero, kCero, "$ 1.000,00"}},
        {3, nullptr, "1000", "Total comprobante", "Mercaderías", {"273,6|0|1|21|57,46|", "668,94|3||0||"},
         {"$ 273,60", kCero, "$ 668,94", "$ 57,46", kCero, kCero, kCero, "$ 1.000,00"}},
        // Nothing to split yet: the total of 0 waits for its amount.
        {3, nullptr, "0", "Total comprobante", "Mercaderías", {"0|5|1|21||"},
         {kCero, kCero, kCero, kCero, kCero, kCero, kCero, kCero}},
        {3, nullptr, "1000", "Neto Gravado", "Mercaderías", {"1000|0|1|21||"},
         {"$ 1.000,00", kCero, kCero, kCero, kCero, kCero, kCero, "$ 1.000,00"}},
    };
    Compania(4);
    ui::Guion guion;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.modo) + " " + c.importe + " " + c.tipo + " " + c.cuenta);
        Abrir(true, 4);
        ElegirModo(c.modo, c.porcentaje);
        Fila(1, c.importe, c.tipo, c.cuenta);
        EXPECT_EQ(Filas(), c.filas);
        EXPECT_EQ(Totales(), c.totales);
        EnCentavos();
    }
    EXPECT_TRUE(guion.Mostrados().empty());
}

// A split row whose amount is typed again: in sales the amount is split
// again (the rest of "Cigarrillos" goes into the row its first split
// appended); in purchases a net row is not split. Passing through the amount
// with Tab, without changing it, splits nothing.
TEST_F(Calculos, UnImporteDivididoTecleadoDeNuevo) {
    struct Caso {
        bool compra;
        int modo;
        QStringList filas;
    };
    const Caso casos[] = {
        // A purchase's net in these modes gets no VAT computed: it keeps the
        // one the split worked out, as these modes leave a net's VAT.
        {true, 1, {"2000|0|1|21|210|"}},
        {false, 1, {"1652,89|0|5|21|347,11|"}},
        {true, 3, {"2000|0|1|21|57,46|", "668,94|3||0||"}},
        {false, 3, {"547,2|0|5|21|114,91|", "1337,89|3||0||"}},
    };
    Compania(4);
    ui::Guion guion;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.compra ? "compras " : "ventas ") + std::to_string(c.modo));
        Abrir(c.compra, 4);
        if (!c.compra) ElegirTipo("F");
        ElegirModo(c.modo);
        Fila(1, c.modo == 1 ? "1210" : "1000", "Total comprobante", c.compra ? "Mercaderías" : "Ventas gravadas");
        EscribirCelda(1, 1, QStringLiteral("2000"));
        EXPECT_EQ(Filas(), c.filas);
        ClicEnCelda(1, 1);
        Tecla(Qt::Key_F2);
        Tecla(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Grilla().IsEditing(); }));
        Tecla(Qt::Key_Escape);
        EXPECT_EQ(Filas(), c.filas);
    }
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Calculos, TotalesEspecialesSinPorcentaje) {
    Compania(4);
    PanelIVACompras& p = Abrir(true, 4);
    ui::Guion guion;
    ElegirModo(2, "");
    guion.Aceptar();
    Fila(1, "1000", "Total comprobante", "Mercaderías");
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("Para hacer el calculo de totales especiales debe ingresar el porcentaje "
                                                   "de impuesto que contiene la factura."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Ingresar porcentaje"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    // The total typed stays the row's total, waiting for the percentage: a
    // typed amount never turns into 0.
    EXPECT_EQ(Filas(), QStringList{"1000|5|1|21||"});
    EXPECT_EQ(Foco(), p.txtIVA[0]);
    // With the percentage typed, the total typed again is split.
    p.txtIVA[0]->setText(QStringLiteral("10,5"));
    EscribirCelda(1, 1, QStringLiteral("1000"));
    EXPECT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(Filas().value(0), QStringLiteral("500|0|1|21|105|"));
}

TEST_F(Calculos, VentasPorTipoDeComprobanteYModo) {
    struct Caso {
        int empresa, cliente;
        const char* tipoComprobante;
        int modo;
        const char* importe;
        const char* tipo;
        QStringList filas;
    };
    const Caso casos[] = {
        // "Netos": the company's surcharge rate when it is registered and the customer is not.
        {4, 3, "F", 0, "1000", "Neto Gravado", {"1000|0|5|21|210|105"}},
        {4, 4, "F", 0, "1000", "Neto Gravado", {"1000|0|5|21|210|"}},
        {6, 1, "F", 0, "1000", "Neto Gravado", {"1000|0|5|21|210|"}},
        {4, 4, "F", 0, "333.33", "Neto Gravado", {"333,33|0|5|21|70|"}},
        // A credit note is typed positive (the save negates it) and computed as an invoice.
        {4, 3, "Nota de C", 0, "1000", "Neto Gravado", {"1000|0|5|21|210|105"}},
        {4, 4, "Nota de D", 0, "1000", "Neto Gravado", {"1000|0|5|21|210|"}},
        {4, 4, "Re", 0, "1000", "Neto Gravado", {"1000|0|5|21|210|"}},
        {4, 4, "Li", 0, "1000", "Neto Gravado", {"1000|0|5|21|210|"}},
        {4, 4, "F", 0, "1210", "Total comprobante", {"1210|5|5|21|254,1|"}},
        {4, 4, "Ti", 0, "1000", "Neto Gravado", {"1000|0|5|21||"}},
        {4, 4, "Pl", 0, "1000", "Neto Gravado", {"1000|0|5|21||"}},
        {4, 4, "Ci", 0, "1000", "Neto Gravado", {"1000|0|5|21|210|"}},
        // Sales may be negative: the split keeps the sign.
        {4, 4, "F", 1, "-1210", "Total comprobante", {"-1000|0|5|21|-210|"}},
        {4, 4, "F", 1, "1210", "Total comprobante", {"1000|0|5|21|210|"}},
        {4, 4, "Ti", 1, "1210", "Total comprobante", {"1000|0|5|21|210|"}},
        // A net typed in these modes is split as a total is.
        {4, 4, "F", 1, "1000", "Neto Gravado", {"826,45|0|5|21|173,55|"}},
        {4, 4, "F", 3, "1000", "Total comprobante", {"273,6|0|5|21|57,46|", "668,94|3||0||"}},
        {4, 4, "F", 3, "1000", "Neto Gravado", {"273,6|0|5|21|57,46|", "668,94|3||0||"}},
    };
    ui::Guion guion;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.empresa) + "/" + std::to_string(c.cliente) + " " + c.tipoComprobante + " modo " +
                     std::to_string(c.modo) + " " + c.importe + " " + c.tipo);
        Compania(c.empresa);
        Abrir(false, c.cliente);
        ElegirTipo(c.tipoComprobante);
        ElegirModo(c.modo);
        Fila(1, c.importe, c.tipo, "Ventas gravadas");
        EXPECT_EQ(Filas(), c.filas);
        EnCentavos();
    }
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Calculos, VentasSinTasaEnLaFilaUsanLaDeLaEmpresa) {
    Compania(4, 27, 13.5);
    Abrir(false, 3);
    EXPECT_EQ(Prueba::Tasas(*panel), (std::array<double, 3>{27, 13.5, 3}));
    ElegirTipo("F");
    ui::Guion guion;
    Fila(1, "1000", "Neto Gravado", "Ventas gravadas");
    EXPECT_EQ(Filas(), QStringList{"1000|0|5|21|210|135"});
    Grilla().CellAt(1, 4).SetValue(Variant());
    EscribirCelda(1, 1, QStringLiteral("100"));
    EXPECT_EQ(Filas(), QStringList{"100|0|5||27|13,5"});
    EXPECT_EQ(Totales(), (QStringList{"$ 100,00", kCero, kCero, "$ 27,00", "$ 13,50", kCero, kCero, "$ 140,50"}));
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Calculos, CierreZConElIvaTecleado) {
    Compania(4);
    Abrir(false, 2);
    ElegirTipo("Ci");
    ui::Guion guion;
    Fila(1, "1000", "Total comprobante", "Ventas gravadas", "100");
    EXPECT_EQ(Filas(), (QStringList{"476,19|0|5|21|100|", "423,81|1|5|0|0|"}));
    EXPECT_EQ(Totales(), (QStringList{"$ 476,19", "$ 423,81", kCero, "$ 100,00", kCero, kCero, kCero, "$ 1.000,00"}));
    EXPECT_TRUE(guion.Mostrados().empty());

    // A total that is not the last row: the exempt rest goes to the end.
    Fila(3, "2000", "Total comprobante", "Ventas gravadas", "210");
    EXPECT_EQ(Filas(), (QStringList{"476,19|0|5|21|100|", "423,81|1|5|0|0|", "1000|0|5|21|210|", "790|1|5|0|0|"}));
    EXPECT_EQ(panel->txtIVA[10]->text(), QStringLiteral("$ 3.000,00"));
}

TEST_F(Calculos, CierreZRechazaUnIvaQueElTotalNoContiene) {
    Compania(4);
    Abrir(false, 2);
    ElegirTipo("Ci");
    ui::Guion guion;
    guion.Aceptar();
    // 50 of VAT at 21 % is a net of 238,10: 288,10 do not fit in 100.
    Fila(1, "100", "Total comprobante", "Ventas gravadas", "50");
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El IVA ingresado no corresponde al total del comprobante: el neto "
                                                   "gravado y el IVA suman más que el total.\r\nCorrija el IVA o el total."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Cierre Z"));
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    EXPECT_EQ(Filas(), QStringList{"100|5|5|21|50|"});
    EXPECT_EQ(Totales(), (QStringList{kCero, kCero, kCero, kCero, kCero, kCero, kCero, kCero}));

    // The VAT that fits: split.
    // 17,36 would leave -0,03 (a net of 82,67); 17,35 leaves 0,03.
    EscribirCelda(1, 5, QStringLiteral("17.35"));
    EXPECT_EQ(Filas(), (QStringList{"82,62|0|5|21|17,35|", "0,03|1|5|0|0|"}));
    EXPECT_EQ(guion.Mostrados().size(), 1u);
}

// A split that divides by a rate of 0 writes nothing and tells the user.
TEST_F(Calculos, DivisionPorUnaTasaCero) {
    struct Caso {
        bool compra;
        const char* tipoComprobante;
        int modo;
        const char* porcentaje;
        const char* cuenta;
        const char* iva;
        QString fila;
    };
    const Caso casos[] = {
        {false, "Ci", 0, nullptr, "Ventas exentas", "10", "1000|5|6|0|10|"},
        {true, nullptr, 2, "10", "Gastos exentos", nullptr, "1000|5|4|0||"},
    };
    Compania(4);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuenta);
        Abrir(c.compra, 4);
        if (c.tipoComprobante) ElegirTipo(c.tipoComprobante);
        ElegirModo(c.modo, c.porcentaje);
        ui::Guion guion;
        guion.Aceptar();
        Fila(1, "1000", "Total comprobante", c.cuenta, c.iva);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_TRUE(guion.Ultimo().texto.startsWith(QStringLiteral("Se ha intentado realizar una división por cero.")))
            << guion.Ultimo().texto.toStdString();
        EXPECT_EQ(Filas(), QStringList{c.fila});
    }
}

TEST_F(Calculos, CuadrosDeTotales) {
    Compania(4);
    PanelIVACompras& p = Abrir(true, 4);
    // An empty grid: every box 0 in the currency format.
    Grilla().SetDataRowCount(0);
    Prueba::CalcularMontoTotal(p);
    EXPECT_EQ(Totales(), (QStringList{kCero, kCero, kCero, kCero, kCero, kCero, kCero, kCero}));

    // The boxes count what a save stores: a row that it would refuse
    // counts nowhere.
    struct Fila {
        Variant importe, tipo, iva, ivaNoInscripto;
        Variant cuenta = QStringLiteral("1");
    };
    const Fila filas[] = {
        {1000.0, 0, 210.0, 105.0},
        {200.0, 1, 42.0, 1.0},  // VAT counts on net rows only
        {30.5, 2, {}, {}},
        {45.0, 3, {}, {}},
        {12.25, 4, {}, {}},
        {7.75, 6, {}, {}},
        {999.0, 5, 209.79, {}},          // a voucher total still unsplit
        {{}, 0, {}, {}},                 // an amount not typed yet
        {1234567.8, {}, {}, {}},         // a row without a type
        {500.0, 0, 105.0, {}, {}},       // a row without an account
        {{}, 0, 21.0, {}},               // a VAT without its amount
        {0.1, 0, 0.02, Variant::Null()},
        {0.2, 0, 0.04, {}},
    };
    Grilla().SetDataRowCount(int(std::size(filas)));
    for (int i = 0; i < int(std::size(filas)); ++i) {
        Grilla().CellAt(i + 1, 1).SetValue(filas[i].importe);
        Grilla().CellAt(i + 1, 2).SetValue(filas[i].tipo);
        Grilla().CellAt(i + 1, 3).SetValue(filas[i].cuenta);
        Grilla().CellAt(i + 1, 5).SetValue(filas[i].iva);
        Grilla().CellAt(i + 1, 6).SetValue(filas[i].ivaNoInscripto);
    }
    Prueba::CalcularMontoTotal(p);
    EXPECT_EQ(Totales(), (QStringList{"$ 1.000,30", "$ 200,00", "$ 45,00", "$ 210,06", "$ 105,00", "$ 30,50", "$ 20,00",
                                      "$ 1.610,86"}));
}

TEST_F(Calculos, TasasDeLaContraparte) {
    Compania(4);
    PanelIVACompras& p = Abrir(true, 4, "10");
    EXPECT_EQ(Prueba::Tasas(p), (std::array<double, 3>{21, 10.5, 2.5}));
    EXPECT_EQ(p.TasaIVAInscriptoProveedor(), 21);
    Prueba::Contraparte(p, QStringLiteral("11"), 4);
    EXPECT_EQ(Prueba::Tasas(p), (std::array<double, 3>{0, 0, 0}));
    Prueba::Contraparte(p, QStringLiteral("10"), 4);
    // A code that is no number loads nothing: the rates stay.
    Prueba::Contraparte(p, QStringLiteral("1 OR 1=1"), 4);
    EXPECT_EQ(Prueba::Tasas(p), (std::array<double, 3>{21, 10.5, 2.5}));
    Prueba::Contraparte(p, QStringLiteral("99"), 4);  // no such supplier
    EXPECT_EQ(Prueba::Tasas(p), (std::array<double, 3>{0, 0, 0}));

    // Sales: the company's, read again at each lookup.
    Abrir(false, 4);
    EXPECT_EQ(Prueba::Tasas(*panel), (std::array<double, 3>{21, 10.5, 3}));
    Compania(4, 27, 5);
    Prueba::Contraparte(*panel, QStringLiteral("1"), 4);
    EXPECT_EQ(Prueba::Tasas(*panel), (std::array<double, 3>{27, 5, 3}));
}

TEST(CalculosPorcentajes, SoloConValoresPositivos) {
    struct Caso {
        double valor, porcentaje, resultado;
    };
    for (const Caso& c : {Caso{1000, 27.36, 273.6}, Caso{0, 10, 0}, Caso{100, 0, 0}, Caso{-100, 10, 0}, Caso{100, -10, 0}})
        EXPECT_DOUBLE_EQ(Prueba::CalcularPorcentaje(c.valor, c.porcentaje), c.resultado);
    struct Diferencia {
        double total, a, b, resultado;
    };
    for (const Diferencia& d : {Diferencia{1000, 57.46, 273.6, 668.94}, Diferencia{1000, 0, 273.6, 0},
                                Diferencia{0, 1, 1, 0}, Diferencia{1000, 10, -1, 0}, Diferencia{10, 6, 6, -2}})
        EXPECT_DOUBLE_EQ(Prueba::CalcularDiferencia(d.total, d.a, d.b), d.resultado);
}

}  // namespace
