// The entry panel's controls: the voucher, counterpart, calculation-mode and
// totals frames, the amount grid, the buttons, the layout and the typing order.
#include "vouchers/panelivacompras.h"

#include "grid/grilla.h"
#include "ui/dtpicker.h"
#include "ui/filtrotexto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace qolta {

void PanelIVACompras::ConstruirControles() {
    auto caja = [this](int indice, int largo, const char* ayuda) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("txtIVA%1").arg(indice));
        c->setMaxLength(largo);
        if (ayuda) c->setToolTip(QString::fromUtf8(ayuda));
        c->installEventFilter(this);
        txtIVA[indice] = c;
        return c;
    };
    auto etiqueta = [this](const char* texto, QWidget* compania = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        if (compania) l->setBuddy(compania);
        return l;
    };
    for (int i = 0; i < 4; ++i) {
        fraIVACompra[i] = new QGroupBox(this);
        fraIVACompra[i]->setObjectName(QStringLiteral("fraIVACompra%1").arg(i));
    }

    // Frame 0: the voucher.
    fraIVACompra[0]->setTitle(QStringLiteral("Comprobante"));
    cboIvaCompras = new QComboBox(this);
    cboIvaCompras->setObjectName(QStringLiteral("cboIvaCompras"));
    cboIvaCompras->setEditable(true);
    cboIvaCompras->setInsertPolicy(QComboBox::NoInsert);
    cboIvaCompras->setCompleter(nullptr);  // the panel's own type-ahead completes
    cboIvaCompras->installEventFilter(this);
    connect(cboIvaCompras, &QComboBox::activated, this, &PanelIVACompras::ElegirTipoComprobante);
    caja(11, 1, "Letra del comprobante")->setAlignment(Qt::AlignCenter);
    // The letter shows as it is stored, also when the voucher is stored
    // with the focus still in its box.
    txtIVA[11]->setValidator(new ui::EnMayusculas(txtIVA[11]));
    caja(12, 4, "Punto de venta")->setAlignment(Qt::AlignCenter);
    caja(13, 13, "Número de comprobante")->setAlignment(Qt::AlignCenter);
    txtIVA[11]->setMaximumWidth(28);
    txtIVA[12]->setMaximumWidth(48);
    dteIVACompras = new ui::DTPicker(this);
    dteIVACompras->setObjectName(QStringLiteral("dteIVACompras"));
    dteIVACompras->installEventFilter(this);
    chkDolar = new QCheckBox(QStringLiteral("U$S"), this);
    chkDolar->setObjectName(QStringLiteral("chkDolar"));
    connect(chkDolar, &QCheckBox::toggled, this, &PanelIVACompras::TildarDolar);
    caja(1, 32767, "Cotización del Dolar")->setEnabled(false);
    txtIVA[1]->setMaximumWidth(80);
    chkImportacion = new QCheckBox(QStringLiteral("Importación"), this);
    chkImportacion->setObjectName(QStringLiteral("chkImportacion"));
    connect(chkImportacion, &QCheckBox::toggled, this, &PanelIVACompras::TildarImportacion);
    caja(14, 16, nullptr)->setEnabled(false);
    txtIVA[14]->setVisible(false);
    lblIva[12] = etiqueta("Nro despacho:", txtIVA[14]);
    lblIva[12]->setObjectName(QStringLiteral("lblIva12"));
    lblIva[12]->setVisible(false);
    auto* g0 = new QGridLayout(fraIVACompra[0]);
    g0->addWidget(etiqueta("Tipo Comp:", cboIvaCompras), 0, 0);
    g0->addWidget(cboIvaCompras, 0, 1, 1, 7);
    g0->addWidget(etiqueta("Nro. Comp:", txtIVA[11]), 1, 0);
    g0->addWidget(txtIVA[11], 1, 1);
    g0->addWidget(etiqueta("-"), 1, 2);
    g0->addWidget(txtIVA[12], 1, 3);
    g0->addWidget(etiqueta("-"), 1, 4);
    g0->addWidget(txtIVA[13], 1, 5);
    g0->addWidget(etiqueta("Fecha:", dteIVACompras), 1, 6);
    g0->addWidget(dteIVACompras, 1, 7);
    g0->addWidget(chkDolar, 2, 0, Qt::AlignLeft);
    g0->addWidget(txtIVA[1], 2, 1, 1, 3);
    g0->addWidget(chkImportacion, 2, 5, Qt::AlignLeft);
    g0->addWidget(lblIva[12], 3, 0);
    g0->addWidget(txtIVA[14], 3, 1, 1, 5);
    g0->setColumnStretch(5, 1);

    // Frame 1: the counterpart.
    caja(2, kLargoCodigoContraparte, "Código del proveedor o cliente")->setMaximumWidth(70);
    lblIva[5] = new QLabel(this);
    lblIva[5]->setObjectName(QStringLiteral("lblIva5"));
    lblIva[5]->setWordWrap(true);
    auto* g1 = new QGridLayout(fraIVACompra[1]);
    g1->addWidget(etiqueta("Código:", txtIVA[2]), 0, 0);
    g1->addWidget(txtIVA[2], 0, 1);
    g1->addWidget(lblIva[5], 1, 0, 1, 3);
    g1->setColumnStretch(2, 1);

    // Frame 3: the calculation mode.
    fraIVACompra[3]->setTitle(QStringLiteral("Tipo calculo"));
    caja(0, 5, "valor porcentual utilizado en el calculo")->setEnabled(false);
    txtIVA[0]->setMaximumWidth(60);
    const char* modos[] = {"Netos", "Totales comúnes", "Totales especiales", "Cigarrillos"};
    auto* g3 = new QGridLayout(fraIVACompra[3]);
    for (int i = 0; i < 4; ++i) {
        opt[i] = new QRadioButton(QString::fromUtf8(modos[i]), this);
        opt[i]->setObjectName(QStringLiteral("opt%1").arg(i));
        connect(opt[i], &QRadioButton::toggled, this, [this, i](bool elegido) {
            if (elegido) ElegirModoCalculo(i);
        });
        g3->addWidget(opt[i], i / 2, i % 2, Qt::AlignLeft);
    }
    opt[0]->setChecked(true);
    opt[2]->setEnabled(false);
    auto* porcentaje = new QHBoxLayout;
    porcentaje->addWidget(etiqueta("Porcentaje:", txtIVA[0]));
    porcentaje->addWidget(txtIVA[0]);
    porcentaje->addStretch(1);
    g3->addLayout(porcentaje, 2, 0, 1, 2);

    ConstruirGrilla();

    // Frame 2: the totals, written by the computations only.
    fraIVACompra[2]->setTitle(QStringLiteral("Totales comprobante"));
    struct Total {
        int indice;
        const char* etiqueta;
        const char* ayuda;
    };
    const Total totales[] = {
        {3, "Neto Gravado:", "Monto de neto gravado del comprobante"},
        {4, "Importe exento:", "Monto exento de IVA del comprobante"},
        {5, "Impuesto interno:", "Monto de impuesto interno del comprobante"},
        {6, "IVA Inscripto:", "Monto de IVA inscripto del comprobante"},
        {7, "IVA No Inscripto:", "Monto de IVA no inscripto del comprobante"},
        {8, "Retención:", "Monto en concepto de retención del comprobante"},
        {9, "Percepción:", "Monto de Percepción"},
        {10, "Monto total:", "Monto total del comprobante"},
    };
    auto* g2 = new QGridLayout(fraIVACompra[2]);
    g2->setHorizontalSpacing(4);
    int n = 0;
    for (const Total& t : totales) {
        QLineEdit* c = caja(t.indice, kLargoTotal, t.ayuda);
        c->setReadOnly(true);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->setFocusPolicy(Qt::ClickFocus);
        c->setText(QStringLiteral("0"));
        c->setMinimumWidth(60);
        g2->addWidget(etiqueta(t.etiqueta, c), n / 4, 2 * (n % 4));
        g2->addWidget(c, n / 4, 2 * (n % 4) + 1);
        g2->setColumnStretch(2 * (n % 4) + 1, 1);
        ++n;
    }
    QFont negrita = txtIVA[10]->font();
    negrita.setBold(true);
    txtIVA[10]->setFont(negrita);

    // Buttons and check boxes. Their Alt letters S and L are the panel's own
    // keys: the buttons take no shortcut that would act a second time.
    btnIVACompras[0] = new QPushButton(QStringLiteral("&Siguiente comprobante"), this);
    btnIVACompras[0]->setToolTip(
        QStringLiteral("Guardar los datos del comprobante y continuar con otro comprobante (ALT+S)"));
    QFont negritaBoton = btnIVACompras[0]->font();
    negritaBoton.setBold(true);
    btnIVACompras[0]->setFont(negritaBoton);
    btnIVACompras[1] = new QPushButton(QStringLiteral("&Limpiar"), this);
    btnIVACompras[1]->setToolTip(QStringLiteral("Limpiar los datos de los controles (ALT+L)"));
    for (int i = 0; i < 2; ++i) {
        btnIVACompras[i]->setObjectName(QStringLiteral("btnIVACompras%1").arg(i));
        btnIVACompras[i]->setShortcut(QKeySequence());
        btnIVACompras[i]->setAutoDefault(false);
        btnIVACompras[i]->installEventFilter(this);
    }
    // A click on "Siguiente comprobante" leaves the focus where it was: the
    // code box left for the button would pre-fill the grid from a supplier
    // changed meanwhile, wiping the amounts about to be stored. The save
    // looks such a code up itself.
    btnIVACompras[0]->setFocusPolicy(Qt::TabFocus);
    connect(btnIVACompras[0], &QPushButton::clicked, this, &PanelIVACompras::SiguienteComprobante);
    connect(btnIVACompras[1], &QPushButton::clicked, this, &PanelIVACompras::Limpiar);
    chkIVA[0] = new QCheckBox(QStringLiteral("Mantener im&portes"), this);
    chkIVA[0]->setToolTip(QStringLiteral(
        "Le permite mantener los valores de los importes cuando haga click en el botón siguiente (ALT+P)"));
    chkIVA[1] = new QCheckBox(QStringLiteral("Au&tonumerar"), this);
    chkIVA[1]->setToolTip(QStringLiteral("El sistema incrementa en uno el valor del número de comprobante"));
    chkIVA[1]->setChecked(true);
    for (int i = 0; i < 2; ++i) chkIVA[i]->setObjectName(QStringLiteral("chkIVA%1").arg(i));

    staIVACompras = new QStatusBar(this);
    staIVACompras->setObjectName(QStringLiteral("staIVACompras"));
    staIVACompras->setSizeGripEnabled(false);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(fraIVACompra[1]);
    derecha->addWidget(fraIVACompra[3]);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(fraIVACompra[0], 1);
    arriba->addLayout(derecha);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(btnIVACompras[0]);
    abajo->addWidget(btnIVACompras[1]);
    abajo->addSpacing(12);
    abajo->addWidget(chkIVA[0]);
    abajo->addWidget(chkIVA[1]);
    abajo->addStretch(1);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(4, 4, 4, 0);
    todo->setSpacing(4);
    todo->addLayout(arriba);
    todo->addWidget(grdImporte, 1);
    todo->addWidget(fraIVACompra[2]);
    todo->addLayout(abajo);
    todo->addWidget(staIVACompras);

    // Enter and Tab follow the order in which a voucher is typed: the date,
    // the counterpart's code and then its amounts. The dollar, import and
    // calculation-mode settings, which most vouchers leave as they are, come
    // after the grid, so that an amount typed right after the code is never
    // lost on a check box or an option button.
    // The grid takes the focus in its view: the chain names the view itself.
    QWidget* grilla = grdImporte->focusProxy() ? grdImporte->focusProxy() : grdImporte;
    QWidget* orden[] = {cboIvaCompras,    txtIVA[11], txtIVA[12], txtIVA[13],     dteIVACompras,
                        txtIVA[2],        grilla,     chkDolar,   txtIVA[1],      chkImportacion,
                        txtIVA[14],       opt[0],     opt[1],     opt[2],         opt[3],
                        txtIVA[0],        btnIVACompras[0], btnIVACompras[1], chkIVA[0], chkIVA[1]};
    for (std::size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);

    // Closed until an entry is opened; the grid only after the first close.
    QWidget* cerrados[] = {fraIVACompra[0], fraIVACompra[1],  fraIVACompra[2],  fraIVACompra[3],
                           chkIVA[0],       chkIVA[1],        btnIVACompras[0], btnIVACompras[1]};
    for (QWidget* w : cerrados) w->setEnabled(false);
}

