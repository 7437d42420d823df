#pragma once
// The printout of the per-province window, drawn in millimetres on the system
// printer: page header (title, company, period, column heads), one block per
// province with its account rows and a total line that also gives the
// province's share of the total of all provinces, the totals per account of
// the range (from a statement the window gives), the grand total, and a page
// footer on every page. The rows are read from the window's grid as it shows
// them: a row whose "Total NG." holds a number is an account (or internal
// tax) row; group rows are passed over.
//
// One object serves one print: set the properties, then call
// ImprimirIngresosBrutos. Nothing is printed while the company or the period
// is empty. On any error the print job is discarded and the error goes on to
// the caller with " - ImprimirIngresosBrutos" appended to its source.

#include <QString>
#include <cstdint>

namespace grid {
class Grilla;
}

namespace qolta {

class ImprimirIngBrutos {
public:
    // Statement of the totals per account (net, VAT, account name); while
    // empty the section is not printed. An empty text is ignored.
    void SQLTotales(const QString& valor);
    // The net total of all provinces, printed as the grand total and the
    // divisor of every province's share; while it is not above 0 (credit
    // notes) every share prints as "—".
    void TotalProvincias(double valor);
    // True prints every line in "ms sans serif", for dot-matrix printers.
    void ImpresoraMatricial(bool valor) { matricial_ = valor; }
    // An empty text is ignored.
    void Empresa(const QString& valor);
    void periodo(const QString& valor);
    // True "GASTOS POR PROVINCIA", false "VENTAS POR PROVINCIA".
    void COMPRAS(bool valor) { compras_ = valor; }

    void ImprimirIngresosBrutos(grid::Grilla& datos);

    // A province's share of the total, as printed: "45,00%"; "—" when the
    // total is not above 0 (no share can be told).
    static QString Participacion(std::int64_t centavosProvincia, std::int64_t centavosTotal);

private:
    void ImprimirEncabezado();
    void ImprimirCuerpoInforme(grid::Grilla& datos);
    void ImprimirTotalesPorCuenta();
    void ControlarSaltoPagina();
    void ImprimirPiePagina();
    QString Fuente(const char* normal) const;

    QString sqlTotales_;
    std::int64_t totalProvincias_ = 0;  // cents
    bool matricial_ = false;
    QString empresa_;
    QString periodo_;
    bool compras_ = false;
    double y_ = 0;  // mm
};

}  // namespace qolta
