#pragma once
// A command object: a statement text run on a connection.

#include "ado/connection.h"
#include "ado/recordset.h"

namespace ado {

class Command {
public:
    void SetActiveConnection(Connection& cn) { connection_ = &cn; }
    Connection* ActiveConnection() const { return connection_; }
    const QString& CommandText() const { return text_; }
    void SetCommandText(const QString& text) { text_ = text; }
    CommandTypeEnum CommandType() const { return type_; }
    void SetCommandType(CommandTypeEnum t) { type_ = t; }
    int CommandTimeout() const { return timeout_; }
    void SetCommandTimeout(int seconds) { timeout_ = seconds; }

    // 3709 without an open connection.
    Recordset Execute(long* recordsAffected = nullptr);

private:
    Connection* connection_ = nullptr;  // the caller's
    QString text_;
    CommandTypeEnum type_ = adCmdUnknown;
    int timeout_ = 30;
};

}  // namespace ado
