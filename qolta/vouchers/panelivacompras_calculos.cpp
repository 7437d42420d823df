// The computing half of the voucher entry panel: each amount row's VAT from
// its account's rate and the two VAT positions, the splits of a voucher total
// by calculation mode, the totals boxes, and the counterpart's rates.
//
// Every computed amount enters its cell rounded to cents. A split rounds its
// parts and leaves to the last one what the total still holds, so the parts
// always add up to the total typed, to the cent.

#include "vouchers/panelivacompras.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "shell/ayudantes.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "shell/imputaciones.h"
#include "vouchers/comprobantes.h"
#include "vouchers/importesdelcomprobante.h"

#include <QLineEdit>
#include <iterator>

namespace qolta {
namespace {


using namespace tipoimporte;
// Data columns of the amount grid.
using P = PanelIVACompras;

// Calculation modes (the option buttons).
constexpr int kTotalesComunes = 1;
constexpr int kTotalesEspeciales = 2;
constexpr int kCigarrillos = 3;

// VAT positions the row rules name.
constexpr int kNoInscripto = 3;
constexpr int kInscripto = 4;

using namespace tipocomprobante;

// A cell or box as a number: empty, Null or a text that is no number count 0,
// as the system leaves a value it cannot convert.
double Numero(const com::Variant& v) {
    if (v.IsEmpty() || v.IsNull()) return 0;
    if (v.IsText()) return loc::ParseNumber(v.TextValue()).value_or(0);
    return v.CDbl();
}

double Valor(grid::Grilla& g, int fila, int col) { return Numero(g.CellAt(fila, col).Value()); }

void PonerImporte(grid::Grilla& g, int fila, int col, double importe) {
    g.CellAt(fila, col).SetValue(com::Variant(com::Redondear(importe)));
}

void PonerTipo(grid::Grilla& g, int fila, Codigo tipo) { g.CellAt(fila, P::kTipoImporte).SetValue(com::Variant(int(tipo))); }

// The row becomes a net-taxed row with its VAT.
void FilaNeta(grid::Grilla& g, int fila, double neto, double iva) {
    PonerImporte(g, fila, P::kImporte, neto);
    PonerImporte(g, fila, P::kIvaInscripto, iva);
    PonerTipo(g, fila, NetoGravado);
}

// The net a total holds at that rate, in cents.
double NetoDeTotal(double total, double tasa) { return com::Redondear(total / (tasa / 100 + 1)); }

[[noreturn]] void DivisionPorCero() { com::Raise(com::err::DivisionByZero); }

// The current company; without one position 0 and code 0, which match no
// rule and no rates.
int PosicionIVAEmpresa() { return EmpresaActual().posicionIVA; }

std::int32_t CodigoEmpresaActual() { return EmpresaActual().codigo; }

// A total split into the row's net and VAT, and the row of its rest (see
// FilaDelResto) holding what is left of it, as internal tax at rate 0. A
// rest row kept from an earlier split of the row holds 0 when nothing is
// left now; a fresh one stays empty.
void PartirConResto(grid::Grilla& g, int fila, int filaResto, double neto, double iva, double resto) {
    FilaNeta(g, fila, neto, iva);
    if (resto > 0) {
        PonerImporte(g, filaResto, P::kImporte, resto);
        PonerTipo(g, filaResto, ImpuestoInterno);
        g.CellAt(filaResto, P::kTasa).SetValue(com::Variant(0.0));
    } else if (!g.CellAt(filaResto, P::kImporte).Value().IsEmpty()) {
        PonerImporte(g, filaResto, P::kImporte, 0);
    }
}

}  // namespace

// ---- totals ---------------------------------------------------------------------

void PanelIVACompras::CalcularMontoTotal() {
    try {
        ui::RelojArena reloj;
        // The rows read as the save reads them: a row it would not store
        // counts nowhere, and the internal tax's account is the row's.
        const ImportesDelComprobante importes = ImportesDeLaGrilla();
        cuentaImpuestoInterno_ = importes.cuentaImpuestoInterno;
        const cifras::Cifras c = importes.Cifras();
        const std::pair<int, std::int64_t> cajas[] = {{3, c.netoGravado},   {4, c.exento},         {5, c.impuestoInterno},
                                                      {6, c.ivaInscripto},  {7, c.ivaNoInscripto}, {8, c.retenciones},
                                                      {9, c.Percepciones()}, {10, c.Total(cifras::kTotalDelPanel)}};
        for (const auto& [caja, centavos] : cajas)
            PonerTotal(*txtIVA[caja], loc::FormatCurrency(com::DeCentavos(centavos)), kLargoTotal);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("CalcularMontoTotal"));
    }
}

