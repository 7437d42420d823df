/*
 * Builds a display-only report window and fills it on request. The caller stores the supplier
 * through CodigoProveedor and NombreProveedor. MostrarIVAPorImputacion then reads that supplier's
 * purchase vouchers in the current company's period, sums their VAT per imputation account, and
 * has a BeeGrid helper copy the rows into the grid. The only toolbar action closes the window.
 */
#include "masterdata/frmprovimputacion.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "shell/ayudantes.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/iconos.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "tessel/beegrid.h"
#include "ui/ventana.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {

// All widgets take this window or its frame as Qt parent, which owns and deletes them.
frmProvImputacion::frmProvImputacion()
    : ui::Formulario(QStringLiteral("frmProvImputacion")),
      tlb(new QToolBar(this)),
      fraProvImputacion(new QGroupBox(QStringLiteral("Datos del Proveedor"), this)),
      lblProvImputacion(new QLabel(QStringLiteral("Nombre proveedor"), fraProvImputacion)),
      grdProvImputacion(new grid::Grilla(this)),
      staProvImputacion(new QStatusBar(this)) {
    VentanaDeBordeFijo(*this, QStringLiteral("Totalización del IVA por cuenta de imputación"));

    tlb->setObjectName(QStringLiteral("tlb"));
    tlb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSalir = tlb->addAction(QStringLiteral("Salir"));
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    connect(btnSalir, &QAction::triggered, this, [this] { Descargar(); });

    fraProvImputacion->setObjectName(QStringLiteral("fraProvImputacion"));
    lblProvImputacion->setObjectName(QStringLiteral("lblProvImputacion"));
    lblProvImputacion->setStyleSheet(QStringLiteral("color: blue"));
    (new QVBoxLayout(fraProvImputacion))->addWidget(lblProvImputacion);

    grdProvImputacion->setObjectName(QStringLiteral("grdProvImputacion"));
    grdProvImputacion->Columns().At(0).SetWidth(330);
    // Column order matches the query's fields: account name, then the summed VAT.
    AgregarColumnasDeLectura(*grdProvImputacion, {
        {"cuenta", "Cuenta de Imputación", com::VarType::String, 4500},
        {"iva", "Total IVA Inscripto", com::VarType::Currency, 1845},
    });

    staProvImputacion->setObjectName(QStringLiteral("staProvImputacion"));
    staProvImputacion->setSizeGripEnabled(false);
    RelojEnBarraDeEstado(*staProvImputacion, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    layout->addWidget(fraProvImputacion);
    layout->addWidget(grdProvImputacion, 1);
    layout->addWidget(staProvImputacion);
    // At least 480 wide, wider when the columns need more.
    setFixedSize(qMax(480, grdProvImputacion->WidthForColumns()), 360);
}

void frmProvImputacion::Load() {
    // Shown modal, it still belongs to the company it opened for.
    VincularAEmpresa(*this);
    btnSalir->setIcon(Icono(QStringLiteral("salir")));
    CentrarFormulario(*this);
}

// Zero is the no-supplier value that MostrarIVAPorImputacion tests before querying.
void frmProvImputacion::CodigoProveedor(std::int32_t codigo) { codigoProveedor_ = codigo > 0 ? codigo : 0; }

void frmProvImputacion::NombreProveedor(const QString& nombre) {
    // An empty name keeps the label's initial text.
    if (!nombre.isEmpty()) lblProvImputacion->setText(nombre);
}

void frmProvImputacion::MostrarIVAPorImputacion() {
    // Without a supplier it returns before any query, and the grid keeps what it held.
    if (codigoProveedor_ == 0) return;
    try {
        // The period goes into the SQL quoted through TextoSQL; the code goes in as a number.
        const QString periodo = EmpresaActual().periodo;
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT cuentasimputacion.NombreCuenta, Sum(ImportesCompras.ValorIvaInscr) AS TotalIva "
                               "FROM (FacturasCompras INNER JOIN ImportesCompras ON FacturasCompras.IdFacturaCompra = "
                               "ImportesCompras.IdFacturaCompra) INNER JOIN cuentasimputacion ON "
                               "ImportesCompras.IdImputacion = cuentasimputacion.idcuenta "
                               "WHERE FacturasCompras.IdProveedor = %1 AND FacturasCompras.Periodo = %2 "
                               "GROUP BY ImportesCompras.IdImputacion, cuentasimputacion.NombreCuenta")
                    .arg(codigoProveedor_)
                    .arg(TextoSQL(periodo)),
                ConexionDeVentana(*this), ado::adOpenStatic, ado::adLockBatchOptimistic);
        // Detached after the read, so the rows stay available without the connection.
        rs.SetActiveConnection(nullptr);
        rs.MoveFirst();
        // The helper is created per call and writes into grdProvImputacion from the recordset.
        auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
        bee->SetGrillaDestino(grdProvImputacion);
        bee->LlenarGrillaConRecordset(rs);
        // The sums of stored doubles carry binary noise; the column shows cents.
        for (int fila = 1; fila <= grdProvImputacion->DataRowCount(); ++fila) {
            // Column 2 holds the summed VAT; each data row's cell is rounded in place with
            // com::Redondear.
            grid::Cell celda = grdProvImputacion->CellAt(fila, 2);
            celda.SetValue(com::Redondear(celda.Value().CDbl()));
        }
    } catch (const com::Error& e) {
        // Any com::Error from the query, the helper or the rounding ends here; rows already
        // written stay in the grid.
        MostrarMensajeError(e, QStringLiteral("frmProvImputacion-MostrarIVAPorImputacion"));
    }
}

}  // namespace qolta
