/*
 * Prints a grid on the shared printer, measured in millimetres. ImprimirEncabezado draws the
 * optional picture, the title, the subtitle and the column heads, and works out anchos_, the
 * printed width of each column. ImprimirCuerpo prints the rows below: data rows cell by cell
 * through ImprimirFila and PiezaDeCelda, other rows as one bold text, and then the optional total.
 * Page breaks go through HacerLugar and AvanzarLinea, which give KeepAboveFooter one callback that
 * closes the page (column lines and footer) and one that reprints the header. The state in y_, x_,
 * anchos_ and topeEncabezados_ is shared, so the header must come first: until then, Ancho raises
 * for every column.
 */
#include "tessel/imprimirbeegrid.h"

#include "com/error.h"
#include "com/errors.h"
#include "printer/printer.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <exception>

namespace tessel {
namespace {

const com::ClassRegistration registro(ImprimirBeegrid::kProgId, ImprimirBeegrid::kClassId,
                                      [] { return std::make_unique<ImprimirBeegrid>(); });

// This is used when a font setter is given an empty name.
const QString kFuentePorOmision = QStringLiteral("Times New Roman");
// What the body used while its font was never set.
const QString kFuenteCuerpoInicial = QStringLiteral("times new roman");
// This is printed on the left of each footer, followed by the current date and time.
const QString kCredito = QStringLiteral("QOLTA - Libros de IVA - Impreso el ");
// The height of this text in the current font measures the margins.
const QString kMedida = QStringLiteral("TORV");

// Every member prints on this one instance, so the scale mode, font and pen position carry over
// from call to call.
printer::Printer& Impresora() { return printer::Printer::Instance(); }

// A step of the header: whatever fails in it is skipped and the header goes on.
template <class F>
void Intentar(F&& f) {
    // Only com::Error and std::exception are swallowed; any other exception leaves the header.
    try {
        f();
    } catch (const com::Error&) {
    } catch (const std::exception&) {
    }
}

}  // namespace

// From here on, every position and width in the class is in millimetres.
ImprimirBeegrid::ImprimirBeegrid() { Impresora().SetScaleMode(printer::vbMillimeters); }

void ImprimirBeegrid::SetFuenteEncabezado(const QString& nombre) {
    fuenteEncabezado_ = nombre.isEmpty() ? kFuentePorOmision : nombre;
}

void ImprimirBeegrid::SetFuenteCuerpo(const QString& nombre) {
    fuenteCuerpo_ = nombre.isEmpty() ? kFuentePorOmision : nombre;
}

float ImprimirBeegrid::Ancho(int columna) const {
    // anchos_ holds one entry per data column plus an unused index 0. Before the first header it
    // is empty, so any column raises.
    if (columna < 0 || std::size_t(columna) >= anchos_.size())
        com::Raise(com::err::SubscriptOutOfRange, QStringLiteral("Tessel"));
    return anchos_[std::size_t(columna)];
}

void ImprimirBeegrid::MandarAImpresion(const com::Variant& vntContenido, float sngPosicionX, float sngPosicionY) {
    const QString texto = vntContenido.ToText();
    // Empty text prints nothing and leaves the pen where it was.
    if (texto.isEmpty()) return;
    printer::Printer& pr = Impresora();
    pr.SetCurrentX(sngPosicionX);
    pr.SetCurrentY(sngPosicionY);
    pr.Print(texto);
}

void ImprimirBeegrid::ImprimirEncabezado(grid::Grilla& vntGrilla) {
    printer::Printer& pr = Impresora();
    // The orientation goes first: a page takes the orientation in force when
    // its first item (the picture) is drawn, and the widths below are
    // measured across the page in that orientation.
    Intentar([&] { pr.SetOrientation(orientacion_); });
    if (!imagen_.isEmpty()) Intentar([&] { pr.PaintPicture(imagen_, 0, 0); });
    y_ = float(posicionTitulo_);
    // The font is saved so the header's changes do not reach the body; it is restored at the end.
    const QString fuenteAnterior = pr.FontName();
    const double tamañoAnterior = pr.FontSize();
    Intentar([&] { pr.SetFontName(fuenteEncabezado_.isEmpty() ? kFuentePorOmision : fuenteEncabezado_); });

    const auto alineado = [&](const QString& texto, std::int32_t alineacion) {
        // 0 is left, 1 is right and 2 is centred; any other value prints nothing, and the header
        // goes on.
        switch (alineacion) {
            case 0: MandarAImpresion(texto, 0, y_); break;
            case 1: MandarAImpresion(texto, float(pr.ScaleWidth() - pr.TextWidth(texto)), y_); break;
            case 2: MandarAImpresion(texto, float((pr.ScaleWidth() - pr.TextWidth(texto)) / 2), y_); break;
            default: break;
        }
    };
    Intentar([&] { pr.SetFontSize(tamTitulo_); });
    if (!titulo_.isEmpty()) {
        Intentar([&] { alineado(titulo_, alineacionTitulo_); });
        // The subtitle starts 2 mm below the title's line.
        Intentar([&] { y_ = float(pr.CurrentY() + 2); });
    }
    Intentar([&] { pr.SetFontSize(tamSubTitulo_); });
    if (!subTitulo_.isEmpty()) {
        Intentar([&] { alineado(subTitulo_, alineacionSubTitulo_); });
        Intentar([&] { y_ = float(pr.CurrentY()); });
    }
    // A rule goes across the page under the title block, even when both texts are empty.
    Intentar([&] { pr.Line(0, y_, pr.ScaleWidth(), y_); });
    Intentar([&] { pr.SetFontSize(tamEncabezado_); });

    // Widths proportional to the grid's, over the shown columns, remade on
    // every page.
    Intentar([&] {
        const int n = vntGrilla.DataColCount();
        // Index 0 and hidden columns keep width 0, which ImprimirLineasVerticales skips.
        anchos_.assign(std::size_t(n) + 1, 0.0f);
        y_ = float(pr.CurrentY());
        // This sums the grid widths of the shown columns only. For example, shown widths of 1000
        // and 3000 on a 190 mm page give 25 % and 75 %, which is 47 mm and 142 mm after 0.5 mm is
        // taken off each.
        double total = 0;
        for (int i = 1; i <= n; ++i) {
            const grid::Column& col = vntGrilla.Columns().At(i);
            if (!col.Hidden()) total += col.Width();
        }
        x_ = 0;
        for (int i = 1; i <= n; ++i) {
            // A failure in one column skips only that column. With a zero total, every shown
            // column raises and keeps width 0.
            Intentar([&] {
                const grid::Column& col = vntGrilla.Columns().At(i);
                if (col.Hidden()) return;
                if (total == 0) com::Raise(com::err::DivisionByZero);
                const float porcentaje = float(col.Width() * 100.0 / total);
                anchos_[std::size_t(i)] = float(pr.ScaleWidth() * porcentaje / 100 - 0.5);
                const QString cabeza = vntGrilla.CellAt(0, i).Value().ToText();
                // Each head is centred in its column; x_ then moves on by the width plus a 0.25 mm
                // gap.
                const float desplazamiento = float((anchos_[std::size_t(i)] - pr.TextWidth(cabeza)) / 2);
                MandarAImpresion(cabeza, x_ + desplazamiento, y_ + 0.5f);
                x_ = x_ + anchos_[std::size_t(i)] + 0.25f;
            });
        }
    });
    // This is the top of the heads, where the vertical column lines start on this page.
    topeEncabezados_ = y_;
    // The header leaves 2.5 mm of space below the heads, draws a rule, and leaves 2.5 mm more
    // before the first row.
    Intentar([&] { y_ = float(pr.CurrentY() + 2.5); });
    Intentar([&] { pr.Line(0, y_, pr.ScaleWidth(), y_); });
    Intentar([&] { y_ = float(pr.CurrentY() + 2.5); });
    x_ = 0;
    Intentar([&] { pr.SetFontSize(tamañoAnterior); });
    Intentar([&] { pr.SetFontName(fuenteAnterior); });
}

ImprimirBeegrid::Pieza ImprimirBeegrid::PiezaDeCelda(grid::Grilla& grilla, int fila, int columna, float x) const {
    const printer::Printer& pr = Impresora();
    grid::Cell celda = grilla.CellAt(fila, columna);
    const com::Variant valor = celda.Value();
    // A Null cell gives an empty piece, which ImprimirFila drops.
    if (valor.IsNull()) return {};
    const float ancho = Ancho(columna);
    // The column's data type, not the value's, chooses the layout.
    switch (com::VarType(grilla.Columns().At(columna).DataType())) {
        case com::VarType::Currency: {
            // Amounts end on the column's right edge.
            const QString texto = celda.Text();
            if (texto.isEmpty()) return {};
            // Currency uses the grid's formatted text, right-aligned to the column's edge.
            return {texto, float(x + ancho - pr.TextWidth(texto))};
        }
        case com::VarType::Long:
        case com::VarType::Date: {
            const QString texto = valor.ToText();
            if (texto.isEmpty()) return {};
            // Long and Date values are centred in the column.
            return {texto, float(x + (ancho - pr.TextWidth(texto)) / 2)};
        }
        case com::VarType::String: {
            QString texto = celda.Text();
            // Text as wide as the column or wider is cut with an ellipsis; it prints 1.5 mm in
            // from the left edge.
            if (pr.TextWidth(texto) >= ancho) texto = AjustarTextoAncho(texto, ancho);
            return {texto, x + 1.5f};
        }
        case com::VarType::Boolean:
            return {valor.CBool() ? QStringLiteral("Sí") : QStringLiteral("No"), x};
        default:
            return {valor.ToText(), x};
    }
}

void ImprimirBeegrid::ImprimirFila(grid::Grilla& grilla, int fila, int columnas) {
    printer::Printer& pr = Impresora();
    // The line is measured whole before any of it is printed: its tallest
    // cell decides whether it still stands above the footer.
    std::vector<Pieza> piezas;
    x_ = 0;
    for (int c = 1; c <= columnas; ++c) {
        // Hidden columns are neither printed nor counted in x_.
        if (grilla.Columns().At(c).Hidden()) continue;
        Pieza pieza = PiezaDeCelda(grilla, fila, c, x_);
        if (!pieza.texto.isEmpty()) piezas.push_back(std::move(pieza));
        // x_ moves by the column width alone, without the 0.25 mm gap that the header adds.
        x_ += Ancho(c);
    }
    double alto = 0;
    for (const Pieza& pieza : piezas) alto = std::max(alto, pr.TextHeight(pieza.texto));
    // This may start a new page, which reprints the header and moves y_; the pieces keep their x
    // and print at the new y_.
    HacerLugar(grilla, alto);
    for (const Pieza& pieza : piezas) MandarAImpresion(pieza.texto, pieza.x, y_);
    // The next line goes below the tallest cell, not below the one printed last.
    if (alto > 0) pr.SetCurrentY(y_ + alto);
}

void ImprimirBeegrid::ImprimirCuerpo(grid::Grilla& vntGrilla, std::int32_t lngTamañoFuente, const com::Variant& Total) {
    printer::Printer& pr = Impresora();
    pr.SetFontSize(lngTamañoFuente);
    pr.SetFontName(fuenteCuerpo_.isEmpty() ? kFuenteCuerpoInicial : fuenteCuerpo_);
    x_ = 0;
    const int n = vntGrilla.DataColCount();
    const int filas = vntGrilla.Rows().Count();
    // Row 0 holds the heads and is skipped.
    for (int r = 1; r < filas; ++r) {
        // TypeCode 0 marks a data row. Any other row prints its first cell's value in bold, one
        // point larger.
        if (vntGrilla.Rows().At(r).TypeCode() == 0) {
            ImprimirFila(vntGrilla, r, n);
        } else {
            const QString texto = vntGrilla.CellAt(r, 1).Value().ToText();
            const auto negrita = [&](bool on) {
                pr.SetFontSize(on ? lngTamañoFuente + 1 : lngTamañoFuente);
                pr.SetFontBold(on);
            };
            negrita(true);
            // The height is measured in the bold font that the text will print in.
            const double alto = texto.isEmpty() ? 0 : pr.TextHeight(texto);
            // A page break draws its footer in the body's font.
            negrita(false);
            HacerLugar(vntGrilla, alto);
            negrita(true);
            MandarAImpresion(texto, 0, y_);
            negrita(false);
        }
        x_ = 0;
        // Every row, data or not, advances the line and may break the page.
        AvanzarLinea(vntGrilla);
    }
    // These are the column lines for the last page, which no page break drew.
    if (lineaVertical_) ImprimirLineasVerticales();
    if (!Total.IsEmpty()) {
        y_ = float(pr.CurrentY());
        const QString texto = Total.ToText();
        // A total whose text is empty prints nothing.
        if (texto.isEmpty()) return;
        // The closing text stands above the footer too: whole on a new page
        // when it does not fit on this one, line by line where it is taller
        // than a page. The column lines of this page are drawn already.
        HacerLugar(vntGrilla, pr.TextHeight(texto), false);
        // The total prints whole when it fits above the floor; otherwise it prints one line at a
        // time, and each line can break the page.
        if (double(y_) + pr.TextHeight(texto) < PisoPagina()) {
            MandarAImpresion(Total, 0, y_);
            return;
        }
        for (const QString& linea : printer::Printer::Lines(texto)) {
            HacerLugar(vntGrilla, pr.TextHeight(linea), false);
            MandarAImpresion(linea, 0, y_);
            y_ = float(y_ + pr.TextHeight(linea));
            pr.SetCurrentY(y_);
        }
    }
}

// lineas is false where the page's column lines are already drawn.
void ImprimirBeegrid::CerrarPagina(bool lineas) {
    if (lineas && lineaVertical_) ImprimirLineasVerticales();
    ImprimirPiePagina();
}

bool ImprimirBeegrid::HacerLugar(grid::Grilla& grilla, double alto, bool lineas) {
    // With nothing to place, no page check is made.
    if (alto <= 0) return false;
    // The bottom of what is placed, y_ plus its height, is checked against the floor above the
    // footer.
    return Impresora().KeepAboveFooter(double(y_) + alto, PisoPagina(), [&] { CerrarPagina(lineas); },
                                       [&] { ImprimirEncabezado(grilla); });
}

float ImprimirBeegrid::PisoPagina() const {
    const printer::Printer& pr = Impresora();
    // The floor is three heights of the measuring text above the bottom: on a 297 mm page where
    // that text is 4 mm high, the floor is at 285 mm.
    return float(pr.ScaleHeight() - 3 * pr.TextHeight(kMedida));
}

void ImprimirBeegrid::AvanzarLinea(grid::Grilla& grilla) {
    printer::Printer& pr = Impresora();
    // At a text height of 4.2 mm, for example, the margin is 17 mm.
    const double margen = std::nearbyint(4 * pr.TextHeight(kMedida));  // halves to the even millimetre
    // A zero spacing would keep every row on the same line, so it becomes 1 mm.
    if (interlineado_ == 0) interlineado_ = 1;
    const float actual = float(pr.CurrentY());
    // Compared in single precision, as the line positions are kept.
    const float siguiente = float(double(actual) + interlineado_ + margen);
    // Unlike HacerLugar, this checks the next line plus the margin against the full page height,
    // not the floor. For example, CurrentY 250, spacing 1 and margin 17 give 268, which is below a
    // 297 mm page.
    if (!pr.KeepAboveFooter(siguiente, float(pr.ScaleHeight()), [&] { CerrarPagina(true); }, [&] { ImprimirEncabezado(grilla); })) {
        // Only when KeepAboveFooter returns false does y_ move one spacing below the current line,
        // where the separation rule, if enabled, is drawn.
        y_ = float(double(actual) + interlineado_);
        if (lineaSeparacion_) pr.Line(0, y_, pr.ScaleWidth(), y_);
    }
}

void ImprimirBeegrid::ImprimirLineasVerticales() {
    if (!lineaVertical_) return;
    printer::Printer& pr = Impresora();
    // At the right edge of every printed column, following the body's edges.
    float xx = 0;
    // Zero widths add nothing. Each line runs from topeEncabezados_ down to the pen's current
    // height, at the running sum of widths, without the header's gaps.
    for (const float ancho : anchos_) {
        if (ancho > 0) {
            xx += ancho;
            pr.Line(xx, topeEncabezados_, xx, pr.CurrentY());
        }
    }
}

void ImprimirBeegrid::ImprimirPiePagina() {
    printer::Printer& pr = Impresora();
    const QString fuenteAnterior = pr.FontName();
    const double tamañoAnterior = pr.FontSize();
    // The footer sits on the page floor, under a rule across the page.
    y_ = PisoPagina();
    pr.Line(0, y_, pr.ScaleWidth(), y_);
    pr.SetFontName(QStringLiteral("arial"));
    pr.SetFontSize(9);
    pr.SetFontBold(false);
    pr.SetFontItalic(true);
    // The page number is placed by the width of a fixed template, not of the text printed, so its
    // left edge stays put as the number grows.
    MandarAImpresion(QStringLiteral("Página N° ") + QString::number(pr.Page()),
                     float(pr.ScaleWidth() - pr.TextWidth(QStringLiteral("Página Nº   "))), y_);
    const com::Variant ahora{com::DateTime(QDateTime::currentDateTime())};
    MandarAImpresion(kCredito + ahora.ToText(), 0, y_);
    // Bold is left off and italic turned off; the font name and size go back to what they were.
    pr.SetFontItalic(false);
    pr.SetFontName(fuenteAnterior);
    pr.SetFontSize(tamañoAnterior);
}

QString ImprimirBeegrid::AjustarTextoAncho(const QString& texto, float ancho) const {
    // A column with no width gets empty text, without even an ellipsis.
    if (ancho <= 0) return QString();
    if (texto.isEmpty()) return texto;
    const printer::Printer& pr = Impresora();
    // This is the mean character width, rounded to hundredths of a millimetre.
    const double promedio = std::round(pr.TextWidth(texto) / texto.size() * 100) / 100;
    // Start from the length the average width allows, then lengthen until a
    // prefix no longer fits.
    qsizetype i = promedio > 0 ? qsizetype(ancho / promedio) : 1;
    // For example, 20 characters 60 mm wide average 3 mm, so for a 30 mm column i starts at 10. If
    // the 11-character prefix is the first one wider than 30 mm, the result is its first 8
    // characters plus "...".
    while (i <= texto.size()) {
        // Dropping three characters makes room for the ellipsis; a prefix of three or fewer
        // characters gives "..." alone.
        if (pr.TextWidth(texto.left(i)) > ancho) return (i > 3 ? texto.left(i - 3) : QString()) + QStringLiteral("...");
        ++i;
    }
    // No prefix exceeded the width, so the text is returned whole.
    return texto;
}

}  // namespace tessel
