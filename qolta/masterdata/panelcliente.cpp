#include "masterdata/panelcliente.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"
#include "pelmora/actividadesabm.h"
#include "shell/avisos.h"
#include "shell/ayudantes.h"
#include "shell/busquedaengrilla.h"
#include "shell/codigosdados.h"
#include "shell/consultasql.h"
#include "shell/documentoid.h"
#include "shell/empresadeventana.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "shell/tablaslibro.h"
#include "shell/provincias.h"
#include "shell/tasas.h"
#include "shell/tiposiva.h"
#include "shell/variables.h"
#include "shell/verificadorcuit.h"
#include "ui/filtrotexto.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace qolta {

namespace {

const QString kProgIdABM = QStringLiteral("Pelmora.ActividadesABM");

// Shows a refusal of the panel's own (information icon, lines joined).
void Avisar(const QStringList& lineas, const QString& titulo) {
    ui::MsgBox(lineas.join(QLatin1Char('\n')), ui::vbInformation, titulo);
}
// A check that failed: its message, then the focus where the user corrects it.
bool Rechazar(const QStringList& lineas, const QString& titulo, QWidget* campo) {
    Avisar(lineas, titulo);
    campo->setFocus();
    return false;
}

// The item the combo shows: an editable combo may hold a typed text that is
// none of its items, and then nothing counts as chosen.
int ElementoElegido(const QComboBox& cbo) {
    const int i = cbo.currentIndex();
    return i >= 0 && cbo.itemText(i) == cbo.currentText() ? i : -1;
}
// The chosen item's code; 0 when none is chosen.
std::int32_t CodigoElegido(const QComboBox& cbo) {
    const int i = ElementoElegido(cbo);
    return i < 0 ? 0 : cbo.itemData(i).toInt();
}
// Selects the item of that code; no item with it, or no code, leaves the
// combo without a selection.
void ElegirPorCodigo(QComboBox& cbo, const com::Variant& codigo) {
    const int i = codigo.IsNull() || codigo.IsEmpty() || codigo.CLng() <= 0 ? -1 : cbo.findData(int(codigo.CLng()));
    if (i >= 0)
        SeleccionarElementoCBO(cbo, i);
    else
        cbo.setCurrentIndex(-1);
}
// The document type of a record: none stored, no selection; an id the list
// does not hold leaves the combo as it was.
void ElegirDocumento(QComboBox& cbo, const com::Variant& id) {
    if (id.IsNull() || id.IsEmpty()) {
        cbo.setCurrentIndex(-1);
        return;
    }
    const int i = cbo.findData(int(id.CLng()));
    if (i >= 0) SeleccionarElementoCBO(cbo, i);
}

}  // namespace

namespace {

// A supplier's rate columns, with the list each is chosen in and its name in
// the messages.
const struct {
    const char* columna;
    int combo;
    const char* campo;
} kTasasProveedor[] = {{"TasaIVAInscr", 2, "La alícuota de IVA Inscripto"},
                       {"TasaIVANoInscr", 3, "La alícuota de IVA No Inscripto"},
                       {"TasaIVARetenc", 4, "La alícuota de IVA Percepción"}};

std::int32_t Id(const com::Variant& v) { return std::int32_t(v.CLng()); }

// Customers and suppliers as the check of a save or a delete reads and
// tells them: ids by the names the lists show.
const TablaMaestra& Contrapartes(bool proveedores) {
    const auto tasa = [](const com::Variant& id) { return Tasas().NombreTasa(Id(id)); };
    const auto armar = [&](bool p) {
        std::vector<ColumnaMaestra> columnas{
            {QStringLiteral("razonsocial"), QStringLiteral("Razón social")},
            {QStringLiteral("CUIT"), QStringLiteral("CUIT")},
            {QStringLiteral("idprovincia"), QStringLiteral("Provincia"),
             [](const com::Variant& id) { return Provincias().NombreProvincia(Id(id)); }},
            {QStringLiteral("PosicionIVA"), QStringLiteral("Posición de IVA"),
             [](const com::Variant& id) { return TiposIVA().NombrePosicionIVA(Id(id), adocntEmpresaActual()); }},
            {QStringLiteral("IngresosBrutos"), QStringLiteral("Ingresos brutos")},
            {QStringLiteral("Email"), QStringLiteral("E-mail")},
            {QStringLiteral("Telefono"), QStringLiteral("Teléfono")},
            {QStringLiteral("idDocumento"), QStringLiteral("Tipo de documento"),
             [](const com::Variant& id) {
                 DocumentoID documento;
                 documento.SetID(Id(id));
                 return documento.DocumentoIDExistente() ? documento.Descripcion() : QString();
             }},
        };
        if (p)
            columnas.insert(columnas.end(), {{QStringLiteral("TasaIVAInscr"), QStringLiteral("IVA Inscripto"), tasa},
                                             {QStringLiteral("TasaIVANoInscr"), QStringLiteral("IVA No Inscripto"), tasa},
                                             {QStringLiteral("TasaIVARetenc"), QStringLiteral("IVA Percepción"), tasa},
                                             {QStringLiteral("nroagenteret"), QStringLiteral("Nº agente ret.")}});
        const TablasDeLibro& t = TablasDe(p);
        return TablaMaestra{QLatin1String(t.contrapartes), QLatin1String(t.idContraparte),
                            p ? QStringLiteral("el proveedor") : QStringLiteral("el cliente"), true, std::move(columnas)};
    };
    static const TablaMaestra clientes = armar(false);
    static const TablaMaestra proveedoresTabla = armar(true);
    return proveedores ? proveedoresTabla : clientes;
}

}  // namespace

