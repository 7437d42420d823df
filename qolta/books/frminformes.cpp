#include "books/frminformes.h"

#include "books/declaracionjurada.h"
#include "books/frmivaporcliente.h"
#include "books/frmingbrutos.h"
#include "books/frmlibroiva.h"
#include "books/frmtotalesxletra.h"
#include "com/error.h"
#include "com/errors.h"
#include "exports/frmexportpercep.h"
#include "exports/frmexportciti.h"
#include "shell/ayudantes.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/listados.h"
#include "shell/mensajeerror.h"
#include "shell/servicios.h"
#include "shell/variables.h"
#include "ui/commondialog.h"
#include "ui/dtpicker.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"
#include "vouchers/frmnrocomprobante.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {
namespace {

const QString kEtiqueta = QStringLiteral("frmImformes-btnInformes_Click");
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

// An option's click: whether each action button acts for it, and the display
// format of each picker (nullptr: the picker is disabled). A button is enabled
// exactly when the option has that action, whatever option was chosen
// before: an enabled button always does something, and one that the option
// can use is never left disabled by an earlier choice.
struct Habilitacion {
    bool mostrar;
    bool imprimir;
    const char* fechaInicial;
    const char* fechaFinal;
};

constexpr Habilitacion kLibroBorrador{true, true, "dd/MM/yyyy", "dd/MM/yyyy"};
constexpr Habilitacion kPorMeses{true, true, "MM/yyyy", "MM/yyyy"};
constexpr Habilitacion kSinFechas{true, true, nullptr, nullptr};
// The missing numbers and the two exports: a window that prints nothing
// here (the missing numbers print from their own window, the exports write
// files).
constexpr Habilitacion kSinImpresion{true, false, nullptr, nullptr};

// By option index.
constexpr Habilitacion kHabilitacion[frmInformes::kOpciones] = {
    kLibroBorrador,                    // 0 draft purchases book
    kLibroBorrador,                    // 1 draft sales book
    kPorMeses,                         // 2 sales per province
    kPorMeses,                         // 3 purchases per province
    {false, true, "yyyy", nullptr},    // 4 VAT sworn statement: printed only
    kSinFechas,                        // 5 sales book
    kSinFechas,                        // 6 purchases book
    kSinImpresion,                     // 7 missing sales numbers
    kSinFechas,                        // 8 VAT by customer category
    kSinImpresion,                     // 9 CITI export
    kSinImpresion,                     // 10 perceptions export
    kSinFechas,                        // 11 purchase totals by letter
    kSinFechas,                        // 12 sales totals by letter
    kPorMeses,                         // 13 supplier ranking
    kSinFechas,                        // 14 gross-income perceptions
    kSinFechas,                        // 15 VAT perceptions
    kSinFechas,                        // 16 purchase totals by rate
    kSinFechas,                        // 17 sales totals by rate
};

// Captions by index, with their access letters, and the order and groups
// (separated by a line) in which they are laid out.
const char* const kTitulos[frmInformes::kOpciones] = {
    "Borrador Libro de IVA Com&pras",
    "Borr&ador Libro de IVA Ventas",
    "Ve&ntas por Provincias y Ctas. de Imputación",
    "Co&mpras por Provincias y Ctas. de Imputación",
    "Declaración &Jurada de IVA",
    "Li&bro de IVA Ventas",
    "&Libro de IVA Compras",
    "Nº &de comprobantes de venta faltantes",
    "Montos de IVA por categoría de cliente",
    "Informar Compras y Ventas - RG3685",
    "Exportar percepciones/retenciones",
    "Total de NG e IVA compra por letra de comprobante",
    "Total de NG e IVA venta por letra de comprobante",
    "Ranking de proveedores",
    "Listado de percepciones ingresos brutos",
    "Listado de percepciones de IVA",
    "Total de NG e IVA compra por tasa de IVA",
    "Total de NG e IVA venta por tasa de IVA",
};
constexpr int kLinea = -1;
constexpr int kOrden[] = {
    0, 1, kLinea,
    6, 5, kLinea,
    3, 2, kLinea,
    14, 15, kLinea,
    11, 12, 16, 17, kLinea,
    4, kLinea,
    7, 8, 13, kLinea,
    9, 10,
};

// The design's measures are twips; the screen's pixels follow its resolution.
int Pixeles(const QWidget& w, int twips) { return twips * w.logicalDpiX() / 1440; }

}  // namespace

