#include "ado/command.h"

#include "com/error.h"
#include "com/errors.h"

namespace ado {

Recordset Command::Execute(long* recordsAffected) {
    if (!connection_ || connection_->State() != adStateOpen) com::Raise(com::err::ConnectionInvalid, QStringLiteral("ADODB.Command"));
    const long options = type_ == adCmdTable || type_ == adCmdTableDirect ? adCmdTable : adCmdText;
    return connection_->Execute(text_, recordsAffected, options);
}

}  // namespace ado
