/*
 * Implements the optimistic checks of a master-data panel. LeerMaestro reads the key and the shown
 * columns. CambioDesdeLaLectura first reserves the row, then reads it again and compares it with
 * what was read; when it differs, DescribirCambio words the message. ActualizarLoCambiado uses
 * Cambiado to write only the changed columns through Pelmora's ActividadesABM, or only reserves
 * the row. ReservarSiExiste turns a missing row into false, and the two message helpers show the
 * user what happened.
 */
#include "masterdata/escrituramaestra.h"

#include "ado/connection.h"
#include "com/error.h"
#include "pelmora/actividadesabm.h"
#include "ui/mensajes.h"

#include <QComboBox>
#include <QStringList>

namespace qolta {

namespace {

// Values are compared as the user reads them, letter case included: a
// rename from "acme" to "ACME" is a change, though Jet's "=" would not see it.
QString Texto(const com::Variant& v) { return v.IsNull() || v.IsEmpty() ? QString() : v.ToText(); }

// A lookup that raises com::Error or gives an empty name falls back to the value's own text. Null
// and empty values skip the lookup and show as empty.
QString TextoMostrado(const ColumnaMaestra& c, const com::Variant& v) {
    if (c.texto && !v.IsNull() && !v.IsEmpty()) {
        // A name looked up for an id; the id itself when the lookup fails.
        try {
            const QString nombre = c.texto(v);
            if (!nombre.isEmpty()) return nombre;
        } catch (const com::Error&) {
        }
    }
    return Texto(v);
}

// Null and empty both read as an empty QString, so they count as the same value. Letter case still
// counts.
bool MismoValor(const RegistroLeido& a, const RegistroLeido& b, const QString& columna) {
    return Texto(a.Valor(columna)) == Texto(b.Valor(columna));
}

// The record as read, each shown column that differs with its value read and
// its value now, and that nothing was stored.
QString DescribirCambio(const TablaMaestra& t, const RegistroLeido& leido, const RegistroLeido& ahora, bool borrar) {
    // Builds the heading, for example "el proveedor" with key 12 and name Acme gives "El proveedor
    // 12 («Acme»)". Without a visible key it gives "El proveedor «Acme»".
    QString registro = t.registro;
    if (t.claveVisible) registro += QLatin1Char(' ') + Texto(leido.Valor(t.clave));
    // t.columnas must not be empty: its first column is the record's name.
    const QString nombre = QStringLiteral("«") + Texto(leido.Valor(t.columnas.front().columna)) + QStringLiteral("»");
    registro += t.claveVisible ? QString(QStringLiteral(" (") + nombre + QLatin1Char(')')) : QString(QLatin1Char(' ') + nombre);
    registro[0] = registro[0].toUpper();
    QStringList lineas{registro + QStringLiteral(" cambió desde que se mostró aquí, quizás desde otra computadora:")};
    // Lists every shown column that differs, even those the caller did not compare.
    for (const ColumnaMaestra& c : t.columnas)
        if (!MismoValor(leido, ahora, c.columna))
            lineas << QStringLiteral("- %1: antes «%2», ahora «%3».")
                          .arg(c.rotulo, TextoMostrado(c, leido.Valor(c.columna)), TextoMostrado(c, ahora.Valor(c.columna)));
    if (borrar) {
        lineas << QStringLiteral("No se eliminó nada. Ahora se muestran sus datos tal como están guardados.");
    } else {
        lineas << QStringLiteral("No se guardó ningún cambio. Ahora se muestran sus datos tal como están guardados.")
               << QStringLiteral("Si sus cambios siguen siendo necesarios, vuelva a ingresarlos y presione Guardar.");
    }
    return lineas.join(QLatin1Char('\n'));
}

}  // namespace

std::optional<RegistroLeido> LeerMaestro(const TablaMaestra& t, const QString& claveSQL, ado::Connection& cn) {
    QStringList columnas{t.clave};
    for (const ColumnaMaestra& c : t.columnas) columnas << c.columna;
    // Table, key and column names and claveSQL go into the SQL as they are, so claveSQL must
    // already be an SQL literal.
    return LeerRegistro(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(columnas.join(QStringLiteral(", ")), t.tabla, t.clave, claveSQL),
                        cn);
}

std::optional<QString> CambioDesdeLaLectura(const TablaMaestra& t, const QString& claveSQL, const RegistroLeido& leido,
                                            const QStringList& escritas, bool borrar, ado::Connection& cn) {
    // The row is reserved before it is read again, so no other desk can change it between this
    // check and the caller's write.
    ReservarRegistro(t.tabla, t.clave, claveSQL, cn);
    const std::optional<RegistroLeido> ahora = LeerMaestro(t, claveSQL, cn);
    // A row that is gone by the time it is read again raises the same error that the reservation
    // raises.
    if (!ahora) com::Raise(pelmora::RegistroInexistente, QStringLiteral("CambioDesdeLaLectura"));
    // The name column is always compared, besides the columns the update writes.
    QStringList comparadas{t.columnas.front().columna};
    comparadas << escritas;
    for (const QString& columna : comparadas)
        if (!MismoValor(leido, *ahora, columna)) return DescribirCambio(t, leido, *ahora, borrar);
    return std::nullopt;
}

void AvisarCambioAjeno(const QString& texto) { ui::MsgBox(texto, ui::vbInformation, QStringLiteral("Datos modificados")); }

RegistroLeido RegistroMostrado(const ValoresSQL& valores) {
    RegistroLeido mostrado;
    // Each value is kept in its SQL form, so Cambiado later compares SQL text with SQL text.
    for (const auto& [columna, valor] : valores) mostrado.PonerValor(columna, com::Variant(valor));
    return mostrado;
}

QStringList ColumnasCambiadas(const ValoresSQL& ahora, const RegistroLeido& mostrado) {
    QStringList cambiadas;
    for (const auto& [columna, valor] : ahora)
        if (Cambiado(ahora, mostrado, columna)) cambiadas << columna;
    return cambiadas;
}

bool Cambiado(const ValoresSQL& ahora, const RegistroLeido& mostrado, const QString& columna) {
    for (const auto& [nombre, valor] : ahora)
        if (nombre.compare(columna, Qt::CaseInsensitive) == 0) {
            const com::Variant antes = mostrado.Valor(nombre);
            // Columns match regardless of letter case. An empty shown value (nothing shown) counts
            // as a change. A column that is not in `ahora` never counts as changed.
            return antes.IsEmpty() || antes.ToText() != valor;
        }
    return false;
}

void ActualizarLoCambiado(const QString& tabla, const QString& clave, const QString& valorClave, const ValoresSQL& ahora,
                          const RegistroLeido& mostrado, ado::Connection& cn) {
    QStringList asignaciones;
    for (const auto& [columna, valor] : ahora)
        if (Cambiado(ahora, mostrado, columna)) asignaciones << columna + QStringLiteral(" = ") + valor;
    // Nothing to write: the row is still reserved, so a row another desk deleted still raises.
    if (asignaciones.isEmpty()) return ReservarRegistro(tabla, clave, valorClave, cn);
    auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
    abm->ActualizarRegistro(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
                                .arg(tabla, asignaciones.join(QStringLiteral(", ")), clave, valorClave),
                            cn);
}

bool ReservarSiExiste(const QString& tabla, const QString& clave, const QString& valorSQL, ado::Connection& cn) {
    try {
        ReservarRegistro(tabla, clave, valorSQL, cn);
        return true;
    } catch (const com::Error& e) {
        // Only a missing row becomes false; every other error reaches the caller.
        if (e.Number() == pelmora::RegistroInexistente) return false;
        throw;
    }
}

void AvisarQueYaNoExiste(const QString& campo, QComboBox& lista) {
    ui::MsgBox(campo + QStringLiteral(" «") + lista.currentText() +
                   QStringLiteral("» ya no existe: se eliminó, quizás desde otra computadora.\n") +
                   QStringLiteral("Por favor elija otra de la lista. No se guardó ningún cambio."),
               ui::vbInformation, QStringLiteral("Dato inexistente"));
    // The focus returns to the list so that the user can choose again.
    lista.setFocus();
}

}  // namespace qolta
