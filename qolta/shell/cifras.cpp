/*
 * Keeps a voucher's amounts as whole cents in 64 bits and derives the figures the books and the
 * authority's files need. A table of amount types maps grid codes to shown and stored texts and to
 * the kind the figures count them as. Calcular folds a voucher's rows and header into a Cifras,
 * and its += and totals add through Sumar, so an overflow raises an error instead of wrapping.
 * ParesPorAlicuota and AlicuotasPorCodigo group the net-taxed rows by stored rate or by rate code.
 */
#include "shell/cifras.h"

#include <charconv>

#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qolta {

namespace {

// The amount types, once: grid code, shown text, stored text ("" for the two
// types without an amount row) and the kind the figures count it as.
struct DefinicionTipo {
    std::int32_t codigo;
    const char* texto;
    // Empty for the two types without an amount row; such a type is never matched from a stored
    // text.
    const char16_t* guardado;
    cifras::Tipo tipo;
};

// Impuesto Interno and Total comprobante both count as Otro, so no row of theirs adds to a typed
// figure.
constexpr DefinicionTipo kTipos[] = {
    {tipoimporte::NetoGravado, "Neto Gravado", u"NG", cifras::Tipo::NetoGravado},
    {tipoimporte::Exento, "Exento", u"EX", cifras::Tipo::Exento},
    {tipoimporte::Retencion, "Retención", u"RET", cifras::Tipo::Retencion},
    {tipoimporte::ImpuestoInterno, "Impuesto Interno", u"", cifras::Tipo::Otro},
    {tipoimporte::PercepcionIB, "Percepción IB", u"PER", cifras::Tipo::PercepcionIB},
    {tipoimporte::TotalComprobante, "Total comprobante", u"", cifras::Tipo::Otro},
    {tipoimporte::PercepcionIVA, "Percepción IVA", u"PIV", cifras::Tipo::PercepcionIVA},
};

// A linear search; an unknown code gives null, which callers turn into an empty text or
// Tipo::Otro.
const DefinicionTipo* DeCodigo(std::int32_t codigo) {
    for (const DefinicionTipo& t : kTipos)
        if (t.codigo == codigo) return &t;
    return nullptr;
}

// The one matching rule of a stored type: the exact text of a type that has
// an amount row.
const DefinicionTipo* DeTextoGuardado(QStringView texto) {
    // Without this check, an empty stored text would match the two types whose stored text is
    // empty.
    if (texto.isEmpty()) return nullptr;
    for (const DefinicionTipo& t : kTipos)
        if (texto == QStringView(t.guardado)) return &t;
    return nullptr;
}

}  // namespace

namespace tipoimporte {

QString Texto(std::int32_t codigo) {
    const DefinicionTipo* t = DeCodigo(codigo);
    return t ? QString::fromUtf8(t->texto) : QString();
}

QString Guardado(std::int32_t codigo) {
    const DefinicionTipo* t = DeCodigo(codigo);
    return t ? QString::fromUtf16(t->guardado) : QString();
}

std::optional<std::int32_t> DeGuardado(const QString& guardado) {
    const DefinicionTipo* t = DeTextoGuardado(guardado);
    // Example: "PER" gives tipoimporte::PercepcionIB, while "per" or "" give nothing, as the match
    // is exact.
    if (!t) return std::nullopt;
    return t->codigo;
}

}  // namespace tipoimporte

