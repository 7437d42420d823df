#pragma once
// "Comprobantes faltantes": the numbers missing between the stored sales
// vouchers of one voucher type in the main window's open period, listed and
// printed. Shown modally; it writes nothing.
// The numbers are read and walked by NumerosFaltantes.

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

class NumerosFaltantes;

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
    // The result lines of the type's stored numbers in the open period;
    // nothing after a failure (reported).
    std::optional<QStringList> NrosComprobantes(NumerosFaltantes& faltantes);
    void BuscarNrosCompFaltante();
    void ImprimirNrosFaltantes();

    TeclaAltAlSoltar teclaAlt_;
};

}  // namespace qolta
