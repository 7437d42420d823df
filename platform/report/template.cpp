/*
 * Reads a report template from a JSON file into a Template, checking each key as it goes and
 * raising an error that names the file at the first fault found. Reader wraps the typed lookups: a
 * key that is absent or null yields its default, and a key of the wrong JSON type fails.
 * LoadTemplate reads the sections in a fixed order: page, font, parameters, queries and the detail
 * alias, title, then columns. Groups and totals come after the columns because their sums are
 * checked against the column fields. The footer comes next, and unknown top-level keys are
 * rejected last. Parameter names, query aliases and the detail alias are kept upper case.
 */
#include "report/template.h"

#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace report {

namespace {

// Holds the file name only for error messages; each accessor takes a "where" text that prefixes
// its message.
class Reader {
public:
    explicit Reader(QString file) : file_(std::move(file)) {}

    // Declared noreturn, so accessors such as AlignOf may end on a call to it without returning a
    // value.
    [[noreturn]] void Fail(const QString& what) const {
        com::Raise(com::err::E_FAIL, kSource, QStringLiteral("Plantilla de informe no válida \"%1\": %2").arg(file_, what));
    }

    // Only an absent or null key gives def; a key present as "" returns an empty text. So
    // "titulo": "" on a column gives an empty caption rather than the field name.
    QString Text(const QJsonObject& o, const char* key, const QString& where, const QString& def = {}) const {
        const QJsonValue v = o.value(QString::fromUtf8(key));
        if (v.isUndefined() || v.isNull()) return def;
        if (!v.isString()) Fail(QStringLiteral("%1: \"%2\" debe ser un texto").arg(where, QString::fromUtf8(key)));
        return v.toString();
    }

    // isDouble holds for any JSON number, whole or not, so both 9 and 9.5 pass.
    double Number(const QJsonObject& o, const char* key, const QString& where, double def) const {
        const QJsonValue v = o.value(QString::fromUtf8(key));
        if (v.isUndefined() || v.isNull()) return def;
        if (!v.isDouble()) Fail(QStringLiteral("%1: \"%2\" debe ser un número").arg(where, QString::fromUtf8(key)));
        return v.toDouble();
    }

    // An absent flag reads false, so every style flag is off unless set to true.
    bool Bool(const QJsonObject& o, const char* key, const QString& where) const {
        const QJsonValue v = o.value(QString::fromUtf8(key));
        if (v.isUndefined() || v.isNull()) return false;
        if (!v.isBool()) Fail(QStringLiteral("%1: \"%2\" debe ser true o false").arg(where, QString::fromUtf8(key)));
        return v.toBool();
    }

    // An absent section reads as an empty object, so callers cannot tell it from {}. Both an
    // absent and an empty "consultas" fail the same way.
    QJsonObject Object(const QJsonObject& o, const char* key, const QString& where) const {
        const QJsonValue v = o.value(QString::fromUtf8(key));
        if (v.isUndefined() || v.isNull()) return {};
        if (!v.isObject()) Fail(QStringLiteral("%1: \"%2\" debe ser un objeto").arg(where, QString::fromUtf8(key)));
        return v.toObject();
    }

    QJsonArray Array(const QJsonObject& o, const char* key, const QString& where) const {
        const QJsonValue v = o.value(QString::fromUtf8(key));
        if (v.isUndefined() || v.isNull()) return {};
        if (!v.isArray()) Fail(QStringLiteral("%1: \"%2\" debe ser una lista").arg(where, QString::fromUtf8(key)));
        return v.toArray();
    }

    // The message counts from 1: i = 0 reports "columna 1".
    QJsonObject At(const QJsonArray& a, int i, const QString& where) const {
        if (!a.at(i).isObject()) Fail(QStringLiteral("%1 %2 debe ser un objeto").arg(where).arg(i + 1));
        return a.at(i).toObject();
    }

    // Matching is on the lower-cased text, so "Centro" is accepted, and the error shows the
    // lowered text. Without the key, the alignment is left.
    Align AlignOf(const QJsonObject& o, const QString& where) const {
        const QString a = Text(o, "alineacion", where, QStringLiteral("izquierda")).toLower();
        if (a == QLatin1String("izquierda")) return Align::Left;
        if (a == QLatin1String("centro")) return Align::Center;
        if (a == QLatin1String("derecha")) return Align::Right;
        Fail(QStringLiteral("%1: alineación desconocida \"%2\"").arg(where, a));
    }

