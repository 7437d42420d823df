// Amounts and voucher numbers come from the databases as users typed them:
// whatever they hold, the conversions of the tax files give a field of the
// promised form or refuse it, and never read outside their text.
#include "entradas.h"

#include "com/error.h"
#include "com/redondeo.h"
#include "com/variant.h"
#include "exports/citiconversiones.h"
#include "exports/siap.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace fuzz {
namespace {

template <typename T>
T Leer(const std::uint8_t*& datos, std::size_t& largo) {
    T valor{};
    const std::size_t n = std::min(largo, sizeof(T));
    std::memcpy(&valor, datos, n);
    datos += n;
    largo -= n;
    return valor;
}

// The forms the fields must have, each compiled once.
bool Coincide(const QString& texto, const char* forma) {
    static QHash<const char*, QRegularExpression> formas;
    auto it = formas.find(forma);
    if (it == formas.end()) it = formas.insert(forma, QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(forma))));
    return it->match(texto).hasMatch();
}

// A text of digits without its leading zeros ("0" for zeros only).
QString SinCeros(QString digitos) {
    while (digitos.size() > 1 && digitos.front() == u'0') digitos.remove(0, 1);
    return digitos;
}

}  // namespace

int ProbarConversiones(const std::uint8_t* datos, std::size_t largo) {
    const double importe = Leer<double>(datos, largo);
    const double otro = Leer<double>(datos, largo);
    const std::int64_t centavos = Leer<std::int64_t>(datos, largo);
    const int ancho = Leer<std::uint8_t>(datos, largo) % 40;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(datos), qsizetype(largo));

    // CITI amounts: at least fifteen digits that read back as the cents, or
    // the overflow error for what no field holds.
    const bool cabe = std::isfinite(importe) && std::fabs(importe) < 1e16;
    try {
        const QString campo = qolta::FormatearImporte(importe);
        FUZZ_EXIGIR(cabe);
        FUZZ_EXIGIR(Coincide(campo, "-?[0-9]{15,}"));
        FUZZ_EXIGIR(campo.toLongLong() == com::Centavos(importe));
    } catch (const com::Error&) {
        FUZZ_EXIGIR(!cabe);
    }
    const QString enCentavos = qolta::FormatearCentavos(centavos);
    FUZZ_EXIGIR(Coincide(enCentavos, "-?[0-9]{15,}"));
    bool leido = false;
    FUZZ_EXIGIR(enCentavos.toLongLong(&leido) == centavos && leido);
    FUZZ_EXIGIR(Coincide(qolta::CodigoAlicuotaIVA(importe, otro), "000[2-9]"));

    // SIAP / SIFERE amounts: the integer digits zero-filled to their width
    // (a "-" in the first), a comma and two decimals, the same cents.
    const int enteros = 1 + ancho % 16;
    const QString monto = qolta::siap::Monto(com::Variant(importe), enteros);
    if (std::isfinite(importe) && std::fabs(importe) < 1e15) {
        FUZZ_EXIGIR(Coincide(monto, "-?[0-9]+,[0-9]{2}"));
        FUZZ_EXIGIR(monto.size() >= enteros + 3);
        FUZZ_EXIGIR(QString(monto).remove(u',').toLongLong() == com::Centavos(importe));
    }
    FUZZ_EXIGIR(qolta::siap::Monto(com::Variant(), enteros).isEmpty());

    // Voucher numbers and the zero pictures.
    FUZZ_EXIGIR(qolta::ExtraerPuntoVenta(texto).size() <= 4);
    const QString numero = qolta::ExtraerNumeroComprobante(texto);
    FUZZ_EXIGIR(texto.endsWith(numero));
    const QString relleno = qolta::RellenarConCeros(texto, ancho);
    const QString recortado = texto.trimmed();
    if (Coincide(recortado, "[0-9]+")) {
        FUZZ_EXIGIR(Coincide(relleno, "[0-9]+") && relleno.size() >= ancho);
        FUZZ_EXIGIR(SinCeros(relleno) == SinCeros(recortado));
    } else {
        FUZZ_EXIGIR(relleno == texto);
    }
    const QString completo = qolta::NumeroConPartesCompletas(texto);
    FUZZ_EXIGIR(completo == texto || completo.size() == 13);
    const int separador = qolta::PosicionSeparadorRango(texto);
    FUZZ_EXIGIR(separador >= 0 && separador <= texto.size());
    for (bool desde : {true, false}) FUZZ_EXIGIR(texto.contains(qolta::ExtraerNumeroRango(texto, desde)));
    QString mascara = QString(ancho, u'0');
    if (ancho > 3) mascara[2] = u'-';
    const QString conMascara = qolta::siap::ConMascara(com::Variant(texto), mascara);
    if (Coincide(texto, "[0-9]+")) {
        FUZZ_EXIGIR(conMascara.size() >= mascara.size());
        FUZZ_EXIGIR(SinCeros(QString(conMascara).remove(u'-')) == SinCeros(texto));
    } else {
        FUZZ_EXIGIR(conMascara == texto);
    }
    return 0;
}

}  // namespace fuzz
