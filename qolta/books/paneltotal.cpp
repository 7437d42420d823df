/*
 * A panel that shows the year's twelve monthly totals of the purchases or sales book, one column
 * per category plus the row total, in an editable grid. The search button asks DeclaracionJurada
 * for the accumulated matrix of the chosen year, fills the grid and locks each month that the
 * matrix says was computed from vouchers. A value typed in an unlocked month is checked and
 * written at once to that month's MontosTotales row for the year and book, creating the row if
 * needed. The other two buttons print the statement and export the grid to a spreadsheet file.
 */
#include "books/paneltotal.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "shell/ayudantes.h"
#include "shell/destinos.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/mensajeerror.h"
#include "shell/servicios.h"
#include "shell/variables.h"
#include "ui/commondialog.h"
#include "ui/dtpicker.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace qolta {
namespace {

// The error tag of every button click.
const QString kEtiqueta = QStringLiteral("btnTotal_click");

// By data column (1 to 8): the matrix category shown (-1: the row's total)
// and the column of MontosTotales that a typed value goes to.
struct Columna {
    const char* titulo;
    int ancho;
    int categoria;
    const char* guardadaEn;
};
// Entry c drives grid data column c + 1 (column 0 holds the month names); Total has no category
// and is computed from the month's row of the matrix.
constexpr Columna kColumnas[8] = {
    {"Neto Gravado", 1200, DeclaracionJurada::kNetoGravado, "NetoGravado"},
    {"Exento", 1200, DeclaracionJurada::kExento, "Exento"},
    {"Imp. Interno", 1200, DeclaracionJurada::kImpuestoInterno, "ImpuestoInterno"},
    {"Iva Inscripto", 1200, DeclaracionJurada::kIVAInscripto, "IvaInscripto"},
    {"IVA No Insc.", 1200, DeclaracionJurada::kIVANoInscripto, "IvaNoInscripto"},
    {"Retenciones", 1200, DeclaracionJurada::kRetenciones, "Retenciones"},
    {"Percepciones", 1305, DeclaracionJurada::kPercepciones, "Percepciones"},
    {"Total", 1200, -1, "Total"},
};

// A null, empty or blank value counts as nothing typed.
bool Vacio(const com::Variant& v) { return v.IsNull() || v.IsEmpty() || v.ToText().trimmed().isEmpty(); }

}  // namespace

PanelTotal::PanelTotal(QWidget* parent) : PanelDeTotales(parent) {
    setObjectName(QStringLiteral("pnlTotal"));
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(8.25);
    setFont(letra);

    lblTotal = new QLabel(QStringLiteral("Seleccione el año de los comprobantes:"), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    dteTotal = new ui::DTPicker(this);
    dteTotal->setObjectName(QStringLiteral("dteTotal"));
    // Only the year is shown and picked; every use reads just the year of this date.
    dteTotal->SetCustomFormat(QStringLiteral("yyyy"));
    dteTotal->SetValue(com::DateTime(QDate::currentDate()));
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lblTotal);
    arriba->addWidget(dteTotal);
    arriba->addStretch(1);

    grdTotal = new grid::Grilla(this);
    grdTotal->setObjectName(QStringLiteral("grdTotal"));
    grdTotal->SetCaption(QStringLiteral("Totales mensuales"));
    for (const Columna& c : kColumnas) {
        grid::Column& col = grdTotal->Columns().Add(QString::fromUtf8(c.titulo));
        col.SetCaption(QString::fromUtf8(c.titulo));
        col.SetDataType(com::VarType::Currency);
        col.SetWidth(c.ancho);
    }
    // One data row per month.
    grdTotal->SetDataRowCount(12);
    // Row n is month n: say so, the figures alone do not tell the months apart.
    const QLocale castellano(QLocale::Spanish, QLocale::Argentina);
    for (int mes = 1; mes <= 12; ++mes) {
        QString nombre = castellano.standaloneMonthName(mes);
        if (!nombre.isEmpty()) nombre[0] = nombre[0].toUpper();
        grdTotal->Rows().At(mes).SetHeading(nombre);
    }
    grdTotal->Columns().At(0).SetWidth(1300);
    grdTotal->SetEditable(true);
    grdTotal->SetAllowEdit(true);
    connect(grdTotal, &grid::Grilla::EditKeyPress, this, &PanelTotal::grdTotal_EditKeyPress);
    connect(grdTotal, &grid::Grilla::ValidateEdit, this, &PanelTotal::grdTotal_ValidateEdit);

    const struct {
        const char* texto;
        const char* ayuda;
    } botones[] = {{"&Buscar Totales", "Buscar y totalizar los montos de los comprobantes (ALT+B)"},
                   {"&Imprimir Totales", "Imprimir los datos (ALT+I)"},
                   {"E&xportar Totales", "Exportar los montos de los comprobantes a excel (ALT+X)"}};
    auto* abajo = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        btnTotal[i] = new QPushButton(QString::fromUtf8(botones[i].texto), this);
        btnTotal[i]->setObjectName(QStringLiteral("btnTotal%1").arg(i));
        btnTotal[i]->setToolTip(QString::fromUtf8(botones[i].ayuda));
        // Each button passes its own index, 0 to 2, to btnTotal_Click.
        connect(btnTotal[i], &QPushButton::clicked, this, [this, i] { btnTotal_Click(i); });
        if (i) abajo->addStretch(1);
        abajo->addWidget(btnTotal[i]);
    }
    staTotales = new QStatusBar(this);
    staTotales->setObjectName(QStringLiteral("staTotales"));
    staTotales->setSizeGripEnabled(false);

    auto* columna = new QVBoxLayout(this);
    columna->addLayout(arriba);
    columna->addWidget(grdTotal, 1);
    columna->addLayout(abajo);
    columna->addWidget(staTotales);
}

