// The voucher entry panel's checking half: the counterpart lookup of the code
// box, the searches by name and CUIT, the period search of a voucher number
// and the check that runs before a voucher is stored.
#include "vouchers/panelivacompras.h"

#include "ado/connection.h"
#include "ado/jetsql.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/registry.h"
#include "shell/ayudantes.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/frmresultadobusqueda.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "tessel/beegrid.h"
#include "ui/dtpicker.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"
#include "vouchers/ayudantescomprobantes.h"
#include "vouchers/comprobantes.h"

#include <QLabel>
#include <QLineEdit>

namespace qolta {
// Import clearances (DespachoImportacion) carry no number of their own.
using namespace tipocomprobante;

// ---- the counterpart of the code box ----------------------------------------------

bool PanelIVACompras::BuscarContraparteDelCodigo(bool precargar) {
    const QString codigo = txtIVA[2]->text();
    try {
        if (codigo.isEmpty()) {
            lblIva[5]->clear();
        } else {
            if (!BuscarDatosProveedor(precargar)) return false;
            // The rates of the counterpart just found, always: the VAT
            // computed for its rows must not use the former one's.
            if (!lblIva[5]->text().isEmpty()) {
                compra_ ? BuscarTasasProveedor() : BuscarTasasEmpresa();
                // The rows typed for another counterpart are computed for this one.
                RecalcularParaContraparte();
            }
        }
        codigoBuscado_ = codigo;
        return true;
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("txtIva_LostFocus(2)"));
        return false;
    }
}

bool PanelIVACompras::BuscarDatosProveedor(bool precargar) {
    try {
        // A box that holds no number names no counterpart, and the label must
        // not go on showing the last one.
        if (!EnteroSQL(txtIVA[2]->text())) {
            lblIva[5]->clear();
            return true;
        }
        ui::SetMousePointer(ui::vbArrowHourglass);
        CalcularMontoTotal();
        const std::optional<DatosContraparte> contraparte =
            BuscarDatosContraparte(compra_, txtIVA[2]->text(), ConexionDeVentana(*this));
        if (!contraparte) {
            // Not found: the position of the last counterpart stays; the empty
            // label is what refuses the voucher.
            lblIva[5]->clear();
        } else {
            const QString mostrada = lblIva[5]->text();
            if (txtIVA[2]->text() != codigoBuscado_)
                contraparteReemplazada_.clear();
            else if (!mostrada.isEmpty() && mostrada != contraparte->descripcion && contraparteReemplazada_.isEmpty())
                contraparteReemplazada_ = mostrada;
            posicionIVAProveedor_ = contraparte->posicionIVA;
            lblIva[5]->setText(contraparte->descripcion);
            const std::int32_t codigo = txtIVA[2]->text().trimmed().toInt();
            if (compra_ && !precargar) {
                // The amounts in the grid are now this supplier's.
                proveedorPrecargado_ = codigo;
            } else if (compra_ && PuedePrecargar(codigo)) {
                proveedorPrecargado_ = codigo;
                BuscarUltComprobanteCargado(proveedorPrecargado_);
            }
        }
        ui::SetMousePointer(ui::vbDefault);
        return true;
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("BuscarDatosProveedor"));
        return false;
    }
}

bool PanelIVACompras::PuedePrecargar(std::int32_t codigoProveedor) const {
    if (codigoProveedor != proveedorPrecargado_) return true;
    for (int fila = 1; fila <= grdImporte->DataRowCount(); ++fila) {
        const com::Variant importe = grdImporte->CellAt(fila, 1).Value();
        if (!importe.IsNull() && !importe.IsEmpty() && importe.CDbl() != 0) return false;
    }
    return true;
}

// ---- searches ---------------------------------------------------------------------

void PanelIVACompras::BuscarProveedorPorDescripcion() {
    BuscarContraparte(QStringLiteral("Buscar por nombre"), QStringLiteral("razonsocial"),
                      QStringLiteral("BuscarProveedorPorDescripcion"));
}

void PanelIVACompras::BuscarProveedorPorCUIT() {
    BuscarContraparte(QStringLiteral("Buscar por C.U.I.T."), QStringLiteral("CUIT"), QStringLiteral("BuscarProveedorPorCUIT"));
}