// ---- the record's columns -------------------------------------------------------------

// The values of one counterpart in the table's column order, as they go into
// SQL: an insert lists them without column names, an update names them.
struct PanelCliente::Valores {
    QString codigo;
    std::vector<std::pair<QString, QString>> columnas;  // after the key: column, value
};

PanelCliente::Valores PanelCliente::ValoresDelFormulario() {
    const auto texto = [this](int i) { return TextoSQL(txtCliente[i]->text()); };
    const auto codigo = [this](int i) { return QString::number(CodigoElegido(*cboCliente[i])); };
    Valores v;
    v.codigo = EnteroSQL(txtCliente[0]->text()).value_or(QString());
    v.columnas = {
        {QStringLiteral("razonsocial"), texto(1)},
        {QStringLiteral("CUIT"), texto(6)},
        {QStringLiteral("idprovincia"),
         QString::number(Provincias(ConexionDeVentana(*this)).CodigoProvincia(cboCliente[0]->currentText()))},
        {QStringLiteral("PosicionIVA"),
         QString::number(TiposIVA().CodigoPosicionIVA(cboCliente[1]->currentText(), ConexionDeVentana(*this)))},
        {QStringLiteral("IngresosBrutos"), texto(4)},
        {QStringLiteral("Email"), texto(3)},
        {QStringLiteral("Telefono"), texto(2)},
    };
    if (Proveedores()) {
        v.columnas.insert(v.columnas.end(), {{QStringLiteral("TasaIVAInscr"), codigo(2)},
                                             {QStringLiteral("TasaIVANoInscr"), codigo(3)},
                                             {QStringLiteral("TasaIVARetenc"), codigo(4)},
                                             {QStringLiteral("nroagenteret"), texto(5)}});
    }
    v.columnas.emplace_back(QStringLiteral("idDocumento"), codigo(5));
    return v;
}

// ---- creation and mode ---------------------------------------------------------------

