/*
 * Runs a statement on a connection with values for its placeholders, and picks out the named
 * values that jet::Translate receives as plain-pattern names. Command::Execute checks that the
 * connection is open, chooses table or text form, and hands its parameters to Connection::Run.
 */
#include "ado/command.h"

#include "ado/jetsql.h"

#include "com/error.h"
#include "com/errors.h"

namespace ado {

Recordset Command::Execute(long* recordsAffected) {
    if (!connection_ || connection_->State() != adStateOpen) com::Raise(com::err::ConnectionInvalid, QStringLiteral("ADODB.Command"));
    // Only table and table-direct become adCmdTable, so that Run wraps the text as a table read;
    // every other type, including the default adCmdUnknown and adCmdStoredProc, runs as text.
    const long options = type_ == adCmdTable || type_ == adCmdTableDirect ? adCmdTable : adCmdText;
    return connection_->Run(text_, parameters_, recordsAffected, options);
}

// Duplicates are kept, and Item's index follows the order of appending.
void Parameters::Append(const QString& name, const com::Variant& value) { items_.push_back({name, value}); }

const Parameter& Parameters::Item(int index) const {
    if (index < 0 || index >= Count()) com::Raise(com::err::ItemNotFound, QStringLiteral("ADODB.Parameters"));
    return items_[std::size_t(index)];
}

const Parameter* Parameters::Find(const QString& name) const {
    for (const Parameter& p : items_)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

QStringList PlainPatternNames(const Parameters& parameters) {
    QStringList names;
    for (int i = 0; i < parameters.Count(); ++i) {
        const Parameter& p = parameters.Item(i);
        // A :NAME takes the first value of its name.
        if (p.name.isEmpty() || parameters.Find(p.name) != &p) continue;
        // A name is listed only when its value is text that jet::PatternIsExactText accepts;
        // unnamed values are never listed.
        if (p.value.IsText() && jet::PatternIsExactText(p.value.TextValue())) names << p.name;
    }
    return names;
}

}  // namespace ado
