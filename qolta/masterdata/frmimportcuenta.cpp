#include "masterdata/frmimportcuenta.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "grid/grilla.h"
#include "pelmora/actividadesabm.h"
#include "shell/archivosempresa.h"
#include "shell/ayudantes.h"
#include "shell/conexionempresa.h"
#include "shell/codigosdados.h"
#include "shell/consultasql.h"
#include "shell/empresaactual.h"
#include "shell/empresadeventana.h"
#include "shell/iconos.h"
#include "shell/imputaciones.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "tessel/beegrid.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qolta {
namespace {

constexpr int kLargoCodigo = 12;
constexpr int kLargoNombre = 50;
constexpr std::int32_t kRojo = grid::RGB(255, 0, 0);

std::unique_ptr<pelmora::ActividadesABM> NuevoABM() {
    return com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
}

// True when the query on the company connection finds a row.
bool HayCuenta(const QString& condicion, ado::Connection& cn) {
    return NuevoABM()->CodigoDuplicado(QStringLiteral("SELECT idcuenta FROM cuentasimputacion WHERE ") + condicion, cn);
}

// Both lists read the same columns: the account and, when it has one, its
// rate's description and percentage in that database.
QString ConsultaCuentas(const QString& tipo) {
    return QStringLiteral("SELECT cuentasimputacion.idcuenta, cuentasimputacion.NombreCuenta, cuentasimputacion.idtasa, "
                          "Tasas.Descripcion, Tasas.Alicuota FROM cuentasimputacion LEFT JOIN Tasas "
                          "ON cuentasimputacion.idtasa = Tasas.IdTasa WHERE cuentasimputacion.Tipo = ") +
           TextoSQL(tipo);
}

// Fills the list from the query; false when it found no row (the list is
// then left as it was).
bool LlenarLista(grid::Grilla& lista, const QString& sql, ado::Connection& cn) {
    try {
        auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
        bee->SetGrillaDestino(&lista);
        bee->LlenarGrilla(sql, cn);
        lista.Refresh();
        return true;
    } catch (const com::Error& e) {
        if (e.Number() == tessel::SinRegistros) return false;
        throw;
    }
}

void PrepararLista(grid::Grilla& lista, const QString& nombre) {
    lista.setObjectName(nombre);
    lista.Columns().At(0).SetWidth(330);
    struct {
        const char* clave;
        const char* titulo;
        com::VarType tipo;
        int ancho;
        bool oculta;
    } const columnas[] = {
        {"Codigo", "Código", com::VarType::String, 1005, false},
        {"Descripcion", "Descripción", com::VarType::String, 2700, false},
        {"tasa", "tasa", com::VarType::Long, 1200, true},
        {"tasadescripcion", "tasadescripcion", com::VarType::String, 1200, true},
        {"alicuota", "alicuota", com::VarType::Double, 1200, true},
        {"procedencia", "procedencia", com::VarType::String, 1200, true},
    };
    for (const auto& c : columnas) {
        grid::Column& col = lista.Columns().Add(QLatin1String(c.clave));
        col.SetCaption(QString::fromUtf8(c.titulo));
        col.SetDataType(c.tipo);
        col.SetWidth(c.ancho);
        col.SetHidden(c.oculta);
        col.SetReadOnly(c.oculta);
    }
    lista.SetAllowAddNew(false);
}

// Appends a copy of the row to the other list; gives the new row's index.
int CopiarFila(grid::Grilla& de, int fila, grid::Grilla& a) {
    const int nueva = a.DataRowCount() + 1;
    a.SetDataRowCount(nueva);
    for (int col = 1; col <= de.DataColCount(); ++col) a.CellAt(nueva, col).SetValue(de.CellAt(fila, col).Value());
    return nueva;
}

// Where a source row was read: the company's code and the account's code as
// stored there.
QString Procedencia(std::int32_t empresa, const com::Variant& codigo) {
    return QString::number(empresa) + QLatin1Char('|') + codigo.ToText();
}

// Companies of the same name (blanks around and case aside) are told apart
// by their codes; every other company shows its name alone.
void DistinguirHomonimos(QComboBox& cbo) {
    QHash<QString, int> veces;
    for (int i = 0; i < cbo.count(); ++i) ++veces[TextoComparable(cbo.itemText(i))];
    for (int i = 0; i < cbo.count(); ++i)
        if (veces.value(TextoComparable(cbo.itemText(i))) > 1)
            cbo.setItemText(i, QStringLiteral("%1 (código %2)").arg(cbo.itemText(i)).arg(cbo.itemData(i).toInt()));
}

bool TieneTasa(const com::Variant& tasa) {
    const QString id = tasa.ToText().trimmed();
    return !id.isEmpty() && id != QLatin1String("0");
}

// The current company's rate with the source rate's description and
// percentage; nothing when it has none.
std::optional<std::int32_t> TasaEquivalente(const com::Variant& descripcion, const com::Variant& alicuota, ado::Connection& cn) {
    if (descripcion.ToText().isEmpty() || !alicuota.IsNumber()) return std::nullopt;
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT IdTasa, Alicuota FROM Tasas WHERE Descripcion = ") + TextoSQL(descripcion.ToText()),
            cn, ado::adOpenForwardOnly);
    rs.SetActiveConnection(nullptr);
    if (rs.Eof() || !rs(1).Value().IsNumber()) return std::nullopt;
    // Percentages are stored as doubles: equal up to binary noise.
    if (std::fabs(rs(1).Value().CDbl() - alicuota.CDbl()) > 1e-6) return std::nullopt;
    return rs(0).Value().CLng();
}

}  // namespace

