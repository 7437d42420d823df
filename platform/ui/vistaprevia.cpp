#include "ui/vistaprevia.h"

#include "ui/puntero.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <utility>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr int kGuardadas = 4;     // pages (or parts of pages) kept drawn
// A page is drawn whole while its picture takes up to 32 MiB (up to about
// 11 px/mm on A4, past the fit to the width of a large screen); closer in,
// only the part on screen is drawn, with a quarter of the view around it for
// scrolling, so that the memory stays that of a few screens at any zoom.
constexpr qint64 kPixelesHojaEntera = qint64(8) << 20;
// What the pictures kept may take together (96 MiB); the one on screen stays.
constexpr qint64 kPixelesGuardados = qint64(24) << 20;
constexpr int kBorde = 12;        // px of grey around the page
constexpr double kPaso = 1.25;    // zoom step
constexpr double kMinima = 0.5;   // px per mm
constexpr double kMaxima = 40.0;

// A page number: what is no page (empty, zeros, past the last) is put back
// to the page on screen when the user presses Enter or leaves the box, so
// the box always names a page and never keeps a text nothing answers to.
class ValidadorDePagina : public QIntValidator {
public:
    ValidadorDePagina(int ultima, std::function<int()> actual, QObject* padre)
        : QIntValidator(1, ultima, padre), actual_(std::move(actual)) {}
    void fixup(QString& texto) const override { texto = QString::number(actual_()); }

private:
    std::function<int()> actual_;
};

}  // namespace

// The page on screen, drawn only when Qt paints it.
class VistaPreviaPaginas::Hoja : public QWidget {
public:
    explicit Hoja(VistaPreviaPaginas& vista) : vista_(vista) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* evento) override {
        QPainter p(this);
        p.fillRect(evento->rect(), palette().color(QPalette::Dark));
        if (vista_.Paginas() <= 0 || vista_.PaginaActual() <= 0) return;
        const QSize tamano = vista_.TamanoHoja();
        const QPoint donde((width() - tamano.width()) / 2, kBorde);
        const QRect hoja(donde, tamano);
        // What is on screen of the page, in the page's pixels.
        QRect visible = visibleRegion().boundingRect();
        if (visible.isEmpty()) visible = evento->rect();
        visible = visible.intersected(hoja).translated(-donde);
        if (!visible.isEmpty()) {
            const Guardada& g = vista_.Imagen(visible);
            if (g.imagen.isNull())
                p.fillRect(hoja, Qt::white);  // no memory for the picture: a blank page, not a hole
            else
                p.drawImage(donde + g.recorte.topLeft(), g.imagen);
        }
        p.setPen(Qt::black);
        p.drawRect(hoja.adjusted(-1, -1, 0, 0));
    }

private:
    VistaPreviaPaginas& vista_;
};

