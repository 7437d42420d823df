#pragma once
// The VAT book window: for the current company, the purchase or the sales
// vouchers that a report kind selects, one grid row per voucher with its
// amounts split by amount type (or net and VAT per rate in the second grid),
// and the seven running totals and their sum under the grids. One instance,
// reached through ui::Ventana<frmLibroIva>.
//
// Report kinds: 1 purchases draft (dates), 2 sales draft (dates), 3 purchase
// book of the hub's period, 4 sales book, 5/6 purchases/sales of one
// province and account (periods "mm/yyyy"), 7 one customer's sales and
// 8 one supplier's purchases over a range of periods ("MM-yyyy").

#include "ui/formulario.h"

#include <QString>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QStatusBar;
class QToolBar;

namespace ado {
class Recordset;
}

namespace grid {
class Grilla;
}

namespace qolta {

class frmLibroIva : public ui::Formulario {
    Q_OBJECT
public:
    frmLibroIva();

    void IdCliente(std::int32_t valor);
    std::int32_t IdCliente() const { return idCliente_; }
    // Brings the grid it selects to the front; fills and clears nothing.
    void DiscriminarIVAenColumnas(bool valor);
    bool DiscriminarIVAenColumnas() const { return discriminar_; }
    void ImputacionMostrar(const QString& valor);
    // 1 to 8 sets the kind's captions and hidden columns first; any other
    // value is stored without touching the grids.
    void TipoDeInforme(std::int32_t valor);
    std::int32_t TipoDeInforme() const { return tipo_; }
    // An empty text keeps the stored one.
    void FechaInicial(const QString& valor);
    void FechaFinal(const QString& valor);
    QString FechaInicial() const { return fechaInicial_; }
    QString FechaFinal() const { return fechaFinal_; }

    void FormatearDatosFrame();
    void MostrarInforme();
    // The voucher rows in their order, each with its amount rows (read by
    // position: amount, VAT, amount type; field 4 the account's rate while
    // the per-rate grid is active) and the running totals. Both recordsets
    // are closed afterwards.
    void LlenarGrillaConComprobantes(ado::Recordset& rsComprobantes, ado::Recordset& rsImportes);

    QGroupBox* fraVisualizacion[2] = {};
    // 0 the heading (company or counterpart), 1 the range, 2..9 the totals.
    QLabel* lblVisualizacion[10] = {};
    QCheckBox* chk = nullptr;
    grid::Grilla* grdVisualizacion = nullptr;
    grid::Grilla* grdDiscriminado = nullptr;
    QStatusBar* staVisualizacion = nullptr;
    QToolBar* tlb = nullptr;

private:
    std::int32_t idCliente_ = 0;
    bool discriminar_ = false;
    QString imputacion_;
    std::int32_t tipo_ = 0;
    QString fechaInicial_;
    QString fechaFinal_;
};

}  // namespace qolta
