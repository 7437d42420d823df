/*
 * The panel of the diesel credit sheet. It builds the rate box, a grid of invoice, litres and
 * credit, three buttons and a status bar, and wires the grid's edit events to handlers that guard
 * the cells and compute each row's credit. Typing litres triggers grdGasoil_AfterColUpdate, and
 * CalcularCredito writes that row's credit from the rate as it reads then. Totalizar sums those
 * credits into lblGasoil[2], and the listing prints that label, so printing always totals first.
 * Saving and loading go through the program's shared file dialog and the grid's own text file
 * routines, with one separator for both. Printing runs header, rows with page breaks, total and
 * footer, and abandons the job on any error.
 */
#include "masterdata/panelgasoil.h"

#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "printer/printer.h"
#include "shell/ayudantes.h"
#include "shell/destinos.h"
#include "shell/empresaactual.h"
#include "shell/mensajeerror.h"
#include "shell/servicios.h"
#include "ui/commondialog.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace qolta {

namespace {

// Data columns of the sheet.
enum { kFactura = 1, kLitros = 2, kCredito = 3 };

// Save and load use this one separator, so a sheet written here loads back with its columns in
// place; CortaLaLinea checks for it too.
const QString kSeparador = QStringLiteral("|");
const QString kFiltro = QStringLiteral("Archivo de texto |*.txt");
const QString kSaltoDeLinea = QStringLiteral("\n");
// Printed on every page, on the line below the footer's date and page number.
const QString kCreditoDelListado = QStringLiteral("QOLTA - Crédito fiscal por gasoil");

// Joins the lines with line breaks into one information box.
void Avisar(const QStringList& lineas, const QString& titulo) {
    ui::MsgBox(lineas.join(kSaltoDeLinea), ui::vbInformation, titulo);
}

// A "|" or a line break inside an invoice number would split its line of the
// sheet's file for any program that reads the file as plain "|"-separated text.
bool CortaLaLinea(const QString& texto) {
    // A carriage return is checked as well as a line feed, since either one can end a line for a
    // reader of the file.
    return texto.contains(kSeparador) || texto.contains(QLatin1Char('\n')) || texto.contains(QLatin1Char('\r'));
}

// Prints a text with its top-left corner at (x, y).
void ImprimirEn(printer::Printer& pr, const QString& texto, double x, double y) {
    // Both coordinates are set, so the text lands at an absolute spot wherever the last Print left
    // the cursor.
    pr.SetCurrentX(x);
    pr.SetCurrentY(y);
    pr.Print(texto);
}

}  // namespace