std::vector<FilaDeImporte> PanelIVACompras::FilasDeLaGrilla() const {
    grid::Grilla& g = *grdImporte;
    std::vector<FilaDeImporte> filas;
    filas.reserve(std::size_t(g.DataRowCount()));
    const auto numero = [&g](int fila, int col) -> std::optional<double> {
        if (g.CellAt(fila, col).Text().isEmpty()) return std::nullopt;
        return Valor(g, fila, col);
    };
    for (int fila = 1; fila <= g.DataRowCount(); ++fila) {
        FilaDeImporte f;
        f.importe = numero(fila, kImporte);
        const com::Variant tipo = g.CellAt(fila, kTipoImporte).Value();
        if (!tipo.IsEmpty() && !tipo.IsNull() && !g.CellAt(fila, kTipoImporte).Text().isEmpty()) f.tipo = tipo.CLng();
        f.cuenta = g.CellAt(fila, kCuenta).Value().ToText();
        // A name shown without its id is the account of that name, if any.
        if (f.cuenta.isEmpty() && !g.CellAt(fila, kCuenta).Text().isEmpty()) {
            f.cuenta = Imputaciones().CodigoImputacion(g.CellAt(fila, kCuenta).Text());
            if (f.cuenta == QLatin1String("0")) f.cuenta.clear();
        }
        f.ivaInscripto = numero(fila, kIvaInscripto);
        f.ivaNoInscripto = numero(fila, kIvaNoInscripto);
        filas.push_back(std::move(f));
    }
    return filas;
}

ImportesDelComprobante PanelIVACompras::ImportesDeLaGrilla() const { return LeerImportes(FilasDeLaGrilla()); }

// ---- a row's VAT ----------------------------------------------------------------

void PanelIVACompras::CalcularFila(int fila, int modo) {
    grid::Grilla& g = *grdImporte;
    const std::uint64_t id = IdDeFila(fila);
    constexpr int kCeldas[] = {kImporte, kIvaInscripto, kIvaNoInscripto};
    com::Variant antes[std::size(kCeldas)];
    for (std::size_t i = 0; i < std::size(kCeldas); ++i) antes[i] = g.CellAt(fila, kCeldas[i]).Value();
    const bool eraTotal = g.CellAt(fila, kTipoImporte).Value().CLng() == TotalComprobante;
    const bool enPesos = celdasEnPesos_.contains({id, kImporte});

    if (!compra_)
        CalcularMontoIVAVentas(fila, modo);
    else if (modo == 0)
        CalcularMontoIVA(fila);
    else
        RealizarCalculosEspecialesIVA(fila, modo);

    // What the computation wrote comes from the row's amount, in its currency.
    const auto enMonedaDelImporte = [this, enPesos](std::uint64_t celdaFila, int col) {
        if (enPesos)
            celdasEnPesos_.insert({celdaFila, col});
        else
            celdasEnPesos_.remove({celdaFila, col});
    };
    for (std::size_t i = 0; i < std::size(kCeldas); ++i) {
        if (g.CellAt(fila, kCeldas[i]).Value() == antes[i]) continue;
        enMonedaDelImporte(id, kCeldas[i]);
        if (kCeldas[i] == kIvaInscripto) filasIvaTecleado_.remove(id);
    }
    if (const auto resto = restoDeFila_.constFind(id); resto != restoDeFila_.cend() && FilaDeId(*resto) > 0)
        for (int col : kCeldas) enMonedaDelImporte(*resto, col);
    if (eraTotal && g.CellAt(fila, kTipoImporte).Value().CLng() == NetoGravado) filasDivididas_.insert(id);
    if (filasDivididas_.contains(id) && !(g.CellAt(fila, kImporte).Value() == antes[0]))
        totalDividido_.insert(id, Numero(antes[0]));
}

