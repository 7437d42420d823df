#pragma once
// "Totales de compras (ventas) por letra de comprobante": the net taxed amount
// and the registered-taxpayer VAT of one period of the purchases or the sales
// book, in total and split by voucher letter (the first character of the
// voucher number), printed straight on the system printer. One instance,
// reached through ui::Ventana<frmTotalesXLetra>; the reports hub hands it the
// book, the company and the period, asks for the totals, then shows it.

#include "ui/formulario.h"

#include <QString>
#include <cstdint>

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;

namespace grid {
class Grilla;
}

namespace qolta {

class EmpresaDeVentana;

class frmTotalesXLetra : public ui::Formulario {
    Q_OBJECT
public:
    frmTotalesXLetra();

    // True the purchases book, false the sales book; sets the caption.
    void Compra(bool compra);
    void IdEmpresa(std::int32_t codigo) { idEmpresa_ = codigo; }
    void PeriodoEmpresa(const QString& periodo) { periodo_ = periodo; }
    void NombreEmpresa(const QString& nombre) { nombreEmpresa_ = nombre; }

    // The totals of the book and period handed over: the two boxes and one
    // row per run of vouchers whose numbers begin with the same letter (case
    // ignored), captioned with the letter of the run's first voucher. Only
    // net taxed rows count. Errors reach the caller, and leave the boxes and
    // the grids empty (so that nothing is printed).
    void BuscarTotalesXLetra();
    // Both boxes hold a total: there is a page to print.
    bool HayTotales() const;
    // Prints the boxes and grids as they stand; nothing when a box is empty.
    // Errors are reported here (tag "ImprimirTotalesXLetra"), the job discarded.
    void ImprimirTotalesXLetra();

    // Toolbar buttons: 2 "Imprimir", 3 "Ayuda", 4 "Salir".
    void tlb_ButtonClick(int indice);

    QToolBar* tlb = nullptr;
    // 0 "Total IVA inscripto:", 6 "Total Neto Gravado:".
    QLabel* lblIva[7] = {};
    // 0 the VAT total, 1 the net taxed total.
    QLineEdit* txtIVA[2] = {};
    // 0 net taxed per letter, 1 VAT per letter.
    grid::Grilla* grd[2] = {};

protected:
    void Load() override;

private:
    QAction* botones_[5] = {};
    bool compra_ = true;
    std::int32_t idEmpresa_ = 0;
    QString periodo_;
    QString nombreEmpresa_;
    EmpresaDeVentana* empresa_ = nullptr;  // a child of the window
};

}  // namespace qolta
