/*
 * Builds the three search windows in code. Positions are written in twips and converted to the
 * screen's pixels, and each window is widened afterwards if its captions need more room.
 * frmBuscarCodigo and frmBuscarDesc collect the search terms and hide on acceptance, which keeps
 * the terms readable by the caller; Esc unloads them instead. frmBuscarDesc restores its match
 * kind and its last text from the settings in Load, saves the text on acceptance and clears it on
 * Esc or unload. frmResultadoBusqueda shows the rows found, hides on a pick and takes a lone row
 * by itself when painted.
 */
#include "pelmora/ventanasbusqueda.h"

#include "com/error.h"
#include "com/registry.h"
#include "grid/grilla.h"
#include "pelmora/centrarfrm.h"
#include "pelmora/recursos.h"
#include "settings/settings.h"
#include "ui/mensajes.h"
#include "ui/puntero.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pelmora {
namespace {

// A fixed-size window with a title bar and a close box only.
void VentanaFija(ui::Formulario& w, int anchoTw, int altoTw) {
    // Title bar and close box only, with no minimize or maximize buttons, at a size fixed from
    // twips so that it follows the screen's DPI.
    w.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                     Qt::MSWindowsFixedSizeDialogHint);
    // At 96 DPI, 4485 by 2115 twips gives 299 by 141 pixels.
    w.setFixedSize(Twips(w, anchoTw), Twips(w, altoTw));
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(8.25);
    w.setFont(letra);
}

void Ubicar(QWidget& w, int x, int y, int ancho, int alto) {
    // All four values are converted with the widget's own DPI, relative to its parent.
    w.setGeometry(Twips(w, x), Twips(w, y), Twips(w, ancho), Twips(w, alto));
}

QGroupBox* Marco(QWidget* padre, int ancho) {
    auto* fra = new QGroupBox(QStringLiteral("Opciones de búsqueda:"), padre);
    fra->setObjectName(QStringLiteral("fraBuscar"));
    // The second rule puts the children back to the normal font and text color, so only the
    // frame's title shows bold in the highlight color.
    fra->setStyleSheet(QStringLiteral("QGroupBox#fraBuscar { font: bold 9.75pt \"Arial\"; color: palette(highlight); }"
                                      "QGroupBox#fraBuscar > * { font: 8.25pt \"Arial\"; color: palette(window-text); }"));
    Ubicar(*fra, 75, 0, ancho, 1335);
    return fra;
}

QPushButton* BotonBuscar(ui::Formulario& w, int x) {
    auto* cmd = new QPushButton(&w);
    cmd->setObjectName(QStringLiteral("cmdBuscar"));
    cmd->setIcon(IconoRecurso(QStringLiteral("lupa")));
    cmd->setIconSize(QSize(32, 32));
    // Placed at y 1440, below the frame, whose 1335-twip height ends above it; as default button
    // it answers Enter anywhere in the window.
    Ubicar(*cmd, x, 1440, 1200, 600);
    w.SetBotonPredeterminado(cmd);
    return cmd;
}

template <class T>
T* Control(QWidget* padre, const QString& nombre, int indice = -1) {
    auto* c = new T(padre);
    c->setObjectName(nombre);
    // Controls that share a name are told apart by the Index property; -1 leaves it unset.
    if (indice >= 0) c->setProperty("Index", indice);
    return c;
}

// The design's widths suit a narrow font; when the font in use is wider, the
// window and all its controls are widened in proportion so that no caption
// is cut.
void AjustarAlTexto(QWidget& w) {
    // The factor is the largest ratio of needed to given width among labels and option buttons. A
    // 36-pixel label whose text needs 45 gives 1.25, and every child then gets x and width times
    // 1.25 with y and height unchanged. It has to run after every control is placed.
    double factor = 1.0;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(c) && !qobject_cast<QRadioButton*>(c)) continue;
        // Zero-width controls are skipped so the division never divides by zero.
        if (c->width() > 0) factor = qMax(factor, double(c->sizeHint().width()) / c->width());
    }
    if (factor <= 1.0) return;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        const QRect g = c->geometry();
        c->setGeometry(qRound(g.x() * factor), g.y(), qRound(g.width() * factor), g.height());
    }
    w.setFixedWidth(qRound(w.width() * factor));
}

