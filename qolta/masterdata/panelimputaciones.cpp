#include "masterdata/panelimputaciones.h"

#include "ado/connection.h"
#include "ado/fallos.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"
#include "masterdata/frmimportcuenta.h"
#include "pelmora/actividadesabm.h"
#include "shell/avisos.h"
#include "shell/ayudantes.h"
#include "shell/busquedaengrilla.h"
#include "shell/conexionempresa.h"
#include "shell/codigosdados.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/frmbuscardesc.h"
#include "shell/imputaciones.h"
#include "shell/listados.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "shell/registroleido.h"
#include "shell/tasas.h"
#include "shell/variables.h"
#include "ui/combo.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <optional>

namespace qolta {

namespace {

const QString kProgIdABM = QStringLiteral("Pelmora.ActividadesABM");
const QString kCodigoIncorrecto = QStringLiteral("Código incorrecto");

void Avisar(const QString& texto, const QString& titulo) { ui::MsgBox(texto, ui::vbInformation, titulo); }

// The accounts as the check of a save or a delete reads and tells them.
const TablaMaestra& Cuentas() {
    static const TablaMaestra tabla{
        QStringLiteral("cuentasimputacion"),
        QStringLiteral("idcuenta"),
        QStringLiteral("la cuenta"),
        true,
        {{QStringLiteral("NombreCuenta"), QStringLiteral("Descripción")},
         {QStringLiteral("idtasa"), QStringLiteral("Tasa de IVA"),
          [](const com::Variant& id) { return Tasas().NombreTasa(std::int32_t(id.CLng())); }}}};
    return tabla;
}

}  // namespace

PanelImputaciones::PanelImputaciones(std::int16_t compraVenta, QWidget* parent)
    : PanelHospedado(parent), compraVenta_(compraVenta) {
    setObjectName(QStringLiteral("pnlImputacion"));

    fraImputacion[0] = new QGroupBox(QStringLiteral("Imputación"), this);
    fraImputacion[0]->setObjectName(QStringLiteral("fraImputacion0"));
    auto* campos = new QGridLayout(fraImputacion[0]);
    const struct {
        const char* rotulo;
        int largo;
    } cajas[] = {{"Có&digo Cuenta:", 12}, {"Descri&pción:", 50}};
    for (int i = 0; i < 2; ++i) {
        txtImputacion[i] = new QLineEdit(fraImputacion[0]);
        txtImputacion[i]->setObjectName(QStringLiteral("txtImputacion%1").arg(i));
        txtImputacion[i]->setMaxLength(cajas[i].largo);
        txtImputacion[i]->installEventFilter(this);
        lblImputacion[i] = new QLabel(QString::fromUtf8(cajas[i].rotulo), fraImputacion[0]);
        lblImputacion[i]->setBuddy(txtImputacion[i]);
        campos->addWidget(lblImputacion[i], i, 0);
        campos->addWidget(txtImputacion[i], i, 1);
    }
    txtImputacion[0]->setFixedWidth(txtImputacion[0]->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
    // The name box shows a whole name: its hint is 17 "x" wide, frame included.
    const QFontMetrics letras = txtImputacion[1]->fontMetrics();
    txtImputacion[1]->setMinimumWidth(txtImputacion[1]->sizeHint().width() - 17 * letras.horizontalAdvance(QLatin1Char('x')) +
                                      cajas[1].largo * letras.averageCharWidth());
    cbo = new QComboBox(fraImputacion[0]);
    cbo->setObjectName(QStringLiteral("cbo"));
    // As wide as its longest rate, also after the list is filled again.
    cbo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbo->setToolTip(QStringLiteral("Tasa de IVA asociada a la cuenta"));
    // Typing chooses a rate by its beginning, as in every combo; the box
    // never keeps a text that is no rate, so the rate shown is the one stored.
    cbo->setEditable(true);
    cbo->setInsertPolicy(QComboBox::NoInsert);
    cbo->setCompleter(nullptr);
    ui::LimitarALaLista(*cbo);
    cbo->installEventFilter(this);
    lblImputacion[2] = new QLabel(QStringLiteral("Tasa IVA asociada:"), fraImputacion[0]);
    lblImputacion[2]->setBuddy(cbo);
    for (int i = 0; i < 3; ++i) lblImputacion[i]->setObjectName(QStringLiteral("lblImputacion%1").arg(i));
    campos->addWidget(lblImputacion[2], 2, 0);
    campos->addWidget(cbo, 2, 1, Qt::AlignLeft);
    campos->setColumnStretch(2, 1);

    fraImputacion[1] = new QGroupBox(QStringLiteral("Cuentas de imputaciones de la empresa"), this);
    fraImputacion[1]->setObjectName(QStringLiteral("fraImputacion1"));
    grdImputacion = GrillaDeBusqueda(fraImputacion[1], QStringLiteral("grdImputacion"),
                                     {{QStringLiteral("Codigo"), com::VarType::String, 1005},
                                      {QStringLiteral("Descripción"), com::VarType::String, 4350},
                                      {QStringLiteral("tasaasociada"), com::VarType::Long, 1200}});
    grdImputacion->Columns().At(3).SetHidden(true);
    connect(grdImputacion, &grid::Grilla::DblClick, this, &PanelImputaciones::grdImputacion_DblClick);
    (new QVBoxLayout(fraImputacion[1]))->addWidget(grdImputacion);

    cmdImputacion = new QPushButton(QStringLiteral("Impo&rtar Cuentas"), this);
    cmdImputacion->setObjectName(QStringLiteral("cmdImputacion"));
    cmdImputacion->setToolTip(QStringLiteral("Importar cuentas de imputaciones de otra empresa"));
    connect(cmdImputacion, &QPushButton::clicked, this, &PanelImputaciones::cmdImputacion_Click);

    stbarImputaciones = new QStatusBar(this);
    stbarImputaciones->setObjectName(QStringLiteral("stbarImputaciones"));
    stbarImputaciones->setSizeGripEnabled(false);

    auto* boton = new QHBoxLayout;
    boton->addStretch(1);
    boton->addWidget(cmdImputacion);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(fraImputacion[0]);
    columna->addWidget(fraImputacion[1], 1);
    columna->addLayout(boton);
    columna->addWidget(stbarImputaciones);

    DeshabilitarCtles();
    try {
        LlenarCombo().LlenarConTasas(*cbo);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelImputaciones-UserControl_Initialize"));
    }
    MostrarUltimaImputacionCargada();
    connect(&AvisosDelPrograma(), &Avisos::TasaEliminada, this, [this] { ListarTasas(TasaElegida()); });
}

QString PanelImputaciones::TipoCuenta() const { return compraVenta_ == 0 ? QStringLiteral("Compra") : QStringLiteral("Venta"); }

void PanelImputaciones::RealizarAccion(std::int32_t accion) {
    switch (accion) {
        case kNuevo: AccionNuevo(); break;
        case kGuardar: AccionGuardar(); break;
        case kModificar: AccionModificar(); break;
        case kEliminar: AccionEliminar(); break;
        case kImprimir: ImprimirListado(); break;
        case kBuscar: AccionBuscar(false); break;
        case kCancelar: AccionCancelar(); break;
        default: break;
    }
}

void PanelImputaciones::HabilitarCtles() { fraImputacion[0]->setEnabled(true); }
void PanelImputaciones::DeshabilitarCtles() { fraImputacion[0]->setEnabled(false); }

// ---- new, modify, cancel -----------------------------------------------------------

// The code is proposed here once: two windows adding at the same time propose
// the same one, and the check at save refuses the second.
void PanelImputaciones::AccionNuevo() {
    HabilitarCtles();
    txtImputacion[0]->clear();
    txtImputacion[1]->clear();
    modificando_ = false;
    leido_ = {};
    mostrado_ = {};
    txtImputacion[0]->setEnabled(true);
    txtImputacion[0]->setText(CodigoNuevaImputacion());
    txtImputacion[1]->setFocus();
}

// With nothing shown there is nothing to save: the host's save goes back off.
void PanelImputaciones::AccionModificar() {
    if (txtImputacion[0]->text().isEmpty())
        HabilitarNuevoDelHost();
    HabilitarCtles();
    modificando_ = true;
    txtImputacion[0]->setEnabled(false);
    txtImputacion[1]->setFocus();
}

void PanelImputaciones::AccionCancelar() {
    DeshabilitarCtles();
    MostrarUltimaImputacionCargada();
}

// Codes are text: those that are no whole number ("A1", "4.1") take no part.
// Never a code another desk gave and deleted since: a voucher typed against
// the old list must not land on a new account.
QString PanelImputaciones::CodigoNuevaImputacion() {
    try {
        return QString::number(CodigoSiguiente(TablaNumerada::Cuentas, ConexionDeVentana(*this)));
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelImputacion_CodigoNuevaImputacion"));
        return QStringLiteral("0");
    }
}

// ---- save -------------------------------------------------------------------------

void PanelImputaciones::AccionGuardar() {
    ui::SetMousePointer(ui::vbHourglass);
    if (!DatosImputacionesCorrectos()) {
        datosCorrectos_ = false;
    } else if (modificando_) {
        ActualizarRegistro();
        txtImputacion[0]->setEnabled(true);
    } else {
        AgregarRegistro();
    }
    ui::SetMousePointer(ui::vbDefault);
}

// A code or a name of blanks only is as good as none: no one could tell the
// account apart in a list.
bool PanelImputaciones::DatosImputacionesCorrectos() {
    try {
        const QString codigo = txtImputacion[0]->text();
        if (codigo.trimmed().isEmpty()) {
            Avisar(QStringLiteral("El código de la Cuenta de Imputación no puede estar en blanco.\n"
                                  "Ingrese un código para la Cuenta de Imputación."),
                   kCodigoIncorrecto);
            txtImputacion[0]->setFocus();
            return false;
        }
        if (!modificando_) {
            auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
            if (abm->CodigoDuplicado(QStringLiteral("SELECT idcuenta FROM cuentasimputacion WHERE ") + CondicionCodigoCuenta(codigo),
                                     ConexionDeVentana(*this))) {
                Avisar(QStringLiteral("El código de la Cuenta de Imputación ya fue asignado a otra cuenta.\n"
                                      "Por favor ingrese un nuevo código para la Cuenta de Imputación."),
                       kCodigoIncorrecto);
                txtImputacion[0]->setFocus();
                return false;
            }
        }
        if (txtImputacion[1]->text().trimmed().isEmpty()) {
            Avisar(QStringLiteral("La descripción de la Cuenta de Imputación no puede estar en blanco.\n"
                                  "Ingrese una descripción para la Cuenta de Imputación."),
                   QStringLiteral("Descripción incorrecta"));
            txtImputacion[1]->setFocus();
            return false;
        }
        // The entry lists the accounts of its type by name and finds the
        // chosen one by it: a name another account of the type holds would
        // make one of the two unreachable.
        QString otras = QStringLiteral("Tipo <> ") + TextoSQL(TipoCuenta());
        if (modificando_) otras += QStringLiteral(" OR ") + CondicionCodigoCuenta(codigo);
        if (DescripcionOcupada(QStringLiteral("cuentasimputacion"), QStringLiteral("NombreCuenta"), txtImputacion[1]->text(), otras,
                               ConexionDeVentana(*this))) {
            AvisarDescripcionDeCuentaDuplicada(txtImputacion[1]->text());
            txtImputacion[1]->setFocus();
            return false;
        }
        return true;
    } catch (const com::Error& e) {
        if (!AvisarEnUso(e, EmpresaActual().razonSocial))
            MostrarMensajeError(e, QStringLiteral("PanelImputaciones-DatosImputacionesCorrectos"));
        return false;
    }
}

// The code is stored without the blanks around it, as it is proposed and
// compared. The boxes keep the new account, its code as stored, and the grid
// is not searched again.
void PanelImputaciones::AgregarRegistro() {
    try {
        const QString codigo = txtImputacion[0]->text().trimmed();
        const std::int32_t tasa = TasaElegida();
        bool tasaVigente = false;
        {
            ado::Transaccion transaccion(ConexionDeVentana(*this));
            tasaVigente = TasaVigente(tasa);
            if (tasaVigente) {
                auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
                abm->AgregarRegistro(
                    QStringLiteral("INSERT INTO cuentasimputacion (idcuenta, NombreCuenta, Tipo, idtasa) VALUES (%1, %2, %3, %4)")
                        .arg(TextoSQL(codigo), TextoSQL(txtImputacion[1]->text()), TextoSQL(TipoCuenta()), QString::number(tasa)),
                    ConexionDeVentana(*this));
                transaccion.Commit();
            }
        }
        if (!tasaVigente) return RechazarTasaInexistente();
        DeshabilitarCtles();
        datosCorrectos_ = true;
        MostrarCuenta(codigo);
        RecargarCuentasDeEntrada();
    } catch (const com::Error& e) {
        FalloAlGuardar(e, QStringLiteral("PanelImputaciones-AgregarRegistro"));
    }
}

// The code, the key that vouchers name, never changes: the row updated is
// the one stored under it, blanks and all. Only what the user changed is
// written, and only onto the account as it was read; a rate left as shown is
// not checked, since it is not written.
void PanelImputaciones::ActualizarRegistro() {
    try {
        const QString codigo = CodigoGuardado(txtImputacion[0]->text()).value_or(txtImputacion[0]->text());
        const ValoresSQL valores = ValoresCuenta();
        const QStringList escritas = ColumnasCambiadas(valores, mostrado_);
        std::optional<QString> cambio;
        bool tasaVigente = false;
        {
            ado::Transaccion transaccion(ConexionDeVentana(*this));
            cambio = CambioDesdeLaLectura(Cuentas(), TextoSQL(codigo), leido_, escritas, false, ConexionDeVentana(*this));
            tasaVigente = !cambio && (!escritas.contains(QStringLiteral("idtasa")) || TasaVigente(valores[1].second.toInt()));
            if (tasaVigente) {
                ActualizarLoCambiado(QStringLiteral("cuentasimputacion"), QStringLiteral("idcuenta"), TextoSQL(codigo), valores,
                                     mostrado_, ConexionDeVentana(*this));
                transaccion.Commit();
            }
        }
        if (cambio) return RechazarCambioAjeno(*cambio, codigo);
        if (!tasaVigente) return RechazarTasaInexistente();
        DeshabilitarCtles();
        datosCorrectos_ = true;
        AccionBuscar(true);
        // Another desk's change of the other field shows with this one.
        MostrarCuenta(codigo);
        RecargarCuentasDeEntrada();
    } catch (const com::Error& e) {
        FalloAlGuardar(e, QStringLiteral("PanelImputaciones-ActualizarRegistro"));
        // Deleted meanwhile (from another desk): the list shows it gone.
        if (e.Number() == pelmora::RegistroInexistente) AccionBuscar(true);
    }
}

ValoresSQL PanelImputaciones::ValoresCuenta() {
    return {{QStringLiteral("NombreCuenta"), TextoSQL(txtImputacion[1]->text())},
            {QStringLiteral("idtasa"), QString::number(TasaElegida())}};
}

bool PanelImputaciones::TasaVigente(std::int32_t idTasa) {
    return idTasa <= 0 || ReservarSiExiste(QStringLiteral("Tasas"), QStringLiteral("IdTasa"), QString::number(idTasa),
                                           ConexionDeVentana(*this));
}

// Nothing was stored: the account and the list show what is stored now, and
// the modification goes on from there.
void PanelImputaciones::RechazarCambioAjeno(const QString& texto, const QString& codigo) {
    datosCorrectos_ = false;
    ui::SetMousePointer(ui::vbDefault);
    AvisarCambioAjeno(texto);
    AccionBuscar(true);
    MostrarCuenta(codigo);
}

void PanelImputaciones::RechazarTasaInexistente() {
    datosCorrectos_ = false;
    ui::SetMousePointer(ui::vbDefault);
    AvisarQueYaNoExiste(QStringLiteral("La tasa"), *cbo);
    ListarTasas(0);
}

std::optional<QString> PanelImputaciones::CodigoGuardado(const QString& codigo) {
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT idcuenta FROM cuentasimputacion WHERE ") + CondicionCodigoCuenta(codigo), ConexionDeVentana(*this),
            ado::adOpenForwardOnly, ado::adLockReadOnly);
    rs.SetActiveConnection(nullptr);
    std::optional<QString> guardado;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString este = rs(0).Value().ToText();
        if (este == codigo) return este;
        if (!guardado) guardado = este;
    }
    return guardado;
}