PanelGasoil::PanelGasoil(QWidget* parent) : PanelHospedado(parent) {
    setObjectName(QStringLiteral("pnlGasoil"));

    fraGasoil = new QGroupBox(this);
    fraGasoil->setObjectName(QStringLiteral("fraGasoil"));
    // The third label starts empty; only Totalizar writes the total into it.
    const char* rotulos[] = {"Tasa:", "Total:", ""};
    for (int i = 0; i < 3; ++i) {
        lblGasoil[i] = new QLabel(QString::fromUtf8(rotulos[i]), fraGasoil);
        lblGasoil[i]->setObjectName(QStringLiteral("lblGasoil%1").arg(i));
    }
    QFont negrita = lblGasoil[0]->font();
    negrita.setBold(true);
    lblGasoil[0]->setFont(negrita);
    for (int i : {1, 2}) lblGasoil[i]->setStyleSheet(QStringLiteral("color: blue"));
    // The default rate is written with the decimal comma, the form LeerDecimalEscrito reads.
    txtGasoil = new QLineEdit(QStringLiteral("0,15"), fraGasoil);
    txtGasoil->setObjectName(QStringLiteral("txtGasoil"));
    txtGasoil->setMaximumWidth(120);
    txtGasoil->installEventFilter(this);
    lblGasoil[0]->setBuddy(txtGasoil);
    auto* fila = new QHBoxLayout(fraGasoil);
    fila->addWidget(lblGasoil[0]);
    fila->addWidget(txtGasoil);
    fila->addSpacing(24);
    fila->addWidget(lblGasoil[1]);
    fila->addWidget(lblGasoil[2]);
    fila->addStretch(1);

    grdGasoil = new grid::Grilla(this);
    grdGasoil->setObjectName(QStringLiteral("grdGasoil"));
    // Column 0 comes before the data columns, which the enum numbers from 1.
    grdGasoil->Columns().At(0).SetWidth(330);
    const struct {
        const char* titulo;
        com::VarType tipo;
        int ancho;
    } columnas[] = {{"Nº Factura", com::VarType::String, 2145},
                    {"Litros Gasoil", com::VarType::Double, 1695},
                    {"Crédito", com::VarType::Double, 1695}};
    for (const auto& c : columnas) {
        grid::Column& col = grdGasoil->Columns().Add(QString::fromUtf8(c.titulo));
        col.SetCaption(QString::fromUtf8(c.titulo));
        col.SetDataType(c.tipo);
        col.SetWidth(c.ancho);
    }
    // Typing past the last row adds a new one, and starting with one data row leaves a row to type
    // into.
    grdGasoil->SetAllowAddNew(true);
    grdGasoil->SetAllowDelete(true);
    grdGasoil->SetDataRowCount(1);
    connect(grdGasoil, &grid::Grilla::BeforeEdit, this, &PanelGasoil::grdGasoil_BeforeEdit);
    connect(grdGasoil, &grid::Grilla::ValidateEdit, this, &PanelGasoil::grdGasoil_ValidateEdit);
    connect(grdGasoil, &grid::Grilla::AfterColUpdate, this, &PanelGasoil::grdGasoil_AfterColUpdate);
    connect(grdGasoil, &grid::Grilla::EditKeyPress, this, &PanelGasoil::grdGasoil_EditKeyPress);

    const struct {
        const char* texto;
        const char* ayuda;
    } botones[] = {{"&Totalizar", "Totalizar la columna de crédito (ALT+T)"},
                   {"&Limpiar grilla", "Limpiar la grilla para comenzar la carga (ALT+L)"},
                   {"&Imprimir", "Mandar a impresión los datos cargados en la grilla (ALT+I)"}};
    auto* abajo = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        btnGasoil[i] = new QPushButton(QString::fromUtf8(botones[i].texto), this);
        btnGasoil[i]->setObjectName(QStringLiteral("btnGasoil%1").arg(i));
        btnGasoil[i]->setToolTip(QString::fromUtf8(botones[i].ayuda));
        // The index is captured, so one handler serves all three buttons.
        connect(btnGasoil[i], &QPushButton::clicked, this, [this, i] { btnGasoil_Click(i); });
        // The stretch goes only between buttons, which spreads them across the width.
        if (i) abajo->addStretch(1);
        abajo->addWidget(btnGasoil[i]);
    }

    staGasoil = new QStatusBar(this);
    staGasoil->setObjectName(QStringLiteral("staGasoil"));
    staGasoil->setSizeGripEnabled(false);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(fraGasoil);
    // Stretch factor 1 gives the grid all the spare height.
    columna->addWidget(grdGasoil, 1);
    columna->addLayout(abajo);
    columna->addWidget(staGasoil);
}

void PanelGasoil::RealizarAccion(std::int32_t accion) {
    datosCorrectos_ = true;
    try {
        switch (accion) {
            case kNuevo:
            // New and cancel do the same thing: the sheet is cleared and the rate kept.
            case kCancelar: LimpiarGrilla(); break;
            case kGuardar: GuardarPlanilla(); break;
            case kBuscar: CargarPlanilla(); break;
            default: break;
        }
    } catch (const com::Error& e) {
        // Only com::Error is caught here; any other exception goes on to the host.
        if (e.Number() != com::err::CancelError) MostrarMensajeError(e, QStringLiteral("PanelGasoil_RealizarAccion"));
    }
}

void PanelGasoil::btnGasoil_Click(int indice) {
    // The litres being typed count: taken first, and one the cell refused
    // stops the total, the clear and the listing.
    if (!grdGasoil->EndEdit()) return;
    switch (indice) {
        case 0: Totalizar(); break;
        case 1: LimpiarGrilla(); break;
        case 2:
            // The total is computed first because the listing prints lblGasoil[2]; without it a
            // stale total from before the last edits would be printed.
            Totalizar();
            ImprimirListadoGasoil();
            break;
        default: break;
    }
}

