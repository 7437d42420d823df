/*
 * Turns stored amounts and voucher number texts into the fixed forms the CITI files use. Amounts
 * are checked, rounded to cents and written zero-padded to 15 digits. Number texts are read in one
 * of two ways: a pattern reader (RangoLeidoPorPartes) recognises a letter, four-digit point of
 * sale, digits, "/" and digits at any length. When that pattern does not match, fixed offsets
 * chosen by text length are used instead. Each public function first tries the pattern reader and
 * falls back to the offsets. No state is kept between calls.
 */
#include "exports/citiconversiones.h"

#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "shell/cifras.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace qolta {

QString FormatearImporte(double importe) {
    // Any value at or beyond 10^16 in magnitude is refused before it is turned into cents, so the
    // cents count stays well inside int64_t.
    if (!std::isfinite(importe) || std::fabs(importe) >= 1e16) com::Raise(com::err::Overflow);
    return FormatearCentavos(com::Centavos(importe));
}

QString FormatearCentavos(std::int64_t centavos) {
    // Written into one buffer: every amount of every line comes through here.
    char digitos[24];
    // An int64_t takes at most 19 digits plus a sign, so 24 chars always fit and the error result
    // is not needed.
    const auto [fin, error] = std::to_chars(digitos, digitos + sizeof digitos, centavos);
    const bool negativo = centavos < 0;
    // The digit count leaves out the minus sign. For -1230, to_chars writes "-1230", which gives 5
    // - 1 = 4 digits.
    const qsizetype cifras = (fin - digitos) - (negativo ? 1 : 0);
    // The zeros pad up to 15 digits: 1230 gets 11 zeros, giving "000000000001230". With 15 or more
    // digits, no zeros are added.
    const qsizetype ceros = std::max<qsizetype>(0, 15 - cifras);
    QString texto(qsizetype(negativo) + ceros + cifras, Qt::Uninitialized);
    QChar* destino = texto.data();
    if (negativo) *destino++ = QLatin1Char('-');
    destino = std::fill_n(destino, ceros, QLatin1Char('0'));
    for (const char* c = fin - cifras; c != fin; ++c) *destino++ = QLatin1Char(*c);
    return texto;
}

QString CodigoAlicuotaIVA(double neto, double iva) { return cifras::CodigoAlicuotaAFIP(neto, iva); }

namespace {

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The parts of a range stored as a letter, a four-digit point of sale, the
// first number, "/" and the last number, whatever the length of the numbers
// ("B000357/59" as well as "B000300000057/59").
struct RangoPorPartes {
    QStringView puntoVenta, desde, hasta;
    qsizetype separador;  // index of the "/" in the text
};

std::optional<RangoPorPartes> RangoLeidoPorPartes(QStringView numero) {
    // A letter, four digits, one digit, "/" and one digit make 8 characters, the shortest range
    // this reader accepts.
    if (numero.size() < 8) return std::nullopt;
    const QChar letra = numero.at(0);
    if (!((letra >= QLatin1Char('A') && letra <= QLatin1Char('Z')) || (letra >= QLatin1Char('a') && letra <= QLatin1Char('z'))))
        return std::nullopt;
    const QStringView puntoVenta = numero.mid(1, 4);
    if (!std::all_of(puntoVenta.begin(), puntoVenta.end(), EsDigito)) return std::nullopt;
    // The search starts after the point of sale. For "B000357/59" the slash is at index 7, so
    // desde is "57" and hasta is "59".
    const qsizetype barra = numero.indexOf(QLatin1Char('/'), 5);
    if (barra < 0) return std::nullopt;
    const QStringView desde = numero.mid(5, barra - 5), hasta = numero.mid(barra + 1);
    const auto digitos = [](QStringView t) { return !t.isEmpty() && std::all_of(t.begin(), t.end(), EsDigito); };
    if (!digitos(desde) || !digitos(hasta)) return std::nullopt;
    return RangoPorPartes{puntoVenta, desde, hasta, barra};
}

}  // namespace

QString ExtraerPuntoVenta(const QString& numero) {
    if (const auto rango = RangoLeidoPorPartes(numero)) return rango->puntoVenta.toString();
    const auto largo = numero.size();
    if (largo == 17 || largo > 18) return QString();
    // The check is for an ASCII digit, since isDigit alone would also accept other scripts'
    // digits. An empty text falls through to mid, which gives "".
    if (largo <= 14 && !numero.isEmpty() && numero.at(0).isDigit() && numero.at(0).unicode() < 128) return numero.left(4);
    return numero.mid(1, 4);
}