void PanelImputaciones::RecargarCuentasDeEntrada() {
    emit AvisosDelPrograma().CuentasCambiadas(HospedadoEnVentas());
}

// ---- delete -------------------------------------------------------------------------

// The question first; the use is tested where the delete runs, so that an
// account another desk names in a voucher meanwhile stays.
void PanelImputaciones::AccionEliminar() {
    if (txtImputacion[0]->text().isEmpty()) return;
    try {
        const QString codigo = CodigoGuardado(txtImputacion[0]->text()).value_or(txtImputacion[0]->text());
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        std::optional<QString> cambio;
        const pelmora::Borrado borrado = abm->BorrarRegistroSinUso(
            QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta = ") + TextoSQL(codigo), ConexionDeVentana(*this),
            [&] { return CuentaEnComprobantes(codigo); }, pelmora::ActividadesABM::kPreguntaBorrar, [&] {
                cambio = CambioDesdeLaLectura(Cuentas(), TextoSQL(codigo), leido_, {}, true, ConexionDeVentana(*this));
                return !cambio;
            });
        if (borrado == pelmora::Borrado::EnUso) return AvisarCuentaEnUso();
        if (borrado == pelmora::Borrado::Cambiado) return RechazarCambioAjeno(*cambio, codigo);
        txtImputacion[0]->clear();
        txtImputacion[1]->clear();
        AccionBuscar(true);
        MostrarUltimaImputacionCargada();
        RecargarCuentasDeEntrada();
    } catch (const com::Error& e) {
        // The database refuses to delete an account that amount rows name;
        // another program writing to the file is no use of the account.
        if (ado::CausaDe(e) == ado::CausaDeFallo::Relacion)
            AvisarCuentaEnUso();
        else if (!AvisarEnUso(e, EmpresaActual().razonSocial))
            MostrarMensajeError(e, QStringLiteral("PanelImputaciones-AccionEliminar"));
        // Deleted meanwhile (from another desk): the list shows it gone.
        if (e.Number() == pelmora::RegistroInexistente) {
            AccionBuscar(true);
            RecargarCuentasDeEntrada();
        }
    }
}

