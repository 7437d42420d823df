/*
 * Builds and runs a Qt panel that backs up and restores the program's databases, compacts the open
 * company's database, opens voucher deletion and changes the folder where the data lives. The
 * constructor builds every widget and starts with the backup labels shown, no mode and no type
 * chosen, and both action buttons off. The user picks a mode with the radio buttons, a type in the
 * first combo (whole system or one company) and, for one company, a CUIT in the second combo. Each
 * choice clears the grid and refills it through Listar, which copies the files of some folders
 * that pass a filter, and the matching action button is enabled only when rows were listed. The
 * chosen company is kept in empresa_ and read again from the master database before a run, so a
 * deleted or renumbered company stops it with a message. While enCurso_ is set, the toolbar and
 * the action buttons do nothing.
 */
#include "maintenance/panelconfiguracion.h"

#include "ado/connection.h"
#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"
#include "maintenance/respaldo.h"
#include "settings/settings.h"
#include "shell/ayudantes.h"
#include "shell/conexionempresa.h"
#include "shell/empresaactual.h"
#include "shell/iconos.h"
#include "shell/llenarcombo.h"
#include "shell/maestroempresas.h"
#include "shell/mensajeerror.h"
#include "shell/servicios.h"
#include "shell/variables.h"
#include "ui/commondialog.h"
#include "ui/dirlistbox.h"
#include "ui/drivelistbox.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"
#include "vouchers/frmeliminarcomprobantes.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {
namespace {

// Application and section names under which the database folder is read from the settings.
const QString kApp = QStringLiteral("QOLTA");
const QString kBase = QStringLiteral("Base");
// First item of the type combo; while it is chosen, no listing is made and both action buttons
// stay off.
const QString kSinTipoTexto = QStringLiteral("[Seleccione tipo de respaldo/restauración]");

// Text shown for backup mode; the last line is the pattern of the folder name the backup creates.
const char* const kInstruccionesRespaldo[] = {
    "1 - Seleccione el directorio donde se ",
    "     guardará la copia de seguridad.",
    "2 - Seleccione el tipo de respaldo que ",
    "     desea  realizar, \"Todo el sistema\" o ",
    "     \"Una única empresa\".",
    "3 - Haga clic en el botón \"Respaldar\".",
    "4 - El sistema creará un directorio con ",
    "     el siguiente nombre ",
    "     QOLTA-yyyymmdd-HHmm",
};
const char* const kInstruccionesRestauracion[] = {
    "1 - Seleccione el directorio donde se ",
    "     ecuentra el respaldo que desea ",
    "     restaurar.",
    "2 - Seleccione el tipo de restauración ",
    "     a realizar, \"Todo el sistema\" o ",
    "     \"Una única empresa\".",
    "3 - Haga clic en el botón \"Restaurar\".",
};

// Joins a fixed array of lines into one text, each line followed by vbCrLf, the last one included:
// {"a", "b"} gives "a", CRLF, "b", CRLF.
template <std::size_t N>
QString Lineas(const char* const (&lineas)[N]) {
    QString texto;
    for (const char* linea : lineas) texto += QString::fromUtf8(linea) + ui::vbCrLf;
    return texto;
}

// Only the last three characters count, in any letter case.
bool TerminaEn(const QString& nombre, const QString& sufijo) { return nombre.right(3).toUpper() == sufijo; }

// When the file was made, to the second, as the list shows it; a file system
// that keeps no birth time gives its last change instead.
QDateTime FechaDeCreacion(const QFileInfo& info) {
    // A birth time of 10:15:42.900 becomes 10:15:42.000 below.
    const QDateTime creado = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    // Whole seconds, as the time is shown: a fraction must not round it up.
    return creado.addMSecs(-creado.time().msec());
}

}  // namespace

// Passes the folder through ConBarraFinal, appends the name and turns the result into a local path
// with ado::LocalPath; used for the bases subfolder of the data folder.
QString UnirRuta(const QString& carpeta, const QString& nombre) { return ado::LocalPath(ConBarraFinal(carpeta) + nombre); }

