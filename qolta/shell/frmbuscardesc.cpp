/*
 * Builds the shared search prompt and turns what it leaves behind into SQL conditions. The
 * constructor lays out a text box, four match-kind radio buttons and a default button that only
 * hides the window; Load clears the text and picks kind 3, and Paint reselects the text at each
 * showing. PedirBusqueda shows the single instance modal and reads it back through UltimaBusqueda.
 * Busqueda::Condicion maps the kind to an equality or a LIKE, and ElegirResultado shows the result
 * list and returns the chosen code.
 */
#include "shell/frmbuscardesc.h"

#include "ado/jetsql.h"
#include "shell/ayudantes.h"
#include "shell/consultasql.h"
#include "shell/frmresultadobusqueda.h"
#include "shell/verificadorcuit.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qolta {

frmBuscarDesc::frmBuscarDesc() : ui::Formulario(QStringLiteral("frmBuscarDesc")) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    LetraDeVentana(*this);
    SetKeyPreview(true);
    // The prompt shows its last text selected at every showing.
    SetPintarEnCadaMuestra(true);

    auto* marco = new QGroupBox(QStringLiteral("Opciones de búsqueda:"), this);
    auto* lblDescripcion = new QLabel(QStringLiteral("Descripción:"), marco);
    txtBuscar = new QLineEdit(marco);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar->setMaxLength(150);
    txtBuscar->setMinimumWidth(340);
    lblDescripcion->setBuddy(txtBuscar);

    const QString textos[4] = {QStringLiteral("E&xacta"), QStringLiteral("E&mpieza con"), QStringLiteral("&Termina en"),
                               QStringLiteral("&Que contenga")};
    auto* opciones = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        optBuscar[i] = new QRadioButton(textos[i], marco);
        optBuscar[i]->setObjectName(QStringLiteral("optBuscar%1").arg(i));
        opciones->addWidget(optBuscar[i]);
        // Only the button becoming checked writes its index; the one losing the check fires
        // toggled(false) and is ignored.
        connect(optBuscar[i], &QRadioButton::toggled, this, [this, i](bool elegida) {
            if (elegida) tipoConsulta_ = i;
        });
    }
    opciones->addStretch();

    auto* grilla = new QGridLayout(marco);
    grilla->addWidget(lblDescripcion, 0, 0);
    grilla->addWidget(txtBuscar, 0, 1);
    grilla->addLayout(opciones, 1, 0, 1, 2);

    cmdBuscar = new QPushButton(this);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_DialogOkButton)));
    cmdBuscar->setIconSize(QSize(24, 24));
    cmdBuscar->setFixedSize(48, 36);
    cmdBuscar->setToolTip(QStringLiteral("Buscar"));
    cmdBuscar->setAccessibleName(QStringLiteral("Buscar"));
    cmdBuscar->setDefault(true);
    SetBotonPredeterminado(cmdBuscar);
    // Hiding instead of unloading keeps Descripcion and TipoConsulta readable after MostrarModal
    // returns; Enter reaches it as the default button.
    connect(cmdBuscar, &QPushButton::clicked, this, &QWidget::hide);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(marco);
    columna->addWidget(cmdBuscar, 0, Qt::AlignHCenter);
    columna->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtBuscar, optBuscar[0]);
    for (int i = 0; i < 3; ++i) setTabOrder(optBuscar[i], optBuscar[i + 1]);
    setTabOrder(optBuscar[3], cmdBuscar);
    adjustSize();
}

QString frmBuscarDesc::Descripcion() const { return txtBuscar->text(); }

void frmBuscarDesc::Load() {
    CentrarFormulario(*this);
    txtBuscar->clear();
    // setChecked emits no toggled when button 3 is already checked, so the next line sets the kind
    // directly.
    optBuscar[QueContenga]->setChecked(true);
    tipoConsulta_ = QueContenga;
    ui::SetMousePointer(ui::vbDefault);
}

void frmBuscarDesc::Paint() {
    txtBuscar->selectAll();
    txtBuscar->setFocus();
}

bool frmBuscarDesc::KeyUp(QKeyEvent& evento) {
    // Esc unloads the window, so a later read finds "" and kind 3, and PedirBusqueda treats it as
    // cancelled.
    if (evento.key() != Qt::Key_Escape) return false;
    Descargar();
    return true;
}

QString Busqueda::Condicion(const QString& columna, ModoExacto exacta) const {
    // The typed text is searched as it stands: its own % and _ are no wildcards.
    switch (tipo) {
        case frmBuscarDesc::Exacta:
            // For example, O'Hara with kind 0 gives columna = 'O''Hara' under Igual, and a LIKE
            // with no wildcard on either side under Like.
            return exacta == ModoExacto::Igual ? columna + QStringLiteral(" = ") + TextoSQL(texto)
                                               : columna + ado::jet::LikeCondition(texto, false, false);
        case frmBuscarDesc::EmpiezaCon: return columna + ado::jet::LikeCondition(texto, false, true);
        case frmBuscarDesc::TerminaEn: return columna + ado::jet::LikeCondition(texto, true, false);
        case frmBuscarDesc::QueContenga: return columna + ado::jet::LikeCondition(texto, true, true);
        default: return {};
    }
}

QString Busqueda::CondicionCUIT(const QString& columna) const {
    // Both sides are reduced to digits, the typed text here and the column through
    // CifrasDeCUITSQL, then compared with the same kind; kind 0 uses Igual.
    return Busqueda{CifrasDeCUIT(texto), tipo}.Condicion(CifrasDeCUITSQL(columna));
}

std::optional<Busqueda> PedirBusqueda(const QString& titulo) {
    ui::Ventana<frmBuscarDesc>::Instancia().setWindowTitle(titulo);
    ui::MostrarModal(ui::Ventana<frmBuscarDesc>::Instancia());
    Busqueda b = UltimaBusqueda();
    // An Esc exit and a search with nothing typed both leave an empty text, and both count as no
    // search.
    if (b.texto.isEmpty()) return std::nullopt;
    return b;
}

Busqueda UltimaBusqueda() {
    const frmBuscarDesc& f = ui::Ventana<frmBuscarDesc>::Instancia();
    return Busqueda{f.Descripcion(), f.TipoConsulta()};
}

QString ElegirResultado() {
    ui::MostrarModal(ui::Ventana<frmResultadoBusqueda>::Instancia());
    // The code is read from the result window once its modal loop has ended; it is "" when no row
    // was chosen.
    return ui::Ventana<frmResultadoBusqueda>::Instancia().CodigoSeleccionado();
}

}  // namespace qolta
