// The print preview zoomed in as far as it goes: what is on screen of the
// page is drawn, wherever the user scrolls and whichever page is shown, and
// the pictures it keeps stay those of a few screens, also where the memory
// would not hold a whole page's picture at that zoom.
#include "ui/vistaprevia.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Each page filled with a colour of its own, a blue square of 10 mm in the
// bottom-right corner of its printable area.
QColor ColorDe(int pagina) { return QColor::fromHsv((pagina * 47) % 360, 200, 220); }
const QColor kAzul(0, 0, 255);

ui::PedidoVistaPrevia Pedido() {
    ui::PedidoVistaPrevia pedido;
    pedido.titulo = QStringLiteral("Libro IVA Compras");
    pedido.paginas = 200;
    pedido.pagina = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    const QSizeF imprimible = pedido.pagina.paintRect(QPageLayout::Millimeter).size();
    pedido.dibujar = [imprimible](int numero, QPainter& pintor) {
        const double mm = pintor.device()->logicalDpiX() / 25.4;  // the device's resolution
        pintor.fillRect(QRectF(0, 0, imprimible.width() * mm, imprimible.height() * mm), ColorDe(numero));
        pintor.fillRect(QRectF((imprimible.width() - 10) * mm, (imprimible.height() - 10) * mm, 10 * mm, 10 * mm), kAzul);
    };
    return pedido;
}

QToolButton* Boton(QWidget& ventana, const QString& texto) {
    for (QToolButton* boton : ventana.findChildren<QToolButton*>())
        if (boton->defaultAction() && boton->defaultAction()->text() == texto) return boton;
    return nullptr;
}

// The preview, shown and zoomed in by the user's clicks until it goes no further.
struct VistaDeCerca {
    ui::VistaPreviaPaginas vista{Pedido()};
    QScrollArea* area = nullptr;

    // False when something needed is missing.
    bool Abrir() {
        vista.resize(900, 700);
        vista.show();
        if (!QTest::qWaitForWindowExposed(&vista)) return false;
        area = vista.findChild<QScrollArea*>();
        QToolButton* acercar = Boton(vista, QStringLiteral("Acercar"));
        if (!area || !acercar) return false;
        for (double antes = 0; vista.Escala() > antes;) {
            antes = vista.Escala();
            QTest::mouseClick(acercar, Qt::LeftButton);
        }
        return true;
    }
    // What the viewport shows.
    QImage Pantalla() { return area->viewport()->grab().toImage(); }
    int Pixeles(const QColor& color) {
        const QImage p = Pantalla().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) n += p.pixel(x, y) == color.rgb();
        return n;
    }
    void AlFinal() {
        area->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    }
};

constexpr qint64 kMiB = 1 << 20;

}  // namespace

TEST(VistaPreviaDeCerca, DibujaLoQueSeVeDeCadaPaginaConLaMemoriaDeUnasPocasPantallas) {
    VistaDeCerca v;
    ASSERT_TRUE(v.Abrir());
    EXPECT_EQ(v.vista.Escala(), 40);  // px per mm: a page of 8,400 × 11,880 px
    for (int pagina = 1; pagina <= 5; ++pagina) {
        SCOPED_TRACE(pagina);
        EXPECT_EQ(v.vista.PaginaActual(), pagina);
        EXPECT_GT(v.Pixeles(ColorDe(pagina)), 10000);
        // The far corner, scrolled to: drawn too.
        v.AlFinal();
        EXPECT_GT(v.Pixeles(kAzul), 10000);
        EXPECT_GT(v.Pixeles(ColorDe(pagina)), 10000);
        EXPECT_LT(v.vista.BytesGuardados(), 100 * kMiB);
        QTest::keyClick(v.area, Qt::Key_PageDown);
    }
    // Back out to the whole page: drawn whole again.
    QTest::mouseClick(Boton(v.vista, QStringLiteral("Página entera")), Qt::LeftButton);
    EXPECT_EQ(v.vista.PaginaActual(), 6);
    EXPECT_GT(v.Pixeles(ColorDe(6)), 50000);
    EXPECT_GT(v.Pixeles(kAzul), 100);
}

// Where the memory would not hold one page's picture at the closest zoom
// (the data segment limited to 256 MiB over what the program holds, a page
// taking 380 MiB), the preview still shows every page it goes to, in a
// child process of its own.
TEST(VistaPreviaDeCerca, NadaEnBlancoConPocaMemoria) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' shadow memory counts against the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto conLimite = [] {
        QFile estado(QStringLiteral("/proc/self/status"));
        if (!estado.open(QIODevice::ReadOnly)) std::_Exit(2);
        qint64 datos = -1;
        for (const QByteArray& linea : estado.readAll().split('\n'))
            if (linea.startsWith("VmData:")) datos = linea.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
        const rlimit limite{rlim_t(datos + 256 * kMiB), rlim_t(datos + 256 * kMiB)};
        if (datos < 0 || setrlimit(RLIMIT_DATA, &limite) != 0) std::_Exit(2);
        VistaDeCerca v;
        if (!v.Abrir() || v.vista.Escala() != 40) std::_Exit(3);
        for (int pagina = 1; pagina <= 5; ++pagina) {
            if (v.Pixeles(ColorDe(pagina)) < 10000) std::_Exit(10 + pagina);
            v.AlFinal();
            if (v.Pixeles(kAzul) < 10000) std::_Exit(20 + pagina);
            QTest::keyClick(v.area, Qt::Key_PageDown);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(conLimite(), ::testing::ExitedWithCode(0), "");
}
