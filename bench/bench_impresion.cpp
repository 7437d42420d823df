// The final purchases VAT book printed to PDF: 100,000 vouchers (or as many
// as QOLTA_BENCH_COMPROBANTES says) of three amount rows each. The program's
// side is the book window's print button, printed from the preview into a
// PDF file; the baseline draws the very same text lines (read back from the
// program's PDF) straight with QPainter on a QPdfWriter, one line under the
// other, page by page. Both run once untimed, then three times each
// (QOLTA_BENCH_VECES; 0: the untimed print alone, timed), alternating; the minimum and the median of each, the ratio of the medians
// (program / baseline), pages per second, and the growth of the resident
// memory during each print (its peak, reset before the print, over what the
// process held before it) are printed, with the process's own peak during
// the program's prints.
//
// The company is the one the book tests make current in the main window
// (open period 03-2024); its vouchers are written with raw prepared
// statements in one transaction, which is not what is measured. With
// QOLTA_BENCH_PDF set, the program's last PDF is kept under that name.
#include "ado/funciones.h"
#include "books/frmlibroiva.h"
#include "printer/printer.h"
#include "ui/guion.h"
#include "qolta/books/libro_prueba.h"
#include "support/fixtures.h"

#define SQLITE_HAS_CODEC 1
#include "comparar.h"
#include "empresa_libro.h"
#include "sembrado.h"

#include <sqlite3.h>

#include <malloc.h>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void Fallar(const char* que) {
    std::fprintf(stderr, "bench_impresion: %s\n", que);
    std::exit(1);
}


// The process's resident peak during the last measured step, in MiB.
double picoPaso = 0;

// Runs `paso` and gives how far the resident memory rose above what it was
// before, at its peak: the peak mark is reset first.
double CrecimientoMiB(const std::function<void()>& paso) {
    bench::ReiniciarPicoDeMemoria();
    // What the last step freed goes back first, so that it does not hide
    // what this one takes.
    malloc_trim(0);
    const double antes = bench::MemoriaResidenteMiB();
    paso();
    picoPaso = bench::PicoDeMemoriaMiB();
    return std::max(0.0, picoPaso - antes);
}

// The book's company, with the two PDF files of the comparison beside it.
class Empresa : public bench::EmpresaDelLibro {
public:
    using EmpresaDelLibro::EmpresaDelLibro;
    QString Pdf() const { return carpeta.Ruta(QStringLiteral("libro.pdf")); }
    QString PdfBase() const { return carpeta.Ruta(QStringLiteral("base.pdf")); }
};

// The final purchases book printed from the preview into the PDF file, as
// the window's print button does it, its folios taken as the job goes.
void ImprimirLibro(const QString& pdf) {
    QFile::remove(pdf);
    ui::Guion guion;
    guion.VistaPrevia(prueba::ImprimirEnPdf(pdf));
    prueba::Libro().TipoDeInforme(3);
    prueba::Libro().DiscriminarIVAenColumnas(false);
    prueba::Libro().tlb_ButtonClick(3);
    if (!QFile::exists(pdf)) Fallar("the book was not printed");
}

// The text lines of each page of a PDF, as pdftotext lays them out.
std::vector<QStringList> PaginasDe(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) Fallar("pdftotext failed");
    QStringList hojas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!hojas.isEmpty() && hojas.last().trimmed().isEmpty()) hojas.removeLast();
    std::vector<QStringList> out;
    for (const QString& hoja : hojas) out.push_back(hoja.split(QLatin1Char('\n')));
    return out;
}

// The baseline: the same lines drawn one under the other on A4 landscape
// pages, in the book's font.
void DibujarBase(const std::vector<QStringList>& paginas, const QString& pdf) {
    QPdfWriter escritor(pdf);
    escritor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(8, 10, 8, 10), QPageLayout::Millimeter));
    escritor.setResolution(1200);
    QPainter p(&escritor);
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSizeF(7);
    p.setFont(fuente);
    const double alto = p.fontMetrics().height();
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        if (i > 0) escritor.newPage();
        double y = alto;
        for (const QString& linea : paginas[i]) {
            p.drawText(QPointF(0, y), linea);
            y += alto;
        }
    }
    p.end();
}

}  // namespace

int main(int argc, char** argv) {
    const bench::EntornoPropio entorno;
    QApplication app(argc, argv);
    const int comprobantes = bench::Cantidad("QOLTA_BENCH_COMPROBANTES", 100000);
    ui::Guion base;  // a box nobody expected ends the run

    auto empresa = std::make_unique<Empresa>(comprobantes);
    const QString pdf = empresa->Pdf();
    const QString pdfBase = empresa->PdfBase();

    const char* pedidas = std::getenv("QOLTA_BENCH_VECES");
    const int veces = pedidas && *pedidas ? std::clamp(std::atoi(pedidas), 0, 100) : 3;

    // The first print is the program's warm run; its pages give the baseline its lines.
    const auto primera = std::chrono::steady_clock::now();
    double memoriaPrograma = CrecimientoMiB([&] { ImprimirLibro(pdf); });
    double picoPrograma = picoPaso;
    std::vector<double> programa, linea;
    if (veces == 0) programa.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - primera).count());
    const std::vector<QStringList> paginas = PaginasDe(pdf);
    const auto primeraBase = std::chrono::steady_clock::now();
    double memoriaBase = CrecimientoMiB([&] { DibujarBase(paginas, pdfBase); });
    if (veces == 0) linea.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - primeraBase).count());

    for (int vez = 0; vez < veces; ++vez) {
        auto inicio = std::chrono::steady_clock::now();
        memoriaPrograma = std::max(memoriaPrograma, CrecimientoMiB([&] { ImprimirLibro(pdf); }));
        picoPrograma = std::max(picoPrograma, picoPaso);
        programa.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        inicio = std::chrono::steady_clock::now();
        memoriaBase = std::max(memoriaBase, CrecimientoMiB([&] { DibujarBase(paginas, pdfBase); }));
        linea.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
    const double medianaPrograma = bench::Mediana(programa), medianaBase = bench::Mediana(linea);
    const double paginasN = double(paginas.size());
    std::printf("libro IVA compras definitivo de %d comprobantes: %zu páginas (%d corridas tras una de calentamiento)\n", comprobantes,
                paginas.size(), veces);
    std::printf("  programa: mínimo %.3f s, mediana %.3f s, %.1f páginas/s; memoria de la impresión %.1f MiB "
                "(pico del proceso mientras imprime %.1f MiB)\n",
                *std::min_element(programa.begin(), programa.end()), medianaPrograma, paginasN / medianaPrograma, memoriaPrograma,
                picoPrograma);
    std::printf("  QPainter sobre QPdfWriter: mínimo %.3f s, mediana %.3f s, %.1f páginas/s; memoria %.1f MiB\n",
                *std::min_element(linea.begin(), linea.end()), medianaBase, paginasN / medianaBase, memoriaBase);
    std::printf("  programa / QPainter: %.2f\n", medianaBase > 0 ? medianaPrograma / medianaBase : 0.0);
    if (const QByteArray guardar = qgetenv("QOLTA_BENCH_PDF"); !guardar.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(guardar));
        QFile::copy(pdf, QString::fromLocal8Bit(guardar));
    }
    empresa.reset();
    bench::InformarMemoria();
    return 0;
}
