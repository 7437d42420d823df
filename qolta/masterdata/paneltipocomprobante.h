#pragma once
// The voucher types of the current company (table TiposDeComprobantes of the
// company database): added and renamed, never deleted and never renumbered,
// since the books give fixed meanings to some type numbers. Hosted last in
// the list bar of both VAT windows as "pnlTipoComp"; the host forwards its
// toolbar as actions. After each write the entry panel of the host window
// lists the types again, so the new description can be chosen at once. A
// save acts only on the type as it was read: one another desk renamed since
// is refused, naming the change.

#include "masterdata/escrituramaestra.h"
#include "shell/panelhospedado.h"

#include <QString>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;

namespace grid {
class Grilla;
}

namespace qolta {

class PanelTipoComprobante : public PanelHospedado {
    Q_OBJECT
public:
    explicit PanelTipoComprobante(QWidget* parent = nullptr);

    // 0 new, 1 save, 2 modify, 3 delete (refused), 5 search, 6 cancel; 4
    // print does nothing.
    void RealizarAccion(std::int32_t accion) override;

    // Loads the grid's current row into the fields (a double click).
    void grd_DblClick();

    // 0 the edit frame, 1 the search results.
    QGroupBox* fraImputacion[2] = {};
    // 0 and 1 captions; 2 the number of the type shown or being added.
    QLabel* lbl[3] = {};
    QLineEdit* txt;
    grid::Grilla* grd;
    QStatusBar* stbarImputaciones;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AccionNuevo();
    void AccionModificar();
    void AccionGuardar();
    // The highest number plus one, 1 on an empty table, 0 when it fails.
    std::int32_t CodigoNuevoTipo();
    bool DatosImputacionesCorrectos();
    void AgregarRegistro();
    void ActualizarRegistro();
    void RecargarTiposDeEntrada();
    void AccionBuscar(bool silenciosa);
    void MostrarUltimoTipoCargado();
    // The type of that number, read and shown; false when none has it.
    bool MostrarTipo(const QString& numero);
    void CargarTipo(const RegistroLeido& tipo);

    bool modificando_ = false;  // the save updates the type shown, else inserts
    RegistroLeido leido_;       // the type shown, as stored (or as the grid gave it) when it was read
    RegistroLeido mostrado_;    // the type shown, as its fields gave it then
};

}  // namespace qolta
