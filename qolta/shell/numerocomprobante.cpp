#include "shell/numerocomprobante.h"

#include <QStringList>
#include <algorithm>

namespace qolta {
namespace {

bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }
bool EsLetra(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool SoloDigitos(QStringView t) { return !t.isEmpty() && std::all_of(t.begin(), t.end(), EsDigito); }

// Blanks, dashes of any length and non-breaking blanks stand between parts.
bool EsSeparador(QChar c) {
    return c.isSpace() || c == u'-' || c == QChar(0x2010) || c == QChar(0x2011) || c == QChar(0x2012) ||
           c == QChar(0x2013) || c == QChar(0x2014) || c == QChar(0x2212);
}

// A customs dispatch number: year (2), customs office (3), destination (4
// letters or digits), serial (6) and the check letter.
bool EsDespacho(QStringView t) {
    if (t.size() != 16 || SoloDigitos(t)) return false;
    for (qsizetype i = 0; i < 16; ++i) {
        const QChar c = t.at(i);
        const bool bien = (i < 5 || (i >= 9 && i < 15)) ? EsDigito(c) : i == 15 ? EsLetra(c) : (EsDigito(c) || EsLetra(c));
        if (!bien) return false;
    }
    return true;
}

// Digits without their leading zeros ("0" stays), compared as texts so
// that no length overflows.
QString SinCeros(QStringView digitos) {
    qsizetype primero = 0;
    while (primero < digitos.size() - 1 && digitos.at(primero) == u'0') ++primero;
    return digitos.mid(primero).toString();
}

QString TextoComparable(QStringView texto) { return texto.trimmed().toString().toUpper(); }

}  // namespace

bool ValorDeDigitos(QStringView digitos, qint64& valor) {
    if (!SoloDigitos(digitos)) return false;
    qsizetype primero = 0;
    while (primero < digitos.size() - 1 && digitos.at(primero) == u'0') ++primero;
    if (digitos.size() - primero > 18) return false;
    // Eighteen digits at most always fit; read in place, as every row of a
    // month's readers reads its point of sale and number.
    qint64 v = 0;
    for (qsizetype i = primero; i < digitos.size(); ++i) v = v * 10 + (digitos.at(i).unicode() - u'0');
    valor = v;
    return true;
}

qint64 PartesDelNumero::PuntoVentaValor() const {
    qint64 valor = 0;
    return ValorDeDigitos(puntoVenta, valor) ? valor : 0;
}

QString PartesDelNumero::Completo() const {
    if (!legible) return QString();
    if (!despacho.isEmpty()) return despacho;
    const auto conCeros = [](const QString& d, int ancho) {
        qint64 valor = 0;
        if (!ValorDeDigitos(d, valor)) return d;
        return QString::number(valor).rightJustified(ancho, u'0');
    };
    const QString punto = conCeros(puntoVenta.isEmpty() ? QStringLiteral("0") : puntoVenta, 4);
    // A point of sale of more than four digits cannot be glued to its number
    // and read back: it keeps its dashes.
    QString texto = punto.size() == 4 ? letra + punto + conCeros(numero, 8)
                                      : letra + u'-' + punto + u'-' + conCeros(numero, 8);
    if (!hasta.isEmpty()) texto += u'/' + hasta;
    return texto;
}

PartesDelNumero LeerNumeroComprobante(QStringView texto) {
    PartesDelNumero p;
    // The pieces between separators.
    QStringList piezas;
    QString pieza;
    for (QChar c : texto) {
        if (EsSeparador(c)) {
            if (!pieza.isEmpty()) piezas << pieza;
            pieza.clear();
        } else {
            pieza += c;
        }
    }
    if (!pieza.isEmpty()) piezas << pieza;
    if (piezas.isEmpty()) return p;

    const QString junto = piezas.join(QString());
    if (EsDespacho(junto)) {
        p.despacho = junto.toUpper();
        p.legible = true;
        return p;
    }
    // The letter, alone or glued to the point of sale.
    bool letraAparte = false;
    if (EsLetra(piezas.front().front())) {
        p.letra = piezas.front().front().toUpper();
        piezas.front().remove(0, 1);
        letraAparte = piezas.front().isEmpty();
        if (letraAparte) piezas.removeFirst();
    }
    QString resto;
    if (piezas.size() == 2) {
        p.puntoVenta = piezas[0];
        resto = piezas[1];
    } else if (piezas.size() == 1) {
        resto = piezas[0];
        const qsizetype barra = resto.indexOf(u'/');
        const qsizetype largo = barra < 0 ? resto.size() : barra;
        // A letter set apart by a dash or a blank is no part of the digits
        // that follow: "B-000123" is a number alone, as "000123" is.
        if (largo > (p.letra.isEmpty() || letraAparte ? 8 : 4)) {
            p.puntoVenta = resto.left(4);
            resto.remove(0, 4);
        }
    } else {
        // Three pieces or more, or a letter alone: no reading is sure.
        p.numero = piezas.join(u'-');
        return p;
    }
    const qsizetype barra = resto.indexOf(u'/');
    p.numero = barra < 0 ? resto : resto.left(barra);
    if (barra >= 0) p.hasta = resto.mid(barra + 1);
    p.legible = (p.puntoVenta.isEmpty() || SoloDigitos(p.puntoVenta)) && SoloDigitos(p.numero) &&
                (barra < 0 || SoloDigitos(p.hasta));
    return p;
}

bool LeerNumeroPegado(QStringView texto, PartesEnTexto& partes) {
    partes = {};
    qsizetype desde = 0;
    if (!texto.isEmpty() && EsLetra(texto.front())) {
        partes.letra = texto.front().toUpper();
        desde = 1;
    }
    const qsizetype barra = texto.indexOf(u'/', desde);
    const QStringView digitos = texto.sliced(desde, (barra < 0 ? texto.size() : barra) - desde);
    if (!SoloDigitos(digitos)) return false;
    if (barra >= 0) {
        partes.hasta = texto.sliced(barra + 1);
        if (!SoloDigitos(partes.hasta)) return false;
    }
    // As the whole reading splits one piece: the point of sale is the first
    // four digits after a glued letter when more follow, or of more than
    // eight digits without a letter.
    if (digitos.size() > (partes.letra.isNull() ? 8 : 4)) {
        partes.puntoVenta = digitos.first(4);
        partes.numero = digitos.sliced(4);
    } else {
        partes.numero = digitos;
    }
    return true;
}

bool EscritoComoCompleto(QStringView texto) {
    qsizetype desde = 0;
    if (!texto.isEmpty() && texto.front() >= u'A' && texto.front() <= u'Z') desde = 1;
    const qsizetype barra = texto.indexOf(u'/', desde);
    const qsizetype fin = barra < 0 ? texto.size() : barra;
    return fin - desde == 12 && SoloDigitos(texto.sliced(desde, 12)) && (barra < 0 || SoloDigitos(texto.sliced(barra + 1)));
}

QChar LetraDelNumero(QStringView texto) {
    // The letter is the first character after the separators: a dispatch
    // number, the only reading that takes no letter, begins with a digit.
    for (const QChar c : texto) {
        if (EsSeparador(c)) continue;
        return EsLetra(c) ? c.toUpper() : QChar();
    }
    return QChar();
}

bool MismoNumero(QStringView a, QStringView b, bool puntoDeVentaOpcional) {
    const PartesDelNumero pa = LeerNumeroComprobante(a);
    const PartesDelNumero pb = LeerNumeroComprobante(b);
    if (!pa.legible || !pb.legible) {
        const QString ta = TextoComparable(a);
        return !pa.legible && !pb.legible && !ta.isEmpty() && ta == TextoComparable(b);
    }
    if (!pa.despacho.isEmpty() || !pb.despacho.isEmpty()) return pa.despacho == pb.despacho;
    if (pa.letra != pb.letra || SinCeros(pa.numero) != SinCeros(pb.numero) || SinCeros(pa.hasta) != SinCeros(pb.hasta))
        return false;
    if (puntoDeVentaOpcional && (pa.puntoVenta.isEmpty() || pb.puntoVenta.isEmpty())) return true;
    return SinCeros(pa.puntoVenta.isEmpty() ? u"0" : QStringView(pa.puntoVenta)) ==
           SinCeros(pb.puntoVenta.isEmpty() ? u"0" : QStringView(pb.puntoVenta));
}

QString ClaveDelNumero(QStringView texto) {
    const PartesDelNumero p = LeerNumeroComprobante(texto);
    if (!p.legible) return TextoComparable(texto);
    if (!p.despacho.isEmpty()) return p.despacho;
    QString clave = p.letra + SinCeros(p.numero);
    if (!p.hasta.isEmpty()) clave += u'/' + SinCeros(p.hasta);
    return clave;
}

}  // namespace qolta
