#include "ado/funciones.h"

#include "ado/jetsql.h"
#include "ado/paquete.h"
#include "com/redondeo.h"
#include "com/variant.h"
#include "locale/separadores.h"

#define SQLITE_HAS_CODEC 1
#define SQLITE_ENABLE_COLUMN_METADATA 1
#include <sqlite3.h>

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ado::detail {
namespace {

// Weights of one character: primary (letter without accent or case; ñ between
// n and o) and secondary (which accent).
struct Weight {
    quint32 primary;
    quint32 secondary;
};

Weight WeightOf(char32_t cp) {
    static const auto table = [] {
        std::array<Weight, 0x250> t{};
        for (char32_t c = 0; c < t.size(); ++c) {
            QChar ch(static_cast<char16_t>(c));
            QChar lower = ch.toLower();
            quint32 base = lower.unicode();
            quint32 accent = 0;
            const QString dec = lower.decomposition();
            if (lower.decompositionTag() == QChar::Canonical && !dec.isEmpty()) {
                base = dec.at(0).unicode();
                accent = dec.size() > 1 ? dec.at(1).unicode() : 1;
            }
            quint32 primary = base * 2;
            if (lower == QChar(0x00F1)) {  // ñ
                primary = quint32('n') * 2 + 1;
                accent = 0;
            }
            t[c] = Weight{primary, accent};
        }
        return t;
    }();
    if (cp < table.size()) return table[cp];
    if (cp <= 0xFFFF) return Weight{quint32(QChar(static_cast<char16_t>(cp)).toLower().unicode()) * 2, 0};
    return Weight{quint32(cp) * 2, 0};
}

unsigned char AsciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// UTF-8 decoding that never reads past the end.
char32_t NextCodePoint(const unsigned char*& p, const unsigned char* end) {
    const unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80) cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

int CompareUtf8(const unsigned char* a, int na, const unsigned char* b, int nb) {
    const unsigned char* ea = a + na;
    const unsigned char* eb = b + nb;
    const unsigned char* pa = a;
    const unsigned char* pb = b;
    // An equal ASCII start weighs the same on both sides (dates, numbers
    // with a common prefix): skipped without decoding.
    while (pa < ea && pb < eb && *pa == *pb && *pa < 0x80) {
        ++pa;
        ++pb;
    }
    int secondary = 0;
    while (pa < ea && pb < eb) {
        if (*pa < 0x80 && *pb < 0x80) {
            // An ASCII character weighs as its small letter, without accent.
            const unsigned char ca = AsciiLower(*pa++), cb = AsciiLower(*pb++);
            if (ca != cb) return ca < cb ? -1 : 1;
            continue;
        }
        const Weight wa = WeightOf(NextCodePoint(pa, ea));
        const Weight wb = WeightOf(NextCodePoint(pb, eb));
        if (wa.primary != wb.primary) return wa.primary < wb.primary ? -1 : 1;
        if (secondary == 0 && wa.secondary != wb.secondary) secondary = wa.secondary < wb.secondary ? -1 : 1;
    }
    if (pa < ea) return 1;
    if (pb < eb) return -1;
    return secondary;
}

int CollationCallback(void*, int na, const void* a, int nb, const void* b) {
    return CompareUtf8(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

char32_t Fold(char32_t c) {
    if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + 32 : c;
    if (c <= 0xFFFF) return QChar(static_cast<char16_t>(c)).toLower().unicode();
    return c;
}

// A LIKE pattern read once per statement: each element a folded literal
// character, one character (_) or any run (%, runs of them made one). The
// two marks lie beyond every code point.
constexpr char32_t kAny = 0xFFFFFFFF;
constexpr char32_t kOne = 0xFFFFFFFE;

struct LikePattern {
    std::vector<char32_t> elements;
    char32_t escape = 0;
    // No % or _ and every character ASCII (the periods "mm-aaaa"): then
    // asciiLiteral holds the folded characters, compared byte by byte.
    bool isAsciiLiteral = false;
    std::string asciiLiteral;
};

void AddElement(LikePattern& p, char32_t e) {
    if (e == kAny && !p.elements.empty() && p.elements.back() == kAny) return;
    p.elements.push_back(e);
}

// The pattern's characters in order; an escape before a character makes it a
// literal (an escape at the very end keeps its own meaning).
template <class Chars>
LikePattern CompileLike(const Chars& chars, char32_t esc) {
    LikePattern p;
    p.escape = esc;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (esc && c == esc && i + 1 < chars.size()) {
            AddElement(p, Fold(chars[++i]));
        } else if (c == U'%') {
            AddElement(p, kAny);
        } else if (c == U'_') {
            AddElement(p, kOne);
        } else {
            AddElement(p, Fold(c));
        }
    }
    p.isAsciiLiteral = std::all_of(p.elements.begin(), p.elements.end(), [](char32_t e) { return e < 0x80; });
    if (p.isAsciiLiteral) p.asciiLiteral.assign(p.elements.begin(), p.elements.end());
    return p;
}

// A pattern without wildcards against the UTF-8 bytes of a text: equal when
// the text is that pattern but for case. An ASCII text is answered byte by
// byte; a text that holds another character before the answer is known gives
// nothing, and the general match answers it (such a character may fold to
// an ASCII letter). Every character takes at least one byte, so a text
// shorter than the pattern never matches.
std::optional<bool> MatchAsciiLiteral(const std::string& pattern, const unsigned char* text, int n) {
    const int m = int(pattern.size());
    if (n < m) return false;
    for (int i = 0; i < n; ++i) {
        if (text[i] >= 0x80) return std::nullopt;
        if (i >= m || char(AsciiLower(text[i])) != pattern[std::size_t(i)]) return false;
    }
    return true;
}

// Greedy matching with one back-up point: on a mismatch only the latest %
// takes one more character, since any earlier % could only lengthen what the
// later one can already cover. At most text length times pattern length
// steps, however many % the pattern holds. The text comes folded.
bool MatchLike(const LikePattern& p, const std::vector<char32_t>& s) {
    const std::vector<char32_t>& e = p.elements;
    std::size_t si = 0, pi = 0;
    std::size_t anyAt = std::string::npos, resumeAt = 0;
    while (si < s.size()) {
        if (pi < e.size() && e[pi] != kAny && (e[pi] == kOne || e[pi] == s[si])) {
            ++si;
            ++pi;
        } else if (pi < e.size() && e[pi] == kAny) {
            anyAt = pi++;
            resumeAt = si;
        } else if (anyAt != std::string::npos) {
            pi = anyAt + 1;
            si = ++resumeAt;
        } else {
            return false;
        }
    }
    while (pi < e.size() && e[pi] == kAny) ++pi;
    return pi == e.size();
}

// The code points of a UTF-8 text, folded or as they are.
void DecodeUtf8(const unsigned char* p, int n, std::vector<char32_t>& out, bool fold) {
    out.clear();
    const unsigned char* end = p + n;
    while (p < end) {
        const char32_t c = NextCodePoint(p, end);
        out.push_back(fold ? Fold(c) : c);
    }
}

void DecodeArg(sqlite3_value* v, std::vector<char32_t>& out, bool fold) {
    const auto* t = sqlite3_value_text(v);
    DecodeUtf8(t, t ? sqlite3_value_bytes(v) : 0, out, fold);
}

QString ArgText(sqlite3_value* v) {
    const auto* t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v)) : QString();
}

void ResultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
}

