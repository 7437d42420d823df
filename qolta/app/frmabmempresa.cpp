#include "app/frmabmempresa.h"

#include "ado/bloqueos.h"
#include "ado/command.h"
#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "com/error.h"
#include "com/errors.h"
#include "masterdata/frmlocalidad.h"
#include "shell/archivosempresa.h"
#include "shell/ayudantes.h"
#include "shell/codigosdados.h"
#include "shell/conexionempresa.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/frmbuscardesc.h"
#include "shell/frmresultadobusqueda.h"
#include "shell/iconos.h"
#include "shell/listados.h"
#include "shell/llenarcombo.h"
#include "shell/maestroempresas.h"
#include "shell/mensajeerror.h"
#include "shell/tiposiva.h"
#include "shell/variables.h"
#include "shell/verificadorcuit.h"
#include "tessel/beegrid.h"
#include "ui/filtrotexto.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace qolta {
namespace {

const QString kAyudaCP = QStringLiteral("F2 Buscar localidad por nombre | F3 Agregar localidad");

QString TextoDe(ado::Recordset& rs, const char* columna) { return rs(columna).Value().ToText(); }

// The characters each box takes typed, by field number. A stored value
// longer than that is shown whole all the same (PonerTotal): folio 10003
// cut to "1000" is a wrong folio, on screen and in what is typed over it.
constexpr int kLargoCaja[14] = {6, 80, 50, 8, 25, 50, 7, 4, 4, 15, 15, 15, 15, kLargoCajaCUIT};

// What each box accepts as typed.
enum class Teclas { Todas, Digitos, Tasa, Periodo };

Teclas TeclasDeCaja(int indice) {
    switch (indice) {
        case 0: case 7: case 8: case 13: return Teclas::Digitos;
        case 10: case 11: case 12: return Teclas::Tasa;
        case 6: return Teclas::Periodo;
        default: return Teclas::Todas;
    }
}

}  // namespace

