#pragma once
// The printout of the per-province window, drawn in millimetres on the system
// printer: page header (title, company, period, column heads), one block per
// province with its account (and internal tax) rows and a total line that
// also gives the province's share of the total of all provinces, the totals
// per account of the range, the grand total, and a page footer on every page.
// Every figure comes from the report the window shows (InformeIngBrutos), so
// the paper tells the same read as the screen. Every line is placed above
// the footer: a block that would reach it goes to a new page, under the page
// header again, and a province's heading keeps with its first row, the
// section's title with its first account.
//
// One object serves one print: set the properties, then call
// ImprimirIngresosBrutos. Nothing is printed while the company or the period
// is empty. On any error the print job is discarded and the error goes on to
// the caller with " - ImprimirIngresosBrutos" appended to its source.

#include <QString>
#include <cstdint>

namespace qolta {

class InformeIngBrutos;

class ImprimirIngBrutos {
public:
    // True prints every line in "ms sans serif", for dot-matrix printers.
    void ImpresoraMatricial(bool valor) { matricial_ = valor; }
    // An empty text is ignored.
    void Empresa(const QString& valor);
    void periodo(const QString& valor);
    // True "GASTOS POR PROVINCIA", false "VENTAS POR PROVINCIA".
    void COMPRAS(bool valor) { compras_ = valor; }

    void ImprimirIngresosBrutos(const InformeIngBrutos& informe);

    // A province's share of the total, as printed: "45,00%"; "—" when the
    // total is not above 0 (credit notes: no share can be told).
    static QString Participacion(std::int64_t centavosProvincia, std::int64_t centavosTotal);

private:
    void ImprimirEncabezado();
    void ImprimirCuerpoInforme(const InformeIngBrutos& informe);
    void ImprimirTotalesPorCuenta(const InformeIngBrutos& informe);
    // Footer, new page and header when a block `alto` mm high would reach the footer.
    void Reservar(double alto);
    void ImprimirPiePagina();
    QString Fuente(const char* normal) const;

    bool matricial_ = false;
    QString empresa_;
    QString periodo_;
    bool compras_ = false;
};

}  // namespace qolta