void Mismatch(sqlite3_context* ctx, const char* fn) {
    const QByteArray m = QByteArray(kMismatchMessage) + fn;
    sqlite3_result_error(ctx, m.constData(), m.size());
}

bool AnyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// A value as a date: stored ISO text, the texts users and statements write,
// or a serial number.
std::optional<com::DateTime> AsDate(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return com::DateTime(sqlite3_value_double(v));
        case SQLITE_TEXT: return com::DateTime::Parse(ArgText(v));
        default: return std::nullopt;
    }
}

std::optional<double> AsNumber(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return sqlite3_value_double(v);
        case SQLITE_TEXT: {
            const QString t = ArgText(v);
            if (auto n = loc::ParseNumber(t)) return n;
            bool ok = false;
            const double d = t.trimmed().toDouble(&ok);  // a stored "12.5" whatever the separators
            if (ok) return d;
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

void FreeLikePattern(void* p) { delete static_cast<LikePattern*>(p); }

void FnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    char32_t esc = 0;
    if (argc == 3) {
        std::vector<char32_t> e;
        DecodeArg(argv[2], e, false);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e[0];
    }
    // A constant pattern is read once for the whole statement, not per row.
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<LikePattern> compiled;
    if (!pattern || pattern->escape != esc) {
        std::vector<char32_t> chars;
        DecodeArg(argv[0], chars, false);
        compiled = std::make_unique<LikePattern>(CompileLike(chars, esc));
        pattern = compiled.get();
    }
    std::optional<bool> match;
    if (pattern->isAsciiLiteral) {
        const auto* bytes = sqlite3_value_text(argv[1]);
        match = MatchAsciiLiteral(pattern->asciiLiteral, bytes, bytes ? sqlite3_value_bytes(argv[1]) : 0);
    }
    if (!match) {
        thread_local std::vector<char32_t> text;
        DecodeArg(argv[1], text, true);
        match = MatchLike(*pattern, text);
    }
    sqlite3_result_int(ctx, *match ? 1 : 0);
    // Handed over last: SQLite may free it at once.
    if (compiled) sqlite3_set_auxdata(ctx, 0, compiled.release(), FreeLikePattern);
}

void FnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultText(ctx, ArgText(argv[0]).toUpper());
}

void FnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultText(ctx, ArgText(argv[0]).toLower());
}

void FnCDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto d = AsDate(argv[0]);
    if (!d) return Mismatch(ctx, "cdate");
    ResultText(ctx, d->Iso());
}

template <int Part>
void FnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto d = AsDate(argv[0]);
    if (!d) return Mismatch(ctx, Part == 0 ? "year" : Part == 1 ? "month" : "day");
    const QDate date = d->Date();
    sqlite3_result_int(ctx, Part == 0 ? date.year() : Part == 1 ? date.month() : date.day());
}

void FnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return Mismatch(ctx, "cdbl");
    const auto n = AsNumber(argv[0]);
    if (!n) return Mismatch(ctx, "cdbl");
    sqlite3_result_double(ctx, *n);
}

void FnCLng(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return Mismatch(ctx, "clng");
    const auto n = AsNumber(argv[0]);
    if (!n) return Mismatch(ctx, "clng");
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(com::RedondearBanquero(*n)));
}

void FnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL: return Mismatch(ctx, "cstr");
        case SQLITE_INTEGER: return ResultText(ctx, QString::number(sqlite3_value_int64(argv[0])));
        case SQLITE_FLOAT: return ResultText(ctx, loc::NumberToText(sqlite3_value_double(argv[0])));
        default: return ResultText(ctx, ArgText(argv[0]));
    }
}

void FnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0);
}

void FnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_int(ctx, 0);
}

void FnIif(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const bool cond = sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_double(argv[0]) != 0;
    sqlite3_result_value(ctx, cond ? argv[1] : argv[2]);
}

template <bool FromLeft>
void FnSide(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int n = sqlite3_value_int(argv[1]);
    if (n < 0) return Mismatch(ctx, FromLeft ? "left" : "right");
    const QString s = ArgText(argv[0]);
    ResultText(ctx, FromLeft ? s.left(n) : s.right(n));
}

void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int start = sqlite3_value_int(argv[1]);
    if (start < 1) return Mismatch(ctx, "mid");
    const QString s = ArgText(argv[0]);
    ResultText(ctx, argc > 2 ? s.mid(start - 1, sqlite3_value_int(argv[2])) : s.mid(start - 1));
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(ArgText(argv[0]).size()));
}

void FnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return Mismatch(ctx, "val");
    // Val reads the leading number with a point as decimal separator, blanks ignored.
    QString s = ArgText(argv[0]);
    s.remove(QLatin1Char(' '));
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) ++i;
    while (i < s.size() && s[i].isDigit()) ++i;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s[i].isDigit()) ++i;
    }
    bool ok = false;
    const double d = s.left(i).toDouble(&ok);
    sqlite3_result_double(ctx, ok ? d : 0.0);
}

template <bool Floor>
void FnIntFix(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto n = AsNumber(argv[0]);
    if (!n) return Mismatch(ctx, Floor ? "int" : "fix");
    sqlite3_result_double(ctx, Floor ? std::floor(*n) : std::trunc(*n));
}

// The length of the UTF-8 sequence a lead byte opens (1 for a stray byte).
int LargoUtf8(unsigned char b) { return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }

