/*
 * Builds the search-results window: a read-only grid with a narrow leading column and two text
 * columns, code and description, which the caller fills. A double click or Enter hides the window
 * so that the caller can read the chosen row through CodigoSeleccionado. Esc unloads it instead.
 * Load binds it to a company through VincularAEmpresa and centres it.
 */
#include "shell/frmresultadobusqueda.h"

#include "shell/ayudantes.h"
#include "shell/empresadeventana.h"
#include "grid/grilla.h"
#include "ui/puntero.h"

#include <QVBoxLayout>

namespace qolta {

frmResultadoBusqueda::frmResultadoBusqueda() : ui::Formulario(QStringLiteral("frmResultadoBusqueda")) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Resultados de busqueda"));
    SetPintarEnCadaMuestra(true);

    grdResultadoBusq = new grid::Grilla(this);
    grdResultadoBusq->setObjectName(QStringLiteral("grdResultadoBusq"));
    grdResultadoBusq->SetEditable(false);
    grdResultadoBusq->SetAllowEdit(false);
    // Widths are in twips, as the fixed size below shows when it converts their sum. The leading
    // column sits at position 0, so Field0 and Field1 land at positions 1 and 2.
    grdResultadoBusq->Columns().At(0).SetWidth(330);
    const struct {
        const char* clave;
        QString titulo;
        int ancho;
    } columnas[] = {{"Field0", QStringLiteral("Codigo"), 1200}, {"Field1", QStringLiteral("Descripción"), 4200}};
    for (const auto& c : columnas) {
        grid::Column& col = grdResultadoBusq->Columns().Add(QString::fromLatin1(c.clave));
        col.SetCaption(c.titulo);
        col.SetDataType(com::VarType::String);
        col.SetWidth(c.ancho);
    }

    connect(grdResultadoBusq, &grid::Grilla::DblClick, this, &QWidget::hide);
    // Enter (13) is cleared to 0 so the grid does not act on it too. The window then only hides,
    // which keeps the current row for the caller.
    connect(grdResultadoBusq, &grid::Grilla::KeyPress, this, [this](grid::KeyPressArgs& args) {
        if (args.keyAscii != 13) return;
        args.keyAscii = 0;
        hide();
    });
    // Esc is caught on key release and unloads rather than hides, so a caller that reads
    // afterwards finds no chosen row.
    connect(grdResultadoBusq, &grid::Grilla::KeyUp, this, [this](grid::KeyArgs& args) {
        if (args.keyCode == 27) Descargar();
    });

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(grdResultadoBusq);
    // Room for the three columns and a vertical scroll bar.
    setFixedSize(grdResultadoBusq->TwipsToPixels(330 + 1200 + 4200 + 420), grdResultadoBusq->TwipsToPixels(3600));
}

QString frmResultadoBusqueda::CodigoSeleccionado() const {
    grid::Grilla& g = *grdResultadoBusq;
    const int fila = g.Row();
    // A row before 1, a row past the end, or a row of any type other than data all give "".
    if (fila < 1 || fila >= g.RowCount() || g.Rows().At(fila).Type() != grid::RowType::Data) return {};
    // Position 1 is Field0, the code column.
    return g.CellAt(fila, 1).Value().ToText();
}

void frmResultadoBusqueda::Load() {
    // Left open beside a panel, it lists that company's vouchers.
    VincularAEmpresa(*this);
    CentrarFormulario(*this);
}

void frmResultadoBusqueda::Paint() { ui::SetMousePointer(ui::vbDefault); }

}  // namespace qolta