// The database guards the amount rows only; the headers name their internal
// tax and VAT perception accounts by code too, and a deleted account would
// leave those amounts without an account in the books. A header writes "0"
// (or nothing) for no account, so code "0" is looked up in amount rows only.
bool PanelImputaciones::CuentaEnComprobantes(const QString& codigo) {
    const QString valor = TextoSQL(codigo);
    QStringList consultas{QStringLiteral("SELECT count(*) FROM ImportesCompras WHERE IdImputacion = ") + valor,
                          QStringLiteral("SELECT count(*) FROM ImportesVentas WHERE IdImputacion = ") + valor};
    if (codigo.trimmed() != QLatin1String("0"))
        for (const char* tabla : {"FacturasCompras", "FacturasVentas"})
            consultas << QStringLiteral("SELECT count(*) FROM %1 WHERE IdImpInterno = %2 OR IdImpIvaPercepcion = %2")
                             .arg(QLatin1String(tabla), valor);
    for (const QString& sql : consultas)
        if (PrimerCampo(sql, ConexionDeVentana(*this)).CLng() > 0) return true;
    return false;
}

void PanelImputaciones::AvisarCuentaEnUso() {
    Avisar(QStringLiteral("La cuenta de imputación no se puede eliminar o cambiar porque está asignada a algún comprobante.\n"
                          "Para eliminarla, primero deberá eliminar los comprobantes que la utilicen"),
           QStringLiteral("Imposible eliminar cuenta"));
}