void PanelIVACompras::BuscarContraparte(const QString& titulo, const QString& columna, const QString& etiqueta) {
    // The search lists the current company's counterparts.
    if (!EmpresaDeVentanaVigente(*this)) return;
    const QString codigo = BuscarCodigoContraparte(compra_, titulo, columna, etiqueta);
    if (codigo.isEmpty()) return;
    PonerTotal(*txtIVA[2], codigo, kLargoCodigoContraparte);
    // Chosen from the list as it is now: its lookup names no change.
    codigoBuscado_.clear();
}

void PanelIVACompras::BuscarPeriodoComprobante() {
    try {
        const QString numero = ui::InputBox(QStringLiteral("Ingrese el número de comprobante a buscar"), QStringLiteral("Buscar Periodo"));
        if (numero.isEmpty()) return;
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        // The number typed is found as it stands: a % or _ in it matches only itself.
        rs.Open((compra_ ? QStringLiteral("SELECT nrocomprobante,periodo FROM facturascompras WHERE nrocomprobante")
                         : QStringLiteral("SELECT nrocomprobante,periodo FROM facturasventas WHERE nrocomprobante")) +
                    ado::jet::LikeCondition(numero, true, true),
                ConexionDeVentana(*this), ado::adOpenForwardOnly, ado::adLockReadOnly);
        rs.SetActiveConnection(nullptr);
        if (rs.Eof()) {
            ui::MsgBox(QStringLiteral("No se ha encontrado un comprobante con el número ingresado.") + ui::vbCrLf +
                           QStringLiteral("Para mejorar la búsqueda solo ingrese los últimos números del mismo."),
                       ui::vbInformation, QStringLiteral("Comprobante no encontrado"));
            return;
        }
        frmResultadoBusqueda& resultado = ui::Ventana<frmResultadoBusqueda>::Instancia();
        auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
        bee->SetGrillaDestino(resultado.grdResultadoBusq);
        bee->LlenarGrillaConRecordset(rs);
        // Left open beside the panel: the user reads the periods while typing.
        resultado.Mostrar();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelIVACompras_BuscarPeriodoComprobante"));
    }
}

// ---- the check before a save --------------------------------------------------------

bool PanelIVACompras::DatosComprobanteCorrecto() {
    try {
        // "Siguiente comprobante" and Alt+S leave the focus in the date box:
        // a date typed there is checked as typed.
        if (!FechaTecleadaCorrecta(*dteIVACompras)) return false;
        if (idTipoComprobante_ != DespachoImportacion && txtIVA[13]->text().trimmed().isEmpty()) {
            AvisarNumeroEnBlanco();
            txtIVA[13]->setFocus();
            return false;
        }
        const QString numero = NumeroComprobante();
        const std::optional<QString> codigo = EnteroSQL(txtIVA[2]->text());
        if (!codigo) com::Raise(com::err::TypeMismatch, QStringLiteral("DatosComprobanteCorrecto"));
        const std::int32_t idContraparte = codigo->toInt();

        Comprobantes reglas;
        reglas.SetCompra(compra_);
        try {
            if (!reglas.DatosComprobanteCorrecto(numero, idTipoComprobante_, EmpresaActual().posicionIVA, posicionIVAProveedor_,
                                                 dteIVACompras->Value().Date(), idContraparte)) {
                txtIVA[11]->setFocus();
                return false;
            }
        } catch (const com::Error& e) {
            if (!AvisarRechazoDeReglas(e)) throw;
            if (e.Number() == com::err::FechaFueraDePeriodo)
                dteIVACompras->setFocus();
            else
                txtIVA[11]->setFocus();
            return false;
        }

        // Last: a code that names no counterpart (the lookup left the label
        // empty). Until then the rules judge the letter by the position of
        // the counterpart last found; whatever they pass, this refuses it,
        // and the save itself stores no voucher of a counterpart not stored.
        if (lblIva[5]->text().isEmpty()) {
            AvisarContraparteInexistente(compra_);
            txtIVA[2]->setFocus();
            return false;
        }
        return true;
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelIVACompras-DatosComprobanteCorrecto"));
        return false;
    }
}

}  // namespace qolta
