/*
 * Shows a period's net taxed amounts and their registered VAT, summed for the whole period in two
 * boxes and by voucher letter in two grids, and prints them. Compra picks the purchase or sales
 * tables and the title, and Load binds the form to its company. BuscarTotalesXLetra clears
 * everything, reads both statements inside one transaction, and writes the boxes and grids only
 * after both reads end. ImprimirTotalesXLetra prints only when both boxes hold text, so it needs a
 * search that found net taxed rows.
 */
#include "books/frmtotalesxletra.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "printer/printer.h"
#include "shell/ayudantes.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/empresadeventana.h"
#include "shell/mensajeerror.h"
#include "shell/numerocomprobante.h"
#include "shell/tablaslibro.h"
#include "shell/variables.h"
#include "tessel/imprimirbeegrid.h"
#include "ui/puntero.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <vector>

namespace qolta {
namespace {

// Each total box's maximum length, also handed to PonerTotal when the boxes are written.
constexpr int kLargoCaja = 12;

}  // namespace

frmTotalesXLetra::frmTotalesXLetra() : ui::Formulario(QStringLiteral("frmTotalesXLetra")) {
    VentanaDeBordeFijo(*this, QStringLiteral("Formulario de totales por letra de comprobante"));

    tlb = new QToolBar(this);
    CrearBarra(*tlb, botones_, {"Imprimir", "Ayuda", "Salir"}, [this](int indice) { tlb_ButtonClick(indice); });

    QFont negrita = font();
    negrita.setBold(true);
    // Only elements 6 and 0 of lblIva are created: 6 captions the net box txtIVA[1] and 0 the VAT
    // box txtIVA[0], as the layout below pairs them.
    lblIva[6] = new QLabel(QStringLiteral("Total Neto Gravado:"), this);
    lblIva[0] = new QLabel(QStringLiteral("Total IVA inscripto:"), this);
    for (int i : {0, 6}) {
        lblIva[i]->setObjectName(QStringLiteral("lblIva%1").arg(i));
        lblIva[i]->setFont(negrita);
    }
    for (int i = 0; i < 2; ++i) {
        txtIVA[i] = new QLineEdit(QStringLiteral("0"), this);
        txtIVA[i]->setObjectName(QStringLiteral("txtIVA%1").arg(i));
        txtIVA[i]->setAlignment(Qt::AlignRight);
        txtIVA[i]->setMaxLength(kLargoCaja);
        grd[i] = new grid::Grilla(this);
        grd[i]->setObjectName(QStringLiteral("grd%1").arg(i));
        grd[i]->Columns().At(0).SetWidth(330);
    }
    AgregarColumnasDeLectura(*grd[0], {
        {"Factura - Letra", "Factura - Letra", com::VarType::String, 3000},
        {"Field1", "Total", com::VarType::Currency, 1800},
        {"Letra", "Letra", com::VarType::String, 600},
    });
    // Column 3 is the Letra column added above; the fill writes only columns 1 and 2, so it stays
    // empty.
    grd[0]->Columns().At(3).SetHidden(true);
    AgregarColumnasDeLectura(*grd[1], {
        {"Letra", "Factura - Letra", com::VarType::String, 3000},
        {"Field1", "Total", com::VarType::Currency, 1800},
    });

    auto* cuerpo = new QGridLayout;
    cuerpo->setContentsMargins(6, 4, 6, 6);
    cuerpo->addWidget(lblIva[6], 0, 0);
    cuerpo->addWidget(txtIVA[1], 0, 1);
    cuerpo->addWidget(grd[0], 1, 0, 1, 2);
    cuerpo->addWidget(lblIva[0], 2, 0);
    cuerpo->addWidget(txtIVA[0], 2, 1);
    cuerpo->addWidget(grd[1], 3, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    layout->addLayout(cuerpo, 1);
    // Width is 6180 twips or the grid's columns plus 12 pixels, whichever is larger; height is
    // 5670 twips.
    setFixedSize(qMax(grd[0]->TwipsToPixels(6180), grd[0]->WidthForColumns() + 12), grd[0]->TwipsToPixels(5670));
}

void frmTotalesXLetra::Load() {
    // Its figures and printout are this company's.
    empresa_ = VincularAEmpresa(*this);
    CentrarFormulario(*this);
    CargarImagenesBarra(botones_, {"imprimir", "ayuda", "salir"});
    ui::SetMousePointer(ui::vbDefault);
}

void frmTotalesXLetra::Compra(bool compra) {
    compra_ = compra;
    setWindowTitle(compra ? QStringLiteral("Totales de compras por letra de comprobante")
                          : QStringLiteral("Totales de ventas por letra de comprobante"));
}

// Index 2 prints, but only after the company confirms; index 4 unloads the form; any other index
// does nothing.
void frmTotalesXLetra::tlb_ButtonClick(int indice) {
    switch (indice) {
        case 2:
            if (empresa_->Confirmar()) ImprimirTotalesXLetra();
            break;
        case 4: Descargar(); break;
        default: break;
    }
}

// Both boxes and both grids are written together, once both statements
// have been read in one read of the file: a read that fails leaves them
// empty, never with the figures of another book or period.
void frmTotalesXLetra::BuscarTotalesXLetra() {
    // Cleared first, so that an early return or a thrown read leaves no figures from an earlier
    // search.
    for (grid::Grilla* g : grd) g->SetDataRowCount(0);
    for (QLineEdit* caja : txtIVA) caja->clear();
    const TablasDeLibro& libro = TablasDe(compra_);
    const QString importes = QLatin1String(libro.importes);
    const QString facturas = QLatin1String(libro.facturas);
    const QString clave = QLatin1String(libro.idFactura);
    // Both statements share this filter: only 'NG' amount rows whose voucher's period equals
    // periodo_ exactly.
    const QString desde = QStringLiteral(" FROM %1 INNER JOIN %2 ON %1.%3 = %2.%3 WHERE %2.periodo = %4 AND %1.tipoimporte = 'NG'")
                              .arg(importes, facturas, clave, TextoSQL(periodo_));

    // Commit is reached only after both statements have been read.
    ado::Transaccion lectura(ConexionDeVentana(*this));
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT Sum(%1.importe), Sum(%1.valorivainscr)").arg(importes) + desde, ConexionDeVentana(*this),
            ado::adOpenForwardOnly);
    // No row from the sum statement: return with boxes and grids left empty.
    if (rs.Eof()) return;
    // A period without net taxed rows sums to Null: its box stays empty, and
    // with an empty box nothing is printed.
    const cifras::Cifras periodo =
        cifras::Calcular(cifras::Fila{EnCentavos(rs(0).Value()), EnCentavos(rs(1).Value()), 0, cifras::Tipo::NetoGravado});
    // A Null or Empty sum gives an empty box text; otherwise the rounded cents are formatted as
    // currency.
    const auto total = [](const com::Variant& suma, std::int64_t centavos) {
        return suma.IsNull() || suma.IsEmpty() ? QString() : loc::FormatCurrency(com::DeCentavos(centavos));
    };
    const QString cajaNeto = total(rs(0).Value(), periodo.netoGravado);
    const QString cajaIva = total(rs(1).Value(), periodo.ivaInscripto);
    rs.Close();

    // Rows come in voucher-number order, and a run is a stretch of consecutive rows sharing a
    // letter. Rows lettered A, A, B, A make three runs, so A gets two grid rows.
    rs.Open(QStringLiteral("SELECT %1.importe, %1.valorivainscr, %2.nrocomprobante").arg(importes, facturas) + desde +
                QStringLiteral(" ORDER BY %1.nrocomprobante").arg(facturas),
            ConexionDeVentana(*this), ado::adOpenForwardOnly);

    // The stored amounts are added as they are stored, and each run's sum is
    // rounded once, as the boxes' sums are: amounts finer than a cent,
    // rounded row by row, would drift away from the box above.
    struct Corrida {
        QChar letra;
        cifras::Cifras cifras;
    };
    std::vector<Corrida> corridas;
    QChar letra;
    cifras::SumaGuardada neto;
    cifras::SumaGuardada iva;
    // Pushes the current run's rounded sums under its letter, then resets both sums for the next
    // run.
    const auto cerrar = [&] {
        corridas.push_back({letra, cifras::Calcular(cifras::Fila{neto.Centavos(), iva.Centavos(), 0, cifras::Tipo::NetoGravado})});
        neto = {};
        iva = {};
    };
    // A Null or Empty amount counts as zero.
    const auto importe = [](const com::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0.0 : v.CDbl(); };
    bool hayFilas = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        // The letter as the number's parts read it: "a0001…" and "A-1-…" are
        // letter A; a number stored without one has none.
        const QChar inicial = LetraDelNumero(rs(2).Value().ToText());
        // The first row only sets the letter, so no empty run is pushed before it.
        if (!hayFilas) {
            letra = inicial;
        } else if (inicial != letra) {
            cerrar();
            letra = inicial;
        }
        hayFilas = true;
        neto.Sumar(importe(rs(0).Value()));
        iva.Sumar(importe(rs(1).Value()));
    }
    // With no rows there is no run to close and the grids get zero rows.
    if (hayFilas) cerrar();
    rs.Close();
    lectura.Commit();