// ---- search and showing an account -------------------------------------------------

// The exact kind compares with "=", which ignores case: a name holding "%"
// or "_" finds only itself.
void PanelImputaciones::AccionBuscar(bool silenciosa) {
    // The search lists the current company's records: from a panel left on
    // another company, nothing.
    if (!EmpresaDeVentanaVigente(*this)) return;
    BuscarEnGrilla(
        *grdImputacion, silenciosa, QStringLiteral("Buscar por descripción"),
        [this](const Busqueda& b) {
            return QStringLiteral("SELECT idcuenta, NombreCuenta, idtasa FROM cuentasimputacion WHERE Tipo = ") + TextoSQL(TipoCuenta()) +
                   QStringLiteral(" AND ") + b.Condicion(QStringLiteral("NombreCuenta"));
        },
        QStringLiteral("PanelImputaciones-AccionBuscar"), &ConexionDeVentana(*this));
}

// The account shown becomes the one read, also while it is being modified:
// a save or a delete then acts on it, as it was read.
void PanelImputaciones::CargarCuenta(const RegistroLeido& cuenta) {
    txtImputacion[0]->setText(cuenta.Valor(QStringLiteral("idcuenta")).ToText());
    txtImputacion[1]->setText(cuenta.Valor(QStringLiteral("NombreCuenta")).ToText());
    const com::Variant idTasa = cuenta.Valor(QStringLiteral("idtasa"));
    const std::int32_t tasa = idTasa.ToText().isEmpty() ? 0 : std::int32_t(idTasa.CLng());
    SeleccionarTasa(tasa);
    leido_ = cuenta;
    // The rate as read: one that no longer exists shows no choice, and a save
    // then stores the account without rate, as shown.
    mostrado_ = RegistroMostrado(ValoresCuenta());
    mostrado_.PonerValor(QStringLiteral("idtasa"), QString::number(tasa));
}

