#pragma once
// Values for the placeholders of a statement run through a Command. The
// statement names them as the Jet text writes them: ":NAME" takes the value
// of that name (letter case ignored, every occurrence the same value), each
// "?" the next value in the order they were appended. Values go to the engine
// as values, never into the text: a text is bound as text, an integer as an
// integer, a double as a double, a date as the stored ISO text, a Boolean as
// 1 or 0, Null and Empty as NULL. A placeholder without a value fails the
// statement with DB_E_PARAMNOTOPTIONAL; values no placeholder asks for are
// passed over.

#include "com/variant.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ado {

struct Parameter {
    QString name;  // "" for a value that only a "?" takes
    com::Variant value;
};

class Parameters {
public:
    void Append(const QString& name, const com::Variant& value);
    int Count() const { return int(items_.size()); }
    // 3265 outside 0..Count-1.
    const Parameter& Item(int index) const;
    // The first value of that name, letter case ignored; nullptr when none.
    const Parameter* Find(const QString& name) const;

private:
    std::vector<Parameter> items_;
};

// The names whose :NAME placeholder takes a text that a LIKE reads as itself
// character for character (jet::PatternIsExactText): what jet::Translate is given so that
// "column LIKE :NAME" can use an index on the column.
QStringList PlainPatternNames(const Parameters& parameters);

}  // namespace ado
