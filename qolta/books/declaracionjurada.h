#pragma once
// The month-by-month totals of the purchase and the sales book of the current
// company for one calendar year, in eight amount categories, and the printed
// sworn statement with the year's differences (sales minus purchases).
//
// Figures come from the monthly totals typed in by hand (MontosTotales) and
// from the vouchers of the year; where both have a figure for a month and a
// category, the vouchers' wins. One object serves one operation: the
// matrices are never cleared, so a second computation would keep cells the
// new figures do not touch.
//
// Amounts are doubles; every sum that is shown or printed (row totals,
// column totals, differences) is added in whole cents.

#include <QString>
#include <array>
#include <cstdint>

namespace qolta {

class DeclaracionJurada {
public:
    // Categories of the second index.
    enum Categoria : int {
        kNetoGravado = 0,
        kExento = 1,
        kIVAInscripto = 2,
        kIVANoInscripto = 3,
        kImpuestoInterno = 4,
        kRetenciones = 5,
        kPercepciones = 6,
        kTotal = 7,  // only the stored value; shown nowhere
    };
    // Index: month 0..12 (row 0 is never written), category 0..7.
    using Matriz = std::array<std::array<double, 8>, 13>;
    using Meses = std::array<bool, 13>;

    // A year > 0; 0 or less takes the year of the current company's open
    // period (13 when that period reads as no date).
    void SetAñoComprobantes(std::int32_t año);
    std::int32_t AñoComprobantes() const { return año_; }

    Matriz AcumuladosCompras();
    Matriz AcumuladosVentas();

    // The months to which the last computation's voucher sums contributed.
    const Meses& MesesDeComprobantes() const { return deComprobantes_; }

    // True: the dot-matrix printers' font ("ms sans serif").
    void SetImpresoraMatricial(bool matricial) { matricial_ = matricial; }
    // The name after "Empresa: "; "" keeps the earlier one.
    void SetEmpresa(const QString& empresa) {
        if (!empresa.isEmpty()) empresa_ = empresa;
    }

    // Both books and the year's differences on one page of the system
    // printer; on any error the job is discarded and the error passed on.
    void ImprimirDeclaracionJurada();

    // Sum of categories 0 to 6 of a month, in cents.
    static std::int64_t TotalDelMes(const Matriz& m, int mes);

private:
    void CalcularAcumuladosCompras();
    void CalcularAcumuladosVentas();
    void Calcular(bool compras, Matriz& m);
    void ImprimirLibroAcumulado(const Matriz& m, bool compras);
    void ImprimirEncabezado(bool compras);
    static QString NombreMes(int mes);
    void ImprimirTotalesAnuales();
    void ImprimirTexto(const QString& texto, double x, double y);
    // One line of the table at `y`, a text per column (0: the month column,
    // "" for none): heads centred in their columns, the month at the left
    // edge and the figures right-aligned. The line below follows at the
    // table's line spacing.
    void ImprimirFila(const QString (&textos)[9], double y, bool centrado);

    Matriz compras_{};
    Matriz ventas_{};
    Meses deComprobantes_{};
    std::int64_t totalesAnuales_[2][8] = {};  // [0 sales, 1 purchases][category; 7 grand total], cents
    QString empresa_;
    bool matricial_ = false;
    std::int32_t año_ = 0;
    double anchoPrimera_ = 0;
    double anchoColumna_ = 0;
};

}  // namespace qolta
