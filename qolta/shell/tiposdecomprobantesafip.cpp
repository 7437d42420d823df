#include "shell/tiposdecomprobantesafip.h"

#include <QSet>

namespace qolta {

namespace {

// Codes by letter for A, B, C, E and M; "" where the type has no such letter.
struct Fila {
    std::int16_t tipo;
    const char* codigos[5];
};

constexpr Fila kPorLetra[] = {
    {1, {"001", "006", "011", "019", "051"}},   // invoice
    {2, {"002", "007", "012", "020", "052"}},   // debit note
    {3, {"003", "008", "013", "021", "053"}},   // credit note
    {4, {"004", "009", "015", "", "054"}},      // receipt
    {12, {"060", "061", "", "", "058"}},        // account of sale
};

int Columna(const QString& letra) {
    static const QString letras[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("E"),
                                     QStringLiteral("M")};
    for (int i = 0; i < 5; ++i)
        if (letra == letras[i]) return i;
    return -1;
}

}  // namespace

QString TiposDeComprobantesAFIP::TipoComprobanteAFIP(std::int16_t tipoComprobante, const QString& letra) const {
    const QString mayuscula = letra.toUpper();
    switch (tipoComprobante) {
        case 7:  // ticket
            if (mayuscula == QLatin1String("A")) return QStringLiteral("081");
            if (mayuscula == QLatin1String("B")) return QStringLiteral("082");
            return QStringLiteral("083");
        case 66:  // import dispatch
            return QStringLiteral("066");
        default:
            break;
    }
    for (const Fila& f : kPorLetra) {
        if (f.tipo != tipoComprobante) continue;
        const int col = Columna(mayuscula);
        return col < 0 ? QString() : QString::fromLatin1(f.codigos[col]);
    }
    return QStringLiteral("099");
}

bool TiposDeComprobantesAFIP::CodigoConocido(const QString& codigo) {
    // Every answer the mapping can give, asked of the mapping itself: types
    // with letters, the two that ignore the letter, and one of "any other".
    static const QSet<QString> conocidos = [] {
        QSet<QString> s;
        const TiposDeComprobantesAFIP tipos;
        for (std::int16_t tipo : {1, 2, 3, 4, 7, 12, 66, 0})
            for (const char* letra : {"A", "B", "C", "E", "M"}) s.insert(tipos.TipoComprobanteAFIP(tipo, QLatin1String(letra)));
        s.remove(QString());
        return s;
    }();
    return conocidos.contains(codigo);
}

}  // namespace qolta
