/*
 * Reduces CUIT texts to their digits and tests them. CifrasDeCUIT removes separators only from a
 * text made of nothing but digits and separators. The paste filter and the check-digit test both
 * start from its result. CifrasDeCUITSQL asks the database to strip the same kinds of separators
 * from a stored column. A refused paste and a failed check share one message box.
 */
#include "shell/verificadorcuit.h"

#include "ui/filtrotexto.h"
#include "ui/mensajes.h"

#include <algorithm>

namespace qolta {

namespace {

bool Separador(QChar c) {
    // A separator is any character in Unicode's dash category, one extra sign, any whitespace, or
    // the dot.
    return c.category() == QChar::Punctuation_Dash || c == QChar(0x2212) || c.isSpace() || c == QLatin1Char('.');
}

// Only ASCII 0-9 count, so digits of other scripts fail both the paste and the check.
bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

QString CifrasDeCUIT(const QString& cuit) {
    // Without a single separator the text comes back untouched. A letter-only text such as "ABC"
    // therefore reaches the callers as it is and fails their digit tests.
    if (std::none_of(cuit.begin(), cuit.end(), Separador)) return cuit;
    // Blanks alone pass this test and lose every character below, giving "".
    if (!std::all_of(cuit.begin(), cuit.end(), [](QChar c) { return EsDigito(c) || Separador(c); })) return cuit;
    QString cifras = cuit;
    cifras.removeIf(Separador);
    return cifras;
}

// The separators of Separador that a stored CUIT can bring (the dashes a
// keyboard or a word processor gives, the blanks, the dot); the program's own
// saves store digits alone.
QString CifrasDeCUITSQL(const QString& columna) {
    static const char16_t kSeparadores[] = {u'-',      u'\u2010', u'\u2011', u'\u2012', u'\u2013', u'\u2014', u'\u2015',
                                            u'\u2212', u'\uFE58', u'\uFE63', u'\uFF0D', u' ',      u'\u00A0', u'\t',
                                            u'\r',     u'\n',     u'.'};
    QString conjunto;
    // None of these characters is a single quote, so the set can sit inside the quoted SQL literal
    // as it is.
    for (char16_t c : kSeparadores) conjunto += QChar(c);
    return QStringLiteral("sincaracteres(%1,'%2')").arg(columna, conjunto);
}

bool CuitCompleto(const QString& cifras) {
    // Eleven zeros would pass the checksum, since the weighted sum is 0 and the remainder 0
    // matches the last digit, so it is refused here.
    return cifras.size() == 11 && std::all_of(cifras.begin(), cifras.end(), EsDigito) && cifras != QString(11, QLatin1Char('0'));
}

std::optional<QString> CuitPegado(const QString& texto) {
    const QString cifras = CifrasDeCUIT(texto.trimmed());
    // Trimming first means a paste of only blanks also lands here.
    if (cifras.isEmpty()) return QString();  // nothing to paste, nothing to refuse
    if (!std::all_of(cifras.begin(), cifras.end(), EsDigito)) return std::nullopt;
    return cifras;
}

void PegarCUIT(QLineEdit& caja) {
    ui::PegarLeyendo(caja, [](const QString& texto) {
        const auto cifras = CuitPegado(texto);
        // Only a refused paste shows the notice; an empty one passes quietly as "".
        if (!cifras) AvisarCuitIncorrecto();
        return cifras;
    });
}

bool VerificarCUIT(const QString& cuit) {
    const QString cifras = CifrasDeCUIT(cuit);
    if (!CuitCompleto(cifras)) return false;
    static constexpr int kPesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    // Worked example for "20287654325": 2·5+0·4+2·3+8·2+7·7+6·6+5·5+4·4+3·3+2·2 = 171.
    for (int i = 0; i < 10; ++i) suma += (cifras.at(i).unicode() - u'0') * kPesos[i];
    int resto = suma % 11;
    // 171 % 11 = 6, which becomes 11-6 = 5, the eleventh digit, so the CUIT checks. A remainder of
    // 0 or 1 is compared as it is.
    if (resto > 1) resto = 11 - resto;
    return cifras.at(10).unicode() - u'0' == resto;
}

void AvisarCuitIncorrecto() {
    ui::MsgBox(QStringLiteral("El CUIT ingresado es incorrecto. Por favor verifique el numero ingresado."), ui::vbInformation,
               QStringLiteral("CUIT incorrecto"));
}

}  // namespace qolta