frmInformes::frmInformes() : ui::Formulario(QStringLiteral("frmInformes")) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    LetraDeVentana(*this);
    // F1 opens the help wherever the focus is.
    SetKeyPreview(true);

    tlb = new QToolBar(this);
    CrearBarra(*tlb, botones_, {"Mostrar", "Imprimir", "Ayuda", "Salir"}, [this](int indice) { tlb_ButtonClick(indice); });

    fraInformes[1] = new QGroupBox(QStringLiteral("Informes:"), this);
    auto* opciones = new QVBoxLayout(fraInformes[1]);
    opciones->setSpacing(2);
    for (int i = 0; i < kOpciones; ++i) {
        optInformes[i] = new QRadioButton(QString::fromUtf8(kTitulos[i]), fraInformes[1]);
        optInformes[i]->setObjectName(QStringLiteral("optInformes%1").arg(i));
        connect(optInformes[i], &QRadioButton::clicked, this, [this, i] { optInformes_Click(i); });
    }
    for (int i : kOrden) {
        if (i != kLinea) {
            opciones->addWidget(optInformes[i]);
            continue;
        }
        auto* linea = new QFrame(fraInformes[1]);
        linea->setObjectName(QStringLiteral("lneInformes"));
        linea->setFrameShape(QFrame::HLine);
        linea->setFrameShadow(QFrame::Sunken);
        opciones->addWidget(linea);
    }

    fraInformes[0] = new QGroupBox(QStringLiteral("Datos del Informe:"), this);
    const char* etiquetas[] = {"Período:", "&Fecha Inicial:", "Fec&ha Final:", "Fuente informe:"};
    for (int i = 0; i < 4; ++i) {
        lblInformes[i] = new QLabel(QString::fromUtf8(etiquetas[i]), fraInformes[0]);
        lblInformes[i]->setObjectName(QStringLiteral("lblInformes%1").arg(i));
        if (i < 3) {
            QFont negrita = lblInformes[i]->font();
            negrita.setBold(true);
            lblInformes[i]->setFont(negrita);
        }
    }
    txtInformes = new QLineEdit(fraInformes[0]);
    txtInformes->setObjectName(QStringLiteral("txtInformes"));
    txtInformes->setToolTip(QStringLiteral("Período que se toma como base para la generación del informe"));
    const char* ayudasFecha[] = {"Seleccionar el período inicial para la confección del informe",
                                 "Seleccionar el período final para la confección del informe"};
    for (int i = 0; i < 2; ++i) {
        dteInformes[i] = new ui::DTPicker(fraInformes[0]);
        dteInformes[i]->setObjectName(QStringLiteral("dteInformes%1").arg(i));
        dteInformes[i]->SetCustomFormat(kFormatoFecha);
        dteInformes[i]->setToolTip(QString::fromUtf8(ayudasFecha[i]));
        lblInformes[i + 1]->setBuddy(dteInformes[i]);
    }
    const char* casillas[] = {"&Configurar Impresora", "Impre&sora matricial", "Discriminar el IVA en columnas diferentes"};
    for (int i = 0; i < 3; ++i) {
        chkInformes[i] = new QCheckBox(QString::fromUtf8(casillas[i]), fraInformes[0]);
        chkInformes[i]->setObjectName(QStringLiteral("chkInformes%1").arg(i));
    }
    chkInformes[0]->setToolTip(QStringLiteral("Opciones de Impresión"));
    chkInformes[1]->setToolTip(QStringLiteral("Optimiza el listado para que se imprima en una impresora matricial"));
    chkInformes[1]->setChecked(true);
    txtFuente = new QLineEdit(fraInformes[0]);
    txtFuente->setObjectName(QStringLiteral("txtFuente"));
    txtFuente->setToolTip(QStringLiteral("Fuente que se quiere utilizar para imprimir el cuerpo del informe"));

    auto* datos = new QFormLayout(fraInformes[0]);
    datos->addRow(lblInformes[0], txtInformes);
    datos->addRow(lblInformes[1], dteInformes[0]);
    datos->addRow(lblInformes[2], dteInformes[1]);
    datos->addRow(chkInformes[0]);
    datos->addRow(chkInformes[1]);
    datos->addRow(lblInformes[3], txtFuente);
    datos->addRow(chkInformes[2]);

    staInformes = new QStatusBar(this);
    staInformes->setObjectName(QStringLiteral("staInformes"));
    staInformes->setSizeGripEnabled(false);
    RelojEnBarraDeEstado(*staInformes, false);

    // The options on the left, the report's data beside them.
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(fraInformes[0]);
    derecha->addStretch(1);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(8, 4, 8, 4);
    cuerpo->addWidget(fraInformes[1]);
    cuerpo->addLayout(derecha, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    layout->addLayout(cuerpo, 1);
    layout->addWidget(staInformes);
    setFixedSize(sizeHint().expandedTo(QSize(Pixeles(*this, 8565), Pixeles(*this, 8805))));
}