bool PanelImputaciones::MostrarCuenta(const QString& codigo) {
    const std::optional<RegistroLeido> cuenta = LeerMaestro(Cuentas(), TextoSQL(codigo), ConexionDeVentana(*this));
    if (cuenta) CargarCuenta(*cuenta);
    return cuenta.has_value();
}

// The rate is chosen by its id: a description chosen by its beginning could
// pick another rate, and a rate added after the list was filled would leave
// the previous choice standing, to be written with the account at the next
// save. Such a rate brings the list up to date; one that no longer exists
// shows no choice.
void PanelImputaciones::SeleccionarTasa(std::int32_t idTasa) {
    if (idTasa <= 0) {
        cbo->setCurrentIndex(-1);
        return;
    }
    const int indice = cbo->findData(QVariant{qint32(idTasa)});
    if (indice < 0)
        ListarTasas(idTasa);
    else
        cbo->setCurrentIndex(indice);
}

// The rates as they are stored now, the one of that id chosen (none when it
// is gone or none was).
void PanelImputaciones::ListarTasas(std::int32_t idElegida) {
    cbo->clear();
    try {
        LlenarCombo(ConexionDeVentana(*this)).LlenarConTasas(*cbo);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelImputaciones-ListarTasas"));
    }
    cbo->setCurrentIndex(idElegida <= 0 ? -1 : cbo->findData(QVariant{qint32(idElegida)}));
}

