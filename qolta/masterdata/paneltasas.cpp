#include "masterdata/paneltasas.h"

#include "ado/connection.h"
#include "ado/fallos.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "grid/grilla.h"
#include "pelmora/actividadesabm.h"
#include "shell/avisos.h"
#include "shell/ayudantes.h"
#include "shell/busquedaengrilla.h"
#include "shell/conexionempresa.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/frmbuscardesc.h"
#include "shell/listados.h"
#include "shell/mensajeerror.h"
#include "shell/registroleido.h"
#include "shell/variables.h"
#include "tessel/beegrid.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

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
const QString kSaltoDeLinea = QStringLiteral("\n");
const QString kTituloAlicuota = QStringLiteral("Alícuota incorrecta");
const QString kSoloNumeros = QStringLiteral("Por favor controle que tenga solo caracteres numéricos .");

int Pixeles(const QWidget& w, int twips) { return twips * w.logicalDpiX() / 1440; }

// Shows a refusal of the panel's own (information icon, lines joined).
void Avisar(const QStringList& lineas, const QString& titulo) {
    ui::MsgBox(lineas.join(kSaltoDeLinea), ui::vbInformation, titulo);
}

// A rate's number as the boxes show it: the locale's decimal comma, "" for Null.
QString TextoDe(const com::Variant& valor) { return valor.ToText(); }

// The rates as the check of a save or a delete reads and tells them; the
// user never sees a rate's id.
const TablaMaestra& TablaTasas() {
    static const TablaMaestra tabla{QStringLiteral("Tasas"),
                                    QStringLiteral("IdTasa"),
                                    QStringLiteral("la tasa"),
                                    false,
                                    {{QStringLiteral("Descripcion"), QStringLiteral("Descripción")},
                                     {QStringLiteral("Alicuota"), QStringLiteral("Alícuota")}}};
    return tabla;
}

}  // namespace

PanelTasas::PanelTasas(QWidget* parent) : PanelHospedado(parent) {
    setObjectName(QStringLiteral("pnlTasas"));

    fraTasas = new QGroupBox(QStringLiteral("Tasas"), this);
    fraTasas->setObjectName(QStringLiteral("fraTasas"));
    auto* campos = new QGridLayout(fraTasas);
    lblTasas[0] = new QLabel(fraTasas);
    lblTasas[0]->setObjectName(QStringLiteral("lblTasas0"));
    lblTasas[0]->setVisible(false);
    const struct {
        const char* rotulo;
        int largo;
        const char* ayuda;
    } cajas[] = {{"Descri&pción:", 30, "Nombre que caracteriza la tasa"},
                 {"A&lícuota:", 6, "Valor numérico porcentual que tiene la tasa"}};
    for (int i = 1; i <= 2; ++i) {
        const auto& c = cajas[i - 1];
        txtTasas[i] = new QLineEdit(fraTasas);
        txtTasas[i]->setObjectName(QStringLiteral("txtTasas%1").arg(i));
        txtTasas[i]->setMaxLength(c.largo);
        txtTasas[i]->setToolTip(QString::fromUtf8(c.ayuda));
        txtTasas[i]->installEventFilter(this);
        lblTasas[i] = new QLabel(QString::fromUtf8(c.rotulo), fraTasas);
        lblTasas[i]->setObjectName(QStringLiteral("lblTasas%1").arg(i));
        lblTasas[i]->setBuddy(txtTasas[i]);
        campos->addWidget(lblTasas[i], i - 1, 0);
        campos->addWidget(txtTasas[i], i - 1, 1);
    }
    txtTasas[2]->setFixedWidth(Pixeles(*this, 1005));
    campos->setColumnStretch(2, 1);
    fraTasas->setEnabled(false);

    grdTasas = GrillaDeBusqueda(this, QStringLiteral("grdTasas"),
                                {{QStringLiteral("Codigo"), com::VarType::String, 1005},
                                 {QStringLiteral("Descripción"), com::VarType::String, 3450},
                                 {QStringLiteral("Alícuota"), com::VarType::Double, 1005}});
    connect(grdTasas, &grid::Grilla::DblClick, this, &PanelTasas::grdTasas_DblClick);

    staTasas = new QStatusBar(this);
    staTasas->setObjectName(QStringLiteral("staTasas"));
    staTasas->setSizeGripEnabled(false);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(fraTasas);
    columna->addWidget(grdTasas, 1);
    columna->addWidget(staTasas);

    try {
        MostrarUltimaTasaCargada();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("PanelTasas-UserControl_Initialize"));
    }
}