frmABMEmpresa::frmABMEmpresa() : ui::Formulario(QStringLiteral("frmABMEmpresa")) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Empresas del estudio contable"));
    LetraDeVentana(*this);
    SetKeyPreview(true);

    // Toolbar: button 1 is an empty spacer; 2 to 10 get their images at load.
    tlb = new QToolBar(this);
    CrearBarraDeRegistro(*tlb, botones_, [this](int indice) { tlb_ButtonClick(indice); });

    struct Caja {
        int indice;
        const char* etiqueta;
        const char* ayuda;
    };
    const Caja cajas[] = {
        {0, "Código:", "Código numérico que identifica a la empresa"},
        {1, "Razón Social:", "Nombre legal de la empresa"},
        {2, "Dirección:", "Dirección legal de la empresa"},
        {3, "CP:", "Código postal de la empresa"},
        {4, "Teléfono:", "Teléfono de la empresa"},
        {5, "E-mail:", "Dirección de correo electrónico de la empresa"},
        {6, "Período: (mm-aaaa)", "Mes en el que se realizan los asientos contables en la empresa"},
        {7, "Ult. folio Ventas:", "Último número de folio en el que se contabilizaron las ventas"},
        {8, "Ult. folio Compras:", "Último número de folio en el que se contabilizaron las compras"},
        {9, "Ing. Brutos:", "Número de ingresos brutos de la empresa"},
        {10, "IVA Inscripto:", "Alícuota de IVA de la Empresa Responsable Inscripto"},
        {11, "IVA No Inscripto:", "Alícuota de IVA de la Empresa Responsable No Inscripto"},
        {12, "IVA Percepción:", "Alícuota de IVA de la Empresa que es Agente de Retención"},
        {13, "CUIT:", "Ingrese el número de CUIT sin guiones"},
    };
    QLabel* etiquetas[14];
    for (const Caja& c : cajas) {
        auto* caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("txtEmpresa%1").arg(c.indice));
        caja->setMaxLength(kLargoCaja[c.indice]);
        caja->setToolTip(QString::fromUtf8(c.ayuda));
        caja->installEventFilter(this);
        if (TeclasDeCaja(c.indice) == Teclas::Tasa) caja->setAlignment(Qt::AlignCenter);
        // A CUIT comes pasted as often as typed, dashes and all; a paste
        // that is no CUIT is refused, not reduced to other digits.
        if (c.indice == 13) PegarCUIT(*caja);
        txtEmpresa[c.indice] = caja;
        etiquetas[c.indice] = new QLabel(QString::fromUtf8(c.etiqueta), this);
        etiquetas[c.indice]->setBuddy(caja);
    }
    for (int i = 0; i < 4; ++i) lblEmpresa[i] = etiquetas[i];
    lblEmpresa[4] = new QLabel(this);
    lblEmpresa[4]->setObjectName(QStringLiteral("lblEmpresa4"));
    lblEmpresa[4]->setStyleSheet(QStringLiteral("color: blue;"));
    lblEmpresa[4]->setVisible(false);

    cboEmpresa[0] = new QComboBox(this);
    cboEmpresa[0]->setObjectName(QStringLiteral("cboEmpresa0"));
    cboEmpresa[0]->setEditable(true);
    cboEmpresa[0]->setInsertPolicy(QComboBox::NoInsert);
    cboEmpresa[0]->setCompleter(nullptr);  // the window's own type-ahead completes
    cboEmpresa[0]->setToolTip(QStringLiteral("Responsabilidad ante AFIP-DGI"));
    cboEmpresa[0]->setMinimumWidth(170);
    auto* etiquetaPosicion = new QLabel(QStringLiteral("Posic. IVA:"), this);
    etiquetaPosicion->setBuddy(cboEmpresa[0]);
    chkEmpresa = new QCheckBox(QStringLiteral("Liquida ganancias"), this);
    chkEmpresa->setObjectName(QStringLiteral("chkEmpresa"));
    chkEmpresa->setToolTip(QStringLiteral("Representa la inscripción de la empresa en el impuesto a las ganancias"));

    // Frame 0: who the company is and where.
    for (int i = 0; i < 4; ++i) {
        if (i == 2) {
            fraEmpresa[i] = new QGroupBox(QStringLiteral("Tasas"), this);
        } else {
            auto* marco = new QFrame(this);
            marco->setFrameShape(QFrame::StyledPanel);
            fraEmpresa[i] = marco;
        }
        fraEmpresa[i]->setObjectName(QStringLiteral("fraEmpresa%1").arg(i));
    }
    auto* g0 = new QGridLayout(fraEmpresa[0]);
    g0->addWidget(etiquetas[0], 0, 0);
    g0->addWidget(txtEmpresa[0], 0, 1);
    g0->addWidget(etiquetas[1], 1, 0);
    g0->addWidget(txtEmpresa[1], 1, 1, 1, 4);
    g0->addWidget(etiquetas[2], 2, 0);
    g0->addWidget(txtEmpresa[2], 2, 1, 1, 4);
    g0->addWidget(etiquetas[3], 3, 0);
    g0->addWidget(txtEmpresa[3], 3, 1);
    g0->addWidget(lblEmpresa[4], 3, 2, 1, 3);
    g0->addWidget(etiquetas[4], 4, 0);
    g0->addWidget(txtEmpresa[4], 4, 1);
    g0->addWidget(etiquetas[5], 4, 2);
    g0->addWidget(txtEmpresa[5], 4, 3, 1, 2);
    g0->setColumnStretch(1, 1);
    g0->setColumnStretch(3, 2);

    // Frame 1: tax data, with frame 2, the rates.
    auto* g2 = new QGridLayout(fraEmpresa[2]);
    for (int i = 10; i <= 12; ++i) {
        g2->addWidget(etiquetas[i], 0, 2 * (i - 10));
        g2->addWidget(txtEmpresa[i], 0, 2 * (i - 10) + 1);
        txtEmpresa[i]->setMaximumWidth(70);
    }
    auto* g1 = new QGridLayout(fraEmpresa[1]);
    g1->addWidget(etiquetas[13], 0, 0);
    g1->addWidget(txtEmpresa[13], 0, 1);
    g1->addWidget(etiquetaPosicion, 0, 2);
    g1->addWidget(cboEmpresa[0], 0, 3);
    g1->addWidget(etiquetas[9], 1, 0);
    g1->addWidget(txtEmpresa[9], 1, 1);
    g1->addWidget(chkEmpresa, 1, 3);
    g1->addWidget(fraEmpresa[2], 2, 0, 1, 4);
    g1->setColumnStretch(1, 1);
    g1->setColumnStretch(3, 1);

    // Frame 3: the open period and the folio counters.
    auto* g3 = new QHBoxLayout(fraEmpresa[3]);
    for (int i : {6, 7, 8}) {
        g3->addWidget(etiquetas[i]);
        g3->addWidget(txtEmpresa[i]);
        txtEmpresa[i]->setMaximumWidth(70);
        g3->addSpacing(8);
    }
    g3->addStretch(1);

    staIVACompras = new QStatusBar(this);
    staIVACompras->setObjectName(QStringLiteral("staIVACompras"));
    staIVACompras->setSizeGripEnabled(false);

    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(8, 6, 8, 6);
    cuerpo->addWidget(fraEmpresa[0]);
    cuerpo->addWidget(fraEmpresa[1]);
    cuerpo->addWidget(fraEmpresa[3]);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tlb);
    layout->addLayout(cuerpo, 1);
    layout->addWidget(staIVACompras);

    // Enter and Tab follow the order of the fields.
    QWidget* orden[] = {txtEmpresa[0], txtEmpresa[1],  txtEmpresa[2],  txtEmpresa[3],  txtEmpresa[4],  txtEmpresa[5],
                        txtEmpresa[13], txtEmpresa[9], cboEmpresa[0], chkEmpresa,     txtEmpresa[10], txtEmpresa[11],
                        txtEmpresa[12], txtEmpresa[6], txtEmpresa[7], txtEmpresa[8]};
    for (std::size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    setFixedSize(560, 440);
}

