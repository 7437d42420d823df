/*
 * Keeps, for each numbered table, a mark of the highest code ever given, in a CodigosDados table
 * that SQLite triggers raise on each insert or change of key, and derives the next code from it.
 * kNumeradas lists the tables and which file holds them, and the trigger text is built from each
 * entry's key column. CodigoSiguiente takes the larger of the stored mark and the highest code
 * present, plus one. FaltanCodigosDados checks one file for the marks table and both triggers of
 * its tables, and AgregarCodigosDados creates what is missing in one transaction, seeding each
 * mark before its triggers.
 */
#include "shell/codigosdados.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/variant.h"

#include <algorithm>

namespace qolta {
namespace {

// One numbered table: whether it lives in the master file (`maestra`) or in a company's, and its
// table and key column names as they go into SQL text.
struct Numerada {
    TablaNumerada tabla;
    bool maestra;
    const char* nombre;
    const char* clave;
    bool texto;  // a text key, of which only the codes of digits count
};

// One entry for each TablaNumerada value; only the accounts have a text key.
constexpr Numerada kNumeradas[] = {
    {TablaNumerada::Empresas, true, "Empresas", "IdEmpresa", false},
    {TablaNumerada::Clientes, false, "Clientes", "idcliente", false},
    {TablaNumerada::Proveedores, false, "Proveedores", "idproveedor", false},
    {TablaNumerada::TiposDeComprobantes, false, "TiposDeComprobantes", "IdComprobante", false},
    {TablaNumerada::Cuentas, false, "cuentasimputacion", "idcuenta", true},
};

// The search finds an entry because every TablaNumerada value appears in kNumeradas.
const Numerada& De(TablaNumerada t) { return *std::find_if(std::begin(kNumeradas), std::end(kNumeradas), [t](const Numerada& n) { return n.tabla == t; }); }

// The first column of the first row of a read-only query, or an empty Variant when the query gives
// no rows.
com::Variant Primero(const QString& sql, ado::Connection& cn) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    return rs.Eof() ? com::Variant() : rs(0).Value();
}

const QString kTablaMarcas = QStringLiteral("CodigosDados");

// The trigger's name, as in "CodigosDados_Clientes_alta". Triggers are looked up by this name, so
// it must match the one SentenciaDisparador creates.
QString Disparador(const Numerada& n, const char* cuando) {
    return QStringLiteral("CodigosDados_%1_%2").arg(QLatin1String(n.nombre), QLatin1String(cuando));
}

// The code a new row gives, as a number, in the trigger's SQLite: NULL when
// it gives none (an account code that is not all digits).
QString CodigoDeLaFila(const Numerada& n) {
    const QString columna = QStringLiteral("NEW.\"%1\"").arg(QLatin1String(n.clave));
    // An integer key counts only when SQLite stores it as an integer; a value of any other storage
    // type gives NULL.
    if (!n.texto) return QStringLiteral("CASE WHEN typeof(%1)='integer' THEN %1 END").arg(columna);
    const QString limpio = QStringLiteral("trim(%1)").arg(columna);
    // A text key counts when, trimmed, it is not empty, has at most 18 characters and has no
    // character outside 0-9: " 0412 " gives 412, while "4.1" gives NULL.
    return QStringLiteral("CASE WHEN %1<>'' AND length(%1)<=18 AND %1 NOT GLOB '*[^0-9]*' THEN CAST(%1 AS INTEGER) END").arg(limpio);
}

// Fires after an insert (`alta`) or after an update of the key column only. The WHEN clause
// compares against the stored mark, or -1 when there is none, so the mark only rises: with mark
// 40, code 41 stores 41 and code 12 stores nothing. A NULL code makes the comparison NULL, so
// nothing is stored.
QString SentenciaDisparador(const Numerada& n, bool alta) {
    const QString codigo = CodigoDeLaFila(n);
    return QStringLiteral("CREATE TRIGGER \"%1\" AFTER %2 ON \"%3\" FOR EACH ROW "
                          "WHEN (%4) > IFNULL((SELECT Mayor FROM CodigosDados WHERE Tabla='%3'), -1) "
                          "BEGIN INSERT OR REPLACE INTO CodigosDados (Tabla, Mayor) VALUES ('%3', %4); END")
        .arg(Disparador(n, alta ? "alta" : "cambio"),
             alta ? QStringLiteral("INSERT") : QStringLiteral("UPDATE OF \"%1\"").arg(QLatin1String(n.clave)), QLatin1String(n.nombre),
             codigo);
}

// The highest code there now.
std::int64_t MayorPresente(const Numerada& n, ado::Connection& cn) {
    if (!n.texto) {
        const com::Variant v =
            Primero(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(n.clave), QLatin1String(n.nombre)), cn);
        // A table with no rows gives NULL, read as 0.
        return v.IsNull() || v.IsEmpty() ? 0 : std::int64_t(v.CDbl());
    }
    // Accounts are few; their codes are text.
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(n.clave), QLatin1String(n.nombre)), cn, ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    // The client-side rows stay readable once the recordset is detached from the connection.
    rs.SetActiveConnection(nullptr);
    std::int64_t mayor = 0;
    // Only codes CodigoNumerico accepts count. With no such code the result is 0.
    for (; !rs.Eof(); rs.MoveNext())
        if (const auto c = CodigoNumerico(rs(0).Value().ToText())) mayor = std::max<std::int64_t>(mayor, std::int64_t(*c));
    return mayor;
}

