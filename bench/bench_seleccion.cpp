// Selecting a company in the main window (double click on its row: the
// master record, the trial open, the open and the company schema steps)
// against a plain open of its file plus the read of its schema, on a company
// of 10,000 purchase vouchers and on one of 5,000,000 (or as many as
// QOLTA_BENCH_COMPROBANTES says), each warm and with the file dropped from
// the page cache before every run (cold). Prints the medians, the ratio to
// the plain open, the large company's selection over the small one's, and
// the peak resident memory.
//
// The large company is about 1 GB: it is generated once into the folder
// QOLTA_BENCH_CARPETA (default /tmp/qolta_bench_seleccion) and reused by
// later runs; delete the folder when done.
#include "ado/connection.h"
#include "ado/funciones.h"
#include "app/frmprincipal.h"
#include "comparar.h"
#include "carpeta_programa.h"
#include "sembrado.h"
#include "grid/grilla.h"
#include "settings/settings.h"
#include "shell/esquema.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/ventana.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kChica = 10000;

[[noreturn]] void Fallar(const char* que) {
    std::fprintf(stderr, "bench_seleccion: %s\n", que);
    std::exit(1);
}

sqlite3* AbrirCrudo(const QString& ruta, const QString& clave) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Fallar("cannot open a file");
    const QByteArray k = clave.toUtf8();
    if (!k.isEmpty()) sqlite3_key(db, k.constData(), int(k.size()));
    return db;
}

// The company's file from the template, with `comprobantes` purchase vouchers
// of three amount rows each in the open period 03-2024 and the suppliers and
// accounts they name, so the program can show its book. Written raw in one
// transaction: not what is measured.
void CrearEmpresa(const QString& ruta, const QString& clave, int comprobantes) {
    QFile::remove(ruta);
    qolta::esquema::CrearPlantilla(ruta, clave);
    sqlite3* db = AbrirCrudo(ruta, clave);
    ado::detail::RegisterJetFunctions(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const char* sql : {"INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA) VALUES (5,'Distribuidora Sur SA','30712345678',4)",
                            "INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA) VALUES (6,'Juan Pérez','',5)",
                            "INSERT OR IGNORE INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('7','Insumos','Compra',2)"})
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fallar(sqlite3_errmsg(db));
    if (!bench::InsertarComprasDeMarzo(db, comprobantes)) Fallar(sqlite3_errmsg(db));
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) Fallar(sqlite3_errmsg(db));
    sqlite3_close(db);
}

// The vouchers a company file holds; -1 when it cannot be read.
long long Comprobantes(const QString& ruta, const QString& clave) {
    if (!QFileInfo::exists(ruta)) return -1;
    sqlite3* db = AbrirCrudo(ruta, clave);
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db, "SELECT max(IdFacturaCompra) FROM FacturasCompras", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// The page cache forgets the file: the next read of it comes from the disk.
void OlvidarEnCache(const QString& ruta) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fallar("cannot open a file to drop it from the cache");
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The baseline: the file opened as the engine opens it, and its schema read.
void AbrirYLeerEsquema(const QString& ruta, const QString& clave) {
    sqlite3* db = AbrirCrudo(ruta, clave);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK) Fallar(sqlite3_errmsg(db));
    int filas = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ++filas;
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (filas == 0) Fallar("no schema read");
}