frmABMEmpresa::~frmABMEmpresa() = default;

QAction* frmABMEmpresa::Boton(int indice) const { return indice >= 1 && indice <= 10 ? botones_[indice] : nullptr; }

int frmABMEmpresa::IndiceDeCaja(const QObject* objeto) const {
    for (int i = 0; i < 14; ++i)
        if (txtEmpresa[i] == objeto) return i;
    return -1;
}

// ---- load, states ----------------------------------------------------------------

void frmABMEmpresa::Load() {
    LlenarCombo().LlenarConTiposDeIVA(*cboEmpresa[0], adocntEmpresas());
    DeshabilitarCtles();
    MostrarEmpresa(0);
    CentrarFormulario(*this);
    HabilitarNuevo();
    CargarIconos();
    ui::SetMousePointer(ui::vbDefault);
}

void frmABMEmpresa::CargarIconos() { CargarImagenesBarraDeRegistro(botones_); }

void frmABMEmpresa::HabilitarNuevo() {
    for (int i : {2, 4, 5, 7, 8, 10}) botones_[i]->setEnabled(true);
    for (int i : {3, 6}) botones_[i]->setEnabled(false);
}

void frmABMEmpresa::DeshabilitarNuevo() {
    for (int i : {2, 4, 5, 7, 8, 10}) botones_[i]->setEnabled(false);
    for (int i : {3, 6}) botones_[i]->setEnabled(true);
}

