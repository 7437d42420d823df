#include "exports/frmexportciti.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "exports/citi.h"
#include "exports/citiconversiones.h"
#include "exports/citiregistros.h"
#include "exports/frmdatoscompletos.h"
#include "shell/ayudantes.h"
#include "shell/destinos.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/mensajeerror.h"
#include "shell/periodo.h"
#include "shell/tiposdecomprobantesafip.h"
#include "shell/variables.h"
#include "ui/dirlistbox.h"
#include "ui/drivelistbox.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {

// The five writers of one run: created by its first step, released when it
// ends, so that nothing of a run reaches the next one.
struct frmExportCiti::Registros {
    CITIRG3685 cabecera;
    CITIVentas ventas;
    CITIAlicuotasVentas alicuotasVentas;
    CITICompras compras;
    CITIAlicuotasCompras alicuotasCompras;
};

namespace {

const QString kTituloObligatorio = QStringLiteral("Dato obligagorio");
// The export's name: the title of its question, its notices and its end.
const QString kTituloExportacion = QStringLiteral("Exportación compras y ventas");

// The identity checks: customers or suppliers whose document type or CUIT is
// missing, among those whose VAT position exists.
const QString kSqlClientes = QStringLiteral("SELECT idCliente,razonSocial,descripcion,cuit,'' FROM clientes,tiposdeIVA WHERE ") +
                             QStringLiteral(" clientes.posicioniva=tiposdeiva.idiva  ") +
                             QStringLiteral(" AND (isnull(IdDocumento) or (isnull(cuit) or cuit=''))");
const QString kSqlProveedores =
    QStringLiteral("SELECT idProveedor,razonSocial,descripcion,cuit,'' FROM proveedores,tiposdeIVA WHERE ") +
    QStringLiteral(" proveedores.posicioniva=tiposdeiva.idiva AND  ") +
    QStringLiteral(" (isnull(IdDocumento) or (isnull(cuit) or cuit=''))");

}  // namespace

