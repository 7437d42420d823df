#include "app/frmprincipal.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmabmempresa.h"
#include "app/registrarventanas.h"
#include "books/frminformes.h"
#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"
#include "maintenance/frmconfig.h"
#include "maintenance/restosrestauracion.h"
#include "pelmora/actividadesabm.h"
#include "pelmora/compactar.h"
#include "report/reportengine.h"
#include "settings/settings.h"
#include "shell/archivosempresa.h"
#include "shell/avisos.h"
#include "shell/ayudantes.h"
#include "shell/codigosdados.h"
#include "shell/conexionempresa.h"
#include "shell/consultasql.h"
#include "shell/esquema.h"
#include "shell/iconos.h"
#include "shell/mensajeerror.h"
#include "shell/pasosesquema.h"
#include "shell/periodo.h"
#include "shell/variables.h"
#include "tessel/beegrid.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"
#include "vouchers/frmivacompras.h"
#include "vouchers/frmivaventas.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>


namespace qolta {
namespace {

const QString kProveedor = QStringLiteral("Microsoft.JET.OLEDB.4.0");
const QString kApp = QStringLiteral("QOLTA");
const QString kBase = QStringLiteral("Base");

constexpr std::int32_t kBlanco = 0xFFFFFF;
constexpr std::int32_t kNegro = 0;
constexpr std::int32_t kAzul = 0xFF0000;  // blue in the platform's colour numbers
constexpr int kLadoIcono = 32;


QString Texto(const QString& s) { return QString(s).replace(QLatin1Char('\''), QLatin1String("''")); }

// A file made before codes were kept for good takes their mark now. One that
// cannot take it now (another program writing to it, a read-only folder)
// numbers as before and is tried again at its next opening.
void AgregarCodigosDadosSiFaltan(ado::Connection& cn, bool maestra) {
    try {
        if (!FaltanCodigosDados(cn, maestra)) return;
        const esquema::SinEspera sinEspera(cn);
        AgregarCodigosDados(cn, maestra);
    } catch (const com::Error& e) {
        AnotarEnRegistro(e.Number(), e.Description(), e.Source(), QStringLiteral("AgregarCodigosDados"));
    }
}

}  // namespace

frmPrincipal::frmPrincipal()
    : ui::Formulario(QStringLiteral("frmPrincipal")),
      tlb_(new QToolBar(this)),
      sta_(new QStatusBar(this)),
      grdEmpresas_(new grid::Grilla(this)),
      lblVersion_(new QLabel(QStringLiteral("version"), this)),
      imgLogo_(new QLabel(this)),
      imgPie_(new QLabel(this)),
      reporte_(std::make_unique<report::ReportEngine>()) {
    // Whatever path makes the main window, the windows below it find what
    // they open through it.
    RegistrarVentanas();
    // A main window starts with no company current.
    LimpiarEmpresaActual();
    // A company closed elsewhere (its file did not open again after
    // maintenance) no longer shows as the current one.
    connect(&AvisosDelPrograma(), &Avisos::EmpresaActualCambiada, this, &frmPrincipal::ResaltarEmpresaActual);
    setWindowTitle(QStringLiteral("Pantalla Principal - Sistema de liquidación de IVA"));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    SetKeyPreview(true);

    // Toolbar: index 1 has no action; Alt letters are the window's own (KeyDown).
    tlb_->setObjectName(QStringLiteral("tlb"));
    tlb_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Boton {
        int indice;
        const char* texto;
        const char* icono;
        const char* ayuda;
    };
    const Boton botones[] = {
        {2, "Empresas", "empresas", ""},          {3, "&IVA Ventas", "ventas", ""}, {4, "I&VA Compras", "compras", ""},
        {5, "Listados", "imprimir", ""},          {6, "&Configuración", "configuracion", ""},
        {7, "&Salir", "salir", "Cerrar el sistema (ALT + S)"},
    };
    tlb_->setIconSize(QSize(kLadoIcono, kLadoIcono));
    for (const Boton& b : botones) {
        QAction* accion = AgregarBotonConLetra(*tlb_, Icono(QLatin1String(b.icono)), QString::fromUtf8(b.texto));
        accion->setObjectName(QStringLiteral("tlb%1").arg(b.indice));
        if (*b.ayuda) accion->setToolTip(QString::fromUtf8(b.ayuda));
        const int indice = b.indice;
        connect(accion, &QAction::triggered, this, [this, indice] { tlb_ButtonClick(indice); });
    }

    // Company grid: code, name, and the period, which alone can be edited.
    grdEmpresas_->setObjectName(QStringLiteral("grdEmpresas"));
    grdEmpresas_->Columns().At(0).SetWidth(330);
    auto columna = [this](const char* clave, const char* titulo, com::VarType tipo, int ancho, bool soloLectura) {
        grid::Column& c = grdEmpresas_->Columns().Add(QLatin1String(clave));
        c.SetCaption(QString::fromUtf8(titulo));
        c.SetDataType(tipo);
        c.SetWidth(ancho);
        c.SetReadOnly(soloLectura);
    };
    columna("Field0", "Código", com::VarType::Long, 1200, true);
    columna("Field1", "Nombre Empresa", com::VarType::String, 4995, true);
    columna("Field2", "Período", com::VarType::String, 1200, false);
    grdEmpresas_->SetEditable(true);
    grdEmpresas_->SetAllowEdit(true);
    grdEmpresas_->SetAllowAddNew(false);
    grdEmpresas_->SetAllowDelete(false);
    connect(grdEmpresas_, &grid::Grilla::DblClick, this, &frmPrincipal::grdEmpresas_DblClick);
    connect(grdEmpresas_, &grid::Grilla::ValidateEdit, this, &frmPrincipal::ValidarPeriodo);
    connect(grdEmpresas_, &grid::Grilla::EditKeyPress, this, &frmPrincipal::FiltrarTeclaPeriodo);
    connect(grdEmpresas_, &grid::Grilla::AfterEdit, this, &frmPrincipal::GuardarPeriodo);

    lblVersion_->setObjectName(QStringLiteral("lbl2"));
    QFont fuente = lblVersion_->font();
    fuente.setFamily(QStringLiteral("Arial"));
    fuente.setPointSize(12);
    fuente.setBold(true);
    lblVersion_->setFont(fuente);
    imgLogo_->setObjectName(QStringLiteral("img1"));
    imgLogo_->setPixmap(Logo(QSize(220, 120)));
    imgPie_->setObjectName(QStringLiteral("img0"));
    imgPie_->setPixmap(Logo(QSize(120, 60)));
    sta_->setObjectName(QStringLiteral("sta"));
    sta_->setSizeGripEnabled(false);

    auto* lateral = new QVBoxLayout;
    lateral->addWidget(imgLogo_, 0, Qt::AlignHCenter);
    lateral->addWidget(lblVersion_, 0, Qt::AlignHCenter);
    lateral->addStretch(1);
    lateral->addWidget(imgPie_, 0, Qt::AlignRight);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addWidget(grdEmpresas_, 7);
    cuerpo->addLayout(lateral, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb_);
    layout->addLayout(cuerpo, 1);
    layout->addWidget(sta_);
    resize(1024, 700);
}

frmPrincipal::~frmPrincipal() { OlvidarUbicacionEnUso(); }

// ---- load step ------------------------------------------------------------------

void frmPrincipal::Load() {
    ui::SetVentanaPrincipal(this);
    // A start reads the location afresh; it holds until the program ends.
    OlvidarUbicacionEnUso();
    try {
        CentrarFormulario(*this);
        setWindowState(windowState() | Qt::WindowMaximized);
        // The program works with "," and "." for its own amounts; the desktop's
        // settings stay as they are.
        const QString decimal = ObtenerConfiguracionRegional(LOCALE_SDECIMAL);
        if (decimal != QLatin1String(",")) {
            decimalGuardado_ = decimal;
            EstablecerConfiguracionRegional(LOCALE_SDECIMAL, QStringLiteral(","));
        }
        const QString miles = ObtenerConfiguracionRegional(LOCALE_STHOUSAND);
        if (miles != QLatin1String(".")) {
            milesGuardado_ = miles;
            EstablecerConfiguracionRegional(LOCALE_STHOUSAND, QStringLiteral("."));
        }
        try {
            ConectarBDEmpresas();
        } catch (const com::Error& e) {
            if (e.Number() == com::err::DB_SEC_E_AUTH_FAILED) {
                AvisarClaveIncorrecta();
                return;
            }
            if (e.Number() == com::err::DatabaseDamaged) {
                AvisarBaseDanada(RutaBDEmpresas(), e);
                FijarUbicacionEnUso();
                return;
            }
            if (e.Number() != com::err::E_FAIL) throw;
            if (!RelocalizarBaseEmpresas()) return;
        }
        FijarUbicacionEnUso();
        // A master made before the index of companies by name existed gets
        // it now; one that cannot take it (another program writing to it, a
        // folder that cannot be written) lists its companies as before.
        try {
            esquema::AgregarIndiceDeEmpresas(adocntEmpresas());
        } catch (const com::Error& e) {
            AnotarEnRegistro(e.Number(), e.Description(), e.Source(), QStringLiteral("frmPrincipal_Load"));
        }
        AgregarCodigosDadosSiFaltan(adocntEmpresas(), true);
        BuscarEmpresas();
        // Before the renames: a journal with no file must not meet the file
        // a rename gives its name.
        OrdenarCarpetaDeBasesAlIniciar();
        if (grdEmpresas_->DataRowCount() > 0) ActualizarAVersion17212();
        // Copies left by compactions cut short hold whole companies' data: they
        // go once the database they copied is known to be intact.
        pelmora::EliminarRestosDeCompactacion(CarpetaBasesEmpresas(), esquema::ClaveBD());
        // So do those of restores cut short, beside the master and beside the
        // companies' databases, once no other program holds the database.
        EliminarRestosDeRestauracion(QFileInfo(RutaBDEmpresas()).absolutePath());
        EliminarRestosDeRestauracion(CarpetaBasesEmpresas());
        lblVersion_->setText(QStringLiteral("Norwick-QOLTA - ") + QCoreApplication::applicationVersion());
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmPrincipal_Load"));
    }
}

// The master database was not where the settings say: the user points at it.
// A cancelled choice or a second failure ends the program in order.
bool frmPrincipal::RelocalizarBaseEmpresas() {
    const QString nombre = settings::GetSetting(kApp, kBase, QStringLiteral("NombreBDEmpresa"));
    ui::MsgBox(QStringLiteral("No se ha encontrado la base de datos con las empresas. Seleccione") + ui::vbCrLf +
                   QStringLiteral("el directorio en donde se encuentra el archivo ") + nombre,
               ui::vbInformation, QStringLiteral("Base no encontrada"));
    cmdImportar_.SetFilter(QStringLiteral("Base de datos Access |*.mdb"));
    cmdImportar_.SetDialogTitle(QStringLiteral("Base de datos de empresas"));
    cmdImportar_.SetCancelError(false);
    cmdImportar_.ShowOpen();
    const QString archivo = cmdImportar_.FileName();
    if (archivo.isEmpty()) {
        TerminarPrograma();
        return false;
    }
    const QString carpeta = archivo.left(archivo.size() - cmdImportar_.FileTitle().size());
    GuardarCaminoEmpresa(carpeta);
    try {
        ConectarBDEmpresas();
    } catch (const com::Error& e) {
        if (e.Number() == com::err::DB_SEC_E_AUTH_FAILED) {
            AvisarClaveIncorrecta();
        } else if (e.Number() == com::err::DatabaseDamaged) {
            AvisarBaseDanada(RutaBDEmpresas(), e);
            FijarUbicacionEnUso();
        } else {
            MostrarMensajeError(e, QStringLiteral("frmPrincipal_Load"));
            TerminarPrograma();
        }
        return false;
    }
    return true;
}

// The installation's password does not open the master database (or the file
// is no database): nothing in the program can work, so it says what to check
// and ends. The password itself is never shown.
void frmPrincipal::AvisarClaveIncorrecta() {
    ui::MsgBox(QStringLiteral("La clave de bases de datos de esta instalación no abre el archivo") + ui::vbCrLf + RutaBDEmpresas() +
                   ui::vbCrLf + QStringLiteral("(o ese archivo no es una base de datos del sistema).") + ui::vbCrLf + ui::vbCrLf +
                   QStringLiteral("La clave en uso se establece en ") + esquema::OrigenClaveBD() + QLatin1Char('.') + ui::vbCrLf +
                   QStringLiteral("Corrija la clave o elija el archivo correcto y vuelva a iniciar el sistema.") + ui::vbCrLf +
                   QStringLiteral("El sistema se cerrará."),
               ui::vbExclamation, QStringLiteral("Clave de la base de datos"));
    AnotarEnRegistro(com::err::DB_SEC_E_AUTH_FAILED, QStringLiteral("La clave de bases de datos no abre ") + RutaBDEmpresas(),
                     QStringLiteral("ConectarBDEmpresas"), QStringLiteral("frmPrincipal_Load"));
    TerminarPrograma();
}

// Ends the program in order from the load step: the separators go back, and
// the event loop ends as soon as it runs.
void frmPrincipal::TerminarPrograma() {
    ReestablecerConfiguracion();
    terminado_ = true;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// A damaged master database is refused by the open (its size against its
// pages, its header, its schema) or by the first read that meets a damaged
// page, before anything is written; it is not read whole at every start.
void frmPrincipal::ConectarBDEmpresas() {
    auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
    abm->ConectarDB(RutaBDEmpresas(), adocntEmpresas(), kProveedor, esquema::ClaveBD());
}

// A database file that is damaged, or that the installation's password does
// not open: it is named, it stays as it is, and a backup can bring it back.
// Noted in the error log too.
void frmPrincipal::AvisarBaseDanada(const QString& ruta, const com::Error& e) {
    qolta::AvisarBaseDanada(ruta, e, QStringLiteral("No se ha modificado. Puede recuperarla restaurando un respaldo desde Configuración."),
                            QStringLiteral("frmPrincipal-AbrirBaseDeDatos"));
}

// What creations cut short left in the company folder (in this program or
// another one on the same folder) is cleared at start, and journals without
// their file are set aside; a failure is noted in
// the error log and the start goes on.
void frmPrincipal::OrdenarCarpetaDeBasesAlIniciar() {
    try {
        OrdenarCarpetaDeBases(adocntEmpresas(), CarpetaBasesEmpresas());
    } catch (const com::Error& e) {
        AnotarEnRegistro(e.Number(), e.Description(), e.Source(), QStringLiteral("frmPrincipal_Load"));
    }
}

void frmPrincipal::ReestablecerConfiguracion() {
    if (!decimalGuardado_.isEmpty()) EstablecerConfiguracionRegional(LOCALE_SDECIMAL, decimalGuardado_);
    if (!milesGuardado_.isEmpty()) EstablecerConfiguracionRegional(LOCALE_STHOUSAND, milesGuardado_);
}

// ---- the company grid -------------------------------------------------------------

void frmPrincipal::ResaltarFila(int fila, bool resaltada) {
    if (fila < 1 || fila > grdEmpresas_->DataRowCount()) return;  // a row that no longer exists
    grid::Style& estilo = grdEmpresas_->Rows().At(fila).Style();
    estilo.SetBackColor(resaltada ? kAzul : kBlanco);
    estilo.SetForeColor(resaltada ? kBlanco : kNegro);
}

int frmPrincipal::FilaDeCodigo(std::int32_t codigo) {
    for (int fila = 1; fila <= grdEmpresas_->DataRowCount(); ++fila) {
        const com::Variant v = grdEmpresas_->CellAt(fila, 1).Value();
        if (!v.IsNull() && !v.IsEmpty() && v.ToText() == QString::number(codigo)) return fila;
    }
    return 0;
}

int frmPrincipal::FilaDeEmpresaActual() {
    const std::int32_t codigo = EmpresaActual().codigo;
    if (codigo <= 0) return 0;
    const auto listada = listadas_.find(codigo);
    if (listada == listadas_.end() || !EsEmpresaActual(listada->second)) return 0;
    return FilaDeCodigo(codigo);
}

std::optional<EmpresaLeida> frmPrincipal::EmpresaDeFila(int fila) {
    const auto listada = listadas_.find(grdEmpresas_->CellAt(fila, 1).Value().CLng());
    if (listada == listadas_.end()) return std::nullopt;
    return listada->second;
}

bool frmPrincipal::EsEmpresaActual(const EmpresaLeida& empresa) {
    const DatosEmpresa& actual = EmpresaActual();
    return actual.codigo > 0 && empresa.codigo == actual.codigo &&
           (empresa.nombreBD.value_or(QString()) == actual.nombreBD || empresa.cuit.value_or(QString()) == actual.cuit);
}

// The list and what tells its companies apart come from one read of the
// master database.
void frmPrincipal::BuscarEmpresas() {
    ui::SetMousePointer(ui::vbDefault);
    // A master that a maintenance run left closed opens here, or is told.
    if (!MaestraDisponible()) return;
    try {
        {
            ado::Transaccion lectura(adocntEmpresas());
            std::map<std::int32_t, EmpresaLeida> listadas = LeerEmpresasLeidas(adocntEmpresas());
            auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
            bee->SetGrillaDestino(grdEmpresas_);
            bee->LlenarGrilla(QStringLiteral("SELECT idEmpresa, RazonSocial,periodo FROM Empresas ORDER BY RazonSocial"), adocntEmpresas(),
                              0);
            lectura.Commit();
            listadas_ = std::move(listadas);
        }
        const bool vigente = filaResaltada_ > 0 && filaResaltada_ <= grdEmpresas_->DataRowCount() &&
                             grdEmpresas_->CellAt(filaResaltada_, 1).Value().ToText() == QString::number(EmpresaActual().codigo) &&
                             FilaDeEmpresaActual() > 0;
        if (filaResaltada_ > 0 && !vigente) {
            ResaltarFila(filaResaltada_, false);
            if (const int fila = FilaDeEmpresaActual(); fila > 0) {
                filaResaltada_ = fila;
                ResaltarFila(fila, true);
                grdEmpresas_->Refresh();
            }
        }
    } catch (const com::Error& e) {
        if (e.Number() == tessel::SinRegistros) {
            // The fill leaves the grid as it was: rows of companies that are
            // gone would still be offered for a double click.
            grdEmpresas_->SetDataRowCount(0);
            listadas_.clear();
            filaResaltada_ = 0;
            ui::MsgBox(QStringLiteral("En el sistema no están cargadas las empresas clientes de") + ui::vbCrLf +
                           QStringLiteral("su estudio contable. Para empezar a usar el sistema deberá") + ui::vbCrLf +
                           QStringLiteral("agregarlas, para ello haga clic en el botón EMPRESAS de la ") + ui::vbCrLf +
                           QStringLiteral("ventana inicial."),
                       ui::vbInformation, QStringLiteral("Alta de clientes"));
        } else {
            MostrarMensajeError(e, QStringLiteral("frmEmpresas-BuscarEmpresas"));
        }
    }
}

// The current company changes only once its database is open: a company whose
// file is missing, or that does not open, leaves the previous one current
// with its connection as it was, and the highlight goes back to its row. The
// file is opened once, on a connection of its own, which the company
// connection takes over after closing the previous company's file.
void frmPrincipal::grdEmpresas_DblClick() {
    const Empresa antes = EmpresaActual();
    struct Aviso {
        frmPrincipal* f;
        const Empresa& antes;
        ~Aviso() { f->AvisarSiCambio(antes); }
    } aviso{this, antes};
    try {
        const int fila = grdEmpresas_->Row();
        if (fila < 1) return;
        const QString codigoTexto = grdEmpresas_->CellAt(fila, 1).Value().ToText();
        if (codigoTexto.isEmpty()) return;
        // Not while a run has the databases closed; a master it left closed
        // opens here, or is told.
        if (!MaestraDisponible()) return;

        ResaltarFila(filaResaltada_, false);
        ResaltarFila(fila, true);
        filaResaltada_ = fila;
        grdEmpresas_->Refresh();

        // The company the row shows, not whichever company has its code now
        // (another desk may have deleted it and given its code to a new one):
        // checked and read in one read of the master database.
        const std::optional<EmpresaLeida> mostrada = EmpresaDeFila(fila);
        Empresa nueva;
        CambioDeEmpresa cambio{CambioDeEmpresa::Eliminada, std::nullopt};
        if (mostrada) {
            ado::Transaccion lectura(adocntEmpresas());
            cambio = ComprobarEmpresaLeida(*mostrada, adocntEmpresas());
            if (cambio.estado == CambioDeEmpresa::Misma && !LeerEmpresa(mostrada->codigo, nueva)) cambio.estado = CambioDeEmpresa::Eliminada;
            lectura.Commit();
        }
        if (cambio.estado != CambioDeEmpresa::Misma) {
            if (cambio.estado == CambioDeEmpresa::Eliminada)
                ui::MsgBox(QStringLiteral("No se han encontrado los datos de la empresa."), ui::vbInformation,
                           QStringLiteral("Datos de Empresa inexistentes"));
            else
                ui::MsgBox(cambio.Descripcion(*mostrada) + ui::vbCrLf +
                               QStringLiteral("No se eligió ninguna empresa: la lista de empresas se leyó nuevamente."),
                           ui::vbInformation, QStringLiteral("Empresa modificada"));
            ResaltarEmpresaActual();
            ReleerEmpresas();
            return;
        }

        ado::Connection abierta;
        if (!nueva.nombreBD.isEmpty()) {
            // A damaged file is refused by the open (its size against its
            // pages, header, schema) before anything is written. It is not
            // read whole: that would cost seconds on a large company at every
            // selection; a damaged page deeper in is refused by the first
            // read that meets it, with the same message (the error reporter).
            try {
                AbrirBDEmpresa(abierta, nueva.nombreBD);
            } catch (const com::Error& e) {
                // Missing, damaged, or held by another program: the company
                // and its file are named.
                if (!AvisarBaseNoAbierta(e, nueva.razonSocial, nueva.nombreBD, QStringLiteral("frmPrincipal-AbrirBaseDeDatos")))
                    throw;
                ResaltarEmpresaActual();
                return;
            }
        }
        SoltarConexionEmpresa();
        LimpiarEmpresaActual();
        if (abierta.State() == ado::adStateOpen) adocntEmpresaActual().TakeOver(abierta);
        EstablecerEmpresaActual(nueva);
        if (!EmpresaActual().nombreBD.isEmpty()) {
            // A step whose changes the database holds already would change
            // nothing: one read of the catalogue tells, and spares the steps.
            const PasosPendientes pendientes = PasosPendientesEmpresa(adocntEmpresaActual());
            if (pendientes.version171) ActualizarBaseVersion171();
            if (pendientes.version20) ActualizarBaseVersion20();
            if (pendientes.nroComprobante) AmpliarCampoNroComprobante();
            if (pendientes.claveNumero)
                ActualizarClaveNroComprobante();
            else if (pendientes.clavesFaltantes)
                // Vouchers another program wrote without their key: written
                // unless that program is writing now, as the indexes below.
                EscribirClavesFaltantes(adocntEmpresaActual());
            // A file made before an index of the books (their printed order,
            // by counterpart, by account) gets it; one that cannot take it
            // now is tried again at the next selection.
            esquema::AgregarIndicesFaltantes(adocntEmpresaActual());
            AgregarCodigosDadosSiFaltan(adocntEmpresaActual(), false);
        }
        // Renamed since the list was read: the row shows the name in force.
        if (nueva.razonSocial != mostrada->razonSocial) BuscarEmpresas();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmEmpresas-grdEmpresas_DblClick"));
        ResaltarEmpresaActual();
    }
}

// The highlight on the current company's row, or on none.
void frmPrincipal::ResaltarEmpresaActual() {
    ResaltarFila(filaResaltada_, false);
    filaResaltada_ = FilaDeEmpresaActual();
    ResaltarFila(filaResaltada_, true);
    grdEmpresas_->Refresh();
}

// The company's record as the current company keeps it; false when no
// company has the code.
bool frmPrincipal::LeerEmpresa(std::int32_t codigo, Empresa& empresa) {
    // The record and its city in one read of the master database.
    ado::Transaccion lectura(adocntEmpresas());
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT periodo, cuit, nombreBD,posicionIVA,domicilio,telefono,CodigoPostal,RazonSocial ") +
                QStringLiteral("FROM Empresas WHERE ") + QStringLiteral("idEmpresa = ") + QString::number(codigo),
            adocntEmpresas(), ado::adOpenForwardOnly);
    rs.SetActiveConnection(nullptr);
    if (rs.Eof()) return false;
    empresa.codigo = codigo;
    empresa.razonSocial = rs(QStringLiteral("RazonSocial")).Value().ToText();
    empresa.periodo = rs(QStringLiteral("periodo")).Value().CStr();
    empresa.cuit = rs(QStringLiteral("cuit")).Value().CStr();
    empresa.nombreBD = rs(QStringLiteral("nombreBD")).Value().CStr();
    empresa.posicionIVA = rs(QStringLiteral("posicionIVA")).Value().CInt();
    empresa.direccion = rs(QStringLiteral("domicilio")).Value().CStr();
    const QString codigoPostal = rs(QStringLiteral("CodigoPostal")).Value().CStr();
    empresa.cp = codigoPostal + QStringLiteral(" - ") + CiudadDeCodigoPostal(codigoPostal);
    empresa.telefono = rs(QStringLiteral("telefono")).Value().ToText();
    lectura.Commit();
    return true;
}

// Vouchers go into the period the record says: after the company window
// saved the current company, its values are read again. Its database stays
// as it is open (the file keeps its name until the next start). A company
// deleted (from another desk, say) takes no more vouchers: its database is
// closed, as a selection closes the previous one, and the windows that work
// on it are told.
void frmPrincipal::ReleerEmpresaActual() {
    if (EmpresaActual().codigo <= 0) return;
    const Empresa antes = EmpresaActual();
    try {
        // Its code given to another company since (after another desk
        // deleted it) is its record gone: the other company's is not read
        // into it.
        const EmpresaLeida leida = EmpresaActualLeida();
        Empresa releida;
        bool vigente = false;
        {
            ado::Transaccion lectura(adocntEmpresas());
            vigente = ComprobarEmpresaLeida(leida, adocntEmpresas()).estado == CambioDeEmpresa::Misma &&
                      LeerEmpresa(antes.codigo, releida);
            lectura.Commit();
        }
        if (vigente) {
            releida.nombreBD = EmpresaActual().nombreBD;
            EstablecerEmpresaActual(releida);
        } else {
            LimpiarEmpresaActual();
            SoltarConexionEmpresa();
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmPrincipal-ReleerEmpresaActual"));
    }
    AvisarSiCambio(antes);
}

void frmPrincipal::ReleerEmpresas() {
    ReleerEmpresaActual();
    BuscarEmpresas();
}

void frmPrincipal::AvisarSiCambio(const Empresa& antes) {
    const Empresa& ahora = EmpresaActual();
    if (antes.codigo != ahora.codigo || antes.razonSocial != ahora.razonSocial || antes.periodo != ahora.periodo) emit AvisosDelPrograma().EmpresaActualCambiada();
}

QString frmPrincipal::CiudadDeCodigoPostal(const QString& codigoPostal) {
    long numero = 0;
    auto numerico = [](const QString& s) { return !s.isEmpty() && com::IsNumeric(com::Variant(s)); };
    if (codigoPostal.size() >= 4) {
        if (numerico(codigoPostal.left(4))) {
            if (!numerico(codigoPostal)) return QString();
            numero = com::Variant(codigoPostal).CLng();
        } else if (numerico(codigoPostal.mid(1, 4))) {
            numero = com::Variant(codigoPostal.mid(1, 4)).CLng();
        } else {
            return QString();
        }
    }
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT Ciudad FROM [codigos postales] WHERE CP =") + QString::number(numero), adocntEmpresas(),
            ado::adOpenForwardOnly);
    rs.SetActiveConnection(nullptr);
    return rs.Eof() ? QString() : rs(0).Value().ToText();
}

// ---- the period edit --------------------------------------------------------------

void frmPrincipal::FiltrarTeclaPeriodo(grid::EditKeyPressArgs& args) {
    const int k = args.keyAscii;
    if (!((k >= '0' && k <= '9') || k == 8 || k == '-')) args.keyAscii = 0;
}

void frmPrincipal::ValidarPeriodo(grid::ValidateEditArgs& args) {
    if (args.col != 3) return;
    periodoAntes_ = args.oldValue.ToText();
    const QString texto = grdEmpresas_->CellAt(args.row, 3).Value().ToText();
    if (texto.isEmpty() || !com::IsDate(com::Variant(texto))) {
        // Refused aloud: the cell stays open with what was typed, to be mended.
        ui::MsgBox(QStringLiteral("El formato de período ingresado no está acorde al formato mm-aaaa"), ui::vbInformation,
                   QStringLiteral("Formato de período incorrecto"));
        args.cancel = true;
    }
}

// Only a real period "mm-aaaa" (month 01 to 12, four-digit year) is stored;
// a period refused stays in the cell as typed, for the user to mend. One
// that could not be stored gives way to the period the record holds. A
// company deleted meanwhile (from another desk) stores nothing: the list is
// read again once the edit has ended (refilling the grid inside its own
// edit would take the editor from under it).
void frmPrincipal::GuardarPeriodo() {
    const int fila = grdEmpresas_->Row();
    if (fila < 1 || grdEmpresas_->Col() != 3) return;
    std::int32_t codigo = 0;
    try {
        codigo = grdEmpresas_->CellAt(fila, 1).Value().CLng();
        const QString periodo = grdEmpresas_->CellAt(fila, 3).Value().ToText();
        if (!EsPeriodo(periodo)) {
            ui::MsgBox(QStringLiteral("El formato de período ingresado no está acorde al formato mm-aaaa"), ui::vbInformation,
                       QStringLiteral("Formato de período incorrecto"));
            return;
        }
        // Stored on the company the row shows and no other: one that another
        // desk deleted, and whose code it may have given to a new company,
        // is named and takes nothing.
        const std::optional<EmpresaLeida> mostrada = EmpresaDeFila(fila);
        if (!mostrada) com::Raise(pelmora::RegistroInexistente, QStringLiteral("frmPrincipal"));
        auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
        try {
            abm->ActualizarRegistro(QStringLiteral("UPDATE empresas set periodo='") + Texto(periodo) + QStringLiteral("' WHERE ") +
                                        CondicionEmpresaLeida(*mostrada),
                                    adocntEmpresas());
        } catch (const com::Error& e) {
            if (e.Number() != pelmora::RegistroInexistente) throw;
            const CambioDeEmpresa cambio = ComprobarEmpresaLeida(*mostrada, adocntEmpresas());
            if (cambio.estado == CambioDeEmpresa::Misma) throw;
            ui::MsgBox(cambio.Descripcion(*mostrada) + ui::vbCrLf +
                           QStringLiteral("El período no se guardó: la lista de empresas se leyó nuevamente."),
                       ui::vbInformation,
                       cambio.estado == CambioDeEmpresa::Eliminada ? QStringLiteral("Registro inexistente") : QStringLiteral("Empresa modificada"));
            QMetaObject::invokeMethod(this, &frmPrincipal::ReleerEmpresas, Qt::QueuedConnection);
            return;
        }
        if (EsEmpresaActual(*mostrada) && periodo != EmpresaActual().periodo) {
            Empresa cambiada = EmpresaActual();
            cambiada.periodo = periodo;
            EstablecerEmpresaActual(cambiada);
            emit AvisosDelPrograma().EmpresaActualCambiada();
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmPrincipal-GuardarPeriodo"));
        if (e.Number() == pelmora::RegistroInexistente)
            QMetaObject::invokeMethod(this, &frmPrincipal::ReleerEmpresas, Qt::QueuedConnection);
        else if (EsArchivoEnUso(e))
            // The list another program holds would be read no better: the
            // cell shows again what it showed, which is what is stored.
            grdEmpresas_->CellAt(fila, 3).SetValue(com::Variant(periodoAntes_));
        else
            MostrarPeriodoGuardado(fila, codigo);
    }
}

void frmPrincipal::MostrarPeriodoGuardado(int fila, std::int32_t codigo) {
    try {
        grdEmpresas_->CellAt(fila, 3).SetValue(
            PrimerCampo(QStringLiteral("SELECT periodo FROM Empresas WHERE idEmpresa = ") + QString::number(codigo), adocntEmpresas()));
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmPrincipal-GuardarPeriodo"));
    }
}

// ---- toolbar, keys, layout, shut-down --------------------------------------------

void frmPrincipal::tlb_ButtonClick(int indice) {
    // A period being typed in the list is taken first (its Alt letter is let
    // go here, past the grid's own guard); one refused stops the button.
    if (!grid::EndEditsIn(*this)) return;
    try {
        ui::SetMousePointer(ui::vbHourglass);
        if ((indice == 3 || indice == 4 || indice == 5) && EmpresaActual().razonSocial.isEmpty()) {
            ui::MsgBox(QStringLiteral("Primero debe seleccionar en la grilla una empresa") + ui::vbCrLf +
                           QStringLiteral("con la cual desee trabajar"),
                       ui::vbInformation, QStringLiteral("Seleccionar Empresa"));
            ui::SetMousePointer(ui::vbDefault);
            return;
        }
        switch (indice) {
            case 2: {
                if (!MaestraDisponible()) break;
                auto& ventana = ui::Ventana<frmABMEmpresa>::Instancia();
                if (EmpresaActual().codigo > 0) ventana.SetIdEmpresaAMostrar(EmpresaActual().codigo);
                ventana.Mostrar();
                break;
            }
            case 3: ui::Ventana<frmIVAVentas>::Instancia().Mostrar(); break;
            case 4: {
                auto& ventana = ui::Ventana<frmIvaCompras>::Instancia();
                ventana.pnlIvaCompras().SetCompra(true);
                ventana.Mostrar();
                break;
            }
            case 5: ui::Ventana<frmInformes>::Instancia().Mostrar(); break;
            case 6: ui::Ventana<frmConfig>::Instancia().Mostrar(); break;
            case 7: close(); break;
            default: break;
        }
        ui::SetMousePointer(ui::vbDefault);
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("frmPrincipal-tlb_ButtonClick"));
    }
}

bool frmPrincipal::KeyDown(QKeyEvent& evento) { return teclaAlt_.Presion(evento); }

bool frmPrincipal::KeyUp(QKeyEvent& evento) {
    if (evento.key() == Qt::Key_F1) {
        ui::MostrarAyuda(QString());
        return true;
    }
    // Alt+letter of the toolbar buttons: I sales, V purchases, C maintenance, S exit.
    switch (teclaAlt_.Liberacion(evento).unicode()) {
        case 'I': tlb_ButtonClick(3); return true;
        case 'V': tlb_ButtonClick(4); return true;
        case 'C': tlb_ButtonClick(6); return true;
        case 'S': tlb_ButtonClick(7); return true;
        default: return false;
    }
}

void frmPrincipal::resizeEvent(QResizeEvent* evento) {
    ui::Formulario::resizeEvent(evento);
    Reubicar();
}

// The one-time layout for a large window: wider grid columns, larger fonts.
void frmPrincipal::Reubicar() {
    if (disenoHecho_ || width() <= 800) return;
    for (int c = 1; c <= 3; ++c) {
        grid::Column& columna = grdEmpresas_->Columns().At(c);
        columna.SetWidth(int(columna.Width() * 1.3));
    }
    grdEmpresas_->SetFontSize(9);
    grdEmpresas_->SetHeadingFontSize(9);
    disenoHecho_ = true;
}

void frmPrincipal::QueryUnload(bool& cancelar) {
    if (ui::MsgBox(QStringLiteral("¿Desea salir del sistema?"), ui::vbYesNo + ui::vbQuestion) != ui::vbYes) cancelar = true;
}

void frmPrincipal::Unload(bool& cancelar) {
    auto cerrar = [](ado::Connection& cn) {
        try {
            if (cn.State() == ado::adStateOpen) cn.Close();
        } catch (const com::Error& e) {
            if (e.Number() == com::err::InTransaction) {
                try {
                    cn.RollbackTrans();
                    cn.Close();
                } catch (const com::Error& otra) {
                    MostrarMensajeError(otra, QStringLiteral("frmPrincipal_Unload"));
                }
            } else if (e.Number() != com::err::ObjectClosed && e.Number() != com::err::NoSuchMember) {
                MostrarMensajeError(e, QStringLiteral("frmPrincipal_Unload"));
            }
        }
    };
    cerrar(adocntEmpresaActual());
    cerrar(adocntEmpresas());
    // Closed for good: what the other windows do as they go does not open it again.
    adocntEmpresas().SetConnectionString(QString());
    OlvidarUbicacionEnUso();
    ReestablecerConfiguracion();
    // Every other window goes with the main one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<ui::Formulario*>(w); f && f != this && f->Cargada()) f->Descargar();
    LimpiarEmpresaActual();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

}  // namespace qolta