void frmABMEmpresa::DeshabilitarBtn() {
    if (!botones_[2]->isEnabled()) return;
    for (int i : {2, 3, 4, 5, 6, 8}) botones_[i]->setEnabled(false);
    for (int i : {7, 10}) botones_[i]->setEnabled(true);
}

void frmABMEmpresa::HabilitarCtles() {
    for (int i : {0, 1, 3}) fraEmpresa[i]->setEnabled(true);
}

void frmABMEmpresa::DeshabilitarCtles() {
    // Disabling moves the focus out of a box: that is no leave of the user's.
    mostrando_ = true;
    for (int i : {0, 1, 3}) fraEmpresa[i]->setEnabled(false);
    mostrando_ = false;
}

// ---- showing a company ------------------------------------------------------------

void frmABMEmpresa::SetIdEmpresaAMostrar(std::int32_t id) { MostrarEmpresa(id); }

void frmABMEmpresa::MostrarEmpresa(std::int32_t codigo) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(codigo != 0 ? QStringLiteral("SELECT * FROM empresas WHERE idEmpresa=") + QString::number(codigo)
                        : QStringLiteral("SELECT TOP 1 * FROM empresas ORDER BY IdEmpresa"),
            adocntEmpresas(), ado::adOpenForwardOnly);
    rs.SetActiveConnection(nullptr);
    if (rs.Eof()) return;
    // Another record: the town of the one shown before is not this one's.
    lblEmpresa[4]->clear();
    const struct {
        int caja;
        const char* columna;
    } columnas[] = {{0, "IdEmpresa"}, {1, "RazonSocial"},  {2, "Domicilio"},        {3, "CodigoPostal"},     {4, "Telefono"},
                    {5, "Email"},     {13, "CUIT"},        {9, "IngresosBrutos"},   {10, "TasaIVAInscr"},    {11, "TasaIVANoInscr"},
                    {12, "TasaIVARetencion"}, {6, "Periodo"}, {7, "UltFolioVtas"}, {8, "UltFolioCpas"}};
    for (const auto& c : columnas) {
        QString texto = TextoDe(rs, c.columna);
        if (c.caja == 13 && texto.toUpper() == QLatin1String("NO POSEE")) texto.clear();
        PonerTotal(*txtEmpresa[c.caja], texto, kLargoCaja[c.caja]);
    }
    const com::Variant posicion = rs("PosicionIVA").Value();
    if (!posicion.IsNull() && !posicion.IsEmpty())
        SeleccionarContenidoEnCombo(*cboEmpresa[0], TiposIVA().NombrePosicionIVA(posicion.CLng(), adocntEmpresas()));
    const com::Variant ganancias = rs("LiquidaGanancia").Value();
    chkEmpresa->setChecked(!ganancias.IsNull() && !ganancias.IsEmpty() && ganancias.CBool());
    for (int i = 0; i < 14; ++i) leido_.cajas[i] = txtEmpresa[i]->text();
    leido_.posicion = cboEmpresa[0]->currentText();
    leido_.ganancias = chkEmpresa->isChecked();
    const auto guardado = [&rs](const char* columna) -> std::optional<QString> {
        const com::Variant valor = rs(columna).Value();
        if (valor.IsNull() || valor.IsEmpty()) return std::nullopt;
        return valor.ToText();
    };
    leido_.codigo = rs("IdEmpresa").Value().CLng();
    leido_.cuit = guardado("CUIT");
    leido_.nombreBD = guardado("NombreBD");
    PasoCodigoPostal();
}

QString frmABMEmpresa::CondicionEmpresaLeida() const {
    return qolta::CondicionEmpresaLeida(leido_.codigo, leido_.cuit, leido_.nombreBD);
}