// ---- the credit of a row ---------------------------------------------------------

void PanelGasoil::grdGasoil_BeforeEdit(grid::BeforeEditArgs& args) {
    // Cancelling before the edit keeps the credit cell read-only, so only CalcularCredito writes
    // it.
    if (args.col == kCredito) args.cancel = true;
}

void PanelGasoil::grdGasoil_EditKeyPress(grid::EditKeyPressArgs& args) {
    // TeclaDecimal filters each key typed into a litres cell and returns the key to use.
    if (args.col == kLitros) args.keyAscii = TeclaDecimal(args.keyAscii, false);
}

void PanelGasoil::grdGasoil_ValidateEdit(grid::ValidateEditArgs& args) {
    // Only text typed into the invoice column is checked; every other edit passes untouched.
    if (args.col != kFactura || !args.newValue.IsText() || !CortaLaLinea(args.newValue.TextValue())) return;
    Avisar({QStringLiteral("El número de factura no puede contener el carácter \"|\" ni saltos de línea."),
            QStringLiteral("Por favor corríjalo.")},
           QStringLiteral("Nº Factura incorrecto"));
    // The value is refused, so it never reaches the cell or a saved file.
    args.cancel = true;
}

void PanelGasoil::grdGasoil_AfterColUpdate(int fila, int col) {
    if (col != kLitros) return;
    try {
        // Inside the grid's event the error is shown here rather than thrown back into the grid.
        CalcularCredito(fila);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelGasoil_grdGasoil_AfterColUpdate"));
    }
}

// The rate is read each time: a credit keeps the rate it was computed with
// until its litres are entered again.
void PanelGasoil::CalcularCredito(int fila) {
    grid::Grilla& g = *grdGasoil;
    // With no invoice the credit keeps whatever it held; Totalizar and the listing skip such a row
    // anyway.
    if (g.CellAt(fila, kFactura).Text().isEmpty()) {
        Avisar({QStringLiteral("Debe ingresar el número de factura correspondiente.")}, QStringLiteral("Omitió Nº Factura"));
        return;
    }
    const com::Variant litros = g.CellAt(fila, kLitros).Value();
    // Litres taken away take their credit with them: it must not stay in the total.
    if (litros.IsEmpty() || litros.IsNull()) {
        g.CellAt(fila, kCredito).SetValue(com::Variant());
        return;
    }
    const std::optional<double> tasa = LeerDecimalEscrito(txtGasoil->text());
    // With an unreadable rate the row's earlier credit, if any, is left as it was.
    if (!tasa) {
        Avisar({QStringLiteral("La tasa por litro debe ser un número con coma decimal, por ejemplo 0,15."),
                QStringLiteral("El crédito de la fila no se calculó.")},
               QStringLiteral("Tasa incorrecta"));
        return;
    }
    // The product as it comes: 12,5 litres at 0,15 give 1,875. Only the total
    // is rounded, once, so ten such rows give 18,75.
    g.CellAt(fila, kCredito).SetValue(com::Variant(*tasa * litros.CDbl()));
}

// ---- total and clear -----------------------------------------------------------------

void PanelGasoil::Totalizar() {
    grid::Grilla& g = *grdGasoil;
    double suma = 0;
    // Data rows are numbered from 1 to DataRowCount.
    for (int fila = 1; fila <= g.DataRowCount(); ++fila) {
        // A row whose invoice was erased after its credit was computed adds nothing to the total.
        if (g.CellAt(fila, kFactura).Text().isEmpty()) continue;
        const com::Variant credito = g.CellAt(fila, kCredito).Value();
        if (!credito.IsEmpty() && !credito.IsNull()) suma += credito.CDbl();
    }
    // Example: 12,5 l and 12,34 l at 0,15 give credits 1,875 and 1,851, which sum to 3,726 and are
    // shown as 3,73.
    lblGasoil[2]->setText(loc::FormatNumber(com::Redondear(suma), 2, false));
}

void PanelGasoil::LimpiarGrilla() {
    // Going through zero empties row 1 as well; setting one row directly could keep its old
    // values.
    grdGasoil->SetDataRowCount(0);
    grdGasoil->SetDataRowCount(1);
    lblGasoil[2]->clear();
}

