/*
 * Lists the numbers missing among the stored sales vouchers of one type, optionally of one letter,
 * in the open period, and prints that list. The constructor builds the toolbar, the frame with the
 * type combo and the letter box, the result list and the status bar. Load ties the window to its
 * company, fills the combo and disables Print. Search builds a NumerosFaltantes from the chosen
 * type and letter, fills it through NrosComprobantes, and lists its lines only when no number was
 * unreadable. Print lays out whatever the list shows, read through Lineas.
 */
#include "vouchers/frmnrocomprobante.h"

#include "ado/connection.h"
#include "com/error.h"
#include "printer/printer.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/iconos.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"
#include "vouchers/comprobantes.h"
#include "vouchers/numerosfaltantes.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace qolta {
namespace {

// Names the numbers that could not be read, so that the user corrects them.
void AvisarFormatoDistinto(const QStringList& ilegibles) {
    // The pointer is set back to default before the box waits for the user.
    ui::SetMousePointer(ui::vbDefault);
    QStringList nombrados;
    constexpr qsizetype kNombrados = 5;
    // At most five numbers are quoted; with seven unreadable, the first five are named and " y 2
    // más" follows.
    for (qsizetype i = 0; i < ilegibles.size() && i < kNombrados; ++i) nombrados << QStringLiteral("«%1»").arg(ilegibles[i]);
    QString cuales = nombrados.join(QStringLiteral(", "));
    if (ilegibles.size() > kNombrados) cuales += QStringLiteral(" y %1 más").arg(ilegibles.size() - kNombrados);
    ui::MsgBox(QStringLiteral("No se puede determinar los números de comprobantes faltantes") + ui::vbCrLf +
                   QStringLiteral("debido a que los números de comprobantes no tienen todos el mismo") + ui::vbCrLf +
                   QStringLiteral("formato. Para poder usar esta función es necesario que todos los") + ui::vbCrLf +
                   QStringLiteral("comprobantes posean el mismo formato cuando se carga el número del mismo.") + ui::vbCrLf +
                   (ilegibles.size() == 1 ? QStringLiteral("No se puede leer el número ") : QStringLiteral("No se pueden leer los números ")) +
                   cuales + QStringLiteral(": corríjalo con «Modificar comprobante» en el libro de IVA ventas."),
               ui::vbInformation, QStringLiteral("Comprobantes con distinto formato"));
}

}  // namespace