// Every widget is created with this panel as parent, so Qt deletes them with it. No listing is
// made here: the grid is only cleared.
PanelConfiguracion::PanelConfiguracion(QWidget* parent)
    : QWidget(parent),
      tlbConfiguracion(new QToolBar(this)),
      txtConfiguracion(new QLineEdit(this)),
      drvConfiguracion(new ui::DriveListBox(this)),
      dirConfiguracion(new ui::DirListBox(this)),
      grdConfiguracion(new grid::Grilla(this)),
      pgbConfiguracion(new QProgressBar(this)),
      staConfiguracion(new QStatusBar(this)) {
    setObjectName(QStringLiteral("pnlConfig"));

    tlbConfiguracion->setObjectName(QStringLiteral("tlbConfiguracion"));
    tlbConfiguracion->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlbConfiguracion->setIconSize(QSize(24, 24));
    tlbConfiguracion->addSeparator();
    // Both arrays are indexed by indice - kCompactar, so their four entries must follow the order
    // kCompactar..kSalir, and those constants must be consecutive.
    const char* titulos[] = {"Compactar", "Eliminar", "Ayuda", "Salir"};
    const char* imagenes[] = {"guardar", "eliminar", "ayuda", "salir"};
    for (int indice = kCompactar; indice <= kSalir; ++indice) {
        QAction* a = tlbConfiguracion->addAction(Icono(QLatin1String(imagenes[indice - kCompactar])),
                                                 QString::fromUtf8(titulos[indice - kCompactar]));
        a->setObjectName(QStringLiteral("tlb%1").arg(indice));
        // The index is captured by value, so each action reports its own button to
        // tlbConfiguracion_ButtonClick.
        connect(a, &QAction::triggered, this, [this, indice] { tlbConfiguracion_ButtonClick(indice); });
        // botonesBarra is indexed by the constant itself, not by its offset from kCompactar.
        botonesBarra[indice] = a;
    }
    botonesBarra[kCompactar]->setToolTip(QStringLiteral("Optimizar y reducir el tamaño de la base de datos"));
    botonesBarra[kEliminar]->setToolTip(QStringLiteral("Eliminar comprobantes"));

    // Box 0 holds the database location, box 1 the whole backup area, box 2 the untitled mode
    // choice, and box 3 the folder tree, whose title ElegirModo changes between destination and
    // origin.
    const QString marcos[4] = {QStringLiteral("Ubicación Base de Datos"), QStringLiteral("Copia de Seguridad"), QString(),
                               QStringLiteral("Seleccionar destino")};
    for (int i = 0; i < 4; ++i) {
        fraConfiguracion[i] = new QGroupBox(marcos[i], this);
        fraConfiguracion[i]->setObjectName(QStringLiteral("fraConfiguracion%1").arg(i));
    }
    // Label 3 starts empty and shows the chosen company's name; label 4 is the instructions
    // heading that ElegirModo retitles.
    const QString etiquetas[5] = {QStringLiteral("Empresas:"), QStringLiteral("Empresa:"), QStringLiteral("Tipo de respaldo:"), QString(),
                                  QStringLiteral("Instrucciones")};
    for (int i = 0; i < 5; ++i) {
        lblConfiguracion[i] = new QLabel(etiquetas[i], this);
        lblConfiguracion[i]->setObjectName(QStringLiteral("lblConfiguracion%1").arg(i));
    }
    lblConfiguracion[3]->setStyleSheet(QStringLiteral("color: blue"));
    QFont negrita = font();
    negrita.setBold(true);
    lblConfiguracion[4]->setFont(negrita);
    lblConfiguracion[4]->setForegroundRole(QPalette::Highlight);

    // Read-only: only CambiarUbicacion changes the shown path.
    txtConfiguracion->setObjectName(QStringLiteral("txtConfiguracion"));
    txtConfiguracion->setReadOnly(true);
    txtConfiguracion->setToolTip(QStringLiteral("Ubicación física de la base de datos"));

    for (int i = 0; i < 2; ++i) {
        cboConfiguracion[i] = new QComboBox(this);
        cboConfiguracion[i]->setObjectName(QStringLiteral("cboConfiguracion%1").arg(i));
        // activated is emitted only on a user choice, not on setCurrentIndex, so the code's own
        // selections below and in LlenarCuits start no listing.
        connect(cboConfiguracion[i], &QComboBox::activated, this, [this, i] { cboConfiguracion_Click(i); });
    }
    optConfiguracion[kModoRespaldar] = new QRadioButton(QStringLiteral("Res&paldar"), this);
    optConfiguracion[kModoRestaurar] = new QRadioButton(QStringLiteral("Re&staurar"), this);
    for (int i = 0; i < 2; ++i) {
        optConfiguracion[i]->setObjectName(QStringLiteral("optConfiguracion%1").arg(i));
        // clicked is not emitted by setChecked, so the constructor and ElegirModo do not call back
        // into optConfiguracion_Click.
        connect(optConfiguracion[i], &QRadioButton::clicked, this, [this, i] { optConfiguracion_Click(i); });
    }

    drvConfiguracion->setObjectName(QStringLiteral("drvConfiguracion"));
    dirConfiguracion->setObjectName(QStringLiteral("dirConfiguracion"));
    connect(dirConfiguracion, &ui::DirListBox::Change, this, [this] { dirConfiguracion_Change(); });
    // A new drive moves the folder tree to it; a failure is shown here instead of escaping the
    // slot.
    connect(drvConfiguracion, &ui::DriveListBox::Change, this, [this](const QString& unidad) {
        try {
            dirConfiguracion->SetPath(unidad);
        } catch (const com::Error& e) {
            MostrarMensajeError(e, QStringLiteral("PanelConfiguracion_drvConfiguracion"));
        }
    });

    // The order must match the mode indexes: text i goes to txtInstrucciones[i], which ElegirModo
    // shows for mode i.
    const QString instrucciones[2] = {Lineas(kInstruccionesRestauracion), Lineas(kInstruccionesRespaldo)};
    for (int i = 0; i < 2; ++i) {
        txtInstrucciones[i] = new QPlainTextEdit(instrucciones[i], this);
        txtInstrucciones[i]->setObjectName(QStringLiteral("txtInstrucciones%1").arg(i));
        txtInstrucciones[i]->setReadOnly(true);
    }

    grdConfiguracion->setObjectName(QStringLiteral("grdConfiguracion"));
    // The first column is a boolean mark column; cboConfiguracion_Click hides it after every
    // listing, since no listing fills it.
    grid::Column& marca = grdConfiguracion->Columns().Add(QStringLiteral("Field4"));
    marca.SetCaption(QStringLiteral("X"));
    marca.SetDataType(com::VarType::Boolean);
    marca.SetWidth(255);
    // Read-only columns for the file name, size text, date and full path.
    AgregarColumnasDeLectura(*grdConfiguracion, {{"Nombre", "Nombre", com::VarType::String, 2400},
                                                 {"Tamaño", "Tamaño", com::VarType::Long, 1200},
                                                 {"Fecha", "Fecha", com::VarType::Date, 1905},
                                                 {"rutaCompleta", "RutaCompleta", com::VarType::String, 1200}});
    // The full path is kept in every row but never shown.
    grdConfiguracion->Columns().At(kColRuta).SetHidden(true);

    // The & in each caption sets the Alt key given in the tooltip.
    btnConfiguracion[kRestaurar] = new QPushButton(QStringLiteral("&Restaurar"), this);
    btnConfiguracion[kRestaurar]->setToolTip(QStringLiteral("Recuperar la información respaldada (ALT+R)"));
    btnConfiguracion[kRespaldar] = new QPushButton(QStringLiteral("Respal&dar"), this);
    btnConfiguracion[kRespaldar]->setToolTip(QStringLiteral("Realizar el respaldo de la información (ALT+D)"));
    btnConfiguracion[kUbicacion] = new QPushButton(Icono(QStringLiteral("abrir")), QString(), this);
    // The button shows only an icon, so it gets an accessible name instead.
    btnConfiguracion[kUbicacion]->setAccessibleName(QStringLiteral("Cambiar ubicación"));
    btnConfiguracion[kUbicacion]->setToolTip(QStringLiteral("Cambiar la ubicación física de la base de datos"));
    for (int i : {kRestaurar, kRespaldar, kUbicacion}) {
        btnConfiguracion[i]->setObjectName(QStringLiteral("btnConfiguracion%1").arg(i));
        connect(btnConfiguracion[i], &QPushButton::clicked, this, [this, i] { btnConfiguracion_Click(i); });
    }
    pgbConfiguracion->setObjectName(QStringLiteral("pgbConfiguracion"));
    pgbConfiguracion->hide();
    staConfiguracion->setObjectName(QStringLiteral("staConfiguracion"));

    // Layout.
    auto* ubicacion = new QHBoxLayout(fraConfiguracion[0]);
    ubicacion->addWidget(lblConfiguracion[0]);
    ubicacion->addWidget(txtConfiguracion, 1);
    ubicacion->addWidget(btnConfiguracion[kUbicacion]);
    auto* modo = new QVBoxLayout(fraConfiguracion[2]);
    modo->addWidget(optConfiguracion[kModoRespaldar]);
    modo->addWidget(optConfiguracion[kModoRestaurar]);
    auto* carpetas = new QVBoxLayout(fraConfiguracion[3]);
    carpetas->addWidget(drvConfiguracion);
    carpetas->addWidget(dirConfiguracion, 1);
    // The mode box spans rows 0 to 2 of the third column. Both instruction texts share cell (4,
    // 2), and only one is visible at a time.
    auto* copia = new QGridLayout(fraConfiguracion[1]);
    copia->addWidget(lblConfiguracion[2], 0, 0);
    copia->addWidget(cboConfiguracion[0], 0, 1);
    copia->addWidget(fraConfiguracion[2], 0, 2, 3, 1);
    copia->addWidget(lblConfiguracion[1], 1, 0);
    copia->addWidget(cboConfiguracion[1], 1, 1);
    copia->addWidget(lblConfiguracion[3], 2, 0, 1, 2);
    copia->addWidget(fraConfiguracion[3], 3, 0, 2, 2);
    copia->addWidget(lblConfiguracion[4], 3, 2);
    copia->addWidget(txtInstrucciones[0], 4, 2);
    copia->addWidget(txtInstrucciones[1], 4, 2);
    copia->addWidget(grdConfiguracion, 5, 0, 1, 3);
    auto* botones = new QHBoxLayout;
    botones->addWidget(pgbConfiguracion, 1);
    botones->addWidget(btnConfiguracion[kRespaldar]);
    botones->addWidget(btnConfiguracion[kRestaurar]);
    copia->addLayout(botones, 6, 0, 1, 3);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addWidget(tlbConfiguracion);
    todo->addWidget(fraConfiguracion[0]);
    // Only the backup area takes the extra height.
    todo->addWidget(fraConfiguracion[1], 1);
    todo->addWidget(staConfiguracion);

    // Creation.
    carpetaDatos_ = settings::GetSetting(kApp, kBase, QStringLiteral("CaminoEmpresa"));
    txtConfiguracion->setText(carpetaDatos_);
    // ElegirModo sets the backup texts and instructions; the radio is then unchecked, which an
    // auto-exclusive button refuses while it is the checked one, hence the toggling.
    // ModoSeleccionado gives -1 until the user clicks a mode.
    ElegirModo(kModoRespaldar);
    optConfiguracion[kModoRespaldar]->setAutoExclusive(false);
    optConfiguracion[kModoRespaldar]->setChecked(false);
    optConfiguracion[kModoRespaldar]->setAutoExclusive(true);
    // The item order must match kSinTipo, kTodoElSistema and kUnaEmpresa as indexes.
    cboConfiguracion[0]->addItems({kSinTipoTexto, QStringLiteral("Todo el sistema"), QStringLiteral("Una única empresa")});
    try {
        // With code 0 and nothing chosen before, LlenarCuits chooses the first CUIT. A read
        // failure is shown, and the panel is still built.
        LlenarCuits(0);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelConfiguracion_Initialize"));
    }
    cboConfiguracion[0]->setCurrentIndex(kSinTipo);
    OcultarEmpresa(true);
    VaciarGrilla();
    btnConfiguracion[kRespaldar]->setEnabled(false);
    btnConfiguracion[kRestaurar]->setEnabled(false);
}

