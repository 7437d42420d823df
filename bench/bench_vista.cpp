// The print preview of the final purchases VAT book: 100,000 vouchers (or as
// many as QOLTA_BENCH_COMPROBANTES says) of three amount rows each, opened
// from the book window's print button in the program's real preview. Timed:
// from the click to the first page drawn on screen (the preview is asked for
// once that page's rows are read), from the preview's opening to the count
// of pages complete (every row read, between the preview's events), and from
// typing the last page's number to that page drawn. Memory: the growth of
// the resident memory over the whole preview (its peak, reset before the
// click, over what the process held before it), what is held once the count
// is complete (the rows and the page marks), and the preview's own, from the
// moment it opens to its close. One untimed run, then three timed ones
// (QOLTA_BENCH_VECES); minimum and median of each figure, and the process's
// peak.
//
// Then, in the same run, the preview's memory by zoom: the book's preview
// opened once fitted to the width and once zoomed in as far as it goes
// (40 px per mm), each time going through five pages and scrolling each one
// from its top to its bottom a screen at a time: the growth of the resident memory over what
// the process held before the click, its peak, what the preview keeps
// drawn, and the times from a page or a screen asked for to it on screen.
//
// The company is the one the book tests make current in the main window
// (open period 03-2024); its vouchers are written with raw prepared
// statements in one transaction, which is not what is measured.
#include "books/frmlibroiva.h"
#include "ui/mensajes.h"
#include "ui/presentador.h"
#include "ui/vistaprevia.h"
#include "qolta/books/libro_prueba.h"
#include "support/fixtures.h"

#define SQLITE_HAS_CODEC 1
#include "comparar.h"
#include "empresa_libro.h"
#include "sembrado.h"

#include <malloc.h>

#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

void Fallar(const char* que) {
    std::fprintf(stderr, "bench_vista: %s\n", que);
    std::exit(1);
}

// The heap's bytes in use, small and mapped blocks, in MiB.
double MonticuloEnUsoMiB() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1048576.0;
}

struct Medida {
    double hastaVista = 0;     // s, click to preview asked for (page 1's rows read)
    double primeraHoja = 0;    // s, preview asked for to page 1 on screen
    double cuenta = 0;         // s, preview asked for to the count complete (every row read)
    double ultimaHoja = 0;     // s, last page typed to on screen
    double crecimiento = 0;    // MiB, whole preview
    double crecimientoVista = 0;  // MiB, from the preview's opening
    double retenida = 0;       // MiB, held once the count is complete (rows, page marks) over before the click
    double enUso = 0;          // MiB, of that the heap in use (what is freed but kept for reuse aside)
    double enUsoAntes = 0;
    double antesClic = 0;
    double pico = 0;           // MiB, the process's
    int paginasAlAbrir = 0;
    int paginas = 0;
    std::size_t dibujadas = 0;
};

// The real preview, timed; the folio question answered No.
class Presentador : public ui::PresentadorQt {
public:
    Medida* medida = nullptr;
    Reloj::time_point click;

    int Mensaje(const ui::PedidoMensaje&) override { return ui::vbNo; }

    void VistaPrevia(const ui::PedidoVistaPrevia& pedido) override {
        const Reloj::time_point abierta = Reloj::now();
        medida->hastaVista = std::chrono::duration<double>(abierta - click).count();
        medida->paginasAlAbrir = pedido.paginas;
        const double antes = bench::MemoriaResidenteMiB();
        bench::ReiniciarPicoDeMemoria();
        Reloj::time_point pedida;
        int paso = 0;
        auto* vigia = new QTimer(qApp);
        vigia->setInterval(1);
        QObject::connect(vigia, &QTimer::timeout, [&, vigia] {
            auto* ventana = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* vista = ventana ? ventana->findChild<ui::VistaPreviaPaginas*>() : nullptr;
            if (!vista) return;
            if (paso == 0 && !vista->Dibujadas().empty()) {
                medida->primeraHoja = std::chrono::duration<double>(Reloj::now() - abierta).count();
                paso = 1;
            } else if (paso == 1 && vista->Completa()) {
                medida->cuenta = std::chrono::duration<double>(Reloj::now() - abierta).count();
                medida->retenida = std::max(0.0, bench::MemoriaResidenteMiB() - medida->antesClic);
                medida->enUso = std::max(0.0, MonticuloEnUsoMiB() - medida->enUsoAntes);
                medida->paginas = vista->Paginas();
                paso = 2;
                pedida = Reloj::now();
                vista->IrA(vista->Paginas());
            } else if (paso == 2 && vista->Dibujadas().back() == vista->Paginas()) {
                medida->ultimaHoja = std::chrono::duration<double>(Reloj::now() - pedida).count();
                medida->dibujadas = vista->Dibujadas().size();
                paso = 3;
                vigia->stop();
                vigia->deleteLater();
                ventana->reject();
            }
        });
        vigia->start();
        ui::PresentadorQt::VistaPrevia(pedido);
        medida->crecimientoVista = std::max(0.0, bench::PicoDeMemoriaMiB() - antes);
    }
};