int PanelIVACompras::ModoDeFila(int fila) {
    const std::uint64_t id = IdDeFila(fila);
    if (const auto modo = modoDeFila_.constFind(id); modo != modoDeFila_.cend()) return *modo;
    const int modo = OpcionSeleccionada(Opciones());
    modoDeFila_.insert(id, modo);
    return modo;
}

PanelIVACompras::Contraparte PanelIVACompras::ContraparteActual() const {
    return {posicionIVAProveedor_, {tasaIVAInscriptoProveedor_, tasaIVANoInscriptoProveedor_, tasaRetencionProveedor_}};
}

void PanelIVACompras::RecalcularParaContraparte() {
    const Contraparte actual = ContraparteActual();
    if (actual == contraparteDeLasFilas_) return;
    contraparteDeLasFilas_ = actual;
    grid::Grilla& g = *grdImporte;
    for (int fila = 1; fila <= g.DataRowCount(); ++fila) {
        if (g.CellAt(fila, kImporte).Text().isEmpty() || g.CellAt(fila, kTipoImporte).Text().isEmpty() ||
            g.CellAt(fila, kCuenta).Text().isEmpty())
            continue;
        const std::int32_t tipo = g.CellAt(fila, kTipoImporte).Value().CLng();
        const std::uint64_t id = IdDeFila(fila);
        // Only a net keeps being read as a net: a voucher total still
        // unsplit waits for what the user types next (a Z closing's VAT).
        // Only "Netos" reads the counterpart: the other modes' VAT comes from
        // the rate and the percentage, whoever the counterpart is.
        if (tipo != NetoGravado || filasDivididas_.contains(id) || filasIvaTecleado_.contains(id) ||
            Valor(g, fila, kImporte) == 0 || ModoDeFila(fila) != 0)
            continue;
        // As the row typed now: no VAT but what the computation gives for
        // this counterpart, none where it computes none.
        g.CellAt(fila, kIvaInscripto).SetValue(com::Variant());
        g.CellAt(fila, kIvaNoInscripto).SetValue(com::Variant());
        CalcularFila(fila, 0);
    }
    CalcularMontoTotal();
}

void PanelIVACompras::VolverAlTotal(int fila) {
    grid::Grilla& g = *grdImporte;
    const std::uint64_t id = IdDeFila(fila);
    if (filasDivididas_.contains(id) && totalDividido_.contains(id) &&
        g.CellAt(fila, kTipoImporte).Value().CLng() == TotalComprobante)
        PonerImporte(g, fila, kImporte, totalDividido_.value(id));
}

PanelIVACompras::IvaDeFila PanelIVACompras::VaciarIva(int fila) {
    grid::Grilla& g = *grdImporte;
    IvaDeFila antes{g.CellAt(fila, kIvaInscripto).Value(), g.CellAt(fila, kIvaNoInscripto).Value()};
    g.CellAt(fila, kIvaInscripto).SetValue(com::Variant());
    g.CellAt(fila, kIvaNoInscripto).SetValue(com::Variant());
    return antes;
}

void PanelIVACompras::DevolverIvaSinCalcular(int fila, const IvaDeFila& antes) {
    grid::Grilla& g = *grdImporte;
    if (!g.CellAt(fila, kIvaInscripto).Value().IsEmpty() || !g.CellAt(fila, kIvaNoInscripto).Value().IsEmpty()) return;
    // Only a net with an amount carries VAT (QuitarIvaSinImporte).
    const com::Variant tipo = g.CellAt(fila, kTipoImporte).Value();
    const bool neta = tipo.IsEmpty() || tipo.IsNull() || tipo.CLng() == NetoGravado || tipo.CLng() == TotalComprobante;
    if (!neta || Valor(g, fila, kImporte) == 0) return;
    g.CellAt(fila, kIvaInscripto).SetValue(antes.inscripto);
    g.CellAt(fila, kIvaNoInscripto).SetValue(antes.noInscripto);
}

void PanelIVACompras::TotalEnFilaPrecargada(int fila, int modo) {
    grid::Grilla& g = *grdImporte;
    const std::uint64_t id = IdDeFila(fila);
    if (!compra_ || modo == 0 || !filasPrecargadas_.contains(id) || Valor(g, fila, kImporte) == 0 ||
        g.CellAt(fila, kTipoImporte).Value().CLng() != NetoGravado)
        return;
    filasPrecargadas_.remove(id);
    PonerTipo(g, fila, TotalComprobante);
}

