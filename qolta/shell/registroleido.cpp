/*
 * Keeps query rows as name-and-value copies so that a window's save can compare them later: the
 * readers open a client-side read-only cursor, detach it from the connection and copy every
 * column, and ReservarRegistro then locks and re-checks one row inside the caller's transaction.
 */
#include "shell/registroleido.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "pelmora/actividadesabm.h"
#include "shell/consultasql.h"

namespace qolta {

RegistroLeido::RegistroLeido(ado::Recordset& rs) {
    ado::Fields& campos = rs.Fields();
    campos_.reserve(campos.Count());
    // Columns stay in the recordset's order; Valor and PonerValor search them linearly, and the
    // first case-insensitive name match wins.
    for (int i = 0; i < campos.Count(); ++i) campos_.emplace_back(campos(i).Name(), campos(i).Value());
}

com::Variant RegistroLeido::Valor(const QString& columna) const {
    for (const auto& [nombre, valor] : campos_)
        if (nombre.compare(columna, Qt::CaseInsensitive) == 0) return valor;
    return {};
}

void RegistroLeido::PonerValor(const QString& columna, const com::Variant& valor) {
    for (auto& [nombre, v] : campos_)
        if (nombre.compare(columna, Qt::CaseInsensitive) == 0) {
            v = valor;
            return;
        }
    // An unknown column is appended, so a later Valor finds it.
    campos_.emplace_back(columna, valor);
}

bool RegistroLeido::MismosValores(const RegistroLeido& otro, const QStringList& columnas) const {
    for (const QString& columna : columnas)
        if (!(Valor(columna) == otro.Valor(columna))) return false;
    return true;
}

RegistrosLeidos LeerRegistros(const QString& sql, ado::Connection& cn) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
    RegistrosLeidos registros;
    // Keyed by the first column's text; emplace keeps the first row of a repeated key and drops
    // the later ones.
    for (; !rs.Eof(); rs.MoveNext()) registros.emplace(rs(0).Value().ToText(), RegistroLeido(rs));
    return registros;
}

std::optional<RegistroLeido> LeerRegistro(const QString& sql, ado::Connection& cn) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
    // No row gives nullopt; otherwise only the first row is copied.
    if (rs.Eof()) return std::nullopt;
    return RegistroLeido(rs);
}

void ReservarRegistro(const QString& tabla, const QString& clave, std::int32_t id, ado::Connection& cn) {
    // The number is written in decimal, so 42 becomes the SQL literal 42.
    ReservarRegistro(tabla, clave, QString::number(id), cn);
}

void ReservarRegistro(const QString& tabla, const QString& clave, const QString& valorSQL, ado::Connection& cn) {
    // An update takes the lock a write takes and holds it to the end of the
    // transaction, also when it finds no row: it touches none, so the engine
    // checks no reference to the key (an account's amount rows), and the row
    // is then looked up under the lock.
    cn.Execute(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + clave + QLatin1Char('=') + clave +
               QStringLiteral(" WHERE 1=0"));
    // Runs once the lock is held, so a null first field here means no row has that key.
    if (PrimerCampo(QStringLiteral("SELECT ") + clave + QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") + clave +
                        QLatin1Char('=') + valorSQL,
                    cn)
            .IsNull())
        throw com::Error(pelmora::RegistroInexistente, QStringLiteral("El registro que se quiso modificar ya no existe."),
                         QStringLiteral("Pelmora"));
}

}  // namespace qolta
