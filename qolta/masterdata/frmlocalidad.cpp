/*
 * Builds the postal-code window and runs its edit cycle. The constructor lays out eight toolbar
 * actions indexed kNuevo to kVolver, a frame of three boxes, a search grid and a status bar. Every
 * toolbar click and every accepted Alt letter ends in tlbLocalidad_ButtonClick. The members
 * modificando_ and mostrado_ carry state from AccionModificar to the save: AccionGuardar checks
 * the boxes first, then calls ActualizarLocalidad or GuardarInformacionLocalidad, and each returns
 * to idle through TerminarEdicion only when its write went through. MostrarLocalidad is the
 * single-row reader used by the double click, by cancel and after an update.
 */
#include "masterdata/frmlocalidad.h"

#include "ado/fallos.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "grid/grilla.h"
#include "pelmora/actividadesabm.h"
#include "shell/busquedaengrilla.h"
#include "shell/consultasql.h"
#include "shell/iconos.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {
namespace {

// ProgID given to com::CreateObject by both the insert and the delete, each of which creates a
// fresh object per call.
const QString kProgIdABM = QStringLiteral("Pelmora.ActividadesABM");
// Shared by the two code refusals in InformacionLocalidadValida, so both show the same title.
const QString kTituloCodigo = QStringLiteral("Código postal incorrecto");

// Indices of the boxes in txtLocalidad.
enum { kCiudad = 0, kCodigo = 1, kProvincia = 2 };

// A refusal of the save: its two lines, information icon.
void Avisar(const QString& linea1, const QString& linea2, const QString& titulo) {
    ui::MsgBox(linea1 + QLatin1Char('\n') + linea2, ui::vbInformation, titulo);
}

}  // namespace

