#include "exports/frmexportpercep.h"

#include "ado/connection.h"
#include "ado/lector.h"
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/variant.h"
#include "exports/siap.h"
#include "shell/ayudantes.h"
#include "shell/consultasql.h"
#include "shell/destinos.h"
#include "shell/empresadeventana.h"
#include "shell/llenarcombo.h"
#include "shell/mensajeerror.h"
#include "shell/periodo.h"
#include "shell/tablaslibro.h"
#include "shell/variables.h"
#include "ui/dirlistbox.h"
#include "ui/drivelistbox.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qolta {
namespace {

const QString kEtiqueta = QStringLiteral("frmExportPercep_BuscarComprobantesDeCompra");

// The entry whose text the combo shows (letter case aside); -1 when the text
// names none, typed over or never chosen.
int EntradaElegida(const QComboBox& cbo) {
    const QString texto = cbo.currentText();
    return texto.isEmpty() ? -1 : cbo.findText(texto, Qt::MatchFixedString);
}

// A plain name in the chosen folder: no folder separator of either kind, no
// NUL (which would cut the name short), and neither "." nor "..".
bool NombreDeArchivoValido(const QString& nombre) {
    return !nombre.contains(u'/') && !nombre.contains(u'\\') && !nombre.contains(QChar(0)) && nombre != QStringLiteral(".") &&
           nombre != QStringLiteral("..");
}

// A SIFERE jurisdiction code: three digits.
bool EsJurisdiccion(const QString& codigo) {
    return codigo.size() == 3 && std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The query's rows read forward as the writer reaches them, one at a time:
// a period of any size is exported in little memory.
void Abrir(ado::Recordset& rs, const QString& sql, ado::Connection& cn) {
    rs.SetCursorLocation(ado::adUseServer);
    rs.Open(sql, cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
}

// The perception or the retention layout of a provincial writer.
template <class Escritor>
void Exportar(Escritor& w, bool percepcion, ado::Recordset& rsDatos, ado::Recordset& rsImportes, const QString& ruta,
              const PuntosDeVentaDelMes& puntos) {
    w.PuntosDeVenta(puntos);
    if (percepcion)
        w.ExportarPercepcion(rsDatos, rsImportes, ruta);
    else
        w.ExportarRetencion(rsDatos, rsImportes, ruta);
}

}  // namespace

frmExportPercep::frmExportPercep()
    : ui::Formulario(QStringLiteral("frmExportPercep")),
      tlb(new QToolBar(this)),
      fraExport(new QGroupBox(QStringLiteral("Ubicación archivo"), this)),
      drvExport(new ui::DriveListBox(fraExport)),
      dirExport(new ui::DirListBox(fraExport)) {
    VentanaDeBordeFijo(*this, QStringLiteral("Exportar importes de cuenta de imputación"));
    // The combos' type-ahead and the boxes' accepted keys.
    SetKeyPreview(true);

    tlb->setObjectName(QStringLiteral("tlb"));
    CrearBarra(*tlb, botones_, {"Exportar", "Salir"}, [this](int indice) { tlb_ButtonClick(indice); });

    QFont negrita = font();
    negrita.setBold(true);
    const char* etiquetas[] = {"Período:", "Nombre archivo:", "Imputación:", "Aplicativo:", "Jurisdicción:"};
    for (int i = 0; i < 5; ++i) {
        lblExport[i] = new QLabel(QString::fromUtf8(etiquetas[i]), i == 1 ? static_cast<QWidget*>(fraExport) : this);
        lblExport[i]->setObjectName(QStringLiteral("lblExport%1").arg(i));
        if (i != 1 && i != 4) lblExport[i]->setFont(negrita);
    }
    for (int i = 0; i < 3; ++i) {
        txtExport[i] = new QLineEdit(i == 1 ? static_cast<QWidget*>(fraExport) : this);
        txtExport[i]->setObjectName(QStringLiteral("txtExport%1").arg(i));
    }
    txtExport[0]->setToolTip(QStringLiteral("Período que se toma como base para la generación del informe"));
    txtExport[1]->setToolTip(QStringLiteral("Nombre del archivo a generar"));
    txtExport[1]->setMaxLength(30);
    txtExport[2]->setToolTip(QStringLiteral("Aplicable si se exporta al SIFERE"));
    for (int i = 0; i < 2; ++i) {
        cboExport[i] = new QComboBox(this);
        cboExport[i]->setObjectName(QStringLiteral("cboExport%1").arg(i));
        cboExport[i]->setEditable(true);
        cboExport[i]->setInsertPolicy(QComboBox::NoInsert);
        cboExport[i]->setCompleter(nullptr);
    }
    cboExport[1]->addItems({QStringLiteral("Convenio Multilateral - SIFERE"), QStringLiteral("Regimen General - Rentas Cba."),
                            QStringLiteral("IB Mensual - Pcia Bs. As."), QStringLiteral("I.V.A.")});
    cboExport[1]->setCurrentIndex(-1);
    cboExport[1]->installEventFilter(this);
    opt[0] = new QRadioButton(QStringLiteral("Percepción"), this);
    opt[1] = new QRadioButton(QStringLiteral("Retención"), this);
    for (int i = 0; i < 2; ++i) opt[i]->setObjectName(QStringLiteral("opt%1").arg(i));
    opt[0]->setChecked(true);

    fraExport->setObjectName(QStringLiteral("fraExport"));
    fraExport->setFont(negrita);
    fraExport->setStyleSheet(QStringLiteral("QGroupBox::title { color: palette(highlight); }"));
    drvExport->setObjectName(QStringLiteral("drvExport"));
    dirExport->setObjectName(QStringLiteral("dirExport"));
    for (QWidget* w : {static_cast<QWidget*>(drvExport), static_cast<QWidget*>(dirExport), static_cast<QWidget*>(lblExport[1]),
                       static_cast<QWidget*>(txtExport[1])})
        w->setFont(font());
    dirExport->SetPath(QDir::currentPath());
    connect(drvExport, &ui::DriveListBox::Change, this, [this](const QString& unidad) {
        try {
            dirExport->SetPath(unidad);
        } catch (const com::Error& e) {
            MostrarMensajeError(e, QStringLiteral("frmExportPercep_drvExport"));
        }
    });

    auto* campos = new QGridLayout;
    campos->setContentsMargins(8, 4, 8, 4);
    campos->addWidget(lblExport[0], 0, 0);
    campos->addWidget(txtExport[0], 0, 1);
    campos->addWidget(lblExport[2], 1, 0);
    campos->addWidget(cboExport[0], 1, 1);
    campos->addWidget(lblExport[3], 2, 0);
    campos->addWidget(cboExport[1], 2, 1);
    campos->addWidget(lblExport[4], 3, 0);
    campos->addWidget(txtExport[2], 3, 1);
    auto* opciones = new QHBoxLayout;
    opciones->addWidget(opt[0]);
    opciones->addWidget(opt[1]);
    opciones->addStretch(1);
    campos->addLayout(opciones, 4, 0, 1, 2);
    campos->setColumnStretch(1, 1);

    auto* ubicacion = new QGridLayout(fraExport);
    ubicacion->addWidget(drvExport, 0, 0, 1, 2);
    ubicacion->addWidget(dirExport, 1, 0, 1, 2);
    ubicacion->addWidget(lblExport[1], 2, 0);
    ubicacion->addWidget(txtExport[1], 2, 1);
    ubicacion->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tlb);
    layout->addLayout(campos);
    auto* marco = new QVBoxLayout;
    marco->setContentsMargins(8, 0, 8, 8);
    marco->addWidget(fraExport, 1);
    layout->addLayout(marco, 1);
    // 5940 by 6495 twips.
    const int dpi = logicalDpiX();
    setFixedSize(sizeHint().expandedTo(QSize(5940 * dpi / 1440, 6495 * dpi / 1440)));

    setTabOrder(txtExport[0], cboExport[0]);
    setTabOrder(cboExport[0], cboExport[1]);
    setTabOrder(cboExport[1], txtExport[2]);
    setTabOrder(txtExport[2], opt[0]);
    setTabOrder(opt[0], drvExport);
    setTabOrder(drvExport, dirExport);
    setTabOrder(dirExport, txtExport[1]);
}

// Errors while filling the account list reach whoever opened the window.
void frmExportPercep::Load() {
    // Shown modal, it still belongs to the company it opened for.
    VincularAEmpresa(*this);
    CentrarFormulario(*this);
    LlenarCombo().LlenarComboSQL(*cboExport[0],
                                 QStringLiteral("SELECT nombrecuenta FROM cuentasimputacion WHERE tipo='compra' ORDER BY nombrecuenta"),
                                 ConexionDeVentana(*this));
    CargarImagenesBarra();
    ui::SetMousePointer(ui::vbDefault);
}

void frmExportPercep::CargarImagenesBarra() { qolta::CargarImagenesBarra(botones_, {"exportar", "salir"}); }

void frmExportPercep::PeriodoVentas(const QString& strValor) { txtExport[0]->setText(strValor); }

bool frmExportPercep::KeyDown(QKeyEvent& evento) {
    QWidget* foco = focusWidget();
    const int c = CaracterDe(evento);
    // Enter, Tab, Esc and the moving keys are the window's.
    if (c == 0) return false;
    const bool digito = c >= '0' && c <= '9';
    if (foco == txtExport[0]) return !(digito || c == 8 || c == '-');
    if (foco == txtExport[2]) return !(digito || c == 8);
    for (QComboBox* cbo : cboExport)
        if (foco == cbo || foco == cbo->lineEdit()) return AutoFind(*cbo, c, false) == 0;
    return false;
}

// The code box's label follows the application each time the list is left.
bool frmExportPercep::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == cboExport[1] && evento->type() == QEvent::FocusOut)
        lblExport[4]->setText(EntradaElegida(*cboExport[1]) == kIva ? QStringLiteral("Cód.Regimen:")
                                                                   : QStringLiteral("Jurisdicción:"));
    return ui::Formulario::eventFilter(objeto, evento);
}