PanelCliente::PanelCliente(std::int32_t clienteProveedor, QWidget* parent) : PanelHospedado(parent), clienteProveedor_(clienteProveedor) {
    setObjectName(QStringLiteral("pnlCliente"));

    for (int i = 0; i < 3; ++i) {
        fraCliente[i] = new QGroupBox(i == 2 ? QStringLiteral("Tasas") : QString(), this);
        fraCliente[i]->setObjectName(QStringLiteral("fraCliente%1").arg(i));
    }
    // The fields in their tab order, each with its label, in its frame's grid.
    enum Tipo { Caja, Combo };
    const struct {
        Tipo tipo;
        int indice;
        int marco;
        const char* rotulo;
        bool negrita;
        int largo;  // boxes: the most characters
        int fila, columna, ancho;
        const char* ayuda;
    } campos[] = {
        {Caja, 0, 0, "Código:", true, kLargoCodigoContraparte, 0, 0, 1, nullptr},
        {Caja, 1, 0, "Razón Social:", true, 80, 1, 0, 3, nullptr},
        {Caja, 2, 0, "Teléfono:", false, 25, 2, 0, 1, nullptr},
        {Caja, 3, 0, "E-mail:", false, 50, 2, 2, 1, nullptr},
        {Combo, 0, 0, "Provincia:", true, 0, 3, 0, 1, nullptr},
        {Combo, 1, 1, "Posic. IVA:", true, 0, 0, 0, 1, nullptr},
        {Combo, 5, 1, "Nº Identificación", true, 0, 1, 0, 1, nullptr},
        {Caja, 6, 1, "CUIT:", false, kLargoCajaCUIT, 2, 0, 1, "Ingrese el número de CUIT sin guiones"},
        {Caja, 5, 1, "Nº agente ret:", false, 15, 3, 0, 1, nullptr},
        {Combo, 2, 2, "IVA Inscripto:", false, 0, 0, 0, 1, "Alícuota de IVA del Proveedor Responsable Inscripto"},
        {Combo, 3, 2, "IVA No Inscripto:", false, 0, 1, 0, 1, "Alícuota de IVA del Proveedor Responsable No Inscripto"},
        {Combo, 4, 2, "IVA Percepción:", false, 0, 2, 0, 1, "Alícuota de IVA del Proveedor que es Agente de Percepción"},
        {Caja, 4, 1, "Ing. Brutos:", false, 15, 4, 0, 1, nullptr},
    };
    QGridLayout* rejillas[3];
    for (int i = 0; i < 3; ++i) rejillas[i] = new QGridLayout(fraCliente[i]);
    QWidget* anterior = nullptr;
    for (const auto& c : campos) {
        QWidget* padre = fraCliente[c.marco];
        QWidget* control;
        if (c.tipo == Caja) {
            auto* caja = new QLineEdit(padre);
            caja->setObjectName(QStringLiteral("txtCliente%1").arg(c.indice));
            caja->setMaxLength(c.largo);
            // A CUIT comes pasted as often as typed, dashes and all.
            if (c.indice == 6) ui::PegarSoloCifras(*caja);
            control = txtCliente[c.indice] = caja;
        } else {
            auto* combo = new QComboBox(padre);
            combo->setObjectName(QStringLiteral("cboCliente%1").arg(c.indice));
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setCompleter(nullptr);  // completion is AutoFind's
            control = cboCliente[c.indice] = combo;
        }
        control->installEventFilter(this);
        if (c.ayuda) control->setToolTip(QString::fromUtf8(c.ayuda));
        auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), padre);
        if (c.negrita) {
            QFont letra = rotulo->font();
            letra.setBold(true);
            rotulo->setFont(letra);
        }
        rotulo->setBuddy(control);
        rejillas[c.marco]->addWidget(rotulo, c.fila, c.columna);
        rejillas[c.marco]->addWidget(control, c.fila, c.columna + 1, 1, c.ancho);
        if (anterior) setTabOrder(anterior, control);
        anterior = control;
    }
    rejillas[0]->setColumnStretch(3, 1);
    rejillas[1]->addWidget(fraCliente[2], 0, 2, 5, 1);
    rejillas[1]->setColumnStretch(2, 1);

    grdCliente = GrillaDeBusqueda(this, QStringLiteral("grdCliente"),
                                  {{QStringLiteral("Codigo"), com::VarType::String, 1005},
                                   {QStringLiteral("Razón Social"), com::VarType::String, 4500}});
    connect(grdCliente, &grid::Grilla::DblClick, this, &PanelCliente::grdCliente_DblClick);

    btnCliente[0] = new QPushButton(QStringLiteral("Discriminar I&VA"), this);
    btnCliente[1] = new QPushButton(QStringLiteral("Ver Com&probantes"), this);
    btnCliente[1]->setToolTip(QStringLiteral("Ver los comprobantes que tiene el cliente/proveedor en el período de la empresa"));
    for (int i = 0; i < 2; ++i) {
        btnCliente[i]->setObjectName(QStringLiteral("btnCliente%1").arg(i));
        connect(btnCliente[i], &QPushButton::clicked, this, [this, i] { btnCliente_Click(i); });
    }
    auto* botones = new QHBoxLayout;
    botones->addWidget(btnCliente[1]);
    botones->addWidget(btnCliente[0]);
    botones->addStretch();

    staClientes = new QStatusBar(this);
    staClientes->setObjectName(QStringLiteral("staClientes"));
    staClientes->setSizeGripEnabled(false);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(fraCliente[0]);
    columna->addWidget(fraCliente[1]);
    columna->addWidget(grdCliente, 1);
    columna->addLayout(botones);
    columna->addWidget(staClientes);

    try {
        LlenarCombo llenar(ConexionDeVentana(*this));
        llenar.LlenarConProvincias(*cboCliente[0]);
        llenar.LlenarConTiposDeIVA(*cboCliente[1], ConexionDeVentana(*this));
        llenar.LlenarConDocumentosIDComprador(*cboCliente[5]);
        for (int i = 2; i <= 4; ++i) EstablecerAnchoDropdown(*cboCliente[i], 200);
    } catch (const com::Error& e) {
        if (e.Number() != com::err::ConnectionInvalid) MostrarMensajeError(e, QStringLiteral("PanelCliente_Activate"));
    }
    fraCliente[0]->setEnabled(false);
    fraCliente[1]->setEnabled(false);
    PrepararModo();
    connect(&AvisosDelPrograma(), &Avisos::TasaEliminada, this, &PanelCliente::ListarTasasDeNuevo);
}

