// The Jet dialect's table definitions: CREATE TABLE with Jet types, ALTER
// TABLE ... ADD / ALTER COLUMN, CREATE INDEX, DROP TABLE / INDEX, and the
// column types as SQLite declares and reads them back.
#include "ado/jetsql.h"
#include "ado/jetsql_interno.h"

#include <QStringList>

namespace ado::jet {
namespace interno {
namespace {

// Walks tokens t from index i up to end (exclusive), which may stop short of the vector, so one
// column item of a CREATE TABLE list gets its own bounded cursor. The At/Take helpers skip blanks
// first; Take consumes only on a match. The Expect helpers and Name end in SyntaxError. It holds a
// reference to the tokens, so it must not outlive them. A copy reads ahead without moving the
// original.
struct Cursor {
    const std::vector<Token>& t;
    int i;
    int end;
    // Does not skip blanks, so callers call SkipSpace first; null means the bound was reached.
    const Token* Peek() const { return i < end ? &t[i] : nullptr; }
    void SkipSpace() {
        while (i < end && t[i].kind == Token::Space) ++i;
    }
    bool AtWord(const char* w) {
        SkipSpace();
        return i < end && t[i].IsWord(w);
    }
    bool AtOp(const char* o) {
        SkipSpace();
        return i < end && t[i].IsOp(o);
    }
    bool TakeWord(const char* w) {
        if (!AtWord(w)) return false;
        ++i;
        return true;
    }
    bool TakeOp(const char* o) {
        if (!AtOp(o)) return false;
        ++i;
        return true;
    }
    void ExpectWord(const char* w) {
        if (!TakeWord(w)) SyntaxError(QStringLiteral("se esperaba %1").arg(QString::fromLatin1(w).toUpper()));
    }
    void ExpectOp(const char* o) {
        if (!TakeOp(o)) SyntaxError(QStringLiteral("se esperaba '%1'").arg(QLatin1String(o)));
    }
    // Accepts a bare or a quoted name and returns its text without quotes. No return follows the
    // error because SyntaxError never returns.
    QString Name() {
        SkipSpace();
        if (i < end && (t[i].kind == Token::Ident || t[i].kind == Token::QuotedIdent)) return t[i++].text;
        SyntaxError(QStringLiteral("se esperaba un nombre"));
    }
    // Skips trailing blanks first, so a blank before the bound still counts as the end.
    bool Done() {
        SkipSpace();
        return i >= end;
    }
};

// "(a, b)" as quoted names.
QString NameList(Cursor& c) {
    // Needs at least one name. ASC and DESC are read and dropped, so "(a ASC, b)" gives ("a",
    // "b").
    c.ExpectOp("(");
    QStringList names;
    do {
        names << Quote(c.Name());
        c.TakeWord("asc");
        c.TakeWord("desc");
    } while (c.TakeOp(","));
    c.ExpectOp(")");
    return QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// REFERENCES t [(c)] [ON DELETE|UPDATE CASCADE|SET NULL|NO ACTION]...
QString References(Cursor& c) {
    // Reads the table, an optional column list and any number of ON clauses, each written back in
    // upper case. "REFERENCES t (id) ON DELETE CASCADE" gives REFERENCES "t" ("id") ON DELETE
    // CASCADE.
    QString out = QStringLiteral("REFERENCES ") + Quote(c.Name());
    if (c.AtOp("(")) out += QLatin1Char(' ') + NameList(c);
    while (c.TakeWord("on")) {
        QString what;
        if (c.TakeWord("delete")) what = QStringLiteral("DELETE");
        else if (c.TakeWord("update")) what = QStringLiteral("UPDATE");
        else SyntaxError(QStringLiteral("se esperaba DELETE o UPDATE"));
        QString action;
        if (c.TakeWord("cascade")) action = QStringLiteral("CASCADE");
        else if (c.TakeWord("set")) {
            c.ExpectWord("null");
            action = QStringLiteral("SET NULL");
        } else if (c.TakeWord("no")) {
            c.ExpectWord("action");
            action = QStringLiteral("NO ACTION");
        } else SyntaxError(QStringLiteral("acción de la relación"));
        out += QStringLiteral(" ON ") + what + QLatin1Char(' ') + action;
    }
    return out;
}

// constraints is ready SQLite text. primaryKey records a PRIMARY KEY written on the column, with
// or without a name, so CreateTable can refuse an autonumber beside another key.
struct ParsedColumn {
    QString name;
    ColumnType type;
    QString constraints;  // SQLite text after the type
    bool primaryKey = false;
};

// Reads one DEFAULT value. The string token holds the bare value, so its apostrophes are doubled
// again here. Dates come out as quoted ISO text. TRUE/YES give 1, FALSE/NO give 0, and NULL stays
// NULL. A minus is kept only in front of a number: DEFAULT -5 gives -5.
QString LiteralText(Cursor& c) {
    c.SkipSpace();
    const Token* tok = c.Peek();
    if (!tok) SyntaxError(QStringLiteral("falta el valor"));
    QString sign;
    if (tok->IsOp("-")) {
        sign = QStringLiteral("-");
        ++c.i;
        c.SkipSpace();
        tok = c.Peek();
        if (!tok) SyntaxError(QStringLiteral("falta el valor"));
    }
    // The token is consumed before the switch, so the error at the end can still name its text.
    ++c.i;
    switch (tok->kind) {
        case Token::Number: return sign + tok->text;
        case Token::String: return QLatin1Char('\'') + QString(tok->text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        case Token::Date: return QLatin1Char('\'') + tok->text + QLatin1Char('\'');
        case Token::Ident:
            if (tok->IsWord("true") || tok->IsWord("yes")) return QStringLiteral("1");
            if (tok->IsWord("false") || tok->IsWord("no")) return QStringLiteral("0");
            if (tok->IsWord("null")) return QStringLiteral("NULL");
            break;
        default: break;
    }
    SyntaxError(QStringLiteral("valor predeterminado '%1'").arg(tok->text));
}

// Order matters: the column name, then the type name, then an optional (size) or (precision,
// scale), then clauses until the cursor's bound. In CREATE TABLE the bound is the end of this
// item; in ALTER TABLE it is the end of the statement.
ParsedColumn ParseColumn(Cursor& c) {
    ParsedColumn col;
    col.name = c.Name();
    const QString typeName = c.Name();
    int size = 0;
    if (c.TakeOp("(")) {
        c.SkipSpace();
        const Token* n = c.Peek();
        if (!n || n->kind != Token::Number) SyntaxError(QStringLiteral("tamaño del campo '%1'").arg(col.name));
        // TEXT(50) passes 50 on to MapJetType. For non-text types the size has no effect.
        size = n->text.toInt();
        ++c.i;
        if (c.TakeOp(",")) {  // scale of DECIMAL(p,s): not kept
            c.SkipSpace();
            if (!c.Peek() || c.Peek()->kind != Token::Number) SyntaxError(QStringLiteral("escala del campo '%1'").arg(col.name));
            ++c.i;
        }
        c.ExpectOp(")");
    }
    // MapJetType itself throws for a text wider than 255, so that error also comes from this call.
    const auto type = MapJetType(typeName, size);
    if (!type) SyntaxError(QStringLiteral("tipo de datos '%1'").arg(typeName));
    col.type = *type;

    QStringList parts;
    bool notNull = false, hasDefault = false;
    while (!c.Done()) {
        // NOT NULL is recorded so the Yes/No handling below does not add it twice. A bare NULL is
        // accepted and emits nothing.
        if (c.TakeWord("not")) {
            c.ExpectWord("null");
            parts << QStringLiteral("NOT NULL");
            notNull = true;
        } else if (c.TakeWord("null")) {
        } else if (c.TakeWord("default")) {
            parts << QStringLiteral("DEFAULT ") + LiteralText(c);
            hasDefault = true;
        } else if (c.TakeWord("with")) {
            if (!c.TakeWord("compression")) c.ExpectWord("comp");
        } else if (c.TakeWord("constraint")) {
            const QString name = c.Name();
            if (c.TakeWord("primary")) {
                c.ExpectWord("key");
                col.primaryKey = true;
                parts << QStringLiteral("CONSTRAINT ") + Quote(name) + QStringLiteral(" PRIMARY KEY");
            } else if (c.TakeWord("unique")) {
                parts << QStringLiteral("CONSTRAINT ") + Quote(name) + QStringLiteral(" UNIQUE");
            } else if (c.TakeWord("references")) {
                parts << QStringLiteral("CONSTRAINT ") + Quote(name) + QLatin1Char(' ') + References(c);
            } else {
                SyntaxError(QStringLiteral("restricción '%1'").arg(name));
            }
        } else if (c.TakeWord("primary")) {
            c.ExpectWord("key");
            col.primaryKey = true;
            parts << QStringLiteral("PRIMARY KEY");
        } else if (c.TakeWord("unique")) {
            parts << QStringLiteral("UNIQUE");
        } else if (c.TakeWord("references")) {
            parts << References(c);
        } else {
            // Peek is not null here: Done just returned false.
            SyntaxError(QStringLiteral("definición del campo '%1' cerca de '%2'").arg(col.name, c.Peek()->text));
        }
    }
    // "Activo BIT" ends with the constraints "NOT NULL DEFAULT 0". A NOT NULL or DEFAULT the text
    // already gave is not repeated.
    if (col.type.kind == ColumnKind::Boolean) {
        // A Yes/No field is never Null and starts as No.
        if (!notNull) parts.prepend(QStringLiteral("NOT NULL"));
        if (!hasDefault) parts << QStringLiteral("DEFAULT 0");
    }
    // Removes both "PRIMARY KEY" and "CONSTRAINT "x" PRIMARY KEY". CreateTable puts PRIMARY KEY
    // AUTOINCREMENT in front of a counter, so the key is not declared twice.
    if (col.type.counter) {
        QStringList kept;
        for (const QString& p : parts)
            if (!p.endsWith(QLatin1String("PRIMARY KEY"))) kept << p;
        parts = kept;
    }
    col.constraints = parts.join(QLatin1Char(' '));
    return col;
}

// Items of a parenthesised list split at top-level commas: [begin, end) pairs.
std::vector<std::pair<int, int>> SplitTopLevel(const std::vector<Token>& t, int b, int e, const std::vector<int>& match) {
    std::vector<std::pair<int, int>> items;
    int start = b;
    for (int i = b; i < e; ++i) {
        if (t[i].IsOp("(")) {
            i = match[i];
        } else if (t[i].IsOp(",")) {
            items.emplace_back(start, i);
            start = i + 1;
        }
    }
    items.emplace_back(start, e);
    return items;
}

// The cursor stands after CREATE TABLE. The parenthesised list is split into items. Table-level
// constraints are collected apart from columns. The autonumber is then reconciled with any primary
// key, and column definitions are emitted before the table constraints, as SQLite's grammar
// requires.
Statement CreateTable(const std::vector<Token>& t, Cursor& c) {
    const QString table = c.Name();
    c.SkipSpace();
    if (!c.AtOp("(")) SyntaxError(QStringLiteral("se esperaba '(' después del nombre de la tabla"));
    const std::vector<int> match = MatchParens(t);
    const int open = c.i, close = match[open];
    // Only blanks may follow the closing parenthesis of the list.
    if (NextSig(t, close) < int(t.size())) SyntaxError(QStringLiteral("texto después de la definición de la tabla"));

    std::vector<ParsedColumn> columns;
    QStringList tableConstraints;
    QStringList tablePrimaryKey;
    for (auto [b, e] : SplitTopLevel(t, open + 1, close, match)) {
        Cursor item{t, b, e};
        if (item.AtWord("constraint") || item.AtWord("primary") || item.AtWord("unique") || item.AtWord("foreign")) {
            QString prefix;
            if (item.TakeWord("constraint")) prefix = QStringLiteral("CONSTRAINT ") + Quote(item.Name()) + QLatin1Char(' ');
            if (item.TakeWord("primary")) {
                item.ExpectWord("key");
                // A copy reads the key's raw names for comparison with a counter column. NameList
                // on the original then consumes the same list and emits it quoted.
                Cursor names = item;
                names.ExpectOp("(");
                do tablePrimaryKey << names.Name();
                while (names.TakeOp(","));
                tableConstraints << prefix + QStringLiteral("PRIMARY KEY ") + NameList(item);
            } else if (item.TakeWord("unique")) {
                tableConstraints << prefix + QStringLiteral("UNIQUE ") + NameList(item);
            } else if (item.TakeWord("foreign")) {
                item.ExpectWord("key");
                const QString cols = NameList(item);
                item.ExpectWord("references");
                tableConstraints << prefix + QStringLiteral("FOREIGN KEY ") + cols + QLatin1Char(' ') + References(item);
            } else {
                SyntaxError(QStringLiteral("restricción de la tabla"));
            }
            // Every table-constraint item must be used up; any leftover word is an error.
            if (!item.Done()) SyntaxError(QStringLiteral("restricción de la tabla cerca de '%1'").arg(item.Peek()->text));
        } else {
            columns.push_back(ParseColumn(item));
        }
    }
    if (columns.empty()) SyntaxError(QStringLiteral("la tabla no tiene campos"));

    // The autonumber must be SQLite's own key to count by itself.
    for (ParsedColumn& col : columns) {
        if (!col.type.counter) continue;
        // A counter is allowed only when no table key exists or the table key is that column
        // alone. With Id COUNTER, PRIMARY KEY (Id) is allowed and dropped below; PRIMARY KEY (Id,
        // Fecha) is refused.
        const bool keyElsewhere = !tablePrimaryKey.isEmpty() &&
                                  !(tablePrimaryKey.size() == 1 && tablePrimaryKey[0].compare(col.name, Qt::CaseInsensitive) == 0);
        bool otherColumnKey = false;
        for (const ParsedColumn& o : columns)
            if (&o != &col && o.primaryKey) otherColumnKey = true;
        if (keyElsewhere || otherColumnKey)
            Unsupported(QStringLiteral("un campo autonumérico que no es la clave principal ('%1')").arg(col.name));
        // keyElsewhere is false here, so the table key removed is the one naming this column
        // alone.
        if (!tablePrimaryKey.isEmpty()) {
            QStringList kept;
            for (const QString& tc : tableConstraints)
                if (!tc.contains(QLatin1String("PRIMARY KEY"))) kept << tc;
            tableConstraints = kept;
        }
        // "Id COUNTER" becomes "Id" INTEGER PRIMARY KEY AUTOINCREMENT. SQLite accepts
        // AUTOINCREMENT only on an INTEGER PRIMARY KEY, and MapJetType declares counters as
        // INTEGER.
        col.constraints = (QStringLiteral("PRIMARY KEY AUTOINCREMENT ") + col.constraints).trimmed();
    }

    QStringList defs;
    for (const ParsedColumn& col : columns) defs << ColumnDefinition(table, col.name, col.type, col.constraints);
    defs << tableConstraints;
    Statement s;
    s.kind = Statement::Kind::Command;
    s.sql = QStringLiteral("CREATE TABLE ") + Quote(table) + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) +
            QLatin1Char(')');
    return s;
}

// ADD becomes SQLite's ADD COLUMN. SQLite has no statement that changes a column's definition, so
// ALTER COLUMN returns kind AlterColumn with the table, column, type and constraints for the layer
// to apply.
Statement AlterTable(const std::vector<Token>& t, Cursor& c) {
    const QString table = c.Name();
    Statement s;
    if (c.TakeWord("add")) {
        if (c.AtWord("constraint") || c.AtWord("primary") || c.AtWord("foreign") || c.AtWord("unique"))
            Unsupported(QStringLiteral("ALTER TABLE ... ADD CONSTRAINT"));
        // The word COLUMN is optional in both forms.
        c.TakeWord("column");
        ParsedColumn col = ParseColumn(c);
        // SQLite's ADD COLUMN cannot add a PRIMARY KEY, so a counter or key column is refused.
        if (col.type.counter || col.primaryKey) Unsupported(QStringLiteral("agregar una clave principal a una tabla existente"));
        s.kind = Statement::Kind::Command;
        s.sql = QStringLiteral("ALTER TABLE ") + Quote(table) + QStringLiteral(" ADD COLUMN ") +
                ColumnDefinition(table, col.name, col.type, col.constraints);
        return s;
    }
    if (c.TakeWord("alter")) {
        c.TakeWord("column");
        ParsedColumn col = ParseColumn(c);
        if (col.type.counter || col.primaryKey) Unsupported(QStringLiteral("cambiar un campo a clave principal"));
        s.kind = Statement::Kind::AlterColumn;
        s.table = table;
        s.column = col.name;
        s.newType = col.type;
        s.columnConstraints = col.constraints;
        return s;
    }
    if (c.AtWord("drop")) Unsupported(QStringLiteral("ALTER TABLE ... DROP"));
    SyntaxError(QStringLiteral("ALTER TABLE"));
}

// An index's columns: as NameList, and a column may be kept in binary order
// ("Periodo COLLATE BINARY") instead of its own.
QString IndexColumns(Cursor& c) {
    c.ExpectOp("(");
    QStringList names;
    do {
        QString column = Quote(c.Name());
        if (c.TakeWord("collate")) {
            if (!c.TakeWord("binary")) SyntaxError(QStringLiteral("CREATE INDEX: solo se admite COLLATE BINARY"));
            column += QStringLiteral(" COLLATE BINARY");
        }
        c.TakeWord("asc");
        c.TakeWord("desc");
        names << column;
    } while (c.TakeOp(","));
    c.ExpectOp(")");
    return QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

Statement CreateIndex(Cursor& c, bool unique) {
    const QString name = c.Name();
    c.ExpectWord("on");
    const QString table = c.Name();
    const QString cols = IndexColumns(c);
    // Everything after WITH is skipped to the end, so the Done check below only takes effect when
    // WITH is absent.
    if (c.TakeWord("with")) {
        while (!c.Done()) ++c.i;  // PRIMARY / DISALLOW NULL / IGNORE NULL: nothing to keep
    }
    if (!c.Done()) SyntaxError(QStringLiteral("CREATE INDEX"));
    // kind keeps its default, Command.
    Statement s;
    s.sql = QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ") +
            Quote(name) + QStringLiteral(" ON ") + Quote(table) + QLatin1Char(' ') + cols;
    return s;
}

}  // namespace

// The first words choose the statement. Any other opening word gives nothing, and the caller
// translates the text as an ordinary statement. CREATE or DROP followed by an unknown word, such
// as CREATE VIEW, is a syntax error rather than nothing.
std::optional<Statement> TranslateDefinition(const std::vector<Token>& t) {
    Cursor c{t, 0, int(t.size())};
    Statement s;
    if (c.TakeWord("create")) {
        if (c.TakeWord("table")) return CreateTable(t, c);
        // UNIQUE is consumed before INDEX is checked, so CREATE UNIQUE INDEX builds a unique
        // index.
        const bool unique = c.TakeWord("unique");
        if (c.TakeWord("index")) return CreateIndex(c, unique);
        SyntaxError(QStringLiteral("CREATE"));
    }
    if (c.TakeWord("alter")) {
        c.ExpectWord("table");
        return AlterTable(t, c);
    }
    if (c.TakeWord("drop")) {
        if (c.TakeWord("table")) {
            const QString name = c.Name();
            if (!c.Done()) SyntaxError(QStringLiteral("DROP TABLE"));
            s.sql = QStringLiteral("DROP TABLE ") + Quote(name);
            return s;
        }
        if (c.TakeWord("index")) {
            const QString name = c.Name();
            // The Jet form may name the table after ON. SQLite's DROP INDEX takes only the index
            // name, so the table is read and discarded.
            if (c.TakeWord("on")) c.Name();
            if (!c.Done()) SyntaxError(QStringLiteral("DROP INDEX"));
            s.sql = QStringLiteral("DROP INDEX ") + Quote(name);
            return s;
        }
        SyntaxError(QStringLiteral("DROP"));
    }
    return std::nullopt;
}

}  // namespace interno

using namespace interno;

// Case is ignored through toUpper. Each group of synonyms maps to one declared name that
// ClassifyDeclared reads back as the same kind. Size matters only for text: ("text", 50) gives
// TEXT(50) with width 50, size 0 gives TEXT(255), and any size over 255 throws. GUID becomes
// TEXT(38).
std::optional<ColumnType> MapJetType(const QString& name, int size) {
    const QString n = name.toUpper();
    auto make = [](const QString& d, ColumnKind k, int w = 0, bool counter = false) {
        return ColumnType{d, k, w, counter};
    };
    if (n == QLatin1String("COUNTER") || n == QLatin1String("AUTOINCREMENT") || n == QLatin1String("IDENTITY"))
        return make(QStringLiteral("INTEGER"), ColumnKind::Integer, 0, true);
    if (n == QLatin1String("LONG") || n == QLatin1String("INTEGER") || n == QLatin1String("INT") || n == QLatin1String("INTEGER4"))
        return make(QStringLiteral("INTEGER"), ColumnKind::Integer);
    if (n == QLatin1String("SHORT") || n == QLatin1String("SMALLINT") || n == QLatin1String("INTEGER2"))
        return make(QStringLiteral("SMALLINT"), ColumnKind::Integer);
    if (n == QLatin1String("BYTE") || n == QLatin1String("TINYINT") || n == QLatin1String("INTEGER1"))
        return make(QStringLiteral("TINYINT"), ColumnKind::Integer);
    if (n == QLatin1String("SINGLE") || n == QLatin1String("REAL") || n == QLatin1String("FLOAT4") || n == QLatin1String("IEEESINGLE"))
        return make(QStringLiteral("SINGLE"), ColumnKind::Double);
    if (n == QLatin1String("DOUBLE") || n == QLatin1String("FLOAT") || n == QLatin1String("FLOAT8") ||
        n == QLatin1String("IEEEDOUBLE") || n == QLatin1String("NUMBER") || n == QLatin1String("NUMERIC"))
        return make(QStringLiteral("DOUBLE"), ColumnKind::Double);
    if (n == QLatin1String("DECIMAL") || n == QLatin1String("DEC")) return make(QStringLiteral("DECIMAL"), ColumnKind::Double);
    if (n == QLatin1String("CURRENCY") || n == QLatin1String("MONEY")) return make(QStringLiteral("CURRENCY"), ColumnKind::Double);
    if (n == QLatin1String("DATETIME") || n == QLatin1String("DATE") || n == QLatin1String("TIME") || n == QLatin1String("TIMESTAMP"))
        return make(QStringLiteral("DATETIME"), ColumnKind::Date);
    if (n == QLatin1String("BIT") || n == QLatin1String("LOGICAL") || n == QLatin1String("LOGICAL1") ||
        n == QLatin1String("YESNO") || n == QLatin1String("BOOLEAN"))
        return make(QStringLiteral("BIT"), ColumnKind::Boolean);
    if (n == QLatin1String("TEXT") || n == QLatin1String("VARCHAR") || n == QLatin1String("CHAR") ||
        n == QLatin1String("CHARACTER") || n == QLatin1String("STRING") || n == QLatin1String("ALPHANUMERIC") ||
        n == QLatin1String("NCHAR") || n == QLatin1String("NVARCHAR") || n == QLatin1String("VARCHAR2")) {
        const int width = size > 0 ? size : 255;
        if (width > 255) SyntaxError(QStringLiteral("un campo de texto admite hasta 255 caracteres"));
        return make(QStringLiteral("TEXT(%1)").arg(width), ColumnKind::Text, width);
    }
    if (n == QLatin1String("MEMO") || n == QLatin1String("LONGTEXT") || n == QLatin1String("LONGCHAR") || n == QLatin1String("NOTE") ||
        n == QLatin1String("NTEXT"))
        return make(QStringLiteral("MEMO"), ColumnKind::Text);
    if (n == QLatin1String("LONGBINARY") || n == QLatin1String("OLEOBJECT") || n == QLatin1String("GENERAL") ||
        n == QLatin1String("BINARY") || n == QLatin1String("VARBINARY") || n == QLatin1String("IMAGE"))
        return make(QStringLiteral("BLOB"), ColumnKind::Blob);
    if (n == QLatin1String("GUID") || n == QLatin1String("UNIQUEIDENTIFIER"))
        return make(QStringLiteral("TEXT(38)"), ColumnKind::Text, 38);
    return std::nullopt;
}

// The first matching rule wins, on the part before any parenthesis. Any name containing INT is
// Integer (SMALLINT, TINYINT). CHAR, TEXT or CLOB means Text. An empty type is Unknown. Anything
// else not listed, such as SINGLE, DECIMAL, CURRENCY or REAL, is Double.
ColumnType ClassifyDeclared(const QString& declared) {
    ColumnType t;
    t.declared = declared;
    QString base = declared.trimmed().toUpper();
    const int paren = base.indexOf(QLatin1Char('('));
    if (paren >= 0) {
        // The number between the parentheses is the width: "TEXT(50)" gives 50. For
        // "DECIMAL(10,2)" it is not an integer and reads 0, and it is cleared below anyway.
        t.width = base.mid(paren + 1, base.indexOf(QLatin1Char(')')) - paren - 1).trimmed().toInt();
        base = base.left(paren).trimmed();
    }
    if (base.isEmpty()) {
        t.kind = ColumnKind::Unknown;
    } else if (base.contains(QLatin1String("INT")) || base == QLatin1String("COUNTER") || base == QLatin1String("LONG") ||
               base == QLatin1String("SHORT") || base == QLatin1String("BYTE")) {
        t.kind = ColumnKind::Integer;
    } else if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("TEXT")) || base.contains(QLatin1String("CLOB")) ||
               base == QLatin1String("MEMO") || base == QLatin1String("STRING")) {
        t.kind = ColumnKind::Text;
    } else if (base == QLatin1String("DATETIME") || base == QLatin1String("DATE") || base == QLatin1String("TIME") ||
               base == QLatin1String("TIMESTAMP")) {
        t.kind = ColumnKind::Date;
    } else if (base == QLatin1String("BIT") || base == QLatin1String("BOOLEAN") || base == QLatin1String("YESNO") ||
               base == QLatin1String("LOGICAL")) {
        t.kind = ColumnKind::Boolean;
    } else if (base == QLatin1String("BLOB")) {
        t.kind = ColumnKind::Blob;
    } else {
        t.kind = ColumnKind::Double;
    }
    // Only text keeps a width, so ColumnDefinition adds no length check for other kinds read back.
    if (t.kind != ColumnKind::Text) t.width = 0;
    return t;
}

// Nombre with TEXT(50) gives "Nombre" TEXT(50) COLLATE ESPANOL CONSTRAINT "w_Nombre"
// CHECK(length("Nombre")<=50), then the constraints. MEMO has width 0 and gets the collation
// without a check. The check depends on width alone, not on the kind.
QString ColumnDefinition(const QString& table, const QString& column, const ColumnType& type, const QString& constraints) {
    Q_UNUSED(table);
    QString def = Quote(column) + QLatin1Char(' ') + type.declared;
    if (type.kind == ColumnKind::Text) def += QStringLiteral(" COLLATE ") + QLatin1String(kCollation);
    if (type.width > 0)
        def += QStringLiteral(" CONSTRAINT ") + Quote(QStringLiteral("w_") + column) + QStringLiteral(" CHECK(length(") +
               Quote(column) + QStringLiteral(")<=%1)").arg(type.width);
    if (!constraints.isEmpty()) def += QLatin1Char(' ') + constraints;
    return def;
}

}  // namespace ado::jet