int PanelIVACompras::FilaDeId(std::uint64_t id) const {
    for (int fila = 1; fila <= grdImporte->DataRowCount(); ++fila)
        if (IdDeFila(fila) == id) return fila;
    return 0;
}

int PanelIVACompras::FilaDelResto(int fila) {
    const std::uint64_t id = IdDeFila(fila);
    if (const auto resto = restoDeFila_.constFind(id); resto != restoDeFila_.cend())
        if (const int filaResto = FilaDeId(*resto); filaResto > 0 && filaResto != fila) return filaResto;
    const int agregada = grdImporte->DataRowCount() + 1;
    grdImporte->SetDataRowCount(agregada);
    restoDeFila_.insert(id, IdDeFila(agregada));
    return agregada;
}

void PanelIVACompras::CalcularMontoIVA(int fila) {
    try {
        grid::Grilla& g = *grdImporte;
        const int empresa = PosicionIVAEmpresa();
        if (posicionIVAProveedor_ != kInscripto || (empresa != kInscripto && empresa != kNoInscripto)) return;
        const double importe = Valor(g, fila, kImporte);
        const double tasa = Valor(g, fila, kTasa);
        if (empresa == kNoInscripto) {
            // A registered seller charges an unregistered buyer the surcharge too.
            if (g.CellAt(fila, kTipoImporte).Value().CLng() != NetoGravado) return;
            PonerImporte(g, fila, kIvaInscripto, tasa * importe / 100);
            PonerImporte(g, fila, kIvaNoInscripto, tasaIVANoInscriptoProveedor_ * importe / 100);
        } else {
            PonerImporte(g, fila, kIvaInscripto, tasa * importe / 100);
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("CalcularMontoIVA"));
    }
}

double PanelIVACompras::TasaDeVentas(int fila) const {
    grid::Grilla& g = *grdImporte;
    return g.CellAt(fila, kTasa).Text().isEmpty() ? tasaIVAInscriptoProveedor_ : Valor(g, fila, kTasa);
}

void PanelIVACompras::CalcularMontoIVAVentas(int fila, int modo) {
    try {
        grid::Grilla& g = *grdImporte;
        const double tasa = TasaDeVentas(fila);
        const double importe = Valor(g, fila, kImporte);
        const bool esTotal = g.CellAt(fila, kTipoImporte).Value().CLng() == TotalComprobante;
        switch (modo) {
            case 0:
                switch (idTipoComprobante_) {
                    case 1:
                    case 2:
                    case 3:
                    case 4:
                    case 11:
                        PonerImporte(g, fila, kIvaInscripto, tasa * importe / 100);
                        if (PosicionIVAEmpresa() == kInscripto && posicionIVAProveedor_ == kNoInscripto)
                            PonerImporte(g, fila, kIvaNoInscripto, importe * tasaIVANoInscriptoProveedor_ / 100);
                        break;
                    case CierreZ:
                        if (esTotal)
                            DividirCierreZ(fila, tasa);
                        else
                            PonerImporte(g, fila, kIvaInscripto, tasa * importe / 100);
                        break;
                    default: break;
                }
                break;
            // An amount typed as a net or as a total is split. The net row a
            // split leaves is split again only when its amount or amount type
            // is typed anew (the edit end forgets the split then): a change
            // of its account or VAT leaves the net a net.
            case kTotalesComunes:
            case kCigarrillos: {
                const std::uint64_t id = IdDeFila(fila);
                if (!esTotal && filasDivididas_.contains(id)) break;
                if (esTotal && importe == 0) break;
                if (modo == kCigarrillos) {
                    DividirTotalCigarrillos(fila);
                } else {
                    const double neto = NetoDeTotal(importe, tasa);
                    FilaNeta(g, fila, neto, importe - neto);
                }
                filasDivididas_.insert(id);
                break;
            }
            default: break;
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("CalcularMontoIVAVentas"));
    }
}