VistaPreviaPaginas::VistaPreviaPaginas(const PedidoVistaPrevia& pedido, QWidget* padre)
    : QWidget(padre), pedido_(pedido), paginas_(pedido.paginas), completa_(!pedido.avanzar) {
    auto* barra = new QToolBar(this);
    QAction* imprimir = barra->addAction(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Imprimir"));
    imprimir->setShortcut(QKeySequence::Print);
    imprimir->setEnabled(bool(pedido_.imprimir));
    connect(imprimir, &QAction::triggered, this, &VistaPreviaPaginas::imprimirPedido);
    barra->addSeparator();
    connect(barra->addAction(QIcon::fromTheme(QStringLiteral("zoom-fit-width")), QStringLiteral("Ajustar al ancho")), &QAction::triggered,
            this, &VistaPreviaPaginas::AjustarAlAncho);
    connect(barra->addAction(QIcon::fromTheme(QStringLiteral("zoom-fit-best")), QStringLiteral("Página entera")), &QAction::triggered,
            this, &VistaPreviaPaginas::PaginaEntera);
    connect(barra->addAction(QIcon::fromTheme(QStringLiteral("zoom-in")), QStringLiteral("Acercar")), &QAction::triggered, this,
            &VistaPreviaPaginas::Acercar);
    connect(barra->addAction(QIcon::fromTheme(QStringLiteral("zoom-out")), QStringLiteral("Alejar")), &QAction::triggered, this,
            &VistaPreviaPaginas::Alejar);
    barra->addSeparator();
    anterior_ = barra->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), QStringLiteral("Página anterior"));
    connect(anterior_, &QAction::triggered, this, [this] { IrA(actual_ - 1); });
    auto* rotulo = new QLabel(QStringLiteral("Página"), barra);
    rotulo->setContentsMargins(6, 0, 4, 0);
    barra->addWidget(rotulo);
    caja_ = new QLineEdit(barra);
    caja_->setObjectName(QStringLiteral("pagina"));
    caja_->setAlignment(Qt::AlignRight);
    // While the count grows any page may be typed; it is read up to.
    validador_ = new ValidadorDePagina(completa_ ? std::max(1, paginas_) : 9999999, [this] { return actual_; }, caja_);
    caja_->setValidator(validador_);
    caja_->setMaximumWidth(caja_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    barra->addWidget(caja_);
    total_ = new QLabel(barra);
    total_->setContentsMargins(4, 0, 6, 0);
    barra->addWidget(total_);
    // The page typed is shown on Enter; a box left with a number not shown
    // goes back to the page on screen.
    connect(caja_, &QLineEdit::returnPressed, this, [this] { IrA(caja_->text().toInt()); });
    connect(caja_, &QLineEdit::editingFinished, this, [this] { caja_->setText(QString::number(actual_)); });
    siguiente_ = barra->addAction(QIcon::fromTheme(QStringLiteral("go-next")), QStringLiteral("Página siguiente"));
    connect(siguiente_, &QAction::triggered, this, [this] { IrA(actual_ + 1); });
    barra->addSeparator();
    connect(barra->addAction(QIcon::fromTheme(QStringLiteral("window-close")), QStringLiteral("Cerrar")), &QAction::triggered, this,
            &VistaPreviaPaginas::cerrarPedido);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    area_ = new QScrollArea(this);
    area_->setBackgroundRole(QPalette::Dark);
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    hoja_ = new Hoja(*this);
    area_->setWidget(hoja_);
    area_->viewport()->installEventFilter(this);
    // Page Up and Page Down turn the pages, from the page or from the page
    // box, as scrolling through the book did.
    area_->installEventFilter(this);
    caja_->installEventFilter(this);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(barra);
    disposicion->addWidget(area_, 1);
    actual_ = paginas_ > 0 ? 1 : 0;
    AjustarEscala();
    Actualizar();
    if (!completa_) {
        // The rest of the report is read in short turns, the user's events in between.
        lectura_ = new QTimer(this);
        lectura_->setInterval(0);
        connect(lectura_, &QTimer::timeout, this, [this] { Avanzar(0); });
        lectura_->start();
    }
}

VistaPreviaPaginas::~VistaPreviaPaginas() {
    // The page box loses the focus as the window goes: nothing of this view
    // is left to answer it, nor to give the page its validator puts back.
    QObject::disconnect(caja_, nullptr, this, nullptr);
    caja_->setValidator(nullptr);
}

double VistaPreviaPaginas::AnchoMm() const { return pedido_.pagina.fullRect(QPageLayout::Millimeter).width(); }

double VistaPreviaPaginas::AltoMm() const { return pedido_.pagina.fullRect(QPageLayout::Millimeter).height(); }

void VistaPreviaPaginas::Avanzar(int pagina) {
    if (completa_) return;
    const PedidoVistaPrevia::Avance avance = pedido_.avanzar(pagina);
    paginas_ = std::max(paginas_, avance.paginas);
    completa_ = avance.completo;
    if (completa_) {
        lectura_->stop();
        validador_->setTop(std::max(1, paginas_));
    }
    if (avance.fallo) {
        // What failed is the caller's to say, once the preview is closed.
        emit cerrarPedido();
        return;
    }
    Cuenta();
}

void VistaPreviaPaginas::IrA(int pagina) {
    if (!completa_ && pagina > paginas_) {
        RelojArena reloj;
        Avanzar(pagina);
    }
    if (paginas_ <= 0) return;
    actual_ = std::clamp(pagina, 1, paginas_);
    Actualizar();
    area_->verticalScrollBar()->setValue(0);
}

void VistaPreviaPaginas::AjustarAlAncho() {
    ajuste_ = Ajuste::Ancho;
    AjustarEscala();
    Actualizar();
}

void VistaPreviaPaginas::PaginaEntera() {
    ajuste_ = Ajuste::Entera;
    AjustarEscala();
    Actualizar();
}

void VistaPreviaPaginas::Acercar() {
    ajuste_ = Ajuste::Libre;
    escala_ = std::min(kMaxima, escala_ * kPaso);
    Actualizar();
}

void VistaPreviaPaginas::Alejar() {
    ajuste_ = Ajuste::Libre;
    escala_ = std::max(kMinima, escala_ / kPaso);
    Actualizar();
}

void VistaPreviaPaginas::AjustarEscala() {
    if (AnchoMm() <= 0 || AltoMm() <= 0) return;
    const QSize vista = area_->viewport()->size();
    const double ancho = std::max(1, vista.width() - 2 * kBorde - area_->verticalScrollBar()->sizeHint().width()) / AnchoMm();
    const double alto = std::max(1, vista.height() - 2 * kBorde) / AltoMm();
    if (ajuste_ == Ajuste::Ancho) escala_ = ancho;
    if (ajuste_ == Ajuste::Entera) escala_ = std::min(ancho, alto);
    escala_ = std::clamp(escala_, kMinima, kMaxima);
}

