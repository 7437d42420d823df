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
//
// The period of the queries is the reports hub's period box while the hub is
// loaded, else the current company's open period. Amounts are summed in whole
// cents, so every cell, total and "Total:" agrees to the cent with the stored
// rows.
//
// Besides showing a book the window exports the shown grid ("libroiva.xls"
// in the program folder, then opened), prints by kind (the books and one
// counterpart's vouchers through their report templates, the vouchers of an
// account through the grid printer), adds the printed pages of a final book
// to the company's folio counter once the book has printed, and offers on the
// rows of a draft a menu to delete a voucher, modify it in the voucher
// window, or move it to another period. F1 opens the window's help.
//
// The reports hub sets, before MostrarInforme or ImprimirInforme: the kind,
// DiscriminarIVAenColumnas and, for the drafts, FechaInicial and FechaFinal
// ("dd/mm/yyyy", its two date pickers); the draft's printout takes its date
// range from them.

#include "shell/cifras.h"
#include "ui/formulario.h"

#include <QString>
#include <cstdint>

class QAction;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QStackedLayout;
class QStatusBar;
class QToolBar;

namespace ado {
class Recordset;
}

namespace grid {
class Grilla;
}

namespace qolta {

class EmpresaDeVentana;
struct ComprobantesDeContraparte;

// The book's abbreviation of a voucher type: 1 "FAC", 2 "ND", 3 "NC", 4 "REC",
// 7 "TIC", 8 "Z", 9 "PLA", 10 "CRE", 11 "LAG", any other positive id "OT",
// zero or less "".
QString AbreviaturaComprobante(std::int32_t idComprobante);
// The book's abbreviation of a VAT position: 1 "EX", 2 "CF", 3 "NI", 4 "INS",
// 6 "MON"; any other value "".
QString AbreviaturaPosicionIVA(std::int32_t posicionIVA);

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
    QString ImputacionMostrar() const { return imputacion_; }
    // 1 to 8 sets the kind's captions and hidden columns first; any other
    // value is stored without touching the grids.
    void TipoDeInforme(std::int32_t valor);
    std::int32_t TipoDeInforme() const { return tipo_; }
    // An empty text keeps the stored one.
    void FechaInicial(const QString& valor);
    void FechaFinal(const QString& valor);
    QString FechaInicial() const { return fechaInicial_; }
    QString FechaFinal() const { return fechaFinal_; }

    // The heading labels by kind; grdVisualizacion left with one blank row.
    void FormatearDatosFrame();
    // Checks that a company is selected (and, for the drafts, the dates),
    // then queries and fills the kind's book: purchases for 1, 3 and 8,
    // sales for 2, 4 and 7; 5 and 6 read again the queries their caller
    // gave (ListadoPorCuenta), or show nothing when there are none.
    void MostrarInforme();
    // Kinds 5 and 6: the listing by account is read from these two queries
    // (the vouchers, and their amount rows), kept so that a refresh after a
    // voucher's save reads the listing again, grid and totals together.
    void ListadoPorCuenta(const QString& sqlComprobantes, const QString& sqlImportes);
    // MostrarInforme, then the print action of the toolbar, whatever the
    // book showed; the window is not shown.
    void ImprimirInforme();
    // The voucher rows in their order, each with its amount rows (read by
    // position: amount, VAT, amount type; field 4 the account's rate while
    // the per-rate grid is active) and the running totals. Both recordsets
    // are closed afterwards. Kinds 5 to 8 bring no rate: they are always
    // shown in grdVisualizacion. Errors reach the caller.
    void LlenarGrillaConComprobantes(ado::Recordset& rsComprobantes, ado::Recordset& rsImportes);
    // Where the fill reads the vouchers and their amounts from: a caller's
    // recordsets or the book's own queries (frmlibroiva_consultas.cpp).
    class Lectura;

    // Column hiding on the active grid, from "Pos.IVA - CUIT" to the last
    // column: hides the shown columns without a non-zero value (a text that
    // is no number counts as a value), or shows them all again.
    void OcultarColumnasVacias();
    void MostrarTodasLasColumnas();