struct MedidaZoom {
    double escala = 0;      // px per mm
    double crecimiento = 0; // MiB, peak over before the click
    double guardada = 0;    // MiB, the pictures the preview keeps, at most
    double porHoja = 0;     // s, median from a page asked for to it on screen
    double porPantalla = 0; // s, median from a screen further down asked for to it on screen
    std::size_t dibujos = 0;
};

// The preview gone through at a zoom: five pages, each scrolled from top to bottom.
class PresentadorZoom : public ui::PresentadorQt {
public:
    bool acercar = false;
    MedidaZoom* medida = nullptr;

    int Mensaje(const ui::PedidoMensaje&) override { return ui::vbNo; }

    void VistaPrevia(const ui::PedidoVistaPrevia& pedido) override {
        auto* vigia = new QTimer(qApp);
        vigia->setInterval(1);
        QObject::connect(vigia, &QTimer::timeout, [this, vigia] {
            auto* ventana = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            auto* vista = ventana ? ventana->findChild<ui::VistaPreviaPaginas*>() : nullptr;
            if (!vista || vista->Dibujadas().empty()) return;
            vigia->stop();
            vigia->deleteLater();
            auto* area = vista->findChild<QScrollArea*>();
            if (acercar)
                for (double antes = 0; vista->Escala() > antes;) {
                    antes = vista->Escala();
                    vista->Acercar();
                }
            medida->escala = vista->Escala();
            std::vector<double> tiempos, pantallas;
            double guardada = 0;
            for (int pagina = 1; pagina <= 5; ++pagina) {
                const Reloj::time_point pedida = Reloj::now();
                vista->IrA(pagina);
                area->viewport()->repaint();
                tiempos.push_back(std::chrono::duration<double>(Reloj::now() - pedida).count());
                QScrollBar* barra = area->verticalScrollBar();
                while (barra->value() < barra->maximum()) {
                    const Reloj::time_point bajada = Reloj::now();
                    barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
                    area->viewport()->repaint();
                    pantallas.push_back(std::chrono::duration<double>(Reloj::now() - bajada).count());
                    QCoreApplication::processEvents();
                }
                guardada = std::max(guardada, double(vista->BytesGuardados()) / 1048576.0);
            }
            medida->guardada = guardada;
            medida->porHoja = bench::Mediana(tiempos);
            medida->porPantalla = pantallas.empty() ? 0 : bench::Mediana(pantallas);
            medida->dibujos = vista->Dibujadas().size();
            ventana->reject();
        });
        vigia->start();
        ui::PresentadorQt::VistaPrevia(pedido);
    }
};

MedidaZoom AbrirConZoom(PresentadorZoom& presentador, bool acercar) {
    MedidaZoom m;
    presentador.medida = &m;
    presentador.acercar = acercar;
    malloc_trim(0);
    bench::ReiniciarPicoDeMemoria();
    const double antes = bench::MemoriaResidenteMiB();
    prueba::Libro().TipoDeInforme(3);
    prueba::Libro().DiscriminarIVAenColumnas(false);
    prueba::Libro().tlb_ButtonClick(3);
    m.crecimiento = std::max(0.0, bench::PicoDeMemoriaMiB() - antes);
    if (m.dibujos == 0) Fallar("no preview was shown");
    return m;
}

