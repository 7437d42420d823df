// The window of a supplier's VAT per imputation account on a company made
// current in the main window (open period 03-2024): the totals per account
// of that supplier's vouchers stored in the period, the empty cases, the
// label and the exit.
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "masterdata/frmprovimputacion.h"
#include "qolta/vouchers/panel_prueba.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"

#include <QAction>
#include <QLabel>
#include <QStringList>
#include <algorithm>

using qolta::frmProvImputacion;

namespace {

// A row as "account|total", the total written with every digit so that only
// the exact double matches.
QString Total(const QString& cuenta, double total) { return cuenta + QLatin1Char('|') + QString::number(total, 'g', 17); }

class ProvImputacion : public prueba::VentanaDeEmpresa<frmProvImputacion> {
protected:

    // Supplier 5: vouchers 10 and 11 (a credit note dated outside the month)
    // in the open period, 12 in another one; voucher 13 is supplier 6's.
    // Account 9 has the same name as account 2.
    void SembrarComprobantes() {
        Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('9','Servicios','Compra',1)"));
        Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo)",
                {"10,1,#2024/03/05#,'A000100000123',5,'03-2024'",
                 "11,3,#2024/02/20#,'A000100000124',5,'03-2024'",
                 "12,1,#2024/03/10#,'A000100000125',5,'02-2024'",
                 "13,1,#2024/03/06#,'A000100000126',6,'03-2024'"});
        Sembrar("ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra)",
                {"0.48,'1',0.1,0,'NG',10",
                 "0.95,'1',0.2,0,'EX',10",
                 "100,'2',21,0,'NG',10",
                 "-25,'2',-5.25,0,'NG',11",
                 "5,'9',1.05,0,'NG',11",
                 "476,'1',100,0,'NG',12",
                 "238,'1',50,0,'NG',13"});
    }

    // The grid's rows as "account|total", sorted: the query asks no order.
    QStringList Filas() {
        grid::Grilla& g = *Ventana().grdProvImputacion;
        QStringList filas;
        for (int f = 1; f <= g.DataRowCount(); ++f)
            filas << Total(g.CellAt(f, 1).Value().ToText(), g.CellAt(f, 2).Value().CDbl());
        std::sort(filas.begin(), filas.end());
        return filas;
    }

    void Mostrar(std::int32_t codigo) {
        Ventana().CodigoProveedor(codigo);
        Ventana().MostrarIVAPorImputacion();
    }
};

TEST_F(ProvImputacion, UnaFilaPorCuentaConElIVADelPeriodoAbierto) {
    SembrarComprobantes();
    Mostrar(5);
    // 0,10 + 0,20 of every amount type; 21 less the credit note's 5,25; the
    // other period and the other supplier left out.
    EXPECT_EQ(Filas(), (QStringList{Total(QStringLiteral("Mercaderías"), 0.30), Total(QStringLiteral("Servicios"), 1.05),
                                    Total(QStringLiteral("Servicios"), 15.75)}));
}

TEST_F(ProvImputacion, SinCodigoNoLeeNadaYLaGrillaQuedaVacia) {
    for (std::int32_t codigo : {0, -3}) {
        ui::Guion guion;  // no box may appear
        Mostrar(codigo);
        EXPECT_EQ(Ventana().grdProvImputacion->DataRowCount(), 0) << codigo;
        EXPECT_TRUE(guion.Mostrados().empty()) << codigo;
    }
}

TEST_F(ProvImputacion, SinImportesEnElPeriodoAvisaTablaSinRegistros) {
    SembrarComprobantes();
    for (std::int32_t codigo : {7, 6}) {
        ui::Guion guion;
        if (codigo == 7) guion.Aceptar();
        Mostrar(codigo);
        if (codigo == 7) {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Tabla sin Registros"));
            EXPECT_EQ(Ventana().grdProvImputacion->DataRowCount(), 0);
        } else {
            EXPECT_EQ(Filas(), QStringList{Total(QStringLiteral("Mercaderías"), 50)});
        }
    }
}

TEST_F(ProvImputacion, LaEtiquetaMuestraElNombreYUnoVacioNoLaCambia) {
    QLabel& etiqueta = *Ventana().lblProvImputacion;
    EXPECT_EQ(etiqueta.text(), QStringLiteral("Nombre proveedor"));
    Ventana().NombreProveedor(QString());
    EXPECT_EQ(etiqueta.text(), QStringLiteral("Nombre proveedor"));
    Ventana().NombreProveedor(QStringLiteral("D'Amico Hnos."));
    EXPECT_EQ(etiqueta.text(), QStringLiteral("D'Amico Hnos."));
    EXPECT_EQ(Ventana().windowTitle(), QStringLiteral("Totalización del IVA por cuenta de imputación"));
}

TEST_F(ProvImputacion, SalirLaDescargaYLaSiguienteEmpiezaDeCero) {
    SembrarComprobantes();
    Ventana().NombreProveedor(QStringLiteral("Proveedor Cinco"));
    Mostrar(5);
    ASSERT_TRUE(ui::Ventana<frmProvImputacion>::Cargada());
    EXPECT_FALSE(Ventana().btnSalir->icon().isNull());
    Ventana().btnSalir->trigger();
    EXPECT_FALSE(ui::Ventana<frmProvImputacion>::Cargada());
    EXPECT_EQ(Ventana().lblProvImputacion->text(), QStringLiteral("Nombre proveedor"));
    EXPECT_EQ(Ventana().grdProvImputacion->DataRowCount(), 0);
}

}  // namespace