    // Every element must be a text; an absent key gives an empty list.
    QStringList Names(const QJsonObject& o, const char* key, const QString& where) const {
        QStringList out;
        const QJsonArray a = Array(o, key, where);
        for (const QJsonValue& v : a) {
            if (!v.isString()) Fail(QStringLiteral("%1: \"%2\" debe ser una lista de nombres").arg(where, QString::fromUtf8(key)));
            out << v.toString();
        }
        return out;
    }

private:
    QString file_;
};

// JSON numbers are all doubles; a whole one is turned into long long, so "valor": 0 gives the
// integer 0, while 2.5 stays a double. Arrays, objects and undefined values give a default
// Variant, which is not Null.
com::Variant FromJson(const QJsonValue& v) {
    switch (v.type()) {
        case QJsonValue::Bool: return v.toBool();
        case QJsonValue::Double: {
            const double d = v.toDouble();
            // Below 9e15 every whole double is exact, being under 2^53. For example, 3.0 becomes
            // 3, while 1e16 stays a double.
            if (d == double(qint64(d)) && std::abs(d) < 9e15) return static_cast<long long>(d);
            return d;
        }
        case QJsonValue::String: return v.toString();
        case QJsonValue::Null: return com::Variant::Null();
        default: return {};
    }
}

// Column formats and parameter types are compared after lower-casing, so these lists hold
// lower-case names only.
const QStringList kFormats = {QStringLiteral("texto"), QStringLiteral("entero"), QStringLiteral("numero"), QStringLiteral("moneda"),
                              QStringLiteral("fecha"), QStringLiteral("cuit"), QStringLiteral("si_no")};
const QStringList kTypes = {QStringLiteral("texto"), QStringLiteral("entero"), QStringLiteral("numero"),
                            QStringLiteral("fecha"), QStringLiteral("logico")};

}  // namespace