// Returns -1 when neither radio is checked, as right after construction.
int PanelConfiguracion::ModoSeleccionado() const {
    if (optConfiguracion[kModoRespaldar]->isChecked()) return kModoRespaldar;
    if (optConfiguracion[kModoRestaurar]->isChecked()) return kModoRestaurar;
    return -1;
}

// modo must be kModoRespaldar or kModoRestaurar, as it indexes the radio and instruction arrays.
// The grid is cleared and the other mode's button turned off; this mode's button is left for the
// listing to set.
void PanelConfiguracion::ElegirModo(int modo) {
    const bool respaldo = modo == kModoRespaldar;
    optConfiguracion[modo]->setChecked(true);
    VaciarGrilla();
    lblConfiguracion[2]->setText(respaldo ? QStringLiteral("Tipo de respaldo:") : QStringLiteral("Tipo de restauración:"));
    fraConfiguracion[3]->setTitle(respaldo ? QStringLiteral("Seleccionar destino") : QStringLiteral("Seleccionar origen"));
    txtInstrucciones[kModoRespaldar]->setVisible(respaldo);
    txtInstrucciones[kModoRestaurar]->setVisible(!respaldo);
    lblConfiguracion[4]->setText(respaldo ? QStringLiteral("¿Como respaldar?") : QStringLiteral("¿Como restaurar?"));
    btnConfiguracion[respaldo ? kRestaurar : kRespaldar]->setEnabled(false);
}

