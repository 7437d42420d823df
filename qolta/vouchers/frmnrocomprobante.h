#pragma once
// "Comprobantes faltantes": the numbers missing between the stored sales
// vouchers of one voucher type in the main window's open period, listed and
// printed. Shown modally; it writes nothing.
//
// Types 1 to 4 are walked by letter and point of sale, types 7 and 8 as one
// running number; other types list nothing. The rows are walked in the text
// order of their numbers, and how a number is read is decided once, from the
// first one: as the entry panel stores it (letter, four-digit point of sale,
// eight-digit number) or with separators ("A-0001-00000123"). A number's
// value is that of its leading digits; a sales range "a/b" stands for every
// number from a to b. Where a group begins its number must be wholly
// numeric: mixed layouts stop the search with the "Comprobantes con distinto
// formato" notice, the lines found so far staying listed. A number below the
// one expected (stored twice, or out of order) is passed over. Every missing
// number has a line of its own, but for a gap too large to list (a mistyped
// number), which is one line "first a last"; the count counts each.

#include "shell/ayudantes.h"
#include "ui/formulario.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStatusBar;
class QToolBar;

namespace qolta {

class frmNroComprobante : public ui::Formulario {
    Q_OBJECT
public:
    frmNroComprobante();

    enum Boton { kBuscar = 2, kImprimir = 3, kAyuda = 4, kSalir = 5 };
    // A toolbar button by its index, as a click.
    void tlb_ButtonClick(int indice);

    // The result list's lines, in order.
    QStringList Lineas() const;

    QToolBar* tlb;
    QAction* botones[kSalir + 1] = {};
    QGroupBox* fraNumero;
    // 0 "Tipo Comp:", 1 "Letra Comp:".
    QLabel* lblNumero[2] = {};
    QComboBox* cboNumero;
    QLineEdit* txtNumero;
    QListWidget* lstNumero;
    QStatusBar* staNroComprobante;

protected:
    void Load() override;
    bool KeyDown(QKeyEvent& evento) override;
    bool KeyUp(QKeyEvent& evento) override;

private:
    // The stored numbers of the type in the open period, in stored order;
    // nothing after a failure (reported).
    std::optional<QStringList> NrosComprobantes(std::int32_t tipo);
    void BuscarNrosCompFaltante();
public:
    // The result lines of the stored numbers of a search: by letter and
    // point of sale (invoices) or by point of sale alone (tickets and daily
    // closes), each group walked in numeric order. Nothing when a number
    // cannot be read: its text goes into `ilegibles`.
    static QStringList ListarFaltantes(const QStringList& numeros, bool porLetra, QStringList& ilegibles);

private:
    void ImprimirNrosFaltantes();

    TeclaAltAlSoltar teclaAlt_;
};

}  // namespace qolta
