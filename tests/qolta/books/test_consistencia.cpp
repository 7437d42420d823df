// One period of each book seen through every report that sums it: the VAT
// book's totals, the CITI files, the sworn statement's month, the report per
// province and the totals by letter. Where two of them define the same figure
// they agree to the cent; where they define it differently they differ by
// exactly what each one leaves out or takes positive.
#include "books/declaracionjurada.h"
#include "books/frmingbrutos.h"
#include "books/frmlibroiva.h"
#include "books/frmtotalesxletra.h"
#include "exports/citi.h"
#include "exports/citiregistros.h"
#include "grid/grilla.h"
#include "qolta/books/totales_prueba.h"
#include "qolta/shell/ventana_empresas.h"
#include "shell/tiposdecomprobantesafip.h"
#include "support/fixtures.h"
#include "ui/guion.h"
#include "ui/ventana.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <cmath>

using qolta::DeclaracionJurada;
using prueba::Celda;
using prueba::Centavos;
using prueba::Citi;
using Libro = prueba::TotalesDelLibro;

namespace {

// The report per province: its net total ("Total NG." of all provinces) and
// the grand total of its status bar.
struct Provincias {
    std::int64_t neto, total;
};

class Consistencia : public prueba::TotalesDelPeriodo {
protected:
    void SetUp() override {
        TotalesDelPeriodo::SetUp();
        // Valid CUITs for the files, and a province for every counterpart.
        Ejecutar(QStringLiteral("UPDATE Proveedores SET CUIT='%1', IdDocumento=80, IdProvincia=2 WHERE IdProveedor=5")
                     .arg(prueba::CuitValido(QStringLiteral("3071111111"))));
        Ejecutar(QStringLiteral("UPDATE Proveedores SET CUIT='%1', IdDocumento=80, IdProvincia=6 WHERE IdProveedor=6")
                     .arg(prueba::CuitValido(QStringLiteral("2033333333"))));
        Ejecutar(QStringLiteral("UPDATE Clientes SET IdDocumento=80, IdProvincia=2 WHERE IdCliente=7"));
        Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)",
                {"'20','Compras al 21','Compra',1", "'13','Imp. internos','Compra',NULL", "'21','Ventas al 21','Venta',1",
                 "'22','Ventas al 10,5','Venta',2", "'23','Ventas exentas','Venta',NULL", "'24','Imp. internos ventas','Venta',NULL"});
    }
    void TearDown() override {
        ui::Ventana<qolta::frmIngBrutos>::Descargar();
        ui::Ventana<qolta::frmTotalesXLetra>::Descargar();
        TotalesDelPeriodo::TearDown();
    }

    // Purchases of 03-2024: an invoice A at two rates with exempt, both
    // perceptions, a retention and internal tax; a credit note; an exempt-only
    // invoice B; one with the surcharge; one with two rows finer than a cent;
    // one with the header's IVA perception.
    void SembrarCompras() {
        Compra("10,1,#2024/03/04#,'A000100000010',5,50,0,'03-2024'");
        Ejecutar(QStringLiteral("UPDATE FacturasCompras SET IdImpInterno='13' WHERE IdFacturaCompra=10"));
        ImportesDeCompra({"1000,'20',210,0,'NG',10", "500,'7',52.5,0,'NG',10", "100,'8',0,0,'EX',10", "30,'8',0,0,'PER',10",
                          "20,'8',0,0,'PIV',10", "15,'8',0,0,'RET',10"});
        Compra("11,3,#2024/03/05#,'A000100000011',5,0,0,'03-2024'");
        ImportesDeCompra({"-200,'20',-42,0,'NG',11"});
        Compra("12,1,#2024/03/06#,'B000200000012',6,0,0,'03-2024'");
        ImportesDeCompra({"300,'8',0,0,'EX',12"});
        Compra("13,1,#2024/03/07#,'A000100000013',5,0,0,'03-2024'");
        ImportesDeCompra({"400,'20',84,42,'NG',13"});
        Compra("14,1,#2024/03/08#,'A000100000014',5,0,0,'03-2024'");
        ImportesDeCompra({"0.335,'20',0.07035,0,'NG',14", "0.335,'20',0.07035,0,'NG',14"});
        Compra("15,1,#2024/03/09#,'A000100000015',5,0,5,'03-2024'");
        ImportesDeCompra({"100,'20',21,0,'NG',15"});
        // Another period counts nowhere.
        Compra("16,1,#2024/02/09#,'A000100000016',5,0,0,'02-2024'");
        ImportesDeCompra({"777,'20',163.17,0,'NG',16"});
    }

    // Sales of 03-2024, all letter B: an invoice with an IB perception, a
    // credit note, an exempt-only invoice, one at two rates, one with
    // internal tax and one with two rows finer than a cent.
    void SembrarVentas() {
        Venta("20,1,#2024/03/04#,'B000100000020',7,0,0,'03-2024'");
        ImportesDeVenta({"1000,'21',210,0,'NG',20", "10,'21',0,0,'PER',20"});
        Venta("21,3,#2024/03/05#,'B000100000021',7,0,0,'03-2024'");
        ImportesDeVenta({"-100,'21',-21,0,'NG',21"});
        Venta("22,1,#2024/03/06#,'B000100000022',7,0,0,'03-2024'");
        ImportesDeVenta({"250,'23',0,0,'EX',22"});
        Venta("23,1,#2024/03/07#,'B000100000023',7,0,0,'03-2024'");
        ImportesDeVenta({"200,'21',42,0,'NG',23", "100,'22',10.5,0,'NG',23"});
        Venta("24,1,#2024/03/08#,'B000100000024',7,8,0,'03-2024'");
        Ejecutar(QStringLiteral("UPDATE FacturasVentas SET IdImpInterno='24' WHERE IdFacturaVenta=24"));
        ImportesDeVenta({"100,'21',21,0,'NG',24"});
        Venta("25,1,#2024/03/09#,'B000100000025',7,0,0,'03-2024'");
        ImportesDeVenta({"0.335,'21',0.07035,0,'NG',25", "0.335,'21',0.07035,0,'NG',25"});
    }

    Provincias PorProvincia(bool compra) {
        ui::Guion guion;
        qolta::frmIngBrutos& f = ui::Ventana<qolta::frmIngBrutos>::Instancia();
        f.TipoDeInforme(compra ? 5 : 6);
        f.FechaInicial(QStringLiteral("01/03/2024"));
        f.FechaFinal(QStringLiteral("31/03/2024"));
        f.MostrarInforme();
        EXPECT_TRUE(guion.Mostrados().empty());
        return {Centavos(f.TotalProvincias()), Centavos(f.staPanel1->text())};
    }

    // The two boxes (net taxed, VAT) and the letter rows of each grid.
    struct Letras {
        std::int64_t neto, iva;
        std::vector<std::int64_t> netos, ivas;
    };
    Letras PorLetra(bool compra) {
        qolta::frmTotalesXLetra& v = ui::Ventana<qolta::frmTotalesXLetra>::Instancia();
        v.Compra(compra);
        v.PeriodoEmpresa(QStringLiteral("03-2024"));
        v.BuscarTotalesXLetra();
        Letras l{Centavos(v.txtIVA[1]->text()), Centavos(v.txtIVA[0]->text()), {}, {}};
        for (int fila = 1; fila <= v.grd[0]->DataRowCount(); ++fila) {
            l.netos.push_back(Centavos(v.grd[0]->CellAt(fila, 2).Value().CDbl()));
            l.ivas.push_back(Centavos(v.grd[1]->CellAt(fila, 2).Value().CDbl()));
        }
        return l;
    }
};