// The host's mode brings in the supplier-only controls and the first
// counterpart; without a company there is nothing to show.
void PanelCliente::PrepararModo() {
    try {
        fraCliente[2]->setEnabled(Proveedores());
        btnCliente[0]->setEnabled(Proveedores());
        if (Proveedores()) LlenarTasas();
        MostrarCliente(0);
    } catch (const com::Error&) {
    }
}

void PanelCliente::SetCliente_Proveedor(std::int32_t modo) {
    clienteProveedor_ = modo;
    fraCliente[2]->setEnabled(Proveedores());
    PonerTotal(*txtCliente[0], QString::number(CodigoNuevoCliente()), kLargoCodigoContraparte);
}

void PanelCliente::LlenarTasas() {
    LlenarCombo llenar(ConexionDeVentana(*this));
    for (int i = 2; i <= 4; ++i) {
        cboCliente[i]->clear();
        llenar.LlenarConTasas(*cboCliente[i]);
    }
}

// A deleted rate leaves the lists; each keeps the rate it showed, none when
// that was the deleted one.
void PanelCliente::ListarTasasDeNuevo() {
    if (!Proveedores()) return;
    std::int32_t elegidas[5] = {};
    for (int i = 2; i <= 4; ++i) elegidas[i] = CodigoElegido(*cboCliente[i]);
    try {
        LlenarTasas();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelCliente-ListarTasasDeNuevo"));
    }
    for (int i = 2; i <= 4; ++i) ElegirPorCodigo(*cboCliente[i], com::Variant(elegidas[i]));
}

QString PanelCliente::Tabla() const { return QLatin1String(TablasDe(Proveedores()).contrapartes); }
QString PanelCliente::Clave() const { return QLatin1String(TablasDe(Proveedores()).idContraparte); }
QString PanelCliente::TablaFacturas() const { return QLatin1String(TablasDe(Proveedores()).facturas); }
QString PanelCliente::Contraparte() const { return Proveedores() ? QStringLiteral("proveedor") : QStringLiteral("cliente"); }

void PanelCliente::RealizarAccion(std::int32_t accion) {
    switch (accion) {
        case kNuevo: AccionNuevo(); break;
        case kGuardar: AccionGuardar(); break;
        case kModificar: AccionModificar(); break;
        case kEliminar: EliminarCliente(); break;
        case kImprimir: ImprimirListado(); break;
        case kBuscar: BuscarClientesPorDescripcion(false); break;
        case kCancelar: AccionCancelar(); break;
        case kBuscarPorCuit: BuscarClientesPorCUIT(); break;
        default: break;
    }
}

// ---- showing a counterpart -------------------------------------------------------

// One more than the highest code ever given, so that a code another desk
// deleted is never given to another counterpart; 1 for a table never used.
std::int32_t PanelCliente::CodigoNuevoCliente() {
    try {
        return std::int32_t(
            CodigoSiguiente(Proveedores() ? TablaNumerada::Proveedores : TablaNumerada::Clientes, ConexionDeVentana(*this)));
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelCliente_CodigoNuevoCliente"));
        return 0;
    }
}

