#pragma once
// "Exportar importes de cuenta de imputación": the retentions or perceptions
// that the current company suffered in one period, as booked to one purchase
// imputation account, written into the import file of one of four tax
// applications (SIFERE, Córdoba, Buenos Aires, SIAP I.V.A.) through the
// writers of exports/siap.h. The reports hub hands it the period and shows it
// modally; it stays open for further exports until "Salir". It writes nothing
// to the database.
//
// "Exportar" checks, in this order, stopping at the first that fails: an
// application chosen; an account chosen (the combo's text names one of its
// entries); a period typed (an empty box does nothing, silently), as
// "mm-aaaa"; the regime code for I.V.A.; a three-digit jurisdiction for
// SIFERE; a file name that is a plain name in the chosen folder. Then it
// reads the voucher-header VAT perceptions and the amount rows of the account
// and period (the account matched by its whole name, the period by its whole
// text) and hands both to the writer. A voucher whose line would not fit the
// layout is named in a notice and nothing is written; any other failure goes
// to the error reporter. Either way an earlier file of that name stays as it
// was.

#include "ui/formulario.h"

#include <QString>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;

namespace ui {
class DirListBox;
class DriveListBox;
}  // namespace ui

namespace qolta {

class frmExportPercep : public ui::Formulario {
    Q_OBJECT
public:
    frmExportPercep();

    // The period box's text ("mm-aaaa", as the hub passes it).
    void PeriodoVentas(const QString& strValor);

    enum Boton { kExportar = 2, kSalir = 3 };
    // Entries of the "Aplicativo" list, by position.
    enum Aplicativo { kSifere = 0, kCordoba = 1, kBuenosAires = 2, kIva = 3 };

    // A toolbar button by its index, as a click: "Exportar" runs the export,
    // any other closes the window.
    void tlb_ButtonClick(int indice);
    QAction* Boton(int indice) const { return indice == kExportar || indice == kSalir ? botones_[indice] : nullptr; }

    QToolBar* tlb;
    // 0 "Período:", 1 "Nombre archivo:", 2 "Imputación:", 3 "Aplicativo:",
    // 4 "Jurisdicción:" / "Cód.Regimen:".
    QLabel* lblExport[5] = {};
    // 0 the period, 1 the file name, 2 the jurisdiction or regime code.
    QLineEdit* txtExport[3] = {};
    // 0 the imputation account, 1 the target application.
    QComboBox* cboExport[2] = {};
    // 0 "Percepción", 1 "Retención".
    QRadioButton* opt[2] = {};
    QGroupBox* fraExport;
    ui::DriveListBox* drvExport;
    ui::DirListBox* dirExport;

protected:
    void Load() override;
    bool KeyDown(QKeyEvent& evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CargarImagenesBarra();
    void BuscarComprobantesDeCompra(int aplicativo);
    // The folder list's folder and the file name (the typed one, or
    // "ImportesExp_" + period + ".txt"), one "\" between them.
    QString RutaArchivoExportacion() const;

    QAction* botones_[kSalir + 1] = {};
};

}  // namespace qolta