frmExportCiti::frmExportCiti()
    : ui::Formulario(QStringLiteral("frmExportCiti")),
      tlb(new QToolBar(this)),
      fraExport(new QGroupBox(QStringLiteral("Ubicación archivo"), this)),
      drvExport(new ui::DriveListBox(fraExport)),
      dirExport(new ui::DirListBox(fraExport)),
      cbo(new QComboBox(this)),
      chk(new QCheckBox(QStringLiteral("Prorratear crédito fiscal computable global"), this)),
      Frame1(new QGroupBox(QStringLiteral("Advertencias"), this)),
      lst(new QListWidget(Frame1)) {
    VentanaDeBordeFijo(*this, QStringLiteral("Informe de Compras y Ventas"));
    CrearBarra(*tlb, botones_, {"Exportar", "Salir"}, [this](int indice) { tlb_ButtonClick(indice); });

    lblExport[0] = new QLabel(QStringLiteral("Período:"), this);
    lblExport[0]->setObjectName(QStringLiteral("lblExport0"));
    txtExport[0] = new QLineEdit(this);
    txtExport[0]->setObjectName(QStringLiteral("txtExport0"));
    txtExport[0]->setToolTip(QStringLiteral("Período que se toma como base para la generación del informe"));

    fraExport->setObjectName(QStringLiteral("fraExport"));
    drvExport->setObjectName(QStringLiteral("drvExport"));
    dirExport->setObjectName(QStringLiteral("dirExport"));
    connect(drvExport, &ui::DriveListBox::Change, this, [this](const QString& unidad) {
        try {
            dirExport->SetPath(unidad);
        } catch (const com::Error& e) {
            MostrarMensajeError(e, QStringLiteral("frmExportCITI_drvExport"));
        }
    });

    fraExportNota[1] = new QGroupBox(QStringLiteral("Presentación"), fraExport);
    fraExportNota[1]->setObjectName(QStringLiteral("fraExportNota1"));
    const char* opciones[] = {"Original", "Rectificativa"};
    for (int i = 0; i < 2; ++i) {
        opt[i] = new QRadioButton(QString::fromUtf8(opciones[i]), fraExportNota[1]);
        opt[i]->setObjectName(QStringLiteral("opt%1").arg(i));
        connect(opt[i], &QRadioButton::clicked, this, [this, i] { opt_Click(i); });
    }
    opt[0]->setChecked(true);
    cbo->setParent(fraExportNota[1]);
    cbo->setObjectName(QStringLiteral("cbo"));
    for (int n = 1; n <= 10; ++n) cbo->addItem(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    cbo->setCurrentIndex(-1);
    cbo->setVisible(false);
    auto* presentacion = new QHBoxLayout(fraExportNota[1]);
    presentacion->addWidget(opt[0]);
    presentacion->addWidget(opt[1]);
    presentacion->addWidget(cbo);
    presentacion->addStretch(1);

    fraExportNota[0] = new QGroupBox(QStringLiteral("Credito Fiscal Computable"), fraExport);
    fraExportNota[0]->setObjectName(QStringLiteral("fraExportNota0"));
    chk->setParent(fraExportNota[0]);
    chk->setObjectName(QStringLiteral("chk"));
    (new QVBoxLayout(fraExportNota[0]))->addWidget(chk);

    auto* ubicacion = new QVBoxLayout(fraExport);
    ubicacion->addWidget(drvExport);
    ubicacion->addWidget(dirExport, 1);
    ubicacion->addWidget(fraExportNota[1]);
    ubicacion->addWidget(fraExportNota[0]);

    Frame1->setObjectName(QStringLiteral("Frame1"));
    lst->setObjectName(QStringLiteral("lst"));
    (new QVBoxLayout(Frame1))->addWidget(lst);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(lblExport[0]);
    periodo->addWidget(txtExport[0]);
    periodo->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(6, 4, 6, 6);
    cuerpo->addLayout(periodo);
    cuerpo->addWidget(fraExport, 2);
    cuerpo->addWidget(Frame1, 1);
    layout->addLayout(cuerpo, 1);
    setFixedSize(460, 560);
}

frmExportCiti::~frmExportCiti() = default;

void frmExportCiti::Load() {
    // Shown modal, it still belongs to the company it opened for.
    VincularAEmpresa(*this);
    CentrarFormulario(*this);
    CargarImagenesBarra(botones_, {"exportar", "salir"});
    ui::SetMousePointer(ui::vbDefault);
}

void frmExportCiti::PeriodoVentas(const QString& periodo) { txtExport[0]->setText(periodo); }

// The chosen sequence stays chosen while the list is hidden.
void frmExportCiti::opt_Click(int indice) { cbo->setVisible(indice == 1); }

void frmExportCiti::tlb_ButtonClick(int indice) {
    if (indice != 2) {
        Descargar();
        return;
    }
    // The run reads and files the current company: from a window left on
    // another, nothing.
    if (!EmpresaDeVentanaVigente(*this)) return;
    if (!DatosCorrectos()) return;
    // One read of the company serves the whole run: the names approved,
    // the files written and the header.
    if (!LeerEmpresaDeLaCorrida()) return;
    struct FinDeCorrida {
        std::optional<EmpresaLeida>& empresa;
        ~FinDeCorrida() { empresa.reset(); }
    } fin{empresa_};
    // The files are settled before the user is sent to complete any data.
    if (!AprobarDestinos(ArchivosCITI(UbicacionArchivos()), kTituloExportacion)) return;
    // The run goes on whatever the completion windows left.
    DatosClientesCompletos();
    DatosProveedoresCompletos();
    GestionarExportacionComprasYVentas();
}

bool frmExportCiti::LeerEmpresaDeLaCorrida() {
    try {
        const EmpresaLeida actual = EmpresaActualLeida();
        const CambioDeEmpresa cambio = ComprobarEmpresaLeida(actual, adocntEmpresas());
        if (cambio.estado != CambioDeEmpresa::Misma) {
            ui::MsgBox(cambio.Descripcion(actual) + ui::vbCrLf + QStringLiteral("No se generó ningún archivo."), ui::vbInformation,
                       kTituloExportacion);
            return false;
        }
        empresa_ = cambio.ahora;
        return true;
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("GestionarExportacionComprasYVentas"));
        return false;
    }
}

QString frmExportCiti::Cuit() const { return empresa_ ? empresa_->cuit.value_or(QString()) : EmpresaActual().cuit; }

// A period that does not read "mm-aaaa" would name the files and fill the
// header with whatever its conversion made of it: it is refused as a
// missing one.
bool frmExportCiti::DatosCorrectos() {
    if (!EsPeriodo(txtExport[0]->text())) {
        ui::MsgBox(QStringLiteral("El período a exportar es un dato obligatorio.") + ui::vbCrLf +
                       QStringLiteral("Por favor ingrese el período a exportar."),
                   ui::vbInformation, kTituloObligatorio);
        txtExport[0]->setFocus();
        return false;
    }
    if (opt[1]->isChecked() && cbo->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Si la presentación es rectificativa es necesario .") + ui::vbCrLf +
                       QStringLiteral("informar la secuencia correspondiente."),
                   ui::vbInformation, kTituloObligatorio);
        cbo->setFocus();
        return false;
    }
    return true;
}

bool frmExportCiti::DatosClientesCompletos() { return DatosCompletos(true); }

bool frmExportCiti::DatosProveedoresCompletos() { return DatosCompletos(false); }