    PonerTotal(*txtIVA[1], cajaNeto, kLargoCaja);
    PonerTotal(*txtIVA[0], cajaIva, kLargoCaja);
    // Both grids get one row per run in the same order: grd[0] shows the run's net, grd[1] its
    // VAT.
    for (int i = 0; i < 2; ++i) grd[i]->SetDataRowCount(int(corridas.size()));
    for (int fila = 1; fila <= int(corridas.size()); ++fila) {
        const Corrida& c = corridas[std::size_t(fila - 1)];
        // A run whose letter is null is titled "Total Factura " with nothing after it.
        const QString titulo = QStringLiteral("Total Factura ") + (c.letra.isNull() ? QString() : QString(c.letra));
        const std::int64_t montos[] = {c.cifras.netoGravado, c.cifras.ivaInscripto};
        for (int i = 0; i < 2; ++i) {
            grd[i]->CellAt(fila, 1).SetValue(titulo);
            grd[i]->CellAt(fila, 2).SetValue(com::DeCentavos(montos[i]));
        }
    }
}

// One page in millimetres; every text is placed with Tessel's MandarAImpresion,
// which leaves the printer's position on the line below it.
bool frmTotalesXLetra::HayTotales() const { return !txtIVA[0]->text().isEmpty() && !txtIVA[1]->text().isEmpty(); }