// Auto-repeat is ignored, so holding Esc down does not repeat the action.
bool EsEsc(const QKeyEvent& e) { return e.key() == Qt::Key_Escape && !e.isAutoRepeat(); }

}  // namespace

int Twips(const QWidget& w, int twips) { return qRound(twips * w.logicalDpiX() / 1440.0); }

// ---------------------------------------------------------------------------
// frmBuscarCodigo

frmBuscarCodigo::frmBuscarCodigo() : ui::Formulario(QStringLiteral("frmBuscarCodigo")) {
    VentanaFija(*this, 4485, 2115);
    SetKeyPreview(true);
    SetPintarEnCadaMuestra(true);
    fraBuscar = Marco(this, 4335);
    const char* etiquetas[2] = {"Código:", "Hasta:"};
    const int xEtiqueta[2] = {70, 2475};
    const int anchoEtiqueta[2] = {540, 465};
    const int xCaja[2] = {660, 3000};
    for (int i = 0; i < 2; ++i) {
        lblBuscar[i] = Control<QLabel>(fraBuscar, QStringLiteral("lblBuscar"), i);
        lblBuscar[i]->setText(QString::fromUtf8(etiquetas[i]));
        Ubicar(*lblBuscar[i], xEtiqueta[i], 360, anchoEtiqueta[i], 210);
        txtBuscar[i] = Control<QLineEdit>(fraBuscar, QStringLiteral("txtBuscar"), i);
        txtBuscar[i]->setMaxLength(150);
        Ubicar(*txtBuscar[i], xCaja[i], 315, 1200, 315);
        // Codes are digits only, typed or pasted: anything else is dropped.
        QLineEdit* caja = txtBuscar[i];
        // Typing "12a3" with the cursor at 4 leaves "123" with the cursor at 3. The setText inside
        // raises textChanged again, and that second pass stops at the equality check.
        connect(caja, &QLineEdit::textChanged, caja, [caja](const QString& texto) {
            QString digitos;
            for (QChar c : texto)
                if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digitos += c;
            if (digitos == texto) return;
            const int cursor = caja->cursorPosition() - int(texto.size() - digitos.size());
            caja->setText(digitos);
            // Clamped because pasting many non-digits can push the shifted position below 0.
            caja->setCursorPosition(qMax(0, cursor));
        });
    }
    optBuscar[0] = Control<QRadioButton>(fraBuscar, QStringLiteral("optBuscar"), 0);
    optBuscar[0]->setText(QStringLiteral("E&xacta"));
    Ubicar(*optBuscar[0], 840, 960, 800, 255);
    optBuscar[1] = Control<QRadioButton>(fraBuscar, QStringLiteral("optBuscar"), 1);
    optBuscar[1]->setText(QStringLiteral("&Entre rango"));
    Ubicar(*optBuscar[1], 2520, 960, 1425, 255);
    // Starts in exact mode, so the Hasta label and box begin hidden.
    optBuscar[0]->setChecked(true);
    lblBuscar[1]->hide();
    txtBuscar[1]->hide();
    // clicked comes only from the user, not from setChecked, so ElegirTipo does not run for the
    // initial check above.
    for (int i = 0; i < 2; ++i) connect(optBuscar[i], &QRadioButton::clicked, this, [this, i] { ElegirTipo(i); });
    cmdBuscar = BotonBuscar(*this, 1733);
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { Buscar(); });
    setTabOrder(txtBuscar[0], txtBuscar[1]);
    // Runs last, once every label and option exists.
    AjustarAlTexto(*this);
}

void frmBuscarCodigo::Load() {
    ui::CentrarEnAreaDeTrabajo(*this);
    // Both boxes are emptied on every load, so no earlier code carries over.
    txtBuscar[0]->clear();
    txtBuscar[1]->clear();
    setWindowIcon(IconoRecurso(QStringLiteral("lupa16")));
}

