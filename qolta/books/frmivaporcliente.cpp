/*
 * Shows the sales of one period grouped by the customers' VAT category. PeriodoEmpresa stores the
 * period and sets the captions. BuscarMontosIVA runs one grouping SQL through a BeeGrid object
 * into the grid, rewrites each row's amounts in whole cents, and groups the rows by category with
 * net and VAT sums in each footer. The flag leido_ records whether the grid holds a completed
 * read, and printing, whether from the toolbar or from the hub, goes ahead only when it does.
 */
#include "books/frmivaporcliente.h"

#include "com/error.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "shell/ayudantes.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/listados.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "tessel/beegrid.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {
namespace {

const QString kTitulo = QStringLiteral("Ventas por responsabilidad de los clientes");

// Grid columns count from 1, in the order the SQL returns them. kTotal has no SQL column;
// BuscarMontosIVA computes it for each row.
enum Columna { kResponsabilidad = 1, kImputacion, kNeto, kIva, kTotal };

}  // namespace

frmIVAPorCliente::frmIVAPorCliente() : ui::Formulario(QStringLiteral("frmIVAPorCliente")) {
    VentanaDeBordeFijo(*this, kTitulo);

    tlb = new QToolBar(this);
    CrearBarra(*tlb, botones_, {"Imprimir", "Salir"}, [this](int indice) { tlb_ButtonClick(indice); });

    fraIVA = new QGroupBox(QStringLiteral("Datos Informe"), this);
    fraIVA->setObjectName(QStringLiteral("fraIVA"));
    auto* datos = new QVBoxLayout(fraIVA);
    const char* textos[] = {"Empresa", "Período"};
    for (int i = 0; i < 2; ++i) {
        lblIVA[i] = new QLabel(QString::fromUtf8(textos[i]), fraIVA);
        lblIVA[i]->setObjectName(QStringLiteral("lblIVA%1").arg(i));
        lblIVA[i]->setStyleSheet(QStringLiteral("color: blue"));
        datos->addWidget(lblIVA[i]);
    }

    grdIVA = new grid::Grilla(this);
    grdIVA->setObjectName(QStringLiteral("grdIVA"));
    grdIVA->Columns().At(0).SetWidth(330);
    AgregarColumnasDeLectura(*grdIVA, {
        {"Responsabilidad", "Responsabilidad AFIP", com::VarType::String, 2000},
        {"Imputacion", "Imputación", com::VarType::String, 2600},
        {"neto", "Total NG", com::VarType::Currency, 1400},
        {"IVA", "Total IVA", com::VarType::Currency, 1400},
        {"Total", "Total", com::VarType::Currency, 1400},
    });
    // The category is hidden because each group header shows it.
    grdIVA->Columns().At(kResponsabilidad).SetHidden(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(6, 4, 6, 6);
    cuerpo->addWidget(fraIVA);
    cuerpo->addWidget(grdIVA, 1);
    layout->addLayout(cuerpo, 1);
    // The width is the larger of the designed width and what the columns need plus a small margin,
    // so every column fits.
    setFixedSize(qMax(grdIVA->TwipsToPixels(7605), grdIVA->WidthForColumns() + 12), grdIVA->TwipsToPixels(5415));
}

void frmIVAPorCliente::Load() {
    // Its figures and printout are this company's.
    empresa_ = VincularAEmpresa(*this);
    CentrarFormulario(*this);
    CargarImagenesBarra(botones_, {"imprimir", "salir"});
    ui::SetMousePointer(ui::vbDefault);
}

void frmIVAPorCliente::PeriodoEmpresa(const QString& periodo) {
    // The period is stored for the SQL of the next search. The labels change at once, but the grid
    // changes only when BuscarMontosIVA runs.
    periodo_ = periodo;
    lblIVA[1]->setText(periodo);
    lblIVA[0]->setText(EmpresaActual().razonSocial);
}

void frmIVAPorCliente::tlb_ButtonClick(int indice) {
    switch (indice) {
        case 2:
            // Printing first confirms the company. Errors from ImprimirMontosIVA are reported here
            // and go no further than the toolbar.
            if (!empresa_->Confirmar()) break;
            try {
                ImprimirMontosIVA();
            } catch (const com::Error& e) {
                MostrarMensajeError(e, QStringLiteral("ImprimirMontosIVA"));
            }
            break;
        case 3: Descargar(); break;
        default: break;
    }
}

// Every amount row of the period counts, whatever its kind; customers whose
// VAT position or accounts that do not exist drop out through the joins.
void frmIVAPorCliente::BuscarMontosIVA() {
    // The flag is cleared first so that any exit before the end leaves printing refused.
    leido_ = false;
    grdIVA->SetRedraw(false);
    try {
        // Old rows are removed before the fill, so rows of a previous period never mix with this
        // one.
        grdIVA->SetDataRowCount(0);
        const QString sql =
            QStringLiteral("SELECT tiposdeiva.descripcion, cuentasimputacion.nombrecuenta, Sum(importesventas.importe), "
                           "Sum(importesventas.ValorIvaInscr) "
                           "FROM importesventas, facturasventas, clientes, tiposdeiva, cuentasimputacion "
                           "WHERE importesventas.idfacturaventa = facturasventas.idfacturaventa "
                           "AND facturasventas.idcliente = clientes.idcliente "
                           "AND clientes.posicioniva = tiposdeiva.idIVA "
                           "AND importesventas.idImputacion = cuentasimputacion.idCuenta "
                           "AND facturasventas.periodo = ") +
            TextoSQL(periodo_) +
            QStringLiteral(" GROUP BY clientes.posicionIVA, tiposdeiva.descripcion, cuentasimputacion.nombrecuenta");
        // TextoSQL quotes the period, which is compared for equality with facturasventas.periodo.
        // Rows group by category and account, giving one grid row for each pair.
        auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
        bee->SetGrillaDestino(grdIVA);
        bee->LlenarGrilla(sql, ConexionDeVentana(*this), 0);

        // Sums of stored doubles carry binary noise: each cell holds whole
        // cents, so a row's total and a category's footer agree to the cent.
        // The sums are of every amount row whatever its kind.
        for (int fila = 1; fila <= grdIVA->DataRowCount(); ++fila) {
            const cifras::Cifras c = cifras::Calcular(
                cifras::Fila{EnCentavos(grdIVA->CellAt(fila, kNeto).Value()), EnCentavos(grdIVA->CellAt(fila, kIva).Value())});
            grdIVA->CellAt(fila, kNeto).SetValue(com::DeCentavos(c.importeDeFilas));
            grdIVA->CellAt(fila, kIva).SetValue(com::DeCentavos(c.ivaInscriptoDeFilas));
            // The total is written from the same cents as the net and VAT just stored, not from
            // the original doubles.
            grdIVA->CellAt(fila, kTotal).SetValue(com::DeCentavos(c.TotalDeFilas(false)));
        }

        // Grouping comes after the rounding, so the footer sums add cells that are already
        // rounded. groupcalc(1) is the net sum and groupcalc(2) the VAT sum, following the order
        // of AddCalc.
        grid::Group& grupo = grdIVA->GroupBy(QStringLiteral("Responsabilidad"));
        grdIVA->Styles(QStringLiteral("GroupHeader")).SetBackColor(grid::RGB(231, 203, 123));
        grupo.AddCalc(grid::CalcKind::Sum, QStringLiteral("neto"));
        grupo.AddCalc(grid::CalcKind::Sum, QStringLiteral("IVA"));
        grupo.SetFooter(QStringLiteral("'Total NG: ' & Format(groupcalc(1), 'currency') & "
                                       "' Total IVA Inscripto: ' & format(groupcalc(2), 'currency')"));
        grupo.SetLayout(grid::GroupLayout::HeaderAndFooter);
        grdIVA->SetRedraw(true);
        leido_ = true;
    } catch (const com::Error& e) {
        // No row of a fill cut short stays; a period without sales was read all the same.
        grdIVA->SetDataRowCount(0);
        grdIVA->SetRedraw(true);
        leido_ = e.Number() == tessel::SinRegistros;
        MostrarMensajeError(e, QStringLiteral("BuscarMontosIVA"));
    }
}

void frmIVAPorCliente::ImprimirMontosIVA() {
    if (!leido_) return;
    // The window title heads the page, with the company and period labels on two lines below it.
    ImprimirGrillaConTitulo(*grdIVA, windowTitle(),
                            QStringLiteral("Empresa: ") + lblIVA[0]->text() + QStringLiteral(" \r\nPeriodo: ") + lblIVA[1]->text());
}

}  // namespace qolta
