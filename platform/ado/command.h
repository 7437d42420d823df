#pragma once
// A command object: a statement text run on a connection, with values for its
// placeholders (ado/parameters.h):
//   ado::Command cmd;
//   cmd.SetActiveConnection(cn);
//   cmd.SetCommandText("SELECT * FROM Empresas WHERE RazonSocial = :NOMBRE");
//   cmd.Parameters().Append("NOMBRE", nombre);
//   ado::Recordset rs = cmd.Execute();

#include "ado/connection.h"
#include "ado/parameters.h"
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
    ado::Parameters& Parameters() { return parameters_; }

    // 3709 without an open connection.
    Recordset Execute(long* recordsAffected = nullptr);

private:
    Connection* connection_ = nullptr;  // the caller's
    QString text_;
    CommandTypeEnum type_ = adCmdUnknown;
    int timeout_ = 30;
    ado::Parameters parameters_;
};

}  // namespace ado