frmNroComprobante::frmNroComprobante()
    : ui::Formulario(QStringLiteral("frmNroComprobante")),
      tlb(new QToolBar(this)),
      fraNumero(new QGroupBox(QStringLiteral("Tipo de comprobante"), this)),
      cboNumero(new QComboBox(fraNumero)),
      txtNumero(new QLineEdit(fraNumero)),
      lstNumero(new QListWidget(this)),
      staNroComprobante(new QStatusBar(this)) {
    VentanaDeBordeFijo(*this, QStringLiteral("Comprobantes faltantes"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    // The window sees keys before its controls do, through KeyDown and KeyUp below.
    SetKeyPreview(true);

    // Alt letters are the window's own (KeyUp); the images come at load.
    tlb->setObjectName(QStringLiteral("tlb"));
    tlb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlb->setIconSize(QSize(24, 24));
    const char* titulos[] = {"&Buscar", "Imprimir", "Ayuda", "Salir"};
    // Buttons take indexes kBuscar to kSalir (2 to 5), so slots 0 and 1 of botones stay null and
    // each title is found at indice - kBuscar.
    for (int indice = kBuscar; indice <= kSalir; ++indice) {
        botones[indice] = AgregarBotonConLetra(*tlb, QIcon(), QString::fromUtf8(titulos[indice - kBuscar]));
        botones[indice]->setObjectName(QStringLiteral("tlb%1").arg(indice));
        // Each action captures its own index, so a click behaves as tlb_ButtonClick with that
        // index.
        connect(botones[indice], &QAction::triggered, this, [this, indice] { tlb_ButtonClick(indice); });
    }

    fraNumero->setObjectName(QStringLiteral("fraNumero0"));
    QFont marco(QStringLiteral("Arial Narrow"));
    marco.setPointSize(9);
    marco.setBold(true);
    marco.setItalic(true);
    fraNumero->setFont(marco);
    // The frame's letter is its caption's only: a control inside it takes from
    // the frame whatever its own font leaves unset, so bold and italic are set
    // on them explicitly.
    QFont llana = font();
    llana.setBold(false);
    llana.setItalic(false);
    QFont negrita = llana;
    negrita.setBold(true);
    const char* etiquetas[] = {"Tipo Comp:", "Letra Comp:"};
    for (int i = 0; i < 2; ++i) {
        lblNumero[i] = new QLabel(QString::fromUtf8(etiquetas[i]), fraNumero);
        lblNumero[i]->setObjectName(QStringLiteral("lblNumero%1").arg(i));
        lblNumero[i]->setFont(i == 0 ? negrita : llana);
    }
    lblNumero[1]->setToolTip(QStringLiteral("Letra con que comienza el comprobante"));
    cboNumero->setObjectName(QStringLiteral("cboNumero"));
    cboNumero->setFont(llana);
    cboNumero->setEditable(true);
    // The combo is editable for type-ahead, but typed text is never added as an item.
    cboNumero->setInsertPolicy(QComboBox::NoInsert);
    cboNumero->setFixedWidth(182);
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    txtNumero->setFont(llana);
    txtNumero->setMaxLength(15);
    // Any change of the letter empties the results, so the list never keeps the lines found for an
    // earlier letter.
    connect(txtNumero, &QLineEdit::textChanged, lstNumero, &QListWidget::clear);

    auto* campos = new QGridLayout(fraNumero);
    campos->addWidget(lblNumero[0], 0, 0);
    campos->addWidget(cboNumero, 0, 1, Qt::AlignLeft);
    campos->addWidget(lblNumero[1], 1, 0);
    campos->addWidget(txtNumero, 1, 1, Qt::AlignLeft);
    campos->setColumnStretch(1, 1);

    lstNumero->setObjectName(QStringLiteral("lstNumero"));
    lstNumero->setFixedSize(466, 340);
    staNroComprobante->setObjectName(QStringLiteral("staNroComprobante"));
    staNroComprobante->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(6, 4, 6, 4);
    cuerpo->addWidget(fraNumero);
    cuerpo->addWidget(lstNumero);
    layout->addLayout(cuerpo, 1);
    layout->addWidget(staNroComprobante);
    setFixedSize(478, 510);
    setTabOrder(cboNumero, txtNumero);
}

void frmNroComprobante::Load() {
    // Shown modal, it still belongs to the company it opened for.
    VincularAEmpresa(*this);
    try {
        CentrarFormulario(*this);
        // The combo is filled with the voucher types whose text Search later turns into a code.
        LlenarCombo().LlenarConTiposComprobantes(*cboNumero);
        ui::SetMousePointer(ui::vbDefault);
        const char* imagenes[] = {"buscar", "imprimir", "ayuda", "salir"};
        for (int indice = kBuscar; indice <= kSalir; ++indice) botones[indice]->setIcon(Icono(QLatin1String(imagenes[indice - kBuscar])));
        // Print stays disabled until a search lists something.
        botones[kImprimir]->setEnabled(false);
    } catch (const com::Error& e) {
        // A failure is reported here, after the pointer reset, and is not passed on.
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("frmNroComprobante_Load"));
    }
}

QStringList frmNroComprobante::Lineas() const {
    QStringList lineas;
    // The lines are read back from the widget, so printing uses exactly what is shown.
    for (int i = 0; i < lstNumero->count(); ++i) lineas << lstNumero->item(i)->text();
    return lineas;
}

bool frmNroComprobante::KeyDown(QKeyEvent& evento) {
    // An Alt press is taken by teclaAlt_ before anything else.
    if (teclaAlt_.Presion(evento)) return true;
    QWidget* foco = focusWidget();
    // Beyond Alt, only keys typed in the combo or its edit box are handled here.
    if (foco != cboNumero && foco != cboNumero->lineEdit()) return false;
    if (evento.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString texto = evento.text();
    // Keys that give no single character, such as arrows, are left alone.
    if (texto.size() != 1) return false;
    const QChar c = texto.at(0);
    // Enter, Tab and Esc are the window's; type-ahead takes the rest.
    if (c != QLatin1Char('\b') && c.unicode() < 32) return false;
    // The key counts as handled only when AutoFind returns 0; backspace reaches it too.
    return AutoFind(*cboNumero, c.unicode(), false) == 0;
}

bool frmNroComprobante::KeyUp(QKeyEvent& evento) {
    // F1 opens the same help as the Help button, without Alt.
    if (evento.key() == Qt::Key_F1) {
        ui::MostrarAyuda(QStringLiteral("comprobantesfaltantes.html"));
        return true;
    }
    // Only Alt+B acts; other released letters are not handled.
    if (teclaAlt_.Liberacion(evento) != QLatin1Char('B')) return false;
    tlb_ButtonClick(kBuscar);
    return true;
}

void frmNroComprobante::tlb_ButtonClick(int indice) {
    switch (indice) {
        // The braces give reloj a scope that lasts for the search only and ends before break. The
        // list is emptied first, so a failed or empty search shows nothing.
        case kBuscar: {
            lstNumero->clear();
            ui::RelojArena reloj;
            BuscarNrosCompFaltante();
            break;
        }
        case kImprimir: ImprimirNrosFaltantes(); break;
        case kAyuda: ui::MostrarAyuda(QStringLiteral("comprobantesfaltantes.html")); break;
        case kSalir: Descargar(); break;
        default: break;
    }
}

std::optional<QStringList> frmNroComprobante::NrosComprobantes(NumerosFaltantes& faltantes) {
    try {
        // Reads this type's numbers for the current company's period through the window's
        // connection.
        faltantes.AgregarDelPeriodo(ConexionDeVentana(*this), EmpresaActual().periodo);
        return faltantes.Lineas();
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("frmNroComprobante_NrosComprobantes"));
        // A failure returns nothing, already reported, so the caller stops without a second
        // message.
        return std::nullopt;
    }
}

void frmNroComprobante::BuscarNrosCompFaltante() {
    try {
        // The combo's text, typed or chosen, is turned into the type code.
        const std::int32_t tipo = Comprobantes().CodigoTipoComprobante(cboNumero->currentText());
        // Invoices, debit and credit notes and receipts (1 to 4) by letter and
        // point of sale; tickets and daily closes by point of sale; other
        // types list nothing.
        NumerosFaltantes faltantes(tipo, txtNumero->text());
        const std::optional<QStringList> lineas = NrosComprobantes(faltantes);
        if (!lineas) return;
        if (faltantes.Vacio()) {
            // When NumerosFaltantes reports itself empty, Print is disabled and the user is told
            // so.
            botones[kImprimir]->setEnabled(false);
            ui::SetMousePointer(ui::vbDefault);
            ui::MsgBox(QStringLiteral("No se han encontraron comprobantes pendientes de carga para el tipo de comprobante seleccionado."),
                       ui::vbInformation, QStringLiteral("No hay comprobantes faltantes"));
            return;
        }
        const QStringList& ilegibles = faltantes.Ilegibles();
        // A number that cannot be read might fill any gap: nothing is listed
        // until it is corrected.
        if (!ilegibles.isEmpty()) {
            botones[kImprimir]->setEnabled(false);
            AvisarFormatoDistinto(ilegibles);
            return;
        }
        // Lines are listed only after both checks pass, and only then is Print enabled.
        lstNumero->addItems(*lineas);
        botones[kImprimir]->setEnabled(true);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("frmNroComprobante_BuscarNrosCompFaltante"));
    }
}

