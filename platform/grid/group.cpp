/*
 * Reads group footer expressions into a tree and evaluates them, and holds each group's
 * calculations, footer and layout. Parser walks the text by recursive descent (Concat, Primary,
 * Quoted) and raises through Bad on the first error. Eval walks the finished tree against the
 * group's calculated values and sends Format nodes through FormatValue. GroupExpression parses
 * once, then can be evaluated many times. Each Group setter checks its input, stores it and then
 * calls owner_->RowsReset().
 */
#include "grid/group.h"

#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"
#include "locale/separadores.h"

namespace grid {
namespace detail {

// Which fields a node uses depends on kind. Text uses text and Number uses number. Concat keeps
// two or more terms in kids, GroupCalc keeps one Number kid, and Format keeps the value kid
// followed by the format-name kid.
struct ExprNode {
    enum class Kind { Text, Number, Concat, GroupCalc, Format };
    Kind kind;
    QString text;
    double number = 0;
    std::vector<std::unique_ptr<ExprNode>> kids;
};

}  // namespace detail

namespace {

using detail::ExprNode;

// Always raises InvalidProcedureCall with the reason and the whole expression. Being noreturn lets
// Primary and Quoted end without a return.
[[noreturn]] void Bad(const QString& text, const QString& why) {
    com::Raise(com::err::InvalidProcedureCall, QStringLiteral("Grilla"),
               QStringLiteral("Expresión de grupo no válida (%1): %2").arg(why, text));
}

// A small recursive-descent reader of footer expressions.
class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    // The whole text must be used. For "'a' 'b'", Concat stops after 'a' because no '&' follows,
    // so this raises at position 5.
    std::unique_ptr<ExprNode> Parse() {
        auto node = Concat();
        SkipBlanks();
        if (pos_ < s_.size()) Bad(s_, QStringLiteral("sobra texto en la posición %1").arg(pos_ + 1));
        return node;
    }

private:
    void SkipBlanks() {
        while (pos_ < s_.size() && s_.at(pos_).isSpace()) ++pos_;
    }
    // Skips blanks before comparing, which allows spaces around every '&', '(', ',' and ')'. On a
    // mismatch pos_ is left past those blanks.
    bool Take(QChar c) {
        SkipBlanks();
        if (pos_ < s_.size() && s_.at(pos_) == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Expect(QChar c) {
        if (!Take(c)) Bad(s_, QStringLiteral("se esperaba '%1' en la posición %2").arg(c).arg(pos_ + 1));
    }

    // Builds one flat node for a chain, so a & b & c gives three kids rather than nested pairs. A
    // lone term is returned unwrapped.
    std::unique_ptr<ExprNode> Concat() {
        auto first = Primary();
        if (!Take(QLatin1Char('&'))) return first;
        auto node = std::make_unique<ExprNode>();
        node->kind = ExprNode::Kind::Concat;
        node->kids.push_back(std::move(first));
        do {
            node->kids.push_back(Primary());
        } while (Take(QLatin1Char('&')));
        return node;
    }

    std::unique_ptr<ExprNode> Primary() {
        SkipBlanks();
        if (pos_ >= s_.size()) Bad(s_, QStringLiteral("falta un término al final"));
        const QChar c = s_.at(pos_);
        auto node = std::make_unique<ExprNode>();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            node->kind = ExprNode::Kind::Text;
            node->text = Quoted(c);
            return node;
        }
        if (c.isDigit()) {
            const int start = pos_;
            while (pos_ < s_.size() && (s_.at(pos_).isDigit() || s_.at(pos_) == QLatin1Char('.'))) ++pos_;
            bool ok = false;
            node->kind = ExprNode::Kind::Number;
            node->number = s_.mid(start, pos_ - start).toDouble(&ok);
            if (!ok) Bad(s_, QStringLiteral("número mal escrito"));
            return node;
        }
        // Returns the inner node itself, so "(2)" is a plain Number. That is why groupcalc((2))
        // passes the check below.
        if (c == QLatin1Char('(')) {
            ++pos_;
            auto inner = Concat();
            Expect(QLatin1Char(')'));
            return inner;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = pos_;
            while (pos_ < s_.size() && (s_.at(pos_).isLetterOrNumber() || s_.at(pos_) == QLatin1Char('_'))) ++pos_;
            // Lowercasing makes function names ignore case. Any identifier must be followed by
            // '(', so a bare word raises.
            const QString name = s_.mid(start, pos_ - start).toLower();
            Expect(QLatin1Char('('));
            if (name == QLatin1String("groupcalc")) {
                node->kind = ExprNode::Kind::GroupCalc;
                node->kids.push_back(Concat());
                // The argument must be a single Number node, so groupcalc(1 & 2) raises. A
                // fraction such as 1.5 is accepted and truncated to 1 in Eval.
                if (node->kids[0]->kind != ExprNode::Kind::Number) Bad(s_, QStringLiteral("groupcalc lleva un número"));
            } else if (name == QLatin1String("format")) {
                node->kind = ExprNode::Kind::Format;
                node->kids.push_back(Concat());
                Expect(QLatin1Char(','));
                node->kids.push_back(Concat());
            } else {
                Bad(s_, QStringLiteral("función desconocida \"%1\"").arg(name));
            }
            Expect(QLatin1Char(')'));
            return node;
        }
        Bad(s_, QStringLiteral("carácter inesperado '%1' en la posición %2").arg(c).arg(pos_ + 1));
    }

    // Entered with pos_ on the opening quote. A doubled quote adds one quote, so 'it''s' reads as
    // it's. Only the same quote character closes the text, and the other kind is kept literally.
    QString Quoted(QChar quote) {
        ++pos_;
        QString out;
        while (pos_ < s_.size()) {
            const QChar c = s_.at(pos_++);
            if (c != quote) {
                out += c;
                continue;
            }
            if (pos_ < s_.size() && s_.at(pos_) == quote) {  // doubled quote
                out += c;
                ++pos_;
                continue;
            }
            return out;
        }
        Bad(s_, QStringLiteral("falta cerrar un texto"));
    }

    // Holds a reference to the caller's string, so the Parser must not outlive it.
    const QString& s_;
    int pos_ = 0;
};

// Concat silently skips array values. GroupCalc truncates n, and an n outside 1..calcs.size()
// gives a default Variant. Format evaluates both kids and uses the second as text.
com::Variant Eval(const ExprNode& node, const std::vector<com::Variant>& calcs) {
    switch (node.kind) {
        case ExprNode::Kind::Text: return com::Variant(node.text);
        case ExprNode::Kind::Number: return com::Variant(node.number);
        case ExprNode::Kind::Concat: {
            QString out;
            for (const auto& kid : node.kids) {
                const com::Variant v = Eval(*kid, calcs);
                if (!v.IsArray()) out += v.ToText();
            }
            return com::Variant(out);
        }
        case ExprNode::Kind::GroupCalc: {
            const int n = int(node.kids[0]->number);
            if (n < 1 || n > int(calcs.size())) return {};
            return calcs[std::size_t(n) - 1];
        }
        case ExprNode::Kind::Format:
            return com::Variant(FormatValue(Eval(*node.kids[0], calcs), Eval(*node.kids[1], calcs).ToText()));
    }
    return {};
}

}  // namespace

// Null and arrays give an empty string, and Empty is formatted as 0. Text that loc::ParseNumber
// cannot read, and any unknown format name, return the value's own text unformatted.
QString FormatValue(const com::Variant& value, const QString& format) {
    if (value.IsNull() || value.IsArray()) return QString();
    double n = 0;
    if (!value.IsEmpty()) {
        if (value.IsNumber()) {
            n = value.CDbl();
        } else if (auto parsed = value.IsText() ? loc::ParseNumber(value.TextValue()) : std::nullopt) {
            n = *parsed;
        } else {
            return value.ToText();
        }
    }
    const QString name = format.trimmed().toLower();
    if (name == QLatin1String("currency")) return loc::FormatCurrency(n);
    if (name == QLatin1String("fixed")) return loc::FormatNumber(n, 2, false);
    if (name == QLatin1String("standard")) return loc::FormatNumber(n, 2, true);
    if (name == QLatin1String("percent")) return loc::FormatNumber(n * 100, 2, false) + QLatin1Char('%');
    if (name == QLatin1String("general number") || name.isEmpty()) return loc::NumberToText(n);
    // For '#,##0.00', decimals counts the run of 0/# after the first dot, giving 2, and the comma
    // turns grouping on. A leading '$' adds "$ ".
    if (name.contains(QLatin1Char('0')) || name.contains(QLatin1Char('#'))) {
        const int dot = name.indexOf(QLatin1Char('.'));
        int decimals = 0;
        if (dot >= 0)
            for (int i = dot + 1; i < name.size() && (name.at(i) == QLatin1Char('0') || name.at(i) == QLatin1Char('#')); ++i)
                ++decimals;
        const bool grouping = name.contains(QLatin1Char(','));
        QString out = loc::FormatNumber(n, decimals, grouping);
        if (name.startsWith(QLatin1Char('$'))) out = QStringLiteral("$ ") + out;
        return out;
    }
    return value.ToText();
}

GroupExpression::GroupExpression() = default;
GroupExpression::~GroupExpression() = default;
GroupExpression::GroupExpression(GroupExpression&&) noexcept = default;
GroupExpression& GroupExpression::operator=(GroupExpression&&) noexcept = default;

// Blank or all-space text gives an empty expression, with no error.
GroupExpression GroupExpression::Parse(const QString& text) {
    GroupExpression e;
    if (text.trimmed().isEmpty()) return e;
    e.root_ = Parser(text).Parse();
    return e;
}

QString GroupExpression::Evaluate(const std::vector<com::Variant>& calcs) const {
    if (!root_) return QString();
    const com::Variant v = Eval(*root_, calcs);
    return v.IsArray() ? QString() : v.ToText();
}

// Column indexes start at 1, so IndexOf below 1 means no such key. The column is checked before
// the kind.
void Group::AddCalc(CalcKind kind, const QString& columnKey) {
    if (owner_->Columns().IndexOf(columnKey) < 1) com::Raise(com::err::SubscriptOutOfRange, QStringLiteral("Grilla"));
    // The int overload casts any value unchecked, so the 1..5 range is enforced here.
    const int k = int(kind);
    if (k < 1 || k > 5)
        com::Raise(com::err::InvalidProcedureCall, QStringLiteral("Grilla"), QStringLiteral("Cálculo de grupo desconocido."));
    calcs_.push_back({kind, columnKey});
    owner_->RowsReset();
}

// Parse runs first, so a text that does not parse raises before footer_ or footerText_ changes.
void Group::SetFooter(const QString& expression) {
    footer_ = GroupExpression::Parse(expression);
    footerText_ = expression;
    owner_->RowsReset();
}

void Group::SetLayout(GroupLayout layout) {
    // As with AddCalc, the int overload passes any value through, so 0..2 is checked here.
    const int k = int(layout);
    if (k < 0 || k > 2)
        com::Raise(com::err::InvalidProcedureCall, QStringLiteral("Grilla"), QStringLiteral("Disposición de grupo desconocida."));
    layout_ = layout;
    owner_->RowsReset();
}

}  // namespace grid