frmImportCuenta::frmImportCuenta()
    : ui::Formulario(QStringLiteral("frmImportCuenta")),
      tlb(new QToolBar(this)),
      cboImportar(new QComboBox(this)),
      lblImportar(new QLabel(QStringLiteral("Nombre empresa"), this)),
      stbarImportar(new QStatusBar(this)),
      staAviso(new QLabel(stbarImportar)) {
    VentanaDeBordeFijo(*this, QStringLiteral("Importar cuentas de imputaciones"));
    SetKeyPreview(true);

    tlb->setObjectName(QStringLiteral("tlb"));
    tlb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnSalir = tlb->addAction(QStringLiteral("Salir"));
    btnSalir->setObjectName(QStringLiteral("btnSalir"));
    connect(btnSalir, &QAction::triggered, this, &frmImportCuenta::Salir);

    const char* marcos[] = {"Origen de la Cuenta", "Destino de la cuenta"};
    for (int i = 0; i < 2; ++i) {
        fraImportar[i] = new QGroupBox(QString::fromUtf8(marcos[i]), this);
        fraImportar[i]->setObjectName(QStringLiteral("fraImportar%1").arg(i));
        grdImportar[i] = new grid::Grilla(fraImportar[i]);
        PrepararLista(*grdImportar[i], QStringLiteral("grdImportar%1").arg(i));
    }
    grdImportar[kOrigen]->SetEditable(false);
    grid::Grilla& destino = *grdImportar[kDestino];
    destino.SetAllowDelete(true);

    cboImportar->setObjectName(QStringLiteral("cboImportar"));
    lblImportar->setObjectName(QStringLiteral("lblImportar"));
    lblImportar->setStyleSheet(QStringLiteral("color: blue"));
    connect(cboImportar, &QComboBox::activated, this, &frmImportCuenta::cboImportar_Click);

    auto* origen = new QVBoxLayout(fraImportar[kMarcoOrigen]);
    origen->addWidget(cboImportar);
    origen->addWidget(grdImportar[kOrigen], 1);
    auto* destinoMarco = new QVBoxLayout(fraImportar[kMarcoDestino]);
    destinoMarco->addWidget(lblImportar);
    destinoMarco->addWidget(grdImportar[kDestino], 1);

    const char* flechas[] = {">>", ">", "<", "<<"};
    const char* ayudas[] = {
        "Importar todas las cuentas de imputación de la empresa origen a la de destino",
        "Importar solo la cuenta de imputación seleccionada",
        "Eliminar un cuenta de imputación importada",
        "Eliminar todas las cuentas de imputación importadas",
    };
    auto* botones = new QVBoxLayout;
    botones->addStretch();
    for (int i = 0; i < 4; ++i) {
        cmdImportar[i] = new QPushButton(QLatin1String(flechas[i]), this);
        cmdImportar[i]->setObjectName(QStringLiteral("cmdImportar%1").arg(i));
        cmdImportar[i]->setToolTip(QString::fromUtf8(ayudas[i]));
        connect(cmdImportar[i], &QPushButton::clicked, this, [this, i] { cmdImportar_Click(i); });
        botones->addWidget(cmdImportar[i]);
    }
    botones->addStretch();

    connect(grdImportar[kOrigen], &grid::Grilla::DblClick, this, [this] { cmdImportar_Click(kUna); });
    connect(&destino, &grid::Grilla::DblClick, this, [this] { cmdImportar_Click(kQuitarUna); });

    // The list is edited only after a name was refused on "Salir", and for
    // one change: the code or the name of a moved account. An edit that
    // starts on one of the company's own accounts ends that.
    connect(&destino, &grid::Grilla::BeforeEdit, this, [this](grid::BeforeEditArgs& args) {
        if (!EsImportada(args.row)) edicionHabilitada_ = false;
        args.cancel = !edicionHabilitada_ || !(args.col == kCodigo || args.col == kNombre);
    });
    connect(&destino, &grid::Grilla::AfterColUpdate, this, [this](int fila, int) {
        if (EsImportada(fila)) edicionHabilitada_ = false;
    });
    connect(&destino, &grid::Grilla::EditKeyPress, this, [this](grid::EditKeyPressArgs& args) {
        const int largo = args.col == kCodigo ? kLargoCodigo : kLargoNombre;
        if (args.keyAscii != 8 && grdImportar[kDestino]->EditText().size() >= largo) args.keyAscii = 0;
    });
    connect(&destino, &grid::Grilla::ValidateEdit, this, [&destino](grid::ValidateEditArgs& args) {
        const QString texto = args.newValue.ToText();
        const int largo = args.col == kCodigo ? kLargoCodigo : kLargoNombre;
        if (!texto.trimmed().isEmpty() && texto.size() <= largo) return;
        // Refused aloud; the cell stays open with what was typed.
        const QString columna = destino.Columns().At(args.col).Caption();
        ui::MsgBox(texto.trimmed().isEmpty() ? QStringLiteral("La columna \"%1\" no puede quedar vacía.").arg(columna)
                                             : QStringLiteral("La columna \"%1\" admite hasta %2 caracteres.").arg(columna).arg(largo),
                   ui::vbInformation, QStringLiteral("Cuenta incorrecta"));
        args.cancel = true;
    });
    // The Delete key gives a moved account back to the source list; the
    // company's own accounts cannot go from here.
    connect(&destino, &grid::Grilla::BeforeDelete, this, [this](grid::BeforeDeleteArgs& args) {
        args.cancel = true;
        if (EsImportada(args.row)) {
            QuitarCuentaImportada(args.row);
            return;
        }
        ui::MsgBox(QStringLiteral("La cuenta de imputación seleccionada no puede ser eliminada desde") + ui::vbCrLf +
                       QStringLiteral("esta ventana ya que pertenece a la empresa con la que actualmente se") + ui::vbCrLf +
                       QStringLiteral("está trabajando."),
                   ui::vbInformation, QStringLiteral("Imposible eliminar cuenta"));
    });

    staAviso->setObjectName(QStringLiteral("staAviso"));
    stbarImportar->setObjectName(QStringLiteral("stbarImportar"));
    stbarImportar->setSizeGripEnabled(false);
    stbarImportar->addWidget(staAviso, 1);

    auto* listas = new QHBoxLayout;
    listas->addWidget(fraImportar[kMarcoOrigen], 1);
    listas->addLayout(botones);
    listas->addWidget(fraImportar[kMarcoDestino], 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    layout->addLayout(listas, 1);
    layout->addWidget(stbarImportar);
    setFixedSize(2 * grdImportar[kOrigen]->WidthForColumns() + 110, 420);
}

frmImportCuenta::~frmImportCuenta() = default;

void frmImportCuenta::TipoDeCuenta(const QString& tipo) { tipoDeCuenta_ = tipo; }

void frmImportCuenta::Load() {
    // Shown modal, it still belongs to the company it opened for.
    VincularAEmpresa(*this);
    CentrarFormulario(*this);
    btnSalir->setIcon(Icono(QStringLiteral("salir")));
}

void frmImportCuenta::Paint() {
    LlenarEmpresas();
    LlenarDestino();
    lblImportar->setText(EmpresaActual().razonSocial);
}

void frmImportCuenta::Unload(bool&) { cnOrigen_.reset(); }

bool frmImportCuenta::KeyUp(QKeyEvent& evento) {
    if (evento.key() != Qt::Key_F1) return false;
    ui::MostrarAyuda(QStringLiteral("importar.html"));
    return true;
}

// A company list that cannot be filled leaves nothing to import from. The
// first company is chosen once every entry shows what tells it apart.
void frmImportCuenta::LlenarEmpresas() {
    try {
        const QSignalBlocker sinEleccion(cboImportar);
        cboImportar->clear();
        LlenarCombo().LlenarComboSQLConCodigo(*cboImportar,
                                              QStringLiteral("SELECT idEmpresa, RazonSocial FROM empresas WHERE idEmpresa <> ") +
                                                  QString::number(EmpresaActual().codigo),
                                              adocntEmpresas());
    } catch (const com::Error&) {
    }
    DistinguirHomonimos(*cboImportar);
    if (cboImportar->count() > 0) SeleccionarElementoCBO(*cboImportar, 0);
}

void frmImportCuenta::LlenarDestino() {
    ui::RelojArena reloj;
    grdImportar[kDestino]->SetDataRowCount(0);
    try {
        LlenarLista(*grdImportar[kDestino], ConsultaCuentas(tipoDeCuenta_), ConexionDeVentana(*this));
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmImportCuenta-LlenarDestino"));
    }
    cuentasPropias_ = grdImportar[kDestino]->DataRowCount();
}

void frmImportCuenta::cboImportar_Click() {
    if (cboImportar->currentIndex() < 0) return;
    // Names are not unique: the entry's code says which company it is.
    const std::int32_t empresa = LlenarCombo().CodigoElementoSeleccionadoCBO(*cboImportar);
    ui::RelojArena reloj;
    staAviso->clear();
    cnOrigen_.reset();
    empresaOrigen_ = 0;
    // The list shows the chosen company's accounts or none: never those of
    // the company chosen before.
    grdImportar[kOrigen]->SetDataRowCount(0);

    std::optional<QString> archivo;
    try {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT nombreBd FROM empresas WHERE idEmpresa = ") + QString::number(empresa), adocntEmpresas(),
                ado::adOpenForwardOnly, ado::adLockReadOnly);
        rs.SetActiveConnection(nullptr);
        if (!rs.Eof()) archivo = rs(0).Value().ToText().trimmed();
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmImportCuenta - RutaBDEmpresa"));
        return;
    }
    if (!archivo) {
        ui::MsgBox(QStringLiteral("La empresa «") + cboImportar->currentText() +
                       QStringLiteral("» ya no existe: se eliminó, quizás desde otra computadora.") + ui::vbCrLf +
                       QStringLiteral("Se vuelve a leer la lista de empresas."),
                   ui::vbInformation, QStringLiteral("Empresa inexistente"));
        LlenarEmpresas();
        return;
    }
    const QString nombreBd = *archivo;
    if (nombreBd.isEmpty()) return;
    // The stored name only ever names a file inside the company folder.
    if (!NombreDeArchivoSeguro(nombreBd)) {
        ui::MsgBox(QStringLiteral("El archivo de la base de datos de la empresa seleccionada ('") + nombreBd +
                       QStringLiteral("')") + ui::vbCrLf +
                       QStringLiteral("no es un archivo de la carpeta de las bases de datos. No se abrirá."),
                   ui::vbInformation, QStringLiteral("Base de datos no válida"));
        return;
    }
    ConectarDB(nombreBd);
    empresaOrigen_ = empresa;
    BuscarCuentas();
}