void frmExportPercep::tlb_ButtonClick(int indice) {
    if (indice != kExportar) {
        Descargar();
        return;
    }
    // The export reads the current company: from a window left on another,
    // nothing.
    if (!EmpresaDeVentanaVigente(*this)) return;
    // A refused export: the notice, and the focus to the control to correct.
    const auto rehusar = [](const QString& texto, const QString& titulo, QWidget* control) {
        ui::MsgBox(texto, ui::vbInformation, titulo);
        control->setFocus();
    };
    const int aplicativo = EntradaElegida(*cboExport[1]);
    if (aplicativo < 0)
        return rehusar(QStringLiteral("Para exportar los datos debe seleccionar el aplicativo destino."),
                       QStringLiteral("Seleccionar aplicativo"), cboExport[1]);
    if (EntradaElegida(*cboExport[0]) < 0)
        return rehusar(QStringLiteral("Para exportar los datos debe seleccionar la imputación."),
                       QStringLiteral("Seleccionar imputación"), cboExport[0]);
    if (txtExport[0]->text().isEmpty()) return;
    // The period goes whole into the query: any other text would find nothing,
    // or another month, and still write a file.
    if (!EsPeriodo(txtExport[0]->text()))
        return rehusar(QStringLiteral("El período debe escribirse como mm-aaaa: el mes de 01 a 12 y el año con cuatro "
                                      "cifras, por ejemplo 03-2024."),
                       QStringLiteral("Período incorrecto"), txtExport[0]);
    if (aplicativo == kIva && txtExport[2]->text().isEmpty())
        return rehusar(QStringLiteral("Para exportar al aplicativo I.V.A. se debe ingresar el código de régimen de la "
                                      "percepción."),
                       QStringLiteral("Ingresar código régimen"), txtExport[2]);
    // Every SIFERE line begins with the jurisdiction: without its three
    // digits each line would be refused, one warning per voucher.
    if (aplicativo == kSifere && !EsJurisdiccion(txtExport[2]->text()))
        return rehusar(QStringLiteral("Para exportar al aplicativo SIFERE se debe ingresar el código de jurisdicción, de "
                                      "tres cifras."),
                       QStringLiteral("Ingresar jurisdicción"), txtExport[2]);
    // The file goes into the chosen folder and nowhere else.
    if (!NombreDeArchivoValido(txtExport[1]->text()))
        return rehusar(QStringLiteral("El nombre del archivo no puede contener \"/\" ni \"\\\" ni caracteres nulos, ni "
                                      "ser \".\" o \"..\": escriba solo el nombre; el archivo se genera en la carpeta "
                                      "elegida."),
                       QStringLiteral("Nombre de archivo incorrecto"), txtExport[1]);
    // Before any query: a database or an open file is never the target, and
    // a file that is there is replaced only when the user says so.
    if (!AprobarDestinos({RutaArchivoExportacion()}, QStringLiteral("Exportación"))) return;
    BuscarComprobantesDeCompra(aplicativo);
}

