#pragma once
// Grouping of the grid's rows on one column: each run of rows with the same
// value gets a header row (the value, style "GroupHeader") and a footer row
// (an expression text, style "GroupFooter"). Calculations over columns are
// read in the footer as groupcalc(1), groupcalc(2)... in the order added.
//
// Footer expressions: terms joined with '&'. A term is a text literal in
// single (or double) quotes, the quote doubled inside it; a number;
// groupcalc(n); Format(term, 'name') with the names 'currency' ("$ 1.234,56"),
// 'fixed' (1234,56), 'standard' (1.234,56), 'percent' (12,34%), 'general
// number' or a pattern such as '#,##0.00'; or a term in parentheses. Function
// names ignore case. Example:
//   'Total NG: ' & Format(groupcalc(1), 'currency') & ' Total IVA: ' & format(groupcalc(2), 'currency')

#include "com/variant.h"

#include <QString>
#include <memory>
#include <vector>

namespace grid {

class Grilla;

enum class CalcKind : int { Count = 1, Minimum = 2, Maximum = 3, Sum = 4, Average = 5 };

// Which group rows show: 0 header only, 1 footer only, 2 both (the default).
enum class GroupLayout : int { HeaderOnly = 0, FooterOnly = 1, HeaderAndFooter = 2 };

namespace detail {
struct ExprNode;
}

// A parsed footer expression. Parse raises 5 with the reason on a text that is
// not one.
class GroupExpression {
public:
    GroupExpression();
    ~GroupExpression();
    GroupExpression(GroupExpression&&) noexcept;
    GroupExpression& operator=(GroupExpression&&) noexcept;
    static GroupExpression Parse(const QString& text);
    // calcs[n - 1] is groupcalc(n); an n out of range reads as Empty.
    QString Evaluate(const std::vector<com::Variant>& calcs) const;
    bool IsEmpty() const { return !root_; }

private:
    std::unique_ptr<detail::ExprNode> root_;
};

class Group {
public:
    const QString& ColumnKey() const { return key_; }
    // Adds calculation n + 1 over a column (9 when no column has the key).
    void AddCalc(CalcKind kind, const QString& columnKey);
    void AddCalc(int kind, const QString& columnKey) { AddCalc(CalcKind(kind), columnKey); }
    int CalcCount() const { return int(calcs_.size()); }
    // The footer text as an expression; 5 when it does not parse.
    void SetFooter(const QString& expression);
    const QString& Footer() const { return footerText_; }
    GroupLayout Layout() const { return layout_; }
    void SetLayout(GroupLayout layout);
    void SetLayout(int layout) { SetLayout(GroupLayout(layout)); }

private:
    friend class Grilla;
    struct Calc {
        CalcKind kind;
        QString key;
    };
    Group(Grilla* owner, const QString& key) : owner_(owner), key_(key) {}
    Grilla* owner_;
    QString key_;
    std::vector<Calc> calcs_;
    QString footerText_;
    GroupExpression footer_;
    GroupLayout layout_ = GroupLayout::HeaderAndFooter;
};

// Format(value, name) as the expressions use it.
QString FormatValue(const com::Variant& value, const QString& format);

}  // namespace grid