TEST_F(Consistencia, Compras) {
    SembrarCompras();
    const Libro libro = LibroDelPeriodo(true);
    EXPECT_EQ(libro.neto, 180067);  // 1000 + 500 - 200 + 400 + 0,67 + 100
    EXPECT_EQ(libro.iva, 32564);
    EXPECT_EQ(libro.exento, 40000);
    EXPECT_EQ(libro.percepcionIVA, 2500);  // a "PIV" row of 20 and the header's 5
    EXPECT_EQ(libro.percepcionIB, 3000);
    EXPECT_EQ(libro.retenciones, 1500);
    EXPECT_EQ(libro.interno, 5000);
    EXPECT_EQ(libro.total, libro.neto + libro.iva + libro.exento + libro.percepcionIVA + libro.percepcionIB + libro.retenciones +
                               libro.interno);
    const std::int64_t recargo = 4200;
    const std::int64_t percepcionCabecera = 500;
    const std::int64_t notaDeCredito = 20000 + 4200;  // its net and VAT, stored negative

    // The sworn statement's month: the same figures; its perceptions are both
    // kinds and the header's; the surcharge, no column of the book, is its
    // "IVA no inscripto" and enters its row total.
    const DeclaracionJurada::Matriz dj = Declaracion(true);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kNetoGravado), libro.neto);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kIVAInscripto), libro.iva);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kExento), libro.exento);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kRetenciones), libro.retenciones);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kImpuestoInterno), libro.interno);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kPercepciones), libro.percepcionIVA + libro.percepcionIB);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kIVANoInscripto), recargo);
    EXPECT_EQ(DeclaracionJurada::TotalDelMes(dj, 3), libro.total + recargo);
    // The purchases book holds a sum as the database gives it.
    EXPECT_DOUBLE_EQ(dj[3][DeclaracionJurada::kNetoGravado], 1800.67);

    // CITI takes every voucher positive and each amount row in cents, row by
    // row (two rows of 0,335 are 0,68 there, 0,67 summed by the book); its
    // voucher total is the rows' amounts and VAT and the internal tax, without
    // the header's IVA perception; a letter B purchase states no exempt.
    const Citi citi = ArchivosCiti(true);
    const std::int64_t filaPorFila = 1;
    EXPECT_EQ(citi.neto, libro.neto + 2 * 20000 + filaPorFila);
    EXPECT_EQ(citi.iva, libro.iva + 2 * 4200);
    EXPECT_EQ(citi.credito, citi.iva);
    EXPECT_EQ(citi.total, libro.total - percepcionCabecera + 2 * notaDeCredito + filaPorFila);
    EXPECT_EQ(citi.exento, libro.exento - 30000);
    EXPECT_EQ(citi.percepcionIVA, libro.percepcionIVA - percepcionCabecera);
    EXPECT_EQ(citi.percepcionIB, libro.percepcionIB);
    EXPECT_EQ(citi.noGravado, libro.retenciones);
    EXPECT_EQ(citi.interno, libro.interno);

    // Per province every amount row counts whatever its kind, with the
    // internal taxes; the header's IVA perception is no amount row.
    const Provincias provincias = PorProvincia(true);
    EXPECT_EQ(provincias.neto, libro.total - libro.iva - percepcionCabecera);
    EXPECT_EQ(provincias.total, libro.total - percepcionCabecera);

    // By letter only the net taxed rows count: the boxes are the book's net
    // and VAT, and the letter rows add up to them.
    const Letras letras = PorLetra(true);
    EXPECT_EQ(letras.neto, libro.neto);
    EXPECT_EQ(letras.iva, libro.iva);
    EXPECT_EQ(letras.netos, (std::vector<std::int64_t>{libro.neto}));
    EXPECT_EQ(letras.ivas, (std::vector<std::int64_t>{libro.iva}));
}