QString ExtraerNumeroComprobante(const QString& numero) {
    const auto largo = numero.size();
    // For "B0004000001" (11 characters) this gives "000001".
    return (largo >= 11 && largo <= 15) ? numero.mid(5) : numero.right(10);
}

namespace {

bool SoloDigitos(QStringView texto) {
    return !texto.isEmpty() &&
           std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

}  // namespace

QString RellenarConCeros(const QString& texto, int ancho) {
    const QStringView numero = QStringView(texto).trimmed();
    if (!SoloDigitos(numero)) return texto;
    qsizetype primero = 0;
    while (primero < numero.size() - 1 && numero.at(primero) == QLatin1Char('0')) ++primero;
    const QStringView cifras = numero.mid(primero);
    // The original is returned only when nothing was trimmed or stripped and it is already at
    // least ancho digits. Otherwise a new text is built, as with "0001" at width 8, which gives
    // "00000001".
    if (cifras.size() >= ancho && cifras.size() == texto.size()) return texto;
    // Built once: every number field of every line comes through here.
    const qsizetype ceros = std::max<qsizetype>(0, ancho - cifras.size());
    QString relleno(ceros + cifras.size(), Qt::Uninitialized);
    std::copy(cifras.begin(), cifras.end(), std::fill_n(relleno.data(), ceros, QLatin1Char('0')));
    return relleno;
}

QString NumeroConPartesCompletas(const QString& numero) {
    const auto largo = numero.size();
    if (largo < 11 || largo > 15) return numero;
    const QChar letra = numero.at(0);
    const bool conLetra = (letra >= QLatin1Char('A') && letra <= QLatin1Char('Z')) ||
                          (letra >= QLatin1Char('a') && letra <= QLatin1Char('z'));
    if (!conLetra) return numero;
    const QString puntoVenta = RellenarConCeros(ExtraerPuntoVenta(numero), 4);
    const QString resto = RellenarConCeros(ExtraerNumeroComprobante(numero), 8);
    // Parts that do not come out at exactly four and eight digits leave the text as it is. For
    // example, a ten-digit number after the point of sale is more than eight digits and is kept
    // unchanged.
    if (!SoloDigitos(puntoVenta) || puntoVenta.size() != 4 || !SoloDigitos(resto) || resto.size() != 8) return numero;
    return letra + puntoVenta + resto;
}

namespace {

// How many characters at the end of a number text hold its number or range.
int LargoDeCola(qsizetype largo, bool contarNumerosSimples) {
    switch (largo) {
        case 11: return contarNumerosSimples ? 6 : 10;
        case 12: return contarNumerosSimples ? 7 : 10;
        case 13: return contarNumerosSimples ? 8 : 10;
        case 14: return 9;
        case 15: return 10;
        case 16: return 11;
        case 18: return 13;
        default: return 10;
    }
}

}  // namespace

int PosicionSeparadorRango(const QString& numero) {
    // The position is counted within the tail only. For "B000357/59" the tail is all 10 characters
    // and the result is 8.
    const int enLaCola = int(numero.right(LargoDeCola(numero.size(), false)).indexOf(QLatin1Char('/'))) + 1;
    if (enLaCola >= 1) return enLaCola;
    const auto rango = RangoLeidoPorPartes(numero);
    // The position is made relative to index 5, the start of the first number, so it matches the
    // tail-based count.
    return rango ? int(rango->separador - 5) + 1 : 0;
}

QString ExtraerNumeroRango(const QString& numero, bool desde) {
    if (const auto rango = RangoLeidoPorPartes(numero)) return (desde ? rango->desde : rango->hasta).toString();
    QString cola = numero.right(LargoDeCola(numero.size(), true));
    QString primero;
    bool separado = false;
    // With several slashes, primero keeps the text before the last slash that has something before
    // it, and cola keeps the text after the last slash.
    for (qsizetype p = cola.indexOf(QLatin1Char('/')); p >= 0; p = cola.indexOf(QLatin1Char('/'))) {
        separado = true;
        if (p > 0) primero = cola.left(p);
        cola = cola.mid(p + 1);
    }
    // Without a slash the whole tail counts as the first number and there is no last one.
    if (!separado) return desde ? cola : QString();
    return desde ? primero : cola;
}

}  // namespace qolta