void PanelConfiguracion::optConfiguracion_Click(int indice) {
    ElegirModo(indice);
    // The backup mode lists nothing: choosing the type lists the databases.
    if (indice == kModoRestaurar) ListarSegunTipo();
}

// With no type chosen, the grid is left as it is.
void PanelConfiguracion::ListarSegunTipo() {
    switch (cboConfiguracion[0]->currentIndex()) {
        case kTodoElSistema: LlenarNombreArchivos(); break;
        case kUnaEmpresa: LlenarNombreArchivosEmpresa(); break;
        default: break;
    }
}

// Hides the company label, the company name and the CUIT combo together, as for the whole system
// or no type.
void PanelConfiguracion::OcultarEmpresa(bool oculta) {
    for (QWidget* w : {static_cast<QWidget*>(lblConfiguracion[1]), static_cast<QWidget*>(lblConfiguracion[3]),
                       static_cast<QWidget*>(cboConfiguracion[1])})
        w->setVisible(!oculta);
}

void PanelConfiguracion::VaciarGrilla() { grdConfiguracion->SetDataRowCount(0); }

// indice 0 is the type combo and 1 the CUIT combo. For example, in restore mode with "Una única
// empresa" chosen, the company widgets show, the CUITs are reloaded keeping the open company, and
// only that company's backup is listed.
void PanelConfiguracion::cboConfiguracion_Click(int indice) {
    const int modo = ModoSeleccionado();
    // The companies are read from the master database.
    if ((indice == 1 || cboConfiguracion[0]->currentIndex() == kUnaEmpresa) && !MaestraDisponible()) return;
    // A CUIT choice lists for the current mode; with no mode yet, it only names the company.
    if (indice == 1) {
        if (modo == kModoRespaldar) {
            LlenarNombreBDEmpresa();
        } else if (modo == kModoRestaurar) {
            LlenarNombreArchivosEmpresa();
        } else {
            try {
                NombrarEmpresaElegida();
            } catch (const com::Error& e) {
                MostrarMensajeError(e, QStringLiteral("PanelConfiguracion_cboConfiguracion"));
            }
        }
        return;
    }
    // With no mode chosen, the type is only recorded; a later click on restore lists it through
    // ListarSegunTipo.
    if (modo < 0) return;
    const int tipo = cboConfiguracion[0]->currentIndex();
    if (tipo != kTodoElSistema && tipo != kUnaEmpresa) {
        VaciarGrilla();
        OcultarEmpresa(true);
        btnConfiguracion[kRespaldar]->setEnabled(false);
        btnConfiguracion[kRestaurar]->setEnabled(false);
        return;
    }
    OcultarEmpresa(tipo == kTodoElSistema);
    if (tipo == kUnaEmpresa) {
        // Companies made since the window opened are offered too; the current
        // company is chosen, or else the one chosen before.
        try {
            // A code above 0 means a company is open in the program.
            LlenarCuits(EmpresaActual().codigo > 0 ? EmpresaActual().codigo : CodigoElegido());
        } catch (const com::Error& e) {
            MostrarMensajeError(e, QStringLiteral("PanelConfiguracion_cboConfiguracion"));
        }
    }
    if (modo == kModoRespaldar) {
        if (tipo == kTodoElSistema)
            LlenarNombreBasesDeDatos();
        else
            LlenarNombreBDEmpresa();
        // The backup button follows whether anything was listed; the restore listings set their
        // own button.
        btnConfiguracion[kRespaldar]->setEnabled(grdConfiguracion->DataRowCount() > 0);
    } else {
        ListarSegunTipo();
    }
    grdConfiguracion->Columns().At(kColMarca).SetHidden(true);
}

