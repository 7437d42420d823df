#pragma once
// The diesel-tax credit sheet: one row per purchase invoice with the litres
// of diesel it covers; each row's credit is the litres times the rate per
// litre typed in the rate box, kept unrounded (12,5 l at 0,15 give 1,875)
// and shown in the grid's number form; the total of the credits is rounded
// once, to the cent. The sheet is totalled, printed as
// a listing, saved to a "|"-separated text file and loaded back from one. It
// touches no database, and the rate is kept nowhere.
//
// Hosted in the purchase VAT window only, as "pnlGasoil": the host enables
// just its save (the sheet to a file) and search (a sheet from a file)
// buttons while this panel is shown.
//
// The file holds one line per row: invoice number, litres and credit. An
// invoice number may not hold "|" or a line break, and only a file whose
// every line is such a row loads: a file from elsewhere never shifts the
// sheet's columns.

#include "shell/panelhospedado.h"

#include <QString>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace grid {
class Grilla;
struct BeforeEditArgs;
struct EditKeyPressArgs;
struct ValidateEditArgs;
}  // namespace grid

namespace printer {
class Printer;
}

namespace qolta {

class PanelGasoil : public PanelHospedado {
    Q_OBJECT
public:
    explicit PanelGasoil(QWidget* parent = nullptr);

    // 0 and 6 clear the sheet, 1 saves it to a file, 5 loads one; the other
    // codes do nothing. A cancelled file dialog ends the action silently.
    void RealizarAccion(std::int32_t accion) override;

    // The panel's own buttons: 0 total, 1 clear, 2 total and print.
    void btnGasoil_Click(int indice);

    // The sum of the unrounded credits of the rows with an invoice number,
    // rounded once and shown in lblGasoil[2] with two decimals.
    void Totalizar();
    // One empty row and no total; the rate stays.
    void LimpiarGrilla();
    // The listing on the system printer, in centimetres.
    void ImprimirListadoGasoil();

    QGroupBox* fraGasoil;
    // 0 "Tasa:", 1 "Total:", 2 the total.
    QLabel* lblGasoil[3] = {};
    // The rate per litre as typed, with the decimal comma.
    QLineEdit* txtGasoil;
    // 1 invoice number, 2 litres, 3 credit (written by the panel only).
    grid::Grilla* grdGasoil;
    QPushButton* btnGasoil[3] = {};
    QStatusBar* staGasoil;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void grdGasoil_BeforeEdit(grid::BeforeEditArgs& args);
    void grdGasoil_ValidateEdit(grid::ValidateEditArgs& args);
    void grdGasoil_AfterColUpdate(int fila, int col);
    void grdGasoil_EditKeyPress(grid::EditKeyPressArgs& args);
    void CalcularCredito(int fila);

    void GuardarPlanilla();
    void CargarPlanilla();
    // The file chosen in the program's shared dialog; "" when cancelled.
    QString ElegirArchivo(bool guardar);

    void ImprimirEncabezado(printer::Printer& pr);
    void ImprimirPie(printer::Printer& pr);
    // Footer, new page and header when the next `alto` centimetres would
    // reach the footer.
    void SaltarPaginaSiHaceFalta(printer::Printer& pr, double alto);
};

}  // namespace qolta