// Every widget is created with the window as its Qt parent, which deletes it; txtLocalidad,
// lblLocalidad and botones_ only point at them.
frmLocalidad::frmLocalidad()
    : ui::Formulario(QStringLiteral("frmLocalidad")),
      tlbLocalidad(new QToolBar(this)),
      fraLocalidad(new QGroupBox(this)),
      staLocalidad(new QStatusBar(this)) {
    VentanaDeBordeFijo(*this, QStringLiteral("Ventana Localidad"));
    // Key preview lets KeyDown and KeyUp see a key before the focused box does, which the
    // Alt-letter handling relies on.
    SetKeyPreview(true);
    SetPintarEnCadaMuestra(true);

    // Alt letters are the window's own (KeyUp); the images come at load.
    tlbLocalidad->setObjectName(QStringLiteral("tlbLocalidad"));
    tlbLocalidad->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlbLocalidad->setIconSize(QSize(24, 24));
    // Titles are indexed from 0 while the buttons start at kNuevo = 1, hence indice - kNuevo; the
    // list must keep the enum's order and count of eight.
    const char* titulos[] = {"&Nuevo", "&Guardar", "&Modificar", "&Eliminar", "&Cancelar", "&Buscar", "&Imprimir", "&Volver"};
    for (int indice = kNuevo; indice <= kVolver; ++indice) {
        QAction* boton = AgregarBotonConLetra(*tlbLocalidad, QIcon(), QString::fromUtf8(titulos[indice - kNuevo]));
        // Object names carry the enum index, so Modificar becomes tlbLocalidad3.
        boton->setObjectName(QStringLiteral("tlbLocalidad%1").arg(indice));
        // indice is captured by value, so each action reports its own index.
        connect(boton, &QAction::triggered, this, [this, indice] { tlbLocalidad_ButtonClick(indice); });
        // botones_ has kVolver + 1 slots; slot 0 stays null and no loop reads it.
        botones_[indice] = boton;
    }

    // The boxes in the order Enter walks them: code, locality, province.
    fraLocalidad->setObjectName(QStringLiteral("fraLocalidad"));
    auto* campos = new QGridLayout(fraLocalidad);
    // Layout rows follow this array, not the enum: the top row is the code box, stored as
    // txtLocalidad[kCodigo], that is index 1.
    const struct {
        int indice;
        const char* rotulo;
    } cajas[] = {{kCodigo, "Código Postal:"}, {kCiudad, "Localidad:"}, {kProvincia, "Provincia:"}};
    for (const auto& c : cajas) {
        auto* caja = new QLineEdit(fraLocalidad);
        caja->setObjectName(QStringLiteral("txtLocalidad%1").arg(c.indice));
        auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), fraLocalidad);
        rotulo->setObjectName(QStringLiteral("lblLocalidad%1").arg(c.indice));
        QFont negrita = rotulo->font();
        negrita.setBold(true);
        rotulo->setFont(negrita);
        rotulo->setBuddy(caja);
        // Each label and box pair goes on a new row below the ones already added.
        const int fila = campos->rowCount();
        campos->addWidget(rotulo, fila, 0);
        campos->addWidget(caja, fila, 1);
        txtLocalidad[c.indice] = caja;
        lblLocalidad[c.indice] = rotulo;
    }
    // Locality and province get 30 characters; the code box gets no length limit, only the digit
    // validator.
    txtLocalidad[kCiudad]->setMaxLength(30);
    txtLocalidad[kProvincia]->setMaxLength(30);
    // Digits only, typed or pasted.
    txtLocalidad[kCodigo]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtLocalidad[kCodigo]));
    txtLocalidad[kCodigo]->setMaximumWidth(120);

    // Three columns matching the SELECT in BuscarPorLocalidad: cp, ciudad, provincia.
    grdLocalidad = GrillaDeBusqueda(this, QStringLiteral("grdLocalidad"),
                                    {{QStringLiteral("Código Postal"), com::VarType::Long, 1500},
                                     {QStringLiteral("Nombre"), com::VarType::String, 4605},
                                     {QStringLiteral("Provincia"), com::VarType::String, 2505}});
    grdLocalidad->Columns().At(1).SetHidden(true);
    grdLocalidad->Columns().At(2).SetResizable(false);
    // A double click is the only path by which a search result reaches the boxes.
    connect(grdLocalidad, &grid::Grilla::DblClick, this, &frmLocalidad::grdLocalidad_DblClick);

    staLocalidad->setObjectName(QStringLiteral("staLocalidad"));
    staLocalidad->setSizeGripEnabled(false);
    RelojEnBarraDeEstado(*staLocalidad, true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlbLocalidad);
    layout->addWidget(fraLocalidad);
    // Stretch 1 gives the grid all spare height; the other rows keep their natural size.
    layout->addWidget(grdLocalidad, 1);
    layout->addWidget(staLocalidad);
    // Wide enough for every column whole.
    setFixedSize(qMax(600, grdLocalidad->WidthForColumns()), 480);
}

// The window opens idle, with the frame disabled and the idle buttons enabled; icons are set here
// rather than in the constructor.
void frmLocalidad::Load() {
    CentrarFormulario(*this);
    HabilitarNuevo();
    fraLocalidad->setEnabled(false);
    // Image names follow the enum order; the last one, "salir", goes on Volver.
    const char* imagenes[] = {"nuevo", "guardar", "modificar", "eliminar", "cancelar", "buscar", "imprimir", "salir"};
    for (int indice = kNuevo; indice <= kVolver; ++indice) botones_[indice]->setIcon(Icono(QLatin1String(imagenes[indice - kNuevo])));
    ui::SetMousePointer(ui::vbDefault);
}

void frmLocalidad::Paint() { ui::SetMousePointer(ui::vbDefault); }

// Idle state: every button except Guardar and Cancelar, including Imprimir, which has no action.
void frmLocalidad::HabilitarNuevo() {
    for (int indice = kNuevo; indice <= kVolver; ++indice)
        botones_[indice]->setEnabled(indice != kGuardar && indice != kCancelar);
}

// Edit state is the exact complement of HabilitarNuevo.
void frmLocalidad::DeshabilitarNuevo() {
    for (int indice = kNuevo; indice <= kVolver; ++indice)
        botones_[indice]->setEnabled(indice == kGuardar || indice == kCancelar);
}

// Out-of-range indices, 0 among them, give nullptr instead of reading the unused slot or past the
// array.
QAction* frmLocalidad::BotonDe(int indice) const { return indice >= kNuevo && indice <= kVolver ? botones_[indice] : nullptr; }

