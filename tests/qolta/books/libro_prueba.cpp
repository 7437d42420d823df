/*
 * Sets up the VAT book fixture on top of the company-window fixture and gives it helpers. SetUp
 * copies the report templates, switches the printer to recording only, makes the company current
 * and seeds its data; TearDown unloads both windows and restores the printer before the base
 * teardown. The helpers write vouchers through Sembrar, drive the book through Libro(), and lock
 * the company file from a second SQLite connection for as long as the returned handle lives.
 */
#include "qolta/books/libro_prueba.h"

#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "books/frminformes.h"
#include "books/frmlibroiva.h"
#include "printer/printer.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/ventana.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace prueba {

qolta::frmLibroIva& Libro() { return ui::Ventana<qolta::frmLibroIva>::Instancia(); }

void LibroIva::SetUp() {
    VentanaEmpresas::SetUp();
    // The book's templates in the program folder; printouts that go straight
    // to the printer are only recorded.
    const QDir plantillas(QStringLiteral(QOLTA_REPORTES_DIR));
    // QFile::copy leaves an existing file in place and returns false, so a template already in
    // reportes is kept; the results are not checked.
    for (const QString& nombre : plantillas.entryList({QStringLiteral("*.rep")}, QDir::Files))
        QFile::copy(plantillas.filePath(nombre), qolta::CarpetaPrograma() + QStringLiteral("/reportes/") + nombre);
    printer::Printer::Instance().SetDestinationRecordOnly();
    ElegirEmpresa();
    // A fatal failure here ends SetUp before any row is seeded, and gtest then skips the test
    // body.
    ASSERT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().PeriodoEmpresa(), QStringLiteral("03-2024"));
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA)",
            {"5,'Distribuidora Sur SA','30712345678',4", "6,'Juan Pérez','',5"});
    Sembrar("Clientes (idcliente,razonsocial,CUIT,PosicionIVA)", {"7,'Almacén Norte','20123456786',2"});
    // Rates of the template: 1 21%, 2 10,5%, 3 27%, 4 5%, 5 2,5%.
    Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)",
            {"'7','Insumos','Compra',2", "'8','Sin tasa','Compra',NULL", "'9','Al 5','Compra',4",
             "'10','Al 2,5','Compra',5", "'11','Al 27','Compra',3", "'12','Ventas al 27','Venta',3"});
}

void LibroIva::TearDown() {
    ui::Ventana<qolta::frmLibroIva>::Descargar();
    ui::Ventana<qolta::frmInformes>::Descargar();
    printer::Printer::Instance().SetDestinationDefault();
    VentanaEmpresas::TearDown();
}

void LibroIva::Cabecera(bool compra, const char* valores) {
    // Both tables take the same eight values in the same order, and only the table and counterpart
    // column differ. So a string such as 1,1,#2024/03/02#,'A000100000001',8,0,0,'03-2024' fits
    // either book.
    Sembrar(compra ? "FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,"
                     "IvaPercepcion,Periodo)"
                   : "FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,ImpuestoInterno,"
                     "IvaPercepcion,Periodo)",
            {valores});
}

void LibroIva::FilasDeImportes(bool compra, std::initializer_list<const char*> filas) {
    // Each string is one row of six values, and the last is its header's id. So
    // 1000.1,'13',210.02,0,'NG',1 is a net taxed row of voucher 1 on account 13.
    Sembrar(compra ? "ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra)"
                   : "ImportesVentas (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaVenta)",
            filas);
}

void LibroIva::Mostrar(int tipo, bool discriminar) {
    ui::Guion guion;
    Libro().TipoDeInforme(tipo);
    Libro().DiscriminarIVAenColumnas(discriminar);
    Libro().MostrarInforme();
}

void LibroIva::ListadoPorCuenta(const QString& imputacion) {
    qolta::frmLibroIva& f = Libro();
    f.TipoDeInforme(5);
    f.FechaInicial(QStringLiteral("03/2024"));
    f.FechaFinal(QStringLiteral("03/2024"));
    f.FormatearDatosFrame();
    f.ImputacionMostrar(imputacion);
    ado::Recordset comprobantes, importes;
    comprobantes.SetCursorLocation(ado::adUseClient);
    comprobantes.Open(QStringLiteral("SELECT FacturasCompras.*,razonsocial,cuit,posicionIVA FROM Proveedores INNER JOIN FacturasCompras "
                                     "ON Proveedores.IdProveedor = FacturasCompras.IdProveedor WHERE Periodo = '03-2024' ORDER BY fecha"),
                      qolta::adocntEmpresaActual(), ado::adOpenStatic, ado::adLockReadOnly);
    importes.SetCursorLocation(ado::adUseClient);
    // Gives one row per voucher and amount type, with retentions and perceptions left out. For
    // example, voucher 11 with rows NG 123456.78 (VAT 12962.96) and EX 50 gives (123456.78,
    // 12962.96, NG, 11) and (50, 0, EX, 11).
    importes.Open(QStringLiteral("SELECT SUM(importe),SUM(ValorIVAInscr),tipoImporte,idFacturaCompra FROM ImportesCompras "
                                 "WHERE TipoImporte NOT IN ('RET','PER') GROUP BY idFacturaCompra,tipoImporte"),
                  qolta::adocntEmpresaActual(), ado::adOpenStatic, ado::adLockReadOnly);
    f.LlenarGrillaConComprobantes(comprobantes, importes);
}

std::shared_ptr<void> LibroIva::ArchivoBloqueado() {
    struct Bloqueo {
        sqlite3* db = nullptr;
        // Captured when make_shared builds the lock, before SetCommandTimeout(0) below, so the
        // destructor puts back the timeout in force before the call.
        int espera = qolta::adocntEmpresaActual().CommandTimeout();
        ~Bloqueo() {
            // Closing the connection ends the exclusive transaction it holds.
            sqlite3_close(db);
            qolta::adocntEmpresaActual().SetCommandTimeout(espera);
        }
    };
    // Returned as shared_ptr<void>, which still runs ~Bloqueo when the last copy goes, so the
    // caller scopes the lock by holding the handle.
    auto bloqueo = std::make_shared<Bloqueo>();
    const QString archivo = Base(CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb"));
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(archivo).constData(), &bloqueo->db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(bloqueo->db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    qolta::adocntEmpresaActual().SetCommandTimeout(0);
    return bloqueo;
}

}  // namespace prueba
