#pragma once
// The VAT rates of the current company (table Tasas of the company
// database): created, renamed or given a new percentage, deleted, searched
// by name and listed. Hosted third in the list bar of both VAT windows as
// "pnlTasas"; the host forwards its toolbar as actions. Works on the company
// connection only. Other panels list a new or renamed rate when they next
// fill their lists; a deleted one is told to the program (TasaEliminada), so
// that no open rate list keeps offering it.
//
// The edit frame is enabled only between new or modify and a stored save
// or cancel. Writes go through Pelmora's ActividadesABM; after each write the
// last search of the shared search prompt runs again without the prompt.
//
// A rate that imputation accounts or suppliers still name is not deleted:
// their VAT would silently become 0. That test and the delete run together
// after the question, so that a rate another desk gives to an account
// meanwhile stays. An update writes only what its user changed, and an
// update or a delete acts only on the rate as it was read.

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

namespace com {
class Error;
}

namespace qolta {

class PanelTasas : public PanelHospedado {
    Q_OBJECT
public:
    explicit PanelTasas(QWidget* parent = nullptr);

    // 0 new, 1 save, 2 modify, 3 delete, 4 print, 5 search, 6 cancel.
    void RealizarAccion(std::int32_t accion) override;

    // Loads the grid's current row into the fields (a double click).
    void grdTasas_DblClick();

    QGroupBox* fraTasas;
    // 1 the description, 2 the alícuota; element 0 is unused.
    QLineEdit* txtTasas[3] = {};
    // 0 (hidden) the IdTasa of the rate shown, "" until one is shown.
    QLabel* lblTasas[3] = {};
    grid::Grilla* grdTasas;
    QStatusBar* staTasas;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MostrarUltimaTasaCargada();
    // The rate of that id as stored; false when there is none.
    bool MostrarTasa(const QString& idTasa);
    void CargarTasa(const RegistroLeido& tasa);
    // Description and alícuota as they go into SQL (the alícuota as typed
    // when it is no number).
    ValoresSQL ValoresTasa() const;
    void AccionNuevo();
    void AccionModificar();
    void AccionCancelar();
    void AccionGuardarTasa();
    // The checked alícuota as it goes into SQL; nothing when a check failed
    // (its message shown and the focus in its box).
    bool InformacionTasaValida(QString& alicuotaSQL);
    void GuardarInformacionTasa(const QString& alicuotaSQL);
    void ActualizarInformacionTasa(const QString& alicuotaSQL);
    // After a stored insert or update: the silent search, the frame closed.
    void TrasEscribir();
    void AvisarDescripcionDuplicada();
    // The rate changed since it was read: said, and shown as it is now.
    void RechazarCambioAjeno(const QString& texto, const QString& idTasa);
    void FalloAlEscribir(const com::Error& e, const QString& etiqueta);
    void AccionEliminarTasa();
    // The message that tells why the rate cannot go; "" when nothing names it.
    QString UsosDeTasa(const QString& idTasa);
    void BuscarTasaPorDescripcion(bool silenciosa);
    void ImprimirListado();

    bool modificando_ = false;  // the save updates the rate shown, else inserts
    RegistroLeido leido_;       // the rate shown, as stored (or as the grid gave it) when it was read
    RegistroLeido mostrado_;    // the rate shown, as its fields gave it then
};

}  // namespace qolta
