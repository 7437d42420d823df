#include "exports/citiconversiones.h"

#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "shell/cifras.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qolta {

QString FormatearImporte(double importe) {
    if (!std::isfinite(importe) || std::fabs(importe) >= 1e16) com::Raise(com::err::Overflow);
    return FormatearCentavos(com::Centavos(importe));
}

QString FormatearCentavos(std::int64_t centavos) {
    const QString digitos = QString::number(std::llabs(centavos)).rightJustified(15, QLatin1Char('0'));
    return centavos < 0 ? QLatin1Char('-') + digitos : digitos;
}

QString CodigoAlicuotaIVA(double neto, double iva) { return cifras::CodigoAlicuotaAFIP(neto, iva); }

QString ExtraerPuntoVenta(const QString& numero) {
    const auto largo = numero.size();
    if (largo == 17 || largo > 18) return QString();
    if (largo <= 14 && !numero.isEmpty() && numero.at(0).isDigit() && numero.at(0).unicode() < 128) return numero.left(4);
    return numero.mid(1, 4);
}

QString ExtraerNumeroComprobante(const QString& numero) {
    const auto largo = numero.size();
    return (largo >= 11 && largo <= 15) ? numero.mid(5) : numero.right(10);
}

namespace {

bool SoloDigitos(const QString& texto) {
    return !texto.isEmpty() &&
           std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

}  // namespace

QString RellenarConCeros(const QString& texto, int ancho) {
    const QString numero = texto.trimmed();
    if (!SoloDigitos(numero)) return texto;
    qsizetype primero = 0;
    while (primero < numero.size() - 1 && numero.at(primero) == QLatin1Char('0')) ++primero;
    return numero.mid(primero).rightJustified(ancho, QLatin1Char('0'));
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
    return int(numero.right(LargoDeCola(numero.size(), false)).indexOf(QLatin1Char('/'))) + 1;
}

QString ExtraerNumeroRango(const QString& numero, bool desde) {
    QString cola = numero.right(LargoDeCola(numero.size(), true));
    QString primero;
    bool separado = false;
    for (qsizetype p = cola.indexOf(QLatin1Char('/')); p >= 0; p = cola.indexOf(QLatin1Char('/'))) {
        separado = true;
        if (p > 0) primero = cola.left(p);
        cola = cola.mid(p + 1);
    }
    if (!separado) return desde ? cola : QString();
    return desde ? primero : cola;
}

}  // namespace qolta