// A Z closing's total split with the VAT the user typed: the net that VAT
// belongs to, and the rest as an exempt row on the same account. A VAT that
// leaves the total no room for its net is refused, the row left as typed.
// The total is kept: a VAT typed anew into the net row splits it again, so
// the cells may be filled in any order (the VAT after the account too).
void PanelIVACompras::DividirCierreZ(int fila, double tasa) {
    grid::Grilla& g = *grdImporte;
    const double total = com::Redondear(Valor(g, fila, kImporte));
    if (tasa == 0) DivisionPorCero();
    const std::optional<PartesZ> partes = PartesCierreZ(total, Valor(g, fila, kIvaInscripto), tasa);
    if (!partes) {
        AvisarIvaDeCierreZ();
        return;
    }
    const int agregada = FilaDelResto(fila);
    PonerImporte(g, fila, kImporte, partes->neto);
    g.CellAt(fila, kTasa).SetValue(com::Variant(tasa));
    PonerImporte(g, fila, kIvaInscripto, partes->iva);
    PonerTipo(g, fila, NetoGravado);
    PonerImporte(g, agregada, kImporte, partes->resto);
    g.CellAt(agregada, kTasa).SetValue(com::Variant(0.0));
    PonerImporte(g, agregada, kIvaInscripto, 0);
    PonerTipo(g, agregada, Exento);
    g.CellAt(agregada, kCuenta).SetValue(g.CellAt(fila, kCuenta).Value());
    totalCierreZ_.insert(IdDeFila(fila), total);
}

std::optional<PanelIVACompras::PartesZ> PanelIVACompras::PartesCierreZ(double total, double iva, double tasa) {
    PartesZ partes;
    partes.iva = com::Redondear(iva);
    partes.neto = com::Redondear(partes.iva / (tasa / 100));
    partes.resto = com::Redondear(total - (partes.iva + partes.neto));
    const auto conSuSigno = [total](double parte) { return total < 0 ? parte <= 0 : parte >= 0; };
    if (!conSuSigno(partes.iva) || !conSuSigno(partes.neto) || !conSuSigno(partes.resto)) return std::nullopt;
    return partes;
}

void PanelIVACompras::AvisarIvaDeCierreZ() {
    ui::MsgBox(QStringLiteral("El IVA ingresado no corresponde al total del comprobante: el neto gravado y el IVA "
                              "suman más que el total.") +
                   ui::vbCrLf + QStringLiteral("Corrija el IVA o el total."),
               ui::vbInformation, QStringLiteral("Cierre Z"));
}

void PanelIVACompras::DividirDeNuevoCierreZ(int fila) {
    grid::Grilla& g = *grdImporte;
    const std::uint64_t id = IdDeFila(fila);
    const double tasa = TasaDeVentas(fila);
    if (tasa == 0 || !PartesCierreZ(totalCierreZ_.value(id), Valor(g, fila, kIvaInscripto), tasa)) return;
    // The row is the total again, with the VAT typed, and is split as then.
    PonerImporte(g, fila, kImporte, totalCierreZ_.value(id));
    PonerTipo(g, fila, TotalComprobante);
    filasDivididas_.remove(id);
    CalcularFila(fila, 0);
}

// ---- splits of a voucher total in the purchase book --------------------------------

void PanelIVACompras::RealizarCalculosEspecialesIVA(int fila, int modo) {
    try {
        grid::Grilla& g = *grdImporte;
        if (g.CellAt(fila, kTipoImporte).Value().CLng() != TotalComprobante) return;
        const double total = Valor(g, fila, kImporte);
        const double tasa = Valor(g, fila, kTasa);
        // A total of 0 (a pre-filled row whose type was chosen first) is no
        // total yet: it waits for its amount instead of becoming a net of 0.
        if (total == 0) return;
        switch (modo) {
            case kTotalesComunes: {
                // At a rate of 0 the whole total is the net: a typed total
                // never turns into nothing.
                double neto = 0, iva = 0;
                if (total > 0 && tasa >= 0 && !g.CellAt(fila, kCuenta).Text().isEmpty()) {
                    neto = NetoDeTotal(total, tasa);
                    iva = total - neto;
                }
                FilaNeta(g, fila, neto, iva);
                break;
            }
            case kTotalesEspeciales: {
                // Without a percentage to split by, the total typed stays
                // the row's total (a save names it), to be split once the
                // percentage is there: a typed total never turns into 0.
                const double porcentaje = Numero(com::Variant(txtIVA[0]->text()));
                if (!(porcentaje > 0)) {
                    ui::MsgBox(QStringLiteral("Para hacer el calculo de totales especiales debe ingresar el porcentaje de "
                                              "impuesto que contiene la factura."),
                               ui::vbInformation, QStringLiteral("Ingresar porcentaje"));
                    txtIVA[0]->setFocus();
                    break;
                }
                if (!(total > 0)) break;
                const double iva = com::Redondear(porcentaje / 100 * total);
                if (tasa == 0) DivisionPorCero();
                const double neto = com::Redondear(iva / (tasa / 100));
                const double resto = com::Redondear(total - (iva + neto));
                PartirConResto(g, fila, FilaDelResto(fila), neto, iva, resto);
                break;
            }
            case kCigarrillos: DividirTotalCigarrillos(fila); break;
            default: break;
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("RealizarCalculosEspecialesIVA"));
    }
}

