#pragma once
// Purchases or sales per province and imputation account over a range of
// months, the basis of the provincial gross-income tax: one grid group per
// province of the supplier (purchases) or customer (sales) with a row per
// account, the province's internal taxes as extra rows after them, and the
// group's subtotals in its footer; the grand total (amounts, VAT and internal
// taxes) in the status bar. A double click on a row opens the VAT book on the
// vouchers behind that province and account. The toolbar exports the grid
// ("ingbrutos.xls" in the program folder, then opened), prints the report
// (ImprimirIngBrutos), opens the help and closes the window. One instance,
// reached through ui::Ventana<frmIngBrutos>.
//
// The reports hub sets the kind (5 purchases, 6 sales; any other shows
// nothing) and the two dates (its pickers' short-date texts, of which only
// month and year count), then calls MostrarInforme or ImprimirInforme.
// Amounts are summed in whole cents.
//
// The grid, the status bar, the period caption and the printout all tell one
// read (InformeIngBrutos): a range refused or a read that fails leaves them
// all empty, and then nothing is printed; a range without vouchers leaves the
// grid and the status bar empty under its own caption.

#include "books/informeingbrutos.h"
#include "ui/formulario.h"

#include <QString>
#include <cstdint>
#include <optional>

class QAction;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QStatusBar;
class QToolBar;

namespace grid {
class Grilla;
}

namespace qolta {

class EmpresaDeVentana;

class frmIngBrutos : public ui::Formulario {
    Q_OBJECT
public:
    frmIngBrutos();

    void TipoDeInforme(std::int32_t valor) { tipo_ = valor; }
    std::int32_t TipoDeInforme() const { return tipo_; }
    // An empty text keeps the stored one.
    void FechaInicial(const QString& valor);
    void FechaFinal(const QString& valor);

    // Refreshes the labels and the grid from the kind and the dates; does
    // not show the window. A date text that reads as no date raises 13.
    void MostrarInforme();
    // MostrarInforme, then the print action; the window is not shown.
    void ImprimirInforme();

    // The net total of all provinces of the read shown (internal taxes
    // included, VAT not); 0 when the read found nothing or none is shown.
    double TotalProvincias() const;

    // Toolbar buttons: 2 "Exportar Excel", 3 "Imprimir", 4 "Ayuda", 5 "Salir".
    void tlb_ButtonClick(int indice);
    QAction* Boton(int indice) const { return indice >= 2 && indice <= 5 ? botones_[indice] : nullptr; }
    // The drill-down on the grid's current row.
    void grdIngBruto_DblClick();

    QToolBar* tlb = nullptr;
    QGroupBox* fraIngBruto[1] = {};
    // 0 the company, 1 the period caption.
    QLabel* lblIngBruto[2] = {};
    // Data columns 1 province (hidden), 2 account, 3 net, 4 VAT, 5 total,
    // 6 the account's code (hidden: the drill-down finds the account by it).
    grid::Grilla* grdIngBruto = nullptr;
    QStatusBar* staIngBruto = nullptr;
    QLabel* staPanel1 = nullptr;

protected:
    void Load() override;
    bool KeyUp(QKeyEvent& evento) override;

private:
    bool DatosInformeCorrectos();
    // Nothing of a read on screen: one blank row, no period caption, no
    // grand total.
    void Vaciar();
    void BuscarComprobantes(bool compra, const QString& periodo);
    void LlenarGrillaIngBrutos(const InformeIngBrutos& informe);
    void Imprimir();
    bool Compras() const { return tipo_ == 5; }

    std::int32_t tipo_ = 0;
    QString fechaInicial_;
    QString fechaFinal_;
    // The read the window shows; none after a refused range or a failed read.
    std::optional<InformeIngBrutos> informe_;
    QAction* botones_[6] = {};
    EmpresaDeVentana* empresa_ = nullptr;  // a child of the window
};

}  // namespace qolta
