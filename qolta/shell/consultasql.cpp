/*
 * Turns typed text and amounts into SQL fragments that are checked before they go into a
 * statement, and reads single values back. EnteroSQL and DecimalSQL accept only digits and at most
 * one separator, so their results can hold no quote or operator. TextoComparable and
 * TextoComparableSQL give the same trimmed, upper-case form in the program and in the database.
 * DescripcionOcupada combines that form with PrimerCampo to count the rows that clash.
 */
#include "shell/consultasql.h"

#include "ado/connection.h"
#include "ado/jetsql.h"
#include "ado/recordset.h"
#include "com/redondeo.h"

namespace qolta {

QString TextoSQL(const QString& texto) { return ado::jet::TextLiteral(texto); }

com::Variant PrimerCampo(const QString& sql, ado::Connection& cn) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
    if (rs.Eof()) return com::Variant::Null();
    return rs(0).Value();
}

namespace {

bool SoloDigitos(const QString& s) {
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

std::optional<QString> EnteroSQL(const QString& texto) {
    const QString t = texto.trimmed();
    // The digit check comes before toInt because toInt alone would accept a sign, so "-3" or "+3"
    // would pass.
    if (t.isEmpty() || !SoloDigitos(t)) return std::nullopt;
    bool ok = false;
    const int valor = t.toInt(&ok);
    // A string of digits past the int range fails here; "99999999999" gives nothing.
    if (!ok) return std::nullopt;
    return QString::number(valor);
}

std::optional<QString> DecimalSQL(const QString& texto) {
    const QString t = texto.trimmed();
    const qsizetype coma = t.indexOf(QLatin1Char(','));
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    // A text with both separators, such as "1.234,5", is refused rather than read one way or the
    // other.
    if (coma >= 0 && punto >= 0) return std::nullopt;
    const qsizetype separador = coma >= 0 ? coma : punto;
    const QString entera = separador >= 0 ? t.left(separador) : t;
    const QString decimales = separador >= 0 ? t.mid(separador + 1) : QString();
    // SoloDigitos is true for an empty string, so "21," passes with no decimals and ",5" with no
    // whole part; only a lone separator, both parts empty, is refused by the first test.
    if ((entera.isEmpty() && decimales.isEmpty()) || !SoloDigitos(entera) || !SoloDigitos(decimales)) return std::nullopt;
    QString numero = entera.isEmpty() ? QStringLiteral("0") : entera;
    if (!decimales.isEmpty()) numero += QLatin1Char('.') + decimales;
    return numero;
}

QString ImporteSQL(double importe) { return QString::number(com::Redondear(importe), 'f', 2); }

std::int64_t EnCentavos(const com::Variant& valor) {
    return valor.IsNull() || valor.IsEmpty() ? 0 : com::Centavos(valor.CDbl());
}

// SQL's Trim drops spaces only, and UCase is the program's own upper case.
QString TextoComparable(const QString& texto) {
    // Tabs or line breaks around the text stay, as they would in the database, so both sides keep
    // agreeing.
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && texto[inicio] == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && texto[fin - 1] == QLatin1Char(' ')) --fin;
    return texto.mid(inicio, fin - inicio).toUpper();
}

QString TextoComparableSQL(const QString& expresion) { return QStringLiteral("UCase(Trim(%1))").arg(expresion); }

// Upper case on both sides: a function's result compares without the
// column's collation, so the case is taken out by hand.
bool DescripcionOcupada(const QString& tabla, const QString& columna, const QString& descripcion, const QString& propia,
                        ado::Connection& cn) {
    QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = %3")
                      .arg(tabla, TextoComparableSQL(columna), TextoComparableSQL(TextoSQL(descripcion)));
    // The caller's condition goes inside NOT (...), so an OR within it still only leaves out the
    // rows it names.
    if (!propia.isEmpty()) sql += QStringLiteral(" AND NOT (%1)").arg(propia);
    // count(*) always yields one row, so PrimerCampo never gives Null here.
    return PrimerCampo(sql, cn).CLng() > 0;
}

}  // namespace qolta
