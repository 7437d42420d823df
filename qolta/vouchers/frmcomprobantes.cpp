// The voucher modification window: its controls, the loading of the voucher,
// the counterpart lookup and search, the grid's editing rules and the keys.
// The save is in frmcomprobantes_guardar.cpp.
#include "vouchers/frmcomprobantes.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/redondeo.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "shell/ayudantes.h"
#include "shell/cifras.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/iconos.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "shell/tablaslibro.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"
#include "vouchers/ayudantescomprobantes.h"
#include "vouchers/comprobantes.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

namespace qolta {

namespace {

// The window's fixed size, 9645 x 6780 twips.
constexpr int kAncho = 643;
constexpr int kAlto = 452;
// The typed characters the total box takes.
constexpr int kLargoTotal = 12;

QLabel* Rotulo(const char* texto, QWidget* companero, QWidget* padre) {
    auto* rotulo = new QLabel(QString::fromUtf8(texto), padre);
    rotulo->setBuddy(companero);
    return rotulo;
}

}  // namespace

frmComprobantes::frmComprobantes()
    : ui::Formulario(QStringLiteral("frmComprobantes")),
      tlb(new QToolBar(this)),
      cboComprobante(new QComboBox(this)),
      dteComprobante(new ui::DTPicker(this)),
      grdNG(new grid::Grilla(this)),
      staComprobantes(new QStatusBar(this)),
      staPanel1_(new QLabel(staComprobantes)) {
    VentanaDeBordeFijo(*this, QStringLiteral("Modificar Comprobante"));
    SetKeyPreview(true);

    tlb->setObjectName(QStringLiteral("tlb"));
    tlb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnGuardar = tlb->addAction(QStringLiteral("Guardar"));
    btnGuardar->setObjectName(QStringLiteral("tlb2"));
    btnSalir = tlb->addAction(QStringLiteral("Salir"));
    btnSalir->setObjectName(QStringLiteral("tlb3"));
    connect(btnGuardar, &QAction::triggered, this, [this] {
        if (empresa_->Confirmar()) Guardar();
    });
    connect(btnSalir, &QAction::triggered, this, [this] { Descargar(); });

    const char* marcos[] = {"Comprobante", "Proveedor", "Importes comprobante"};
    for (int i = 0; i < 3; ++i) {
        fraComprobante[i] = new QGroupBox(QString::fromUtf8(marcos[i]), this);
        fraComprobante[i]->setObjectName(QStringLiteral("fraComprobante%1").arg(i));
    }

    // The voucher: type, number, date.
    cboComprobante->setObjectName(QStringLiteral("cboComprobante"));
    for (int i : {0, 3, 4}) {
        txtComprobante[i] = new QLineEdit(this);
        txtComprobante[i]->setObjectName(QStringLiteral("txtComprobante%1").arg(i));
        txtComprobante[i]->installEventFilter(this);
    }
    txtComprobante[4]->setMaxLength(18);
    dteComprobante->setObjectName(QStringLiteral("dteComprobante"));
    auto* comprobante = new QGridLayout(fraComprobante[0]);
    comprobante->addWidget(Rotulo("Tipo Comp:", cboComprobante, this), 0, 0);
    comprobante->addWidget(cboComprobante, 0, 1);
    comprobante->addWidget(Rotulo("Nro. Comp:", txtComprobante[4], this), 1, 0);
    comprobante->addWidget(txtComprobante[4], 1, 1);
    comprobante->addWidget(Rotulo("Fecha:", dteComprobante, this), 2, 0);
    comprobante->addWidget(dteComprobante, 2, 1, Qt::AlignLeft);

    // The counterpart: its code and what the lookup found.
    txtComprobante[0]->setMaxLength(kLargoCodigoContraparte);
    txtComprobante[0]->setMaximumWidth(70);
    lblComprobante[3] = Rotulo("Proveedor:", txtComprobante[0], this);
    lblComprobante[4] = new QLabel(QStringLiteral("Proveedor"), this);
    lblComprobante[4]->setStyleSheet(QStringLiteral("color: blue"));
    lblComprobante[4]->setWordWrap(true);
    for (int i : {3, 4}) lblComprobante[i]->setObjectName(QStringLiteral("lblComprobante%1").arg(i));
    auto* contraparte = new QGridLayout(fraComprobante[1]);
    contraparte->addWidget(lblComprobante[3], 0, 0);
    contraparte->addWidget(txtComprobante[0], 0, 1, Qt::AlignLeft);
    contraparte->addWidget(lblComprobante[4], 1, 0, 1, 2);
    contraparte->setColumnStretch(1, 1);

    // The amount rows and the total.
    grdNG->setObjectName(QStringLiteral("grdNG"));
    struct Columna {
        const char* clave;
        const char* titulo;
        com::VarType tipo;
        int ancho;
        bool oculta;
    };
    const Columna columnas[] = {
        {"id", "id", com::VarType::Long, 45, true},
        {"monto", "Monto ($)", com::VarType::Currency, 1200, false},
        {"Tipo comprobante", "Tipo Importe", com::VarType::String, 1200, false},
        {"iva inscripto", "IVA Inscripto", com::VarType::Currency, 1305, false},
        {"Field2", "IVA No Insc.", com::VarType::Currency, 1305, false},
        {"imputacin", "Imputación", com::VarType::String, 3795, false},
        {"Actualizar", "Actualizar", com::VarType::Boolean, 1200, true},
    };
    for (const Columna& c : columnas) {
        grid::Column& col = grdNG->Columns().Add(QString::fromUtf8(c.clave));
        col.SetCaption(QString::fromUtf8(c.titulo));
        col.SetDataType(c.tipo);
        col.SetWidth(c.ancho);
        col.SetHidden(c.oculta);
    }
    grdNG->SetAllowAddNew(true);
    grdNG->SetAllowDelete(true);
    // The first key typed into the grid goes to an amount, never to the
    // hidden id the current cell would otherwise stay on.
    grdNG->SetCol(kMonto);
    // The total follows the rows as the user types them (a row deleted,
    // which is deleted from the database at once, leaves it as it was).
    connect(grdNG, &grid::Grilla::AfterEdit, this, &frmComprobantes::CalcularTotalComprobante);
    connect(grdNG, &grid::Grilla::BeforeEdit, this, &frmComprobantes::grdNG_BeforeEdit);
    connect(grdNG, &grid::Grilla::ValidateEdit, this, &frmComprobantes::grdNG_ValidateEdit);
    connect(grdNG, &grid::Grilla::AfterColUpdate, this, &frmComprobantes::grdNG_AfterColUpdate);
    connect(grdNG, &grid::Grilla::EditKeyPress, this, &frmComprobantes::grdNG_EditKeyPress);
    connect(grdNG, &grid::Grilla::BeforeDelete, this, &frmComprobantes::grdNG_BeforeDelete);
    txtComprobante[3]->setMaxLength(kLargoTotal);
    txtComprobante[3]->setReadOnly(true);
    txtComprobante[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtComprobante[3]->setToolTip(QStringLiteral("Monto total del comprobante"));
    txtComprobante[3]->setMaximumWidth(120);
    auto* importes = new QVBoxLayout(fraComprobante[2]);
    importes->addWidget(grdNG, 1);
    auto* total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(Rotulo("Monto total:", txtComprobante[3], this));
    total->addWidget(txtComprobante[3]);
    importes->addLayout(total);

    // A change of the number or the code box counts as an edit while it
    // leaves the box with a text; the load puts its own texts back to false.
    connect(txtComprobante[4], &QLineEdit::textChanged, this, [this](const QString& texto) { numeroEditado_ = !texto.isEmpty(); });
    connect(txtComprobante[0], &QLineEdit::textChanged, this,
            [this](const QString& texto) { contraparteEditada_ = !texto.isEmpty(); });

    staComprobantes->setObjectName(QStringLiteral("staComprobantes"));
    staComprobantes->setSizeGripEnabled(false);
    staPanel1_->setObjectName(QStringLiteral("staPanel1"));
    staComprobantes->addWidget(staPanel1_, 1);
    RelojEnBarraDeEstado(*staComprobantes, true);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(fraComprobante[0], 1);
    arriba->addWidget(fraComprobante[1], 1);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(6, 4, 6, 4);
    cuerpo->addLayout(arriba);
    cuerpo->addWidget(fraComprobante[2], 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    layout->addLayout(cuerpo, 1);
    layout->addWidget(staComprobantes);

    QWidget* orden[] = {cboComprobante, txtComprobante[4], dteComprobante, txtComprobante[0], grdNG};
    for (std::size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    setFixedSize(kAncho, kAlto);
}

void frmComprobantes::Load() {
    // The voucher and its id are this company's: the window closes when
    // another becomes current, whatever is typed in it.
    empresa_ = VincularAEmpresa(*this);
    setWindowTitle(QStringLiteral("Modificar Comprobante-Empresa: ") + NombreAbreviado(EmpresaActual().razonSocial, 30) +
                   QStringLiteral("-Periodo: ") + EmpresaActual().periodo);
    cboComprobante->clear();
    LlenarCombo().LlenarConTiposComprobantes(*cboComprobante);
    LlenarComboBeeGrid();
    // Centred by the width its columns give it.
    AnchoParaLaGrilla();
    CentrarFormulario(*this);
    CargarImagenesBarra();
    ui::SetMousePointer(ui::vbDefault);
}

// The grid's columns, some widened to show their texts whole in this letter,
// are shown without a horizontal scroll: the window grows by what they lack.
void frmComprobantes::AnchoParaLaGrilla() {
    grdNG->setMinimumWidth(grdNG->WidthForColumns());
    setFixedSize(qMax(kAncho, layout()->totalMinimumSize().width()), kAlto);
}

void frmComprobantes::CargarImagenesBarra() {
    btnGuardar->setIcon(Icono(QStringLiteral("guardar")));
    btnSalir->setIcon(Icono(QStringLiteral("salir")));
}

void frmComprobantes::COMPRAS(bool compras) {
    const bool otroLibro = compras != compras_;
    compras_ = compras;
    const QString contraparte = compras ? QStringLiteral("Proveedor") : QStringLiteral("Cliente");
    fraComprobante[1]->setTitle(contraparte);
    lblComprobante[4]->setText(contraparte);
    // The account list is the book's: the load step made the purchase one.
    if (otroLibro && Cargada()) LlenarComboBeeGrid();
}

void frmComprobantes::CodigoComprobante(std::int32_t codigo) {
    if (codigo <= 0) return;
    codigo_ = codigo;
    BuscarDatosComprobante();
}

QString frmComprobantes::TextoDeEstado() const { return staPanel1_->text(); }

void frmComprobantes::MostrarEstado(const QString& texto) { staPanel1_->setText(texto); }

void frmComprobantes::LlenarComboBeeGrid() {
    LlenarListasDeImportes(grdNG->Columns().At(kTipo), grdNG->Columns().At(kImputacion), compras_, false);
}

// ---- the voucher ---------------------------------------------------------------------

void frmComprobantes::BuscarDatosComprobante() {
    try {
        // The grid shows one voucher, as it is stored now.
        grdNG->SetDataRowCount(0);
        idHallado_ = 0;
        tipoCargado_ = 0;
        const QString id = QString::number(codigo_);
        const QString sql =
            compras_ ? QStringLiteral("SELECT idfacturacompra,Descripcion,Fecha,NroComprobante,FacturasCompras.IdProveedor,RazonSocial,"
                                      "ImpuestoInterno,IdImpInterno,posicionIVA,IvaPercepcion,IdImpIvaPercepcion,"
                                      "FacturasCompras.IdComprobante FROM TiposDeComprobantes INNER JOIN (Proveedores INNER JOIN "
                                      "FacturasCompras ON Proveedores.IdProveedor=FacturasCompras.IdProveedor) ON "
                                      "TiposDeComprobantes.IdComprobante=FacturasCompras.IdComprobante WHERE idFacturaCompra=") + id
                     : QStringLiteral("SELECT idfacturaventa,Descripcion,Fecha,NroComprobante,FacturasVentas.IdCliente,RazonSocial,"
                                      "ImpuestoInterno,IdImpInterno,posicionIVA,IvaPercepcion,IdImpIvaPercepcion,"
                                      "FacturasVentas.IdComprobante FROM TiposDeComprobantes INNER JOIN (Clientes INNER JOIN "
                                      "FacturasVentas ON Clientes.IdCliente=FacturasVentas.IdCliente) ON "
                                      "TiposDeComprobantes.IdComprobante=FacturasVentas.IdComprobante WHERE idFacturaVenta=") + id;
        ado::Recordset rs;
        std::optional<ComprobanteLeido> leido;
        {
            // One read gives what the window shows and what its save will
            // compare with what is stored then.
            ado::Transaccion lectura(ConexionDeVentana(*this));
            rs.SetCursorLocation(ado::adUseClient);
            rs.Open(sql, ConexionDeVentana(*this), ado::adOpenForwardOnly, ado::adLockReadOnly);
            rs.SetActiveConnection(nullptr);
            if (rs.Eof()) return;
            leido = LeerComprobante(compras_, codigo_, ConexionDeVentana(*this));
            if (!leido) return;
            BuscarImportesComprobante();
        }
        idHallado_ = rs(0).Value().CLng();
        tipoCargado_ = rs(11).Value().CLng();
        MostrarDatosComprobante(rs);
        RecordarLoMostrado(std::move(*leido));
        CalcularTotalComprobante();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmComprobantes_BuscarDatosComprobante"));
    }
}

void frmComprobantes::BuscarImportesComprobante() {
    const TablasDeLibro& libro = TablasDe(compras_);
    const QString idImporte = QLatin1String(libro.idImporte);
    // Net taxed rows, then exempt rows, retentions and perceptions, each in
    // the order they were stored: one statement, as the types compare in
    // the database.
    LlenarGrilla(QStringLiteral("SELECT %1,Importe,ValorIvaInscr,ValorIVANoInscr,IdImputacion,tipoimporte FROM %2 WHERE %3=%4 AND "
                                "TipoImporte IN ('NG','EX','RET','PER','PIV') "
                                "ORDER BY IIf(TipoImporte='NG',0,IIf(TipoImporte='EX',1,IIf(TipoImporte='RET',2,3))),%1")
                     .arg(idImporte, QLatin1String(libro.importes), QLatin1String(libro.idFactura), QString::number(codigo_)));
}

void frmComprobantes::LlenarGrilla(const QString& sql) {
    try {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(sql, ConexionDeVentana(*this), ado::adOpenForwardOnly, ado::adLockReadOnly);
        rs.SetActiveConnection(nullptr);
        // Each cell is a step of its own: a column the query does not give
        // (3265) leaves its cell as it is, and the fill goes on.
        const auto paso = [](const std::function<void()>& escribir) {
            try {
                escribir();
            } catch (const com::Error& e) {
                if (e.Number() != com::err::ItemNotFound) throw;
            }
        };
        for (; !rs.Eof(); rs.MoveNext()) {
            const int fila = AgregarFila({});
            const auto poner = [this, fila](int col, const com::Variant& valor) { grdNG->CellAt(fila, col).SetValue(valor); };
            paso([&] { poner(kId, rs(0).Value()); });
            paso([&] { poner(kMonto, rs(QStringLiteral("importe")).Value()); });
            poner(kIvaInscripto, com::Variant(0.0));
            poner(kIvaNoInscripto, com::Variant(0.0));
            paso([&] {
                const std::optional<std::int32_t> tipo = tipoimporte::DeGuardado(rs(QStringLiteral("tipoimporte")).Value().ToText());
                if (!tipo) return;
                poner(kTipo, com::Variant(*tipo));
                if (*tipo != tipoimporte::NetoGravado) return;
                paso([&] { poner(kIvaInscripto, rs(QStringLiteral("ValorIvaInscr")).Value()); });
                paso([&] { poner(kIvaNoInscripto, rs(QStringLiteral("ValorIvaNoInscr")).Value()); });
            });
            paso([&] { poner(kImputacion, rs(QStringLiteral("IdImputacion")).Value()); });
            poner(kActualizar, com::Variant(false));
        }
    } catch (const com::Error& e) {
        if (e.Number() == com::err::ConnectionInvalid) return;
        throw e.WithSource(QStringLiteral("LlenarGrilla"));
    }
}

int frmComprobantes::AgregarFila(const std::vector<com::Variant>& celdas) {
    const int fila = grdNG->DataRowCount() + 1;
    grdNG->SetDataRowCount(fila);
    for (std::size_t i = 0; i < celdas.size(); ++i) grdNG->CellAt(fila, int(i) + 1).SetValue(celdas[i]);
    return fila;
}

void frmComprobantes::MostrarDatosComprobante(ado::Recordset& rs) {
    // The stored type by its code: a name that begins another's ("Nota",
    // "Nota de Débito") must not show, and be judged and saved as, the other.
    MostrarTipoDeCodigo(*cboComprobante, rs(11).Value().CLng(), QString());
    dteComprobante->SetValue(rs(2).Value().CDate());
    txtComprobante[4]->setText(rs(3).Value().IsNull() ? QString() : rs(3).Value().ToText());
    numeroEditado_ = false;
    PonerTotal(*txtComprobante[0], rs(4).Value().ToText(), kLargoCodigoContraparte);
    contraparteEditada_ = !txtComprobante[0]->text().isEmpty();  // also when a reload puts the same code back
    // A fresh read: what the label showed before is no counterpart shown now.
    codigoMostrado_.clear();
    contraparteReemplazada_.clear();
    SalirDeCodigo();
    // The header's internal tax and IVA perception as rows of their own.
    const com::Variant sinValor;
    const double impuestoInterno = NumeroOCero(rs(6).Value());
    if (impuestoInterno != 0)
        AgregarFila({sinValor, com::Variant(impuestoInterno), com::Variant(std::int32_t(tipoimporte::ImpuestoInterno)), sinValor,
                     sinValor, rs(7).Value()});
    const double percepcionIVA = NumeroOCero(rs(9).Value());
    if (percepcionIVA != 0)
        AgregarFila({sinValor, com::Variant(percepcionIVA), com::Variant(std::int32_t(tipoimporte::PercepcionIVA)), sinValor,
                     sinValor, rs(10).Value()});
    posicionContraparte_ = rs(8).Value().CLng();
}

// Every row with an amount counts, whatever its type, with both VAT cells:
// the grid shows the header's internal tax and perception as rows too.
// Amounts stored by another program may be past what a sum can hold: told,
// and no total shown, rather than a wrapped one.
void frmComprobantes::CalcularTotalComprobante() {
    try {
        std::vector<cifras::Fila> filas;
        for (int fila = 1; fila <= grdNG->DataRowCount(); ++fila) {
            if (grdNG->CellAt(fila, kMonto).Text().isEmpty()) continue;
            const auto centavos = [&](int col) { return com::Centavos(NumeroOCero(grdNG->CellAt(fila, col).Value())); };
            filas.push_back({centavos(kMonto), centavos(kIvaInscripto), centavos(kIvaNoInscripto)});
        }
        PonerTotal(*txtComprobante[3], loc::FormatCurrency(com::DeCentavos(cifras::Calcular(filas).TotalDeFilas(true))),
                   kLargoTotal);
    } catch (const com::Error& e) {
        txtComprobante[3]->clear();
        MostrarMensajeError(e, QStringLiteral("frmComprobantes_CalcularTotalComprobante"));
    }
}

// ---- the counterpart -----------------------------------------------------------------

void frmComprobantes::SalirDeCodigo() {
    if (!contraparteEditada_) return;
    BuscarDatosProveedorCliente();
    MostrarEstado(QString());
}

void frmComprobantes::BuscarDatosProveedorCliente() {
    try {
        if (!EnteroSQL(txtComprobante[0]->text())) return;
        const std::optional<DatosContraparte> contraparte =
            BuscarDatosContraparte(compras_, txtComprobante[0]->text(), ConexionDeVentana(*this));
        if (contraparte) {
            const QString mostrada = lblComprobante[4]->text();
            if (txtComprobante[0]->text() != codigoMostrado_)
                contraparteReemplazada_.clear();
            else if (!mostrada.isEmpty() && mostrada != contraparte->descripcion && contraparteReemplazada_.isEmpty())
                contraparteReemplazada_ = mostrada;
            codigoMostrado_ = txtComprobante[0]->text();
            lblComprobante[4]->setText(contraparte->descripcion);
            posicionContraparte_ = contraparte->posicionIVA;
        } else {
            lblComprobante[4]->clear();
            txtComprobante[0]->setFocus();
        }
        contraparteEditada_ = false;
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("BuscarDatosProveedorCliente"));
    }
}

// A search without rows is the error reporter's, as any other failure.
void frmComprobantes::BuscarClientesPorDescripcion() {
    // The search lists the current company's counterparts.
    if (!EmpresaDeVentanaVigente(*this)) return;
    const QString codigo = BuscarCodigoContraparte(compras_, QStringLiteral("Buscar por nombre"), QStringLiteral("razonsocial"),
                                                   QStringLiteral("frmComprobantes-BuscarClientesPorDescripcion"), true);
    if (codigo.isEmpty()) return;
    PonerTotal(*txtComprobante[0], codigo, kLargoCodigoContraparte);
    // Chosen from the list as it is now: its lookup names no change.
    codigoMostrado_.clear();
    SalirDeCodigo();
}

// ---- the grid's editing rules --------------------------------------------------------

// An amount the tax files cannot carry is refused in its cell, as in the entry.
void frmComprobantes::grdNG_ValidateEdit(grid::ValidateEditArgs& args) {
    try {
        if ((args.col == kMonto || args.col == kIvaInscripto || args.col == kIvaNoInscripto) &&
            !ImporteDeCeldaAceptado(args.newValue))
            args.cancel = true;
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("grdNG_ValidateEdit"));
    }
}

void frmComprobantes::grdNG_BeforeEdit(grid::BeforeEditArgs& args) {
    // A stored row keeps its amount type; header and added rows may change it.
    if (args.col == kTipo && args.row <= grdNG->DataRowCount() && !grdNG->CellAt(args.row, kId).Text().isEmpty())
        args.cancel = true;
}

void frmComprobantes::grdNG_AfterColUpdate(int fila, int /*col*/) {
    // Any change marks the row for writing: clearing a cell is a change too.
    if (fila >= 1 && fila <= grdNG->DataRowCount()) grdNG->CellAt(fila, kActualizar).SetValue(com::Variant(true));
}

void frmComprobantes::grdNG_EditKeyPress(grid::EditKeyPressArgs& args) {
    // Amounts are typed without a sign: the voucher type gives it.
    if (args.col == kMonto || args.col == kIvaInscripto || args.col == kIvaNoInscripto)
        args.keyAscii = TeclaDecimal(args.keyAscii, false);
}

// ---- keys and focus ----------------------------------------------------------------------

void frmComprobantes::IrAlPrimerImporte() {
    grdNG->SetRow(1);
    grdNG->SetCol(kMonto);
}

bool frmComprobantes::KeyDown(QKeyEvent& evento) {
    // Enter from the code leads to the first amount, where the figure typed
    // next belongs; a lookup that finds no one keeps the focus in the code.
    const bool enter = (evento.key() == Qt::Key_Return || evento.key() == Qt::Key_Enter) &&
                       !(evento.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier));
    if (!enter || focusWidget() != txtComprobante[0]) return false;
    focusNextPrevChild(true);
    if (grdNG->isAncestorOf(focusWidget())) IrAlPrimerImporte();
    return true;
}

bool frmComprobantes::KeyUp(QKeyEvent& evento) {
    switch (evento.key()) {
        case Qt::Key_F1: ui::MostrarAyuda(QStringLiteral("funcion_comprobante.html"), QStringLiteral("modificar")); return true;
        case Qt::Key_F2:
            if (focusWidget() != txtComprobante[0]) return false;
            BuscarClientesPorDescripcion();
            return true;
        default: return false;
    }
}

bool frmComprobantes::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        // Focus coming back with the window (after a message box) is no
        // entering of a box: the status keeps what a save wrote.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason) return ui::Formulario::eventFilter(objeto, evento);
        if (objeto == txtComprobante[0])
            MostrarEstado(compras_ ? QStringLiteral("F2:Buscar proveedor por descripción")
                                   : QStringLiteral("F2:Buscar cliente por descripción"));
        else
            MostrarEstado(QString());
    } else if (evento->type() == QEvent::FocusOut && objeto == txtComprobante[0]) {
        // Leaving is the focus going to another control of the window, not
        // the window losing it to a dialog or a drop-down list.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) SalirDeCodigo();
    }
    return ui::Formulario::eventFilter(objeto, evento);
}

}  // namespace qolta
