#include "books/imprimiringbrutos.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "com/redondeo.h"
#include "com/variant.h"
#include "grid/grilla.h"
#include "grid/group.h"
#include "locale/separadores.h"
#include "printer/printer.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/variables.h"
#include "ui/puntero.h"

#include <QDateTime>
#include <optional>

namespace qolta {
namespace {

printer::Printer& Impresora() { return printer::Printer::Instance(); }

// Right edges of the amount columns, in mm.
constexpr double kNeto = 123;
constexpr double kIva = 152;
constexpr double kTotal = 182;

void Texto(const QString& texto, double x, double y) {
    printer::Printer& pr = Impresora();
    pr.SetCurrentX(x);
    pr.SetCurrentY(y);
    pr.Print(texto);
}

// A text whose right edge is at x.
void ADerecha(const QString& texto, double x, double y) { Texto(texto, x - Impresora().TextWidth(texto), y); }

QString Moneda(std::int64_t centavos) { return loc::FormatCurrency(com::DeCentavos(centavos)); }

// An amount cell in currency form; an empty cell (the VAT and total of an
// internal-tax row) prints nothing.
QString Moneda(const com::Variant& celda) {
    if (celda.IsEmpty() || celda.IsNull() || (celda.IsText() && celda.TextValue().isEmpty())) return {};
    return Moneda(com::Centavos(celda.CDbl()));
}

void Importes(const QString& neto, const QString& iva, const QString& total, double y) {
    ADerecha(neto, kNeto, y);
    ADerecha(iva, kIva, y);
    ADerecha(total, kTotal, y);
}

// Column 1 of a row; nothing for a row beyond the grid's last.
std::optional<QString> Provincia(grid::Grilla& datos, int fila) {
    try {
        return datos.CellAt(fila, 1).Value().ToText();
    } catch (const com::Error& e) {
        if (e.Number() != grid::ErrRowBeyondLast) throw;
        return std::nullopt;
    }
}

bool EsDetalle(const com::Variant& neto) { return com::IsNumeric(neto) && !(neto.IsText() && neto.TextValue().isEmpty()); }

}  // namespace

void ImprimirIngBrutos::SQLTotales(const QString& valor) {
    if (!valor.isEmpty()) sqlTotales_ = valor;
}

// Kept as it is, so that the grand total line prints the real total of a
// range of credit notes; only the shares need a total above zero.
void ImprimirIngBrutos::TotalProvincias(double valor) { totalProvincias_ = com::Centavos(valor); }

void ImprimirIngBrutos::Empresa(const QString& valor) {
    if (!valor.isEmpty()) empresa_ = valor;
}

void ImprimirIngBrutos::periodo(const QString& valor) {
    if (!valor.isEmpty()) periodo_ = valor;
}

QString ImprimirIngBrutos::Participacion(std::int64_t centavosProvincia, std::int64_t centavosTotal) {
    if (centavosTotal <= 0) return QStringLiteral("—");
    return grid::FormatValue(com::Variant(double(centavosProvincia) / double(centavosTotal)), QStringLiteral("percent"));
}

QString ImprimirIngBrutos::Fuente(const char* normal) const {
    return matricial_ ? QStringLiteral("ms sans serif") : QString::fromLatin1(normal);
}

void ImprimirIngBrutos::ImprimirIngresosBrutos(grid::Grilla& datos) {
    printer::Printer& pr = Impresora();
    try {
        pr.SetScaleMode(printer::vbMillimeters);
        ui::SetMousePointer(ui::vbHourglass);
        if (!periodo_.isEmpty() && !empresa_.isEmpty()) {
            ImprimirEncabezado();
            ImprimirCuerpoInforme(datos);
            pr.EndDoc();
        }
        ui::SetMousePointer(ui::vbDefault);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        if (pr.JobStarted()) pr.KillDoc();
        throw e.WithSourceSuffix(QStringLiteral(" - ImprimirIngresosBrutos"));
    }
}

void ImprimirIngBrutos::ImprimirEncabezado() {
    printer::Printer& pr = Impresora();
    pr.SetFontName(Fuente("Times New Roman"));
    pr.SetFontSize(12);
    pr.SetCurrentX(0);
    pr.SetCurrentY(0);
    pr.Print(compras_ ? QStringLiteral("GASTOS POR PROVINCIA") : QStringLiteral("VENTAS POR PROVINCIA"));
    pr.Print(QStringLiteral("Empresa: ") + empresa_);
    pr.Print(periodo_);
    pr.SetFontSize(10);
    y_ = pr.CurrentY() + 1.5;
    Texto(QStringLiteral("Cuenta de Imputación"), 20, y_);
    Texto(QStringLiteral("Neto Gravado"), 105, y_);
    Texto(QStringLiteral("IVA Inscripto"), 137, y_);
    Texto(QStringLiteral("Total"), 171, y_);
    y_ = pr.CurrentY() + 0.75;
    pr.Line(0, y_, pr.ScaleWidth(), y_);
    // The body goes on from the rule; the totals per account 4 mm below it.
    y_ += 4;
}

void ImprimirIngBrutos::ImprimirCuerpoInforme(grid::Grilla& datos) {
    printer::Printer& pr = Impresora();
    try {
        const int ultima = datos.RowCount() - 1;
        QString provincia = Provincia(datos, 1).value_or(QString());
        cifras::Cifras totalProvincia;

        pr.SetFontSize(12);
        pr.SetFontBold(true);
        pr.SetCurrentX(0);
        pr.Print(QStringLiteral("PROVINCIA: ") + provincia);
        pr.SetFontBold(false);
        pr.SetFontSize(10);
        y_ = pr.CurrentY();

        for (int i = 1; i <= ultima; ++i) {
            const com::Variant neto = datos.CellAt(i, 3).Value();
            if (!EsDetalle(neto)) continue;
            // The grid's net column: an account's sums or an internal tax.
            totalProvincia += cifras::Calcular(cifras::Fila{com::Centavos(neto.CDbl())});
            Texto(datos.CellAt(i, 2).Value().ToText(), 0, y_);
            Importes(Moneda(neto), Moneda(datos.CellAt(i, 4).Value()), Moneda(datos.CellAt(i, 5).Value()), y_);

            // The row after a province's last row (its group footer) names no
            // province: the province ends, and the row after it names the next.
            const std::optional<QString> siguiente = Provincia(datos, i + 1);
            if (siguiente && *siguiente != provincia) {
                provincia = Provincia(datos, i + 2).value_or(QString());
                pr.SetFontSize(12);
                Texto(QStringLiteral("Total: ") + Moneda(totalProvincia.NetoPorProvincia()) + QStringLiteral(" - ") +
                          Participacion(totalProvincia.NetoPorProvincia(), totalProvincias_),
                      0, pr.CurrentY() + 2);
                pr.SetFontBold(true);
                if (!provincia.isEmpty()) {
                    Texto(QStringLiteral("PROVINCIA: ") + provincia, 0, pr.CurrentY() + 2);
                    pr.SetFontBold(false);
                    pr.SetFontSize(10);
                }
                totalProvincia = {};
            }
            ControlarSaltoPagina();
            y_ = pr.CurrentY();
        }

        pr.SetFontSize(11);
        if (!sqlTotales_.isEmpty()) ImprimirTotalesPorCuenta();
        pr.SetFontSize(13);
        Texto(QStringLiteral("Total de todas las provincias: ") + Moneda(totalProvincias_), 0, pr.CurrentY() + 2);
        ImprimirPiePagina();
    } catch (const com::Error& e) {
        if (pr.JobStarted()) pr.KillDoc();
        throw e.WithSourceSuffix(QStringLiteral(" - ImprimirIngBrutos-ImprimirCuerpoInforme"));
    }
}

void ImprimirIngBrutos::ImprimirTotalesPorCuenta() {
    printer::Printer& pr = Impresora();
    ado::Recordset rs;
    rs.Open(sqlTotales_, adocntEmpresaActual(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    y_ += 2;
    pr.Line(0, y_, pr.ScaleWidth(), y_);
    pr.SetFontBold(true);
    Texto(QStringLiteral("Totales por cuenta de imputación"), 0, y_);
    pr.SetFontBold(false);
    y_ = pr.CurrentY();

    // Each account's sums (retentions and IB perceptions left out by the
    // statement) and their total.
    const auto importes = [this](const cifras::Cifras& c) {
        Importes(Moneda(c.importeDeFilas), Moneda(c.ivaInscriptoDeFilas), Moneda(c.TotalPorProvincia()), y_);
    };
    cifras::Cifras total;
    for (; !rs.Eof(); rs.MoveNext()) {
        const cifras::Cifras cuenta = cifras::Calcular(cifras::Fila{EnCentavos(rs(0).Value()), EnCentavos(rs(1).Value())});
        total += cuenta;
        Texto(rs(2).Value().ToText(), 0, y_);
        importes(cuenta);
        y_ = pr.CurrentY();
        ControlarSaltoPagina();
    }
    importes(total);
}

void ImprimirIngBrutos::ControlarSaltoPagina() {
    printer::Printer& pr = Impresora();
    if (pr.CurrentY() + 12.5 < pr.ScaleHeight()) return;
    ImprimirPiePagina();
    pr.NewPage();
    ImprimirEncabezado();
}

void ImprimirIngBrutos::ImprimirPiePagina() {
    printer::Printer& pr = Impresora();
    y_ = pr.ScaleHeight() - 10;
    pr.Line(0, y_, pr.ScaleWidth(), y_);
    pr.SetFontName(Fuente("arial"));
    pr.SetFontSize(10);
    pr.SetFontBold(false);
    pr.SetFontItalic(true);
    Texto(com::Variant(com::DateTime(QDateTime::currentDateTime())).ToText(), 2.5, y_);
    Texto(QStringLiteral("Página N° ") + QString::number(pr.Page()), pr.ScaleWidth() - 25, y_);
    y_ = pr.CurrentY();
    Texto(QStringLiteral("QOLTA - Libros de IVA"), 0, y_);
    pr.SetFontName(QStringLiteral("times new roman"));
    pr.SetFontItalic(false);
    pr.SetFontSize(10);
}

}  // namespace qolta