// Backup mode lists databases, not the folder's contents, so a folder change matters only when
// restoring.
void PanelConfiguracion::dirConfiguracion_Change() {
    if (ModoSeleccionado() != kModoRestaurar) return;
    try {
        VaciarGrilla();
        ListarSegunTipo();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelConfiguracion_dirConfiguracion"));
    }
}

// The CUIT combo is filled from the master database. The code to select is tried first, then the
// one chosen before the refill, which must be read before clear() loses it; otherwise the first
// item is chosen. Example: code 0 and earlier 7 still present gives 7; 7 deleted gives item 0. An
// empty list stays at index -1.
void PanelConfiguracion::LlenarCuits(std::int32_t codigo) {
    const std::int32_t antes = CodigoElegido();
    // Signals stay blocked until the function returns, so clearing and refilling start no listing.
    const QSignalBlocker sinClic(cboConfiguracion[1]);
    cboConfiguracion[1]->clear();
    LlenarCombo().LlenarComboSQLConCodigo(*cboConfiguracion[1], QStringLiteral("SELECT IdEmpresa, CUIT FROM empresas"), adocntEmpresas());
    for (const std::int32_t buscado : {codigo, antes}) {
        // Codes of 0 or below are never searched.
        const int indice = buscado > 0 ? cboConfiguracion[1]->findData(QVariant(qint32(buscado))) : -1;
        if (indice >= 0) {
            cboConfiguracion[1]->setCurrentIndex(indice);
            return;
        }
    }
    if (cboConfiguracion[1]->count() > 0) cboConfiguracion[1]->setCurrentIndex(0);
}

std::int32_t PanelConfiguracion::CodigoElegido() const { return LlenarCombo().CodigoElementoSeleccionadoCBO(*cboConfiguracion[1]); }

// empresa_ becomes the master record for the chosen code, or empty when no code above 0 is chosen
// or no record is found; the name label follows it.
void PanelConfiguracion::NombrarEmpresaElegida() {
    const std::int32_t codigo = CodigoElegido();
    empresa_ = codigo > 0 ? LeerRegistroEmpresa(codigo) : std::nullopt;
    lblConfiguracion[3]->setText(empresa_ ? empresa_->razonSocial : QString());
}

// Returns true when no company is named or its record still stands, updating the shown name and
// CUIT. Returns false after emptying the grid, turning both buttons off, reloading the CUITs and
// telling the user.
bool PanelConfiguracion::ReleerEmpresa() {
    // None named: nothing is listed either, which the run says.
    if (!empresa_) return true;
    const RegistroEmpresa antes = *empresa_;
    empresa_ = ReleerRegistroEmpresa(antes);
    if (empresa_) {
        lblConfiguracion[3]->setText(empresa_->razonSocial);
        const int indice = cboConfiguracion[1]->findData(QVariant(qint32(empresa_->codigo)));
        if (indice >= 0) cboConfiguracion[1]->setItemText(indice, empresa_->cuit);
        return true;
    }
    // Deleted, or its code given to another company since it was listed.
    const std::optional<RegistroEmpresa> ahora = LeerRegistroEmpresa(antes.codigo);
    VaciarGrilla();
    lblConfiguracion[3]->clear();
    btnConfiguracion[kRespaldar]->setEnabled(false);
    btnConfiguracion[kRestaurar]->setEnabled(false);
    // The open company is chosen again if it is still listed.
    LlenarCuits(EmpresaActual().codigo);
    // The code names another company now: the user chooses which one is meant.
    if (CodigoElegido() == antes.codigo) cboConfiguracion[1]->setCurrentIndex(-1);
    QString texto = QStringLiteral("La empresa ") + antes.razonSocial + QStringLiteral(" ya no está registrada en el sistema");
    if (ahora)
        texto += QStringLiteral(": su código %1 es ahora el de la empresa ").arg(antes.codigo) + ahora->razonSocial + QStringLiteral(" (CUIT ") +
                 ahora->cuit + QLatin1Char(')');
    ui::MsgBox(texto + QLatin1Char('.') + ui::vbCrLf + QStringLiteral("Elija la empresa en la lista y vuelva a intentarlo. No se ha modificado nada."),
               ui::vbInformation, QStringLiteral("Empresa inexistente"));
    return false;
}