void frmBuscarCodigo::Paint() {
    // Each paint puts the cursor in the first box with its text selected, ready to overwrite.
    txtBuscar[0]->setFocus();
    txtBuscar[0]->selectAll();
}

bool frmBuscarCodigo::KeyUp(QKeyEvent& evento) {
    if (!EsEsc(evento)) return false;
    // Esc unloads the window; returning true marks the key as handled, and other keys return
    // false.
    Descargar();
    return true;
}

QString frmBuscarCodigo::CodigoDesde() const { return txtBuscar[0]->text(); }
QString frmBuscarCodigo::CodigoHasta() const { return txtBuscar[1]->text(); }

std::int32_t frmBuscarCodigo::TipoConsulta() const {
    // The answer comes from a fresh optButton asked which of the two options is checked.
    return com::CreateObject<optButton>(QStringLiteral("Pelmora.optButton"))->CualOpt({optBuscar[0], optBuscar[1]});
}

void frmBuscarCodigo::ElegirTipo(int indice) {
    if (indice == 0) {
        lblBuscar[0]->setText(QStringLiteral("Código:"));
        lblBuscar[1]->hide();
        txtBuscar[1]->hide();
        // Going back to exact empties Hasta so that CodigoHasta does not return a leftover upper
        // bound.
        txtBuscar[1]->clear();
    } else {
        lblBuscar[0]->setText(QStringLiteral("Desde:"));
        lblBuscar[1]->show();
        txtBuscar[1]->show();
    }
}

void frmBuscarCodigo::Buscar() {
    // A range needs both ends; an exact search is accepted even with an empty box.
    if (TipoConsulta() == 1) {
        const QString titulo = QStringLiteral("Rango incompleto");
        if (txtBuscar[0]->text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Por favor ingrese el valor DESDE del rango de búsqueda."), ui::vbInformation, titulo);
            txtBuscar[0]->setFocus();
            return;
        }
        if (txtBuscar[1]->text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Por favor ingrese el valor HASTA del rango de búsqueda."), ui::vbInformation, titulo);
            txtBuscar[1]->setFocus();
            return;
        }
    }
    // Hidden rather than unloaded, so the caller can still read the codes.
    hide();
}

// ---------------------------------------------------------------------------
// frmBuscarDesc

frmBuscarDesc::frmBuscarDesc() : ui::Formulario(QStringLiteral("Pelmora.frmBuscarDesc")) {
    VentanaFija(*this, 5535, 2115);
    SetKeyPreview(true);
    SetPintarEnCadaMuestra(true);
    // The icon is set once here, where frmBuscarCodigo sets it on each Load.
    setWindowIcon(IconoRecurso(QStringLiteral("lupa16")));
    fraBuscar = Marco(this, 5410);
    lblBuscar = Control<QLabel>(fraBuscar, QStringLiteral("lblBuscar"));
    lblBuscar->setText(QStringLiteral("Descripción:"));
    Ubicar(*lblBuscar, 120, 360, 900, 210);
    txtBuscar = Control<QLineEdit>(fraBuscar, QStringLiteral("txtBuscar"));
    txtBuscar->setMaxLength(150);
    Ubicar(*txtBuscar, 1050, 315, 4200, 315);
    const char* textos[4] = {"E&xacta", "E&mpieza con", "&Termina en", "&Que contenga"};
    const int x[4] = {120, 1125, 2640, 3960};
    const int ancho[4] = {800, 1425, 1260, 1425};
    for (int i = 0; i < 4; ++i) {
        optBuscar[i] = Control<QRadioButton>(fraBuscar, QStringLiteral("optBuscar"), i);
        optBuscar[i]->setText(QString::fromUtf8(textos[i]));
        Ubicar(*optBuscar[i], x[i], 960, ancho[i], 255);
        // The option's index is the match kind itself: 0 exact, 1 begins with, 2 ends with, 3
        // contains.
        connect(optBuscar[i], &QRadioButton::clicked, this, [this, i] { tipo_ = std::int16_t(i); });
    }
    cmdBuscar = BotonBuscar(*this, 2230);
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { Buscar(); });
    AjustarAlTexto(*this);
}