// Reached from the actions' triggered signals and from KeyUp; it does not check isEnabled itself,
// KeyUp does before calling.
void frmLocalidad::tlbLocalidad_ButtonClick(int indice) {
    switch (indice) {
        case kNuevo: AccionNuevo(); break;
        case kGuardar: AccionGuardar(); break;
        case kModificar: AccionModificar(); break;
        case kEliminar: EliminarLocalidad(); break;
        case kCancelar: AccionCancelar(); break;
        case kBuscar: BuscarPorLocalidad(); break;
        case kVolver: Descargar(); break;
        default: break;  // "Imprimir" has no action
    }
}

// ---- showing a code -----------------------------------------------------------

void frmLocalidad::MostrarLocalidad(std::int32_t cp) {
    // The integer goes straight into the SQL, so no quoting is needed. cp 0, which AccionCancelar
    // passes, finds a row only if the table holds code 0; otherwise every box keeps its text.
    try {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT * FROM [codigos postales] WHERE cp = ") + QString::number(cp), adocntEmpresas(),
                ado::adOpenForwardOnly);
        // Client cursor plus detaching keeps the read row available after the recordset stops
        // using the connection.
        rs.SetActiveConnection(nullptr);
        // No row: return before any box is touched.
        if (rs.Eof()) return;
        txtLocalidad[kCodigo]->setText(rs(QStringLiteral("cp")).Value().ToText());
        txtLocalidad[kCiudad]->setText(rs(QStringLiteral("ciudad")).Value().ToText());
        txtLocalidad[kProvincia]->setText(rs(QStringLiteral("provincia")).Value().ToText());
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmLocalidad-MostrarLocalidad"));
    }
}

void frmLocalidad::grdLocalidad_DblClick() {
    // While modifying, a click in the list must not overwrite the boxes being edited.
    if (modificando_) return;
    grid::Grilla& g = *grdLocalidad;
    const int fila = g.Row();
    // Only rows 1 through DataRowCount hold data; a click anywhere else, row 0 for example, does
    // nothing.
    if (fila < 1 || fila > g.DataRowCount()) return;
    // EnteroSQL yields nothing for text that is not a whole number, and then nothing is shown.
    const auto cp = EnteroSQL(g.CellAt(fila, 1).Value().ToText());
    if (cp) MostrarLocalidad(cp->toInt());
}

// ---- new, modify, cancel ------------------------------------------------------------

void frmLocalidad::AccionNuevo() {
    // Clearing all three boxes and the false flag make the next save an insert.
    for (QLineEdit* caja : txtLocalidad) caja->clear();
    modificando_ = false;
    fraLocalidad->setEnabled(true);
    DeshabilitarNuevo();
    // The code box gets focus because it is first in the Enter order.
    txtLocalidad[kCodigo]->setFocus();
}

// The code is the row's key: it cannot change while modifying.
void frmLocalidad::AccionModificar() {
    // With no code shown, return before the toolbar or the frame change.
    if (txtLocalidad[kCodigo]->text().isEmpty()) return;
    DeshabilitarNuevo();
    fraLocalidad->setEnabled(true);
    txtLocalidad[kCodigo]->setEnabled(false);
    txtLocalidad[kCiudad]->setFocus();
    modificando_ = true;
    // Snapshots locality and province as quoted SQL values; ActualizarLoCambiado later compares
    // against them to write only the changed columns.
    mostrado_ = RegistroMostrado(ValoresLocalidad());
}

// Both values pass through TextoSQL, so an untouched field compares equal to its snapshot.
ValoresSQL frmLocalidad::ValoresLocalidad() const {
    return {{QStringLiteral("ciudad"), TextoSQL(txtLocalidad[kCiudad]->text())},
            {QStringLiteral("provincia"), TextoSQL(txtLocalidad[kProvincia]->text())}};
}

// Re-reads code 0 first, then leaves edit mode; TerminarEdicion also unlocks the code box that
// modify locked.
void frmLocalidad::AccionCancelar() {
    MostrarLocalidad(0);
    TerminarEdicion();
}

// Undoes both entry modes: frame off, code box unlocked, flag cleared, idle buttons back.
void frmLocalidad::TerminarEdicion() {
    fraLocalidad->setEnabled(false);
    txtLocalidad[kCodigo]->setEnabled(true);
    modificando_ = false;
    HabilitarNuevo();
}