// The town of the postal-code box: a code of digits ("1425"), or one with a
// letter in front ("C1425ABC"); a text of neither kind is said to be wrong.
// A code too short, one of digits followed by letters ("1425AB") and one
// without a known town leave the label as it was; a failing step too.
void frmABMEmpresa::PasoCodigoPostal() {
    try {
        const QString texto = txtEmpresa[3]->text();
        auto numerico = [](const QString& s) { return com::IsNumeric(com::Variant(s)); };
        if (texto.size() < 4) return;
        if (numerico(texto.left(4))) {
            if (numerico(texto)) MostrarLocalidad(com::Variant(texto).CLng());
        } else if (numerico(texto.mid(1, 4))) {
            MostrarLocalidad(com::Variant(texto.mid(1, 4)).CLng());
        } else {
            lblEmpresa[4]->setText(QStringLiteral("Código postal incorrecto"));
            lblEmpresa[4]->setVisible(true);
        }
    } catch (const com::Error&) {
    }
}

void frmABMEmpresa::MostrarLocalidad(std::int32_t cp) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT Ciudad, Provincia FROM [codigos postales] WHERE CP =") + QString::number(cp), adocntEmpresas(),
            ado::adOpenForwardOnly);
    rs.SetActiveConnection(nullptr);
    if (rs.Eof()) return;
    lblEmpresa[4]->setText(TextoDe(rs, "Ciudad") + QStringLiteral(" - ") + TextoDe(rs, "Provincia"));
    lblEmpresa[4]->setVisible(true);
}

// ---- toolbar ------------------------------------------------------------------------