TEST_F(Consistencia, Ventas) {
    SembrarVentas();
    const Libro libro = LibroDelPeriodo(false);
    EXPECT_EQ(libro.neto, 130067);  // 1000 - 100 + 200 + 100 + 100 + 0,67
    EXPECT_EQ(libro.iva, 26264);
    EXPECT_EQ(libro.exento, 25000);
    EXPECT_EQ(libro.percepcionIVA, 0);
    EXPECT_EQ(libro.percepcionIB, 1000);
    EXPECT_EQ(libro.retenciones, 0);
    EXPECT_EQ(libro.interno, 800);
    EXPECT_EQ(libro.total, libro.neto + libro.iva + libro.exento + libro.percepcionIB + libro.interno);
    const std::int64_t notaDeCredito = 10000 + 2100;

    const DeclaracionJurada::Matriz dj = Declaracion(false);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kNetoGravado), libro.neto);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kIVAInscripto), libro.iva);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kExento), libro.exento);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kImpuestoInterno), libro.interno);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kPercepciones), libro.percepcionIVA + libro.percepcionIB);
    EXPECT_EQ(Celda(dj, DeclaracionJurada::kIVANoInscripto), 0);
    EXPECT_EQ(DeclaracionJurada::TotalDelMes(dj, 3), libro.total);

    // As for purchases: every voucher positive, each row in cents.
    const Citi citi = ArchivosCiti(false);
    const std::int64_t filaPorFila = 1;
    EXPECT_EQ(citi.neto, libro.neto + 2 * 10000 + filaPorFila);
    EXPECT_EQ(citi.iva, libro.iva + 2 * 2100);
    EXPECT_EQ(citi.total, libro.total + 2 * notaDeCredito + filaPorFila);
    EXPECT_EQ(citi.exento, libro.exento);
    EXPECT_EQ(citi.percepcionIVA, libro.percepcionIVA);
    EXPECT_EQ(citi.percepcionIB, libro.percepcionIB);
    EXPECT_EQ(citi.interno, libro.interno);

    const Provincias provincias = PorProvincia(false);
    EXPECT_EQ(provincias.neto, libro.total - libro.iva);
    EXPECT_EQ(provincias.total, libro.total);

    const Letras letras = PorLetra(false);
    EXPECT_EQ(letras.neto, libro.neto);
    EXPECT_EQ(letras.iva, libro.iva);
    EXPECT_EQ(letras.netos, (std::vector<std::int64_t>{libro.neto}));
    EXPECT_EQ(letras.ivas, (std::vector<std::int64_t>{libro.iva}));
}

}  // namespace