// A program folder whose master lists the two companies; the company files
// kept from an earlier run when they hold what is asked.
class Instalacion {
public:
    Instalacion(const QString& carpeta, int grande) : programa_(carpeta + QStringLiteral("/prog")) {
        clave_ = qolta::esquema::ClaveBD();
        QDir().mkpath(programa_ + QStringLiteral("/bases"));
        const QString maestra = programa_ + QStringLiteral("/empresas.mdb");
        QFile::remove(maestra);
        QFile::remove(programa_ + QStringLiteral("/QOLTA.mdb"));
        qolta::esquema::CrearMaestra(maestra, clave_);
        qolta::esquema::CrearPlantilla(programa_ + QStringLiteral("/QOLTA.mdb"), clave_);
        ado::Connection cn;
        cn.Properties()(QLatin1String(ado::kPasswordProperty)).SetValue(clave_);
        cn.Open(maestra);
        const int cantidades[] = {kChica, grande};
        for (int i = 0; i < 2; ++i) {
            const QString cuit = bench::CuitValido(i + 1);
            cn.Execute(QStringLiteral("INSERT INTO Empresas VALUES (%1,'Empresa %2 SA','Calle 1','5000',21,10.5,3,4,'03-2024','%3','',"
                                      "False,7,9,'','','%3.mdb')")
                           .arg(i + 1)
                           .arg(cantidades[i])
                           .arg(cuit));
            archivos_[i] = programa_ + QStringLiteral("/bases/") + cuit + QStringLiteral(".mdb");
            if (Comprobantes(archivos_[i], clave_) != cantidades[i]) {
                std::printf("generando la empresa de %d comprobantes...\n", cantidades[i]);
                std::fflush(stdout);
                CrearEmpresa(archivos_[i], clave_, cantidades[i]);
            }
        }
        cn.Close();
    }

    void Usar() const {
        bench::UsarCarpetaPrograma(programa_);
    }
    const QString& Archivo(int i) const { return archivos_[i]; }
    const QString& Clave() const { return clave_; }

private:
    QString programa_;
    QString clave_;
    QString archivos_[2];
};

// The double click on the company's row (code 1 or 2) of the loaded main
// window; the run stops unless the company became current with its file open.
void Elegir(int codigo) {
    qolta::frmPrincipal& p = ui::Ventana<qolta::frmPrincipal>::Instancia();
    for (int fila = 1; fila <= p.grdEmpresas().DataRowCount(); ++fila) {
        if (p.grdEmpresas().CellAt(fila, 1).Value().ToText() != QString::number(codigo)) continue;
        p.grdEmpresas().SetRow(fila);
        p.grdEmpresas_DblClick();
        if (p.CodigoEmpresa() != codigo || qolta::adocntEmpresaActual().State() != ado::adStateOpen)
            Fallar("the company did not become current");
        return;
    }
    Fallar("no such company in the grid");
}

}  // namespace

int main(int argc, char** argv) {
    const bench::EntornoPropio entorno;
    QApplication app(argc, argv);
    const int grande = bench::Cantidad("QOLTA_BENCH_COMPROBANTES", 5000000);
    const QByteArray carpeta = qgetenv("QOLTA_BENCH_CARPETA").isEmpty() ? QByteArray("/tmp/qolta_bench_seleccion")
                                                                         : qgetenv("QOLTA_BENCH_CARPETA");
    const Instalacion inst(QString::fromLocal8Bit(carpeta), grande);
    inst.Usar();
    ui::Guion base;  // a box nobody expected ends the run
    ui::Ventana<qolta::frmPrincipal>::Instancia();

    const int cantidades[] = {kChica, grande};
    double medianas[2][2] = {};  // [company][cold]
    for (int frio = 0; frio < 2; ++frio) {
        for (int i = 0; i < 2; ++i) {
            const QString& archivo = inst.Archivo(i);
            const auto olvidar = [&] {
                if (frio) OlvidarEnCache(archivo);
            };
            const auto r = bench::Comparar(bench::Cantidad("QOLTA_BENCH_VECES", 21), {{"selección", [&] { Elegir(i + 1); }, olvidar},
                                               {"apertura y esquema", [&] { AbrirYLeerEsquema(archivo, inst.Clave()); }, olvidar}});
            medianas[i][frio] = r[0].mediana;
            bench::Informar(qPrintable(QStringLiteral("empresa de %1 comprobantes (%2 MiB), %3")
                                           .arg(cantidades[i])
                                           .arg(QFileInfo(archivo).size() / 1048576)
                                           .arg(frio ? QStringLiteral("en frío") : QStringLiteral("con el archivo en caché"))),
                            r);
        }
        std::printf("selección de %d / de %d comprobantes (%s): %.2f\n", grande, kChica, frio ? "en frío" : "en caché",
                    medianas[1][frio] / medianas[0][frio]);
    }
    {
        ui::Guion salir;
        salir.Responder(ui::vbYes);
        ui::Ventana<qolta::frmPrincipal>::Descargar();
    }
    bench::InformarMemoria();
    return 0;
}
