#include "qolta/vouchers/entrada_referencia.h"

#include <algorithm>
#include <cmath>

namespace referencia {

const QString kAvisoImpuestoInterno = QStringLiteral("Impuesto interno");
const QString kAvisoDivisionPorCero = QStringLiteral("División por cero");
const QString kAvisoCierreZ = QStringLiteral("Cierre Z");

namespace {

// Pesos to whole cents, half away from zero, the binary noise of a
// quotient (1000 / 1,21 = 826,4462809917355...) taken off first.
std::int64_t Centavos(double pesos) {
    const double centavos = std::round(pesos * 100 * 1e4) / 1e4;
    return std::llround(centavos);
}

double Pesos(std::int64_t centavos) { return double(centavos) / 100; }

// What the edit end of a complete row does to it, by book, mode and type.
enum class Regla {
    Nada,                // columns 5 and 6 unchanged (only the totals)
    IvaDelNeto,          // columns 5 and 6 by the VAT positions and the voucher type (IvaDelNeto below)
    DividirComun,        // net = amount / (rate / 100 + 1); VAT = amount - net; type 0
    DividirEspecial,     // VAT = p / 100 x amount; net = VAT / (rate / 100); rest to an appended internal tax
    DividirCigarrillos,  // net = p / 100 x amount; VAT = rate / 100 x net; rest to an appended internal tax
};

// The row rule at a glance; every other amount type only recomputes the
// totals.
struct Renglon {
    bool compra;
    int modo;
    int tipo;
    Regla regla;
};
constexpr Renglon kTabla[] = {
    {true, Netos, NetoGravado, Regla::IvaDelNeto},
    {true, Netos, TotalComprobante, Regla::IvaDelNeto},
    {true, TotalesComunes, NetoGravado, Regla::Nada},
    {true, TotalesComunes, TotalComprobante, Regla::DividirComun},
    {true, TotalesEspeciales, NetoGravado, Regla::Nada},
    {true, TotalesEspeciales, TotalComprobante, Regla::DividirEspecial},
    {true, Cigarrillos, NetoGravado, Regla::Nada},
    {true, Cigarrillos, TotalComprobante, Regla::DividirCigarrillos},
    {false, Netos, NetoGravado, Regla::IvaDelNeto},
    {false, Netos, TotalComprobante, Regla::IvaDelNeto},
    {false, TotalesComunes, NetoGravado, Regla::DividirComun},
    {false, TotalesComunes, TotalComprobante, Regla::DividirComun},
    {false, TotalesEspeciales, NetoGravado, Regla::Nada},
    {false, TotalesEspeciales, TotalComprobante, Regla::Nada},
    {false, Cigarrillos, NetoGravado, Regla::DividirCigarrillos},
    {false, Cigarrillos, TotalComprobante, Regla::DividirCigarrillos},
};

Regla ReglaDe(bool compra, int modo, int tipo) {
    for (const Renglon& r : kTabla)
        if (r.compra == compra && r.modo == modo && r.tipo == tipo) return r.regla;
    return Regla::Nada;
}

bool Neta(const std::optional<int>& tipo) { return !tipo || *tipo == NetoGravado || *tipo == TotalComprobante; }

}  // namespace

const char* CodigoGuardado(int tipo) {
    switch (tipo) {
        case NetoGravado: return "NG";
        case Exento: return "EX";
        case Retencion: return "RET";
        case PercepcionIB: return "PER";
        case PercepcionIVA: return "PIV";
        default: return "";
    }
}

Entrada::Entrada(const Condiciones& c) : c_(c), modo_(c.modo), porcentaje_(c.porcentaje) {}

void Entrada::Precargar(const std::vector<Fila>& filas) {
    filas_.clear();
    for (Fila f : filas) {
        f.identidad = siguienteIdentidad_++;
        f.tipoDePrecarga = f.tipo.has_value();
        filas_.push_back(f);
    }
}

Fila& Entrada::FilaNumero(int fila) {
    while (int(filas_.size()) < fila) {
        Fila nueva;
        nueva.identidad = siguienteIdentidad_++;
        filas_.push_back(nueva);
    }
    return filas_[std::size_t(fila - 1)];
}

int Entrada::Posicion(int identidad) const {
    for (std::size_t i = 0; i < filas_.size(); ++i)
        if (filas_[i].identidad == identidad) return int(i) + 1;
    return 0;
}

void Entrada::Importe(int fila, std::int64_t importe) {
    Fila& f = FilaNumero(fila);
    const bool cambio = f.importe != importe;
    f.importe = importe;
    TerminarEdicion(f, true, cambio);
}

bool Entrada::ElegirTipo(int fila, int tipo) {
    // One internal tax per voucher: refused while another row holds one.
    if (tipo == ImpuestoInterno) {
        for (std::size_t i = 0; i < filas_.size(); ++i)
            if (int(i) + 1 != fila && filas_[i].tipo == ImpuestoInterno && filas_[i].importe.value_or(0) != 0) {
                avisos_ << kAvisoImpuestoInterno;
                FilaNumero(fila);
                return false;
            }
    }
    Fila& f = FilaNumero(fila);
    const bool cambio = f.tipo != tipo;
    f.tipo = tipo;
    f.tipoDePrecarga = false;
    // Mend: a net a split left, chosen as a total again, is the total it was
    // split from again (never its net split a second time).
    if (cambio && tipo == TotalComprobante && f.dividida && f.totalDividido) f.importe = *f.totalDividido;
    TerminarEdicion(f, true, cambio);
    return true;
}

void Entrada::ElegirCuenta(int fila, const Cuenta& cuenta) {
    Fila& f = FilaNumero(fila);
    const bool cambio = f.cuenta != QLatin1String(cuenta.id);
    f.cuenta = QLatin1String(cuenta.id);
    // The account's rate goes into column 4 as the account is chosen.
    f.tasa = cuenta.tasa;
    TerminarEdicion(f, false, cambio);
}

void Entrada::IvaAMano(int fila, std::int64_t iva) {
    Fila& f = FilaNumero(fila);
    const bool cambio = f.iva != iva;
    const double tasa = f.tasa.value_or(c_.tasaEmpresa);
    // Mend: a Z closing's VAT typed anew splits its total again; a VAT the
    // total cannot hold is refused with a notice, the cell as it was.
    const bool deNuevoZ = cambio && f.totalCierreZ && !c_.compra && c_.tipoComprobante == CierreZ && tasa != 0;
    if (deNuevoZ && !PartesCierreZ(*f.totalCierreZ, iva, tasa)) return;
    f.iva = iva;
    if (cambio) f.ivaAMano = true;
    if (!Neta(f.tipo)) {
        // Mend: only a net carries VAT; another type's cell is emptied.
        f.iva.reset();
        f.ivaAMano = false;
        return;
    }
    // OmitirCalculoFila: the edit end of the VAT typed computes no VAT, but
    // for tickets and Z closings.
    if (c_.compra || (c_.tipoComprobante != Tique && c_.tipoComprobante != CierreZ)) return;
    if (deNuevoZ) {
        // The row is the total again, with the VAT typed, split as then.
        f.importe = *f.totalCierreZ;
        f.tipo = TotalComprobante;
        f.dividida = false;
        f.totalCierreZ.reset();
        f.modo = Netos;
    }
    Calcular(f, cambio);
}

void Entrada::Borrar(int fila) {
    if (fila >= 1 && fila <= int(filas_.size())) filas_.erase(filas_.begin() + (fila - 1));
}

void Entrada::CambiarContraparte(int codigo, int posicion, const std::vector<Fila>& precarga, bool salida) {
    const int antes = c_.codigoContraparte;
    c_.codigoContraparte = codigo;
    c_.posicionContraparte = posicion;
    if (c_.compra && salida) {
        // The supplier's last voucher replaces the rows: for another
        // supplier, or for the same one while no amount is typed.
        const bool conImportes =
            std::any_of(filas_.begin(), filas_.end(), [](const Fila& f) { return f.importe.value_or(0) != 0; });
        if (codigo != antes || !conImportes) Precargar(precarga);
        return;
    }
    // Mend: every net typed in "Netos" is computed again for the counterpart
    // found, as typing it now would give, none where it computes none (a VAT
    // typed by hand and a split's stay).
    for (Fila& f : filas_) {
        if (f.tipo != NetoGravado || f.dividida || f.ivaAMano || f.importe.value_or(0) == 0 || f.cuenta.isEmpty()) continue;
        if (ReglaDe(c_.compra, f.modo < 0 ? modo_ : f.modo, NetoGravado) != Regla::IvaDelNeto) continue;
        f.iva.reset();
        f.recargo.reset();
        IvaDelNeto(f);
    }
}

void Entrada::ElegirModo(int modo, double porcentaje) {
    modo_ = modo;
    if (modo == TotalesEspeciales || modo == Cigarrillos) porcentaje_ = porcentaje;
}

void Entrada::TerminarEdicion(Fila& f, bool celdaDeLectura, bool cambio) {
    const int identidad = f.identidad;
    std::optional<std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>> ivaAnterior;
    // Mend: the amount or amount type typed, the same value too, reads the
    // row anew in the mode in force, which stays the row's; only the net a
    // split left keeps its reading when its cell is left unchanged.
    if (celdaDeLectura && (cambio || !f.dividida)) {
        f.modo = modo_;
        f.dividida = false;
        f.totalDividido.reset();
        f.totalCierreZ.reset();
        // Mend: an amount typed into a pre-filled net row in a total mode of
        // the purchase book is the voucher's total, as the mode reads amounts.
        if (c_.compra && modo_ != Netos && f.tipoDePrecarga && f.tipo == NetoGravado && f.importe.value_or(0) != 0) {
            f.tipo = TotalComprobante;
            f.tipoDePrecarga = false;
        }
        // Mend: a row read anew keeps no VAT or surcharge worked out from its
        // former amount, but what its computation gives (see below).
        if (!f.ivaAMano) {
            ivaAnterior.emplace(f.iva, f.recargo);
            f.iva.reset();
            f.recargo.reset();
        }
    }
    // Mend: only a net carries VAT; and a VAT the entry worked out from an
    // amount that is gone goes with it (one typed by hand stays, for the save
    // to name).
    if (!Neta(f.tipo)) {
        f.iva.reset();
        f.recargo.reset();
        f.ivaAMano = false;
    } else if (f.importe.value_or(0) == 0 && !f.ivaAMano) {
        f.iva.reset();
        f.recargo.reset();
    }
    Calcular(f, cambio);
    // Where the computation wrote no VAT (columns 5 and 6 "unchanged"), the
    // row keeps what it had: reading a net again never empties its VAT.
    Fila& leida = filas_[std::size_t(Posicion(identidad) - 1)];
    if (ivaAnterior && !leida.iva && !leida.recargo && Neta(leida.tipo) && leida.importe.value_or(0) != 0) {
        leida.iva = ivaAnterior->first;
        leida.recargo = ivaAnterior->second;
    }
}

void Entrada::Calcular(Fila& f, bool cambio) {
    // Nothing is computed for a row whose amount, type or account is empty.
    if (!f.importe || !f.tipo || f.cuenta.isEmpty()) return;
    if (*f.tipo != NetoGravado && *f.tipo != TotalComprobante) return;
    // Mend: an edit that changed nothing leaves a VAT typed by hand.
    if (!cambio && f.ivaAMano && *f.tipo == NetoGravado) return;
    if (f.modo < 0) f.modo = modo_;
    if (!c_.compra && c_.tipoComprobante == CierreZ && f.modo == Netos && f.tipo == TotalComprobante) {
        DividirCierreZ(f);
        return;
    }
    switch (ReglaDe(c_.compra, f.modo, *f.tipo)) {
        case Regla::Nada: break;
        case Regla::IvaDelNeto: IvaDelNeto(f); break;
        case Regla::DividirComun: DividirComun(f); break;
        case Regla::DividirEspecial: DividirEspecial(f); break;
        case Regla::DividirCigarrillos: DividirCigarrillos(f); break;
    }
}

void Entrada::IvaDelNeto(Fila& f) {
    const auto porTasa = [&f](double tasa) { return Centavos(tasa * Pesos(*f.importe) / 100); };
    const std::int64_t antes = f.iva.value_or(-1);
    if (c_.compra) {
        // Purchases: an unregistered company pays a registered supplier's
        // surcharge on a net; between registered parties the VAT of a net or
        // total; any other pair of positions computes nothing.
        if (c_.posicionContraparte != Inscripto) return;
        if (c_.posicionEmpresa == NoInscripto && f.tipo == NetoGravado) {
            f.iva = porTasa(f.tasa.value_or(0));
            f.recargo = porTasa(c_.tasaNoInscripto);
        } else if (c_.posicionEmpresa == Inscripto) {
            f.iva = porTasa(f.tasa.value_or(0));
        } else {
            return;
        }
    } else {
        // Sales: the VAT of invoices, debit and credit notes and receipts
        // whatever the positions, and a registered company's surcharge to an
        // unregistered customer; a ticket computes nothing.
        if (c_.tipoComprobante == Tique) return;
        f.iva = porTasa(f.tasa.value_or(c_.tasaEmpresa));
        // A Z closing's net computes its VAT alone.
        if (c_.tipoComprobante != CierreZ && c_.posicionEmpresa == Inscripto && c_.posicionContraparte == NoInscripto)
            f.recargo = porTasa(c_.tasaNoInscripto);
    }
    if (f.iva != antes) f.ivaAMano = false;
}

std::optional<std::pair<std::int64_t, std::int64_t>> Entrada::PartesCierreZ(std::int64_t total, std::int64_t iva,
                                                                            double tasa) {
    const std::int64_t neto = Centavos(Pesos(iva) / (tasa / 100));
    const std::int64_t resto = total - (iva + neto);
    // Mend: a part of the other sign than the total is refused with a notice.
    const auto conSuSigno = [total](std::int64_t parte) { return total < 0 ? parte <= 0 : parte >= 0; };
    if (!conSuSigno(iva) || !conSuSigno(neto) || !conSuSigno(resto)) {
        avisos_ << kAvisoCierreZ;
        return std::nullopt;
    }
    return std::pair{neto, resto};
}

// A Z closing's total split with the VAT typed in its row: the net that VAT
// is of, and the rest as an exempt row on the same account.
void Entrada::DividirCierreZ(Fila& f) {
    const double tasa = f.tasa.value_or(c_.tasaEmpresa);
    if (tasa == 0) {
        avisos_ << kAvisoDivisionPorCero;
        return;
    }
    const std::int64_t total = *f.importe, iva = f.iva.value_or(0);
    const auto partes = PartesCierreZ(total, iva, tasa);
    if (!partes) return;
    const int identidad = f.identidad;
    const QString cuenta = f.cuenta;
    const int p = FilaDelResto(f);
    Fila& fila = filas_[std::size_t(Posicion(identidad) - 1)];
    fila.importe = partes->first;
    fila.tasa = tasa;
    fila.iva = iva;
    fila.tipo = NetoGravado;
    fila.dividida = true;
    fila.totalCierreZ = total;
    if (partes->first != total) fila.totalDividido = total;
    Fila& r = filas_[std::size_t(p - 1)];
    r.importe = partes->second;
    r.tasa = 0;
    r.iva = 0;
    r.tipo = Exento;
    r.cuenta = cuenta;
}

void Entrada::DividirComun(Fila& f) {
    // Mend: in sales the net a split left is not split again by an edit of
    // its account or VAT.
    if (f.dividida && f.tipo == NetoGravado) return;
    const std::int64_t total = *f.importe;
    // Mend: a total of 0 waits for its amount instead of becoming a net of 0.
    if (total == 0 && f.tipo == TotalComprobante) return;
    // Mend: at a rate of 0 the whole total is the net (the rules make it 0).
    const std::int64_t neto = Centavos(Pesos(total) / (f.tasa.value_or(0) / 100 + 1));
    f.importe = neto;
    f.iva = total - neto;
    f.tipo = NetoGravado;
    f.dividida = true;
    if (neto != total) f.totalDividido = total;
    f.ivaAMano = false;
}

void Entrada::DividirEspecial(Fila& f) {
    const std::int64_t total = *f.importe;
    if (total == 0) return;  // Mend: a total of 0 waits for its amount.
    // Mend: without a percentage, or for a total not above 0, the typed
    // total stays the row's total (the save names it) instead of becoming 0.
    if (!(total > 0 && porcentaje_ > 0)) return;
    const std::int64_t iva = Centavos(porcentaje_ / 100 * Pesos(total));
    // A rate of 0 divides by zero: the error reporter, nothing written.
    if (f.tasa.value_or(0) == 0) {
        avisos_ << kAvisoDivisionPorCero;
        return;
    }
    const std::int64_t neto = Centavos(Pesos(iva) / (*f.tasa / 100));
    PartirConResto(f, neto, iva, total - (iva + neto));
}

void Entrada::DividirCigarrillos(Fila& f) {
    // Mend: in sales the net a split left is not split again by an edit of
    // its account or VAT.
    if (f.dividida && f.tipo == NetoGravado) return;
    const std::int64_t total = *f.importe;
    if (total == 0 && f.tipo == TotalComprobante) return;  // Mend: a total of 0 waits for its amount.
    const double tasa = f.tasa.value_or(0);
    const std::int64_t neto = total > 0 && porcentaje_ > 0 ? Centavos(porcentaje_ / 100 * Pesos(total)) : 0;
    const std::int64_t iva = neto > 0 && tasa > 0 ? Centavos(tasa / 100 * Pesos(neto)) : 0;
    // Mend: the rest is what the total holds besides the net and its VAT,
    // also when the VAT or the net is 0 (the rules' difference drops it).
    const std::int64_t resto = total > 0 ? total - (iva + neto) : 0;
    PartirConResto(f, neto, iva, resto);
}

int Entrada::FilaDelResto(Fila& f) {
    // The rest of a split goes where the row's last split put it while that
    // row is still there; else into a row appended now.
    if (const int p = f.resto ? Posicion(f.resto) : 0; p > 0 && filas_[std::size_t(p - 1)].identidad != f.identidad)
        return p;
    const int identidad = f.identidad;
    Fila nueva;
    nueva.identidad = siguienteIdentidad_++;
    const int nuevaIdentidad = nueva.identidad;
    filas_.push_back(nueva);
    filas_[std::size_t(Posicion(identidad) - 1)].resto = nuevaIdentidad;
    return int(filas_.size());
}

void Entrada::PartirConResto(Fila& f, std::int64_t neto, std::int64_t iva, std::int64_t resto) {
    const int identidad = f.identidad;
    const int p = FilaDelResto(f);
    // The append may have moved the rows: the split row is found again.
    Fila& fila = filas_[std::size_t(Posicion(identidad) - 1)];
    if (neto != *fila.importe) fila.totalDividido = *fila.importe;
    fila.importe = neto;
    fila.iva = iva;
    fila.tipo = NetoGravado;
    fila.dividida = true;
    fila.ivaAMano = false;
    Fila& r = filas_[std::size_t(p - 1)];
    if (resto > 0) {
        r.importe = resto;
        r.tipo = ImpuestoInterno;
        r.tasa = 0;
    } else if (r.importe) {
        r.importe = 0;
    }
}

Lectura Entrada::Leer() const {
    // Mend: a row the save cannot store (no type, no account, a voucher total
    // left, a VAT without its amount) stops the save with its notice and
    // counts in no totals box; the rules' save would skip or store it.
    Lectura l;
    std::int64_t neto = 0, exento = 0, iva = 0, recargo = 0, retencion = 0, percepcion = 0;
    const auto rechazar = [&l](const QString& titulo) {
        if (l.rechazo.isEmpty()) l.rechazo = titulo;
    };
    for (const Fila& f : filas_) {
        const std::int64_t importe = f.importe.value_or(0);
        const std::int64_t suIva = Neta(f.tipo) ? f.iva.value_or(0) : 0;
        const std::int64_t suRecargo = Neta(f.tipo) ? f.recargo.value_or(0) : 0;
        // Rows without an amount are not stored; a VAT beside none stops the save.
        if (importe == 0) {
            if (suIva != 0 || suRecargo != 0) rechazar(QStringLiteral("Fila incompleta"));
            continue;
        }
        if (!f.tipo) {
            rechazar(QStringLiteral("Fila incompleta"));
            continue;
        }
        if (*f.tipo == TotalComprobante) {
            rechazar(QStringLiteral("Total comprobante"));
            continue;
        }
        if (*f.tipo == ImpuestoInterno) {
            // The internal tax goes into the header, with one account.
            if (!f.cuenta.isEmpty()) {
                if (!l.cuentaInterno.isEmpty() && l.cuentaInterno != f.cuenta) {
                    rechazar(kAvisoImpuestoInterno);
                    continue;
                }
                l.cuentaInterno = f.cuenta;
            }
            l.impuestoInterno += importe;
            continue;
        }
        if (f.cuenta.isEmpty()) {
            rechazar(QStringLiteral("Fila incompleta"));
            continue;
        }
        l.filas.push_back({importe, f.cuenta, suIva, suRecargo, QString::fromLatin1(CodigoGuardado(*f.tipo))});
        switch (*f.tipo) {
            case NetoGravado:
                neto += importe;
                iva += suIva;
                recargo += suRecargo;
                break;
            case Exento: exento += importe; break;
            case Retencion: retencion += importe; break;
            default: percepcion += importe; break;
        }
    }
    const std::int64_t cajas[8] = {
        neto,    exento,    l.impuestoInterno, iva,
        recargo, retencion, percepcion,        neto + exento + l.impuestoInterno + iva + recargo + retencion + percepcion};
    std::copy(std::begin(cajas), std::end(cajas), l.cajas);
    return l;
}

}  // namespace referencia
