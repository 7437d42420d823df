#include "shell/consultasql.h"

#include "ado/connection.h"
#include "ado/recordset.h"

namespace qolta {

QString TextoSQL(const QString& texto) {
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

com::Variant PrimerCampo(const QString& sql, ado::Connection& cn) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
    if (rs.Eof()) return com::Variant::Null();
    return rs(0).Value();
}

}  // namespace qolta