std::int32_t PanelImputaciones::TasaElegida() {
    ui::AjustarALaLista(*cbo);
    return LlenarCombo().CodigoElementoSeleccionadoCBO(*cbo);
}

void PanelImputaciones::grdImputacion_DblClick() {
    const int fila = FilaElegida(*grdImputacion);
    if (fila == 0) return;
    try {
        const std::optional<QString> codigo = CodigoGuardado(grdImputacion->CellAt(fila, 1).Value().ToText());
        if (codigo) MostrarCuenta(*codigo);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelImputaciones-grdImputacion_DblClick"));
    }
}

void PanelImputaciones::MostrarUltimaImputacionCargada() {
    try {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT * FROM cuentasimputacion WHERE Tipo = ") + TextoSQL(TipoCuenta()), ConexionDeVentana(*this),
                ado::adOpenStatic);
        rs.SetActiveConnection(nullptr);
        if (rs.Eof()) return;
        rs.MoveLast();
        CargarCuenta(RegistroLeido(rs));
    } catch (const com::Error& e) {
        if (e.Number() != com::err::DB_E_PARAMNOTOPTIONAL && e.Number() != com::err::ConnectionInvalid)
            MostrarMensajeError(e, QStringLiteral("PanelImputaciones-MostrarUltimaImputacionCargada"));
    }
}

