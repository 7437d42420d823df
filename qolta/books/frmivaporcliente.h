#pragma once
// "Ventas por responsabilidad de los clientes": the sales of one period of the
// current company, grouped by the customers' VAT category and, inside each
// category, by imputation account, with net, VAT and total per account and a
// footer per category; printed through Tessel's grid printer. One instance,
// reached through ui::Ventana<frmIVAPorCliente>; the reports hub hands it the
// period, asks it to search, then shows it or prints it.

#include "ui/formulario.h"

#include <QString>

class QAction;
class QGroupBox;
class QLabel;
class QToolBar;

namespace grid {
class Grilla;
}

namespace qolta {

class EmpresaDeVentana;

class frmIVAPorCliente : public ui::Formulario {
    Q_OBJECT
public:
    frmIVAPorCliente();

    // The period to search ("mm-aaaa", compared for equality); the labels
    // show it and the main window's current company name.
    void PeriodoEmpresa(const QString& periodo);
    // Fills the grid for the stored period. Errors are reported here (tag
    // "BuscarMontosIVA"); the grid is then left empty.
    void BuscarMontosIVA();
    // Prints the grid as it stands and ends the print job; a period without
    // sales prints its empty grid, but a search that failed prints nothing:
    // its period was never read. Errors reach the caller, the job discarded.
    void ImprimirMontosIVA();

    // Toolbar buttons: 2 "Imprimir", 3 "Salir".
    void tlb_ButtonClick(int indice);

    QToolBar* tlb = nullptr;
    QGroupBox* fraIVA = nullptr;
    // 0 the company name, 1 the period.
    QLabel* lblIVA[2] = {};
    grid::Grilla* grdIVA = nullptr;

protected:
    void Load() override;

private:
    QAction* botones_[4] = {};
    QString periodo_;
    EmpresaDeVentana* empresa_ = nullptr;  // a child of the window
    // The grid holds the read of the period shown (rows or none).
    bool leido_ = false;
};

}  // namespace qolta
