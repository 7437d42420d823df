#include "masterdata/paneltipocomprobante.h"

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
#include "shell/empresadeventana.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

namespace qolta {

namespace {

const QString kProgIdABM = QStringLiteral("Pelmora.ActividadesABM");

// The types as the check of a save reads and tells them.
const TablaMaestra& Tipos() {
    static const TablaMaestra tabla{QStringLiteral("TiposDeComprobantes"),
                                    QStringLiteral("IdComprobante"),
                                    QStringLiteral("el tipo de comprobante"),
                                    true,
                                    {{QStringLiteral("Descripcion"), QStringLiteral("Descripción")}}};
    return tabla;
}

}  // namespace

PanelTipoComprobante::PanelTipoComprobante(QWidget* parent) : PanelHospedado(parent) {
    setObjectName(QStringLiteral("pnlTipoComp"));

    fraImputacion[0] = new QGroupBox(QStringLiteral("Tipos de comprobantes"), this);
    fraImputacion[0]->setObjectName(QStringLiteral("fraImputacion0"));
    auto* campos = new QGridLayout(fraImputacion[0]);
    txt = new QLineEdit(fraImputacion[0]);
    txt->setObjectName(QStringLiteral("txt"));
    txt->setMaxLength(50);
    txt->installEventFilter(this);
    lbl[0] = new QLabel(QStringLiteral("Có&digo:"), fraImputacion[0]);
    lbl[1] = new QLabel(QStringLiteral("Descri&pción:"), fraImputacion[0]);
    lbl[2] = new QLabel(fraImputacion[0]);
    for (int i = 0; i < 3; ++i) lbl[i]->setObjectName(QStringLiteral("lbl%1").arg(i));
    // A label shows its access letter, and the letter works, only with a
    // box to go to. The number is shown, not typed: Alt+D goes on to the
    // one box of the frame, the description.
    lbl[0]->setBuddy(txt);
    lbl[1]->setBuddy(txt);
    campos->addWidget(lbl[0], 0, 0);
    campos->addWidget(lbl[2], 0, 1);
    campos->addWidget(lbl[1], 1, 0);
    campos->addWidget(txt, 1, 1);

    fraImputacion[1] = new QGroupBox(QStringLiteral("Resultados de busqueda"), this);
    fraImputacion[1]->setObjectName(QStringLiteral("fraImputacion1"));
    grd = GrillaDeBusqueda(fraImputacion[1], QStringLiteral("grd"),
                           {{QStringLiteral("Codigo"), com::VarType::String, 1005},
                            {QStringLiteral("Descripción"), com::VarType::String, 4350},
                            {QStringLiteral("tasaasociada"), com::VarType::Long, 1200}});
    grd->Columns().At(3).SetHidden(true);
    connect(grd, &grid::Grilla::DblClick, this, &PanelTipoComprobante::grd_DblClick);
    (new QVBoxLayout(fraImputacion[1]))->addWidget(grd);

    stbarImputaciones = new QStatusBar(this);
    stbarImputaciones->setObjectName(QStringLiteral("stbarImputaciones"));
    stbarImputaciones->setSizeGripEnabled(false);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(fraImputacion[0]);
    columna->addWidget(fraImputacion[1], 1);
    columna->addWidget(stbarImputaciones);
}

void PanelTipoComprobante::RealizarAccion(std::int32_t accion) {
    switch (accion) {
        case kNuevo: AccionNuevo(); break;
        case kGuardar: AccionGuardar(); break;
        case kModificar: AccionModificar(); break;
        case kEliminar:
            ui::MsgBox(QStringLiteral("No se pueden eliminar los tipos de comprobantes"), ui::vbInformation,
                       QStringLiteral("Eliminar comprobante"));
            break;
        case kBuscar: AccionBuscar(false); break;
        case kCancelar:
            fraImputacion[0]->setEnabled(false);
            MostrarUltimoTipoCargado();
            break;
        default: break;  // print included: there is no listing of types
    }
}

// ---- new and modify -------------------------------------------------------------

// The number is taken here once: two windows adding at the same time propose
// the same one, and the database decides at save.
void PanelTipoComprobante::AccionNuevo() {
    fraImputacion[0]->setEnabled(true);
    lbl[2]->clear();
    txt->clear();
    modificando_ = false;
    leido_ = {};
    mostrado_ = {};
    lbl[2]->setText(QString::number(CodigoNuevoTipo()));
    txt->setFocus();
}

// With nothing shown there is nothing to save: the host's save goes back off.
void PanelTipoComprobante::AccionModificar() {
    if (txt->text().isEmpty())
        HabilitarNuevoDelHost();
    fraImputacion[0]->setEnabled(true);
    modificando_ = true;
    txt->setFocus();
}

std::int32_t PanelTipoComprobante::CodigoNuevoTipo() {
    try {
        // Never the id of a type another desk deleted: a voucher typed
        // against the old list must not land on a new type.
        return std::int32_t(CodigoSiguiente(TablaNumerada::TiposDeComprobantes, ConexionDeVentana(*this)));
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelTipoComprobante_CodigoNuevoTipo"));
        return 0;
    }
}

// ---- save -----------------------------------------------------------------------

void PanelTipoComprobante::AccionGuardar() {
    ui::SetMousePointer(ui::vbHourglass);
    if (!DatosImputacionesCorrectos())
        datosCorrectos_ = false;
    else if (modificando_)
        ActualizarRegistro();
    else
        AgregarRegistro();
    ui::SetMousePointer(ui::vbDefault);
}

// Blanks pass: only an empty description is refused. The entry finds a
// voucher's type by its description, so a description another type holds
// (in any letter case, blanks around or not) would make one of the two
// unreachable: it is refused.
bool PanelTipoComprobante::DatosImputacionesCorrectos() {
    if (txt->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("La descripción del tipo de comprobante no puede estar en blanco.\nIngrese una descripción para el mismo."),
                   ui::vbInformation, QStringLiteral("Descripción incorrecta"));
        txt->setFocus();
        return false;
    }
    try {
        const auto propio = EnteroSQL(lbl[2]->text());
        const QString propia = modificando_ && propio ? QStringLiteral("IdComprobante = ") + *propio : QString();
        if (!DescripcionOcupada(QStringLiteral("TiposDeComprobantes"), QStringLiteral("Descripcion"), txt->text(), propia,
                                ConexionDeVentana(*this)))
            return true;
        ui::MsgBox(QStringLiteral("No puede haber 2 tipos de comprobantes con la misma descripción.\n"
                                  "Por favor modifique la descripción ingresada."),
                   ui::vbInformation, QStringLiteral("Descripción duplicada"));
        txt->setFocus();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelTipoComprobante-DatosImputacionesCorrectos"));
    }
    return false;
}