namespace cifras {

Tipo TipoGuardado(QStringView texto) {
    const DefinicionTipo* t = DeTextoGuardado(texto);
    return t ? t->tipo : Tipo::Otro;
}

Tipo TipoDeCodigo(std::int32_t codigo) {
    const DefinicionTipo* t = DeCodigo(codigo);
    return t ? t->tipo : Tipo::Otro;
}

bool ImporteCabe(double importe) {
    // Compared as a double: a value past the limit may be past what cents in
    // 64 bits hold too.
    return std::isfinite(importe) && std::round(std::fabs(com::Redondear(importe)) * 100.0) <= double(kCentavosMaximos);
}

std::int64_t Sumar(std::int64_t a, std::int64_t b, const char* que) {
    std::int64_t suma = 0;
    // The builtin stores the wrapped sum and reports the overflow, which is raised with the
    // figure's name in the message instead of returned.
    if (__builtin_add_overflow(a, b, &suma))
        com::Raise(com::err::Overflow, QStringLiteral("Cifras"),
                   QStringLiteral("La suma de %1 excede lo que el programa puede calcular: algún importe guardado es "
                                  "demasiado grande. Revise los importes de los comprobantes.")
                       .arg(QString::fromUtf8(que)));
    return suma;
}

namespace {

// The absolute value of the lowest 64-bit figure is no figure.
std::int64_t Absoluto(std::int64_t centavos) {
    if (centavos == std::numeric_limits<std::int64_t>::min())
        com::Raise(com::err::Overflow, QStringLiteral("Cifras"),
                   QStringLiteral("Un importe guardado es demasiado grande. Revise los importes de los comprobantes."));
    return std::llabs(centavos);
}

}  // namespace

std::int32_t AlicuotaGuardada(double porcentaje) {
    const double diezmilesimos = std::round(com::Redondear(porcentaje, 4) * 10000.0);
    // Example: 21 becomes 210000 and 10.5 becomes 105000 ten-thousandths. A NaN fails the
    // comparison, as does anything of 2e9 or more, and both give kSinAlicuota.
    if (!(std::fabs(diezmilesimos) < 2e9)) return kSinAlicuota;
    return std::int32_t(diezmilesimos);
}

std::int64_t Cifras::Total(OpcionesTotal opciones) const {
    const char* que = "el total";
    std::int64_t total = 0;
    for (const std::int64_t parte : {netoGravado, ivaInscripto, exento, retenciones, percepcionesIVA, impuestoInterno,
                                     percepcionIVACabecera})
        total = Sumar(total, parte, que);
    // The non-inscribed VAT and the IB perceptions are added only on request; the other seven
    // parts always are.
    if (opciones.recargo) total = Sumar(total, ivaNoInscripto, que);
    if (opciones.percepcionesIB) total = Sumar(total, percepcionesIB, que);
    return total;
}

std::int64_t Cifras::TotalDeFilas(bool recargo) const {
    const char* que = "el total de las filas";
    // The rows' own amounts and inscribed VAT, whatever their type, plus the non-inscribed VAT
    // when recargo is set.
    return Sumar(Sumar(importeDeFilas, ivaInscriptoDeFilas, que), recargo ? ivaNoInscriptoDeFilas : 0, que);
}

Cifras& Cifras::operator+=(const Cifras& o) {
    netoGravado = Sumar(netoGravado, o.netoGravado, "el neto gravado");
    ivaInscripto = Sumar(ivaInscripto, o.ivaInscripto, "el IVA inscripto");
    ivaNoInscripto = Sumar(ivaNoInscripto, o.ivaNoInscripto, "el IVA no inscripto");
    exento = Sumar(exento, o.exento, "el exento");
    retenciones = Sumar(retenciones, o.retenciones, "las retenciones");
    percepcionesIB = Sumar(percepcionesIB, o.percepcionesIB, "las percepciones de ingresos brutos");
    percepcionesIVA = Sumar(percepcionesIVA, o.percepcionesIVA, "las percepciones de IVA");
    impuestoInterno = Sumar(impuestoInterno, o.impuestoInterno, "el impuesto interno");
    percepcionIVACabecera = Sumar(percepcionIVACabecera, o.percepcionIVACabecera, "la percepción de IVA");
    importeDeFilas = Sumar(importeDeFilas, o.importeDeFilas, "los importes");
    ivaInscriptoDeFilas = Sumar(ivaInscriptoDeFilas, o.ivaInscriptoDeFilas, "el IVA inscripto");
    ivaNoInscriptoDeFilas = Sumar(ivaNoInscriptoDeFilas, o.ivaNoInscriptoDeFilas, "el IVA no inscripto");
    // The type bits are ORed, so the sum records every type seen on either side.
    tipos |= o.tipos;
    return *this;
}

Cifras Calcular(std::span<const Fila> filas, const Cabecera& cabecera, Signo signo) {
    const bool absoluto = signo == Signo::Absoluto;
    // With Signo::Absoluto each amount is taken as its absolute value before any sum, and the
    // lowest 64-bit value raises; otherwise signs are kept.
    const auto valor = [absoluto](std::int64_t centavos) { return absoluto ? Absoluto(centavos) : centavos; };
    Cifras c;
    // Header amounts are set once, outside the loop, so they count once per voucher however many
    // rows it has.
    c.impuestoInterno = valor(cabecera.impuestoInterno);
    c.percepcionIVACabecera = valor(cabecera.percepcionIVA);
    for (const Fila& f : filas) {
        Cifras fila;
        const std::int64_t importe = valor(f.importe);
        fila.importeDeFilas = importe;
        fila.ivaInscriptoDeFilas = valor(f.ivaInscripto);
        fila.ivaNoInscriptoDeFilas = valor(f.ivaNoInscripto);
        // One bit per type, placed by the type's enum value.
        fila.tipos = std::uint8_t(1u << unsigned(f.tipo));
        // Only net-taxed rows put their VAT into the voucher's VAT figures; the VAT of other types
        // stays in the row totals.
        switch (f.tipo) {
            case Tipo::NetoGravado:
                fila.netoGravado = importe;
                fila.ivaInscripto = fila.ivaInscriptoDeFilas;
                fila.ivaNoInscripto = fila.ivaNoInscriptoDeFilas;
                break;
            case Tipo::Exento: fila.exento = importe; break;
            case Tipo::Retencion: fila.retenciones = importe; break;
            case Tipo::PercepcionIB: fila.percepcionesIB = importe; break;
            case Tipo::PercepcionIVA: fila.percepcionesIVA = importe; break;
            case Tipo::Otro: break;
        }
        // Adding each row through += makes an overflow in any field raise with that field's name.
        c += fila;
    }
    return c;
}

std::array<Par, 4> ParesPorAlicuota(std::span<const Fila> filas, const std::array<std::int32_t, 3>& claves) {
    std::array<Par, 4> pares{};
    for (const Fila& f : filas) {
        if (f.tipo != Tipo::NetoGravado) continue;
        std::size_t k = 0;
        while (k < claves.size() && (f.alicuota == kSinAlicuota || f.alicuota != claves[k])) ++k;
        Par& par = pares[k];
        // Signs are kept here, as they are stored.
        par.neto = Sumar(par.neto, f.importe, "el neto gravado");
        par.iva = Sumar(par.iva, f.ivaInscripto, "el IVA inscripto");
        par.hay = true;
    }
    return pares;
}

QString CodigoAlicuotaAFIP(double neto, double iva) {
    // A zero or negative net gives 0003 without dividing.
    if (neto <= 0) return QStringLiteral("0003");
    // At 15 significant digits a rate computed a hair short of a whole number
    // (4.999999999999999) counts as that number; otherwise the part before the
    // point is taken as it is, not rounded.
    // Through text in the C locale, as "%.15g" writes it and reads it back.
    char texto[40];
    const auto escrito = std::to_chars(texto, texto + sizeof texto, iva / neto * 100.0, std::chars_format::general, 15);
    double tasa = 0;
    std::from_chars(texto, escrito.ptr, tasa);
    const double entero = std::trunc(tasa);
    // A rate of a billion or more, or a NaN, does not fit the switch's long and gets 0002.
    if (!(std::fabs(entero) < 1e9)) return QStringLiteral("0002");
    // Example: net 1000 and VAT 210 give 21, so 0005; VAT 105 gives 10.5, cut to 10, so 0004; VAT
    // 49.99999999999999 gives 4.999999999999999, which reads as 5, so 0008.
    switch (static_cast<long>(entero)) {
        case 0: return QStringLiteral("0003");
        case 10: return QStringLiteral("0004");
        case 20:
        case 21: return QStringLiteral("0005");
        case 26:
        case 27: return QStringLiteral("0006");
        case 5: return QStringLiteral("0008");
        case 2: return QStringLiteral("0009");
        default: return QStringLiteral("0002");
    }
}

// The authority reads one rate line per rate of a voucher, and the voucher
// line states their count in one character: one line per row would refuse a
// voucher of ten rows at one rate.
std::vector<AlicuotaAFIP> AlicuotasPorCodigo(std::span<const Fila> filas) {
    std::vector<AlicuotaAFIP> lista;
    for (const Fila& f : filas) {
        if (f.tipo != Tipo::NetoGravado) continue;
        // Codes come from absolute values, so negative rows get the same code as positive ones and
        // the sums stay positive.
        const std::int64_t neto = Absoluto(f.importe), iva = Absoluto(f.ivaInscripto);
        const QString codigo = CodigoAlicuotaAFIP(com::DeCentavos(neto), com::DeCentavos(iva));
        // Rates that share a code, as 20 and 21 do, merge into one line; lines keep the order in
        // which their codes first appear.
        auto igual = std::find_if(lista.begin(), lista.end(), [&](const AlicuotaAFIP& a) { return a.codigo == codigo; });
        if (igual == lista.end()) {
            lista.push_back({codigo, neto, iva});
        } else {
            igual->neto = Sumar(igual->neto, neto, "el neto gravado");
            igual->iva = Sumar(igual->iva, iva, "el IVA inscripto");
        }
    }
    return lista;
}

std::int64_t ExentoDeCompraCITI(const Cifras& sumas, QStringView letra) {
    // Letters B and C give 0; any other letter, an empty one too, gives the summed exempt amount.
    return letra == u"B" || letra == u"C" ? 0 : sumas.exento;
}

std::int64_t SumaGuardada::Centavos() const { return com::Centavos(suma_); }

}  // namespace cifras
}  // namespace qolta