// True only when the company's record, read again, still names the file at ruta. Both paths are
// compared after cleanPath and made absolute, so "a/../b/x.mdb" matches "b/x.mdb". The comparison
// keeps letter case. On success empresa_ and its name label take the fresh record.
bool PanelConfiguracion::EmpresaSigue(const QString& ruta) {
    if (!empresa_ || ruta.isEmpty()) return false;
    const std::optional<RegistroEmpresa> ahora = ReleerRegistroEmpresa(*empresa_);
    if (!ahora) return false;
    const QString suya = RutaBaseDeEmpresa(ahora->nombreBD);
    if (suya.isEmpty() || QFileInfo(QDir::cleanPath(suya)).absoluteFilePath() != QFileInfo(QDir::cleanPath(ruta)).absoluteFilePath())
        return false;
    empresa_ = ahora;
    lblConfiguracion[3]->setText(empresa_->razonSocial);
    return true;
}

// After ReleerEmpresa succeeds, empresa_ holds the fresh record, so the message names the file it
// points to now.
void PanelConfiguracion::AvisarEmpresaCambiada() {
    // Gone, or its code given to another company: told there.
    if (!ReleerEmpresa()) return;
    // Still the company, but its record names another file than the one listed.
    VaciarGrilla();
    btnConfiguracion[kRespaldar]->setEnabled(false);
    btnConfiguracion[kRestaurar]->setEnabled(false);
    const QString empresa = empresa_ ? empresa_->razonSocial : QString();
    const QString archivo = empresa_ ? RutaBaseDeEmpresa(empresa_->nombreBD) : QString();
    LlenarCuits(empresa_ ? empresa_->codigo : 0);
    ui::MsgBox(QStringLiteral("El registro de la empresa ") + empresa + QStringLiteral(" indica ahora otro archivo de base de datos: ") + archivo +
                   ui::vbCrLf + QStringLiteral("Elija la empresa en la lista y vuelva a intentarlo. No se ha modificado nada."),
               ui::vbInformation, QStringLiteral("Empresa modificada"));
}

// Clears the grid and appends, folder by folder, the files that pass the filter, in name order. A
// missing folder throws PathNotFound; an unreadable one leaves the grid empty, tells the user and
// returns false. Otherwise it returns true, even when no row was added.
bool PanelConfiguracion::Listar(const QStringList& carpetas, const std::function<bool(const QString& nombre)>& pasa) {
    ui::RelojArena reloj;
    VaciarGrilla();
    for (const QString& carpeta : carpetas) {
        const QDir dir(carpeta);
        if (!dir.exists())
            throw com::Error(com::err::PathNotFound, QStringLiteral("No se encuentra la ruta de acceso ") + carpeta,
                             QStringLiteral("PanelConfiguracion"));
        // A folder whose contents this user may not see would list nothing,
        // as if it held no backup.
        if (SinPermisoDeLectura(carpeta)) {
            VaciarGrilla();
            ui::SetMousePointer(ui::vbDefault);
            ui::MsgBox(QStringLiteral("No se puede ver el contenido de la carpeta '") + ado::LocalPath(carpeta) +
                           QStringLiteral("': no tiene permiso de lectura sobre ella.") + ui::vbCrLf +
                           QStringLiteral("Pida ese permiso a quien administra el equipo, o elija otra carpeta."),
                       ui::vbInformation, QStringLiteral("Sin permiso de lectura"));
            return false;
        }
        // Hidden and system files are listed too; folders never are.
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
            const QString nombre = info.fileName();
            if (!pasa(nombre)) continue;
            // Rows are numbered from 1: with 0 rows the first file goes to row 1.
            const int fila = grdConfiguracion->DataRowCount() + 1;
            grdConfiguracion->SetDataRowCount(fila);
            grdConfiguracion->CellAt(fila, kColNombre).SetValue(nombre);
            // A 2048-byte file shows as "2048 Bytes".
            grdConfiguracion->CellAt(fila, kColTamano).SetValue(QString::number(info.size()) + QStringLiteral(" Bytes"));
            grdConfiguracion->CellAt(fila, kColFecha).SetValue(com::DateTime(FechaDeCreacion(info)));
            grdConfiguracion->CellAt(fila, kColRuta).SetValue(info.absoluteFilePath());
        }
    }
    // Sized once, after every folder has been listed.
    for (int columna : {kColTamano, kColFecha}) grdConfiguracion->AutoSizeColumn(columna);
    return true;
}

// A whole-system restore offers every file in the chosen folder that ends in zip, in any letter
// case.
void PanelConfiguracion::LlenarNombreArchivos() {
    try {
        Listar({dirConfiguracion->Path()}, [](const QString& nombre) { return TerminaEn(nombre, QStringLiteral("ZIP")); });
        btnConfiguracion[kRestaurar]->setEnabled(grdConfiguracion->DataRowCount() > 0);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("LlenarNombreArchivos"));
    }
}

// A company's restore offers only the file named after its database file plus ".zip"; a record
// naming ABC matches abc.zip or ABC.ZIP.
void PanelConfiguracion::LlenarNombreArchivosEmpresa() {
    try {
        NombrarEmpresaElegida();
        // A backup is named after the database file it holds; a letter case
        // changed on the way (a copy through another system) still names it.
        const QString respaldo = empresa_ && !empresa_->nombreBD.isEmpty() ? empresa_->nombreBD + QStringLiteral(".zip") : QString();
        // With no company or no file name, the filter passes nothing, so the grid ends empty and
        // the no-backup message is shown.
        if (!Listar({dirConfiguracion->Path()}, [&](const QString& nombre) {
                return !respaldo.isEmpty() && nombre.compare(respaldo, Qt::CaseInsensitive) == 0;
            })) {
            btnConfiguracion[kRestaurar]->setEnabled(false);
            return;
        }
        const bool hay = grdConfiguracion->DataRowCount() > 0;
        if (!hay)
            ui::MsgBox(QStringLiteral("No existe ningún archivo de respaldo que coincida con el CUIT de la empresa seleccionada, por favor "
                                      "verifique el origen del respaldo."),
                       ui::vbInformation, QStringLiteral("Respaldo inexistente"));
        btnConfiguracion[kRestaurar]->setEnabled(hay);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("LlenarNombreArchivos"));
    }
}