QString frmInformes::Periodo() const { return txtInformes->text(); }
com::DateTime frmInformes::FechaInicial() const { return dteInformes[0]->Value(); }
com::DateTime frmInformes::FechaFinal() const { return dteInformes[1]->Value(); }
bool frmInformes::ImpresionEnMatricial() const { return chkInformes[1]->checkState() != Qt::Unchecked; }
QString frmInformes::FuenteInforme() const { return txtFuente->text(); }

void frmInformes::Load() {
    // Its period and the windows it opens are this company's.
    empresa_ = VincularAEmpresa(*this);
    setWindowTitle(QStringLiteral("Informes - Empresa: ") + NombreAbreviado(EmpresaActual().razonSocial, 30));
    txtInformes->setText(EmpresaActual().periodo);
    // The pickers start on the open period's first and last day, the range
    // of its draft books.
    if (const auto inicio = com::DateTime::Parse(EmpresaActual().periodo)) {
        dteInformes[0]->SetValue(*inicio);
        dteInformes[1]->SetValue(com::DateTime(inicio->Date().addMonths(1).addDays(-1)));
    }
    CentrarFormulario(*this);
    CargarImagenesBarra();
    ui::SetMousePointer(ui::vbDefault);
}

void frmInformes::Paint() { ui::SetMousePointer(ui::vbDefault); }

bool frmInformes::KeyUp(QKeyEvent& evento) {
    if (evento.key() != Qt::Key_F1) return false;
    ui::MostrarAyuda(QStringLiteral("informes.html"));
    return true;
}

void frmInformes::CargarImagenesBarra() { qolta::CargarImagenesBarra(botones_, {"mostrar", "imprimir", "ayuda", "salir"}); }

void frmInformes::RestablecerFechas() {
    for (ui::DTPicker* fecha : dteInformes) {
        fecha->setEnabled(true);
        fecha->SetCustomFormat(kFormatoFecha);
    }
}

void frmInformes::optInformes_Click(int indice) {
    RestablecerFechas();
    const Habilitacion& h = kHabilitacion[indice];
    botones_[2]->setEnabled(h.mostrar);
    botones_[3]->setEnabled(h.imprimir);
    const char* formatos[] = {h.fechaInicial, h.fechaFinal};
    for (int i = 0; i < 2; ++i) {
        dteInformes[i]->setEnabled(formatos[i] != nullptr);
        if (formatos[i]) dteInformes[i]->SetCustomFormat(QLatin1String(formatos[i]));
    }
    chkInformes[2]->setEnabled(indice == 0 || indice == 1 || indice == 5 || indice == 6);
}

