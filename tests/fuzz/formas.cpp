// The texts the SIAP / SIFERE fields are checked for come from the databases
// as users typed them: for any text, each field form's check accepts exactly
// the texts that the form's regular expression matches.
#include "entradas.h"

#include "exports/siap.h"

#include <QRegularExpression>

#include <cstring>

namespace fuzz {
namespace {

using qolta::siap::Forma;

// The regular expression that says the form.
QString Patron(const Forma& f) {
    switch (f.tipo) {
        case Forma::Digitos: return QStringLiteral("[0-9]{%1}").arg(f.ancho);
        case Forma::Fijo: return QRegularExpression::escape(f.fijo);
        case Forma::Cuit: return QStringLiteral("[0-9]{2}-[0-9]{8}-[0-9]");
        case Forma::Fecha: return QStringLiteral("[0-9]{2}/[0-9]{2}/[0-9]{4}");
        case Forma::Importe:
            return QStringLiteral("(?:[0-9]{%1}|-[0-9]{%2}),[0-9]{2}").arg(f.ancho).arg(f.ancho - 1);
        case Forma::Alfanumerico: return QStringLiteral("[A-Za-z0-9]{%1,%2}").arg(f.ancho).arg(f.anchoMayor);
        case Forma::Letra: return QStringLiteral("[A-Z]");
        case Forma::TipoComprobante: return QStringLiteral("[FDCR ]");
        case Forma::Texto:
            return QStringLiteral("[^\\x{0}-\\x{20}\\x{7f}][^\\x{0}-\\x{1f}\\x{7f}]{%1}").arg(f.ancho - 1);
    }
    return {};
}

bool Coincide(const Forma& f, const QString& texto) {
    return QRegularExpression(QRegularExpression::anchoredPattern(Patron(f))).match(texto).hasMatch();
}

}  // namespace

int ProbarFormas(const std::uint8_t* datos, std::size_t largo) {
    if (largo < 3) return 0;
    Forma f;
    f.tipo = Forma::Tipo(datos[0] % 9);
    // Widths from 1 to 16, as the layouts' are.
    f.ancho = 1 + datos[1] % 16;
    f.anchoMayor = f.ancho + datos[2] % 4;
    datos += 3;
    largo -= 3;
    // The text as UTF-16 code units, lone surrogates and all.
    QString texto(qsizetype(largo / 2), Qt::Uninitialized);
    std::memcpy(texto.data(), datos, largo / 2 * 2);
    if (f.tipo == Forma::Fijo) {
        // One of the layouts' fixed texts, or the input's first half; the
        // input itself is checked against it, and the fixed text on its own.
        // A NUL is left out of the latter: the pattern's escape of a NUL
        // before digits reads as one octal escape, and no layout has one.
        static const QString kFijos[] = {QStringLiteral("F"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"),
                                         QStringLiteral("000"), QStringLiteral("000000000000")};
        const std::size_t elegido = std::size_t(f.anchoMayor - f.ancho);
        f.fijo = elegido < 3 ? kFijos[std::size_t(f.ancho) % std::size(kFijos)] : texto.left(texto.size() / 2).remove(QChar(0));
        FUZZ_EXIGIR(qolta::siap::Cumple(f, f.fijo) == Coincide(f, f.fijo));
    }
    FUZZ_EXIGIR(qolta::siap::Cumple(f, texto) == Coincide(f, texto));
    return 0;
}

}  // namespace fuzz
