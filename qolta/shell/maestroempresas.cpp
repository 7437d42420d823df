/*
 * Reads and changes companies' rows in the master database reached through adocntEmpresas: a
 * record by code, by the condition built from an earlier read, or a name by CUIT, plus the last
 * sales and purchase folio counters. RegistroDonde builds every record read from one SELECT with a
 * caller's WHERE clause. Each folio routine names its column through ColumnaDeFolio, so sales and
 * purchases share every statement. TomarFolios raises and reads the counter inside one
 * transaction, and DevolverFolios lowers it back only while it still stands where that raise left
 * it.
 */
#include "shell/maestroempresas.h"

#include "ado/archivos.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "pelmora/actividadesabm.h"
#include "shell/archivosempresa.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresaleida.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"

#include <algorithm>
#include <limits>

namespace qolta {

namespace {

// Opens a client-side, forward-only recordset on the rows that meet `condicion` and builds the
// record from the first one; with no row it answers nullopt. The condition is pasted into the SQL
// as given.
std::optional<RegistroEmpresa> RegistroDonde(const QString& condicion) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT IdEmpresa, CUIT, RazonSocial, NombreBD, Periodo FROM Empresas WHERE ") + condicion, adocntEmpresas(),
            ado::adOpenForwardOnly);
    // Detaches the client-side recordset from the master connection; the rows already fetched stay
    // readable.
    rs.SetActiveConnection(nullptr);
    if (rs.Eof()) return std::nullopt;
    // Unlike the ToText fields, `guardado` keeps a Null or Empty column as nullopt, so
    // cuitGuardado and nombreBDGuardado hold the stored value as it is for CondicionEmpresaLeida.
    const auto guardado = [&rs](int columna) -> std::optional<QString> {
        const com::Variant valor = rs(columna).Value();
        if (valor.IsNull() || valor.IsEmpty()) return std::nullopt;
        return valor.ToText();
    };
    return RegistroEmpresa{rs(0).Value().CLng(),   rs(1).Value().ToText(), rs(2).Value().ToText(), rs(3).Value().ToText(),
                           rs(4).Value().ToText(), guardado(1),            guardado(3)};
}

}  // namespace

std::optional<RegistroEmpresa> LeerRegistroEmpresa(std::int32_t codigo) {
    return RegistroDonde(QStringLiteral("IdEmpresa = ") + QString::number(codigo));
}

std::optional<RegistroEmpresa> ReleerRegistroEmpresa(const RegistroEmpresa& leido) {
    // The condition is rebuilt from the code, name and stored file name and CUIT of the earlier
    // read; when the row was deleted, or its code now names another company, no row meets it and
    // nullopt follows.
    return RegistroDonde(CondicionEmpresaLeida(EmpresaLeida{leido.codigo, leido.razonSocial, leido.nombreBDGuardado, leido.cuitGuardado}));
}

QString RutaBaseDeEmpresa(const QString& nombreBD) {
    // A name that NombreDeArchivoSeguro refuses gives an empty path; any other name is appended to
    // CarpetaBasesEmpresas and passed through ado::LocalPath.
    if (!NombreDeArchivoSeguro(nombreBD)) return {};
    return ado::LocalPath(CarpetaBasesEmpresas() + nombreBD);
}

QString RazonSocialEmpresaDeCUIT(const QString& cuit) {
    try {
        // TextoSQL puts the CUIT into the query as text; a failed query is reported through
        // MostrarMensajeError and gives an empty name.
        return PrimerCampo(QStringLiteral("SELECT RazonSocial FROM empresas WHERE CUIT = ") + TextoSQL(cuit), adocntEmpresas()).ToText();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("RazonSocialEmpresaDeCUIT"));
        return QString();
    }
}

namespace {

QString ColumnaDeFolio(bool ventas) { return ventas ? QStringLiteral("UltFolioVtas") : QStringLiteral("UltFolioCpas"); }

}  // namespace

std::int32_t UltimoFolioGuardado(std::int32_t codigoEmpresa, bool ventas) {
    const com::Variant folio = PrimerCampo(QStringLiteral("SELECT ") + ColumnaDeFolio(ventas) +
                                               QStringLiteral(" FROM empresas WHERE idempresa = ") + QString::number(codigoEmpresa),
                                           adocntEmpresas());
    // A Null or Empty folio reads as 0.
    return folio.IsNull() || folio.IsEmpty() ? 0 : folio.CLng();
}

// One statement: a page printed between the user's choice and the write is
// seen by the write itself.
QString AsignacionDeFolio(bool ventas, std::int32_t tipeado, std::int32_t guardado) {
    // Example: tipeado 40, guardado 50 gives col=IIf(col>50,col,40): a counter raised to 55 since
    // keeps 55, one still at 50 or below becomes 40. With tipeado 60 the test is col>60.
    const QString columna = ColumnaDeFolio(ventas);
    return columna + QStringLiteral("=IIf(") + columna + QLatin1Char('>') + QString::number(std::max(tipeado, guardado)) +
           QLatin1Char(',') + columna + QLatin1Char(',') + QString::number(tipeado) + QLatin1Char(')');
}

