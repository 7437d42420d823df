#include "vouchers/frmnrocomprobante.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "printer/printer.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/iconos.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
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
#include <functional>
#include <tuple>
#include <vector>

namespace qolta {
namespace {

// A stored voucher number as the walks read it: a range "a/b" covers every
// number from a to b, a single number is a range of one.
struct Numero {
    QString letra;
    QString punto;
    qint64 desde = 0;
    qint64 hasta = 0;
};

// Longer runs of missing numbers are one line: listed one by one, a mistyped
// number would fill the list and the printer with millions of lines.
constexpr qint64 kMaximoEnLinea = 1000;

bool SoloDigitos(const QString& texto) {
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// "123" or "1/50", blanks around allowed; nothing for any other text.
bool LeerRango(const QString& texto, Numero& n) {
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    if (partes.size() > 2) return false;
    for (const QString& parte : partes)
        if (!SoloDigitos(parte) || parte.size() > 15) return false;
    n.desde = partes.front().toLongLong();
    n.hasta = partes.back().toLongLong();
    return n.hasta >= n.desde;
}

// A numeric point of sale with four digits at least, so that "1", "0001" and
// "00001" are the same one; any other text as stored.
QString PuntoDeVenta(const QString& texto) {
    return SoloDigitos(texto) ? QStringLiteral("%1").arg(texto.toLongLong(), 4, 10, QLatin1Char('0')) : texto;
}

// Letter, point of sale and number: "A000100000123" as the entry panel
// stores it, or "A-0001-00000123" with separators.
std::optional<Numero> LeerConPuntoDeVenta(const QString& texto) {
    Numero n;
    n.letra = texto.left(1);
    const QString resto = texto.mid(1);
    QString punto = resto.left(4);
    QString numero = resto.mid(4);
    if (resto.contains(QLatin1Char('-'))) {
        const QStringList partes = resto.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        if (partes.size() != 2) return std::nullopt;
        punto = partes[0].trimmed();
        numero = partes[1];
    }
    n.punto = PuntoDeVenta(punto);
    if (n.letra.isEmpty() || !LeerRango(numero, n)) return std::nullopt;
    return n;
}

// The running number of a ticket or a daily close: after the last "-";
// without one, after the letter and point of sale as the entry panel stores
// them; else after the first "Z"; else the whole text.
std::optional<Numero> LeerCorrido(const QString& texto) {
    QString numero = texto;
    const int guion = texto.lastIndexOf(QLatin1Char('-'));
    const int zeta = texto.indexOf(QLatin1Char('Z'), 0, Qt::CaseInsensitive);
    if (guion >= 0)
        numero = texto.mid(guion + 1);
    else if (texto.size() > 5 && !texto.at(0).isDigit() && SoloDigitos(texto.mid(1, 4)))
        numero = texto.mid(5);
    else if (zeta >= 0)
        numero = texto.mid(zeta + 1);
    Numero n;
    if (!LeerRango(numero, n)) return std::nullopt;
    return n;
}

// Every text read; nothing when one of them does not read.
std::optional<std::vector<Numero>> LeerTodos(const QStringList& textos,
                                             const std::function<std::optional<Numero>(const QString&)>& leer) {
    std::vector<Numero> numeros;
    numeros.reserve(std::size_t(textos.size()));
    for (const QString& texto : textos) {
        std::optional<Numero> n = leer(texto);
        if (!n) return std::nullopt;
        numeros.push_back(*n);
    }
    return numeros;
}

// Lists the numbers missing between the sorted numbers of one group; gives
// how many there are. A number below the next one expected (stored twice,
// or inside a range already seen) is passed over.
qint64 ListarGrupo(QStringList& lineas, std::vector<Numero>::const_iterator desde, std::vector<Numero>::const_iterator hasta) {
    qint64 esperado = desde->desde;
    qint64 cuenta = 0;
    for (auto it = desde; it != hasta; ++it) {
        if (it->desde > esperado) {
            const qint64 ultimo = it->desde - 1;
            if (ultimo - esperado + 1 > kMaximoEnLinea)
                lineas << QStringLiteral("%1 a %2").arg(esperado).arg(ultimo);
            else
                for (qint64 n = esperado; n <= ultimo; ++n) lineas << QString::number(n);
            cuenta += ultimo - esperado + 1;
        }
        esperado = std::max(esperado, it->hasta + 1);
    }
    return cuenta;
}

QString LineaCantidad(qint64 cuenta) { return QStringLiteral("Cantidad de números faltantes: %1").arg(cuenta); }

void AvisarFormatoDistinto() {
    ui::SetMousePointer(ui::vbDefault);
    ui::MsgBox(QStringLiteral("No se puede determinar los números de comprobantes faltantes") + ui::vbCrLf +
                   QStringLiteral("debido a que los números de comprobantes no tienen todos el mismo") + ui::vbCrLf +
                   QStringLiteral("formato. Para poder usar esta función es necesario que todos los") + ui::vbCrLf +
                   QStringLiteral("comprobantes posean el mismo formato cuando se carga el número del mismo."),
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
    QFont negrita = font();
    negrita.setBold(true);
    const char* etiquetas[] = {"Tipo Comp:", "Letra Comp:"};
    for (int i = 0; i < 2; ++i) {
        lblNumero[i] = new QLabel(QString::fromUtf8(etiquetas[i]), fraNumero);
        lblNumero[i]->setObjectName(QStringLiteral("lblNumero%1").arg(i));
        lblNumero[i]->setFont(i == 0 ? negrita : font());
    }
    lblNumero[1]->setToolTip(QStringLiteral("Letra con que comienza el comprobante"));
    cboNumero->setObjectName(QStringLiteral("cboNumero"));
    cboNumero->setFont(font());
    cboNumero->setEditable(true);
    cboNumero->setInsertPolicy(QComboBox::NoInsert);
    cboNumero->setFixedWidth(182);
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    txtNumero->setFont(font());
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
        if (!txtNumero->text().isEmpty()) sql += QStringLiteral(" AND left(NroComprobante,1)=") + TextoSQL(txtNumero->text());
        sql += QStringLiteral(" ORDER BY NroComprobante");
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(sql, adocntEmpresaActual(), ado::adOpenForwardOnly);
        rs.SetActiveConnection(nullptr);
        QStringList numeros;
        for (; !rs.Eof(); rs.MoveNext()) numeros << rs(0).Value().ToText();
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
        std::optional<QStringList> lineas = QStringList();
        // Invoices, debit and credit notes and receipts (1 to 4) by point of sale.
        if (tipo >= tipocomprobante::Factura && tipo <= 4)
            lineas = ListarFaltantesPorPuntoDeVenta(*numeros);
        else if (tipo == tipocomprobante::Tique || tipo == tipocomprobante::CierreZ)
            lineas = ListarFaltantesTique(*numeros);
        if (!lineas) {
            AvisarFormatoDistinto();
            return;
        }
        lstNumero->addItems(*lineas);
        botones[kImprimir]->setEnabled(true);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("frmNroComprobante_BuscarNrosCompFaltante"));
    }
}

std::optional<QStringList> frmNroComprobante::ListarFaltantesPorPuntoDeVenta(const QStringList& textos) {
    std::optional<std::vector<Numero>> numeros = LeerTodos(textos, LeerConPuntoDeVenta);
    if (!numeros) return std::nullopt;
    std::stable_sort(numeros->begin(), numeros->end(), [](const Numero& a, const Numero& b) {
        return std::tie(a.letra, a.punto, a.desde) < std::tie(b.letra, b.punto, b.desde);
    });
    QStringList lineas;
    for (auto grupo = numeros->cbegin(); grupo != numeros->cend();) {
        const auto fin = std::find_if(grupo, numeros->cend(),
                                      [&](const Numero& n) { return n.letra != grupo->letra || n.punto != grupo->punto; });
        const qint64 cuenta = ListarGrupo(lineas, grupo, fin);
        // A group followed by another is closed with its lines, even without
        // missing numbers; the last one only when it misses some.
        if (fin != numeros->cend() || cuenta > 0)
            lineas << QStringLiteral("Punto de venta: ") + grupo->punto << LineaCantidad(cuenta);
        if (fin != numeros->cend()) lineas << QString(55, QLatin1Char('-'));
        grupo = fin;
    }
    return lineas;
}

std::optional<QStringList> frmNroComprobante::ListarFaltantesTique(const QStringList& textos) {
    std::optional<std::vector<Numero>> numeros = LeerTodos(textos, LeerCorrido);
    if (!numeros) return std::nullopt;
    std::stable_sort(numeros->begin(), numeros->end(), [](const Numero& a, const Numero& b) { return a.desde < b.desde; });
    QStringList lineas;
    const qint64 cuenta = ListarGrupo(lineas, numeros->cbegin(), numeros->cend());
    if (cuenta > 0) lineas << LineaCantidad(cuenta);
    return lineas;
}

// In twips, the list in columns from the top down and left to right, at most
// ten on a page; a new page starts its first column at its top. Columns stand
// 1000 twips apart, further where a column's widest line needs it, so that no
// line runs into the next column.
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
        const double alto = pr.TextHeight(QStringLiteral("0"));
        const double paso = std::round(2 * alto);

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
        double tope = pr.CurrentY();
        pr.SetFontBold(false);