void frmBuscarDesc::Load() {
    com::CreateObject<CentrarFrm>(QStringLiteral("Pelmora.CentrarFrm"))->Centrar(*this);
    txtBuscar->clear();
    ui::SetMousePointer(ui::vbDefault);
    const QString guardado = settings::GetSetting(kAplicacion, kSeccion, kBusquedaPorDefecto);
    // A missing or non-numeric setting falls back to 3; "2" checks "&Termina en", while "7" raises
    // SubscriptOutOfRange. Any kind set with SetTipoBusquedaPredefinida before this is overwritten
    // here.
    tipo_ = 3;
    if (com::IsNumeric(com::Variant(guardado))) {
        const std::int16_t tipo = com::Variant(guardado).CInt();
        if (tipo < 0 || tipo > 3)
            com::Raise(com::err::SubscriptOutOfRange, QStringLiteral("Pelmora.frmBuscarDesc"),
                       QStringLiteral("La búsqueda por defecto guardada (%1) no es un tipo de búsqueda").arg(guardado));
        tipo_ = tipo;
    }
    // tipo_ lies within 0..3 here, which makes it a valid index into the four options.
    optBuscar[tipo_]->setChecked(true);
    txtBuscar->setText(settings::GetSetting(kAplicacion, kSeccion, kUltimaBusqueda));
}

void frmBuscarDesc::Paint() {
    txtBuscar->setFocus();
    txtBuscar->selectAll();
}

bool frmBuscarDesc::KeyUp(QKeyEvent& evento) {
    if (!EsEsc(evento)) return false;
    // Esc forgets the saved text before unloading.
    settings::SaveSetting(kAplicacion, kSeccion, kUltimaBusqueda, QString());
    Descargar();
    return true;
}

void frmBuscarDesc::Unload(bool&) {
    txtBuscar->clear();
    // Closing also forgets the text, so only an accepted search is remembered for the next Load.
    settings::SaveSetting(kAplicacion, kSeccion, kUltimaBusqueda, QString());
}

QString frmBuscarDesc::Descripcion() const { return txtBuscar->text(); }

void frmBuscarDesc::Buscar() {
    if (!txtBuscar->text().isEmpty()) {
        // The text is saved only when the search is accepted, just before hiding.
        settings::SaveSetting(kAplicacion, kSeccion, kUltimaBusqueda, txtBuscar->text());
        hide();
        return;
    }
    ui::MsgBox(QStringLiteral("Para realizar la búsqueda debe ingresar algún parámetro"), ui::vbInformation + ui::vbOKOnly,
               QStringLiteral("Sin parámetros"));
    txtBuscar->setFocus();
}

// ---------------------------------------------------------------------------
// frmResultadoBusqueda