// Lists every file ending in mdb in the data folder and in its bases subfolder; the caller sets
// the backup button.
void PanelConfiguracion::LlenarNombreBasesDeDatos() {
    try {
        Listar({ado::LocalPath(carpetaDatos_), UnirRuta(carpetaDatos_, QStringLiteral("bases"))},
               [](const QString& nombre) { return TerminaEn(nombre, QStringLiteral("MDB")); });
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("LlenarNombreArchivos"));
    }
}

// The company is taken again from the CUIT combo before its file is listed.
void PanelConfiguracion::LlenarNombreBDEmpresa() {
    try {
        NombrarEmpresaElegida();
        ListarBaseDeEmpresa();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("LlenarNombreBDEmpresa"));
    }
}

// The file the program opens for the company, as its record names it.
void PanelConfiguracion::ListarBaseDeEmpresa() {
    const QString ruta = empresa_ ? RutaBaseDeEmpresa(empresa_->nombreBD) : QString();
    // No company, or no file for it: the empty grid keeps the backup button off.
    if (ruta.isEmpty()) {
        VaciarGrilla();
        return;
    }
    const QFileInfo base(ruta);
    // The name is compared exactly, letter case included, so the grid gets one row or none, none
    // when the file is missing.
    Listar({base.absolutePath()}, [&](const QString& nombre) { return nombre == base.fileName(); });
}

// The full paths of the listed files, as Archivos() gives them, for the read-permission check
// before a restore.
QStringList PanelConfiguracion::RutasListadas() {
    QStringList rutas;
    for (const Archivo& a : Archivos()) rutas << a.ruta;
    return rutas;
}

