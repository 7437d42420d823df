/*
 * Builds the yearly VAT declaration: for the purchases and the sales book it fills a
 * month-by-category matrix and prints each book's monthly table, then the yearly
 * sales-minus-purchases difference per category. SetAñoComprobantes must set the year first, since
 * every query filters by it. Calcular starts from the stored totals in MontosTotales and lets the
 * voucher sums overwrite the cells they give, working in cents through cifras. Printing runs in a
 * fixed order: ImprimirEncabezado sets the column widths that ImprimirFila reads, and each
 * ImprimirLibroAcumulado stores the annual totals that ImprimirTotalesAnuales subtracts.
 */
#include "books/declaracionjurada.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "com/variant.h"
#include "locale/separadores.h"
#include "printer/printer.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/periodo.h"
#include "shell/tablaslibro.h"
#include "shell/variables.h"

#include <QDate>

namespace qolta {
namespace {

// Columns 4 to 11 of MontosTotales, in their order, as categories.
constexpr int kCategoriaDeColumna[8] = {
    DeclaracionJurada::kNetoGravado,    DeclaracionJurada::kExento,      DeclaracionJurada::kImpuestoInterno,
    DeclaracionJurada::kIVAInscripto,   DeclaracionJurada::kIVANoInscripto, DeclaracionJurada::kPercepciones,
    DeclaracionJurada::kRetenciones,    DeclaracionJurada::kTotal,
};

// The printed order of the value columns (the eighth is the row total).
constexpr int kOrdenImpreso[7] = {
    DeclaracionJurada::kNetoGravado,     DeclaracionJurada::kExento,       DeclaracionJurada::kIVAInscripto,
    DeclaracionJurada::kIVANoInscripto,  DeclaracionJurada::kImpuestoInterno, DeclaracionJurada::kPercepciones,
    DeclaracionJurada::kRetenciones,
};

// A stored amount left empty reads as none.
double Numero(const com::Variant& v) { return v.IsNull() || v.IsEmpty() ? 0.0 : v.CDbl(); }

// Turns a stored month into a matrix row from 0 to 12, with an empty value as 0; any other value
// throws SubscriptOutOfRange, so a bad month never indexes past the rows.
int Mes(const com::Variant& v) {
    const int mes = v.IsNull() || v.IsEmpty() ? 0 : int(v.CLng());
    if (mes < 0 || mes > 12)
        throw com::Error(com::err::SubscriptOutOfRange, QStringLiteral("Subíndice fuera del intervalo"),
                         QStringLiteral("DeclaracionJurada"));
    return mes;
}

// Client-side, forward-only, read-only read on the current company's connection; each caller
// closes it before reusing the variable.
ado::Recordset Consulta(const QString& sql) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(sql, adocntEmpresaActual(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    return rs;
}

}  // namespace

// A positive year is taken as given; zero or a negative year takes the year of the current
// company's period, and a period that does not parse as a date throws TypeMismatch and leaves the
// year as it was.
void DeclaracionJurada::SetAñoComprobantes(std::int32_t año) {
    if (año > 0) {
        año_ = año;
        return;
    }
    const QString periodo = EmpresaActual().periodo;
    const auto fecha = com::DateTime::Parse(periodo);
    if (!fecha) throw com::Error(com::err::TypeMismatch, QStringLiteral("No coinciden los tipos"), QStringLiteral("DeclaracionJurada"));
    año_ = fecha->Date().year();
}

// Each call reads the database again before handing back the matrix.
DeclaracionJurada::Matriz DeclaracionJurada::AcumuladosCompras() {
    CalcularAcumuladosCompras();
    return compras_;
}

DeclaracionJurada::Matriz DeclaracionJurada::AcumuladosVentas() {
    CalcularAcumuladosVentas();
    return ventas_;
}

void DeclaracionJurada::CalcularAcumuladosCompras() { Calcular(true, compras_); }
void DeclaracionJurada::CalcularAcumuladosVentas() { Calcular(false, ventas_); }

// Stored totals first; the vouchers' sums then replace the cells they have.
// Each sum a statement gives is one row of figures for the module, in cents.
// A cell that takes one sum keeps it as the book holds it: the purchases book
// as the database gives it, the sales book with two decimals, the perception
// sums of either as given; its cents are the module's figure either way. A
// cell that adds sums adds their cents.
void DeclaracionJurada::Calcular(bool compras, Matriz& m) {
    // TablasDe picks the book's voucher type code and its voucher, amount and key names, so one
    // routine serves both books.
    const TablasDeLibro& libro = TablasDe(compras);
    const QString año = QString::number(año_);
    // The year's vouchers by the twelve period texts they may store: the
    // period index serves them, where a year taken out of every row's
    // period would read the whole book.
    const auto delAnio = [this](const QString& columna) { return CondicionDeAnio(columna, año_); };
    // Purchases keep the raw sum as read; sales take the cents cifras gives, so 1234 cents becomes
    // 12.34.
    const auto retenido = [compras](const com::Variant& leido, std::int64_t centavos) {
        return compras ? Numero(leido) : com::DeCentavos(centavos);
    };
    // Adds in whole cents: a cell of 0.10 plus 20 cents gives 10 + 20 = 30 cents, stored as 0.30,
    // with no binary-fraction drift.
    const auto sumar = [](double& celda, std::int64_t centavos) { celda = com::DeCentavos(com::Centavos(celda) + centavos); };

    // Stored totals for this book's type code and year; if a month appears twice, its later row
    // overwrites the earlier one.
    ado::Recordset rs = Consulta(QStringLiteral("SELECT * FROM MontosTotales WHERE TipoComprobante='%1' AND año=%2 ORDER BY mes")
                                     .arg(QLatin1String(libro.codigo), año));
    for (; !rs.Eof(); rs.MoveNext()) {
        const int mes = Mes(rs(1).Value());
        for (int c = 0; c < 8; ++c) m[mes][kCategoriaDeColumna[c]] = Numero(rs(4 + c).Value());
    }
    rs.Close();

    // Sums of each period and amount type over the vouchers joined to their amounts; rs(0) is the
    // amount, rs(1) the unregistered VAT and rs(2) the registered VAT.
    rs = Consulta(QStringLiteral("SELECT SUM(importe),SUM(ValorIVANoInscr),SUM(ValorIVAInscr),tipoImporte,periodo "
                                 "FROM %1 INNER JOIN %2 ON %1.%3=%2.%3 WHERE %4 GROUP BY periodo,tipoImporte")
                      .arg(QLatin1String(libro.importes), QLatin1String(libro.facturas), QLatin1String(libro.idFactura),
                           delAnio(QLatin1String(libro.facturas) + QStringLiteral(".periodo"))));
    // Index 0 to 12 as Mes gives; reset on every call so one book's perceptions never affect the
    // other.
    bool percepcionTomada[13] = {};
    // Marks the months that voucher sums reached; reset before this pass fills it.
    deComprobantes_ = {};
    for (; !rs.Eof(); rs.MoveNext()) {
        // The month is the period text's first two characters, so a period beginning "03" fills
        // row 3 and a non-numeric start reads as row 0.
        const int mes = Mes(rs("periodo").Value().ToText().left(2).toInt());
        deComprobantes_[std::size_t(mes)] = true;
        const cifras::Tipo tipo = cifras::TipoGuardado(rs("tipoimporte").Value().ToText());
        const cifras::Cifras c = cifras::Calcular(
            cifras::Fila{EnCentavos(rs(0).Value()), EnCentavos(rs(2).Value()), EnCentavos(rs(1).Value()), tipo});
        auto& fila = m[std::size_t(mes)];
        switch (tipo) {
            case cifras::Tipo::NetoGravado:
                fila[kNetoGravado] = retenido(rs(0).Value(), c.netoGravado);
                fila[kIVANoInscripto] = retenido(rs(1).Value(), c.ivaNoInscripto);
                fila[kIVAInscripto] = retenido(rs(2).Value(), c.ivaInscripto);
                break;
            case cifras::Tipo::Exento: fila[kExento] = retenido(rs(0).Value(), c.exento); break;
            case cifras::Tipo::Retencion: fila[kRetenciones] = retenido(rs(0).Value(), c.retenciones); break;
            // Example: an IB perception sum of 100.00 arrives first and replaces the stored figure
            // with 100.00; an IVA perception of 25.50 then adds 2550 cents, leaving 125.50.
            case cifras::Tipo::PercepcionIB:
            case cifras::Tipo::PercepcionIVA:
                // The month's first perception sum replaces the stored figure,
                // the other adds to it.
                if (percepcionTomada[mes])
                    sumar(fila[kPercepciones], c.Percepciones());
                else
                    fila[kPercepciones] = Numero(rs(0).Value());
                percepcionTomada[mes] = true;
                break;
            case cifras::Tipo::Otro: break;
        }
    }
    rs.Close();

    // Header-level sums per period: internal tax and the VAT perception kept on the voucher itself
    // rather than on its amounts.
    rs = Consulta(QStringLiteral("SELECT SUM(ImpuestoInterno),SUM(IVAPercepcion),periodo FROM %1 WHERE %2 GROUP BY periodo")
                      .arg(QLatin1String(libro.facturas), delAnio(QStringLiteral("periodo"))));
    // An empty result or a null first internal-tax sum leaves the internal-tax and
    // header-perception figures as the earlier steps left them.
    if (!rs.Eof() && !rs(0).Value().IsNull()) {
        for (; !rs.Eof(); rs.MoveNext()) {
            const int mes = Mes(rs("periodo").Value().ToText().left(2).toInt());
            deComprobantes_[std::size_t(mes)] = true;
            const cifras::Cifras c = cifras::Calcular({}, {EnCentavos(rs(0).Value()), EnCentavos(rs(1).Value())});
            auto& fila = m[std::size_t(mes)];
            // The internal tax replaces the stored cell outright, unlike the perceptions, which
            // add.
            fila[kImpuestoInterno] = retenido(rs(0).Value(), c.impuestoInterno);
            // The headers' perceptions add to the month's; nothing to add
            // leaves the figure as it is held.
            if (c.percepcionIVACabecera != 0) sumar(fila[kPercepciones], c.percepcionIVACabecera);
        }
    }
    rs.Close();
}

// Rounds each of the cells 0 to 6 to cents before adding, so the row total equals the sum of the
// figures printed beside it.
std::int64_t DeclaracionJurada::TotalDelMes(const Matriz& m, int mes) {
    std::int64_t total = 0;
    for (int c = 0; c < 7; ++c) total += com::Centavos(m[mes][c]);
    return total;
}

// ---- printout ---------------------------------------------------------------------------

void DeclaracionJurada::ImprimirDeclaracionJurada() {
    printer::Printer& pr = printer::Printer::Instance();
    try {
        // The column widths and gaps ImprimirEncabezado and ImprimirFila compute are in
        // millimetres from here on.
        pr.SetScaleMode(printer::vbMillimeters);
        CalcularAcumuladosCompras();
        CalcularAcumuladosVentas();
        // Sales go first because only their heading prints the company, date and year; both books
        // must print before the annual totals, which read what each stored.
        ImprimirLibroAcumulado(ventas_, false);
        ImprimirLibroAcumulado(compras_, true);
        ImprimirTotalesAnuales();
        pr.EndDoc();
    } catch (...) {
        // Any failure cancels the partial document and rethrows, so no half declaration is sent to
        // the printer.
        pr.KillDoc();
        throw;
    }
}

void DeclaracionJurada::ImprimirTexto(const QString& texto, double x, double y) {
    // An empty text neither prints nor moves the print position.
    if (texto.isEmpty()) return;
    printer::Printer& pr = printer::Printer::Instance();
    pr.SetCurrentX(x);
    pr.SetCurrentY(y);
    pr.Print(texto);
}

void DeclaracionJurada::ImprimirFila(const QString (&textos)[9], double y, bool centrado) {
    printer::Printer& pr = printer::Printer::Instance();
    const double tamaño = pr.FontSize();
    // The next line's position is taken at the starting size, so a shrunk line keeps the same
    // spacing as its neighbours.
    const double siguiente = y + pr.TextHeight(QStringLiteral("Ag"));
    // A line whose figures do not fit their columns with two blanks between
    // them is printed smaller as a whole: figures never run into each other
    // and the line reads in one size.
    double x[9] = {};
    for (;;) {
        const double separacion = pr.TextWidth(QStringLiteral("  "));
        // Starting one gap before zero lets the first text begin at 0 and still pass the check.
        double fin = -separacion;  // where the last text placed ends
        bool cabe = true;
        for (int c = 0; c < 9; ++c) {
            if (textos[c].isEmpty()) continue;
            // With a 190 mm page, the first column is 17.1 mm and the others 20.9 mm each, so
            // column 3 starts at 17.1 + 2 × 20.9 = 58.9 mm; figures are right-aligned, the first
            // column left-aligned at 0.
            const double inicio = c == 0 ? 0 : anchoPrimera_ + (c - 1) * anchoColumna_;
            const double ancho = c == 0 ? anchoPrimera_ : anchoColumna_;
            const double libre = ancho - pr.TextWidth(textos[c]);
            x[c] = centrado ? inicio + libre / 2 : c == 0 ? 0 : inicio + libre;
            cabe = cabe && x[c] >= fin + separacion;
            fin = x[c] + pr.TextWidth(textos[c]);
        }
        // The last text must also end within the printable width.
        cabe = cabe && fin <= pr.ScaleWidth();
        // It shrinks by half a point per try and stops at 5 points, printing there even if the
        // line still does not fit.
        if (cabe || pr.FontSize() <= 5) break;
        pr.SetFontSize(pr.FontSize() - 0.5);
    }
    for (int c = 0; c < 9; ++c) ImprimirTexto(textos[c], x[c], y);
    // Restores the caller's size so the next line starts from the same size again.
    pr.SetFontSize(tamaño);
    pr.SetCurrentY(siguiente);
}

QString DeclaracionJurada::NombreMes(int mes) {
    static const char* const kMeses[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    // Any month outside 1 to 12, row 0 included, gets an empty name.
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(kMeses[mes - 1]) : QString();
}

void DeclaracionJurada::ImprimirEncabezado(bool compras) {
    printer::Printer& pr = printer::Printer::Instance();
    const double ancho = pr.ScaleWidth();
    // Nine percent plus eight columns of eleven percent use 97 percent of the width, and
    // ImprimirFila reads these widths, so a heading must precede any row.
    anchoPrimera_ = ancho * 9 / 100;
    anchoColumna_ = ancho * 11 / 100;
    // The matricial_ flag selects the font family used for the whole printout.
    pr.SetFontName(matricial_ ? QStringLiteral("ms sans serif") : QStringLiteral("Times New Roman"));
    pr.SetFontSize(12);
    if (!compras) {
        ImprimirTexto(QStringLiteral("Empresa: ") + empresa_, 0, pr.CurrentY());
        ImprimirTexto(QStringLiteral("Fecha: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), 0, pr.CurrentY());
        ImprimirTexto(QStringLiteral("Año: ") + QString::number(año_), 0, pr.CurrentY());
    }
    ImprimirTexto(compras ? QStringLiteral("Acumulados Libro: I.V.A. Compras") : QStringLiteral("Acumulados Libro: I.V.A. Ventas"), 0,
                  pr.CurrentY());
    double y = pr.CurrentY() + 1;
    pr.Line(0, y, ancho, y);
    pr.SetFontSize(10);
    y += 1.5;
    static const char* const kCabeceras[] = {"Período",     "Neto Gravado", "Exento",    "IVA Inscripto", "IVA No Inscr.",
                                             "Imp.Interno", "IVA Percep.",  "Retención", "Total"};
    QString cabeceras[9];
    for (int c = 0; c < 9; ++c) cabeceras[c] = QString::fromUtf8(kCabeceras[c]);
    ImprimirFila(cabeceras, y, true);
    y = pr.CurrentY() + 0.75;
    pr.Line(0, y, ancho, y);
    pr.SetCurrentY(y + 2);
}

void DeclaracionJurada::ImprimirLibroAcumulado(const Matriz& m, bool compras) {
    printer::Printer& pr = printer::Printer::Instance();
    ImprimirEncabezado(compras);
    std::int64_t totales[8] = {};
    // Row 0 is never printed; only months 1 to 12 appear.
    for (int mes = 1; mes <= 12; ++mes) {
        QString fila[9] = {NombreMes(mes)};
        for (int i = 0; i < 7; ++i) {
            // Totals accumulate the cents each figure prints with, so a column's total matches its
            // printed figures.
            const std::int64_t centavos = com::Centavos(m[mes][kOrdenImpreso[i]]);
            totales[i] += centavos;
            fila[i + 1] = loc::FormatCurrency(com::DeCentavos(centavos));
        }
        const std::int64_t total = TotalDelMes(m, mes);
        totales[7] += total;
        fila[8] = loc::FormatCurrency(com::DeCentavos(total));
        ImprimirFila(fila, pr.CurrentY(), false);
    }
    // The totals row leaves the period column empty and sits 2 mm below the last month.
    QString fila[9];
    for (int i = 0; i < 8; ++i) fila[i + 1] = loc::FormatCurrency(com::DeCentavos(totales[i]));
    ImprimirFila(fila, pr.CurrentY() + 2, false);
    // Stored by category, the grand total last.
    auto& anuales = totalesAnuales_[compras ? 1 : 0];
    for (int i = 0; i < 7; ++i) anuales[kOrdenImpreso[i]] = totales[i];
    anuales[7] = totales[7];
}

void DeclaracionJurada::ImprimirTotalesAnuales() {
    printer::Printer& pr = printer::Printer::Instance();
    ImprimirTexto(QStringLiteral("Totales Declaración Jurada Anual"), 0, pr.CurrentY() + 4);
    const double y = pr.CurrentY() + 2;
    pr.Line(0, y, pr.ScaleWidth(), y);
    pr.SetCurrentY(y + 2);
    static const char* const kRotulos[] = {"Total Neto Gravado: ",     "Total Exento: ",           "Total IVA Inscripto: ",
                                           "Total IVA no Inscripto: ", "Total impuesto interno: ", "Total IVA percepción: ",
                                           "Total retenciones: "};
    static constexpr int kCategorias[] = {kNetoGravado, kExento, kIVAInscripto, kIVANoInscripto, kImpuestoInterno, kPercepciones, kRetenciones};
    std::int64_t general = 0;
    for (int i = 0; i < 7; ++i) {
        // Each line is sales minus purchases for one category: sales VAT of 1000.00 against
        // purchases VAT of 400.00 prints 600.00, and a negative result prints as negative.
        const std::int64_t diferencia = totalesAnuales_[0][kCategorias[i]] - totalesAnuales_[1][kCategorias[i]];
        general += diferencia;
        ImprimirTexto(QString::fromUtf8(kRotulos[i]) + loc::NumberToText(com::DeCentavos(diferencia)), 0, pr.CurrentY());
    }
    // The general total is the sum of the seven differences, each already in cents.
    ImprimirTexto(QStringLiteral("Total general: ") + loc::NumberToText(com::DeCentavos(general)), 0, pr.CurrentY() + 3);
}

}  // namespace qolta