void VistaPreviaPaginas::Cuenta() {
    total_->setText((completa_ ? QStringLiteral("de %1") : QStringLiteral("de %1…")).arg(std::max(0, paginas_)));
    anterior_->setEnabled(actual_ > 1);
    siguiente_->setEnabled(actual_ < paginas_ || !completa_);
}

void VistaPreviaPaginas::Actualizar() {
    caja_->setText(QString::number(actual_));
    Cuenta();
    const QSize tamano = TamanoHoja();
    hoja_->resize(std::max(tamano.width() + 2 * kBorde, area_->viewport()->width()), tamano.height() + 2 * kBorde);
    hoja_->update();
}

QSize VistaPreviaPaginas::TamanoHoja() const {
    return {std::max(1, int(std::lround(AnchoMm() * escala_))), std::max(1, int(std::lround(AltoMm() * escala_)))};
}

qint64 VistaPreviaPaginas::BytesGuardados() const {
    qint64 bytes = 0;
    for (const Guardada& g : guardadas_) bytes += g.imagen.sizeInBytes();
    return bytes;
}

const VistaPreviaPaginas::Guardada& VistaPreviaPaginas::Imagen(const QRect& visible) {
    for (auto it = guardadas_.begin(); it != guardadas_.end(); ++it)
        if (it->pagina == actual_ && it->escala == escala_ && it->recorte.contains(visible)) {
            if (it != guardadas_.begin()) {
                Guardada g = std::move(*it);
                guardadas_.erase(it);
                guardadas_.push_front(std::move(g));
            }
            return guardadas_.front();
        }
    const QSize tamano = TamanoHoja();
    QRect recorte(QPoint(0, 0), tamano);
    if (qint64(tamano.width()) * tamano.height() > kPixelesHojaEntera) {
        // Too large to draw whole: the part on screen and a margin around it.
        // What is kept of this page at this zoom is replaced by it.
        recorte = visible.adjusted(-visible.width() / 4, -visible.height() / 4, visible.width() / 4, visible.height() / 4)
                      .intersected(recorte);
        std::erase_if(guardadas_, [this](const Guardada& g) { return g.pagina == actual_ && g.escala == escala_; });
    }
    QImage imagen(recorte.size(), QImage::Format_RGB32);
    if (imagen.isNull() && !guardadas_.empty()) {
        // Short of memory: the pictures kept give way to the one on screen.
        guardadas_.clear();
        imagen = QImage(recorte.size(), QImage::Format_RGB32);
    }
    if (imagen.isNull()) {
        sinMemoria_ = {actual_, escala_, recorte, QImage()};
        return sinMemoria_;
    }
    // The page is drawn at the screen's scale: its fonts take their size from it.
    imagen.setDotsPerMeterX(int(std::lround(escala_ * 1000)));
    imagen.setDotsPerMeterY(int(std::lround(escala_ * 1000)));
    imagen.fill(Qt::white);
    if (pedido_.dibujar) {
        QPainter pintor(&imagen);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        const QRectF imprimible = pedido_.pagina.paintRect(QPageLayout::Millimeter);
        pintor.translate(imprimible.left() * escala_ - recorte.left(), imprimible.top() * escala_ - recorte.top());
        pedido_.dibujar(actual_, pintor);
    }
    dibujadas_.push_back(actual_);
    guardadas_.push_front({actual_, escala_, recorte, std::move(imagen)});
    qint64 pixeles = 0;
    for (auto it = guardadas_.begin(); it != guardadas_.end(); ++it) {
        pixeles += qint64(it->imagen.width()) * it->imagen.height();
        if (it != guardadas_.begin() && (it - guardadas_.begin() >= kGuardadas || pixeles > kPixelesGuardados)) {
            guardadas_.erase(it, guardadas_.end());
            break;
        }
    }
    return guardadas_.front();
}

bool VistaPreviaPaginas::eventFilter(QObject* objeto, QEvent* evento) {
    if ((objeto == area_ || objeto == caja_) && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->modifiers() == Qt::NoModifier && (tecla->key() == Qt::Key_PageDown || tecla->key() == Qt::Key_PageUp)) {
            IrA(actual_ + (tecla->key() == Qt::Key_PageDown ? 1 : -1));
            return true;
        }
    }
    if (objeto == area_->viewport() && evento->type() == QEvent::Resize && ajuste_ != Ajuste::Libre) {
        AjustarEscala();
        Actualizar();
    }
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace ui
