#include "books/imprimiringbrutos.h"

#include "books/informeingbrutos.h"
#include "com/error.h"
#include "com/redondeo.h"
#include "com/variant.h"
#include "grid/group.h"
#include "locale/separadores.h"
#include "printer/printer.h"
#include "ui/puntero.h"

#include <QDateTime>

namespace qolta {
namespace {

printer::Printer& Impresora() { return printer::Printer::Instance(); }

// Right edges of the amount columns, in mm.
constexpr double kNeto = 123;
constexpr double kIva = 152;
constexpr double kTotal = 182;
// The footer: its rule this far above the bottom of the printable area, its
// lines below the rule; no line of the body comes closer to the rule than
// kHolgura.
constexpr double kPie = 10;
constexpr double kHolgura = 1;
// Between a province's last row and its total, between that and the next
// heading, above the section of totals per account and the grand total.
constexpr double kSeparacion = 2;

void Texto(const QString& texto, double x, double y) {
    printer::Printer& pr = Impresora();
    pr.SetCurrentX(x);
    pr.SetCurrentY(y);
    pr.Print(texto);
}

// A text whose right edge is at x.
void ADerecha(const QString& texto, double x, double y) { Texto(texto, x - Impresora().TextWidth(texto), y); }

QString Moneda(std::int64_t centavos) { return loc::FormatCurrency(com::DeCentavos(centavos)); }

void Importes(const QString& neto, const QString& iva, const QString& total, double y) {
    ADerecha(neto, kNeto, y);
    ADerecha(iva, kIva, y);
    ADerecha(total, kTotal, y);
}

// The height of a line in that size and weight of the current font, which
// is left set.
double Renglon(double puntos, bool negrita) {
    printer::Printer& pr = Impresora();
    pr.SetFontSize(puntos);
    pr.SetFontBold(negrita);
    return pr.TextHeight(QString());
}

}  // namespace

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

void ImprimirIngBrutos::ImprimirIngresosBrutos(const InformeIngBrutos& informe) {
    printer::Printer& pr = Impresora();
    try {
        pr.SetScaleMode(printer::vbMillimeters);
        ui::SetMousePointer(ui::vbHourglass);
        if (!periodo_.isEmpty() && !empresa_.isEmpty()) {
            ImprimirEncabezado();
            ImprimirCuerpoInforme(informe);
            pr.EndDoc();
        }
        ui::SetMousePointer(ui::vbDefault);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        if (pr.JobStarted()) pr.KillDoc();
        throw e.WithSourceSuffix(QStringLiteral(" - ImprimirIngresosBrutos"));
    }
}

// Leaves the print position on the header's rule: the body goes on from there.
void ImprimirIngBrutos::ImprimirEncabezado() {
    printer::Printer& pr = Impresora();
    pr.SetFontName(Fuente("Times New Roman"));
    pr.SetFontSize(12);
    pr.SetFontBold(false);
    pr.SetFontItalic(false);
    pr.SetCurrentX(0);
    pr.SetCurrentY(0);
    pr.Print(compras_ ? QStringLiteral("GASTOS POR PROVINCIA") : QStringLiteral("VENTAS POR PROVINCIA"));
    pr.Print(QStringLiteral("Empresa: ") + empresa_);
    pr.Print(periodo_);
    pr.SetFontSize(10);
    const double y = pr.CurrentY() + 1.5;
    Texto(QStringLiteral("Cuenta de Imputación"), 20, y);
    Texto(QStringLiteral("Neto Gravado"), 105, y);
    Texto(QStringLiteral("IVA Inscripto"), 137, y);
    Texto(QStringLiteral("Total"), 171, y);
    const double regla = pr.CurrentY() + 0.75;
    pr.Line(0, regla, pr.ScaleWidth(), regla);
}

void ImprimirIngBrutos::Reservar(double alto) {
    printer::Printer& pr = Impresora();
    pr.KeepAboveFooter(pr.CurrentY() + alto, pr.ScaleHeight() - kPie - kHolgura, [this] { ImprimirPiePagina(); }, [this] { ImprimirEncabezado(); });
}

void ImprimirIngBrutos::ImprimirCuerpoInforme(const InformeIngBrutos& informe) {
    printer::Printer& pr = Impresora();
    try {
        const double fila = Renglon(10, false);
        const double total = Renglon(12, false);
        const double titulo = Renglon(12, true);
        // A heading with no province when the range has none in the report.
        const auto encabezar = [&](const QString& provincia, double separacion, bool conFilas) {
            Reservar(separacion + titulo + (conFilas ? fila : 0));
            Renglon(12, true);
            Texto(QStringLiteral("PROVINCIA: ") + provincia, 0, pr.CurrentY() + separacion);
        };
        const auto& provincias = informe.Provincias();
        if (provincias.empty()) encabezar(QString(), 0, false);
        for (std::size_t k = 0; k < provincias.size(); ++k) {
            const InformeIngBrutos::Provincia& p = provincias[k];
            encabezar(p.nombre, k == 0 ? 0 : kSeparacion, !p.filas.empty());
            for (const InformeIngBrutos::Fila& f : p.filas) {
                Reservar(fila);
                Renglon(10, false);
                const double y = pr.CurrentY();
                Texto(f.cuenta, 0, y);
                // An internal tax has no VAT and no total of its own.
                Importes(Moneda(f.Neto()), f.impuestoInterno ? QString() : Moneda(f.Iva()),
                         f.impuestoInterno ? QString() : Moneda(f.Total()), y);
            }
            Reservar(kSeparacion + total);
            Renglon(12, false);
            Texto(QStringLiteral("Total: ") + Moneda(p.Neto()) + QStringLiteral(" - ") + Participacion(p.Neto(), informe.NetoTotal()), 0,
                  pr.CurrentY() + kSeparacion);
        }

        ImprimirTotalesPorCuenta(informe);
        Reservar(kSeparacion + Renglon(13, false));
        Texto(QStringLiteral("Total de todas las provincias: ") + Moneda(informe.NetoTotal()), 0, pr.CurrentY() + kSeparacion);
        ImprimirPiePagina();
    } catch (const com::Error& e) {
        if (pr.JobStarted()) pr.KillDoc();
        throw e.WithSourceSuffix(QStringLiteral(" - ImprimirIngBrutos-ImprimirCuerpoInforme"));
    }
}

// Each account's sums (retentions and IB perceptions left out), then their
// total on a line of its own; the title keeps with the first account.
void ImprimirIngBrutos::ImprimirTotalesPorCuenta(const InformeIngBrutos& informe) {
    printer::Printer& pr = Impresora();
    const double linea = Renglon(11, false);
    Reservar(kSeparacion + Renglon(11, true) + linea);
    const double regla = pr.CurrentY() + kSeparacion;
    pr.Line(0, regla, pr.ScaleWidth(), regla);
    Renglon(11, true);
    Texto(QStringLiteral("Totales por cuenta de imputación"), 0, regla);

    const auto importes = [](const cifras::Cifras& c, double y) {
        Importes(Moneda(c.importeDeFilas), Moneda(c.ivaInscriptoDeFilas), Moneda(c.TotalPorProvincia()), y);
    };
    for (const InformeIngBrutos::Cuenta& cuenta : informe.TotalesPorCuenta()) {
        Reservar(linea);
        Renglon(11, false);
        const double y = pr.CurrentY();
        Texto(cuenta.nombre, 0, y);
        importes(cuenta.cifras, y);
    }
    Reservar(linea);
    Renglon(11, false);
    importes(informe.SumaDeCuentas(), pr.CurrentY());
}

void ImprimirIngBrutos::ImprimirPiePagina() {
    printer::Printer& pr = Impresora();
    const double y = pr.ScaleHeight() - kPie;
    pr.Line(0, y, pr.ScaleWidth(), y);
    pr.SetFontName(Fuente("arial"));
    pr.SetFontSize(10);
    pr.SetFontBold(false);
    pr.SetFontItalic(true);
    Texto(com::Variant(com::DateTime(QDateTime::currentDateTime())).ToText(), 2.5, y);
    Texto(QStringLiteral("Página N° ") + QString::number(pr.Page()), pr.ScaleWidth() - 25, y);
    Texto(QStringLiteral("QOLTA - Libros de IVA"), 0, pr.CurrentY());
    pr.SetFontName(QStringLiteral("times new roman"));
    pr.SetFontItalic(false);
    pr.SetFontSize(10);
}

}  // namespace qolta