// Dispatches the location, backup and restore buttons. Any com::Error is shown, except
// CancelError, which ends the click silently.
void PanelConfiguracion::btnConfiguracion_Click(int indice) {
    if (enCurso_) return;
    ui::RelojArena reloj;
    // One company is read again from the master database; the whole system
    // needs it not (a restore may be what brings a damaged one back).
    if ((indice == kRespaldar || indice == kRestaurar) && cboConfiguracion[0]->currentIndex() == kUnaEmpresa && !MaestraDisponible())
        return;
    try {
        switch (indice) {
            case kUbicacion: CambiarUbicacion(); break;
            case kRespaldar:
                if (cboConfiguracion[0]->currentIndex() != kTodoElSistema && cboConfiguracion[0]->currentIndex() != kUnaEmpresa) {
                    ui::MsgBox(QStringLiteral("Para iniciar el proceso de resguardo de la información deberá elegir el tipo de respaldo "
                                              "que desea realizar."),
                               ui::vbInformation, QStringLiteral("Seleccion incompleta"));
                    cboConfiguracion[0]->setFocus();
                } else if (cboConfiguracion[0]->currentIndex() == kTodoElSistema || ReleerEmpresa()) {
                    // One company: its file as the record names it now.
                    if (cboConfiguracion[0]->currentIndex() == kUnaEmpresa) ListarBaseDeEmpresa();
                    RealizarRespaldo();
                }
                break;
            case kRestaurar:
                if ((cboConfiguracion[0]->currentIndex() == kTodoElSistema || cboConfiguracion[0]->currentIndex() == kUnaEmpresa) &&
                    grdConfiguracion->DataRowCount() == 0) {
                    // A listing that failed leaves the button as it was: a
                    // restore of nothing must not end in a success message.
                    ui::MsgBox(QStringLiteral("No hay ninguna carpeta de respaldo elegida para restaurar.") + ui::vbCrLf +
                                   QStringLiteral("Elija en la lista de carpetas la carpeta del respaldo que desea restaurar."),
                               ui::vbInformation, QStringLiteral("Respaldo no elegido"));
                    dirConfiguracion->setFocus();
                } else if ((cboConfiguracion[0]->currentIndex() == kTodoElSistema || cboConfiguracion[0]->currentIndex() == kUnaEmpresa) &&
                           RespaldoSinTerminar(dirConfiguracion->Path())) {
                    ui::MsgBox(QStringLiteral("El respaldo de la carpeta '") + dirConfiguracion->Path() +
                                   QStringLiteral("' no se terminó de realizar y no puede restaurarse. Elija otro respaldo."),
                               ui::vbInformation, QStringLiteral("Respaldo incompleto"));
                } else if (const QStringList ilegibles = RespaldosSinLectura(RutasListadas()); !ilegibles.isEmpty()) {
                    // Found before anything is replaced: a run would stop halfway.
                    ui::MsgBox(QStringLiteral("No se pueden leer estos archivos de respaldo: no tiene permiso de lectura sobre ellos.") +
                                   ui::vbCrLf + ilegibles.join(ui::vbCrLf) + ui::vbCrLf +
                                   QStringLiteral("Pida ese permiso a quien administra el equipo, o copie el respaldo a una carpeta "
                                                  "suya, y vuelva a intentarlo. No se ha restaurado nada."),
                               ui::vbInformation, QStringLiteral("Sin permiso de lectura"));
                } else if (cboConfiguracion[0]->currentIndex() == kTodoElSistema) {
                    // A whole-system restore first checks that the folder holds a backup this
                    // system made; a one-company restore only checks that its record still stands.
                    if (RespaldoValido())
                        RestaurarDatos();
                    else
                        ui::MsgBox(QStringLiteral("El origen de los archivos a restaurar no corresponde con un respaldo generado por el "
                                                  "sistema."),
                                   ui::vbInformation, QStringLiteral("Respaldo incorrecto"));
                } else if (cboConfiguracion[0]->currentIndex() == kUnaEmpresa) {
                    // When ReleerEmpresa returns false, the user has already been told.
                    if (ReleerEmpresa()) RestaurarDatos();
                } else {
                    ui::MsgBox(QStringLiteral("Para restaurar la información del sistema deberá elegir primero el tipo de restauración "
                                              "que desea realizar."),
                               ui::vbInformation, QStringLiteral("Seleccion incompleta"));
                    cboConfiguracion[0]->setFocus();
                }
                break;
            default: break;
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        if (e.Number() != com::err::CancelError) MostrarMensajeError(e, QStringLiteral("PanelConfiguracion_btnConfiguracion"));
    }
}

// The new location takes effect when the program starts again; this panel
// works on the chosen folder from now on.
void PanelConfiguracion::CambiarUbicacion() {
    // The open dialog is shared with the main window, so its file name is cleared first.
    ui::CommonDialog& dialogo = Principal().cmdImportar();
    dialogo.SetFileName(QString());
    dialogo.SetFilter(QStringLiteral("Base de datos Access |*.mdb"));
    dialogo.SetDialogTitle(QStringLiteral("Base de datos de QOLTA"));
    dialogo.ShowOpen();
    const QString archivo = dialogo.FileName();
    // An empty file name ends here with nothing changed.
    if (archivo.isEmpty()) return;
    // The data is about to move: not while another program works on it here.
    ado::DatabaseLock exclusivo;
    try {
        exclusivo = UsoExclusivoMaestra();
    } catch (const com::Error& e) {
        if (AvisarEnUso(e, QString())) return;
        throw;
    }
    txtConfiguracion->setText(archivo);
    // Both paths come from the chosen file's folder, passed through ConBarraFinal; the client path
    // is that folder plus "bases\".
    const QString carpeta = ConBarraFinal(QFileInfo(ado::LocalPath(archivo)).absolutePath());
    carpetaDatos_ = carpeta;
    GuardarCaminoEmpresa(carpeta);
    GuardarCaminoCliente(carpeta + QStringLiteral("bases\\"));
    ui::MsgBox(QStringLiteral("Para que surtan efectos los cambios se debe reiniciar la aplicación"), ui::vbInformation,
               QStringLiteral("Configurar aplicación"));
}

// Dispatches the toolbar actions by the index each action was connected with.
void PanelConfiguracion::tlbConfiguracion_ButtonClick(int indice) {
    if (enCurso_) return;
    switch (indice) {
        case kCompactar: CompactarBDEmpresa(); break;
        case kEliminar: AbrirEliminacionComprobantes(); break;
        case kAyuda: ui::MostrarAyuda(QStringLiteral("respaldos.html")); break;
        case kSalir: emit Salir(); break;
        default: break;
    }
}

// An open company is one whose razonSocial is not empty; otherwise the user is told to choose one
// first.
bool PanelConfiguracion::HayEmpresa() {
    if (!EmpresaActual().razonSocial.isEmpty()) return true;
    ui::MsgBox(QStringLiteral("Para realizar este proceso debe seleccionar previamente una empresa del listado de empresas de la "
                              "pantalla principal."),
               ui::vbInformation, QStringLiteral("Proceso deshabilitado"));
    return false;
}

void PanelConfiguracion::CompactarBDEmpresa() {
    if (!HayEmpresa()) return;
    ui::RelojArena reloj;
    // The name is taken before compacting, for the messages below.
    const QString empresa = EmpresaActual().razonSocial;
    try {
        // A company file that did not open again has been told of.
        if (!CompactarBaseEmpresa()) return;
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        // The generic error is shown only when AvisarEnUso has not already explained the failure.
        if (!AvisarEnUso(e, empresa)) MostrarMensajeError(e, QStringLiteral("CompactarBDEmpresa"));
        return;
    }
    ui::SetMousePointer(ui::vbDefault);
    ui::MsgBox(QStringLiteral("La base de datos de la empresa ") + empresa + QStringLiteral(" se ha compactado con éxito"),
               ui::vbInformation, QStringLiteral("Proceso finalizado"));
}

// The voucher deletion window opens only when a company is open.
void PanelConfiguracion::AbrirEliminacionComprobantes() {
    if (HayEmpresa()) ui::Ventana<frmEliminarComprobantes>::Instancia().Mostrar();
}

}  // namespace qolta