void frmTotalesXLetra::ImprimirTotalesXLetra() {
    // Either box empty means no printout at all.
    if (!HayTotales()) return;
    printer::Printer& pr = printer::Printer::Instance();
    try {
        auto imp = com::CreateObject<tessel::ImprimirBeegrid>(tessel::ImprimirBeegrid::kClassId);
        pr.SetScaleMode(printer::vbMillimeters);
        pr.SetFontName(QStringLiteral("Times New Roman"));
        pr.SetFontItalic(false);
        pr.SetFontSize(14);
        pr.SetFontBold(true);
        const QString titulo = windowTitle();
        // Centred across the page: with a 210 mm width and an 80 mm title, x is (210 - 80) / 2 =
        // 65.
        imp->MandarAImpresion(titulo, float((pr.ScaleWidth() - pr.TextWidth(titulo)) / 2), 3);
        pr.SetFontSize(12);
        imp->MandarAImpresion(QStringLiteral("Empresa: ") + nombreEmpresa_, 2, float(pr.CurrentY() + 3));
        imp->MandarAImpresion(QStringLiteral("Período: ") + periodo_, 2, float(pr.CurrentY()));

        // Taken from grd[0] for both blocks, which holds because the fill gives both grids the
        // same row count.
        const int filas = grd[0]->DataRowCount();
        // Writes the total 3 mm below the previous line, rules a full-width line under it, then
        // the grid's rows in regular weight, indented 5 mm, with the first row 3 mm below the
        // rule.
        const auto bloque = [&](const QString& total, grid::Grilla& grilla) {
            imp->MandarAImpresion(total, 2, float(pr.CurrentY() + 3));
            pr.Line(0, pr.CurrentY(), pr.ScaleWidth(), pr.CurrentY());
            pr.SetFontBold(false);
            for (int fila = 1; fila <= filas; ++fila)
                imp->MandarAImpresion(grilla.CellAt(fila, 1).Text() + QStringLiteral(": ") + grilla.CellAt(fila, 2).Text(), 5,
                                      float(pr.CurrentY() + (fila == 1 ? 3 : 0)));
        };
        pr.SetFontSize(10);
        bloque(QStringLiteral("Total neto gravado: ") + txtIVA[1]->text(), *grd[0]);
        // Bold is set again because the first block left it off.
        pr.SetFontBold(true);
        bloque(QStringLiteral("Total IVA inscripto: ") + txtIVA[0]->text(), *grd[1]);
        pr.EndDoc();
    } catch (const com::Error& e) {
        // Any COM error discards the page rather than ending it, and the error is reported under
        // this method's name.
        pr.KillDoc();
        MostrarMensajeError(e, QStringLiteral("ImprimirTotalesXLetra"));
    }
}

}  // namespace qolta
