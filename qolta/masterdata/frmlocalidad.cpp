#include "masterdata/frmlocalidad.h"

#include "com/error.h"
#include "grid/grilla.h"
#include "shell/ayudantes.h"
#include "shell/iconos.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "tessel/beegrid.h"
#include "ui/puntero.h"

#include <QAction>
#include <QKeyEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {

frmLocalidad::frmLocalidad()
    : ui::Formulario(QStringLiteral("frmLocalidad")),
      tlbLocalidad(new QToolBar(this)),
      grdLocalidad(new grid::Grilla(this)),
      staLocalidad(new QStatusBar(this)) {
    VentanaDeBordeFijo(*this, QStringLiteral("Ventana Localidad"));
    SetKeyPreview(true);

    tlbLocalidad->setObjectName(QStringLiteral("tlbLocalidad"));
    tlbLocalidad->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnVolver = tlbLocalidad->addAction(Icono(QStringLiteral("salir")), QStringLiteral("Volver"));
    btnVolver->setObjectName(QStringLiteral("btnVolver"));
    connect(btnVolver, &QAction::triggered, this, [this] { Descargar(); });

    grdLocalidad->setObjectName(QStringLiteral("grdLocalidad"));
    grdLocalidad->Columns().At(0).SetWidth(330);
    AgregarColumnasDeLectura(*grdLocalidad, {
        {"cp", "Código Postal", com::VarType::Long, 1500},
        {"ciudad", "Nombre", com::VarType::String, 4605},
        {"provincia", "Provincia", com::VarType::String, 2505},
    });

    staLocalidad->setObjectName(QStringLiteral("staLocalidad"));
    staLocalidad->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlbLocalidad);
    layout->addWidget(grdLocalidad, 1);
    layout->addWidget(staLocalidad);
    // Wide enough for every column whole.
    setFixedSize(qMax(600, grdLocalidad->WidthForColumns()), 420);
}

// The list of every postal code by town; an empty table or a closed master
// connection leaves it empty.
void frmLocalidad::Load() {
    try {
        auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
        bee->SetGrillaDestino(grdLocalidad);
        bee->LlenarGrilla(QStringLiteral("SELECT cp,ciudad,provincia FROM [codigos postales] ORDER BY ciudad"), adocntEmpresas(), 0);
    } catch (const com::Error& e) {
        if (e.Number() != tessel::SinRegistros) MostrarMensajeError(e, QStringLiteral("frmLocalidad_Load"));
    }
    CentrarFormulario(*this);
    ui::SetMousePointer(ui::vbDefault);
}

bool frmLocalidad::KeyDown(QKeyEvent& evento) { return teclaAlt_.Presion(evento); }

bool frmLocalidad::KeyUp(QKeyEvent& evento) {
    if (teclaAlt_.Liberacion(evento) == QLatin1Char('V')) {
        Descargar();
        return true;
    }
    return false;
}

}  // namespace qolta
