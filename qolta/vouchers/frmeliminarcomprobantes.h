#pragma once
// "Eliminar Comprobantes": deletes the sales and/or purchase vouchers of one
// period of the selected company, with their amount rows, then compacts the
// company's database. Shown modeless. A voucher belongs to a period by its
// stored `Periodo`, not by its date.
//
// Each book is asked for before anything is deleted; the books confirmed go
// in one transaction, so a failure deletes nothing. A No to the purchases
// after a Yes to the sales deletes the sales alone and ends there (no
// compaction, no message). A compaction that fails leaves the database as it
// was and the company connection open, and says so.
//
// The window cannot be moved: it has no title bar of the window manager's,
// and shows its caption and fixed border itself.

#include "ui/formulario.h"

#include <QString>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QToolBar;

namespace ui {
class DTPicker;
}

namespace qolta {

class frmEliminarComprobantes : public ui::Formulario {
    Q_OBJECT
public:
    frmEliminarComprobantes();

    enum Boton { kEliminar = 2, kAyuda = 3, kSalir = 4 };
    // A toolbar button by its index, as a click. After Eliminar, whatever its
    // outcome, both check boxes are clear.
    void tlb_ButtonClick(int indice);

    QToolBar* tlb;
    QAction* botones[kSalir + 1] = {};
    // 0 "&Período:", 2 "Empresa:", 3 the company's name; 1 is not used.
    QLabel* lblEliminarComprobante[4] = {};
    ui::DTPicker* dteEliminarComprobantes;
    // 0 the sales vouchers, 1 the purchase vouchers.
    QCheckBox* chkEliminarComprobantes[2] = {};
    // The fixed border and, at its top, the caption.
    QFrame* marco = nullptr;
    QLabel* lblTitulo = nullptr;

protected:
    void Load() override;
    bool KeyUp(QKeyEvent& evento) override;

private:
    void EliminarComprobantes();
    bool DatosCorrectos(const QString& periodo);
    // Deletes the headers of the period in each table, in one transaction.
    static void BorrarComprobantes(const QStringList& tablas, const QString& periodo);
};

}  // namespace qolta