void frmImportCuenta::ConectarDB(const QString& nombreBd) {
    try {
        auto cn = std::make_unique<ado::Connection>();
        AbrirBDEmpresa(*cn, nombreBd);
        cn->SetCursorLocation(ado::adUseClient);
        cnOrigen_ = std::move(cn);
    } catch (const com::Error& e) {
        // Told as choosing that company would tell it.
        if (!AvisarBaseNoAbierta(e, cboImportar->currentText(), nombreBd, QStringLiteral("frmImportarCuenta - ConectarDB")))
            MostrarMensajeError(e, QStringLiteral("frmImportarCuenta - ConectarDB"));
    }
}

// A company chosen again lists only its accounts that are not moved: each
// would otherwise be moved and stored twice.
void frmImportCuenta::BuscarCuentas() {
    if (!cnOrigen_ || cnOrigen_->State() != ado::adStateOpen) return;
    grid::Grilla& origen = *grdImportar[kOrigen];
    grid::Grilla& destino = *grdImportar[kDestino];
    try {
        if (!LlenarLista(origen, ConsultaCuentas(tipoDeCuenta_), *cnOrigen_)) {
            staAviso->setText(QStringLiteral("La empresa seleccionada no tiene asignada cuentas de imputación."));
            return;
        }
        QSet<QString> movidas;
        for (int fila = cuentasPropias_ + 1; fila <= destino.DataRowCount(); ++fila)
            movidas.insert(destino.CellAt(fila, kProcedencia).Value().ToText());
        for (int fila = origen.DataRowCount(); fila >= 1; --fila) {
            const QString procedencia = Procedencia(empresaOrigen_, origen.CellAt(fila, kCodigo).Value());
            if (movidas.contains(procedencia))
                origen.Rows().Remove(fila);
            else
                origen.CellAt(fila, kProcedencia).SetValue(procedencia);
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmImpotCuenta-BuscarCuentas"));
    }
}

bool frmImportCuenta::EsImportada(int fila) const { return fila > cuentasPropias_ && fila <= grdImportar[kDestino]->DataRowCount(); }

int frmImportCuenta::FilaMovidaCon(int columna, const QString& texto, int antesDe) {
    grid::Grilla& destino = *grdImportar[kDestino];
    const QString buscado = TextoComparable(texto);
    for (int fila = cuentasPropias_ + 1; fila < antesDe && fila <= destino.DataRowCount(); ++fila)
        if (TextoComparable(destino.CellAt(fila, columna).Value().ToText()) == buscado) return fila;
    return 0;
}

void frmImportCuenta::cmdImportar_Click(int indice) {
    grid::Grilla& origen = *grdImportar[kOrigen];
    grid::Grilla& destino = *grdImportar[kDestino];
    try {
        switch (indice) {
            case kTodas:
                for (int fila = origen.DataRowCount(); fila >= 1; --fila) ImportarCuenta(fila);
                break;
            case kUna: ImportarCuenta(origen.Row()); break;
            case kQuitarUna: QuitarCuentaImportada(destino.Row()); break;
            case kQuitarTodas:
                for (int fila = destino.DataRowCount(); fila > cuentasPropias_; --fila) QuitarCuentaImportada(fila);
                break;
            default: break;
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, QStringLiteral("frmImportCuenta-cmdImportar_Click"));
    }
}

void frmImportCuenta::ImportarCuenta(int fila) {
    grid::Grilla& origen = *grdImportar[kOrigen];
    grid::Grilla& destino = *grdImportar[kDestino];
    if (fila < 1 || fila > origen.DataRowCount()) return;
    const QString nombre = origen.CellAt(fila, kNombre).Value().ToText();
    // The account panel's rule: no two accounts of a type with one name.
    if (FilaMovidaCon(kNombre, nombre, destino.DataRowCount() + 1) != 0 ||
        DescripcionOcupada(QStringLiteral("cuentasimputacion"), QStringLiteral("NombreCuenta"), nombre,
                           QStringLiteral("Tipo <> ") + TextoSQL(tipoDeCuenta_), ConexionDeVentana(*this))) {
        ui::MsgBox(QStringLiteral("La cuenta de imputación '") + nombre + QStringLiteral("' ya existe.") + ui::vbCrLf +
                       QStringLiteral("La misma no será agregada a la empresa actual."),
                   ui::vbInformation, QStringLiteral("Cuenta existente"));
        destino.setFocus();
        return;
    }
    const int nueva = CopiarFila(origen, fila, destino);
    destino.CellAt(nueva, kCodigo).Style().SetForeColor(kRojo);
    destino.CellAt(nueva, kNombre).Style().SetForeColor(kRojo);
    origen.Rows().Remove(fila);
}

void frmImportCuenta::QuitarCuentaImportada(int fila) {
    grid::Grilla& destino = *grdImportar[kDestino];
    if (!EsImportada(fila)) return;
    destino.CancelEdit();
    CopiarFila(destino, fila, *grdImportar[kOrigen]);
    destino.Rows().Remove(fila);
}

// The greatest code, as a number, ever given to the company's accounts of
// both types (a deleted one included, which is never given again), or among
// the moved rows as they stand; codes that are no whole number take no part.
long long frmImportCuenta::MayorCodigo() {
    long long mayor = CodigoSiguiente(TablaNumerada::Cuentas, ConexionDeVentana(*this)) - 1;
    grid::Grilla& destino = *grdImportar[kDestino];
    for (int fila = cuentasPropias_ + 1; fila <= destino.DataRowCount(); ++fila)
        if (const auto n = CodigoNumerico(destino.CellAt(fila, kCodigo).Value().ToText())) mayor = std::max(mayor, (long long)*n);
    return mayor;
}

// Codes and names compare as the account panel compares them: blanks around
// and letter case aside.
int frmImportCuenta::ValidarCuentasImportadas() {
    grid::Grilla& destino = *grdImportar[kDestino];
    for (int fila = cuentasPropias_ + 1; fila <= destino.DataRowCount(); ++fila) {
        const QString codigo = destino.CellAt(fila, kCodigo).Value().ToText();
        if (HayCuenta(CondicionCodigoCuenta(codigo), ConexionDeVentana(*this)) || FilaMovidaCon(kCodigo, codigo, fila) != 0)
            destino.CellAt(fila, kCodigo).SetValue(QString::number(MayorCodigo() + 1));

        const QString nombre = destino.CellAt(fila, kNombre).Value().ToText();
        if (FilaMovidaCon(kNombre, nombre, fila) != 0 ||
            DescripcionOcupada(QStringLiteral("cuentasimputacion"), QStringLiteral("NombreCuenta"), nombre, QString(),
                               ConexionDeVentana(*this)))
            return fila;
    }
    return 0;
}

// Each account keeps a rate only when the current company has one with the
// same description and percentage: a rate id of another database names some
// other rate here. `sinTasa` gets the accounts whose source rate has no
// match. A refused insert is raised naming its account.
void frmImportCuenta::GuardarCuentasImportadas(QStringList& sinTasa) {
    grid::Grilla& destino = *grdImportar[kDestino];
    auto abm = NuevoABM();
    for (int fila = cuentasPropias_ + 1; fila <= destino.DataRowCount(); ++fila) {
        // Stored as the account panel stores a code: without the blanks around it.
        const QString codigo = destino.CellAt(fila, kCodigo).Value().ToText().trimmed();
        const QString nombre = destino.CellAt(fila, kNombre).Value().ToText();
        const com::Variant descripcion = destino.CellAt(fila, kTasaDescripcion).Value();
        std::optional<std::int32_t> tasa;
        if (TieneTasa(destino.CellAt(fila, kTasa).Value())) {
            tasa = TasaEquivalente(descripcion, destino.CellAt(fila, kTasaAlicuota).Value(), ConexionDeVentana(*this));
            if (!tasa) {
                QString linea = codigo + QStringLiteral(" - ") + nombre;
                if (!descripcion.ToText().isEmpty()) linea += QStringLiteral(" (tasa de origen: ") + descripcion.ToText() + QLatin1Char(')');
                sinTasa << linea;
            }
        }
        try {
            abm->AgregarRegistro(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES (") +
                                     TextoSQL(codigo) + QLatin1Char(',') + TextoSQL(nombre) + QLatin1Char(',') +
                                     TextoSQL(tipoDeCuenta_) + QLatin1Char(',') +
                                     (tasa ? QString::number(*tasa) : QStringLiteral("Null")) + QLatin1Char(')'),
                                 ConexionDeVentana(*this));
        } catch (const com::Error& e) {
            // Appended: what the description begins with still tells the cause.
            throw com::Error(e.Number(),
                             e.Description() + QStringLiteral(" (cuenta de imputación '%1', código %2; no se importó ninguna cuenta)")
                                                   .arg(nombre, codigo),
                             e.Source());
        }
    }
}

// The checks and the inserts run in one transaction, so that another desk
// cannot store a code or a name between them; a refusal or a failure leaves
// nothing written and the window open with the moved accounts. The boxes wait
// until the transaction has ended.
void frmImportCuenta::Salir() {
    grid::Grilla& destino = *grdImportar[kDestino];
    if (!destino.EndEdit()) return;
    QStringList sinTasa;
    int rechazada = 0;
    QString paso = QStringLiteral("frmImportCuenta-ValidarCuentasImportadas");
    try {
        ui::RelojArena reloj;
        ado::Transaccion transaccion(ConexionDeVentana(*this));
        rechazada = ValidarCuentasImportadas();
        if (rechazada == 0) {
            paso = QStringLiteral("frmImportarCuentas-GuardarCuentasImportadas");
            GuardarCuentasImportadas(sinTasa);
            transaccion.Commit();
        }
    } catch (const com::Error& e) {
        MostrarMensajeError(e, paso);
        return;
    }
    if (rechazada != 0) {
        AvisarDescripcionDeCuentaDuplicada(destino.CellAt(rechazada, kNombre).Value().ToText());
        edicionHabilitada_ = true;
        destino.SetRow(rechazada);
        destino.SetCol(kNombre);
        destino.setFocus();
        return;
    }
    if (!sinTasa.isEmpty())
        ui::MsgBox(QStringLiteral("Las siguientes cuentas se importaron sin tasa de IVA asociada, porque la empresa actual no tiene "
                                  "una tasa con la misma descripción y alícuota que la empresa de origen:") +
                       ui::vbCrLf + sinTasa.join(ui::vbCrLf),
                   ui::vbInformation, QStringLiteral("Cuentas sin tasa de IVA"));
    Descargar();
}

void AvisarDescripcionDeCuentaDuplicada(const QString& nombre) {
    ui::MsgBox(QStringLiteral("La descripción de la cuenta de imputación '") + nombre + QStringLiteral("' ya ha sido") + ui::vbCrLf +
                   QStringLiteral("asignado a otra cuenta. Por favor ingrese un nueva descripción para la cuenta de imputación."),
               ui::vbInformation, QStringLiteral("Descripción duplicada"));
}

}  // namespace qolta
