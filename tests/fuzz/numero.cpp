// Voucher number texts come from the databases as users typed them: whatever
// they hold, the reading by parts gives parts taken from the text, digits
// wherever it says the number is readable, and a full form that reads back
// to the same parts and names the same voucher; the reading in place agrees
// with it. The input's lines, as one month's numbers of a type, are read by
// the type's rule.
#include "entradas.h"

#include "shell/numerocomprobante.h"
#include "shell/numerodeltipo.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace fuzz {
namespace {

bool Digitos(const QString& t) {
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A second reading of the common forms, written apart from the routine:
// a letter or none, then one or two pieces of digits parted by dashes or
// blanks. Two pieces are point of sale and number; one piece is the number
// alone, unless it is glued to a letter and longer than four digits, or has
// no letter glued to it and is longer than eight: then its first four digits
// are the point of sale. Nothing for any other text.
struct Sencilla {
    QString letra, punto, numero;
};
std::optional<Sencilla> LecturaSencilla(const QString& texto) {
    const auto separador = [](QChar c) { return c == u' ' || c == u'-' || c == QChar(0x2013) || c == QChar(0x2014); };
    QString resto = texto;
    while (!resto.isEmpty() && separador(resto.front())) resto.remove(0, 1);
    Sencilla s;
    bool pegada = false;
    if (!resto.isEmpty() && resto.front().isLetter() && resto.front().unicode() < 128) {
        s.letra = resto.front().toUpper();
        resto.remove(0, 1);
        pegada = !resto.isEmpty() && resto.front().isDigit();
    }
    QStringList piezas;
    QString pieza;
    for (const QChar c : resto) {
        if (separador(c)) {
            if (!pieza.isEmpty()) piezas << pieza;
            pieza.clear();
        } else if (c >= u'0' && c <= u'9') {
            pieza += c;
        } else {
            return std::nullopt;
        }
    }
    if (!pieza.isEmpty()) piezas << pieza;
    if (piezas.size() == 2) {
        s.punto = piezas[0];
        s.numero = piezas[1];
    } else if (piezas.size() == 1) {
        const QString& unica = piezas[0];
        const bool conPunto = pegada ? unica.size() > 4 : unica.size() > 8;
        s.punto = conPunto ? unica.left(4) : QString();
        s.numero = conPunto ? unica.mid(4) : unica;
        if (s.numero.isEmpty()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return s;
}

// The value of a text of digits, without its leading zeros.
QString SinCeros(QString digitos) {
    while (digitos.size() > 1 && digitos.front() == u'0') digitos.remove(0, 1);
    return digitos;
}

// The type's rule read a second way, over the input's lines as one month's
// numbers of a type: the points of sale the whole reading finds in them are
// gathered; a ticket's or Z closing's number that reads without one takes
// the only one, is ambiguous beside several and keeps none beside none;
// every other number keeps its parts. Another group lends nothing.
void ProbarReglaDelTipo(const QString& texto) {
    const QStringList mes = texto.split(u'\n');
    std::set<qint64> nombrados;
    for (const QString& n : mes) {
        const qolta::PartesDelNumero p = qolta::LeerNumeroComprobante(n);
        qint64 punto = 0;
        if (!p.puntoVenta.isEmpty() && qolta::ValorDeDigitos(p.puntoVenta, punto)) nombrados.insert(punto);
    }
    for (const std::int32_t tipo : {1, 4, 7, 8}) {
        qolta::PuntosDeVentaDelMes puntos;
        for (const QString& n : mes) puntos.Agregar(tipo, 3, n);
        const bool corrido = tipo == 7 || tipo == 8;
        for (const QString& n : mes) {
            const qolta::PartesDelNumero p = qolta::LeerNumeroComprobante(n);
            const qolta::NumeroDelTipo leido = puntos.Leer(tipo, 3, n);
            const bool sinPunto = corrido && p.legible && p.despacho.isEmpty() && p.puntoVenta.isEmpty();
            FUZZ_EXIGIR(leido.ambiguo == (sinPunto && nombrados.size() > 1));
            FUZZ_EXIGIR(leido.puntos == (leido.ambiguo ? std::vector<qint64>(nombrados.begin(), nombrados.end()) : std::vector<qint64>()));
            if (sinPunto && nombrados.size() == 1) {
                FUZZ_EXIGIR(leido.partes.puntoVenta.size() >= 4 && Digitos(leido.partes.puntoVenta));
                FUZZ_EXIGIR(leido.partes.PuntoVentaValor() == *nombrados.begin());
            } else {
                FUZZ_EXIGIR(leido.partes.puntoVenta == p.puntoVenta);
            }
            FUZZ_EXIGIR(leido.partes.letra == p.letra && leido.partes.numero == p.numero && leido.partes.hasta == p.hasta);
            FUZZ_EXIGIR(leido.partes.legible == p.legible && leido.partes.despacho == p.despacho);
            const qolta::NumeroDelTipo otroGrupo = puntos.Leer(tipo, 4, n);
            FUZZ_EXIGIR(!otroGrupo.ambiguo && otroGrupo.partes.puntoVenta == p.puntoVenta);
        }
    }
}

}  // namespace

int ProbarNumero(const std::uint8_t* datos, std::size_t largo) {
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(datos), qsizetype(largo));
    const qolta::PartesDelNumero p = qolta::LeerNumeroComprobante(texto);
    FUZZ_EXIGIR(p.letra.size() <= 1);
    FUZZ_EXIGIR(p.letra.isEmpty() || (p.letra.front() >= u'A' && p.letra.front() <= u'Z'));
    for (const QString* parte : {&p.puntoVenta, &p.numero, &p.hasta})
        FUZZ_EXIGIR(parte->size() <= texto.size());
    // The glued forms read in place give the same parts, and the letter read
    // alone is the one read with the rest.
    qolta::PartesEnTexto pegado;
    if (qolta::LeerNumeroPegado(texto, pegado)) {
        FUZZ_EXIGIR(p.legible && p.despacho.isEmpty());
        FUZZ_EXIGIR((pegado.letra.isNull() ? QString() : QString(pegado.letra)) == p.letra);
        FUZZ_EXIGIR(pegado.puntoVenta == p.puntoVenta && pegado.numero == p.numero && pegado.hasta == p.hasta);
    }
    FUZZ_EXIGIR(qolta::LetraDelNumero(texto) == (p.letra.isEmpty() ? QChar() : p.letra.front()));
    // A text taken as already whole is what the whole reading writes.
    if (qolta::EscritoComoCompleto(texto)) FUZZ_EXIGIR(p.Completo() == texto);
    if (texto.size() <= 4096) ProbarReglaDelTipo(texto);
    // The common forms read as the second reading reads them.
    if (const std::optional<Sencilla> s = LecturaSencilla(texto)) {
        FUZZ_EXIGIR(p.legible);
        FUZZ_EXIGIR(p.letra == s->letra);
        FUZZ_EXIGIR(p.puntoVenta == s->punto);
        FUZZ_EXIGIR(p.numero == s->numero);
        FUZZ_EXIGIR(p.hasta.isEmpty());
    }
    const QString completo = p.Completo();
    // A number is the same voucher as itself, whatever it holds.
    FUZZ_EXIGIR(qolta::MismoNumero(texto, texto, false) == !texto.trimmed().isEmpty());
    if (!p.legible) {
        FUZZ_EXIGIR(completo.isEmpty());
        return 0;
    }
    // The full form names the same voucher and is looked up by the same key.
    FUZZ_EXIGIR(qolta::MismoNumero(texto, completo, false) && qolta::MismoNumero(completo, texto, true));
    FUZZ_EXIGIR(qolta::ClaveDelNumero(texto) == qolta::ClaveDelNumero(completo));
    if (!p.despacho.isEmpty()) {
        FUZZ_EXIGIR(p.despacho.size() == 16 && completo == p.despacho);
    } else {
        FUZZ_EXIGIR(p.puntoVenta.isEmpty() || Digitos(p.puntoVenta));
        FUZZ_EXIGIR(Digitos(p.numero));
        FUZZ_EXIGIR(p.hasta.isEmpty() || Digitos(p.hasta));
    }
    // The full form is read back as the same voucher; with a point of sale
    // of four digits it is the entry panel's form, read in place.
    const qolta::PartesDelNumero otra = qolta::LeerNumeroComprobante(completo);
    qint64 punto = 0;
    if (p.despacho.isEmpty() && (p.puntoVenta.isEmpty() || (qolta::ValorDeDigitos(p.puntoVenta, punto) && punto < 10000)))
        FUZZ_EXIGIR(qolta::LeerNumeroPegado(completo, pegado));
    FUZZ_EXIGIR(otra.legible && otra.Completo() == completo);
    if (p.despacho.isEmpty()) {
        FUZZ_EXIGIR(otra.letra == p.letra);
        FUZZ_EXIGIR(SinCeros(otra.numero) == SinCeros(p.numero));
        FUZZ_EXIGIR(otra.PuntoVentaValor() == p.PuntoVentaValor() || p.puntoVenta.size() > 18);
        FUZZ_EXIGIR(otra.hasta == p.hasta);
    }
    return 0;
}

}  // namespace fuzz
