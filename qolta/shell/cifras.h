#pragma once
// A voucher's figures in whole cents, computed in one place for every use:
// the entry panel, the modification window, the VAT book, the tax files, the
// sworn statement and the reports. Where one use defines a figure its own
// way, that is a named option or a named function here, not a second
// computation.
//
// The input is a voucher's stored amount rows (or the sums a query gives for
// a group of them), each converted to cents once, where it is read, and the
// amounts its header keeps. Sums of figures (a month, a letter, a province, a
// whole book) are Cifras added together.

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace qolta {

// The amount types of a voucher's amount rows: the code the amount grids keep
// in their type column, the text they show for it, and the TipoImporte text
// the amount tables store. Types 3 and 5 have no amount row: the internal tax
// is kept in the voucher header, a voucher total is only input to the
// computations.
namespace tipoimporte {

enum Codigo : std::int32_t {
    NetoGravado = 0,
    Exento = 1,
    Retencion = 2,
    ImpuestoInterno = 3,
    PercepcionIB = 4,
    TotalComprobante = 5,
    PercepcionIVA = 6,
};

// "Neto Gravado", "Exento", "Retención", "Impuesto Interno", "Percepción IB",
// "Total comprobante", "Percepción IVA"; "" for any other code.
QString Texto(std::int32_t codigo);
// "NG", "EX", "RET", "PER", "PIV" for 0, 1, 2, 4, 6; "" for 3, 5 and any
// other code.
QString Guardado(std::int32_t codigo);
// The code of a stored TipoImporte text, compared exactly; nothing for any
// other text.
std::optional<std::int32_t> DeGuardado(const QString& guardado);

}  // namespace tipoimporte

namespace cifras {

// The largest amount, in cents, that the tax files' amount fields carry: 13
// whole digits and 2 decimals. An amount cell takes none larger.
inline constexpr std::int64_t kCentavosMaximos = 999'999'999'999'999;
// True when the amount, rounded to cents, is within kCentavosMaximos either
// side of 0 (a value that is no number is not).
bool ImporteCabe(double importe);

// A sum of cents, checked: one beyond what 64 bits hold raises
// com::err::Overflow naming `que` (the figure: "el neto gravado"), never a
// wrapped figure. Amounts typed are limited far below; only stored data
// written by another program can reach it.
std::int64_t Sumar(std::int64_t a, std::int64_t b, const char* que);

// The kinds of stored amount row.
enum class Tipo : std::uint8_t { NetoGravado, Exento, Retencion, PercepcionIB, PercepcionIVA, Otro };

// The stored `TipoImporte` text, compared exactly: "NG", "EX", "RET", "PER",
// "PIV"; any other text is Otro, which no figure of a kind counts. This is the
// one reading of the stored type.
Tipo TipoGuardado(QStringView texto);
// The kind of an amount grid's type code: 0 NG, 1 EX, 2 RET, 4 PER, 6 PIV;
// Otro for 3 (internal tax: a header amount), 5 (a voucher total, only input)
// and any other code.
Tipo TipoDeCodigo(std::int32_t codigo);

// No rate: the row's account carries none (or no longer exists).
inline constexpr std::int32_t kSinAlicuota = std::numeric_limits<std::int32_t>::min();
// A rate in percent as a row keeps it: in ten-thousandths of a percent,
// rounded (21 gives 210000, 10.5 gives 105000).
std::int32_t AlicuotaGuardada(double porcentaje);

// One stored amount row, or the sums a query gives for a group of rows, in
// cents. Sums over rows of several kinds (a query that does not group by
// kind) are given as Otro: they count only in the figures of every row.
struct Fila {
    std::int64_t importe = 0;         // Importe
    std::int64_t ivaInscripto = 0;    // ValorIvaInscr
    std::int64_t ivaNoInscripto = 0;  // ValorIvaNoInscr: the surcharge
    Tipo tipo = Tipo::Otro;
    std::int32_t alicuota = kSinAlicuota;  // the rate its account carries now; read by the per-rate book only
};

// The amounts the voucher header keeps, in cents.
struct Cabecera {
    std::int64_t impuestoInterno = 0;  // ImpuestoInterno
    std::int64_t percepcionIVA = 0;    // IVAPercepcion
};

// How a row's amounts are taken: as stored (a credit note's negative), or
// each row's absolute value, as the tax files take them.
enum class Signo : std::uint8_t { ComoGuardado, Absoluto };

// What a voucher's total holds besides the amounts of every kind and the
// header's: the surcharge, the gross-income perceptions.
struct OpcionesTotal {
    bool recargo;
    bool percepcionesIB;
};
// The entry panel's total: everything, the surcharge included.
inline constexpr OpcionesTotal kTotalDelPanel{true, true};
// The VAT book's "Monto Total" and "Total:": the surcharge is no column of the
// book and is left out.
inline constexpr OpcionesTotal kTotalDelLibro{false, true};
// The book's listing of one account: its totals lines leave out the
// gross-income perceptions too.
inline constexpr OpcionesTotal kTotalDelListadoPorCuenta{false, false};

// The figures of one voucher (or, added together, of many).
struct Cifras {
    // The rows of each kind; the VAT of net-taxed rows only.
    std::int64_t netoGravado = 0;
    std::int64_t ivaInscripto = 0;
    std::int64_t ivaNoInscripto = 0;  // the surcharge for an unregistered buyer
    std::int64_t exento = 0;
    std::int64_t retenciones = 0;
    std::int64_t percepcionesIB = 0;   // "PER" rows
    std::int64_t percepcionesIVA = 0;  // "PIV" rows
    // The header.
    std::int64_t impuestoInterno = 0;
    std::int64_t percepcionIVACabecera = 0;
    // Every row whatever its kind, unknown kinds and the VAT a row of another
    // kind may carry included.
    std::int64_t importeDeFilas = 0;
    std::int64_t ivaInscriptoDeFilas = 0;
    std::int64_t ivaNoInscriptoDeFilas = 0;
    // The kinds of the rows that were added (a sum of zero is still a sum).
    std::uint8_t tipos = 0;

    bool Tiene(Tipo tipo) const { return tipos & (1u << unsigned(tipo)); }

    // The book's "Percep.IVA": the header's perception and the "PIV" rows.
    std::int64_t PercepcionIVA() const { return Sumar(percepcionIVACabecera, percepcionesIVA, "la percepción de IVA"); }
    // All perceptions: "PER" and "PIV" rows and the header's. The sworn
    // statement's "percepciones", the entry panel's perception box.
    std::int64_t Percepciones() const { return Sumar(percepcionesIB, PercepcionIVA(), "las percepciones"); }
    // The per-rate book's "Percep/Ret.".
    std::int64_t PercepcionesYRetenciones() const { return Sumar(Percepciones(), retenciones, "las percepciones y retenciones"); }
    // The amounts of every kind and the header's, as the use defines them.
    std::int64_t Total(OpcionesTotal opciones) const;
    // Amount and VAT of every row whatever its kind, the surcharge when asked:
    // the modification window's total (its grid shows the header's amounts
    // as rows too) and the tax files' voucher total.
    std::int64_t TotalDeFilas(bool recargo) const;
    // The per-province report: every row's amount, whatever its kind, and the
    // internal taxes ("Total NG."); with the rows' VAT, its grand total.
    std::int64_t NetoPorProvincia() const { return Sumar(importeDeFilas, impuestoInterno, "el neto por provincia"); }
    std::int64_t TotalPorProvincia() const { return Sumar(NetoPorProvincia(), ivaInscriptoDeFilas, "el total por provincia"); }

    Cifras& operator+=(const Cifras& otras);
};

// The figures of a voucher's rows and header.
Cifras Calcular(std::span<const Fila> filas, const Cabecera& cabecera = {}, Signo signo = Signo::ComoGuardado);
inline Cifras Calcular(const Fila& fila, Signo signo = Signo::ComoGuardado) { return Calcular({&fila, 1}, {}, signo); }

// ---- the per-rate VAT book ----------------------------------------------------------

// The net and VAT of the net-taxed rows at one rate; `hay` when any row
// fell there.
struct Par {
    std::int64_t neto = 0;
    std::int64_t iva = 0;
    bool hay = false;
};
// The book's net/VAT pairs by the rate the row's account carries now: pair k
// for the rate claves[k] (k 0 to 2), pair 3 for any other rate or none.
std::array<Par, 4> ParesPorAlicuota(std::span<const Fila> filas, const std::array<std::int32_t, 3>& claves);

// ---- the CITI files --------------------------------------------------------------------

// The four-digit AFIP VAT-rate code of a net amount and its VAT, by the
// whole part of 100 × VAT ÷ net (truncated, at 15 significant digits): 0
// "0003", 10 "0004", 20 and 21 "0005", 26 and 27 "0006", 5 "0008", 2 "0009",
// any other "0002"; "0003" when the net is not positive. The rate is read
// from the row's own net and VAT, not from its account.
QString CodigoAlicuotaAFIP(double neto, double iva);

// The taxed rows of a voucher at one AFIP rate code.
struct AlicuotaAFIP {
    QString codigo;
    std::int64_t neto = 0;
    std::int64_t iva = 0;
};
// The net-taxed rows of a voucher, one element per AFIP rate code in the
// order the codes first occur, each row's code from its own absolute net and
// VAT, the absolute values summed.
std::vector<AlicuotaAFIP> AlicuotasPorCodigo(std::span<const Fila> filas);
// A purchase's exempt amount in the CITI voucher record: none for letters
// "B" and "C" (compared exactly), the rows' exempt sum otherwise.
std::int64_t ExentoDeCompraCITI(const Cifras& sumas, QStringView letra);

// ---- stored amounts read one by one ------------------------------------------------

// Stored amounts added as they are stored, as a query's SUM adds them, and
// the sum rounded to cents once: for a use that reads rows one at a time but
// takes the sum of the stored values as its figure (the totals by letter,
// which must add up to the box that SUM fills).
class SumaGuardada {
public:
    void Sumar(double importe) { suma_ += importe; }
    std::int64_t Centavos() const;

private:
    double suma_ = 0;
};

}  // namespace cifras
}  // namespace qolta