// In twips, the list in columns from the top down and left to right, 1000
// twips apart, at most ten on a page; a new page starts its first column at
// its top, with no headings.
void frmNroComprobante::ImprimirNrosFaltantes() {
    // An empty list prints nothing, and no document is started.
    const QStringList lineas = Lineas();
    if (lineas.isEmpty()) return;
    printer::Printer& pr = printer::Printer::Instance();
    try {
        // The printer keeps the scale and font of the last printout.
        pr.SetScaleMode(printer::vbTwips);
        pr.SetFontName(QStringLiteral("Times New Roman"));
        pr.SetFontItalic(false);
        pr.SetFontBold(false);
        pr.SetFontSize(10);
        // The line step is twice the height of a "0" at size 10, rounded: a 230-twip height gives
        // 460.
        const double paso = std::round(2 * pr.TextHeight(QStringLiteral("0")));

        const QString titulo = QStringLiteral("Listado de números faltantes");
        pr.SetFontSize(13);
        pr.SetFontBold(true);
        pr.SetCurrentY(3);
        // The title is centered: X is half the space left beside the title's width.
        pr.SetCurrentX((pr.ScaleWidth() - pr.TextWidth(titulo)) / 2);
        pr.Print(titulo);
        pr.SetFontSize(10);
        pr.SetCurrentX(2);
        pr.Print(QStringLiteral("Tipo comprobante: ") + cboNumero->currentText());
        pr.SetCurrentX(2);
        pr.Print(QStringLiteral("Letra comprobante: ") + txtNumero->text());
        // Each new column on this page starts at the Y reached below the header lines.
        const double tope = pr.CurrentY();
        pr.SetFontBold(false);

        double x = 5;
        int columnas = 1;
        for (const QString& linea : lineas) {
            pr.SetCurrentX(x);
            pr.Print(linea);
            // A column goes on while one more step still fits above the page's bottom.
            if (pr.ScaleHeight() > pr.CurrentY() + paso) continue;
            // After the tenth column the page is full, and the next line starts the first column
            // of a new page.
            if (columnas >= 10) {
                pr.NewPage();
                columnas = 1;
                x = 5;
            } else {
                // The next column goes back to the top of the list area, 1000 twips to the right.
                // The columns sit at x 5, 1005, 2005 and so on, with the tenth at 9005.
                pr.SetCurrentY(tope);
                x += 1000;
                ++columnas;
            }
        }
        pr.EndDoc();
    } catch (const com::Error& e) {
        // The partial document is discarded before the error is reported.
        pr.KillDoc();
        MostrarMensajeError(e, QStringLiteral("ImprimirNrosFaltantes"));
    }
}

}  // namespace qolta