// ---- the sheet's file ---------------------------------------------------------------

// Only the filter is the sheet's own; the title is set too, since the shared
// dialog would otherwise show whatever its last use elsewhere left in it.
QString PanelGasoil::ElegirArchivo(bool guardar) {
    // The dialog belongs to the main window and is shared with other screens.
    ui::CommonDialog& dialogo = Principal().cmdImportar();
    dialogo.SetFilter(kFiltro);
    if (guardar) {
        dialogo.SetDialogTitle(QStringLiteral("Guardar planilla de gasoil"));
        dialogo.ShowSave();
    } else {
        dialogo.SetDialogTitle(QStringLiteral("Abrir planilla de gasoil"));
        dialogo.ShowOpen();
    }
    return dialogo.FileName();
}

void PanelGasoil::GuardarPlanilla() {
    grid::Grilla& g = *grdGasoil;
    // An edit the cell refuses ends the save here, with no file chosen and nothing written.
    if (!g.EndEdit()) return;
    // Rows loaded from a file written elsewhere may still hold one.
    for (int fila = 1; fila <= g.DataRowCount(); ++fila) {
        if (!CortaLaLinea(g.CellAt(fila, kFactura).Text())) continue;
        Avisar({QStringLiteral("El número de factura de la fila %1 contiene el carácter \"|\" o un salto de línea.").arg(fila),
                QStringLiteral("Corríjalo antes de guardar la planilla; no se guardó nada.")},
               QStringLiteral("Guardar planilla"));
        return;
    }
    const QString archivo = ElegirArchivo(true);
    // The chosen path must also pass AprobarDestinos, or nothing is written.
    if (archivo.isEmpty() || !AprobarDestinos({archivo}, QStringLiteral("Guardar planilla"))) return;
    g.SaveToFile(archivo, grid::FileFormat::Text, grid::SaveAllColumns, kSeparador);
}

// The total and the rate stay as they were; the credits are the file's.
void PanelGasoil::CargarPlanilla() {
    const QString archivo = ElegirArchivo(false);
    if (archivo.isEmpty()) return;
    try {
        grdGasoil->LoadFromFile(archivo, grid::FileFormat::Text, kSeparador, true);
    } catch (const com::Error& e) {
        // Only a malformed file becomes this message; any other error is rethrown to
        // RealizarAccion, which reports it.
        if (e.Number() != com::err::BadFileFormat) throw;
        Avisar({QStringLiteral("El archivo elegido no es una planilla de gasoil y no se cargó:"), e.Description()},
               QStringLiteral("Abrir planilla"));
    }
}

// ---- listing --------------------------------------------------------------------------

void PanelGasoil::ImprimirListadoGasoil() {
    printer::Printer& pr = printer::Printer::Instance();
    try {
        ui::RelojArena reloj;
        ImprimirEncabezado(pr);
        grid::Grilla& g = *grdGasoil;
        for (int fila = 1; fila <= g.DataRowCount(); ++fila) {
            const QString factura = g.CellAt(fila, kFactura).Text();
            if (factura.isEmpty()) continue;
            // The row's y is taken once, so all three values print on the same line even though
            // each Print moves the cursor.
            const double y = pr.CurrentY();
            ImprimirEn(pr, factura, 3.5, y);
            const QString litros = g.CellAt(fila, kLitros).Text();
            // The credit is printed only beside litres; a row that has an invoice and no litres
            // shows the invoice alone.
            if (!litros.isEmpty()) {
                ImprimirEn(pr, litros, 9.5, y);
                const QString credito = g.CellAt(fila, kCredito).Text();
                if (!credito.isEmpty()) ImprimirEn(pr, credito, 15.0, y);
            }
            // Every row printed, with or without its credit, may fill the page.
            SaltarPaginaSiHaceFalta(pr, 0.5);
        }
        // The total, a centimetre further down, must stand above the footer too.
        SaltarPaginaSiHaceFalta(pr, 1.5);
        // The total prints one centimetre below the last row, the space the 1,5 above reserved.
        pr.SetCurrentY(pr.CurrentY() + 1);
        pr.SetFontSize(11);
        pr.SetFontBold(true);
        pr.SetCurrentX(14.2);
        pr.Print(QStringLiteral("Total:") + lblGasoil[2]->text());
        ImprimirPie(pr);
        pr.EndDoc();
    } catch (const com::Error& e) {
        // The half-built job is abandoned before the error is shown.
        pr.KillDoc();
        MostrarMensajeError(e, QStringLiteral("PanelGasoil_ImprimirListadoGasoil"));
    }
}