void PanelTasas::RealizarAccion(std::int32_t accion) {
    switch (accion) {
        case kNuevo: AccionNuevo(); break;
        case kGuardar: AccionGuardarTasa(); break;
        case kModificar: AccionModificar(); break;
        case kEliminar: AccionEliminarTasa(); break;
        case kImprimir: ImprimirListado(); break;
        case kBuscar: BuscarTasaPorDescripcion(false); break;
        case kCancelar: AccionCancelar(); break;
        default: break;
    }
}

// ---- showing a rate --------------------------------------------------------------

// The last rate by its id, that is the one added last.
void PanelTasas::MostrarUltimaTasaCargada() {
    try {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT IdTasa, Descripcion, Alicuota FROM Tasas ORDER BY IdTasa"), ConexionDeVentana(*this),
                ado::adOpenStatic);
        rs.SetActiveConnection(nullptr);
        if (rs.Eof()) return;
        rs.MoveLast();
        CargarTasa(RegistroLeido(rs));
    } catch (const com::Error& e) {
        if (e.Number() != com::err::ConnectionInvalid) MostrarMensajeError(e, QStringLiteral("PanelTasas-MostrarUltimaTasaCargada"));
    }
}

bool PanelTasas::MostrarTasa(const QString& idTasa) {
    const std::optional<RegistroLeido> tasa = LeerMaestro(TablaTasas(), idTasa, ConexionDeVentana(*this));
    if (tasa) CargarTasa(*tasa);
    return tasa.has_value();
}

// The rate shown becomes the one read, also while it is being modified: a
// save or a delete then acts on it, as it was read (a grid row as the
// search gave it).
void PanelTasas::CargarTasa(const RegistroLeido& tasa) {
    lblTasas[0]->setText(TextoDe(tasa.Valor(QStringLiteral("IdTasa"))));
    txtTasas[1]->setText(TextoDe(tasa.Valor(QStringLiteral("Descripcion"))));
    txtTasas[2]->setText(TextoDe(tasa.Valor(QStringLiteral("Alicuota"))));
    leido_ = tasa;
    mostrado_ = RegistroMostrado(ValoresTasa());
}

ValoresSQL PanelTasas::ValoresTasa() const {
    return {{QStringLiteral("Descripcion"), TextoSQL(txtTasas[1]->text())},
            {QStringLiteral("Alicuota"), DecimalSQL(txtTasas[2]->text()).value_or(txtTasas[2]->text())}};
}

void PanelTasas::grdTasas_DblClick() {
    grid::Grilla& g = *grdTasas;
    const int fila = FilaElegida(g);
    if (fila == 0) return;
    RegistroLeido tasa;
    tasa.PonerValor(QStringLiteral("IdTasa"), g.CellAt(fila, 1).Value());
    tasa.PonerValor(QStringLiteral("Descripcion"), g.CellAt(fila, 2).Value());
    tasa.PonerValor(QStringLiteral("Alicuota"), g.CellAt(fila, 3).Value());
    CargarTasa(tasa);
}

// ---- new, modify, cancel ---------------------------------------------------------------

void PanelTasas::AccionNuevo() {
    txtTasas[1]->clear();
    txtTasas[2]->clear();
    fraTasas->setEnabled(true);
    txtTasas[1]->setFocus();
    modificando_ = false;
    leido_ = {};
    mostrado_ = {};
}