// sincaracteres(text, set): the text without any character of the set, in
// one pass over its bytes: the nested Replace calls it stands for would
// build a text per character of the set and per row.
void FnSinCaracteres(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto* texto = sqlite3_value_text(argv[0]);
    const int largo = sqlite3_value_bytes(argv[0]);
    const auto* conjunto = sqlite3_value_text(argv[1]);
    const int largoConjunto = conjunto ? sqlite3_value_bytes(argv[1]) : 0;
    std::vector<std::string_view> quitar;
    for (int i = 0; i < largoConjunto;) {
        const int n = std::min(LargoUtf8(conjunto[i]), largoConjunto - i);
        quitar.emplace_back(reinterpret_cast<const char*>(conjunto) + i, std::size_t(n));
        i += n;
    }
    std::string resto;
    resto.reserve(std::size_t(largo));
    for (int i = 0; i < largo;) {
        const int n = std::min(LargoUtf8(texto[i]), largo - i);
        const std::string_view c(reinterpret_cast<const char*>(texto) + i, std::size_t(n));
        if (std::find(quitar.begin(), quitar.end(), c) == quitar.end()) resto.append(c);
        i += n;
    }
    sqlite3_result_text(ctx, resto.data(), int(resto.size()), SQLITE_TRANSIENT);
}

void FnNow(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultText(ctx, com::DateTime(QDateTime::currentDateTime()).Iso());
}

void Register(sqlite3* db, const char* name, int nArg, void (*fn)(sqlite3_context*, int, sqlite3_value**),
              bool deterministic = true) {
    sqlite3_create_function_v2(db, name, nArg, SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0), nullptr, fn,
                               nullptr, nullptr, nullptr);
}

}  // namespace

int CompareSpanish(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return CompareUtf8(reinterpret_cast<const unsigned char*>(ua.constData()), ua.size(),
                       reinterpret_cast<const unsigned char*>(ub.constData()), ub.size());
}

bool LikeMatch(const QString& pattern, const QString& text, QChar escape) {
    const std::u32string s = text.toStdU32String();
    std::vector<char32_t> folded(s.size());
    std::transform(s.begin(), s.end(), folded.begin(), Fold);
    return MatchLike(CompileLike(pattern.toStdU32String(), escape.isNull() ? 0 : escape.unicode()), folded);
}

void RegisterJetFunctions(sqlite3* db) {
    sqlite3_create_collation_v2(db, ado::jet::kCollation, SQLITE_UTF8, nullptr, CollationCallback, nullptr);
    Register(db, "like", 2, FnLike);
    Register(db, "like", 3, FnLike);
    Register(db, "upper", 1, FnUpper);
    Register(db, "lower", 1, FnLower);
    Register(db, "ucase", 1, FnUpper);
    Register(db, "lcase", 1, FnLower);
    Register(db, "cdate", 1, FnCDate);
    Register(db, "datevalue", 1, FnCDate);
    Register(db, "year", 1, FnDatePart<0>);
    Register(db, "month", 1, FnDatePart<1>);
    Register(db, "day", 1, FnDatePart<2>);
    Register(db, "csng", 1, FnCDbl);
    Register(db, "cdbl", 1, FnCDbl);
    Register(db, "ccur", 1, FnCDbl);
    Register(db, "clng", 1, FnCLng);
    Register(db, "cint", 1, FnCLng);
    Register(db, "cstr", 1, FnCStr);
    Register(db, "jet_isnull", 1, FnIsNull);
    Register(db, "nz", 1, FnNz);
    Register(db, "nz", 2, FnNz);
    Register(db, "iif", 3, FnIif);
    Register(db, "jet_left", 2, FnSide<true>);
    Register(db, "jet_right", 2, FnSide<false>);
    Register(db, "mid", 2, FnMid);
    Register(db, "mid", 3, FnMid);
    Register(db, "len", 1, FnLen);
    Register(db, "val", 1, FnVal);
    Register(db, "int", 1, FnIntFix<true>);
    Register(db, "fix", 1, FnIntFix<false>);
    Register(db, "now", 0, FnNow, false);
    Register(db, "sincaracteres", 2, FnSinCaracteres);
    RegisterPaquete(db);
}

}  // namespace ado::detail
