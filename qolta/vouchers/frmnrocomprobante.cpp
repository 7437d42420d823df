#include "vouchers/frmnrocomprobante.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "printer/printer.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/iconos.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "shell/numerocomprobante.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"
#include "vouchers/comprobantes.h"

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

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace qolta {
namespace {

// One stored number as the walks read it: its letter and point of sale,
// its number's value (its leading digits) and, for a sales range "a/b", the
// last number it covers.
struct Numero {
    QString letra;
    qint64 punto = 0;
    QString puntoTexto;  // as the group line shows it: four digits, or none
    qint64 desde = 0;
    qint64 hasta = 0;
    bool legible = false;
    QString texto;  // as stored
};

// Gaps up to this size are listed number by number; a larger one is a
// mistyped number, and listing it would exhaust the memory and the printer.
constexpr qint64 kMaximoEnLinea = 100000;
// The largest number read: one more still fits.
constexpr qint64 kMaximoNumero = 999999999999999LL;

bool SoloDigitos(const QString& texto) {
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The value of a text's leading digits, leading zeros aside; nothing when
// it begins with none or they are too many.
std::optional<qint64> ValorInicial(const QString& texto) {
    qsizetype digitos = 0;
    while (digitos < texto.size() && texto.at(digitos) >= QLatin1Char('0') && texto.at(digitos) <= QLatin1Char('9')) ++digitos;
    qint64 valor = 0;
    if (digitos == 0 || !ValorDeDigitos(QStringView(texto).left(digitos), valor) || valor > kMaximoNumero) return std::nullopt;
    return valor;
}

// A stored number by its parts, whatever its padding, letter case, blanks,
// dashes or missing letter: "a-1-5", "A00015" and "A000100000005" are the
// same voucher.
Numero Leer(const QString& texto) {
    const PartesDelNumero p = LeerNumeroComprobante(texto);
    Numero n;
    n.letra = p.letra;
    const std::optional<qint64> desde = ValorInicial(p.numero);
    const bool punto = p.puntoVenta.isEmpty() || ValorDeDigitos(p.puntoVenta, n.punto);
    n.legible = p.despacho.isEmpty() && punto && desde && !p.numero.contains(QLatin1Char('-'));
    if (!n.legible) return n;
    n.puntoTexto = p.puntoVenta.isEmpty() ? QString() : QString::number(n.punto).rightJustified(4, QLatin1Char('0'));
    n.desde = n.hasta = *desde;
    qint64 hasta = 0;
    if (SoloDigitos(p.numero) && ValorDeDigitos(p.hasta, hasta) && hasta <= kMaximoNumero) n.hasta = std::max(n.desde, hasta);
    return n;
}

// The walk of one group from row `fila` (its first): each number expected
// is compared with the current row's. Equal: the next row; greater: the
// expected number is missing, the row stays; below (stored twice): passed
// over. Stops at the end of the rows or at a row of another group (mismo
// false); gives the count.
template <class MismoGrupo>
qint64 RecorrerGrupo(const std::vector<Numero>& numeros, std::size_t& fila, MismoGrupo mismo, QStringList& lineas) {
    qint64 esperado = numeros[fila].desde;
    qint64 cuenta = 0;
    while (fila < numeros.size() && mismo(numeros[fila])) {
        const Numero& n = numeros[fila];
        if (n.desde > esperado && n.desde - esperado > kMaximoEnLinea) {
            lineas << QStringLiteral("%1 a %2").arg(esperado).arg(n.desde - 1);
            cuenta += n.desde - esperado;
            esperado = n.desde;
        } else if (n.desde > esperado) {
            lineas << QString::number(esperado);
            ++cuenta;
            ++esperado;
        } else {
            esperado = std::max(esperado, n.hasta + 1);
            ++fila;
        }
    }
    return cuenta;
}

QString LineaCantidad(qint64 cuenta) { return QStringLiteral("Cantidad de números faltantes: %1").arg(cuenta); }

// Names the numbers that could not be read, so that the user corrects them.
void AvisarFormatoDistinto(const QStringList& ilegibles) {
    ui::SetMousePointer(ui::vbDefault);
    QStringList nombrados;
    constexpr qsizetype kNombrados = 5;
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

// The numbers read, the readable ones ordered by letter (invoices only),
// point of sale and number; the unreadable ones' texts in `ilegibles`.
std::vector<Numero> LeerTodos(const QStringList& textos, bool porLetra, QStringList& ilegibles) {
    std::vector<Numero> numeros;
    numeros.reserve(std::size_t(textos.size()));
    for (const QString& texto : textos) {
        Numero n = Leer(texto);
        n.texto = texto;
        if (!n.legible) {
            ilegibles << texto;
            continue;
        }
        // A ticket's running number is the point of sale's, whatever letter it
        // was typed with (or none).
        if (!porLetra) n.letra.clear();
        numeros.push_back(std::move(n));
    }
    // A ticket or Z closing written without its point of sale ("B-000124",
    // as the modification window takes it) is of the one point of sale the
    // others name; beside several it could be any of them, and is named as a
    // number that cannot be read rather than walked in a group of its own.
    if (!porLetra) {
        std::set<qint64> puntos;
        for (const Numero& n : numeros)
            if (!n.puntoTexto.isEmpty()) puntos.insert(n.punto);
        if (!puntos.empty()) {
            const QString puntoTexto = QString::number(*puntos.begin()).rightJustified(4, QLatin1Char('0'));
            std::vector<Numero> conPunto;
            conPunto.reserve(numeros.size());
            for (std::size_t i = 0; i < numeros.size(); ++i) {
                Numero& n = numeros[i];
                if (n.puntoTexto.isEmpty() && puntos.size() > 1) {
                    ilegibles << n.texto;
                    continue;
                }
                if (n.puntoTexto.isEmpty()) {
                    n.punto = *puntos.begin();
                    n.puntoTexto = puntoTexto;
                }
                conPunto.push_back(std::move(n));
            }
            numeros = std::move(conPunto);
        }
    }
    std::stable_sort(numeros.begin(), numeros.end(), [](const Numero& a, const Numero& b) {
        return std::tie(a.letra, a.punto, a.desde) < std::tie(b.letra, b.punto, b.desde);
    });
    return numeros;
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
    SetKeyPreview(true);

    // Alt letters are the window's own (KeyUp); the images come at load.
    tlb->setObjectName(QStringLiteral("tlb"));
    tlb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlb->setIconSize(QSize(24, 24));
    const char* titulos[] = {"&Buscar", "Imprimir", "Ayuda", "Salir"};
    for (int indice = kBuscar; indice <= kSalir; ++indice) {
        botones[indice] = AgregarBotonConLetra(*tlb, QIcon(), QString::fromUtf8(titulos[indice - kBuscar]));
        botones[indice]->setObjectName(QStringLiteral("tlb%1").arg(indice));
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
    cboNumero->setInsertPolicy(QComboBox::NoInsert);
    cboNumero->setFixedWidth(182);
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    txtNumero->setFont(llana);
    txtNumero->setMaxLength(15);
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
        LlenarCombo().LlenarConTiposComprobantes(*cboNumero);
        ui::SetMousePointer(ui::vbDefault);
        const char* imagenes[] = {"buscar", "imprimir", "ayuda", "salir"};
        for (int indice = kBuscar; indice <= kSalir; ++indice) botones[indice]->setIcon(Icono(QLatin1String(imagenes[indice - kBuscar])));
        botones[kImprimir]->setEnabled(false);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("frmNroComprobante_Load"));
    }
}

QStringList frmNroComprobante::Lineas() const {
    QStringList lineas;
    for (int i = 0; i < lstNumero->count(); ++i) lineas << lstNumero->item(i)->text();
    return lineas;
}

bool frmNroComprobante::KeyDown(QKeyEvent& evento) {
    if (teclaAlt_.Presion(evento)) return true;
    QWidget* foco = focusWidget();
    if (foco != cboNumero && foco != cboNumero->lineEdit()) return false;
    if (evento.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString texto = evento.text();
    if (texto.size() != 1) return false;
    const QChar c = texto.at(0);
    // Enter, Tab and Esc are the window's; type-ahead takes the rest.
    if (c != QLatin1Char('\b') && c.unicode() < 32) return false;
    return AutoFind(*cboNumero, c.unicode(), false) == 0;
}

bool frmNroComprobante::KeyUp(QKeyEvent& evento) {
    if (evento.key() == Qt::Key_F1) {
        ui::MostrarAyuda(QStringLiteral("comprobantesfaltantes.html"));
        return true;
    }
    if (teclaAlt_.Liberacion(evento) != QLatin1Char('B')) return false;
    tlb_ButtonClick(kBuscar);
    return true;
}

void frmNroComprobante::tlb_ButtonClick(int indice) {
    switch (indice) {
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

std::optional<QStringList> frmNroComprobante::NrosComprobantes(std::int32_t tipo) {
    try {
        QString sql = QStringLiteral("SELECT NroComprobante FROM FacturasVentas WHERE periodo=") +
                      TextoSQL(EmpresaActual().periodo) + QStringLiteral(" AND Idcomprobante=") +
                      QString::number(tipo);
        sql += QStringLiteral(" ORDER BY NroComprobante");
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(sql, ConexionDeVentana(*this), ado::adOpenForwardOnly);
        rs.SetActiveConnection(nullptr);
        QStringList numeros;
        // Letters are compared as letters, read from the number by its parts:
        // "a" or "A " finds "a000100000001" and " A-1-2" as well.
        const QString letra = txtNumero->text().trimmed().toUpper();
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString numero = rs(0).Value().ToText();
            if (letra.isEmpty() || LeerNumeroComprobante(numero).letra == letra) numeros << numero;
        }
        return numeros;
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("frmNroComprobante_NrosComprobantes"));
        return std::nullopt;
    }
}

void frmNroComprobante::BuscarNrosCompFaltante() {
    try {
        const std::int32_t tipo = Comprobantes().CodigoTipoComprobante(cboNumero->currentText());
        const std::optional<QStringList> numeros = NrosComprobantes(tipo);
        if (!numeros) return;
        if (numeros->isEmpty()) {
            botones[kImprimir]->setEnabled(false);
            ui::SetMousePointer(ui::vbDefault);
            ui::MsgBox(QStringLiteral("No se han encontraron comprobantes pendientes de carga para el tipo de comprobante seleccionado."),
                       ui::vbInformation, QStringLiteral("No hay comprobantes faltantes"));
            return;
        }
        QStringList lineas;
        QStringList ilegibles;
        // Invoices, debit and credit notes and receipts (1 to 4) by letter and
        // point of sale; tickets and daily closes by point of sale.
        if (tipo >= tipocomprobante::Factura && tipo <= 4)
            lineas = ListarFaltantes(*numeros, true, ilegibles);
        else if (tipo == tipocomprobante::Tique || tipo == tipocomprobante::CierreZ)
            lineas = ListarFaltantes(*numeros, false, ilegibles);
        // A number that cannot be read might fill any gap: nothing is listed
        // until it is corrected.
        if (!ilegibles.isEmpty()) {
            botones[kImprimir]->setEnabled(false);
            AvisarFormatoDistinto(ilegibles);
            return;
        }
        lstNumero->addItems(lineas);
        botones[kImprimir]->setEnabled(true);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("frmNroComprobante_BuscarNrosCompFaltante"));
    }
}

QStringList frmNroComprobante::ListarFaltantes(const QStringList& textos, bool porLetra, QStringList& ilegibles) {
    const std::vector<Numero> numeros = LeerTodos(textos, porLetra, ilegibles);
    QStringList lineas;
    if (!ilegibles.isEmpty() || numeros.empty()) return lineas;
    // Tickets of one point of sale are one running number, listed without
    // group lines; several points of sale are listed as invoices are.
    const bool conGrupos = porLetra || numeros.front().punto != numeros.back().punto;
    for (std::size_t fila = 0; fila < numeros.size();) {
        const Numero grupo = numeros[fila];
        const qint64 cuenta = RecorrerGrupo(
            numeros, fila, [&](const Numero& n) { return n.letra == grupo.letra && n.punto == grupo.punto; }, lineas);
        // A group followed by another is closed with its lines, even without
        // missing numbers; the last one only when it misses some.
        const bool ultimo = fila == numeros.size();
        if (!conGrupos) {
            if (cuenta > 0) lineas << LineaCantidad(cuenta);
            continue;
        }
        if (!ultimo || cuenta > 0) lineas << QStringLiteral("Punto de venta: ") + grupo.puntoTexto << LineaCantidad(cuenta);
        if (!ultimo) lineas << QString(55, QLatin1Char('-'));
    }
    return lineas;
}

// In twips, the list in columns from the top down and left to right, 1000
// twips apart, at most ten on a page; a new page starts its first column at
// its top, with no headings.
void frmNroComprobante::ImprimirNrosFaltantes() {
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
        const double paso = std::round(2 * pr.TextHeight(QStringLiteral("0")));

        const QString titulo = QStringLiteral("Listado de números faltantes");
        pr.SetFontSize(13);
        pr.SetFontBold(true);
        pr.SetCurrentY(3);
        pr.SetCurrentX((pr.ScaleWidth() - pr.TextWidth(titulo)) / 2);
        pr.Print(titulo);
        pr.SetFontSize(10);
        pr.SetCurrentX(2);
        pr.Print(QStringLiteral("Tipo comprobante: ") + cboNumero->currentText());
        pr.SetCurrentX(2);
        pr.Print(QStringLiteral("Letra comprobante: ") + txtNumero->text());
        const double tope = pr.CurrentY();
        pr.SetFontBold(false);

        double x = 5;
        int columnas = 1;
        for (const QString& linea : lineas) {
            pr.SetCurrentX(x);
            pr.Print(linea);
            if (pr.ScaleHeight() > pr.CurrentY() + paso) continue;
            if (columnas >= 10) {
                pr.NewPage();
                columnas = 1;
                x = 5;
            } else {
                pr.SetCurrentY(tope);
                x += 1000;
                ++columnas;
            }
        }
        pr.EndDoc();
    } catch (const com::Error& e) {
        pr.KillDoc();
        MostrarMensajeError(e, QStringLiteral("ImprimirNrosFaltantes"));
    }
}

}  // namespace qolta