void PanelTotal::btnTotal_Click(int indice) {
    // The month being typed is stored first, and a refused one stops the
    // search, the statement and the export; an Alt key presses a button
    // with the focus left in the year.
    if (!grdTotal->EndEdit() || !FechaTecleadaCorrecta(*dteTotal)) return;
    ui::RelojArena reloj;
    try {
        DeclaracionJurada dj;
        // The year alone selects the vouchers; the day and month of the picker play no part.
        dj.SetAñoComprobantes(dteTotal->Value().Date().year());
        switch (indice) {
            case 0: {
                // comprasVentas_ chooses between the purchases and the sales book.
                const DeclaracionJurada::Matriz m = comprasVentas_ ? dj.AcumuladosCompras() : dj.AcumuladosVentas();
                MostrarAcumulados(m, dj.MesesDeComprobantes());
                grdTotal->setEnabled(true);
                grdTotal->Refresh();
                break;
            }
            case 1:
                dj.SetEmpresa(EmpresaActual().razonSocial);
                // The statement is always printed in dot-matrix mode.
                dj.SetImpresoraMatricial(true);
                dj.ImprimirDeclaracionJurada();
                break;
            case 2: ExportarTotales(); break;
            default: break;
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, kEtiqueta);
    }
}

// Grid array row mes - 1 is month mes, whose figures are at row mes of the matrix; e.g. column
// index 3 shows the matrix's VAT category for that month, and index 7 shows TotalDelMes, converted
// from cents.
void PanelTotal::MostrarAcumulados(const DeclaracionJurada::Matriz& m, const DeclaracionJurada::Meses& deComprobantes) {
    grid::DataArray& celdas = grdTotal->Array();
    for (int mes = 1; mes <= 12; ++mes) {
        for (int c = 0; c < 8; ++c) {
            const double valor = kColumnas[c].categoria < 0 ? com::DeCentavos(DeclaracionJurada::TotalDelMes(m, mes))
                                                            : m[std::size_t(mes)][std::size_t(kColumnas[c].categoria)];
            celdas.SetValue(mes - 1, c, com::Variant(valor));
        }
        // A month computed from vouchers is locked; only months without vouchers take typed
        // figures.
        grdTotal->Rows().At(mes).SetEditable(!deComprobantes[std::size_t(mes)]);
    }
}

void PanelTotal::grdTotal_EditKeyPress(grid::EditKeyPressArgs& args) {
    // A typed point is entered as a comma.
    if (args.keyAscii == '.') args.keyAscii = ',';
}