frmResultadoBusqueda::frmResultadoBusqueda() : ui::Formulario(QStringLiteral("Pelmora.frmResultadoBusqueda")) {
    VentanaFija(*this, 7320, 5325);
    // The width is tracked in twips so that added and removed columns recompute the pixels without
    // rounding drift.
    twipsDeAncho_ = 7320;
    setWindowTitle(QStringLiteral("Resultado de búsqueda"));
    setWindowIcon(IconoRecurso(QStringLiteral("lupa16")));
    SetPintarEnCadaMuestra(true);
    grdBusqueda = new grid::Grilla(this);
    grdBusqueda->setObjectName(QStringLiteral("grdBusqueda"));
    Ubicar(*grdBusqueda, 75, 75, 7200, 5115);
    grdBusqueda->SetEditable(false);
    grdBusqueda->SetAllowEdit(false);
    grdBusqueda->SetAllowAddNew(false);
    grdBusqueda->SetAllowDelete(false);
    grdBusqueda->Columns().At(0).SetWidth(330);
    struct Col {
        const char* clave;
        const char* titulo;
        com::VarType tipo;
        int ancho;
        bool oculta;
    };
    const Col columnas[] = {
        {"Código", "Código", com::VarType::String, 1455, false},
        {"DEscripcion", "Descripción", com::VarType::String, 5100, false},
        {"id", "id", com::VarType::Long, 1200, true},
    };
    for (const Col& c : columnas) {
        grid::Column& col = grdBusqueda->Columns().Add(QString::fromUtf8(c.clave));
        col.SetCaption(QString::fromUtf8(c.titulo));
        col.SetDataType(c.tipo);
        col.SetWidth(c.ancho);
        col.SetHidden(c.oculta);
    }
    // A double click or Enter (13) hides the window and keeps the current row for the caller; Esc
    // (27) unloads it.
    connect(grdBusqueda, &grid::Grilla::DblClick, this, [this] { hide(); });
    connect(grdBusqueda, &grid::Grilla::KeyPress, this, [this](grid::KeyPressArgs& a) {
        if (a.keyAscii == 13) hide();
    });
    connect(grdBusqueda, &grid::Grilla::KeyUp, this, [this](grid::KeyArgs& a) {
        if (a.keyCode == 27) Descargar();
    });
}

void frmResultadoBusqueda::Load() {
    ui::CentrarEnAreaDeTrabajo(*this);
    ui::SetMousePointer(ui::vbDefault);
}

void frmResultadoBusqueda::Paint() {
    // A single match is taken without waiting for the user.
    if (grdBusqueda->DataRowCount() == 1) {
        // A lone result becomes the current row and the window hides before the user sees it.
        grdBusqueda->SetRow(1);
        hide();
    } else {
        ui::CentrarEnAreaDeTrabajo(*this);
    }
    ui::SetMousePointer(ui::vbDefault);
}

QString frmResultadoBusqueda::Valor(int columna) const {
    if (grdBusqueda->DataRowCount() == 0) return {};
    int fila = grdBusqueda->Row();
    // With no current row the first one is used.
    if (fila < 1) fila = 1;
    try {
        const int datos = grdBusqueda->Rows().At(fila).DataRowNumber();
        if (datos < 1) return {};
        // The data row number and the column both start at 1 while the array starts at 0, so data
        // row 1, column 2 reads Array(0, 1).
        return grdBusqueda->Array().Value(datos - 1, columna - 1).ToText();
    } catch (const com::Error&) {
        return {};
    }
}

void frmResultadoBusqueda::AgregarColumna(const QString& strTitulo, std::int32_t lngAncho) {
    grid::Column* nueva = nullptr;
    try {
        // When Add fails, caption and width are skipped, but the grid and window below still
        // widen.
        nueva = &grdBusqueda->Columns().Add(strTitulo);
    } catch (const com::Error&) {
    }
    if (nueva) {
        nueva->SetCaption(strTitulo);
        nueva->SetWidth(lngAncho);
    }
    grdBusqueda->setFixedWidth(grdBusqueda->width() + Twips(*this, lngAncho));
    twipsDeAncho_ += lngAncho;
    // Adding 1440 twips makes the width 7320 + 1440 = 8760 twips, which at 96 DPI is 584 pixels.
    setFixedWidth(Twips(*this, twipsDeAncho_));
}

void frmResultadoBusqueda::EliminarColumna(std::int32_t lngCol) {
    int ancho = 0;
    try {
        // The width is read before the removal below; when the column cannot be found it stays 0
        // and the sizes do not change.
        ancho = grdBusqueda->Columns().At(lngCol).Width();
    } catch (const com::Error&) {
    }
    grdBusqueda->setFixedWidth(qMax(0, grdBusqueda->width() - Twips(*this, ancho)));
    twipsDeAncho_ -= ancho;
    setFixedWidth(Twips(*this, qMax(0, twipsDeAncho_)));
    try {
        // Removal is still attempted, and a failure is ignored.
        grdBusqueda->Columns().Remove(lngCol);
    } catch (const com::Error&) {
    }
}

}  // namespace pelmora
