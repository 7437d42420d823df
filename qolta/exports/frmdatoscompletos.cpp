#include "exports/frmdatoscompletos.h"

#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/registry.h"
#include "grid/grilla.h"
#include "pelmora/actividadesabm.h"
#include "shell/ayudantes.h"
#include "shell/empresadeventana.h"
#include "ui/mensajes.h"
#include "shell/consultasql.h"
#include "shell/documentoid.h"
#include "shell/empresaactual.h"
#include "shell/iconos.h"
#include "shell/listados.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "shell/verificadorcuit.h"
#include "ui/filtrotexto.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

namespace qolta {
namespace {

const QString kProgIdABM = QStringLiteral("Pelmora.ActividadesABM");
constexpr std::int32_t kVerdeOscuro = grid::RGB(0, 0x66, 0);

// A cell's text as it goes to the database; a cell filled from a missing
// value reads as "".
QString TextoDeCelda(grid::Grilla& g, int fila, int col) {
    const com::Variant valor = g.CellAt(fila, col).Value();
    return valor.IsNull() ? QString() : valor.ToText();
}

}  // namespace

frmDatosCompletos::frmDatosCompletos()
    : ui::Formulario(QStringLiteral("frmDatosCompletos")),
      tlb(new QToolBar(this)),
      lbl(new QLabel(QStringLiteral("Nº Identificación:"), this)),
      cbo(new QComboBox(this)),
      cmd(new QPushButton(this)),
      chk(new QCheckBox(QStringLiteral("Seleccionar todos"), this)),
      grd(new grid::Grilla(this)),
      staProvImputacion(new QStatusBar(this)) {
    VentanaDeBordeFijo(*this, QStringLiteral("Datos Incompletos"));
    CrearBarra(*tlb, botones_, {"Imprimir", "Salir"}, [this](int indice) { tlb_ButtonClick(indice); });

    lbl->setObjectName(QStringLiteral("lbl"));
    cbo->setObjectName(QStringLiteral("cbo"));
    cbo->setEditable(true);
    cbo->setInsertPolicy(QComboBox::NoInsert);
    cmd->setObjectName(QStringLiteral("cmd"));
    cmd->setIcon(Icono(QStringLiteral("guardar")));
    chk->setObjectName(QStringLiteral("chk"));
    connect(cmd, &QPushButton::clicked, this, [this] { cmd_Click(); });
    connect(chk, &QCheckBox::clicked, this, [this] { chk_Click(); });

    grd->setObjectName(QStringLiteral("grd"));
    connect(grd, &grid::Grilla::BeforeEdit, this, [this](grid::BeforeEditArgs& a) { grd_BeforeEdit(a); });
    connect(grd, &grid::Grilla::EditKeyPress, this, [this](grid::EditKeyPressArgs& a) { grd_EditKeyPress(a); });
    connect(grd, &grid::Grilla::CellChanged, this, [this](int fila, int col) { grd_CellChanged(fila, col); });

    staProvImputacion->setObjectName(QStringLiteral("staProvImputacion"));
    staProvImputacion->setSizeGripEnabled(false);
    RelojEnBarraDeEstado(*staProvImputacion, true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    auto* controles = new QHBoxLayout;
    controles->setContentsMargins(6, 4, 6, 4);
    controles->addWidget(lbl);
    controles->addWidget(cbo, 1);
    controles->addWidget(cmd);
    controles->addWidget(chk);
    layout->addLayout(controles);
    layout->addWidget(grd, 1);
    layout->addWidget(staProvImputacion);
    setFixedSize(grd->TwipsToPixels(8745), grd->TwipsToPixels(9045));
}

// The document types are read here; a failure leaves the list empty and is
// reported, and the window stays usable.
void frmDatosCompletos::Load() {
    // Shown modal, it still belongs to the company it opened for.
    VincularAEmpresa(*this);
    CentrarFormulario(*this);
    CargarImagenesBarra(botones_, {"imprimir", "salir"});
    try {
        DocumentoID documentos;
        if (documentos.DocumentosIDCompradorExistentes())
            LlenarCombo().LlenarConDocumentosID(*cbo, documentos.DocumentosIDComprador());
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmDatosCompletos_Load"));
    }
}

void frmDatosCompletos::MostrarClientes(bool clientes) {
    clientes_ = clientes;
    DefinirColumnasGrilla();
}

void frmDatosCompletos::MostrarDatosImcompletos(ado::Recordset& rs) { LlenarGrilla(rs); }

void frmDatosCompletos::DefinirColumnasGrilla() {
    try {
        while (grd->DataColCount() > 0) grd->Columns().Remove(grd->DataColCount());
        struct Definicion {
            QString clave, titulo;
            int ancho;
            com::VarType tipo;
        };
        const Definicion columnas[] = {
            {clientes_ ? QStringLiteral("idCliente") : QStringLiteral("idProveedor"), QStringLiteral("id"), 900, com::VarType::String},
            {QStringLiteral("denominacion"), clientes_ ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"), 2500, com::VarType::String},
            {QStringLiteral("respafip"), QStringLiteral("Resp. AFIP"), 1800, com::VarType::String},
            {QStringLiteral("CUIT"), QStringLiteral("CUIT"), 1200, com::VarType::String},
            {QStringLiteral("idDocumento"), QStringLiteral("Nº Identificación"), 1200, com::VarType::String},
            {QStringLiteral("x"), QStringLiteral("X"), 350, com::VarType::Boolean},
        };
        for (const Definicion& d : columnas) {
            grid::Column& c = grd->Columns().Add(d.clave);
            c.SetCaption(d.titulo);
            c.SetWidth(d.ancho);
            c.SetDataType(d.tipo);
        }
        grd->Columns().At(kId).SetHidden(true);
        grd->SetCaption(clientes_ ? QStringLiteral("Listado de clientes con datos incompletos")
                                  : QStringLiteral("Listado de proveedores con datos incompletos"));
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral(" - DefinirColumnasGrilla"));
    }
}

void frmDatosCompletos::LlenarGrilla(ado::Recordset& rs) {
    try {
        grd->SetDataRowCount(0);
        cuitLeido_.clear();
        for (; !rs.Eof(); rs.MoveNext()) {
            const int fila = grd->DataRowCount() + 1;
            grd->SetDataRowCount(fila);
            for (int campo = 0; campo <= 4; ++campo) grd->CellAt(fila, kId + campo).SetValue(rs(campo).Value());
            grd->CellAt(fila, kMarca).SetValue(false);
            cuitLeido_.insert(TextoDeCelda(*grd, fila, kId), TextoDeCelda(*grd, fila, kCuit));
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral(" - LlenarGrilla"));
    }
}

void frmDatosCompletos::grd_BeforeEdit(grid::BeforeEditArgs& args) {
    if (args.col == kDenominacion || args.col == kRespAfip || args.col == kDocumento) args.cancel = true;
}

void frmDatosCompletos::grd_EditKeyPress(grid::EditKeyPressArgs& args) {
    if (args.col != kCuit) return;
    const bool digito = args.keyAscii >= '0' && args.keyAscii <= '9';
    if (!digito && args.keyAscii != 8) args.keyAscii = 0;
}

// The cell takes digits alone: what a paste brought in keeps its digits, as
// typing it would have, up to the length of the other CUIT boxes. A CUIT
// that fails the check is only reported: it stays in the cell and is written
// as it is.
void frmDatosCompletos::grd_CellChanged(int fila, int col) {
    if (col != kCuit) return;
    const QString tecleado = TextoDeCelda(*grd, fila, kCuit);
    const QString cuit = ui::SoloCifras(tecleado).left(kLargoCajaCUIT);
    if (cuit != tecleado) grd->CellAt(fila, kCuit).SetValue(cuit);
    if (!cuit.isEmpty() && !VerificarCUIT(cuit)) AvisarCuitIncorrecto();
}

void frmDatosCompletos::chk_Click() { MarcarTodos(chk->isChecked()); }

void frmDatosCompletos::MarcarTodos(bool marcar) {
    for (int fila = 1; fila <= grd->DataRowCount(); ++fila) grd->CellAt(fila, kMarca).SetValue(marcar);
}

// A text that names no document type of the list is no type: 0 is itself a
// type ("CI Policía Federal"), so a typo would become a real one.
void frmDatosCompletos::cmd_Click() {
    if (cbo->currentText().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Elija el tipo de documento de la lista desplegable."), ui::vbInformation,
                   QStringLiteral("Dato fuera de la lista"));
        cbo->setFocus();
        return;
    }
    if (!TextoDeLaLista(*cbo, QStringLiteral("El tipo de documento"))) return;
    ActualizarSeleccionados();
}

// The one document type chosen goes to every ticked row; a row whose update
// failed keeps its mark and colour.
void frmDatosCompletos::ActualizarSeleccionados() {
    const int filas = grd->DataRowCount();
    for (int fila = 1; fila <= filas; ++fila) {
        const com::Variant marca = grd->CellAt(fila, kMarca).Value();
        if (!marca.IsNumber() || !marca.CBool()) continue;
        // A row whose update failed (its customer deleted meanwhile, say) is
        // no row done: it keeps its mark and colour.
        if (!ActualizarDatos(fila)) continue;
        grd->CellAt(fila, kDocumento).SetValue(cbo->currentText());
        grd->Rows().At(fila).Style().SetForeColor(kVerdeOscuro);
        grd->CellAt(fila, kMarca).SetValue(false);
    }
}

bool frmDatosCompletos::ActualizarDatos(int fila) {
    const QString etiqueta = clientes_ ? QStringLiteral("ActualizarDatosCliente") : QStringLiteral("ActualizarDatosProveedor");
    const QString tabla = clientes_ ? QStringLiteral("clientes") : QStringLiteral("Proveedores");
    const QString clave = clientes_ ? QStringLiteral("idCliente") : QStringLiteral("idProveedor");
    const QString id = TextoDeCelda(*grd, fila, kId);
    const QString cuit = TextoDeCelda(*grd, fila, kCuit);
    const QString leido = cuitLeido_.value(id);
    const bool cuitCambiado = cuit != leido;
    try {
        // The id comes from the window's own query; a text that is no whole
        // number would change the statement's meaning.
        const std::optional<QString> numero = EnteroSQL(id);
        if (!numero) com::Raise(com::err::TypeMismatch, etiqueta);
        const std::int32_t tipo = LlenarCombo().CodigoElementoSeleccionadoCBO(*cbo);
        QString sql = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET IdDocumento=") + QString::number(tipo);
        if (cuitCambiado) sql += QStringLiteral(",CUIT=") + TextoSQL(CifrasDeCUIT(cuit));
        // The record the row shows, by its code and its name: one that
        // another desk deleted, and whose code went to a new record, takes
        // nothing.
        const QString nombre = TextoDeCelda(*grd, fila, kDenominacion);
        const QString mismoNombre = nombre.isEmpty() ? QStringLiteral(" AND (razonSocial IS NULL OR razonSocial='')")
                                                     : QStringLiteral(" AND razonSocial=") + TextoSQL(nombre);
        sql += QStringLiteral(" WHERE ") + clave + QStringLiteral("= ") + *numero + mismoNombre;
        // A CUIT typed here replaces only the one read: a CUIT another desk
        // stored meanwhile is not overwritten unseen.
        if (cuitCambiado)
            sql += leido.isEmpty() ? QStringLiteral(" AND (CUIT IS NULL OR CUIT='')") : QStringLiteral(" AND CUIT=") + TextoSQL(leido);
        auto abm = com::CreateObject<pelmora::ActividadesABM>(kProgIdABM);
        try {
            abm->ActualizarRegistro(sql, ConexionDeVentana(*this));
        } catch (const com::Error& e) {
            if (e.Number() != pelmora::RegistroInexistente) throw;
            const QString delCodigo = QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") + clave + QStringLiteral("= ") + *numero;
            ado::Recordset rs;
            rs.SetCursorLocation(ado::adUseClient);
            rs.Open(QStringLiteral("SELECT razonSocial, CUIT") + delCodigo, ConexionDeVentana(*this), ado::adOpenStatic);
            rs.SetActiveConnection(nullptr);
            if (rs.Eof()) {
                AvisarRegistroReemplazado(fila, std::nullopt);
                return false;
            }
            if (PrimerCampo(QStringLiteral("SELECT ") + clave + delCodigo + mismoNombre, ConexionDeVentana(*this)).IsNull()) {
                AvisarRegistroReemplazado(fila, rs(0).Value().IsNull() ? QString() : rs(0).Value().ToText());
                return false;
            }
            if (!cuitCambiado) throw;
            const com::Variant guardado = rs(1).Value();
            AvisarCuitDeOtroEscritorio(fila, guardado.IsNull() ? QString() : guardado.ToText());
            return false;
        }
        cuitLeido_.insert(id, cuitCambiado ? CifrasDeCUIT(cuit) : leido);
        return true;
    } catch (const com::Error& e) {
        MostrarMensajeError(e, etiqueta);
        return false;
    }
}

// Nothing of the row was stored; what the user typed stays in the cell and
// the row ticked, so applying again stores it over the other desk's CUIT,
// now knowingly.
void frmDatosCompletos::AvisarCuitDeOtroEscritorio(int fila, const QString& guardado) {
    cuitLeido_.insert(TextoDeCelda(*grd, fila, kId), guardado);
    ui::MsgBox(QStringLiteral("El CUIT de «%1» fue cambiado desde otra computadora mientras usted lo completaba: ahora es «%2».")
                       .arg(TextoDeCelda(*grd, fila, kDenominacion), guardado) +
                   ui::vbCrLf + QStringLiteral("No se guardó ningún cambio en esa fila. Si el CUIT que usted escribió es el correcto, "
                                               "vuelva a aplicarlo."),
               ui::vbInformation, QStringLiteral("CUIT modificado"));
}

// The row's record is gone, or its code names another record now: nothing
// of the row is stored, and it stays as it is (its mark kept), for the user
// to see which one was refused.
void frmDatosCompletos::AvisarRegistroReemplazado(int fila, const std::optional<QString>& ahora) {
    const QString nombre = TextoDeCelda(*grd, fila, kDenominacion);
    const QString codigo = TextoDeCelda(*grd, fila, kId);
    const QString clase = clientes_ ? QStringLiteral("cliente") : QStringLiteral("proveedor");
    const QString cambio =
        ahora ? QStringLiteral("El %1 «%2» (código %3) ya no existe: ese código es ahora de «%4».").arg(clase, nombre, codigo, *ahora)
              : QStringLiteral("El %1 «%2» (código %3) ya no existe: fue eliminado, quizás desde otra computadora.").arg(clase, nombre, codigo);
    ui::MsgBox(cambio + ui::vbCrLf + QStringLiteral("No se guardó ningún cambio en esa fila."), ui::vbInformation,
               !ahora ? QStringLiteral("Registro inexistente")
                      : (clientes_ ? QStringLiteral("Cliente modificado") : QStringLiteral("Proveedor modificado")));
}

void frmDatosCompletos::tlb_ButtonClick(int indice) {
    switch (indice) {
        case 2: ImprimirGrilla(); break;
        case 3: Descargar(); break;
        default: break;
    }
}

// A failure (no printer, a printer error) is reported; the job is discarded.
void frmDatosCompletos::ImprimirGrilla() {
    try {
        ImprimirGrillaConTitulo(*grd, windowTitle(), QStringLiteral("Empresa: ") + EmpresaActual().nombreBD);
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("ImprimirGrilla"));
    }
}

}  // namespace qolta