std::optional<std::int32_t> CantidadDePaginas(const QString& texto, std::optional<bool> ventas) {
    const QString t = texto.trimmed();
    // Only one to ten ASCII digits after trimming are taken; a sign, a decimal point or an inner
    // space gives nullopt, and ten digits always fit the qint64 below.
    if (t.isEmpty() || t.size() > 10 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return std::nullopt;
    const qint64 paginas = t.toLongLong();
    // With `ventas` given, the stored counter counts: a counter of 2147483000 and the text "700"
    // make 2147483700, past INT32_MAX, so nullopt follows. Without it only the page count itself
    // must fit.
    const qint64 antes = ventas ? UltimoFolioGuardado(EmpresaActual().codigo, *ventas) : 0;
    if (paginas < 1 || antes + paginas > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return std::int32_t(paginas);
}

std::int32_t TomarFolios(bool ventas, std::int32_t paginas) {
    const QString columna = ColumnaDeFolio(ventas);
    const QString empresa = QStringLiteral(" WHERE IdEmpresa = ") + QString::number(EmpresaActual().codigo);
    ado::Connection& cn = adocntEmpresas();
    ado::Transaccion transaccion(cn);
    // The raise comes first: it takes the write lock, so the value read
    // after it is the one this raise made, whatever another desk does.
    long cambiados = 0;
    // The WHERE refuses the raise when the counter, Null taken as 0, plus `paginas` would pass
    // INT32_MAX; with paginas 100 only counters up to 2147483547 are raised. So `cambiados` 0
    // means either no such company or no room.
    cn.Execute(QStringLiteral("UPDATE Empresas SET ") + columna + QStringLiteral("=Nz(") + columna + QStringLiteral(",0)+") +
                   QString::number(paginas) + empresa + QStringLiteral(" AND Nz(") + columna + QStringLiteral(",0)<=") +
                   QString::number(std::numeric_limits<std::int32_t>::max() - paginas),
               &cambiados);
    // Read inside the same transaction on the same connection, so it sees the raise just made.
    const com::Variant ahora = PrimerCampo(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM Empresas") + empresa, cn);
    // With no row changed, a Null or Empty read means the company row is gone; any other value
    // means the counter had no room. Either raise leaves before Commit.
    if (cambiados == 0) {
        if (ahora.IsNull() || ahora.IsEmpty())
            com::Raise(pelmora::RegistroInexistente, QStringLiteral("TomarFolios"),
                       QStringLiteral("La empresa ya no existe: no se tomaron folios y no se imprimió el libro."));
        com::Raise(com::err::Overflow, QStringLiteral("TomarFolios"),
                   QStringLiteral("El último folio de la empresa no admite %1 páginas más: no se imprimió el libro.").arg(paginas));
    }
    transaccion.Commit();
    // Example: a counter at 40 and paginas 10 is raised to 50, and 40 is answered: the pages carry
    // 41 to 50.
    return ahora.CLng() - paginas;
}

void DevolverFolios(bool ventas, std::int32_t anterior, std::int32_t paginas) {
    const QString columna = ColumnaDeFolio(ventas);
    // The WHERE matches only while the counter still equals anterior + paginas, summed in qint64
    // so it cannot wrap: anterior 40 and paginas 10 turn a counter of 50 back to 40, while one at
    // 55 stays.
    adocntEmpresas().Execute(QStringLiteral("UPDATE Empresas SET ") + columna + QLatin1Char('=') + QString::number(anterior) +
                             QStringLiteral(" WHERE IdEmpresa = ") + QString::number(EmpresaActual().codigo) + QStringLiteral(" AND ") +
                             columna + QLatin1Char('=') + QString::number(qint64(anterior) + paginas));
}

void ActualizarNroFolio(bool blnVentas, std::int32_t lngNro) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT * FROM empresas WHERE idempresa = ") + QString::number(EmpresaActual().codigo), adocntEmpresas(),
            ado::adOpenDynamic, ado::adLockOptimistic);
    const QString columna = ColumnaDeFolio(blnVentas);
    const com::Variant actual = rs(columna).Value();
    const std::int32_t antes = actual.IsNull() || actual.IsEmpty() ? 0 : actual.CLng();
    // A counter past its range could no longer be read: refused, unchanged.
    const long long despues = static_cast<long long>(antes) + lngNro;
    if (despues > std::numeric_limits<std::int32_t>::max() || despues < 0) com::Raise(com::err::Overflow, QStringLiteral("ActualizarNroFolio"));
    rs(columna).SetValue(com::Variant(despues));
    rs.Update();
    rs.Close();
}

}  // namespace qolta