// The first three checks raise FileNotFound for an empty name or a path that is not a file, and
// PermissionDenied when it cannot be opened. Every later fault goes through Reader::Fail as
// E_FAIL.
Template LoadTemplate(const QString& file) {
    if (file.trimmed().isEmpty())
        com::Raise(com::err::FileNotFound, kSource, QStringLiteral("No se indicó el archivo de la plantilla del informe"));
    const QString path = ado::LocalPath(file);
    if (!QFileInfo(path).isFile())
        com::Raise(com::err::FileNotFound, kSource, QStringLiteral("No se encuentra la plantilla de informe \"%1\"").arg(file));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        com::Raise(com::err::PermissionDenied, kSource, QStringLiteral("No se puede leer la plantilla de informe \"%1\"").arg(file));

    const Reader r(file);
    QJsonParseError pe;
    const QJsonDocument json = QJsonDocument::fromJson(f.readAll(), &pe);
    // The offset reported is the position within the file's bytes where parsing stopped.
    if (pe.error != QJsonParseError::NoError)
        r.Fail(QStringLiteral("%1 (posición %2)").arg(pe.errorString()).arg(pe.offset));
    if (!json.isObject()) r.Fail(QStringLiteral("el documento debe ser un objeto"));
    const QJsonObject root = json.object();

    Template t;
    t.file = file;
    // The default name drops the last suffix and keeps the rest of the name: "empresas.rep" gives
    // "empresas".
    t.name = r.Text(root, "nombre", QStringLiteral("plantilla"), QFileInfo(path).completeBaseName());

    const QJsonObject page = r.Object(root, "pagina", QStringLiteral("pagina"));
    // Size and orientation are lower-cased before matching, so "A4" and "a4" are both accepted.
    const QString size = r.Text(page, "tamaño", QStringLiteral("pagina"), QStringLiteral("A4")).toLower();
    if (size == QLatin1String("a4")) t.page.size = QPageSize::A4;
    else if (size == QLatin1String("carta")) t.page.size = QPageSize::Letter;
    else if (size == QLatin1String("oficio")) t.page.size = QPageSize::Legal;
    else r.Fail(QStringLiteral("pagina: tamaño desconocido \"%1\"").arg(size));
    const QString orientation = r.Text(page, "orientacion", QStringLiteral("pagina"), QStringLiteral("vertical")).toLower();
    if (orientation == QLatin1String("vertical")) t.page.orientation = printer::vbPRORPortrait;
    else if (orientation == QLatin1String("apaisada")) t.page.orientation = printer::vbPRORLandscape;
    else r.Fail(QStringLiteral("pagina: orientación desconocida \"%1\"").arg(orientation));
    // The margins are optional. When given, they must be exactly four numbers from 0 to 100, taken
    // as left, top, right and bottom. An absent or empty list keeps the page's default.
    const QJsonArray margins = r.Array(page, "margenes", QStringLiteral("pagina"));
    if (!margins.isEmpty()) {
        if (margins.size() != 4) r.Fail(QStringLiteral("pagina: \"margenes\" lleva cuatro números"));
        for (const QJsonValue& m : margins)
            if (!m.isDouble() || m.toDouble() < 0 || m.toDouble() > 100) r.Fail(QStringLiteral("pagina: margen no válido"));
        t.page.margins = QMarginsF(margins[0].toDouble(), margins[1].toDouble(), margins[2].toDouble(), margins[3].toDouble());
    }

    const QJsonObject font = r.Object(root, "fuente", QStringLiteral("fuente"));
    // The defaults come from the Template members, so the range check below always passes when
    // "fuente" is left out.
    t.fontName = r.Text(font, "nombre", QStringLiteral("fuente"), t.fontName);
    t.fontSize = r.Number(font, "tamaño", QStringLiteral("fuente"), t.fontSize);
    if (t.fontSize < 4 || t.fontSize > 72) r.Fail(QStringLiteral("fuente: tamaño fuera de 4 a 72"));

    const QJsonObject params = r.Object(root, "parametros", QStringLiteral("parametros"));
    for (auto it = params.begin(); it != params.end(); ++it) {
        ParameterDecl decl;
        // In the object form, "tipo" may be left out and stays "". hasValue depends only on the
        // key being present, so "valor": null still counts as a default, of Null.
        if (it.value().isObject()) {
            const QJsonObject p = it.value().toObject();
            const QString where = QStringLiteral("parámetro %1").arg(it.key());
            decl.type = r.Text(p, "tipo", where).toLower();
            if (!decl.type.isEmpty() && !kTypes.contains(decl.type))
                r.Fail(QStringLiteral("%1: tipo desconocido \"%2\"").arg(where, decl.type));
            decl.hasValue = p.contains(QStringLiteral("valor"));
            decl.value = FromJson(p.value(QStringLiteral("valor")));
        } else {
            // A bare value is always typed as text, even a number: "EMPRESA": 5 gives type "texto"
            // with the integer value 5.
            decl.type = QStringLiteral("texto");
            decl.hasValue = true;
            decl.value = FromJson(it.value());
        }
        // Names are upper-cased, so two keys differing only in case collide, and the one iterated
        // later replaces the other.
        t.parameters.insert(it.key().toUpper(), decl);
    }

    const QJsonObject queries = r.Object(root, "consultas", QStringLiteral("consultas"));
    if (queries.isEmpty()) r.Fail(QStringLiteral("falta \"consultas\""));
    for (auto it = queries.begin(); it != queries.end(); ++it) {
        if (!it.value().isString() || it.value().toString().trimmed().isEmpty())
            r.Fail(QStringLiteral("la consulta de \"%1\" debe ser un texto SQL").arg(it.key()));
        t.queries.insert(it.key().toUpper(), it.value().toString());
    }
    // The alias is upper-cased like the query keys, so its case in the file does not matter. When
    // it is left out, it is allowed only with exactly one query, whose alias is then used.
    t.detailAlias = r.Text(root, "detalle", QStringLiteral("detalle")).toUpper();
    if (t.detailAlias.isEmpty()) {
        if (t.queries.size() != 1) r.Fail(QStringLiteral("\"detalle\" debe nombrar el alias de las líneas"));
        t.detailAlias = t.queries.firstKey();
    }
    // An alias named explicitly must also match a query.
    if (!t.queries.contains(t.detailAlias)) r.Fail(QStringLiteral("\"detalle\" nombra un alias sin consulta"));

    const QJsonArray title = r.Array(root, "titulo", QStringLiteral("titulo"));
    for (int i = 0; i < title.size(); ++i) {
        const QString where = QStringLiteral("titulo %1").arg(i + 1);
        const QJsonObject o = r.At(title, i, QStringLiteral("titulo"));
        TextLine line;
        line.text = r.Text(o, "texto", where);
        line.size = r.Number(o, "tamaño", where, 0);
        // A size of 0, the default, means the body font's size; any other size must lie from 4 to
        // 72.
        if (line.size != 0 && (line.size < 4 || line.size > 72)) r.Fail(QStringLiteral("%1: tamaño fuera de 4 a 72").arg(where));
        line.bold = r.Bool(o, "negrita", where);
        line.italic = r.Bool(o, "cursiva", where);
        line.align = r.AlignOf(o, where);
        line.condition = r.Text(o, "si", where).trimmed();
        // A bare "!" is rejected, but the name after "!" and any plain name are not checked here.
        if (line.condition == QLatin1String("!")) r.Fail(QStringLiteral("%1: \"si\" debe nombrar un valor").arg(where));
        t.title << line;
    }

    const QJsonArray columns = r.Array(root, "columnas", QStringLiteral("columnas"));
    if (columns.isEmpty()) r.Fail(QStringLiteral("falta \"columnas\""));
    // Collects the upper-cased column fields, against which checkSums compares later.
    QStringList fields;
    for (int i = 0; i < columns.size(); ++i) {
        const QString where = QStringLiteral("columna %1").arg(i + 1);
        const QJsonObject o = r.At(columns, i, QStringLiteral("columna"));
        Column c;
        c.field = r.Text(o, "campo", where);
        if (c.field.isEmpty()) r.Fail(QStringLiteral("%1: falta \"campo\"").arg(where));
        c.caption = r.Text(o, "titulo", where, c.field);
        c.width = r.Number(o, "ancho", where, 0);
        // A missing width defaults to 0 and fails here, so every column must give one.
        if (!(c.width > 0)) r.Fail(QStringLiteral("%1: \"ancho\" debe ser mayor que 0").arg(where));
        c.align = r.AlignOf(o, where);
        c.format = r.Text(o, "formato", where, c.format).toLower();
        if (!kFormats.contains(c.format)) r.Fail(QStringLiteral("%1: formato desconocido \"%2\"").arg(where, c.format));
        // int() truncates, so 2.7 decimals becomes 2. The range check is made after the
        // truncation.
        c.decimals = int(r.Number(o, "decimales", where, 2));
        if (c.decimals < 0 || c.decimals > 10) r.Fail(QStringLiteral("%1: \"decimales\" fuera de 0 a 10").arg(where));
        t.columns << c;
        fields << c.field.toUpper();
    }

    // The comparison ignores case: a sum of "importe" matches a column "Importe".
    auto checkSums = [&](const QStringList& sums, const QString& where) {
        for (const QString& s : sums)
            if (!fields.contains(s.toUpper())) r.Fail(QStringLiteral("%1: la suma de \"%2\" no tiene columna").arg(where, s));
    };
    const QJsonArray groups = r.Array(root, "grupos", QStringLiteral("grupos"));
    for (int i = 0; i < groups.size(); ++i) {
        const QString where = QStringLiteral("grupo %1").arg(i + 1);
        const QJsonObject o = r.At(groups, i, QStringLiteral("grupo"));
        Group g;
        g.field = r.Text(o, "campo", where);
        if (g.field.isEmpty()) r.Fail(QStringLiteral("%1: falta \"campo\"").arg(where));
        g.header = r.Text(o, "encabezado", where);
        g.footer = r.Text(o, "pie", where);
        g.sums = r.Names(o, "sumas", where);
        checkSums(g.sums, where);
        t.groups << g;
    }

    // present is set whenever the key exists. So "totales": null yields present totals with no
    // text and no sums.
    auto readTotals = [&](const char* key, Totals& totals) {
        const QString where = QString::fromUtf8(key);
        if (!root.contains(where)) return;
        const QJsonObject o = r.Object(root, key, where);
        totals.present = true;
        totals.text = r.Text(o, "texto", where);
        totals.sums = r.Names(o, "sumas", where);
        checkSums(totals.sums, where);
    };
    readTotals("totales", t.totals);
    readTotals("totales_pagina", t.pageTotals);

    // Without "pie", all three footer texts are empty, and Footer::IsEmpty reports true.
    const QJsonObject footer = r.Object(root, "pie", QStringLiteral("pie"));
    t.footer.left = r.Text(footer, "izquierda", QStringLiteral("pie"));
    t.footer.center = r.Text(footer, "centro", QStringLiteral("pie"));
    t.footer.right = r.Text(footer, "derecha", QStringLiteral("pie"));

    static const QStringList known = {QStringLiteral("nombre"),   QStringLiteral("pagina"),   QStringLiteral("fuente"),
                                      QStringLiteral("parametros"), QStringLiteral("consultas"), QStringLiteral("detalle"),
                                      QStringLiteral("titulo"),   QStringLiteral("columnas"), QStringLiteral("grupos"),
                                      QStringLiteral("totales"),  QStringLiteral("totales_pagina"), QStringLiteral("pie")};
    // This check comes after every other, so an earlier fault is reported first. Top-level keys
    // are matched with their case, unlike parameter names.
    for (const QString& key : root.keys())
        if (!known.contains(key)) r.Fail(QStringLiteral("clave desconocida \"%1\"").arg(key));
    return t;
}

}  // namespace report