// The number label goes in as a number: a text that is none matches no row
// and names no column.
void PanelTipoComprobante::AgregarRegistro() {
    try {
        const QString numero = EnteroSQL(lbl[2]->text()).value_or(QStringLiteral("Null"));
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        abm->AgregarRegistro(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante, Descripcion, formato) VALUES (%1, %2, '')")
                                 .arg(numero, TextoSQL(txt->text())),
                             ConexionDeVentana(*this));
        fraImputacion[0]->setEnabled(false);
        datosCorrectos_ = true;
        MostrarTipo(numero);
        RecargarTiposDeEntrada();
    } catch (const com::Error& e) {
        FalloAlGuardar(e, QStringLiteral("PanelTipoComprobante-AgregarRegistro"));
    }
}

// Only onto the type as it was read; the panel then shows it as stored.
void PanelTipoComprobante::ActualizarRegistro() {
    try {
        const QString numero = EnteroSQL(lbl[2]->text()).value_or(QStringLiteral("Null"));
        const ValoresSQL valores{{QStringLiteral("Descripcion"), TextoSQL(txt->text())}};
        std::optional<QString> cambio;
        {
            ado::Transaccion transaccion(ConexionDeVentana(*this));
            cambio = CambioDesdeLaLectura(Tipos(), numero, leido_, ColumnasCambiadas(valores, mostrado_), false, ConexionDeVentana(*this));
            if (!cambio) {
                ActualizarLoCambiado(QStringLiteral("TiposDeComprobantes"), QStringLiteral("IdComprobante"), numero, valores, mostrado_,
                                     ConexionDeVentana(*this));
                transaccion.Commit();
            }
        }
        if (cambio) {
            // Nothing was stored: the type and the list show what is stored
            // now, and the modification goes on from there.
            datosCorrectos_ = false;
            ui::SetMousePointer(ui::vbDefault);
            AvisarCambioAjeno(*cambio);
            AccionBuscar(true);
            MostrarTipo(numero);
            return;
        }
        fraImputacion[0]->setEnabled(false);
        datosCorrectos_ = true;
        AccionBuscar(true);
        MostrarTipo(numero);
        RecargarTiposDeEntrada();
    } catch (const com::Error& e) {
        FalloAlGuardar(e, QStringLiteral("PanelTipoComprobante-ActualizarRegistro"));
        // Deleted meanwhile (from another desk): the list shows it gone.
        if (e.Number() == pelmora::RegistroInexistente) AccionBuscar(true);
    }
}