// ---- listing and import ---------------------------------------------------------------

void PanelImputaciones::ImprimirListado() {
    const auto busqueda = PedirBusqueda(QStringLiteral("Imprimir imputaciones por su nombre"));
    if (!busqueda) return;
    qolta::ImprimirListado(
        QStringLiteral("imputaciones"), ConexionDeVentana(*this),
        {{QStringLiteral("EMPRESA"), EmpresaActual().razonSocial},
         {QStringLiteral("FILTRO"), QStringLiteral("AND ") + busqueda->Condicion(QStringLiteral("NombreCuenta"))},
         {QStringLiteral("TIPO"), TipoCuenta()},
         {QStringLiteral("NOMBRELISTADO"), compraVenta_ == 0 ? QStringLiteral("Listado de imputaciones de compra")
                                                             : QStringLiteral("Listado de imputaciones de venta")}},
        QStringLiteral("PanelImputaciones_ImprimirListado"));
}

void PanelImputaciones::cmdImputacion_Click() {
    try {
        auto& f = ui::Ventana<frmImportCuenta>::Instancia();
        f.TipoDeCuenta(TipoCuenta());
        ui::MostrarModal(f);
        // Imported accounts are offered in the voucher entry at once, as
        // the accounts written here are.
        RecargarCuentasDeEntrada();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelImputaciones-cmdImputacion_Click"));
    }
}

// ---- keys ------------------------------------------------------------------------------

bool PanelImputaciones::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == cbo) return FiltrarComboDeTasas(*evento);
    if (objeto != txtImputacion[0] && objeto != txtImputacion[1]) return PanelHospedado::eventFilter(objeto, evento);
    return FiltrarCajaDeRegistro(*static_cast<QLineEdit*>(objeto), *evento);
}

// The rate combo selects its text as it gets the focus, moves on with Enter
// and types ahead within its list: a key that begins no rate is dropped (a
// space no longer opens the list).
bool PanelImputaciones::FiltrarComboDeTasas(QEvent& evento) {
    if (evento.type() == QEvent::FocusIn) {
        QMetaObject::invokeMethod(cbo->lineEdit(), &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (evento.type() != QEvent::KeyPress) return false;
    const auto& tecla = static_cast<const QKeyEvent&>(evento);
    if ((tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter) &&
        !(tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        focusNextChild();
        return true;
    }
    const int c = CaracterDe(tecla);
    return c != 0 && AutoFind(*cbo, c, true) == 0;
}

}  // namespace qolta