void frmInformes::tlb_ButtonClick(int indice) {
    switch (indice) {
        case 4: ui::MostrarAyuda(QStringLiteral("informes.html")); return;
        case 5: Descargar(); return;
        case 2:
        case 3: break;
        default: return;
    }
    if (!empresa_->Confirmar()) return;
    const bool imprimir = indice == 3;
    try {
        if (txtInformes->text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Ingrese el período del cual desea consultar los datos"), ui::vbInformation,
                       QStringLiteral("Período inexistente"));
            return;
        }
        // The toolbar takes no focus: a date may still be being typed.
        for (ui::DTPicker* fecha : dteInformes)
            if (!FechaTecleadaCorrecta(*fecha)) return;
        if (imprimir && chkInformes[0]->checkState() != Qt::Unchecked) {
            // The shared dialog raises on a cancel only while asked to; the
            // other windows rely on its not doing so.
            ui::CommonDialog& dialogo = Principal().cmdImportar();
            const bool antes = dialogo.CancelError();
            dialogo.SetCancelError(true);
            try {
                dialogo.ShowPrinter();
            } catch (const com::Error&) {
                dialogo.SetCancelError(antes);
                throw;
            }
            dialogo.SetCancelError(antes);
        }
        QList<QAbstractButton*> opciones;
        for (QRadioButton* opcion : optInformes) opciones << opcion;
        Despachar(OpcionSeleccionada(opciones), imprimir);
    } catch (const com::Error& e) {
        if (e.Number() != com::err::CancelError) MostrarMensajeError(e, kEtiqueta);
    }
}

// The selected option (-1: none, which does nothing) with "Mostrar" or
// "Imprimir". Options 7, 9 and 10 have no "Imprimir" (it is disabled while
// one of them is chosen).
void frmInformes::Despachar(int opcion, bool imprimir) {
    switch (opcion) {
        case 0: LibroIva(1, imprimir); break;
        case 1: LibroIva(2, imprimir); break;
        case 6: LibroIva(3, imprimir); break;
        case 4:
            if (imprimir) ImprimirDeclaracionJurada();
            break;
        case 5: LibroIva(4, imprimir); break;
        case 3: PorProvincias(5, imprimir); break;
        case 2: PorProvincias(6, imprimir); break;
        case 7:
            if (imprimir) break;
            ui::MostrarModal(ui::Ventana<frmNroComprobante>::Instancia());
            break;
        case 8: IVAPorCliente(imprimir); break;
        case 10:
            if (imprimir) break;
            ui::Ventana<frmExportPercep>::Instancia().PeriodoVentas(Periodo());
            ui::MostrarModal(ui::Ventana<frmExportPercep>::Instancia());
            break;
        case 9: {
            if (imprimir) break;
            frmExportCiti& exportacion = ui::Ventana<frmExportCiti>::Instancia();
            exportacion.PeriodoVentas(Periodo());
            ui::MostrarModal(exportacion);
            break;
        }
        case 11:
        case 12: TotalesXLetra(opcion == 11, imprimir); break;
        case 13: MostrarRankingProveedores(); break;
        case 14: MostrarListadoPercepciones(true); break;
        case 15: MostrarListadoPercepciones(false); break;
        // The per-rate listings print from the engine's preview, whichever
        // button asked for them.
        case 16: MostrarTotalesPorAlicuota(true); break;
        case 17: MostrarTotalesPorAlicuota(false); break;
        default: break;
    }
}

// The per-province window takes the pickers' full dates; only their months count.
void frmInformes::PorProvincias(int tipo, bool imprimir) {
    frmIngBrutos& ventana = ui::Ventana<frmIngBrutos>::Instancia();
    ventana.TipoDeInforme(tipo);
    ventana.FechaInicial(dteInformes[0]->Format(kFormatoFecha));
    ventana.FechaFinal(dteInformes[1]->Format(kFormatoFecha));
    if (imprimir) {
        ventana.ImprimirInforme();
        return;
    }
    ventana.MostrarInforme();
    ventana.Mostrar();
}

// Kinds 1 and 2 are the drafts, between the two pickers' dates; 3 and 4 the
// books of the period box.
void frmInformes::LibroIva(int tipo, bool imprimir) {
    frmLibroIva& libro = ui::Ventana<frmLibroIva>::Instancia();
    libro.TipoDeInforme(tipo);
    if (tipo == 1 || tipo == 2) {
        libro.FechaInicial(dteInformes[0]->Format(QStringLiteral("dd/MM/yyyy")));
        libro.FechaFinal(dteInformes[1]->Format(QStringLiteral("dd/MM/yyyy")));
    }
    libro.DiscriminarIVAenColumnas(chkInformes[2]->checkState() != Qt::Unchecked);
    // The book prints through its own print action (template, preview and
    // folio counters) without being shown.
    if (imprimir) {
        libro.ImprimirInforme();
        return;
    }
    libro.MostrarInforme();
    libro.Mostrar();
}

