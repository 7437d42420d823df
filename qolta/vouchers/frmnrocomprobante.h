#pragma once
// "Comprobantes faltantes": the numbers missing between the stored sales
// vouchers of one voucher type in the main window's open period, listed and
// printed. Shown modally; it writes nothing.
//
// Types 1 to 4 are walked by letter and point of sale, types 7 and 8 as one
// running number; other types list nothing. A number is read as the entry
// panel stores it (letter, four-digit point of sale, number) or as the
// modification window may ("A-0001-00000123"), each row by its own form; a
// sales range "a/b" stands for every number from a to b. Rows are walked in
// number order; a number stored twice is passed over. A number that reads
// neither way stops the search with the "Comprobantes con distinto formato"
// notice. A run of more than a thousand missing numbers is listed as one
// line "first a last"; the count still counts each.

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
    // The result lines; nothing when a number reads in no known form.
    static std::optional<QStringList> ListarFaltantesPorPuntoDeVenta(const QStringList& numeros);
    static std::optional<QStringList> ListarFaltantesTique(const QStringList& numeros);
    void ImprimirNrosFaltantes();

    TeclaAltAlSoltar teclaAlt_;
};

}  // namespace qolta
