/*
 * Builds and runs the gross-income window. The constructor lays out the toolbar, the caption
 * frame, the grid and the status bar, and Load ties the window to the current company.
 * MostrarInforme empties the screen and checks the company and the range; BuscarComprobantes then
 * reads one InformeIngBrutos, hands it to LlenarGrillaIngBrutos and keeps it in informe_, which
 * Imprimir, TotalProvincias and the drill-down all read afterwards. A double click turns the
 * chosen province and account into two SQL texts, opens them, and passes both the recordsets and
 * the texts to frmLibroIva, which keeps the texts so it can read the listing again later. Toolbar
 * actions that touch company data first confirm the company through empresa_.
 */
#include "books/frmingbrutos.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "books/frminformes.h"
#include "books/frmlibroiva.h"
#include "books/imprimiringbrutos.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "com/variant.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "shell/ayudantes.h"
#include "shell/barradeestado.h"
#include "shell/consultasql.h"
#include "shell/destinos.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/mensajeerror.h"
#include "shell/provincias.h"
#include "shell/servicios.h"
#include "shell/tablaslibro.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {
namespace {

// Data columns of the grid.
constexpr int kProvincia = 1;
// These count from 1, as CellAt and Columns().At take them. LlenarGrillaIngBrutos writes the data
// array with each one minus one, so kProvincia is array column 0.
constexpr int kCuenta = 2;
constexpr int kNeto = 3;
constexpr int kIva = 4;
constexpr int kTotal = 5;
constexpr int kCodigo = 6;

// Each book's tables, and the tag its search errors are reported under.
struct Libro : TablasDeLibro {
    // The tag that MostrarMensajeError reports under when a read of that book fails in
    // BuscarComprobantes.
    const char* etiqueta;
};
constexpr Libro kCompras{kTablasCompras, "frmIngBrutos_BuscarComprobantesDeCompra"};
constexpr Libro kVentas{kTablasVentas, "frmIngBrutos_BuscarComprobantesDeVentas"};

// true picks the purchases tables and tag, false the sales ones. The same choice drives the error
// tag of a read and the table names in the drill-down SQL.
const Libro& LibroDe(bool compra) { return compra ? kCompras : kVentas; }

// Table and tag names are plain ASCII literals, so converting them as Latin-1 keeps them exactly
// as written.
QString L(const char* texto) { return QString::fromLatin1(texto); }

// A date text of the hub; 13 when it reads as no date.
QDate Fecha(const QString& texto) {
    const auto fecha = com::DateTime::Parse(texto);
    if (!fecha) com::Raise(com::err::TypeMismatch);
    return fecha->Date();
}

// The report keeps amounts in whole cents; this turns them into the decimal amount that the
// currency columns hold.
com::Variant Importe(std::int64_t centavos) { return com::Variant(com::DeCentavos(centavos)); }

}  // namespace