void frmABMEmpresa::tlb_ButtonClick(int indice) {
    try {
        switch (indice) {
            case 2:
                DeshabilitarNuevo();
                AccionNuevo();
                break;
            case 3:
                AccionGuardar();
                if (guardado_) HabilitarNuevo();
                break;
            case 4: AccionModificar(); break;
            case 5: AccionEliminar(); break;
            case 6: AccionCancelar(); break;
            case 7: BuscarPorDescripcion(); break;
            case 8: ImprimirListado(); break;
            case 10: Descargar(); break;
            default: break;  // 1 is a spacer; "Ayuda" has no action
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        MostrarMensajeError(e, QStringLiteral("frmABMEmpresa_tlb_ButtonClick"));
    }
}

void frmABMEmpresa::AccionNuevo() {
    PonerTotal(*txtEmpresa[0], QString::number(CodigoNuevaEmpresa()), kLargoCaja[0]);
    txtEmpresa[0]->setEnabled(true);
    // Each box takes again no more than its characters typed.
    for (int i = 1; i < 14; ++i) PonerTotal(*txtEmpresa[i], QString(), kLargoCaja[i]);
    if (cboEmpresa[0]->count() > 0) SeleccionarElementoCBO(*cboEmpresa[0], 0);
    chkEmpresa->setChecked(false);
    lblEmpresa[4]->clear();
    editando_ = false;
    cuitAvisado_.clear();
    HabilitarCtles();
    txtEmpresa[1]->setFocus();
}

std::int32_t frmABMEmpresa::CodigoNuevaEmpresa() {
    try {
        // Never the code of a company another desk deleted: a list read
        // before must not reach the new company by it.
        return std::int32_t(CodigoSiguiente(TablaNumerada::Empresas, adocntEmpresas()));
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelEmpresa_CodigoNuevaEmpresa"));
        return 0;
    }
}

void frmABMEmpresa::AccionModificar() {
    const QString codigo = txtEmpresa[0]->text();
    if (codigo.isEmpty()) return;
    DeshabilitarNuevo();
    MostrarEmpresa(com::Variant(codigo).CLng());
    HabilitarCtles();
    txtEmpresa[0]->setEnabled(false);
    cuitAvisado_.clear();
    txtEmpresa[1]->setFocus();
    editando_ = true;
}

void frmABMEmpresa::AccionCancelar() {
    MostrarEmpresa(0);
    DeshabilitarCtles();
    HabilitarNuevo();
}

// ---- deletion -------------------------------------------------------------------------

// The database file goes before the master record, both inside one
// transaction that holds the master's write lock from its start: what goes
// is the company the user was shown and asked about, file and record. One
// that another desk deleted meanwhile, and whose code it may have given to
// a new company, is said to be gone, and nothing is deleted. Another program
// working on the company would go on saving into a file that is no longer
// there: nothing goes while it has it open. After the last company the
// fields are emptied rather than left showing the one just deleted.
void frmABMEmpresa::AccionEliminar() {
    try {
        if (!EnteroSQL(txtEmpresa[0]->text())) return;
        if (ui::MsgBox(QStringLiteral("¿Desea eliminar los datos de la empresa seleccionada?") + ui::vbCrLf +
                           QStringLiteral("Recuerde que eliminará la totalidad de datos asociados a la empresa."),
                       ui::vbYesNo + ui::vbQuestion, QStringLiteral("Eliminar Empresa y comprobantes")) != ui::vbYes)
            return;
        bool existe = false;
        std::optional<com::Error> enUso;
        {
            ado::Connection& maestra = adocntEmpresas();
            ado::Transaccion transaccion(maestra);
            TomarEscrituraDeMaestra(maestra);
            const QString empresaLeida = CondicionEmpresaLeida();
            ado::Recordset rs;
            rs.SetCursorLocation(ado::adUseClient);
            rs.Open(QStringLiteral("SELECT NombreBD FROM empresas WHERE ") + empresaLeida, maestra, ado::adOpenForwardOnly);
            rs.SetActiveConnection(nullptr);
            existe = !rs.Eof();
            if (existe) {
                const QString ruta = RutaBaseDeEmpresa(rs(0).Value().ToText().trimmed());
                ado::DatabaseLock soloEste;
                if (!ruta.isEmpty() && QFile::exists(ruta)) {
                    try {
                        soloEste = ado::DatabaseLock::Exclusive(ruta);
                    } catch (const com::Error& e) {
                        if (e.Number() != ado::kFileInUse) throw;
                        enUso = e;
                    }
                }
                if (!enUso) {
                    // A master of an older version may have given this
                    // company another company's file: that file stays.
                    const bool propio = !ruta.isEmpty() && !ArchivoDeOtraEmpresa(maestra, QFileInfo(ruta).fileName(), leido_.codigo);
                    EliminarBaseEmpresa(leido_.codigo, propio ? ruta : QString());
                    ado::Command cmd;
                    cmd.SetActiveConnection(maestra);
                    cmd.SetCommandText(QStringLiteral("DELETE * FROM empresas WHERE ") + empresaLeida);
                    cmd.SetCommandType(ado::adCmdText);
                    cmd.Execute();
                    transaccion.Commit();
                }
            }
        }
        // The boxes wait until the master is free again.
        if (enUso) {
            AvisarEnUso(*enUso, txtEmpresa[1]->text());
            return;
        }
        if (!existe)
            ui::MsgBox(QStringLiteral("La empresa que intentó eliminar ya no existe: fue eliminada, quizás desde otra computadora.") +
                           ui::vbCrLf + QStringLiteral("No se eliminó nada."),
                       ui::vbInformation, QStringLiteral("Registro inexistente"));
        ui::Ventana<frmPrincipal>::Instancia().ReleerEmpresas();
        MostrarEmpresa(0);
        if (PrimerCampo(QStringLiteral("SELECT TOP 1 IdEmpresa FROM empresas"), adocntEmpresas()).IsNull()) {
            for (QLineEdit* caja : txtEmpresa) caja->clear();
            chkEmpresa->setChecked(false);
            lblEmpresa[4]->clear();
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("AccionEliminar"));
    }
}

// Every step that fails is passed over: a file that cannot go does not keep
// the record. The file's journal goes with it.
void frmABMEmpresa::EliminarBaseEmpresa(std::int32_t codigo, const QString& ruta) {
    try {
        if (codigo == EmpresaActual().codigo) SoltarConexionEmpresa();
    } catch (const com::Error&) {
    }
    if (!ruta.isEmpty()) qolta::EliminarBaseDeEmpresa(ruta);
}

// ---- searches and the list ----------------------------------------------------------

void frmABMEmpresa::BuscarPorDescripcion() {
    try {
        const auto busqueda = PedirBusqueda(QStringLiteral("Buscar Empresa por descripción"));
        ui::SetMousePointer(ui::vbArrowHourglass);
        if (busqueda) {
            auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
            bee->SetGrillaDestino(ui::Ventana<frmResultadoBusqueda>::Instancia().grdResultadoBusq);
            bee->LlenarGrilla(QStringLiteral("SELECT idEmpresa,RazonSocial FROM empresas WHERE ") + busqueda->Condicion(QStringLiteral("RazonSocial")),
                              adocntEmpresas(), 0);
            const QString codigo = ElegirResultado();
            if (!codigo.isEmpty()) MostrarEmpresa(com::Variant(codigo).CLng());
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        if (e.Number() == tessel::SinRegistros)
            ui::MsgBox(QStringLiteral("No se ha encontrado la empresa buscada"), ui::vbInformation, QStringLiteral("Empresa no encontrada"));
        else
            MostrarMensajeError(e, QStringLiteral("PanelEmpresa-BuscarPorDescripcion"));
    }
    ui::SetMousePointer(ui::vbDefault);
}

void frmABMEmpresa::BuscarLocalidadPorNombre() {
    try {
        ui::SetMousePointer(ui::vbHourglass);
        const auto busqueda = PedirBusqueda(QStringLiteral("Buscar localidad por nombre"));
        if (busqueda) {
            ui::SetMousePointer(ui::vbArrowHourglass);
            auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
            bee->SetGrillaDestino(ui::Ventana<frmResultadoBusqueda>::Instancia().grdResultadoBusq);
            bee->LlenarGrilla(QStringLiteral("SELECT cp,ciudad FROM [codigos postales] WHERE ") +
                                  busqueda->Condicion(QStringLiteral("ciudad"), Busqueda::ModoExacto::Like) +
                                  QStringLiteral(" ORDER BY ciudad"),
                              adocntEmpresas(), 0);
            const QString codigo = ElegirResultado();
            if (!codigo.isEmpty()) {
                txtEmpresa[3]->setText(codigo);
                PasoCodigoPostal();
            }
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        if (e.Number() == tessel::SinRegistros)
            ui::MsgBox(QStringLiteral("No se ha encontrado la localidad buscada"), ui::vbInformation,
                       QStringLiteral("Localidad no encontrada"));
        else
            MostrarMensajeError(e, QStringLiteral("BuscarLocalidadPorNombre"));
    }
    ui::SetMousePointer(ui::vbDefault);
}

void frmABMEmpresa::ImprimirListado() {
    qolta::ImprimirListado(QStringLiteral("empresas"), adocntEmpresas(), {}, QStringLiteral("frmABMEmpresa_ImprimirListado"));
}

// ---- services for other windows ----------------------------------------------------------

QString frmABMEmpresa::RazonSocialEmpresa(const QString& cuit) { return RazonSocialEmpresaDeCUIT(cuit); }

void frmABMEmpresa::ActualizarNroFolio(bool blnVentas, std::int32_t lngNro) { qolta::ActualizarNroFolio(blnVentas, lngNro); }

// ---- keys, focus, closing ---------------------------------------------------------------

// What a box accepts is filtered as the key is typed; Ctrl and Alt chords
// (copy, paste, the window's own keys) pass, and the save checks what a paste
// brought in.
bool frmABMEmpresa::KeyDown(QKeyEvent& evento) {
    if (teclaAlt_.Presion(evento)) return true;  // Alt+letter is the window's own (KeyUp)
    if (evento.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString texto = evento.text();
    if (texto.size() != 1) return false;
    const QChar c = texto.at(0);
    const bool retroceso = c == QLatin1Char('\b');
    if (!retroceso && (c.unicode() < 32 || c.unicode() == 127)) return false;  // Enter, Tab, Esc, Delete

    QWidget* foco = focusWidget();
    if (foco == cboEmpresa[0]) return AutoFind(*cboEmpresa[0], c.unicode(), false) == 0;
    const int indice = IndiceDeCaja(foco);
    if (indice < 0) return false;
    const bool digito = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    switch (TeclasDeCaja(indice)) {
        case Teclas::Digitos: return !(digito || retroceso);
        case Teclas::Periodo: return !(digito || retroceso || c == QLatin1Char('-'));
        case Teclas::Tasa:
            if (c == QLatin1Char('.')) {
                txtEmpresa[indice]->insert(QStringLiteral(","));
                return true;
            }
            return !(digito || retroceso || c == QLatin1Char(','));
        case Teclas::Todas: return false;
    }
    return false;
}

bool frmABMEmpresa::KeyUp(QKeyEvent& evento) {
    const int tecla = evento.key();
    if (evento.modifiers() == Qt::NoModifier && focusWidget() == txtEmpresa[3]) {
        if (tecla == Qt::Key_F2) {
            BuscarLocalidadPorNombre();
            return true;
        }
        if (tecla == Qt::Key_F3) {
            try {
                ui::MostrarModal(ui::Ventana<frmLocalidad>::Instancia());
            } catch (const com::Error& e) {
                MostrarMensajeError(e, QStringLiteral("frmABMEmpresa_KeyUp"));
            }
            return true;
        }
    }
    if (tecla == Qt::Key_F1) return true;  // "Ayuda" has no action
    int boton = 0;
    switch (teclaAlt_.Liberacion(evento).unicode()) {
        case 'N': boton = 2; break;
        case 'G': boton = 3; break;
        case 'M': boton = 4; break;
        case 'E': boton = 5; break;
        case 'C': boton = 6; break;
        case 'B': boton = 7; break;
        case 'I': boton = 8; break;
        case 'V': tlb_ButtonClick(10); return true;
        default: return false;
    }
    if (botones_[boton]->isEnabled()) tlb_ButtonClick(boton);
    return true;
}

bool frmABMEmpresa::eventFilter(QObject* objeto, QEvent* evento) {
    const int indice = IndiceDeCaja(objeto);
    if (indice >= 0 && evento->type() == QEvent::FocusIn) {
        staIVACompras->showMessage(indice == 3 ? kAyudaCP : QString());
    } else if (indice >= 0 && evento->type() == QEvent::FocusOut && !mostrando_ && !Descargada()) {
        // A leave is the focus going to another field, not the window losing it.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && txtEmpresa[indice]->isEnabled()) {
            if (indice == 13) SalirDeCuit();
            if (indice == 3) PasoCodigoPostal();
        }
    }
    return ui::Formulario::eventFilter(objeto, evento);
}

// A CUIT that is no CUIT (its digits are not eleven, or its check digit is
// wrong) is said at once, and the focus goes back to it; an empty box may be
// left (the save asks for it). The check only warns (a company may keep a
// CUIT of its past, and the save takes it): leaving the box again with the
// text already warned of lets the focus go.
void frmABMEmpresa::SalirDeCuit() {
    const QString cuit = txtEmpresa[13]->text();
    if (cuit.isEmpty() || VerificarCUIT(cuit) || cuit == cuitAvisado_) return;
    cuitAvisado_ = cuit;
    AvisarCuitIncorrecto();
    QTimer::singleShot(0, txtEmpresa[13], [caja = txtEmpresa[13]] { caja->setFocus(); });
}

void frmABMEmpresa::Unload(bool&) {
    if (frmPrincipal* principal = ui::Ventana<frmPrincipal>::SiCargada()) principal->BuscarEmpresas();
}

}  // namespace qolta
