#pragma once
// News that one window gives and others act on, where the one that gives it
// must not know who listens: the windows that care connect to the one
// instance. Every signal is delivered at once, in the sender's call.

#include <QObject>

namespace qolta {

class Avisos : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The current company became another one (or none), or its name or
    // period changed. The main window says so.
    void EmpresaActualCambiada();
    // A panel hosted in the sales window (ventas) or in the purchase window
    // changed the company's imputation accounts: that window's entry panel
    // lists them again.
    void CuentasCambiadas(bool ventas);
    // A panel of either window changed the voucher types, which both books
    // share: both windows' entry panels list them again.
    void TiposDeComprobanteCambiados(bool ventas);
    // The rate panel deleted a VAT rate of the company. A rate list filled
    // before still offers it, and an account or supplier saved with it would
    // name no rate, its VAT then read as 0: every open rate list is filled
    // again. A new or renamed rate needs no such news: a list without it, or
    // with its old name, stores no wrong rate (the name stands for its id).
    void TasaEliminada();
    // The voucher modification window stored, or tried to store, a change of
    // a voucher: an open VAT book shows its report again.
    void ComprobanteModificado();
};

// The one instance.
Avisos& AvisosDelPrograma();

}  // namespace qolta