// Only the host's own entry panel is told; another VAT window's lists the
// change when it is opened again.
void PanelTipoComprobante::RecargarTiposDeEntrada() {
    emit AvisosDelPrograma().TiposDeComprobanteCambiados(HospedadoEnVentas());
}

// ---- showing a type -----------------------------------------------------------

void PanelTipoComprobante::AccionBuscar(bool silenciosa) {
    // The search lists the current company's records: from a panel left on
    // another company, nothing.
    if (!EmpresaDeVentanaVigente(*this)) return;
    BuscarEnGrilla(
        *grd, silenciosa, QStringLiteral("Buscar por descripción"),
        [](const Busqueda& b) {
            return QStringLiteral("SELECT IdComprobante, Descripcion FROM TiposDeComprobantes WHERE ") +
                   b.Condicion(QStringLiteral("Descripcion"));
        },
        QStringLiteral("PanelTipoComprobante-AccionBuscar"), &ConexionDeVentana(*this));
}

void PanelTipoComprobante::MostrarUltimoTipoCargado() {
    try {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT * FROM TiposDeComprobantes"), ConexionDeVentana(*this), ado::adOpenStatic);
        rs.SetActiveConnection(nullptr);
        if (rs.Eof()) return;
        rs.MoveLast();
        CargarTipo(RegistroLeido(rs));
    } catch (const com::Error& e) {
        if (e.Number() != com::err::DB_E_PARAMNOTOPTIONAL && e.Number() != com::err::ConnectionInvalid)
            MostrarMensajeError(e, QStringLiteral("PanelTipoComprobante-MostrarUltimoTipoCargado"));
    }
}

// One found type loads as well as many; the blank row of a silent search
// that found nothing does not.
void PanelTipoComprobante::grd_DblClick() {
    grid::Grilla& g = *grd;
    const int fila = FilaElegida(g);
    if (fila == 0) return;
    RegistroLeido tipo;
    tipo.PonerValor(QStringLiteral("IdComprobante"), g.CellAt(fila, 1).Value());
    tipo.PonerValor(QStringLiteral("Descripcion"), g.CellAt(fila, 2).Value());
    CargarTipo(tipo);
}

bool PanelTipoComprobante::MostrarTipo(const QString& numero) {
    const std::optional<RegistroLeido> tipo = LeerMaestro(Tipos(), numero, ConexionDeVentana(*this));
    if (tipo) CargarTipo(*tipo);
    return tipo.has_value();
}

// The type shown becomes the one read, also while it is being modified: a
// save then acts on it, as it was read (a grid row as the search gave it).
void PanelTipoComprobante::CargarTipo(const RegistroLeido& tipo) {
    lbl[2]->setText(tipo.Valor(QStringLiteral("IdComprobante")).ToText());
    txt->setText(tipo.Valor(QStringLiteral("Descripcion")).ToText());
    leido_ = tipo;
    mostrado_ = RegistroMostrado({{QStringLiteral("Descripcion"), TextoSQL(txt->text())}});
}

// ---- keys -----------------------------------------------------------------------

bool PanelTipoComprobante::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != txt) return PanelHospedado::eventFilter(objeto, evento);
    return FiltrarCajaDeRegistro(*txt, *evento);
}

}  // namespace qolta