// ---- save ----------------------------------------------------------------------------

void frmLocalidad::AccionGuardar() {
    // Hourglass for the whole save. Refusal paths reset it themselves before their message box,
    // and it is reset again at the end.
    ui::SetMousePointer(ui::vbHourglass);
    QString cp;
    // The writes run only when every check passed; cp then holds the code in its SQL form.
    if (InformacionLocalidadValida(cp)) {
        if (modificando_)
            ActualizarLocalidad(cp);
        else
            GuardarInformacionLocalidad(cp);
    }
    ui::SetMousePointer(ui::vbDefault);
}

// Only the locality's emptiness test trims; the texts are stored as typed.
bool frmLocalidad::InformacionLocalidadValida(QString& cpSQL) {
    // Restores the pointer before the message, focuses the box to correct, and returns false so
    // each check is a one-line return.
    const auto rechazar = [this](int caja, const QString& linea1, const QString& linea2, const QString& titulo) {
        ui::SetMousePointer(ui::vbDefault);
        Avisar(linea1, linea2, titulo);
        txtLocalidad[caja]->setFocus();
        return false;
    };
    // Checks run locality, province, code; only the first failure shows a message.
    if (txtLocalidad[kCiudad]->text().trimmed().isEmpty())
        return rechazar(kCiudad, QStringLiteral("La localidad no puede estar en blanco ya que es un campo requerido."),
                        QStringLiteral("Por favor ingrese la localidad del código postal."), QStringLiteral("Localidad incorrecta"));
    if (txtLocalidad[kProvincia]->text().isEmpty())
        return rechazar(kProvincia, QStringLiteral("La provincia no puede estar en blanco ya que es un campo requerido."),
                        QStringLiteral("Por favor ingrese la provincia del código postal."), QStringLiteral("Provincia incorrecta"));
    if (txtLocalidad[kCodigo]->text().isEmpty())
        return rechazar(kCodigo, QStringLiteral("El código postal no puede estar en blanco ya que es un campo requerido."),
                        QStringLiteral("Por favor ingrese el código postal."), kTituloCodigo);
    // The box has no length limit: a code beyond a whole number's range is
    // refused here rather than by the database.
    const auto cp = EnteroSQL(txtLocalidad[kCodigo]->text());
    if (!cp)
        return rechazar(kCodigo, QStringLiteral("El código postal debe ser un número entero."),
                        QStringLiteral("Por favor ingrese un código postal de hasta 9 dígitos."), kTituloCodigo);
    // cpSQL is written only on success; after a refusal the caller's string is left as it was.
    cpSQL = *cp;
    return true;
}

// A code the table already holds (another desk may have stored it since
// this one was typed) is refused by its key and told as such.
void frmLocalidad::GuardarInformacionLocalidad(const QString& cpSQL) {
    try {
        // The column list fixes the value order: the checked number, then the two quoted texts.
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        abm->AgregarRegistro(QStringLiteral("INSERT INTO [codigos postales] (cp, ciudad, provincia) VALUES (%1, %2, %3)")
                                 .arg(cpSQL, TextoSQL(txtLocalidad[kCiudad]->text()), TextoSQL(txtLocalidad[kProvincia]->text())),
                             adocntEmpresas());
        // Only a successful insert returns to idle; on failure the edit stays open with the typed
        // values.
        TerminarEdicion();
    } catch (const com::Error& e) {
        // Pointer reset first, so neither message box appears under the hourglass.
        ui::SetMousePointer(ui::vbDefault);
        // A duplicate key gets its own message and focus on the code; any other error goes to the
        // general handler, and the window stays in edit mode.
        if (ado::CausaDe(e) == ado::CausaDeFallo::Duplicado) {
            Avisar(QStringLiteral("El código postal %1 ya existe.").arg(cpSQL),
                   QStringLiteral("Búsquelo para modificarlo, o ingrese otro código."), QStringLiteral("Código postal existente"));
            txtLocalidad[kCodigo]->setFocus();
            return;
        }
        MostrarMensajeError(e, QStringLiteral("GuardarInformacionLocalidad"));
    }
}

