// The purchases VAT book of one period: 100,000 vouchers (or as many as
// QOLTA_BENCH_COMPROBANTES says) of three amount rows each (net at 21%, net
// at 10,5%, exempt). Times the book window's queries and
// the fill of both grids (single VAT column, then VAT by rate) against the same
// two statements run on raw sqlite3 (prepared, stepped, every column read), and
// prints the ratio. Then prints the book to PDF through the report template and
// the preview, and gives pages per second, and the peak resident memory:
// of the book on screen (both grids filled once), with the bytes a voucher
// that it takes above the program's resident memory before it, after the
// comparison (the raw statements run while a grid holds the book), and of
// the whole run.
//
// The company is the one the book tests make current in the main window
// (open period 03-2024); its vouchers are written with raw prepared statements
// in one transaction, which is not what is measured.
#include "ado/connection.h"
#include "ado/funciones.h"
#include "ado/jetsql.h"
#include "app/frmprincipal.h"
#include "com/memoria.h"
#include "books/frmlibroiva.h"
#include "grid/grilla.h"
#include "printer/document.h"
#include "report/reportengine.h"
#include "shell/consultasql.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "qolta/books/libro_prueba.h"
#include "support/fixtures.h"

#define SQLITE_HAS_CODEC 1
#include "base_bench.h"
#include "comparar.h"

#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The number of vouchers of the book, from QOLTA_BENCH_COMPROBANTES.
int comprobantesLibro = 100000;

void Fallar(const char* que) {
    std::fprintf(stderr, "bench_libro: %s\n", que);
    std::exit(1);
}