void PanelTasas::AccionModificar() {
    modificando_ = true;
    fraTasas->setEnabled(true);
    txtTasas[1]->setFocus();
}

void PanelTasas::AccionCancelar() {
    fraTasas->setEnabled(false);
    MostrarUltimaTasaCargada();
}

// ---- save -------------------------------------------------------------------------

void PanelTasas::AccionGuardarTasa() {
    try {
        QString alicuota;
        if (!InformacionTasaValida(alicuota)) return;
        if (modificando_)
            ActualizarInformacionTasa(alicuota);
        else
            GuardarInformacionTasa(alicuota);
    } catch (const com::Error& e) {
        datosCorrectos_ = false;
        if (!AvisarEnUso(e, EmpresaActual().razonSocial)) MostrarMensajeError(e, QStringLiteral("PanelTasas-AccionGuardarTasa"));
    }
}

// The alícuota is parsed before it goes into SQL, so a pasted text can never
// become part of the statement.
bool PanelTasas::InformacionTasaValida(QString& alicuotaSQL) {
    datosCorrectos_ = false;
    if (txtTasas[1]->text().trimmed().isEmpty()) {
        Avisar({QStringLiteral("La descripción de la tasa no puede estar vacía."), QStringLiteral("Por favor ingrese la descripción de la tasa.")},
               QStringLiteral("Descripción incorrecta"));
        txtTasas[1]->setFocus();
        return false;
    }
    if (txtTasas[2]->text().isEmpty()) {
        Avisar({QStringLiteral("El valor de la alícuota debe ser numérico mayor a 0."), kSoloNumeros}, kTituloAlicuota);
        txtTasas[2]->setFocus();
        return false;
    }
    const auto numero = DecimalSQL(txtTasas[2]->text());
    if (!numero) {
        Avisar({QStringLiteral("El valor de la alícuota debe ser un valor numérico, entero mayor a 0."), kSoloNumeros}, kTituloAlicuota);
        txtTasas[2]->setFocus();
        return false;
    }
    // The unique index ignores letter case but not the blanks around a name;
    // the lookups by name must find one rate.
    const auto propio = EnteroSQL(lblTasas[0]->text());
    if (DescripcionOcupada(QStringLiteral("Tasas"), QStringLiteral("Descripcion"), txtTasas[1]->text(),
                           modificando_ && propio ? QStringLiteral("IdTasa = ") + *propio : QString(), ConexionDeVentana(*this))) {
        AvisarDescripcionDuplicada();
        txtTasas[1]->setFocus();
        return false;
    }
    alicuotaSQL = *numero;
    datosCorrectos_ = true;
    return true;
}

// After an insert the new rate is the one shown: the hidden id names it, so a
// modify that follows changes that rate and no other.
void PanelTasas::GuardarInformacionTasa(const QString& alicuotaSQL) {
    try {
        const QString descripcion = TextoSQL(txtTasas[1]->text());
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        abm->AgregarRegistro(QStringLiteral("INSERT INTO Tasas (Descripcion, Alicuota) VALUES (%1, %2)").arg(descripcion, alicuotaSQL),
                             ConexionDeVentana(*this));
        const QString id =
            PrimerCampo(QStringLiteral("SELECT IdTasa FROM Tasas WHERE Descripcion = ") + descripcion, ConexionDeVentana(*this)).ToText();
        lblTasas[0]->setText(id);
        if (!id.isEmpty()) MostrarTasa(id);
        TrasEscribir();
    } catch (const com::Error& e) {
        FalloAlEscribir(e, QStringLiteral("PanelTasas-GuardarInformacionTasa"));
    }
}