frmIngBrutos::frmIngBrutos() : ui::Formulario(QStringLiteral("frmIngBrutos")) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    LetraDeVentana(*this);
    SetKeyPreview(true);

    tlb = new QToolBar(this);
    tlb->setObjectName(QStringLiteral("tlb"));
    // The header lists these four as button indices 2 to 5, the same values tlb_ButtonClick
    // switches on.
    CrearBarra(*tlb, botones_, {"Exportar Excel", "Imprimir", "Ayuda", "Salir"}, [this](int indice) { tlb_ButtonClick(indice); });

    fraIngBruto[0] = new QGroupBox(QStringLiteral("Datos Informe"), this);
    fraIngBruto[0]->setObjectName(QStringLiteral("fraIngBruto0"));
    QFont marco(QStringLiteral("Arial Narrow"), 9);
    marco.setBold(true);
    fraIngBruto[0]->setFont(marco);
    auto* datos = new QHBoxLayout(fraIngBruto[0]);
    for (int i = 0; i < 2; ++i) {
        lblIngBruto[i] = new QLabel(fraIngBruto[0]);
        lblIngBruto[i]->setObjectName(QStringLiteral("lblIngBruto%1").arg(i));
        lblIngBruto[i]->setFont(QFont(QStringLiteral("Arial"), 9));
        lblIngBruto[i]->setStyleSheet(QStringLiteral("color: blue"));
        datos->addWidget(lblIngBruto[i], 1);
    }
    // Label 0 shows the company on the left and label 1 shows the period caption on the right.
    lblIngBruto[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    grdIngBruto = new grid::Grilla(this);
    grdIngBruto->setObjectName(QStringLiteral("grdIngBruto"));
    // Column 0 sits ahead of the six data columns and takes no value from the read; it is only
    // narrowed here.
    grdIngBruto->Columns().At(0).SetWidth(250);
    AgregarColumnasDeLectura(*grdIngBruto, {
        {"provincia", "Provincia", com::VarType::String, 2000},
        {"Field1", "Cuenta Imputación", com::VarType::String, 3400},
        {"neto", "Total NG.", com::VarType::Currency, 1600},
        {"IVA", "Total IVA", com::VarType::Currency, 1600},
        {"Total", "Total", com::VarType::Currency, 1600},
        {"IdCuenta", "Código", com::VarType::String, 800},
    });
    // The province is hidden because grouping by "provincia" shows it in each group header. The
    // drill-down still reads the name from this hidden cell.
    grdIngBruto->Columns().At(kProvincia).SetHidden(true);
    grdIngBruto->Columns().At(kCodigo).SetHidden(true);
    connect(grdIngBruto, &grid::Grilla::DblClick, this, [this] { grdIngBruto_DblClick(); });

    staIngBruto = new QStatusBar(this);
    staPanel1 = PanelDeBarraDeEstado(*staIngBruto, QStringLiteral("staIngBruto"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(4, 4, 4, 4);
    cuerpo->addWidget(fraIngBruto[0]);
    cuerpo->addWidget(grdIngBruto, 1);
    layout->addLayout(cuerpo, 1);
    layout->addWidget(staIngBruto);
    // The size is given in twips, like the column widths, and converted through the grid;
    // setFixedSize keeps the user from resizing the window.
    setFixedSize(grdIngBruto->TwipsToPixels(9105), grdIngBruto->TwipsToPixels(7860));
}

void frmIngBrutos::Load() {
    // Its rows, the vouchers behind them and its printout are this company's.
    empresa_ = VincularAEmpresa(*this);
    setWindowTitle(QStringLiteral("Ingresos Brutos- Empresa: ") + NombreAbreviado(EmpresaActual().razonSocial, 20) +
                   QStringLiteral("-Periodo: ") + EmpresaActual().periodo);
    // Dropping any earlier read means a window opened again shows and prints nothing until
    // MostrarInforme reads anew.
    informe_.reset();
    CentrarFormulario(*this);
    CargarImagenesBarra(botones_, {"exportarexcel", "imprimir", "ayuda", "salir"});
    ui::SetMousePointer(ui::vbDefault);
}

bool frmIngBrutos::KeyUp(QKeyEvent& evento) {
    // Only F1 is handled here; returning false lets every other key go on to its usual handling.
    if (evento.key() != Qt::Key_F1) return false;
    ui::MostrarAyuda(QStringLiteral("ingresosbrutos.html"));
    return true;
}

void frmIngBrutos::FechaInicial(const QString& valor) {
    if (!valor.isEmpty()) fechaInicial_ = valor;
}

void frmIngBrutos::FechaFinal(const QString& valor) {
    if (!valor.isEmpty()) fechaFinal_ = valor;
}

double frmIngBrutos::TotalProvincias() const { return informe_ ? com::DeCentavos(informe_->NetoTotal()) : 0.0; }

void frmIngBrutos::Vaciar() {
    // The read is dropped first, so Imprimir and TotalProvincias see nothing from this point on,
    // even when the caller then fails.
    informe_.reset();
    // Going to zero rows first drops every row of the previous read, so the single row added next
    // is blank.
    grdIngBruto->SetDataRowCount(0);
    grdIngBruto->SetDataRowCount(1);
    lblIngBruto[1]->clear();
    staPanel1->clear();
}

void frmIngBrutos::MostrarInforme() {
    // The screen is emptied before any check, so a refused range or a missing company leaves the
    // window blank instead of showing the previous read.
    Vaciar();
    lblIngBruto[0]->setText(EmpresaActual().razonSocial);
    const QString formato = QStringLiteral("MM-yyyy");
    // The caption is built before DatosInformeCorrectos runs. An unreadable date text therefore
    // raises here, with the screen already emptied, instead of being reported by the check.
    const QString periodo = QStringLiteral("Período:") + Fecha(fechaInicial_).toString(formato) + QStringLiteral(" - ") +
                            Fecha(fechaFinal_).toString(formato);
    if (!DatosInformeCorrectos()) return;
    // Any kind other than 5 or 6 stops after the checks and leaves the window blank. Compras() is
    // true only for kind 5.
    if (tipo_ == 5 || tipo_ == 6) BuscarComprobantes(Compras(), periodo);
}

void frmIngBrutos::ImprimirInforme() {
    MostrarInforme();
    // Button 3 goes through the company confirmation and then Imprimir, which prints nothing when
    // the read failed or was refused.
    tlb_ButtonClick(3);
}

bool frmIngBrutos::DatosInformeCorrectos() {
    if (EmpresaActual().razonSocial.isEmpty()) {
        ui::MsgBox(QStringLiteral("Antes de visualizar los comprobantes, se debe") + ui::vbCrLf +
                       QStringLiteral("seleccionar una empresa en el formulario de empresas."),
                   ui::vbInformation, QStringLiteral("Seleccionar Empresa"));
        // After the message the main window is brought up so a company can be picked; the caller
        // gets false and nothing is read.
        Principal().Mostrar();
        return false;
    }
    const auto desde = com::DateTime::Parse(fechaInicial_);
    const auto hasta = com::DateTime::Parse(fechaFinal_);
    // This raises the same type-mismatch error that Fecha raises. Whole date-time values are
    // compared, so equal dates pass.
    if (!desde || !hasta) com::Raise(com::err::TypeMismatch);
    if (*desde > *hasta) {
        ui::MsgBox(QStringLiteral("La fecha inicial tomada para buscar los comprobantes") + ui::vbCrLf +
                       QStringLiteral("no puede ser mayor a la final. Vuelva a ingresar el intervalo") + ui::vbCrLf +
                       QStringLiteral("de fechas en el formulario de informes"),
                   ui::vbInformation, QStringLiteral("Intervalo de fechas incorrectas"));
        return false;
    }
    return true;
}

// The caption, the grid and the status bar are set together from one read;
// a read that fails leaves them empty.
void frmIngBrutos::BuscarComprobantes(bool compra, const QString& periodo) {
    try {
        // Both dates are parsed again from the stored texts. A failure inside Leer lands in the
        // catch below, which empties the screen and leaves informe_ empty.
        InformeIngBrutos informe =
            InformeIngBrutos::Leer(ConexionDeVentana(*this), compra, Fecha(fechaInicial_), Fecha(fechaFinal_));
        // A failure in the internal-tax part is reported under its own tag, but the read goes on
        // and its rows are still shown.
        if (const auto& error = informe.ErrorDeImpuestosInternos())
            MostrarMensajeError(*error, QStringLiteral("frmIngBrutos_ImpuestosInternosPorProvincia"));
        // The caption is set only once the read has returned, so a failed read leaves it blank.
        lblIngBruto[1]->setText(periodo);
        if (informe.Provincias().empty()) {
            // The read is kept even when it has no provinces. Imprimir can then still print the
            // range's headings and zero total, and TotalProvincias gives 0; the grid keeps the one
            // blank row that Vaciar left.
            informe_ = std::move(informe);
            ui::MsgBox(QStringLiteral("La empresa en el período ingresado no tiene comprobantes cargados"), ui::vbInformation,
                       QStringLiteral("Comprobantes inexistente"));
            return;
        }
        // The grid is filled from the local read before the read is moved into informe_. If
        // filling raises, informe_ stays empty from Vaciar and nothing of this read can be
        // printed.
        LlenarGrillaIngBrutos(informe);
        informe_ = std::move(informe);
    } catch (const com::Error& e) {
        Vaciar();
        MostrarMensajeError(e, L(LibroDe(compra).etiqueta));
    }
}

void frmIngBrutos::LlenarGrillaIngBrutos(const InformeIngBrutos& informe) {
    grid::Grilla& g = *grdIngBruto;
    g.Styles(QStringLiteral("GroupHeader")).SetBackColor(231 + 203 * 256 + 123 * 65536);
    // Redraw stays off until the rows, the grouping and the footers are all in place, so the grid
    // is painted once with all of them.
    g.SetRedraw(false);
    int filas = 0;
    // Rows are counted first so the grid is sized once. For example, one province with three
    // accounts and another with two give 5 rows, written at array rows 0 to 4 in province order.
    for (const InformeIngBrutos::Provincia& p : informe.Provincias()) filas += int(p.filas.size());
    g.SetDataRowCount(filas);
    grid::DataArray& datos = g.Array();
    int r = 0;
    for (const InformeIngBrutos::Provincia& p : informe.Provincias()) {
        for (const InformeIngBrutos::Fila& f : p.filas) {
            // Every row carries its province's name, which is the key that GroupBy("provincia")
            // groups on below.
            datos.SetValue(r, kProvincia - 1, p.nombre);
            datos.SetValue(r, kCuenta - 1, f.cuenta);
            datos.SetValue(r, kNeto - 1, Importe(f.Neto()));
            // An internal tax has no VAT and no total of its own.
            if (!f.impuestoInterno) {
                datos.SetValue(r, kIva - 1, Importe(f.Iva()));
                datos.SetValue(r, kTotal - 1, Importe(f.Total()));
            }
            datos.SetValue(r, kCodigo - 1, f.codigo);
            ++r;
        }
    }
    grid::Group& grupo = g.GroupBy(QStringLiteral("provincia"));
    grupo.SetLayout(grid::GroupLayout::HeaderAndFooter);
    // In the footer, groupcalc(1) is this sum of "neto" and groupcalc(2) is the next sum, of
    // "IVA", numbered in the order they are added. Internal-tax rows add their net to the first
    // sum but have no VAT to add to the second.
    grupo.AddCalc(grid::CalcKind::Sum, QStringLiteral("neto"));
    grupo.AddCalc(grid::CalcKind::Sum, QStringLiteral("IVA"));
    grupo.SetFooter(QStringLiteral("'Total NG: ' & Format(groupcalc(1), 'currency') & "
                                   "' Total IVA Inscripto: ' & format(groupcalc(2), 'currency')"));
    g.SetRedraw(true);

    // The wording follows the book of the read itself, not the current tipo_, and the amount shown
    // is the read's grand total.
    staPanel1->setText((informe.Compras() ? QStringLiteral("Total de gastos por provincia: ")
                                          : QStringLiteral("Total de ventas por provincia: ")) +
                       loc::FormatCurrency(com::DeCentavos(informe.Total())));
}

// ---- drill-down -----------------------------------------------------------------------

void frmIngBrutos::grdIngBruto_DblClick() {
    // The company is confirmed before the hourglass appears, so a refusal leaves the pointer as it
    // was.
    if (!empresa_->Confirmar()) return;
    ui::SetMousePointer(ui::vbHourglass);
    try {
        grid::Grilla& g = *grdIngBruto;
        const int fila = g.Row();
        // Only account and internal-tax rows carry an amount; group rows none.
        if (!informe_ || fila < 1 || fila >= g.RowCount() || !g.CellAt(fila, kNeto).Value().IsNumber()) {
            ui::SetMousePointer(ui::vbDefault);
            return;
        }
        // The account by its code: accounts of the two books, or of one, may
        // share a name.
        const QString nombreCuenta = g.CellAt(fila, kCuenta).Value().ToText();
        // TextoSQL quotes the code before it goes into both queries.
        const QString cuenta = TextoSQL(g.CellAt(fila, kCodigo).Value().ToText());
        const QString provincia =
            QString::number(Provincias(ConexionDeVentana(*this)).CodigoProvincia(g.CellAt(fila, kProvincia).Value().ToText()));
        // The book and the months of the read the grid shows.
        const bool compra = informe_->Compras();
        // The book and the range come from informe_, not from tipo_ or the stored date texts, so
        // the drill-down matches the read on screen even if the hub has changed those since.
        const QString rango = ingbrutos::Rango(informe_->Desde(), informe_->Hasta());
        const Libro& l = LibroDe(compra);
        // Used in both queries: the voucher's counterpart, supplier or customer depending on
        // LibroDe, must lie in the chosen province.
        const QString enProvincia = QStringLiteral("AND %1.IdProvincia=").arg(L(l.contrapartes)) + provincia;

        // This selects the vouchers of the range that have an amount of this account in the
        // province, leaving out the RET and PER amount types, together with the counterpart's
        // name, CUIT and VAT position. DISTINCT keeps one row per voucher when several of its
        // amounts match.
        const QString sqlComprobantes = QStringLiteral("SELECT DISTINCT %1.*,razonsocial,cuit,posicionIVA ").arg(L(l.facturas)) +
                                        ingbrutos::DesdeImportes(compra) + rango +
                                        QStringLiteral("AND %1.IdImputacion=").arg(L(l.importes)) + cuenta + QStringLiteral(" ") +
                                        enProvincia + QStringLiteral(" AND %1.TipoImporte NOT IN ('RET','PER')").arg(L(l.importes));
        ado::Recordset comprobantes;
        ingbrutos::Abrir(comprobantes, sqlComprobantes, ConexionDeVentana(*this));
        // A voucher moved to another account or province since the read can leave this result
        // empty.
        if (comprobantes.RecordCount() == 0) {
            ui::MsgBox(QStringLiteral("No se han encontrado comprobantes dentro de la provincia y ") + ui::vbCrLf +
                           QStringLiteral("cuenta de imputación seleccionada"),
                       ui::vbInformation, QStringLiteral("Comprobantes inexistente"));
            ui::SetMousePointer(ui::vbDefault);
            return;
        }
        // One row per amount row of the account in those vouchers.
        const QString sqlImportes =
            QStringLiteral("SELECT SUM(importe),SUM(ValorIVAInscr),tipoImporte,%1 FROM %2 INNER JOIN cuentasimputacion "
                           "ON CuentasImputacion.IdCuenta = %2.IdImputacion WHERE %1 IN (SELECT %3.%1 ")
                .arg(L(l.idFactura), L(l.importes), L(l.facturas)) +
            ingbrutos::DesdeImportes(compra) + rango + enProvincia +
            QStringLiteral(") AND tipoImporte NOT IN ('RET','PER') AND %1.IdImputacion=").arg(L(l.importes)) + cuenta +
            QStringLiteral(" GROUP BY tipoImporte,%1,%2 ORDER BY %2").arg(L(l.idFactura), L(l.idImporte));
        ado::Recordset importes;
        ingbrutos::Abrir(importes, sqlImportes, ConexionDeVentana(*this));

        frmLibroIva& libro = ui::Ventana<frmLibroIva>::Instancia();
        // The kind is set first because it sets the counterpart captions and rate columns, and
        // FormatearDatosFrame chooses its date caption by kind. Kinds 5 and 6 get the "Fecha
        // Inicial:" caption, filled with the month texts set just below.
        libro.TipoDeInforme(compra ? 5 : 6);
        const QString formato = QStringLiteral("MM/yyyy");
        libro.FechaInicial(informe_->Desde().toString(formato));
        libro.FechaFinal(informe_->Hasta().toString(formato));
        libro.FormatearDatosFrame();
        libro.ImputacionMostrar(nombreCuenta);
        // The book keeps both SQL texts so that LeerListadoPorCuenta can run them again when a
        // voucher changes.
        libro.ListadoPorCuenta(sqlComprobantes, sqlImportes);
        libro.LlenarGrillaConComprobantes(comprobantes, importes);
        libro.Mostrar();
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("frmIngBrutos-grdIngBruto_DblClick"));
        return;
    }
    // The hourglass is cleared on every exit: the early returns, the error path and the normal
    // end.
    ui::SetMousePointer(ui::vbDefault);
}

// ---- toolbar --------------------------------------------------------------------------

void frmIngBrutos::tlb_ButtonClick(int indice) {
    // Export and print touch the company's data and need the confirmation; help and close do not.
    if ((indice == 2 || indice == 3) && !empresa_->Confirmar()) return;
    try {
        switch (indice) {
            case 2: {
                // The file name in the program folder never changes, so a second export writes
                // over the first.
                const QString ruta = ado::LocalPath(ConBarraFinal(CarpetaPrograma()) + QStringLiteral("ingbrutos.xls"));
                // Rewritten at every export without a question, but never a database.
                if (!AprobarDestinos({ruta}, QString(), false)) break;
                grdIngBruto->ExportSpreadsheet(ruta);
                ui::AbrirDocumento(ruta);
                break;
            }
            case 3: Imprimir(); break;
            case 4: ui::MostrarAyuda(QStringLiteral("ingresosbrutos.html")); break;
            // "Salir" unloads the window. Any kept read is dropped at the next Load.
            case 5: Descargar(); break;
            default: break;
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("btnIngBruto_Click"));
    }
}

// The read on screen, also a range without vouchers (its headings, the
// totals per account of the range and a grand total of zero); nothing when
// no read is shown.
void frmIngBrutos::Imprimir() {
    if (!informe_) return;
    ImprimirIngBrutos imp;
    imp.Empresa(EmpresaActual().razonSocial);
    // The period printed is the caption on screen, which the last read that returned has set.
    imp.periodo(lblIngBruto[1]->text());
    // The matrix-printer choice is the reports hub's setting and is read again at each print.
    imp.ImpresoraMatricial(ui::Ventana<frmInformes>::Instancia().ImpresionEnMatricial());
    imp.COMPRAS(informe_->Compras());
    imp.ImprimirIngresosBrutos(*informe_);
}

}  // namespace qolta