Medida Abrir(Presentador& presentador) {
    Medida m;
    presentador.medida = &m;
    bench::ReiniciarPicoDeMemoria();
    malloc_trim(0);
    const double antes = bench::MemoriaResidenteMiB();
    m.antesClic = antes;
    m.enUsoAntes = MonticuloEnUsoMiB();
    presentador.click = Reloj::now();
    prueba::Libro().TipoDeInforme(3);
    prueba::Libro().DiscriminarIVAenColumnas(false);
    prueba::Libro().tlb_ButtonClick(3);
    // The preview's own peak reset the mark: the whole preview's is the larger.
    m.pico = bench::PicoDeMemoriaMiB();
    m.crecimiento = std::max(m.crecimientoVista, m.pico - antes);
    if (m.paginas == 0) Fallar("no preview was shown");
    return m;
}

void Informar(const char* que, std::vector<double> v, const char* unidad) {
    std::printf("  %s: mínimo %.3f %s, mediana %.3f %s\n", que, *std::min_element(v.begin(), v.end()), unidad, bench::Mediana(v), unidad);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::EntornoPropio entorno;
    QApplication app(argc, argv);
    const int comprobantes = bench::Cantidad("QOLTA_BENCH_COMPROBANTES", 100000);
    auto empresa = std::make_unique<bench::EmpresaDelLibro>(comprobantes);
    Presentador presentador;
    ui::Presentador* antes = ui::InstalarPresentador(&presentador);

    const char* pedidas = std::getenv("QOLTA_BENCH_VECES");
    const int veces = pedidas && *pedidas ? std::clamp(std::atoi(pedidas), 0, 100) : 3;
    std::vector<Medida> medidas;
    medidas.push_back(Abrir(presentador));  // warm
    for (int vez = 0; vez < veces; ++vez) medidas.push_back(Abrir(presentador));
    if (veces > 0) medidas.erase(medidas.begin());
    std::vector<double> hasta, primera, clicPrimera, cuenta, ultima, crec, crecVista, retenida, enUso;
    double pico = 0;
    for (const Medida& m : medidas) {
        hasta.push_back(m.hastaVista);
        primera.push_back(m.primeraHoja);
        clicPrimera.push_back(m.hastaVista + m.primeraHoja);
        cuenta.push_back(m.cuenta);
        ultima.push_back(m.ultimaHoja);
        crec.push_back(m.crecimiento);
        crecVista.push_back(m.crecimientoVista);
        retenida.push_back(m.retenida);
        enUso.push_back(m.enUso);
        pico = std::max(pico, m.pico);
    }
    std::printf("vista previa del libro IVA compras definitivo de %d comprobantes: %d páginas (%d contadas al abrir), %zu dibujadas por "
                "vista (%d corridas tras una de calentamiento)\n",
                comprobantes, medidas.back().paginas, medidas.back().paginasAlAbrir, medidas.back().dibujadas, veces);
    Informar("del clic a la primera hoja en pantalla", clicPrimera, "s");
    Informar("  del clic a la vista (filas de la primera hoja leídas)", hasta, "s");
    Informar("  de la vista a la primera hoja en pantalla", primera, "s");
    Informar("de la vista a la cuenta de páginas completa (todas las filas leídas)", cuenta, "s");
    Informar("de escribir la última hoja a verla", ultima, "s");
    Informar("memoria de toda la vista previa", crec, "MiB");
    Informar("memoria retenida con la cuenta completa (filas y marcas de página)", retenida, "MiB");
    Informar("de ella, en uso en el montículo (sin lo liberado que se guarda para reusar)", enUso, "MiB");
    Informar("memoria de la vista abierta", crecVista, "MiB");
    std::printf("  pico del proceso: %.1f MiB\n", pico);

    PresentadorZoom zoom;
    ui::InstalarPresentador(&zoom);
    const MedidaZoom lejos = AbrirConZoom(zoom, false);
    const MedidaZoom cerca = AbrirConZoom(zoom, true);
    std::printf("vista previa por zoom, 5 páginas recorridas de arriba abajo:\n");
    for (const MedidaZoom* m : {&lejos, &cerca})
        std::printf("  %.1f px/mm: memoria de la vista %.1f MiB (imágenes guardadas %.1f MiB como máximo), %zu dibujos, "
                    "de pedir una hoja a verla %.3f s, de bajar una pantalla a verla %.3f s (medianas)\n",
                    m->escala, m->crecimiento, m->guardada, m->dibujos, m->porHoja, m->porPantalla);
    ui::InstalarPresentador(antes);
    empresa.reset();
    bench::InformarMemoria();
    return 0;
}
