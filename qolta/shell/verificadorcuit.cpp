#include "shell/verificadorcuit.h"

#include "ui/mensajes.h"

namespace qolta {

namespace {
int Digito(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - u'0' : 0; }
}  // namespace

bool VerificarCUIT(const QString& cuit) {
    if (cuit == QString(13, QLatin1Char(' '))) return false;
    static constexpr int kPesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (int i = 0; i < 10 && i < cuit.size(); ++i) suma += Digito(cuit.at(i)) * kPesos[i];
    int resto = suma % 11;
    if (resto > 1) resto = 11 - resto;
    const int verificador = cuit.isEmpty() ? 0 : Digito(cuit.back());
    return verificador == resto;
}

void AvisarCuitIncorrecto() {
    ui::MsgBox(QStringLiteral("El CUIT ingresado es incorrecto. Por favor verifique el numero ingresado."), ui::vbInformation,
               QStringLiteral("CUIT incorrecto"));
}

}  // namespace qolta