// An update that matched no row would change nothing and still close the
// edit as stored: the code must be in the table (a cancelled new entry
// leaves its typed code in the box, which "Modificar" then takes).
void frmLocalidad::ActualizarLocalidad(const QString& cpSQL) {
    try {
        // Counts rows with that code first; a count of 0 leaves the edit open instead of running
        // an update that matches nothing.
        if (PrimerCampo(QStringLiteral("SELECT count(*) FROM [codigos postales] WHERE cp = ") + cpSQL, adocntEmpresas()).CLng() == 0) {
            ui::SetMousePointer(ui::vbDefault);
            Avisar(QStringLiteral("El código postal %1 no existe, no hay nada que modificar.").arg(cpSQL),
                   QStringLiteral("Para agregarlo cancele y use el botón Nuevo."), QStringLiteral("Código postal inexistente"));
            return;
        }
        // Only what the user changed: another desk's change of the other field stays.
        ActualizarLoCambiado(QStringLiteral("[codigos postales]"), QStringLiteral("cp"), cpSQL, ValoresLocalidad(), mostrado_,
                             adocntEmpresas());
        // Re-reads the row before returning to idle, so the boxes show what is stored, including
        // the other field as another desk left it.
        MostrarLocalidad(cpSQL.toInt());
        TerminarEdicion();
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("ActualizarLocalidad"));
    }
}

// ---- delete ---------------------------------------------------------------------------

// A code beyond a whole number's range cannot be in the table.
void frmLocalidad::EliminarLocalidad() {
    try {
        // An empty or non-numeric code returns silently, without asking anything.
        const auto cp = EnteroSQL(txtLocalidad[kCodigo]->text());
        if (!cp) return;
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        // The boxes are cleared only when BorrarRegistro returns true; the grid keeps its rows
        // either way.
        if (abm->BorrarRegistro(QStringLiteral("DELETE FROM [codigos postales] WHERE cp = ") + *cp, adocntEmpresas(), true))
            for (QLineEdit* caja : txtLocalidad) caja->clear();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("EliminarLocalidad"));
    }
}

// ---- search ----------------------------------------------------------------------------

// The exact kind compares with "=", which ignores case: a name holding "%"
// or "_" finds only itself.
void frmLocalidad::BuscarPorLocalidad() {
    // The lambda wraps the prompt's condition on ciudad into a query whose three columns match the
    // grid, ordered by name.
    BuscarEnGrilla(
        *grdLocalidad, false, QStringLiteral("Buscar código postal por localidad"),
        [](const Busqueda& b) {
            return QStringLiteral("SELECT cp, ciudad, provincia FROM [codigos postales] WHERE ") + b.Condicion(QStringLiteral("ciudad")) +
                   QStringLiteral(" ORDER BY ciudad");
        },
        QStringLiteral("frmLocalidad-BuscarPorLocalidad"), &adocntEmpresas(),
        AvisoSinFilas{QStringLiteral("No se ha encontrado el código postal buscado."), QStringLiteral("Código postal no encontrado")});
}

// ---- keys -------------------------------------------------------------------------------

bool frmLocalidad::KeyDown(QKeyEvent& evento) { return teclaAlt_.Presion(evento); }

bool frmLocalidad::KeyUp(QKeyEvent& evento) {
    // A null letter means this release completes no Alt letter, and the key goes on unhandled.
    const QChar letra = teclaAlt_.Liberacion(evento);
    if (letra.isNull()) return false;
    // V is handled before any enabled check, so it works in every state.
    if (letra == QLatin1Char('V')) {
        Descargar();
        return true;
    }
    // Letters follow the enum from kNuevo: position 0, N, is Nuevo; 3, E, is Eliminar; 6, I, is
    // Imprimir.
    const QString letras = QStringLiteral("NGMECBI");
    const int posicion = letras.indexOf(letra);
    if (posicion < 0) return false;
    const int indice = kNuevo + posicion;
    // A known letter is consumed even when its button is disabled: Alt+G while idle does nothing
    // but is still swallowed.
    if (botones_[indice]->isEnabled()) tlbLocalidad_ButtonClick(indice);
    return true;
}

}  // namespace qolta