bool frmExportCiti::DatosCompletos(bool clientes) {
    try {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(clientes ? kSqlClientes : kSqlProveedores, ConexionDeVentana(*this), ado::adOpenStatic);
        rs.SetActiveConnection(nullptr);
        if (rs.Eof()) return true;
        ui::MsgBox(clientes ? QStringLiteral("Existen datos de Clientes incompletos, es probable que la generación de archivo de "
                                             "exportación contenga errores. Por favor verifique la información de cada cliente.")
                            : QStringLiteral("Existen datos de Provedores incompletos, es probable que la generación de archivo de "
                                             "exportación contenga errores. Por favor verifique la información de cada Proveedor."),
                   ui::vbInformation, QStringLiteral("Datos incompletos"));
        frmDatosCompletos& datos = ui::Ventana<frmDatosCompletos>::Instancia();
        datos.MostrarClientes(clientes);
        datos.MostrarDatosImcompletos(rs);
        ui::MostrarModal(datos);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, clientes ? QStringLiteral("DatosClientesCompletos") : QStringLiteral("DatosProveedoresCompletos"));
    }
    return false;
}

QString frmExportCiti::PeriodoAAAAMM() const {
    const QString periodo = txtExport[0]->text();
    return periodo.mid(3, 4) + periodo.left(2);
}

QString frmExportCiti::UbicacionArchivos() const {
    QString carpeta = dirExport->Path();
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    return carpeta + PeriodoAAAAMM() + QLatin1Char('_') + Cuit();
}

// A failed run closes its files at once, so that nothing of it is left open
// until the window closes; the writers then put nothing more in place.
void frmExportCiti::GestionarExportacionComprasYVentas() {
    try {
        if (!registros_) registros_ = std::make_unique<Registros>();
        if (!tipos_) tipos_ = std::make_unique<TiposDeComprobantesAFIP>();
        Registros& r = *registros_;
        const QString prefijo = UbicacionArchivos();
        r.cabecera.EstablecerUbicacion(prefijo);
        r.ventas.EstablecerUbicacion(prefijo);
        r.alicuotasVentas.EstablecerUbicacion(prefijo);
        r.compras.EstablecerUbicacion(prefijo);
        r.alicuotasCompras.EstablecerUbicacion(prefijo);

        const QString periodo = txtExport[0]->text();
        lst->clear();
        ExportarVentas(periodo, *tipos_, r.ventas, r.alicuotasVentas);
        lst->clear();
        ExportarCompras(periodo, chk->isChecked(), *tipos_, r.compras, r.alicuotasCompras);
        GenerarCabecera();
        // All five files or none: a refused line in any of them, or a file
        // that cannot be written (a full disk), keeps the earlier files of
        // this period as they were.
        RegistroCITI::GuardarArchivos({&r.alicuotasVentas, &r.ventas, &r.alicuotasCompras, &r.compras, &r.cabecera});
        ui::MsgBox(QStringLiteral("El proceso de exportación finalizó. "), ui::vbInformation, kTituloExportacion);
        registros_.reset();
    } catch (const com::Error& e) {
        // Refused lines are the data's, not a fault of the program: the user
        // is told what to correct, and the warnings list names every line.
        const bool rechazados = e.Number() == com::err::RenglonesRechazados && registros_;
        const QList<ProblemaCITI> problemas = rechazados ? Problemas() : QList<ProblemaCITI>();
        registros_.reset();
        if (problemas.isEmpty()) {
            MostrarMensajeError(e, QStringLiteral("GestionarExportacionComprasYVentas"));
            return;
        }
        lst->addItems(RenglonesRechazadosCITI(problemas));
        ui::MsgBox(AvisoDeRechazoCITI(problemas, QFileInfo(UbicacionArchivos()).fileName()), ui::vbInformation, kTituloExportacion);
    }
}

// In the order the run writes them; linked writers share their faults.
QList<ProblemaCITI> frmExportCiti::Problemas() const {
    const Registros& r = *registros_;
    return RegistroCITI::ProblemasDe({&r.ventas, &r.alicuotasVentas, &r.compras, &r.alicuotasCompras, &r.cabecera});
}

void frmExportCiti::GenerarCabecera() {
    Registros& r = *registros_;
    CITIRG3685& cabecera = r.cabecera;
    const QString cero = FormatearImporte(0);
    cabecera.CUIT(Cuit());
    cabecera.periodo(PeriodoAAAAMM());
    cabecera.Secuencia(opt[0]->isChecked() ? QStringLiteral("00") : cbo->currentText());
    cabecera.SinMovimiento(r.compras.SinMovimientos() && r.ventas.SinMovimientos() ? QStringLiteral("S") : QStringLiteral("N"));
    // The window's prorating box changes only the purchase records.
    cabecera.ProrratearCFC(QStringLiteral("N"));
    cabecera.CFCGlobaloPorComp(QStringLiteral(" "));
    cabecera.ImporteCFCGlobal(cero);
    cabecera.ImporteCFCAsigDirecta(cero);
    cabecera.ImporteCFCPorProrateo(cero);
    cabecera.ImporteCFnoCGlobal(cero);
    cabecera.CFCContribSegSocOtros(cero);
    cabecera.CFCSegSocOtros(cero);
    cabecera.AgregarRenglon();
}

}  // namespace qolta
