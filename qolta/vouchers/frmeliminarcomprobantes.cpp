#include "vouchers/frmeliminarcomprobantes.h"

#include "ado/command.h"
#include "ado/connection.h"
#include "com/error.h"
#include "shell/avisos.h"
#include "shell/ayudantes.h"
#include "shell/conexionempresa.h"
#include "shell/empresaactual.h"
#include "shell/iconos.h"
#include "shell/mensajeerror.h"
#include "shell/periodo.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {
namespace {

const QString kEtiqueta = QStringLiteral("EliminarComprobantes");

// The question for one book; true on Yes.
bool Confirmar(const QString& libro, const QString& titulo, const QString& periodo) {
    return ui::MsgBox(QStringLiteral("¿Desea eliminar definitivamente los comprobantes de %1 del período %2?").arg(libro, periodo),
                      ui::vbYesNo | ui::vbQuestion, titulo) == ui::vbYes;
}

}  // namespace

frmEliminarComprobantes::frmEliminarComprobantes()
    : ui::Formulario(QStringLiteral("frmEliminarComprobantes")),
      tlb(new QToolBar(this)),
      dteEliminarComprobantes(new ui::DTPicker(this)) {
    VentanaDeBordeFijo(*this, QStringLiteral("Eliminar Comprobantes"));
    // A window that cannot be moved: Qt has no flag for a title bar the
    // window manager may not drag, so the window asks for no frame of its
    // own and draws its fixed border and its caption itself. No minimize or
    // maximize button; it stays the size its controls give it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    SetKeyPreview(true);

    tlb->setObjectName(QStringLiteral("tlb"));
    tlb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlb->setIconSize(QSize(24, 24));
    const char* titulos[] = {"Eliminar", "Ayuda", "Salir"};
    for (int indice = kEliminar; indice <= kSalir; ++indice) {
        botones[indice] = tlb->addAction(QString::fromUtf8(titulos[indice - kEliminar]));
        botones[indice]->setObjectName(QStringLiteral("tlb%1").arg(indice));
        connect(botones[indice], &QAction::triggered, this, [this, indice] { tlb_ButtonClick(indice); });
    }

    const QString textos[4] = {QStringLiteral("&Período:"), QString(), QStringLiteral("Empresa:"), QStringLiteral("nombre Empresa")};
    for (int i : {0, 2, 3}) {
        lblEliminarComprobante[i] = new QLabel(textos[i], this);
        lblEliminarComprobante[i]->setObjectName(QStringLiteral("lblEliminarComprobante%1").arg(i));
    }
    QFont negrita = font();
    negrita.setBold(true);
    lblEliminarComprobante[0]->setFont(negrita);
    lblEliminarComprobante[0]->setBuddy(dteEliminarComprobantes);
    lblEliminarComprobante[3]->setStyleSheet(QStringLiteral("color: blue"));
    lblEliminarComprobante[3]->setWordWrap(true);
    lblEliminarComprobante[3]->setMinimumSize(219, 26);

    dteEliminarComprobantes->setObjectName(QStringLiteral("dteEliminarComprobantes"));
    dteEliminarComprobantes->SetCustomFormat(QStringLiteral("MM/yyyy"));
    dteEliminarComprobantes->setToolTip(QStringLiteral("Seleccione el período en el cual borrará comprobantes"));

    const QString casillas[2] = {QStringLiteral("&Comprobantes de Ventas"), QStringLiteral("Co&mprobantes de Compras")};
    for (int i = 0; i < 2; ++i) {
        chkEliminarComprobantes[i] = new QCheckBox(casillas[i], this);
        chkEliminarComprobantes[i]->setObjectName(QStringLiteral("chkEliminarComprobantes%1").arg(i));
        chkEliminarComprobantes[i]->setFont(negrita);
    }

    auto* cuerpo = new QGridLayout;
    cuerpo->addWidget(lblEliminarComprobante[2], 0, 0, Qt::AlignTop);
    cuerpo->addWidget(lblEliminarComprobante[3], 0, 1);
    cuerpo->addWidget(lblEliminarComprobante[0], 1, 0);
    cuerpo->addWidget(dteEliminarComprobantes, 1, 1, Qt::AlignLeft);
    cuerpo->addWidget(chkEliminarComprobantes[0], 2, 0, 1, 2);
    cuerpo->addWidget(chkEliminarComprobantes[1], 3, 0, 1, 2);
    cuerpo->setContentsMargins(10, 6, 10, 10);

    marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("marco"));
    marco->setFrameStyle(QFrame::Box | QFrame::Plain);
    marco->setLineWidth(1);
    lblTitulo = new QLabel(windowTitle(), marco);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont letraTitulo = font();
    letraTitulo.setBold(true);
    lblTitulo->setFont(letraTitulo);
    lblTitulo->setBackgroundRole(QPalette::Highlight);
    lblTitulo->setForegroundRole(QPalette::HighlightedText);
    lblTitulo->setAutoFillBackground(true);
    lblTitulo->setContentsMargins(6, 3, 6, 3);
    auto* dentro = new QVBoxLayout(marco);
    dentro->setContentsMargins(1, 1, 1, 1);
    dentro->setSpacing(0);
    dentro->addWidget(lblTitulo);
    dentro->addWidget(tlb);
    dentro->addLayout(cuerpo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(marco);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmEliminarComprobantes::Load() {
    if (!EmpresaActual().razonSocial.isEmpty()) {
        lblEliminarComprobante[3]->setText(EmpresaActual().razonSocial);
        dteEliminarComprobantes->SetText(EmpresaActual().periodo);
    }
    // The deletion applies to the company current when Eliminar is pressed:
    // the label names that one, not the one current when the window opened.
    connect(&AvisosDelPrograma(), &Avisos::EmpresaActualCambiada, this,
            [this] { lblEliminarComprobante[3]->setText(EmpresaActual().razonSocial); });
    const char* imagenes[] = {"eliminar", "ayuda", "salir"};
    for (int indice = kEliminar; indice <= kSalir; ++indice) botones[indice]->setIcon(Icono(QLatin1String(imagenes[indice - kEliminar])));
    // Where the load puts the window it stays: it is centred by the size its
    // name and images give it, not by the size it had before them.
    adjustSize();
    CentrarFormulario(*this);
    ui::SetMousePointer(ui::vbDefault);
}

bool frmEliminarComprobantes::KeyUp(QKeyEvent& evento) {
    if (evento.key() != Qt::Key_F1) return false;
    ui::MostrarAyuda(QStringLiteral("funcion_eliminar.html"));
    return true;
}

void frmEliminarComprobantes::tlb_ButtonClick(int indice) {
    switch (indice) {
        case kEliminar:
            EliminarComprobantes();
            for (QCheckBox* casilla : chkEliminarComprobantes) casilla->setChecked(false);
            ui::SetMousePointer(ui::vbDefault);
            break;
        case kAyuda: ui::MostrarAyuda(QStringLiteral("funcion_eliminar.html")); break;
        case kSalir: Descargar(); break;
        default: break;
    }
}

bool frmEliminarComprobantes::DatosCorrectos(const QString& periodo) {
    if (EmpresaActual().razonSocial.isEmpty()) {
        ui::MsgBox(QStringLiteral("Para realizar este proceso debe seleccionar previamente una empresa del listado de empresas "
                                  "de la pantalla principal."),
                   ui::vbInformation, QStringLiteral("Proceso deshabilitado"));
        return false;
    }
    if (!EsPeriodo(periodo)) {
        ui::MsgBox(QStringLiteral("El período debe escribirse mm-aaaa: el mes de 01 a 12 y el año con cuatro cifras.") + ui::vbCrLf +
                       QStringLiteral("No se ha eliminado ningún comprobante."),
                   ui::vbInformation, QStringLiteral("Período incorrecto"));
        return false;
    }
    if (!chkEliminarComprobantes[0]->isChecked() && !chkEliminarComprobantes[1]->isChecked()) {
        ui::MsgBox(QStringLiteral("Debe seleccionar al menos uno de los tipos de comprobantes"), ui::vbInformation,
                   QStringLiteral("Comprobantes no seleccionados"));
        return false;
    }
    return true;
}

void frmEliminarComprobantes::EliminarComprobantes() {
    // The toolbar takes no focus: the period may still be being typed.
    if (!FechaTecleadaCorrecta(*dteEliminarComprobantes)) return;
    const QString periodo = dteEliminarComprobantes->Format(QStringLiteral("MM-yyyy"));
    if (!DatosCorrectos(periodo)) return;
    // Another program on the company is told at once, not after the questions.
    try {
        UsoExclusivoEmpresa();
    } catch (const com::Error& e) {
        if (!AvisarEnUso(e, EmpresaActual().razonSocial)) MostrarMensajeError(e, kEtiqueta);
        return;
    }

    // A No to the first question ends everything; a No to the purchases after
    // a Yes to the sales keeps the purchases and ends after the sales.
    QStringList tablas;
    bool completo = true;
    if (chkEliminarComprobantes[0]->isChecked()) {
        if (!Confirmar(QStringLiteral("venta"), QStringLiteral("Eliminar Comprobantes de Ventas"), periodo)) return;
        tablas << QStringLiteral("FacturasVentas");
    }
    if (chkEliminarComprobantes[1]->isChecked()) {
        if (Confirmar(QStringLiteral("compra"), QStringLiteral("Eliminar Comprobantes de Compras"), periodo))
            tablas << QStringLiteral("FacturasCompras");
        else
            completo = false;
    }
    if (tablas.isEmpty()) return;

    ui::RelojArena reloj;
    // The compaction that follows replaces the file: while another program
    // has the company open nothing is deleted, or its later saves would be
    // lost with the file replaced. Held from here to the end; another program
    // may have opened the company while the questions were shown.
    ado::DatabaseLock exclusivo;
    if (completo) {
        try {
            exclusivo = UsoExclusivoEmpresa();
        } catch (const com::Error& e) {
            ui::SetMousePointer(ui::vbDefault);
            if (!AvisarEnUso(e, EmpresaActual().razonSocial)) MostrarMensajeError(e, kEtiqueta);
            return;
        }
    }
    try {
        BorrarComprobantes(tablas, periodo);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, kEtiqueta);
        ui::MsgBox(QStringLiteral("No se ha eliminado ningún comprobante del período %1.").arg(periodo), ui::vbInformation,
                   QStringLiteral("Eliminar Comprobantes"));
        return;
    }
    if (!completo) return;

    try {
        // A company file that did not open again has been told of, the
        // compaction with it; the deletion stands either way.
        if (!CompactarBaseEmpresa()) {
            ui::SetMousePointer(ui::vbDefault);
            ui::MsgBox(QStringLiteral("Los comprobantes del período %1 se han eliminado.").arg(periodo), ui::vbInformation,
                       QStringLiteral("Proceso finalizado"));
            return;
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, kEtiqueta);
        ui::MsgBox(QStringLiteral("Los comprobantes se han eliminado, pero la base de datos no se ha podido compactar."),
                   ui::vbInformation, QStringLiteral("Proceso finalizado"));
        return;
    }
    ui::SetMousePointer(ui::vbDefault);
    ui::MsgBox(QStringLiteral("Los comprobantes se han eliminado con éxito."), ui::vbInformation, QStringLiteral("Proceso finalizado"));
}

void frmEliminarComprobantes::BorrarComprobantes(const QStringList& tablas, const QString& periodo) {
    ado::Connection& cn = adocntEmpresaActual();
    // The amount rows go with their headers (cascading relationship).
    ado::Transaccion transaccion(cn);
    for (const QString& tabla : tablas) {
        ado::Command cmd;
        cmd.SetActiveConnection(cn);
        cmd.SetCommandText(QStringLiteral("DELETE * FROM %1 WHERE periodo=:PERIODO").arg(tabla));
        cmd.Parameters().Append(QStringLiteral("PERIODO"), periodo);
        cmd.Execute();
    }
    transaccion.Commit();
}

}  // namespace qolta