// Columns are read by position; idDocumento, added to the tables later, by name.
bool PanelCliente::MostrarCliente(std::int32_t codigo) {
    if (codigo < 0) return false;
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(codigo == 0 ? QStringLiteral("SELECT TOP 1 * FROM %1 ORDER BY %2").arg(Tabla(), Clave())
                        : QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(Tabla(), Clave()).arg(codigo),
            ConexionDeVentana(*this), ado::adOpenForwardOnly);
    rs.SetActiveConnection(nullptr);
    if (rs.Eof()) return false;
    const auto texto = [&rs](int i) { return rs(i).Value().ToText(); };
    const auto id = [&rs](int i) {
        const com::Variant v = rs(i).Value();
        return v.IsNull() || v.IsEmpty() ? 0 : std::int32_t(v.CLng());
    };
    PonerTotal(*txtCliente[0], texto(0), kLargoCodigoContraparte);
    txtCliente[1]->setText(texto(1));
    txtCliente[2]->setText(texto(7));
    txtCliente[3]->setText(texto(6));
    txtCliente[4]->setText(texto(5));
    txtCliente[6]->setText(texto(2));
    SeleccionarContenidoEnCombo(*cboCliente[0], Provincias(ConexionDeVentana(*this)).NombreProvincia(id(3)));
    ElegirDocumento(*cboCliente[5], rs(QStringLiteral("idDocumento")).Value());
    if (Proveedores()) {
        LlenarTasas();
        for (int i = 2; i <= 4; ++i) {
            ElegirPorCodigo(*cboCliente[i], rs(i + 6).Value());
        }
        txtCliente[5]->setText(texto(11));
    }
    SeleccionarContenidoEnCombo(*cboCliente[1],
                                TiposIVA().NombrePosicionIVA(id(4), ConexionDeVentana(*this)));
    TomarLoMostrado(RegistroLeido(rs));
    return true;
}

// The counterpart shown becomes the one read, also while it is being
// modified: a save or a delete then acts on it, as it was read.
void PanelCliente::TomarLoMostrado(const RegistroLeido& leido) {
    leido_ = leido;
    // A value the lists cannot name counts as changed: it is written as before.
    try {
        mostrado_ = RegistroMostrado(ValoresDelFormulario().columnas);
    } catch (const com::Error&) {
        mostrado_ = {};
    }
    // A supplier's rates as read: one that no longer exists shows no choice,
    // and a save then stores the supplier without it, as shown.
    if (Proveedores())
        for (const auto& t : kTasasProveedor) {
            const com::Variant id = leido.Valor(QLatin1String(t.columna));
            mostrado_.PonerValor(QLatin1String(t.columna), QString::number(id.IsNull() || id.IsEmpty() ? 0 : Id(id)));
        }
}

void PanelCliente::grdCliente_DblClick() {
    grid::Grilla& g = *grdCliente;
    const int fila = g.Row();
    if (fila < 1 || fila >= g.RowCount() || g.Rows().At(fila).Type() != grid::RowType::Data) return;
    const auto codigo = EnteroSQL(g.CellAt(fila, 1).Value().ToText());
    if (!codigo) return;
    try {
        MostrarCliente(codigo->toInt());
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelCliente_grdCliente_DblClick"));
    }
}

// ---- new, modify, cancel -------------------------------------------------------------

// The document type keeps its selection: it is usually the same for the next one.
void PanelCliente::AccionNuevo() {
    fraCliente[0]->setEnabled(true);
    fraCliente[1]->setEnabled(true);
    for (int i : {1, 3, 4, 2, 6, 5}) txtCliente[i]->clear();
    for (int i : {0, 2, 3, 4, 1}) {
        if ((i >= 2 && i <= 4 && !Proveedores()) || cboCliente[i]->count() == 0) continue;
        SeleccionarElementoCBO(*cboCliente[i], 0);
    }
    modificando_ = false;
    leido_ = {};
    mostrado_ = {};
    txtCliente[0]->setEnabled(true);
    txtCliente[1]->setFocus();
    PonerTotal(*txtCliente[0], QString::number(CodigoNuevoCliente()), kLargoCodigoContraparte);
}

void PanelCliente::AccionModificar() {
    fraCliente[0]->setEnabled(true);
    fraCliente[1]->setEnabled(true);
    txtCliente[0]->setEnabled(false);
    txtCliente[1]->setFocus();
    modificando_ = true;
}

void PanelCliente::AccionCancelar() {
    try {
        MostrarCliente(0);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelCliente_Cancelar"));
    }
    fraCliente[0]->setEnabled(false);
    fraCliente[1]->setEnabled(false);
}

// ---- save ----------------------------------------------------------------------------

void PanelCliente::AccionGuardar() {
    ui::RelojArena reloj;
    if (!ValidarInformacionCliente())
        datosCorrectos_ = false;
    else if (modificando_)
        ActualizarInformacionCliente();
    else
        GuardarInformacionCliente();
}