    // The grid in front: grdDiscriminado while DiscriminarIVAenColumnas.
    grid::Grilla& GrillaActiva() const;

    // A toolbar button by index (2 "Exportar Excel", 3 "Imprimir", 4 "Ayuda",
    // 5 "Salir"), as a click; errors go to the error reporter.
    void tlb_ButtonClick(int indice);
    QAction* Boton(int indice) const;
    // The drafts' menu item by index: 0 delete, 1 modify, 2 move to another period.
    void mnuLibro_Click(int indice);
    // A button let go over either grid: the right one (2) opens the menu at
    // the pointer over a draft (kinds 1 and 2).
    void grd_MouseUp(int boton);
    // The period the queries filter on, read afresh at each call.
    QString PeriodoInforme() const;

    QGroupBox* fraVisualizacion[2] = {};
    // 0 the heading (company or counterpart), 1 the range, 2..9 the totals.
    QLabel* lblVisualizacion[10] = {};
    QCheckBox* chk = nullptr;
    grid::Grilla* grdVisualizacion = nullptr;
    grid::Grilla* grdDiscriminado = nullptr;
    QStatusBar* staVisualizacion = nullptr;
    QToolBar* tlb = nullptr;
    QMenu* mnuLibroIVA = nullptr;
    QAction* mnuLibro[3] = {};

protected:
    void Load() override;
    void Paint() override;
    void Unload(bool& cancelar) override;
    bool KeyUp(QKeyEvent& evento) override;

private:
    // The grid fill from wherever its vouchers and amounts are read.
    void Llenar(Lectura& lectura);
    void VaciarLibro();
    void LeerListadoPorCuenta();

    bool DatosInformeCorrectos();
    void BuscarComprobantesDeCompra();
    void BuscarComprobantesDeVentas();
    void BuscarComprobantes(bool compra);
    void MostrarColumnaProveedor();
    void MostrarColumnaCliente();
    // The kind's captions and hidden columns (nothing for a kind out of 1 to 8).
    void ColumnasDelTipo(std::int32_t tipo);
    // While "Ocultar columnas sin valores o con todos ceros" is ticked, after
    // each fill: the kind's columns, less those empty in the book now shown.
    void OcultarColumnasDelLibroMostrado();
    // The eight labels of "Totales"; their captions alone for none.
    void EscribirTotales(const cifras::Cifras* totales);
    void AcomodarControles();

    // Voucher actions, export and printing (frmlibroiva_acciones.cpp).
    void CrearBarraYMenu();
    void CargarImagenesBarra();
    std::int32_t ComprobanteSeleccionado();
    void EliminarComprobante();
    void ModificarComprobante();
    void ModificarPeriodo();
    void ExportarExcel();
    void Imprimir();
    void ImprimirLibro();
    void ImprimirListadoImputacion();
    void ImprimirComprobantesCliente();
    // A draft's question about the folio counter, which adds nothing.
    void ActualizarFolio();

    std::int32_t idCliente_ = 0;
    bool discriminar_ = false;
    QString imputacion_;
    QString listadoComprobantes_;
    QString listadoImportes_;
    std::int32_t tipo_ = 0;
    QString fechaInicial_;
    QString fechaFinal_;
    bool acomodado_ = false;
    cifras::Cifras totales_;  // of the book shown; zero before the first fill
    QAction* botones_[6] = {};
    QStackedLayout* pilaGrillas_ = nullptr;  // owned by its container
    QLabel* staPanel1_ = nullptr;
    EmpresaDeVentana* empresa_ = nullptr;  // the company of the book shown; a child of the window
};

// One customer's sales (kind 7) or one supplier's purchases (kind 8) over a
// range of periods in the VAT book window, shown modal; what the customer and
// supplier panels open, once registered with MostrarLibroDeContraparte.
void MostrarComprobantesDeContraparte(const ComprobantesDeContraparte& c);

}  // namespace qolta