void PanelTotal::grdTotal_ValidateEdit(grid::ValidateEditArgs& args) {
    // A locked row refuses every edit with a message and discards the typed text, whatever its
    // value.
    if (!grdTotal->Rows().At(args.row).Editable()) {
        ui::MsgBox(QStringLiteral("Este valor no puede ser modificado porque se calculo en base a los comprobantes") + ui::vbCrLf +
                       QStringLiteral("que se encontraban cargados en la base de datos."),
                   ui::vbInformation | ui::vbOKOnly, QStringLiteral("No se puede modificar"));
        // The edit itself is cancelled: no correction can make it stored.
        args.cancel = true;
        args.dropEdit = true;
        return;
    }
    if (Vacio(args.newValue)) return;  // nothing stored; the next search shows the stored figure
    // The same text as before writes nothing to the file.
    if (args.newValue.ToText() == args.oldValue.ToText()) return;
    // Text that does not parse as a number is refused and left in the cell for correction.
    const std::optional<double> valor = loc::ParseNumber(args.newValue.ToText());
    if (!valor) {
        ui::MsgBox(QStringLiteral("El valor ingresado no es un número."), ui::vbInformation, QStringLiteral("No se puede modificar"));
        args.cancel = true;
        return;
    }
    // A failed write cancels the edit, so the grid does not show a figure that was not stored.
    if (!GuardarMontoTotal(args.row, args.col, *valor)) args.cancel = true;
}

bool PanelTotal::GuardarMontoTotal(int mes, int columna, double valor) {
    // Rows 1 to 12 and data columns 1 to 8 only; anything else stores nothing and refuses the
    // edit.
    if (mes < 1 || mes > 12 || columna < 1 || columna > 8) return false;
    const QString codigo = comprasVentas_ ? QStringLiteral("COM") : QStringLiteral("VEN");
    const int año = dteTotal->Value().Date().year();
    try {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        // One row per month, year and book code; the statement is built only from two integers and
        // a fixed code.
        rs.Open(QStringLiteral("SELECT * FROM MontosTotales WHERE mes=%1 AND año=%2 AND TipoComprobante='%3'")
                    .arg(QString::number(mes), QString::number(año), codigo),
                ConexionDeVentana(*this), ado::adOpenDynamic, ado::adLockOptimistic);
        // With no row for the month yet, a new one is keyed with the year, month and code before
        // the value is set.
        if (rs.Eof()) {
            rs.AddNew();
            rs("año").SetValue(com::Variant(año));
            rs("Mes").SetValue(com::Variant(mes));
            rs("TipoComprobante").SetValue(com::Variant(codigo));
        }
        // The value is rounded to two decimals, so a typed 1234,567 is stored as 1234.57 in that
        // column.
        rs(QString::fromLatin1(kColumnas[columna - 1].guardadaEn)).SetValue(com::Variant(com::Redondear(valor, 2)));
        rs.Update();
        rs.Close();
        return true;
    } catch (const com::Error& e) {
        // The error is reported here with its own tag, and false is returned so that the edit is
        // refused.
        MostrarMensajeError(e, QStringLiteral("PanelTotal_GuardarMontoTotal"));
        return false;
    }
}

void PanelTotal::ExportarTotales() {
    // The main window's shared file dialog is reused, its file name cleared first so that no
    // earlier choice is offered.
    ui::CommonDialog& dialogo = Principal().cmdImportar();
    QString archivo;
    try {
        dialogo.SetFileName(QString());
        dialogo.SetDialogTitle(QStringLiteral("Exportar totales como archivo de excel"));
        dialogo.SetDefaultExt(QStringLiteral(".xls"));
        dialogo.SetFilter(QStringLiteral("Archivo de excel | *.xls"));
        dialogo.ShowSave();
        archivo = dialogo.FileName();
    } catch (const com::Error&) {
        return;  // a cancelled dialog
    }
    // An empty name or destinations that are not approved end the export without writing.
    if (archivo.isEmpty() || !AprobarDestinos({archivo}, QStringLiteral("Exportar totales"))) return;
    // A file that was not written is not offered to be opened: the error goes
    // to the error reporter instead.
    grdTotal->SaveToFile(archivo, grid::FileFormat::Spreadsheet, grid::SaveVisibleColumnsOnly | grid::SaveCaptions);
    // The pointer is reset before the question, since the click's work is done.
    ui::SetMousePointer(ui::vbDefault);
    if (ui::MsgBox(QStringLiteral("¿Desea visualizar la información exportada?"), ui::vbInformation | ui::vbYesNo,
                   QStringLiteral("Exportar totales")) == ui::vbYes)
        ui::AbrirDocumento(archivo);
}

}  // namespace qolta
