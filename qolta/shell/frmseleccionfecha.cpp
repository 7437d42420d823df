/*
 * Builds the period-range prompt: two month pickers, for the first and last period, and a default
 * OK button that hides the window. Callers show it modal, then read both months as "MM-yyyy" text
 * through FechaInicial and FechaFinal.
 */
#include "shell/frmseleccionfecha.h"

#include "shell/ayudantes.h"
#include "ui/dtpicker.h"
#include "ui/puntero.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace qolta {

frmSeleccionFecha::frmSeleccionFecha() : ui::Formulario(QStringLiteral("frmSeleccionFecha")) {
    VentanaDeBordeFijo(*this, QStringLiteral("Selección de fechas"));
    SetKeyPreview(true);

    const QString etiquetas[2] = {QStringLiteral("&Fecha Inicial:"), QStringLiteral("Fec&ha Final:")};
    const QString ayudas[2] = {QStringLiteral("Seleccionar el período inicial para la confección del informe"),
                               QStringLiteral("Seleccionar el período final para la confección del informe")};
    auto* grilla = new QGridLayout(this);
    for (int i = 0; i < 2; ++i) {
        dteFecha[i] = new ui::DTPicker(this);
        dteFecha[i]->setObjectName(QStringLiteral("dteFecha%1").arg(i));
        // The pickers display "MM/yyyy" but are read back as "MM-yyyy", so callers always get the
        // dash form.
        dteFecha[i]->SetCustomFormat(QStringLiteral("MM/yyyy"));
        dteFecha[i]->setToolTip(ayudas[i]);
        dteFecha[i]->setMinimumWidth(110);
        auto* etiqueta = new QLabel(etiquetas[i], this);
        // The & in each label makes Alt+F or Alt+H move the focus to the picker beside it.
        etiqueta->setBuddy(dteFecha[i]);
        grilla->addWidget(etiqueta, i, 0);
        grilla->addWidget(dteFecha[i], i, 1);
    }

    cmdBuscar = new QPushButton(this);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdBuscar->setIconSize(QSize(24, 24));
    cmdBuscar->setFixedSize(48, 36);
    cmdBuscar->setToolTip(QStringLiteral("Aceptar"));
    cmdBuscar->setAccessibleName(QStringLiteral("Aceptar"));
    cmdBuscar->setDefault(true);
    // The button is the default both for Qt and for the form, so Enter inside a picker hides the
    // window just like a click.
    SetBotonPredeterminado(cmdBuscar);
    // Hiding rather than closing keeps the chosen months readable.
    connect(cmdBuscar, &QPushButton::clicked, this, &QWidget::hide);
    grilla->addWidget(cmdBuscar, 2, 0, 1, 2, Qt::AlignHCenter);
    // The window stays at the layout's size hint and cannot be resized.
    grilla->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(dteFecha[0], dteFecha[1]);
    setTabOrder(dteFecha[1], cmdBuscar);
    adjustSize();
}

QString frmSeleccionFecha::FechaInicial() const { return dteFecha[0]->Format(QStringLiteral("MM-yyyy")); }

QString frmSeleccionFecha::FechaFinal() const { return dteFecha[1]->Format(QStringLiteral("MM-yyyy")); }

void frmSeleccionFecha::Load() {
    CentrarFormulario(*this);
    ui::SetMousePointer(ui::vbDefault);
}

}  // namespace qolta