void PanelTasas::ActualizarInformacionTasa(const QString& alicuotaSQL) {
    try {
        // Without a rate shown there is none to change.
        const auto id = EnteroSQL(lblTasas[0]->text());
        if (!id) {
            datosCorrectos_ = false;
            Avisar({QStringLiteral("No hay ninguna tasa elegida para modificar."), QStringLiteral("Por favor busque la tasa y elíjala en la grilla.")},
                   QStringLiteral("Modificar tasa"));
            return;
        }
        ValoresSQL valores = ValoresTasa();
        valores[1].second = alicuotaSQL;
        std::optional<QString> cambio;
        {
            ado::Transaccion transaccion(ConexionDeVentana(*this));
            cambio = CambioDesdeLaLectura(TablaTasas(), *id, leido_, ColumnasCambiadas(valores, mostrado_), false,
                                          ConexionDeVentana(*this));
            if (!cambio) {
                ActualizarLoCambiado(QStringLiteral("Tasas"), QStringLiteral("IdTasa"), *id, valores, mostrado_, ConexionDeVentana(*this));
                transaccion.Commit();
            }
        }
        if (cambio) return RechazarCambioAjeno(*cambio, *id);
        // Another desk's change of the other field shows with this one.
        MostrarTasa(*id);
        TrasEscribir();
    } catch (const com::Error& e) {
        FalloAlEscribir(e, QStringLiteral("PanelTasas-ActualizarInformacionTasa"));
    }
}

// The database refuses a second rate of the same name (its unique index),
// which another desk may have saved since the check; another program writing
// to the file is told as such; anything else is reported.
void PanelTasas::FalloAlEscribir(const com::Error& e, const QString& etiqueta) {
    datosCorrectos_ = false;
    if (ado::CausaDe(e) == ado::CausaDeFallo::Duplicado) {
        AvisarDescripcionDuplicada();
        return;
    }
    if (AvisarEnUso(e, EmpresaActual().razonSocial)) return;
    MostrarMensajeError(e, etiqueta);
    // Deleted meanwhile (from another desk): the list shows it gone.
    if (e.Number() == pelmora::RegistroInexistente) BuscarTasaPorDescripcion(true);
}

// Nothing was stored: the rate and the list show what is stored now, and
// the modification goes on from there.
void PanelTasas::RechazarCambioAjeno(const QString& texto, const QString& idTasa) {
    datosCorrectos_ = false;
    AvisarCambioAjeno(texto);
    BuscarTasaPorDescripcion(true);
    MostrarTasa(idTasa);
}

void PanelTasas::TrasEscribir() {
    datosCorrectos_ = true;
    BuscarTasaPorDescripcion(true);
    fraTasas->setEnabled(false);
}

void PanelTasas::AvisarDescripcionDuplicada() {
    Avisar({QStringLiteral("No puede haber 2 tasas con la misma descripción."), QStringLiteral("Por favor modifique la descripción ingresada.")},
           QStringLiteral("Descripción duplicada"));
}

// ---- delete ---------------------------------------------------------------------------

// The question first; the use is tested where the delete runs, so that a
// rate another desk gives to an account or a supplier meanwhile stays.
void PanelTasas::AccionEliminarTasa() {
    try {
        const auto id = EnteroSQL(lblTasas[0]->text());
        if (!id) return;
        QString usos;
        std::optional<QString> cambio;
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        const pelmora::Borrado borrado = abm->BorrarRegistroSinUso(
            QStringLiteral("DELETE FROM Tasas WHERE IdTasa = ") + *id, ConexionDeVentana(*this),
            [&] {
                usos = UsosDeTasa(*id);
                return !usos.isEmpty();
            },
            pelmora::ActividadesABM::kPreguntaEliminar,
            [&] {
                cambio = CambioDesdeLaLectura(TablaTasas(), *id, leido_, {}, true, ConexionDeVentana(*this));
                return !cambio;
            });
        if (borrado == pelmora::Borrado::Cambiado) return RechazarCambioAjeno(*cambio, *id);
        if (borrado == pelmora::Borrado::EnUso) {
            ui::MsgBox(usos, ui::vbExclamation, QStringLiteral("Tasa en uso"));
            return;
        }
        if (borrado == pelmora::Borrado::Hecho) {
            BuscarTasaPorDescripcion(true);
            MostrarUltimaTasaCargada();
            emit AvisosDelPrograma().TasaEliminada();
        }
    } catch (const com::Error& e) {
        if (!AvisarEnUso(e, EmpresaActual().razonSocial)) MostrarMensajeError(e, QStringLiteral("PanelTasas-AccionEliminarTasa"));
        // Deleted meanwhile (from another desk): the list shows it gone.
        if (e.Number() == pelmora::RegistroInexistente) {
            BuscarTasaPorDescripcion(true);
            emit AvisosDelPrograma().TasaEliminada();
        }
    }
}