// Both books of the first picker's year and their differences, on the printer.
void frmInformes::ImprimirDeclaracionJurada() {
    ui::RelojArena reloj;
    DeclaracionJurada dj;
    dj.SetAñoComprobantes(dteInformes[0]->Value().Date().year());
    dj.SetEmpresa(EmpresaActual().razonSocial);
    dj.SetImpresoraMatricial(chkInformes[1]->checkState() != Qt::Unchecked);
    dj.ImprimirDeclaracionJurada();
}

// The printout goes without showing the window, also for a period without
// sales (the search reports it; the empty grid is printed).
void frmInformes::IVAPorCliente(bool imprimir) {
    frmIVAPorCliente& ventana = ui::Ventana<frmIVAPorCliente>::Instancia();
    ventana.PeriodoEmpresa(Periodo());
    ventana.BuscarMontosIVA();
    if (imprimir)
        ventana.ImprimirMontosIVA();
    else
        ventana.Mostrar();
}

// The printout is the window's own page, printed without showing it; a
// period without net taxed amounts has nothing to print, and says so.
void frmInformes::TotalesXLetra(bool compra, bool imprimir) {
    frmTotalesXLetra& ventana = ui::Ventana<frmTotalesXLetra>::Instancia();
    ventana.Compra(compra);
    ventana.IdEmpresa(EmpresaActual().codigo);
    ventana.PeriodoEmpresa(Periodo());
    ventana.NombreEmpresa(EmpresaActual().razonSocial);
    ventana.BuscarTotalesXLetra();
    if (!imprimir) {
        ventana.Mostrar();
        return;
    }
    if (!ventana.HayTotales()) {
        AvisarSinDatosParaImprimir();
        return;
    }
    ventana.ImprimirTotalesXLetra();
}

// A range that runs backwards lists nothing: the template's empty answer
// goes to the error reporter like any other.
void frmInformes::MostrarRankingProveedores() {
    EjecutarPlantilla(QStringLiteral("rankingproveedores"), {{QStringLiteral("IVA"), &ConexionDeVentana(*this)}},
                    {{QStringLiteral("EMPRESA"), EmpresaActual().razonSocial},
                     {QStringLiteral("PERIODODESDE"), dteInformes[0]->Format(QStringLiteral("MM/yyyy"))},
                     {QStringLiteral("PERIODOHASTA"), dteInformes[1]->Format(QStringLiteral("MM/yyyy"))}});
}

void frmInformes::MostrarListadoPercepciones(bool ingresosBrutos) {
    EjecutarPlantilla(ingresosBrutos ? QStringLiteral("percepcionesIB") : QStringLiteral("percepcionesIVA"),
                    {{QStringLiteral("GESTION"), &ConexionDeVentana(*this)}, {QStringLiteral("EMPRESA"), &adocntEmpresas()}},
                    {{QStringLiteral("IDEMPRESA"), EmpresaActual().codigo}, {QStringLiteral("PERIODO"), Periodo()}});
}

// The period goes as "mm-yyyy": a text that names no month is refused here
// rather than listing nothing.
void frmInformes::MostrarTotalesPorAlicuota(bool compras) {
    const auto mes = com::DateTime::Parse(Periodo());
    if (!mes) {
        ui::MsgBox(QStringLiteral("El período ingresado no es un mes válido.") + ui::vbCrLf +
                       QStringLiteral("Ingréselo como mm-aaaa, por ejemplo 03-2024."),
                   ui::vbInformation, QStringLiteral("Período incorrecto"));
        return;
    }
    EjecutarPlantilla(compras ? QStringLiteral("comprasporalicuota") : QStringLiteral("ventasporalicuota"),
                    {{QStringLiteral("IVA"), &ConexionDeVentana(*this)}},
                    {{QStringLiteral("EMPRESA"), EmpresaActual().razonSocial},
                     {QStringLiteral("PERIODO"), mes->Date().toString(QStringLiteral("MM-yyyy"))}});
}

}  // namespace qolta
