#include "books/frmlibroiva.h"

#include "ado/recordset.h"
#include "grid/grilla.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {

// The window's members only; the book's queries, grids and totals come next.
frmLibroIva::frmLibroIva() : ui::Formulario(QStringLiteral("frmLibroIva")) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) fraVisualizacion[i] = new QGroupBox(this);
    for (auto*& etiqueta : lblVisualizacion) etiqueta = new QLabel(this);
    chk = new QCheckBox(QStringLiteral("Ocultar columnas sin valores o con todos ceros"), this);
    grdVisualizacion = new grid::Grilla(this);
    grdDiscriminado = new grid::Grilla(this);
    staVisualizacion = new QStatusBar(this);
    tlb = new QToolBar(this);
    layout->addWidget(grdVisualizacion);
}

void frmLibroIva::IdCliente(std::int32_t valor) { idCliente_ = valor; }
void frmLibroIva::DiscriminarIVAenColumnas(bool valor) { discriminar_ = valor; }
void frmLibroIva::ImputacionMostrar(const QString& valor) { imputacion_ = valor; }
void frmLibroIva::TipoDeInforme(std::int32_t valor) { tipo_ = valor; }
void frmLibroIva::FechaInicial(const QString& valor) {
    if (!valor.isEmpty()) fechaInicial_ = valor;
}
void frmLibroIva::FechaFinal(const QString& valor) {
    if (!valor.isEmpty()) fechaFinal_ = valor;
}
void frmLibroIva::FormatearDatosFrame() {}
void frmLibroIva::MostrarInforme() {}
void frmLibroIva::LlenarGrillaConComprobantes(ado::Recordset& rsComprobantes, ado::Recordset& rsImportes) {
    rsComprobantes.Close();
    rsImportes.Close();
}

}  // namespace qolta
