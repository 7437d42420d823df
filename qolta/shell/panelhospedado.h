#pragma once
// The panel protocol of the VAT windows: each window hosts one instance of
// every panel of its book and forwards its toolbar buttons to the panel that
// is shown, as actions. A panel tells the host, after a save, whether its
// data passed its checks and was written. The panels are kept below the
// windows that host them: they reach their host only through HostDePaneles.

#include <QWidget>
#include <cstdint>

class QLineEdit;

namespace com {
class Error;
}

namespace qolta {

// What a hosted panel may ask of the window that holds it.
class HostDePaneles {
public:
    // The toolbar's idle state that fits the active panel.
    virtual void HabilitarNuevo() = 0;

protected:
    ~HostDePaneles() = default;
};

class PanelHospedado : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The action codes; there is no code 7.
    enum Accion : std::int32_t {
        kNuevo = 0,
        kGuardar = 1,
        kModificar = 2,
        kEliminar = 3,
        kImprimir = 4,
        kBuscar = 5,
        kCancelar = 6,
        kBuscarPorCuit = 8,
    };

    // Carries out the action; a code the panel does not handle is ignored.
    // The panel shows its own messages and reports its own errors: nothing
    // reaches the host.
    virtual void RealizarAccion(std::int32_t accion) { Q_UNUSED(accion); }

    // True when the panel's last save passed its checks and was written.
    bool DatosCorrectos() const { return datosCorrectos_; }

protected:
    // The toolbar of the window holding the panel back to its idle state;
    // nothing when the panel is not hosted.
    void HabilitarNuevoDelHost();
    // True when the panel's writes concern the sales book: the window that
    // holds it is named "FRMIVAVENTAS" (letter case ignored); any other name
    // means the purchase book.
    bool HospedadoEnVentas() const;

    // A save that failed: DatosCorrectos false, the error to the error
    // reporter under the tag; another program writing to the company's file
    // gets the in-use notice instead (AvisarEnUso).
    void FalloAlGuardar(const com::Error& e, const QString& etiqueta);

    bool datosCorrectos_ = false;
};

}  // namespace qolta