void PanelIVACompras::ConstruirGrilla() {
    grdImporte = new grid::Grilla(this);
    grdImporte->setObjectName(QStringLiteral("grdImporte"));
    auto columna = [this](const char* clave, const char* titulo, com::VarType tipo, int anchoTwips) {
        grid::Column& col = grdImporte->Columns().Add(QString::fromUtf8(clave));
        col.SetCaption(QString::fromUtf8(titulo));
        col.SetDataType(tipo);
        col.SetWidth(anchoTwips);
        return &col;
    };
    columna("Importe", "Importe", com::VarType::Currency, 1200);
    columna("Tipo importe", "Tipo Imp.", com::VarType::String, 1500);
    columna("CuentaImputacion", "Imputacion", com::VarType::String, 3900);
    columna("%IVA", "% IVA", com::VarType::Double, 795);
    columna("ImpIVAIns", "IVA Insc.", com::VarType::Currency, 1200);
    columna("ImpIVANoInsc", "ImpIvaNoIns", com::VarType::Currency, 1200)->SetHidden(true);
    grdImporte->SetAllowAddNew(true);
    grdImporte->SetAllowDelete(true);
    grdImporte->SetDataRowCount(1);
    grdImporte->setMinimumHeight(100);
    connect(grdImporte, &grid::Grilla::Change, this, [this] { sinCambiosPendientes_ = false; });
    // The header typed or changed by the user: only the user's own edits
    // (a box padded on leaving, a number the auto-number advanced, a date
    // set by the panel are not the user's).
    const auto tecleada = [this] { cabeceraTecleada_ = true; };
    for (int i : {1, 2, 11, 12, 13, 14}) connect(txtIVA[i], &QLineEdit::textEdited, this, tecleada);
    connect(cboIvaCompras, &QComboBox::activated, this, tecleada);
    connect(cboIvaCompras->lineEdit(), &QLineEdit::textEdited, this, tecleada);
    connect(dteIVACompras, &QDateEdit::dateChanged, this, [this] {
        if (dteIVACompras->hasFocus()) cabeceraTecleada_ = true;
    });
    for (QCheckBox* casilla : {chkDolar, chkImportacion}) connect(casilla, &QCheckBox::clicked, this, tecleada);
    connect(grdImporte, &grid::Grilla::RowsChanged, this, &PanelIVACompras::CalcularMontoTotal);
    connect(grdImporte, &grid::Grilla::ValidateEdit, this, &PanelIVACompras::ValidarEdicion);
    connect(grdImporte, &grid::Grilla::AfterEdit, this, &PanelIVACompras::TerminarEdicion);
    connect(grdImporte, &grid::Grilla::EditKeyPress, this, &PanelIVACompras::TeclaEnCelda);
}

}  // namespace qolta