void PanelIVACompras::DividirTotalCigarrillos(int fila) {
    grid::Grilla& g = *grdImporte;
    const double total = Valor(g, fila, kImporte);
    const double tasa = Valor(g, fila, kTasa);
    const double porcentaje = Numero(com::Variant(txtIVA[0]->text()));
    const double neto = com::Redondear(CalcularPorcentaje(total, porcentaje));
    const double iva = com::Redondear(CalcularPorcentaje(neto, tasa));
    // An account at 0 % gives no VAT, or a total of a cent no net, and the
    // difference of three positive parts would then drop the rest: the rest
    // is what the total holds besides the net either way.
    const double resto = iva > 0 ? com::Redondear(CalcularDiferencia(total, iva, neto)) : (total > 0 ? com::Redondear(total - neto) : 0);
    PartirConResto(g, fila, FilaDelResto(fila), neto, iva, resto);
}

double PanelIVACompras::CalcularPorcentaje(double valor, double porcentaje) {
    return valor > 0 && porcentaje > 0 ? porcentaje / 100 * valor : 0;
}

double PanelIVACompras::CalcularDiferencia(double total, double a, double b) {
    return total > 0 && a > 0 && b > 0 ? total - (a + b) : 0;
}

// ---- the counterpart's rates ----------------------------------------------------------

// The retention (purchases) or perception (sales) rate is loaded with the
// others but computes no amount: a retention or perception is the row the
// user types from the voucher (types 2, 4 and 6), which the save stores and
// the boxes sum. An amount worked out from the rate would be shown or stored
// nowhere, or would count twice beside the typed row.

void PanelIVACompras::BuscarTasasProveedor() {
    const std::optional<QString> codigo = EnteroSQL(txtIVA[2]->text());
    if (!codigo) return;
    const auto tasa = [this, &codigo](const char* columna) {
        return Numero(PrimerCampo(QStringLiteral("SELECT alicuota FROM Tasas INNER JOIN Proveedores ON Tasas.IdTasa=Proveedores.") +
                                      QLatin1String(columna) + QStringLiteral(" WHERE idproveedor=") + *codigo,
                                  ConexionDeVentana(*this)));
    };
    tasaIVAInscriptoProveedor_ = tasa("TasaIVAinscr");
    tasaIVANoInscriptoProveedor_ = tasa("TasaIVANoInscr");
    tasaRetencionProveedor_ = tasa("TasaIVARetenc");
}

void PanelIVACompras::BuscarTasasEmpresa() {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT TasaIVAInscr,TasaIVANoInscr, tasaIVAretencion FROM Empresas WHERE idempresa=") +
                QString::number(CodigoEmpresaActual()),
            adocntEmpresas(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
    if (rs.Eof() || rs(0).Value().IsNull()) {
        tasaIVAInscriptoProveedor_ = tasaIVANoInscriptoProveedor_ = tasaRetencionProveedor_ = 0;
        return;
    }
    tasaIVAInscriptoProveedor_ = Numero(rs(0).Value());
    tasaIVANoInscriptoProveedor_ = Numero(rs(1).Value());
    tasaRetencionProveedor_ = Numero(rs(2).Value());
}

}  // namespace qolta