std::int64_t MarcaGuardada(const Numerada& n, ado::Connection& cn) {
    // A file without the marks table, or with no row for this table, gives 0, so the code present
    // decides.
    if (!ado::DeclaredColumnType(cn, kTablaMarcas)) return 0;
    const com::Variant v = Primero(QStringLiteral("SELECT Mayor FROM CodigosDados WHERE Tabla='%1'").arg(QLatin1String(n.nombre)), cn);
    return v.IsNull() || v.IsEmpty() ? 0 : std::int64_t(v.CDbl());
}

bool Pertenece(const Numerada& n, bool maestra) { return n.maestra == maestra; }

}  // namespace

std::optional<qulonglong> CodigoNumerico(const QString& codigo) {
    const QString digitos = codigo.trimmed();
    // The 18-digit limit keeps every accepted code within a signed 64-bit integer.
    if (digitos.isEmpty() || digitos.size() > 18) return std::nullopt;
    for (const QChar c : digitos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return digitos.toULongLong();
}

std::int64_t CodigoSiguiente(TablaNumerada tabla, ado::Connection& cn) {
    const Numerada& n = De(tabla);
    // With mark 57 (code 57 since deleted) and highest present 50, the next code is 58; with no
    // mark and an empty table, it is 1.
    return std::max(MarcaGuardada(n, cn), MayorPresente(n, cn)) + 1;
}

bool FaltanCodigosDados(ado::Connection& cn, bool maestra) {
    if (!ado::DeclaredColumnType(cn, kTablaMarcas)) return true;
    for (const Numerada& n : kNumeradas)
        if (Pertenece(n, maestra) && (!ado::TriggerExists(cn, Disparador(n, "alta")) || !ado::TriggerExists(cn, Disparador(n, "cambio"))))
            return true;
    return false;
}

void AgregarCodigosDados(ado::Connection& cn, bool maestra) {
    // The transaction rolls back a partly created table, mark or trigger, so no half-built state
    // is left.
    ado::Transaccion t(cn);
    // Table names compare byte for byte: the file stays writable by any
    // SQLite program, which the triggers would otherwise stop.
    if (!ado::DeclaredColumnType(cn, kTablaMarcas))
        ado::ExecuteSchemaText(cn, QStringLiteral("CREATE TABLE CodigosDados (Tabla TEXT NOT NULL PRIMARY KEY, Mayor INTEGER NOT NULL)"));
    for (const Numerada& n : kNumeradas) {
        if (!Pertenece(n, maestra)) continue;
        // The larger of the two values keeps a mark that is already above every present code, left
        // by deleted codes, from falling back.
        const std::int64_t mayor = std::max(MarcaGuardada(n, cn), MayorPresente(n, cn));
        ado::ExecuteSchemaText(cn, QStringLiteral("INSERT OR REPLACE INTO CodigosDados (Tabla, Mayor) VALUES ('%1', %2)")
                                       .arg(QLatin1String(n.nombre))
                                       .arg(mayor));
        for (const bool alta : {true, false})
            if (!ado::TriggerExists(cn, Disparador(n, alta ? "alta" : "cambio"))) ado::ExecuteSchemaText(cn, SentenciaDisparador(n, alta));
    }
    t.Commit();
}

}  // namespace qolta