        // A column takes lines while the next one still leaves a line step
        // above the bottom of the page.
        const auto capacidad = [&](double desde) {
            int lineasEnColumna = 0;
            for (double y = desde; lineasEnColumna == 0 || pr.ScaleHeight() > y + paso; y += alto) ++lineasEnColumna;
            return lineasEnColumna;
        };
        double x = 5;
        int numeroColumna = 1;
        for (int primera = 0; primera < lineas.size();) {
            const QStringList columna = lineas.mid(primera, capacidad(tope));
            double ancho = 0;
            for (const QString& linea : columna) ancho = std::max(ancho, pr.TextWidth(linea));
            if (numeroColumna > 10 || (numeroColumna > 1 && x + ancho > pr.ScaleWidth())) {
                pr.NewPage();
                tope = 0;
                numeroColumna = 1;
                x = 5;
                continue;
            }
            pr.SetCurrentY(tope);
            for (const QString& linea : columna) {
                pr.SetCurrentX(x);
                pr.Print(linea);
            }
            primera += int(columna.size());
            x += std::max(1000.0, ancho + 200);
            ++numeroColumna;
        }
        pr.EndDoc();
    } catch (const com::Error& e) {
        pr.KillDoc();
        MostrarMensajeError(e, QStringLiteral("ImprimirNrosFaltantes"));
    }
}

}  // namespace qolta