// The checks in the order the user corrects them; a code already taken is
// replaced by the next free one and is no refusal.
bool PanelCliente::ValidarInformacionCliente() {
    try {
        const auto codigo = EnteroSQL(txtCliente[0]->text());
        if (!codigo || codigo->toInt() <= 0) {
            return Rechazar({QStringLiteral("El código debe ser un número entero mayor a 0."),
                             QStringLiteral("Por favor controle el código ingresado.")},
                            QStringLiteral("Código incorrecto"), txtCliente[0]);
        }
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        if (!modificando_ &&
            abm->CodigoDuplicado(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = %3").arg(Clave(), Tabla(), *codigo),
                                 ConexionDeVentana(*this))) {
            Avisar({QStringLiteral("El código asignado al %1 ya se encuentra asignado a otro %1.").arg(Contraparte()),
                    QStringLiteral("Por favor controle el código ingresado.")},
                   QStringLiteral("Código duplicado"));
            PonerTotal(*txtCliente[0], QString::number(CodigoNuevoCliente()), kLargoCodigoContraparte);
        }
        if (txtCliente[1]->text().trimmed().isEmpty()) {
            return Rechazar({QStringLiteral("La Razón Social no puede estar en blanco ya que es un campo requerido."),
                             QStringLiteral("Por favor ingrese la razon social.")},
                            QStringLiteral("Razon social incorrecta"), txtCliente[1]);
        }
        if (cboCliente[0]->currentText().isEmpty()) {
            return Rechazar({QStringLiteral("La provincia no puede estar en blanco ya que es un campo requerido."),
                             QStringLiteral("Por favor seleccione la provincia.")},
                            QStringLiteral("Provincia incorrecta"), cboCliente[0]);
        }
        // A text typed into a list that names none of its items has no id to store.
        if (!TextoDeLaLista(*cboCliente[0], QStringLiteral("La provincia"))) return false;
        if (cboCliente[1]->currentText().isEmpty()) {
            return Rechazar({QStringLiteral("La posición ante la AFIP no puede estar en blanco "),
                             QStringLiteral("ya que es un campo requerido. Por favor seleccione una posición.")},
                            QStringLiteral("Posición IVA incorrecta"), cboCliente[1]);
        }
        if (!TextoDeLaLista(*cboCliente[1], QStringLiteral("La posición ante la AFIP"))) return false;
        if (NombreDuplicado(EnteroSQL(txtCliente[0]->text()).value_or(QStringLiteral("0")))) {
            return Rechazar({QStringLiteral("Ya existe cargado un %1 con el nombre ingresado.").arg(Contraparte()),
                             QStringLiteral("No se puede tener 2 %1 con el mismo nombre.")
                                 .arg(Proveedores() ? QStringLiteral("proveedores") : QStringLiteral("clientes"))},
                            QStringLiteral("Nombre duplicado"), txtCliente[1]);
        }
        const int documento = ElementoElegido(*cboCliente[5]);
        if (documento < 0) {
            return Rechazar({QStringLiteral("El número de identificación del documento del cliente "),
                             QStringLiteral("es un campo requerido. Por favor seleccione de la lista.")},
                            QStringLiteral("Dato requerido"), cboCliente[5]);
        }
        // The number is its digits, whatever it was written with.
        txtCliente[6]->setText(CifrasDeCUIT(txtCliente[6]->text()));
        if (txtCliente[6]->text().isEmpty()) {
            return Rechazar({QStringLiteral("El CUIT es un dato requerido, por favor ingrese un número de CUIT válido o DNI, en caso "
                                            "de ser un consumidor final debera completar con ceros.")},
                            QStringLiteral("Dato requerido"), txtCliente[6]);
        }
        const int tipoDocumento = cboCliente[5]->itemData(documento).toInt();
        if ((tipoDocumento == 80 || tipoDocumento == 86) && !VerificarCUIT(txtCliente[6]->text())) {
            AvisarCuitIncorrecto();
            txtCliente[6]->setFocus();
            return false;
        }
        // A supplier's rate left empty is no rate; a typed one must be a rate of the list.
        if (Proveedores()) {
            const std::pair<int, const char*> tasas[] = {
                {2, "La alícuota de IVA Inscripto"}, {3, "La alícuota de IVA No Inscripto"}, {4, "La alícuota de IVA Percepción"}};
            for (const auto& [combo, campo] : tasas)
                if (!TextoDeLaLista(*cboCliente[combo], QString::fromUtf8(campo))) return false;
        }
        return true;
    } catch (const com::Error& e) {
        if (e.Number() != com::err::TypeMismatch) MostrarMensajeError(e, QStringLiteral("ValidarInformacionCliente"));
        return false;
    }
}

// The same name in any case of letters; "=" so that a name holding "%" or
// "_" is compared as written.
bool PanelCliente::NombreDuplicado(const QString& codigo) {
    try {
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        return abm->CodigoDuplicado(QStringLiteral("SELECT razonsocial FROM %1 WHERE razonsocial = %2 AND %3 <> %4")
                                        .arg(Tabla(), TextoSQL(txtCliente[1]->text()), Clave(), codigo),
                                    ConexionDeVentana(*this));
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelCliente_NombreDuplicado"));
        return false;
    }
}


