// Voucher number texts come from the databases as users typed them: whatever
// they hold, the reading by parts gives parts taken from the text, digits
// wherever it says the number is readable, and a full form that reads back
// to the same parts and names the same voucher.
#include "entradas.h"

#include "shell/numerocomprobante.h"

#include <QString>
#include <algorithm>

namespace fuzz {
namespace {

bool Digitos(const QString& t) {
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The value of a text of digits, without its leading zeros.
QString SinCeros(QString digitos) {
    while (digitos.size() > 1 && digitos.front() == u'0') digitos.remove(0, 1);
    return digitos;
}

}  // namespace

int ProbarNumero(const std::uint8_t* datos, std::size_t largo) {
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(datos), qsizetype(largo));
    const qolta::PartesDelNumero p = qolta::LeerNumeroComprobante(texto);
    FUZZ_EXIGIR(p.letra.size() <= 1);
    FUZZ_EXIGIR(p.letra.isEmpty() || (p.letra.front() >= u'A' && p.letra.front() <= u'Z'));
    for (const QString* parte : {&p.puntoVenta, &p.numero, &p.hasta})
        FUZZ_EXIGIR(parte->size() <= texto.size());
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
    // The full form is read back as the same voucher.
    const qolta::PartesDelNumero otra = qolta::LeerNumeroComprobante(completo);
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