// Accounts and suppliers name rates by id with no relation the database
// enforces; a deleted rate would leave them with a VAT of 0.
QString PanelTasas::UsosDeTasa(const QString& idTasa) {
    const long cuentas =
        PrimerCampo(QStringLiteral("SELECT count(*) FROM cuentasimputacion WHERE idtasa = ") + idTasa, ConexionDeVentana(*this)).CLng();
    const long proveedores = PrimerCampo(QStringLiteral("SELECT count(*) FROM Proveedores WHERE TasaIVAInscr = %1 OR TasaIVANoInscr = %1 "
                                                        "OR TasaIVARetenc = %1")
                                             .arg(idTasa),
                                         ConexionDeVentana(*this))
                                 .CLng();
    if (cuentas == 0 && proveedores == 0) return {};
    QStringList lineas{QStringLiteral("La tasa \"%1\" no se puede eliminar porque todavía la usan:").arg(txtTasas[1]->text())};
    if (cuentas > 0) lineas << QStringLiteral("- %1 cuenta(s) de imputación").arg(cuentas);
    if (proveedores > 0) lineas << QStringLiteral("- %1 proveedor(es)").arg(proveedores);
    lineas << QStringLiteral("Si se eliminara, el IVA de esos registros pasaría a ser 0.")
           << QStringLiteral("Asígneles otra tasa antes de eliminarla.");
    return lineas.join(kSaltoDeLinea);
}

// ---- search and listing -------------------------------------------------------------

// The exact kind compares with "=", which ignores case: a name holding "%"
// or "_" finds only itself.
void PanelTasas::BuscarTasaPorDescripcion(bool silenciosa) {
    // The search lists the current company's records: from a panel left on
    // another company, nothing.
    if (!EmpresaDeVentanaVigente(*this)) return;
    BuscarEnGrilla(
        *grdTasas, silenciosa, QStringLiteral("Buscar tasa por descripción"),
        [](const Busqueda& b) {
            return QStringLiteral("SELECT IdTasa, Descripcion, Alicuota FROM Tasas WHERE ") + b.Condicion(QStringLiteral("Descripcion")) +
                   QStringLiteral(" ORDER BY Descripcion");
        },
        QStringLiteral("PanelTasas-BuscarTasaPorDescripcion"), &ConexionDeVentana(*this));
}

void PanelTasas::ImprimirListado() {
    qolta::ImprimirListado(QStringLiteral("tasas"), ConexionDeVentana(*this),
                           {{QStringLiteral("EMPRESA"), EmpresaActual().razonSocial},
                            {QStringLiteral("NOMBRELISTADO"), QStringLiteral("Listado de tasas")}},
                           QStringLiteral("PanelTasas_ImprimirListado"));
}

// ---- keys ------------------------------------------------------------------------------

// Enter moves to the next box; the alícuota box takes digits, Backspace and
// the decimal comma only.
bool PanelTasas::eventFilter(QObject* objeto, QEvent* evento) {
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (!caja || (caja != txtTasas[1] && caja != txtTasas[2])) return PanelHospedado::eventFilter(objeto, evento);
    return FiltrarCajaDeRegistro(*caja, *evento, caja == txtTasas[2]);
}

}  // namespace qolta