int PanelCliente::TasaInexistente(const Valores& v, bool soloCambiadas) {
    if (!Proveedores()) return -1;
    for (const auto& t : kTasasProveedor) {
        const QString columna = QLatin1String(t.columna);
        if (soloCambiadas && !Cambiado(v.columnas, mostrado_, columna)) continue;
        for (const auto& [nombre, valor] : v.columnas)
            if (nombre == columna && valor.toInt() > 0 &&
                !ReservarSiExiste(QStringLiteral("Tasas"), QStringLiteral("IdTasa"), valor, ConexionDeVentana(*this)))
                return t.combo;
    }
    return -1;
}

// Nothing was stored: the counterpart and the list show what is stored now,
// and the modification goes on from there.
void PanelCliente::RechazarCambioAjeno(const QString& texto, std::int32_t codigo) {
    datosCorrectos_ = false;
    ui::SetMousePointer(ui::vbDefault);
    AvisarCambioAjeno(texto);
    BuscarClientesPorDescripcion(true);
    try {
        MostrarCliente(codigo);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelCliente_MostrarCliente"));
    }
}

void PanelCliente::RechazarTasaInexistente(int combo) {
    datosCorrectos_ = false;
    ui::SetMousePointer(ui::vbDefault);
    for (const auto& t : kTasasProveedor)
        if (t.combo == combo) AvisarQueYaNoExiste(QString::fromUtf8(t.campo), *cboCliente[combo]);
    ListarTasasDeNuevo();
}

// Without a column list: the values follow the table's column order.
void PanelCliente::GuardarInformacionCliente() {
    try {
        const Valores v = ValoresDelFormulario();
        QStringList valores{v.codigo};
        for (const auto& [columna, valor] : v.columnas) valores << valor;
        int tasaInexistente = -1;
        {
            ado::Transaccion transaccion(ConexionDeVentana(*this));
            tasaInexistente = TasaInexistente(v, false);
            if (tasaInexistente < 0) {
                auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
                abm->AgregarRegistro(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(Tabla(), valores.join(QStringLiteral(", "))),
                                     ConexionDeVentana(*this));
                transaccion.Commit();
            }
        }
        if (tasaInexistente >= 0) return RechazarTasaInexistente(tasaInexistente);
        fraCliente[0]->setEnabled(false);
        fraCliente[1]->setEnabled(false);
        datosCorrectos_ = true;
        MostrarCliente(v.codigo.toInt());
    } catch (const com::Error& e) {
        datosCorrectos_ = false;
        MostrarMensajeError(e, QStringLiteral("GuardarInformacionCliente"));
    }
}

// Only what the user changed is written, and only onto the counterpart as it
// was read; the panel then shows it as stored, another desk's changes of
// other fields included. The box holds the CUIT's digits by now: one stored
// with dashes takes its digits, as another desk left it.
void PanelCliente::ActualizarInformacionCliente() {
    try {
        const Valores v = ValoresDelFormulario();
        std::optional<QString> cambio;
        int tasaInexistente = -1;
        {
            ado::Transaccion transaccion(ConexionDeVentana(*this));
            cambio = CambioDesdeLaLectura(Contrapartes(Proveedores()), v.codigo, leido_, ColumnasCambiadas(v.columnas, mostrado_),
                                          false, ConexionDeVentana(*this));
            if (!cambio) tasaInexistente = TasaInexistente(v, true);
            if (!cambio && tasaInexistente < 0) {
                ActualizarLoCambiado(Tabla(), Clave(), v.codigo, v.columnas, mostrado_, ConexionDeVentana(*this));
                transaccion.Commit();
            }
        }
        if (cambio) return RechazarCambioAjeno(*cambio, v.codigo.toInt());
        if (tasaInexistente >= 0) return RechazarTasaInexistente(tasaInexistente);
        modificando_ = false;
        datosCorrectos_ = true;
        BuscarClientesPorDescripcion(true);
        MostrarCliente(v.codigo.toInt());
        txtCliente[0]->setEnabled(true);
        fraCliente[0]->setEnabled(false);
        fraCliente[1]->setEnabled(false);
    } catch (const com::Error& e) {
        datosCorrectos_ = false;
        MostrarMensajeError(e, QStringLiteral("ActualizarInformacionCliente"));
        // Deleted meanwhile (from another desk): the list shows it gone.
        if (e.Number() == pelmora::RegistroInexistente) BuscarClientesPorDescripcion(true);
    }
}