void frmExportPercep::BuscarComprobantesDeCompra(int aplicativo) {
    try {
        ui::RelojArena reloj;
        // The account by its whole name and the period by its whole text:
        // "_" and "%" in a name are letters, not patterns.
        const QString filtro = QStringLiteral("periodo = ") + TextoSQL(txtExport[0]->text()) + QStringLiteral(" AND ") +
                               QStringLiteral("nombrecuenta = ") + TextoSQL(cboExport[0]->currentText()) + QStringLiteral(" ") +
                               QStringLiteral("ORDER BY fecha,NroComprobante");
        // The points of sale of the period's tickets and Z closings, by
        // supplier, for the numbers written without theirs.
        ado::Connection& cn = ConexionDeVentana(*this);
        const PuntosDeVentaDelMes puntos =
            aplicativo == kIva ? PuntosDeVentaDelMes() : PuntosDeVentaDelPeriodo(cn, kTablasCompras, txtExport[0]->text());
        // The sorts of both queries spill to files rather than grow in memory;
        // made before the recordsets and gone after them.
        ado::OrdenEnArchivos orden(cn);
        ado::Recordset rsDatos, rsImportes;
        // Every voucher of the period, its supplier deleted or not: the
        // writer names one without it ("contraparte" Null) rather than
        // leave it out of the file.
        const QString conProveedor = QStringLiteral("(FacturasCompras LEFT JOIN proveedores ON proveedores.Idproveedor = "
                                                    "FacturasCompras.idProveedor)");
        Abrir(rsDatos, QStringLiteral("SELECT nrocomprobante,fecha,cuit,ivapercepcion as importe,idcomprobante,nroagenteret,"
                                      "proveedores.idproveedor AS contraparte FROM ") +
                           conProveedor + QStringLiteral(",cuentasimputacion ") +
                           QStringLiteral("WHERE facturascompras.IdImpIvaPercepcion=cuentasimputacion.idcuenta AND ") + filtro,
              cn);
        Abrir(rsImportes, QStringLiteral("SELECT nrocomprobante,fecha,cuit,importe,idcomprobante,nroagenteret,"
                                         "proveedores.idproveedor AS contraparte FROM ") +
                              conProveedor + QStringLiteral(",cuentasimputacion,importescompras ") +
                              QStringLiteral("WHERE importescompras.IdImputacion=cuentasimputacion.idcuenta AND ") +
                              QStringLiteral("facturascompras.idfacturacompra=importescompras.idfacturacompra AND ") + filtro,
              cn);
        orden.Ordenados();
        const QString ruta = RutaArchivoExportacion();
        const bool percepcion = opt[0]->isChecked();
        switch (aplicativo) {
            case kSifere: {
                SIAP_STAFE w;
                w.Jurisdiccion(txtExport[2]->text());
                Exportar(w, percepcion, rsDatos, rsImportes, ruta, puntos);
                break;
            }
            case kCordoba: {
                SIAP_CBA w;
                Exportar(w, percepcion, rsDatos, rsImportes, ruta, puntos);
                break;
            }
            case kBuenosAires: {
                SIAP_BSAS w;
                Exportar(w, percepcion, rsDatos, rsImportes, ruta, puntos);
                break;
            }
            default:
                // One layout for both; too large a code is an overflow.
                SIAP_IVA().ExportarReten_Percep(rsDatos, rsImportes, com::Variant(txtExport[2]->text()).CLng(), ruta);
                break;
        }
    } catch (const com::Error& e) {
        ui::SetMousePointer(ui::vbDefault);
        // The writer names the vouchers whose lines would not fit: the user
        // corrects them, it is no fault of the program.
        if (e.Number() == com::err::LineaFueraDeFormato)
            ui::MsgBox(e.Description(), ui::vbInformation, QStringLiteral("Exportación"));
        else
            MostrarMensajeError(e, kEtiqueta);
        return;
    }
    ui::SetMousePointer(ui::vbDefault);
    ui::MsgBox(QStringLiteral("La exportación finalizo correctamente"), ui::vbInformation, QStringLiteral("Exportación"));
}

QString frmExportPercep::RutaArchivoExportacion() const {
    const QString nombre = txtExport[1]->text().isEmpty()
                               ? QStringLiteral("ImportesExp_") + txtExport[0]->text() + QStringLiteral(".txt")
                               : txtExport[1]->text();
    // The writers take the path as the system names it.
    return ado::LocalPath(ConBarraFinal(dirExport->Path()) + nombre);
}

}  // namespace qolta