double Desde(std::chrono::steady_clock::time_point inicio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// The book tests' company, made current in the main window, with the given
// number of purchase vouchers of the open period.
class Empresa : public prueba::LibroIva {
public:
    explicit Empresa(int comprobantes) {
        SetUp();
        if (::testing::Test::HasFatalFailure()) Fallar("no company");
        Sembrar(comprobantes);
    }
    ~Empresa() override { TearDown(); }
    QString Archivo() const { return Base(prueba::CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb")); }
    QString Pdf() const { return carpeta.Ruta(QStringLiteral("libro.pdf")); }

private:
    void TestBody() override {}

    void Sembrar(int comprobantes) {
        const QString error = bench::SembrarComprasDeMarzo(Archivo(), comprobantes);
        if (!error.isEmpty()) Fallar(qPrintable(error));
    }
};

std::unique_ptr<Empresa> empresa;

// The two statements the purchases book runs, as Jet text (the same text the
// window builds for kind 3 of the open period).
QString ConsultaComprobantes(const QString& periodo) {
    return QStringLiteral("SELECT FacturasCompras.*,razonsocial,cuit,posicionIVA FROM Proveedores INNER JOIN FacturasCompras "
                          "ON Proveedores.IdProveedor = FacturasCompras.IdProveedor WHERE periodo like %1 ORDER BY fecha")
        .arg(qolta::TextoSQL(periodo));
}
QString ConsultaImportes(const QString& periodo) {
    return QStringLiteral("SELECT SUM(importe),SUM(ValorIVAInscr),tipoImporte,ImportesCompras.idFacturaCompra,alicuota "
                          "FROM ((ImportesCompras INNER JOIN FacturasCompras ON ImportesCompras.idFacturaCompra=FacturasCompras.idFacturaCompra) "
                          "INNER JOIN cuentasimputacion ON ImportesCompras.idImputacion=cuentasImputacion.idCuenta) "
                          "LEFT JOIN tasas ON cuentasImputacion.idtasa = Tasas.idtasa "
                          " WHERE periodo like %1 GROUP BY ImportesCompras.idFacturaCompra,tipoImporte,alicuota")
        .arg(qolta::TextoSQL(periodo));
}

void Mostrar(bool discriminar) {
    ui::Guion guion;  // a box would be a fault: the book has vouchers
    qolta::frmLibroIva& libro = prueba::Libro();
    libro.TipoDeInforme(3);
    libro.DiscriminarIVAenColumnas(discriminar);
    libro.MostrarInforme();
}

// Every row of the Jet statement read raw; the run stops when it fails.
std::int64_t Leer(sqlite3* db, const QString& jet) {
    const std::int64_t filas = bench::LeerTodo(db, jet);
    if (filas < 0) Fallar(sqlite3_errmsg(db));
    return filas;
}

// The book shown twice (single VAT column, then VAT by rate) against both its
// statements read raw twice, as both grids run both.
void CompararLibro() {
    prueba::Libro();  // the window loaded before the timing: the book is what is measured
    const QString periodo = prueba::Libro().PeriodoInforme();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(empresa->Archivo()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::detail::RegisterJetFunctions(db);
    std::vector<double> columna, discriminado;
    auto libro = [&] {
        auto inicio = std::chrono::steady_clock::now();
        Mostrar(false);
        columna.push_back(Desde(inicio));
        if (prueba::Libro().GrillaActiva().DataRowCount() != comprobantesLibro) Fallar("the book does not show every voucher");
        inicio = std::chrono::steady_clock::now();
        Mostrar(true);
        discriminado.push_back(Desde(inicio));
        if (prueba::Libro().GrillaActiva().DataRowCount() != comprobantesLibro) Fallar("the book does not show every voucher");
    };
    auto crudo = [&] {
        for (int vez = 0; vez < 2; ++vez) {
            if (Leer(db, ConsultaComprobantes(periodo)) != comprobantesLibro ||
                Leer(db, ConsultaImportes(periodo)) != 3LL * comprobantesLibro)
                Fallar("the raw query missed rows");
        }
    };
    const auto r = bench::Comparar(5, {{"libro", libro}, {"consultas crudas", crudo}});
    sqlite3_close(db);
    columna.erase(columna.begin());  // the warm-up
    discriminado.erase(discriminado.begin());
    bench::Informar(qPrintable(QStringLiteral("libro de %1 comprobantes").arg(comprobantesLibro)), r);
    std::printf("  columna única %.3f s, por alícuota %.3f s (medianas)\n", bench::Mediana(columna), bench::Mediana(discriminado));
}

// Printed once from the preview into a PDF; no folios taken.
void ImprimirLibro() {
    Mostrar(false);
    ui::Guion guion;
    guion.VistaPrevia(prueba::ImprimirEnPdf(empresa->Pdf()));
    const auto inicio = std::chrono::steady_clock::now();
    prueba::Libro().tlb_ButtonClick(3);
    const double segundos = Desde(inicio);
    const int paginas = ui::Ventana<qolta::frmPrincipal>::Instancia().reporte().LastDocument().PageCount();
    if (paginas < 1 || !QFile::exists(empresa->Pdf())) Fallar("nothing printed");
    std::printf("impresión a PDF de un libro de %d comprobantes: %d páginas en %.3f s, %.1f páginas/s\n", comprobantesLibro, paginas,
                segundos, paginas / segundos);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::EntornoPropio entorno;
    QApplication app(argc, argv);
    comprobantesLibro = bench::Cantidad("QOLTA_BENCH_COMPROBANTES", 100000);
    ui::Guion base;  // a box nobody expected ends the run

    empresa = std::make_unique<Empresa>(comprobantesLibro);
    // The book's own peak: both grids shown once, before the raw statements
    // run beside a full grid. Its cost is measured from the resident memory
    // of the program with the window loaded and the memory kept from the
    // seeding handed back.
    prueba::Libro();
    com::DevolverMemoriaLiberada();
    const double antes = bench::MemoriaResidenteMiB();
    const bool picoPropio = bench::ReiniciarPicoDeMemoria();
    Mostrar(false);
    Mostrar(true);
    std::printf("memoria residente máxima del libro en pantalla: %.1f MiB\n", bench::MemoriaMaximaMiB());
    if (picoPropio && antes > 0) {
        const double pico = bench::PicoDeMemoriaMiB();
        std::printf("libro en pantalla: base %.1f MiB, pico %.1f MiB, %.0f bytes por comprobante sobre la base\n", antes, pico,
                    (pico - antes) * 1024.0 * 1024.0 / comprobantesLibro);
    } else {
        std::printf("libro en pantalla: el pico propio no se puede medir en este sistema\n");
    }
    CompararLibro();
    std::printf("memoria residente máxima con las consultas crudas: %.1f MiB\n", bench::MemoriaMaximaMiB());
    ImprimirLibro();
    empresa.reset();
    bench::InformarMemoria();
    return 0;
}
