#pragma once
// The reports hub: the one window from which the current company's books,
// reports, listings and exports are started. The user picks a report with an
// option button, adjusts the period text, the two dates and the print
// options, and presses "Mostrar" or "Imprimir"; the hub hands them to the
// window that owns the report, or prints one of its own template listings
// (supplier ranking, perceptions, totals by VAT rate) through the main
// window's report engine. One instance, reached through ui::Ventana<frmInformes>.
//
// The caption and the period box are set when the window loads; later clicks
// work on the main window's current company with the current text of the box.

#include "com/variant.h"
#include "ui/formulario.h"

#include <QString>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStatusBar;
class QToolBar;

namespace ui {
class DTPicker;
}

namespace qolta {

class EmpresaDeVentana;

class frmLibroIva;

class frmInformes : public ui::Formulario {
    Q_OBJECT
public:
    static constexpr int kOpciones = 18;

    frmInformes();

    // What other windows read: the period box as typed (the VAT book's
    // period filter, caption and template parameter), the dates of the two
    // pickers (the drafts' printout), the dot-matrix choice (the per-province
    // printout) and the body font typed for printouts.
    QString Periodo() const;
    com::DateTime FechaInicial() const;
    com::DateTime FechaFinal() const;
    bool ImpresionEnMatricial() const;
    QString FuenteInforme() const;

    // An option button's click: the toolbar's actions and the pickers that
    // the report uses.
    void optInformes_Click(int indice);
    // Toolbar buttons: 2 "Mostrar", 3 "Imprimir", 4 "Ayuda", 5 "Salir".
    void tlb_ButtonClick(int indice);
    QAction* Boton(int indice) const { return indice >= 2 && indice <= 5 ? botones_[indice] : nullptr; }

    QToolBar* tlb = nullptr;
    QGroupBox* fraInformes[2] = {};
    QRadioButton* optInformes[kOpciones] = {};
    QLabel* lblInformes[4] = {};
    QLineEdit* txtInformes = nullptr;
    ui::DTPicker* dteInformes[2] = {};
    // 0 "Configurar Impresora", 1 "Impresora matricial", 2 "Discriminar el IVA".
    QCheckBox* chkInformes[3] = {};
    QLineEdit* txtFuente = nullptr;
    QStatusBar* staInformes = nullptr;

protected:
    void Load() override;
    void Paint() override;
    bool KeyUp(QKeyEvent& evento) override;

private:
    void CargarImagenesBarra();
    void RestablecerFechas();
    void Despachar(int opcion, bool imprimir);
    void LibroIva(int tipo, bool imprimir);
    void ImprimirDeclaracionJurada();
    void IVAPorCliente(bool imprimir);
    void TotalesXLetra(bool compra, bool imprimir);
    void PorProvincias(int tipo, bool imprimir);
    void MostrarRankingProveedores();
    void MostrarListadoPercepciones(bool ingresosBrutos);
    void MostrarTotalesPorAlicuota(bool compras);

    QAction* botones_[6] = {};
    EmpresaDeVentana* empresa_ = nullptr;  // a child of the window
};

}  // namespace qolta
