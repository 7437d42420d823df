#include "shell/verificadorcuit.h"

#include "ui/mensajes.h"

#include <algorithm>

namespace qolta {

namespace {

bool Separador(QChar c) {
    return c.category() == QChar::Punctuation_Dash || c == QChar(0x2212) || c.isSpace() || c == QLatin1Char('.');
}

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

QString CifrasDeCUIT(const QString& cuit) {
    if (std::none_of(cuit.begin(), cuit.end(), Separador)) return cuit;
    if (!std::all_of(cuit.begin(), cuit.end(), [](QChar c) { return EsDigito(c) || Separador(c); })) return cuit;
    QString cifras = cuit;
    cifras.removeIf(Separador);
    return cifras;
}

bool VerificarCUIT(const QString& cuit) {
    const QString cifras = CifrasDeCUIT(cuit);
    if (cifras.size() != 11 || !std::all_of(cifras.begin(), cifras.end(), EsDigito)) return false;
    if (cifras == QString(11, QLatin1Char('0'))) return false;
    static constexpr int kPesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (int i = 0; i < 10; ++i) suma += (cifras.at(i).unicode() - u'0') * kPesos[i];
    int resto = suma % 11;
    if (resto > 1) resto = 11 - resto;
    return cifras.at(10).unicode() - u'0' == resto;
}

void AvisarCuitIncorrecto() {
    ui::MsgBox(QStringLiteral("El CUIT ingresado es incorrecto. Por favor verifique el numero ingresado."), ui::vbInformation,
               QStringLiteral("CUIT incorrecto"));
}

}  // namespace qolta
