#pragma once
// A report template: a JSON document "reportes/<name>.rep".
//
// {
//   "nombre": "Listado de empresas",                  window title of the preview (default: the file name)
//   "pagina": {"tamaño": "A4" | "Carta" | "Oficio",
//              "orientacion": "vertical" | "apaisada",
//              "margenes": [izq, arriba, der, abajo]},   millimetres; default A4, vertical, 10 mm
//   "fuente": {"nombre": "Arial", "tamaño": 9},         body font (default Arial 9)
//   "parametros": {"IDEMPRESA": {"tipo": "entero", "valor": 0},
//                  "EMPRESA": ""},                    declared parameters: type and default value
//                                                      ("valor" left out: the caller must set it);
//                                                      a bare value declares a text with that default
//   "consultas": {"GESTION": "SELECT ... WHERE IdEmpresa = :IDEMPRESA :FILTRO ORDER BY ...",
//                 "EMPRESA": "SELECT RazonSocial, CUIT FROM Empresas WHERE IdEmpresa = :IDEMPRESA"},
//                                                      one Jet SQL query per connection alias
//   "detalle": "GESTION",                             the alias whose rows are the report's lines
//                                                      (may be left out when there is one query)
//   "titulo": [{"texto": "Listado de {NOMBRELISTADO}", "tamaño": 14, "negrita": true,
//               "cursiva": false, "alineacion": "izquierda" | "centro" | "derecha",
//               "si": "BORRADOR"}],
//                                                      lines at the top of every page; a line with
//                                                      "si" is printed only when that value (a
//                                                      parameter or ALIAS.field) reads true, with
//                                                      "si": "!NAME" only when it reads false
//   "columnas": [{"campo": "RazonSocial", "titulo": "Razón social", "ancho": 80,
//                 "alineacion": "izquierda", "formato": "texto", "decimales": 2}],
//                                                      widths in mm, left to right
//   "grupos": [{"campo": "Provincia", "encabezado": "Provincia: {VALOR}",
//               "pie": "Total {VALOR}", "sumas": ["Importe"]}],  outermost first
//   "totales": {"texto": "Total general ({CANTIDAD})", "sumas": ["Importe"]},
//   "totales_pagina": {"texto": "Total de la hoja", "sumas": ["Importe"]},
//                                                      at the foot of every page that has lines:
//                                                      the sums of that page's lines ({CANTIDAD})
//   "pie": {"izquierda": "{FECHA} {HORA}", "centro": "", "derecha": "Página N° {PAGINA}"}
// }
//
// Formats: "texto", "entero", "numero" (grouped, "decimales" places),
// "moneda" ("$ 1.234,56"), "fecha" (dd/mm/yyyy), "cuit" (99-99999999-9),
// "si_no" ("Sí"/"No").
//
// Texts may name values between braces: a parameter ({EMPRESA}), a field of
// the first row of another alias's query ({EMPRESA.RazonSocial}), {PAGINA},
// {FECHA}, {HORA}, and in groups and totals {VALOR} (the group's value) and
// {CANTIDAD} (its number of lines). {PAGINA+NAME} is the page number plus the
// whole-number value of NAME (a parameter or ALIAS.field; Null counts as 0):
// the folio numbers of a book that continues an earlier count. "{{" is a brace.
//
// Sums add the figures as their column prints them (each value rounded to the
// column's decimals, in whole units of the last place), so a total always
// equals the sum of the lines above it. Numeric cells are never cut to their
// column: a figure too wide runs over rather than print a wrong amount.
//
// Queries name parameters as :NAME. Each stays a placeholder that the
// database layer binds as a value (a text as text, a number as a number, a
// date as the stored ISO text), never as SQL; it compares with the columns as
// a literal would (text columns in their Spanish collation). The one
// exception is :FILTRO, the SQL condition (beginning with "AND ") that the
// program builds itself with its values escaped; it is inserted as SQL, after
// a check that it is one condition (no ";", no comment, no placeholder,
// balanced parentheses).

#include "com/variant.h"
#include "printer/document.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace report {

enum class Align { Left, Center, Right };

struct TextLine {
    QString text;
    QString condition;  // "" always; "NAME" when NAME reads true; "!NAME" when it reads false
    double size = 0;  // points; 0: the body font's size
    bool bold = false;
    bool italic = false;
    Align align = Align::Left;
};

struct Column {
    QString field;
    QString caption;
    double width = 0;  // mm
    Align align = Align::Left;
    QString format = QStringLiteral("texto");
    int decimals = 2;
};

struct Group {
    QString field;
    QString header;
    QString footer;
    QStringList sums;  // fields of columns
};

struct Totals {
    bool present = false;
    QString text;
    QStringList sums;
};

struct Footer {
    QString left, center, right;
    bool IsEmpty() const { return left.isEmpty() && center.isEmpty() && right.isEmpty(); }
};

struct ParameterDecl {
    QString type;  // "texto", "entero", "numero", "fecha", "logico"; "" as given
    com::Variant value;
    bool hasValue = false;  // without a default a query cannot run until the caller sets it
};

struct Template {
    QString file;  // the file as the caller named it
    QString name;
    printer::PageSetup page;
    QString fontName = QStringLiteral("Arial");
    double fontSize = 9;
    QMap<QString, ParameterDecl> parameters;  // by upper-case name
    QMap<QString, QString> queries;           // by upper-case alias
    QString detailAlias;                      // upper case
    QList<TextLine> title;
    QList<Column> columns;
    QList<Group> groups;
    Totals totals;
    Totals pageTotals;
    Footer footer;
};

// Reads a template. A missing file raises 53, an unreadable or malformed one
// E_FAIL; the description names the file either way.
Template LoadTemplate(const QString& file);

// Source of the engine's own errors.
inline const QString kSource = QStringLiteral("Informe");

}  // namespace report