void PanelGasoil::ImprimirEncabezado(printer::Printer& pr) {
    // Every position in the listing, including those in ImprimirPie and SaltarPaginaSiHaceFalta,
    // is in centimetres from here on.
    pr.SetScaleMode(printer::vbCentimeters);
    pr.SetFontName(QStringLiteral("Times New Roman"));
    pr.SetFontSize(14);
    pr.SetFontBold(true);
    pr.SetFontItalic(true);
    ImprimirEn(pr, QStringLiteral("Listado Gasoil"), 8.5, 0);
    pr.SetFontSize(11);
    pr.SetFontItalic(false);
    pr.SetCurrentX(1.5);
    pr.Print(QStringLiteral("Valor Tasa: ") + txtGasoil->text());
    pr.SetCurrentX(1.5);
    pr.Print(QStringLiteral("Período: ") + EmpresaActual().periodo);

    // The column heads start 0,9 cm below the period line.
    const double y = pr.CurrentY() + 0.9;
    const struct {
        double desde, hasta, x;
        const char* titulo;
    } columnas[] = {{1.7, 7.5, 3.5, "Nº Factura"}, {7.5, 13.2, 9.0, "Litros Gasoil"}, {13.2, 19.0, 15.3, "Crédito"}};
    // Each heading's cell runs across from desde to hasta and down 0,75 cm; the titles then print
    // 0,15 cm inside the cells.
    for (const auto& c : columnas) pr.Line(c.desde, y, c.hasta, y + 0.75, Qt::black, true);
    for (const auto& c : columnas) ImprimirEn(pr, QString::fromUtf8(c.titulo), c.x, y + 0.15);
    pr.SetFontSize(10);
    pr.SetFontBold(false);
    // The rows start 0,5 cm below the cursor, in size 10 regular.
    pr.SetCurrentY(pr.CurrentY() + 0.5);
}

void PanelGasoil::ImprimirPie(printer::Printer& pr) {
    // The footer line sits 1 cm above the page bottom, the same floor SaltarPaginaSiHaceFalta
    // uses.
    const double y = pr.ScaleHeight() - 1;
    pr.Line(0, y, pr.ScaleWidth(), y);
    pr.SetFontName(QStringLiteral("arial"));
    pr.SetFontSize(10);
    pr.SetFontBold(false);
    pr.SetFontItalic(true);
    ImprimirEn(pr, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), 0, y);
    ImprimirEn(pr, QStringLiteral("Página N° %1").arg(pr.Page()), pr.ScaleWidth() - 3.5, y);
    pr.SetCurrentX(0);
    pr.Print(kCreditoDelListado);
    // The body font is set back so text printed after the footer matches the rows.
    pr.SetFontName(QStringLiteral("times new roman"));
    pr.SetFontItalic(false);
    pr.SetFontSize(10);
}

// The footer's line is the page's floor: nothing printed above it reaches it.
void PanelGasoil::SaltarPaginaSiHaceFalta(printer::Printer& pr, double alto) {
    // Example: on a 29 cm page the floor is 28. A row at y 27,6 needs 0,5 and would reach 28,1, so
    // the footer, a new page and the header come before the next row.
    pr.KeepAboveFooter(pr.CurrentY() + alto, pr.ScaleHeight() - 1, [&] { ImprimirPie(pr); }, [&] { ImprimirEncabezado(pr); });
}

// ---- keys ------------------------------------------------------------------------------

bool PanelGasoil::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != txtGasoil) return PanelHospedado::eventFilter(objeto, evento);
    // Keys in the rate box go through FiltrarCajaDeRegistro; all other objects get the base
    // filter.
    return FiltrarCajaDeRegistro(*txtGasoil, *evento, true);
}

}  // namespace qolta