// ---- delete ----------------------------------------------------------------------------

// A counterpart that vouchers of any period name stays: the books would
// lose its name and CUIT. The question comes first; the vouchers are looked
// for where the delete runs, so that a voucher another desk stores for it
// meanwhile keeps it. After a delete the boxes show the counterpart with
// code 1; without one they keep the deleted record's data.
void PanelCliente::EliminarCliente() {
    try {
        const auto codigo = EnteroSQL(txtCliente[0]->text());
        if (!codigo) return;
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        const QString columna = Proveedores() ? QStringLiteral("IdProveedor") : QStringLiteral("IdCliente");
        std::optional<QString> cambio;
        const pelmora::Borrado borrado = abm->BorrarRegistroSinUso(
            QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(Tabla(), Clave(), *codigo), ConexionDeVentana(*this),
            [&] {
                return abm->CodigoDuplicado(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = %3").arg(columna, TablaFacturas(), *codigo),
                                            ConexionDeVentana(*this));
            },
            pelmora::ActividadesABM::kPreguntaEliminar,
            [&] {
                cambio = CambioDesdeLaLectura(Contrapartes(Proveedores()), *codigo, leido_, {}, true, ConexionDeVentana(*this));
                return !cambio;
            });
        if (borrado == pelmora::Borrado::Cambiado) return RechazarCambioAjeno(*cambio, codigo->toInt());
        if (borrado == pelmora::Borrado::EnUso) {
            ui::MsgBox(QStringLiteral("No se eliminará ya que el %1 tiene comprobantes asociados.").arg(Contraparte()), ui::vbInformation,
                       Proveedores() ? QStringLiteral("Proveedor con comprobantes") : QStringLiteral("Cliente con comprobantes"));
            return;
        }
        if (borrado == pelmora::Borrado::NoConfirmado) return;
        BuscarClientesPorDescripcion(true);
        MostrarCliente(1);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("EliminarCliente"));
        // Deleted meanwhile (from another desk): the list shows it gone.
        if (e.Number() == pelmora::RegistroInexistente) BuscarClientesPorDescripcion(true);
    }
}

// ---- keys ------------------------------------------------------------------------------

// Enter moves to the next control; the combos complete what is typed against
// their lists; the code and CUIT boxes take digits and Backspace only; a box
// or combo selects its text when entered; leaving the CUIT box checks it.
bool PanelCliente::eventFilter(QObject* objeto, QEvent* evento) {
    QLineEdit* caja = nullptr;
    QComboBox* combo = nullptr;
    for (QLineEdit* t : txtCliente)
        if (objeto == t) caja = t;
    for (QComboBox* c : cboCliente)
        if (objeto == c) combo = c;
    if (!caja && !combo) return PanelHospedado::eventFilter(objeto, evento);
    switch (evento->type()) {
        case QEvent::FocusIn:
            QMetaObject::invokeMethod(caja ? caja : combo->lineEdit(), &QLineEdit::selectAll, Qt::QueuedConnection);
            return false;
        case QEvent::FocusOut: {
            // A leave is the focus going to another control, not the window
            // losing it or closing.
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
            if (caja == txtCliente[6] && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && caja->isVisible())
                SalirDeCuit();
            return false;
        }
        case QEvent::KeyPress: break;
        default: return false;
    }
    const auto& tecla = static_cast<const QKeyEvent&>(*evento);
    if ((tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter) &&
        !(tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        focusNextChild();
        return true;
    }
    const int c = CaracterDe(tecla);
    if (c == 0) return false;
    if (combo) return AutoFind(*combo, c, false) == 0;
    if (caja == txtCliente[0] || caja == txtCliente[6]) return !((c >= '0' && c <= '9') || c == 8);
    return false;
}

// With a CUIT or CUIL chosen, or no document at all, the check digit must hold.
void PanelCliente::SalirDeCuit() {
    const int documento = ElementoElegido(*cboCliente[5]);
    const int tipo = documento < 0 ? 0 : cboCliente[5]->itemData(documento).toInt();
    if (documento >= 0 && tipo != 80 && tipo != 86) return;
    // An empty box may be left: the save asks for it.
    if (txtCliente[6]->text().isEmpty() || VerificarCUIT(txtCliente[6]->text())) return;
    AvisarCuitIncorrecto();
    QMetaObject::invokeMethod(txtCliente[6], qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    datosCorrectos_ = false;
}

}  // namespace qolta
