/*
 * Maps an internal voucher type and a letter to a three-digit code: types 7 and 66 are handled
 * apart, types in kPorLetra take the code in their letter's column, and every other type gets
 * "099". CodigoConocido and LetrasConCodigo derive their answers from this same mapping; only
 * NombreDelTipo reads the database.
 */
#include "shell/tiposdecomprobantesafip.h"

#include "shell/consultasql.h"

#include <QSet>
#include <QStringList>

namespace qolta {

namespace {

// Codes by letter for A, B, C, E and M; "" where the type has no such letter.
struct Fila {
    std::int16_t tipo;
    const char* codigos[5];
};

// An empty cell is a letter the type has no code for: LetrasConCodigo skips it and
// TipoComprobanteAFIP returns it as "".
constexpr Fila kPorLetra[] = {
    {1, {"001", "006", "011", "019", "051"}},   // invoice
    {2, {"002", "007", "012", "020", "052"}},   // debit note
    {3, {"003", "008", "013", "021", "053"}},   // credit note
    {4, {"004", "009", "015", "", "054"}},      // receipt
    {12, {"060", "061", "", "", "058"}},        // account of sale
};

constexpr char kLetras[] = {'A', 'B', 'C', 'E', 'M'};

// The column of a one-character letter, or -1 for any other text, so "AB" and "" give no code.
int Columna(const QString& letra) {
    if (letra.size() != 1) return -1;
    for (int i = 0; i < 5; ++i)
        if (letra.at(0) == QLatin1Char(kLetras[i])) return i;
    return -1;
}

}  // namespace

QString TiposDeComprobantesAFIP::TipoComprobanteAFIP(std::int16_t tipoComprobante, const QString& letra) const {
    const QString mayuscula = letra.toUpper();
    switch (tipoComprobante) {
        // Every letter other than A and B, the empty text included, gives "083".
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
        // Picks the row's letter column: type 4 with E finds an empty cell and yields "".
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
        // Type 0 is neither in the table nor in the switch, so it contributes "099".
        for (std::int16_t tipo : {1, 2, 3, 4, 7, 12, 66, 0})
            for (const char* letra : {"A", "B", "C", "E", "M"}) s.insert(tipos.TipoComprobanteAFIP(tipo, QLatin1String(letra)));
        // Drops the "" that missing letters give, so an empty code is never known.
        s.remove(QString());
        return s;
    }();
    return conocidos.contains(codigo);
}

std::optional<QString> TiposDeComprobantesAFIP::LetrasConCodigo(std::int32_t tipoComprobante) {
    for (const Fila& f : kPorLetra) {
        if (f.tipo != tipoComprobante) continue;
        QString letras;
        for (int i = 0; i < 5; ++i)
            if (*f.codigos[i]) letras += QLatin1Char(kLetras[i]);
        return letras;
    }
    return std::nullopt;
}

QString TiposDeComprobantesAFIP::LetrasEnTexto(const QString& letras) {
    if (letras.size() < 2) return QStringLiteral("la letra ") + letras;
    QStringList lista;
    for (QChar l : letras) lista << QString(l);
    // The last letter is split off to follow "o": "ABM" gives "las letras A, B o M".
    const QString ultima = lista.takeLast();
    return QStringLiteral("las letras ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" o ") + ultima;
}

QString TiposDeComprobantesAFIP::NombreDelTipo(std::int32_t tipoComprobante, ado::Connection& cn) {
    const com::Variant nombre =
        PrimerCampo(QStringLiteral("SELECT descripcion FROM TiposDeComprobantes WHERE idcomprobante=%1").arg(tipoComprobante), cn);
    return nombre.IsNull() ? QString() : nombre.CStr().trimmed();
}

}  // namespace qolta
