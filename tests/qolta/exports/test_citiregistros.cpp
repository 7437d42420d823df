// The sales and purchase records of a CITI period, from vouchers stored the
// way the entry panel stores them: the four files byte for byte, the empty
// period, a voucher whose total cannot be read, and a voucher whose line is
// refused (no file at all).
#include "com/error.h"
#include "com/errors.h"
#include "exports/citi.h"
#include "exports/citiregistros.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/tiposdecomprobantesafip.h"
#include "ui/guion.h"
#include "vouchers/panelivacompras_guardar.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace qolta;

namespace {

const QString kCuitCliente = prueba::CuitValido(QStringLiteral("3071111111"));
const QString kCuitProveedor = prueba::CuitValido(QStringLiteral("3072222222"));
const QString kCuitMonotributo = prueba::CuitValido(QStringLiteral("2033333333"));

QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
}

// The expected bytes: each line given as its fields, in order; CR LF after each.
QByteArray Renglones(std::initializer_list<QStringList> renglones) {
    QByteArray bytes;
    for (const QStringList& campos : renglones) bytes += campos.join(QString()).toLatin1() + "\r\n";
    return bytes;
}

QString Ceros(int n) { return QString(n, QLatin1Char('0')); }
const QString Z = Ceros(15);
QString Nombre(const char* nombre) { return QString::fromLatin1(nombre).leftJustified(30, QLatin1Char(' ')); }
QString Id(const QString& cuit) { return Ceros(9) + cuit; }

// One amount row as typed: amount, account, type (0 NG, 1 EX, 2 RET, 4 PER, 6 PIV), VAT.
ImporteAGuardar Monto(double importe, const char* cuenta, std::int32_t tipo, double iva = 0) {
    return {importe, QLatin1String(cuenta), tipo, iva, 0};
}

class RegistrosCITI : public prueba::EmpresaEnVentana {
protected:
    void SetUp() override {
        EmpresaEnVentana::SetUp();
        ElegirEmpresa();
        // The supplier's CUIT was typed with dashes.
        const QString conGuiones = kCuitProveedor.left(2) + QLatin1Char('-') + kCuitProveedor.mid(2, 8) + QLatin1Char('-') +
                                   kCuitProveedor.right(1);
        Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES "
                                "(7,'Cliente Uno SA','%1',4,80)").arg(kCuitCliente));
        Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES "
                                "(8,'Consumidor Final',NULL,5,99)"));
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES "
                                "(5,'Proveedor SA','%1',4,80)").arg(conGuiones));
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES "
                                "(6,'Monotributo Uno','%1',6,80)").arg(kCuitMonotributo));
    }

    // Stores a voucher of the book through the routine the entry panel uses.
    void Guardar(bool compra, std::int32_t tipo, const char* numero, QDate fecha, std::int32_t contraparte,
                 std::vector<ImporteAGuardar> importes, double interno = 0, const char* periodo = "03-2024") {
        ComprobanteAGuardar c;
        c.compra = compra;
        c.idTipoComprobante = tipo;
        c.fecha = fecha;
        c.nroComprobante = QLatin1String(numero);
        c.idContraparte = contraparte;
        c.impuestoInterno = interno;
        c.idImpInterno = interno != 0 ? QStringLiteral("2") : QString();
        c.periodo = QLatin1String(periodo);
        c.importes = std::move(importes);
        GuardarComprobanteEnBase(c);
    }

    QString Prefijo() const { return carpeta.Ruta(QStringLiteral("202403_30")); }
    QString Archivo(const char* sufijo) const { return Prefijo() + QLatin1String(sufijo); }

    void ExportarVentas(const QString& periodo = QStringLiteral("03-2024")) {
        ventas.EstablecerUbicacion(Prefijo());
        alicuotasVentas.EstablecerUbicacion(Prefijo());
        qolta::ExportarVentas(periodo, tipos, ventas, alicuotasVentas);
        qolta::RegistroCITI::GuardarArchivos({&alicuotasVentas, &ventas});
    }
    void ExportarCompras(bool prorratear, const QString& periodo = QStringLiteral("03-2024")) {
        compras.EstablecerUbicacion(Prefijo());
        alicuotasCompras.EstablecerUbicacion(Prefijo());
        qolta::ExportarCompras(periodo, prorratear, tipos, compras, alicuotasCompras);
        qolta::RegistroCITI::GuardarArchivos({&alicuotasCompras, &compras});
    }

    TiposDeComprobantesAFIP tipos;
    CITIVentas ventas;
    CITIAlicuotasVentas alicuotasVentas;
    CITICompras compras;
    CITIAlicuotasCompras alicuotasCompras;
};

TEST_F(RegistrosCITI, VentasDelPeriodoByteAByte) {
    const auto marzo = [](int dia) { return QDate(2024, 3, dia); };
    // Stored out of date order: the files follow the dates.
    Guardar(false, 3, "A000100000011", marzo(6), 7, {Monto(100, "5", 0, 21)});  // credit note, stored negative
    Guardar(false, 1, "A000100000010", marzo(5), 7,
            {Monto(1000, "5", 0, 210), Monto(500, "5", 0, 52.5), Monto(200, "5", 0, 42), Monto(15, "5", 4)}, 10);
    Guardar(false, 1, "B000100001234/1240", marzo(7), 8, {Monto(1000, "5", 0, 210)});
    Guardar(false, 1, "A000100000012", marzo(8), 7, {Monto(300, "6", 1)});   // exempt only
    Guardar(false, 1, "A000100000013", marzo(9), 7, {Monto(50, "5", 4)});    // perceptions only
    Guardar(false, 1, "A000100000014", marzo(10), 7, {});                   // no amount: skipped
    // Two rows of one rate code, one of them a hair short of 21 %.
    Guardar(false, 1, "A000100000015", marzo(11), 7, {Monto(100, "5", 0, 21), Monto(10, "5", 0, 2.09)});
    Guardar(false, 1, "A000100000009", QDate(2024, 2, 28), 7, {Monto(10, "6", 1)}, 0, "02-2024");

    ExportarVentas();
    EXPECT_FALSE(ventas.SinMovimientos());
    const QString cliente = Id(kCuitCliente), uno = Nombre("Cliente Uno SA");
    const QString n10 = Ceros(18) + "10", n11 = Ceros(18) + "11", n12 = Ceros(18) + "12", n13 = Ceros(18) + "13",
                  n15 = Ceros(18) + "15";
    EXPECT_EQ(Contenido(Archivo("_CV_VENTAS_ALICUOTAS.txt")),
              Renglones({
                  // 21 % and 10.5 % in the order of their first rows; the two 21 % rows summed
                  {"001", "00001", n10, "000000000120000", "0005", "000000000025200"},
                  {"001", "00001", n10, "000000000050000", "0004", "000000000005250"},
                  {"003", "00001", n11, "000000000010000", "0005", "000000000002100"},
                  // a range carries its first number
                  {"006", "00001", Ceros(16) + "1234", "000000000100000", "0005", "000000000021000"},
                  {"001", "00001", n12, Z, "0003", Z},
                  {"001", "00001", n13, Z, "0003", Z},
                  {"001", "00001", n15, "000000000011000", "0005", "000000000002309"},
              }));
    EXPECT_EQ(Contenido(Archivo("_CV_VENTAS_CBTE.txt")),
              Renglones({
                  {"20240305", "001", "00001", n10, n10, "80", cliente, uno, "000000000202950", Z, Z, Z, Z,
                   "000000000001500", Z, "000000000001000", "PES", "0001000000", "2", " ", Z, "20240305"},
                  {"20240306", "003", "00001", n11, n11, "80", cliente, uno, "000000000012100", Z, Z, Z, Z, Z, Z, Z, "PES",
                   "0001000000", "1", " ", Z, "20240306"},
                  {"20240307", "006", "00001", Ceros(16) + "1234", Ceros(16) + "1240", "99", Ceros(20),
                   Nombre("Consumidor Final"), "000000000121000", Z, Z, Z, Z, Z, Z, Z, "PES", "0001000000", "1", " ", Z,
                   "20240307"},
                  {"20240308", "001", "00001", n12, n12, "80", cliente, uno, "000000000030000", Z, Z, "000000000030000", Z,
                   Z, Z, Z, "PES", "0001000000", "1", "E", Z, "20240308"},
                  {"20240309", "001", "00001", n13, n13, "80", cliente, uno, "000000000005000", Z, Z, Z, Z,
                   "000000000005000", Z, Z, "PES", "0001000000", "1", " ", Z, "20240309"},
                  {"20240311", "001", "00001", n15, n15, "80", cliente, uno, "000000000013309", Z, Z, Z, Z, Z, Z, Z, "PES",
                   "0001000000", "1", " ", Z, "20240311"},
              }));
}

TEST_F(RegistrosCITI, ComprasDelPeriodoByteAByte) {
    const auto marzo = [](int dia) { return QDate(2024, 3, dia); };
    Guardar(true, 1, "A000100000100", marzo(4), 5,
            {Monto(1000, "1", 0, 210), Monto(500, "2", 0, 105), Monto(100, "4", 1), Monto(30, "2", 2), Monto(20, "2", 6)}, 5);
    Guardar(true, 3, "A000100000101", marzo(5), 5, {Monto(200, "1", 0, 21)});  // credit note, stored negative
    Guardar(true, 1, "B000200000050", marzo(6), 6, {Monto(400, "4", 1)});      // letter B, no taxed row
    Guardar(true, 1, "A0003000077", marzo(7), 6, {Monto(150, "4", 1)});        // eleven characters, exempt only
    Guardar(true, 1, "A000100000102", marzo(8), 5, {});                       // no amount: skipped
    // Ten taxed rows at 21 %, each VAT rounded on its own row.
    const double netos[] = {1.10, 2.35, 3.33, 4.44, 5.55, 6.66, 7.77, 8.88, 9.99, 100};
    const double ivas[] = {0.23, 0.49, 0.70, 0.93, 1.17, 1.40, 1.63, 1.86, 2.10, 21};
    std::vector<ImporteAGuardar> diez;
    for (int i = 0; i < 10; ++i) diez.push_back(Monto(netos[i], "1", 0, ivas[i]));
    Guardar(true, 1, "A000100000103", marzo(9), 5, diez);
    // Three rates, 21 % twice.
    Guardar(true, 1, "A000100000104", marzo(10), 5,
            {Monto(1000, "1", 0, 210), Monto(200, "2", 0, 21), Monto(100, "2", 0, 27), Monto(500, "1", 0, 105)});

    const QString proveedor = Id(kCuitProveedor), mono = Id(kCuitMonotributo);
    const QString sa = Nombre("Proveedor SA"), uno = Nombre("Monotributo Uno");
    const QString n100 = Ceros(17) + "100", n101 = Ceros(17) + "101", n103 = Ceros(17) + "103", n104 = Ceros(17) + "104",
                  n50 = Ceros(18) + "50", n77 = Ceros(18) + "77";
    const QString sinDespacho(16, QLatin1Char(' ')), sinEmisor = Ceros(11), sinNombre(30, QLatin1Char(' '));
    for (const bool prorratear : {false, true}) {
        SCOPED_TRACE(prorratear);
        ExportarCompras(prorratear);
        EXPECT_FALSE(compras.SinMovimientos());
        EXPECT_EQ(Contenido(Archivo("_CV_COMPRAS_ALICUOTAS.txt")),
                  Renglones({
                      // one line per rate, its rows summed; the CUIT without its dashes
                      {"001", "00001", n100, "80", proveedor, "000000000150000", "0005", "000000000031500"},
                      {"003", "00001", n101, "80", proveedor, "000000000020000", "0004", "000000000002100"},
                      {"001", "00003", n77, "80", mono, Z, "0003", Z},
                      {"001", "00001", n103, "80", proveedor, "000000000015007", "0005", "000000000003151"},
                      // in the order each rate first occurs
                      {"001", "00001", n104, "80", proveedor, "000000000150000", "0005", "000000000031500"},
                      {"001", "00001", n104, "80", proveedor, "000000000020000", "0004", "000000000002100"},
                      {"001", "00001", n104, "80", proveedor, "000000000010000", "0006", "000000000002700"},
                  }));
        const auto credito = [&](const char* importe) { return prorratear ? Z : QLatin1String(importe); };
        EXPECT_EQ(Contenido(Archivo("_CV_COMPRAS_CBTE.txt")),
                  Renglones({
                      {"20240304", "001", "00001", n100, sinDespacho, "80", proveedor, sa, "000000000197000",
                       "000000000003000", "000000000010000", "000000000002000", Z, Z, Z, "000000000000500", "PES",
                       "0001000000", "1", " ", credito("000000000031500"), Z, sinEmisor, sinNombre, Z},
                      {"20240305", "003", "00001", n101, sinDespacho, "80", proveedor, sa, "000000000022100", Z, Z, Z, Z,
                       Z, Z, Z, "PES", "0001000000", "1", " ", credito("000000000002100"), Z, sinEmisor, sinNombre, Z},
                      // letter B without taxed rows: no exempt amount, no rate line
                      {"20240306", "006", "00002", n50, sinDespacho, "80", mono, uno, "000000000040000", Z, Z, Z, Z, Z,
                       Z, Z, "PES", "0001000000", "0", "N", Z, Z, sinEmisor, sinNombre, Z},
                      {"20240307", "001", "00003", n77, sinDespacho, "80", mono, uno, "000000000015000", Z,
                       "000000000015000", Z, Z, Z, Z, Z, "PES", "0001000000", "1", "N", Z, Z, sinEmisor, sinNombre, Z},
                      {"20240309", "001", "00001", n103, sinDespacho, "80", proveedor, sa, "000000000018158", Z, Z, Z, Z,
                       Z, Z, Z, "PES", "0001000000", "1", " ", credito("000000000003151"), Z, sinEmisor, sinNombre, Z},
                      {"20240310", "001", "00001", n104, sinDespacho, "80", proveedor, sa, "000000000216300", Z, Z, Z, Z,
                       Z, Z, Z, "PES", "0001000000", "3", " ", credito("000000000036300"), Z, sinEmisor, sinNombre, Z},
                  }));
    }
}

// The purchases whose voucher line states no rate line have none written,
// whatever their rows, and the filing goes through with the rest of the
// month: a monotributo supplier's invoice C is stored with a net-taxed row
// at VAT 0. The operation code follows the count written: "N" for none.
TEST_F(RegistrosCITI, ComprasQueNoDeclaranAlicuotas) {
    const struct {
        std::int32_t tipo;
        const char* numero;
        std::vector<ImporteAGuardar> importes;
        const char* codigo;
        const char* cantidad;
        const char* operacion;
        int renglonesDeAlicuota;
        const char* total;
    } casos[] = {
        {1, "C000400000077", {Monto(400, "1", 0)}, "011", "0", "N", 0, "000000000040000"},  // invoice C
        {4, "C000400000078", {Monto(250, "1", 0)}, "015", "0", "N", 0, "000000000025000"},  // receipt C
        {7, "C000400000079", {Monto(120, "1", 0), Monto(5, "2", 2)}, "083", "0", "N", 0, "000000000012500"},  // ticket
        {1, "B000200000051", {Monto(80, "4", 1)}, "006", "0", "N", 0, "000000000008000"},  // letter B, exempt only
        {3, "C000400000080", {Monto(90, "4", 1)}, "013", "0", "N", 0, "000000000009000"},  // credit note C, exempt only
        // still stated and written
        {3, "C000400000081", {Monto(60, "1", 0)}, "013", "1", " ", 1, "000000000006000"},  // credit note C, taxed
        {1, "A000100000082", {Monto(70, "4", 1)}, "001", "1", "N", 1, "000000000007000"},  // letter A, exempt only
        {1, "A000100000083", {Monto(100, "1", 0, 21)}, "001", "1", " ", 1, "000000000012100"},
    };
    int dia = 1;
    for (const auto& c : casos) Guardar(true, c.tipo, c.numero, QDate(2024, 3, dia++), 6, c.importes);

    ExportarCompras(false);
    const QList<QByteArray> lineas = Contenido(Archivo("_CV_COMPRAS_CBTE.txt")).split('\n');
    const QList<QByteArray> alicuotas = Contenido(Archivo("_CV_COMPRAS_ALICUOTAS.txt")).split('\n');
    ASSERT_EQ(lineas.size(), qsizetype(std::size(casos)) + 1);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.numero);
        const QByteArray& l = lineas[qsizetype(i)];
        EXPECT_EQ(l.mid(8, 3), c.codigo);
        EXPECT_EQ(l.mid(104, 15), c.total);
        EXPECT_EQ(l.mid(237, 1), c.cantidad);
        EXPECT_EQ(l.mid(238, 1), c.operacion);
        const QByteArray clave = l.mid(8, 28);  // type, point of sale, number
        EXPECT_EQ(std::count_if(alicuotas.begin(), alicuotas.end(), [&](const QByteArray& a) { return a.startsWith(clave); }),
                  c.renglonesDeAlicuota);
    }
}

// A sales range is read by its parts however it was stored: as typed
// ("57/59" after the point of sale) or with its first number in eight digits.
TEST_F(RegistrosCITI, RangoDeVentasPorSusPartes) {
    const struct {
        const char* guardado;
        const char* puntoVenta;
        const char* desde;
        const char* hasta;
    } casos[] = {
        {"B000357/59", "00003", "57", "59"},
        {"B000300000057/59", "00003", "57", "59"},
        {"B0003000057/59", "00003", "57", "59"},
        {"B000300000057/100", "00003", "57", "100"},
        {"B000100001234/1240", "00001", "1234", "1240"},
        {"B000200000060", "00002", "60", "60"},
    };
    int dia = 1;
    for (const auto& c : casos) Guardar(false, 1, c.guardado, QDate(2024, 3, dia++), 8, {Monto(100, "5", 0, 21)});

    ExportarVentas();
    const QList<QByteArray> lineas = Contenido(Archivo("_CV_VENTAS_CBTE.txt")).split('\n');
    const QList<QByteArray> alicuotas = Contenido(Archivo("_CV_VENTAS_ALICUOTAS.txt")).split('\n');
    ASSERT_EQ(lineas.size(), qsizetype(std::size(casos)) + 1);
    const auto veinte = [](const char* n) { return QString::fromLatin1(n).rightJustified(20, QLatin1Char('0')).toLatin1(); };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.guardado);
        const QByteArray& l = lineas[qsizetype(i)];
        EXPECT_EQ(l.mid(11, 5), c.puntoVenta);
        EXPECT_EQ(l.mid(16, 20), veinte(c.desde));
        EXPECT_EQ(l.mid(36, 20), veinte(c.hasta));
        // its rate line carries the first number
        EXPECT_EQ(alicuotas[qsizetype(i)].mid(3, 25), c.puntoVenta + veinte(c.desde));
    }
}

TEST_F(RegistrosCITI, PeriodoSinComprobantesDaArchivosVacios) {
    Guardar(false, 1, "A000100000010", QDate(2024, 3, 5), 7, {Monto(300, "6", 1)});
    Guardar(true, 1, "A000100000100", QDate(2024, 3, 5), 5, {Monto(300, "4", 1)});
    ExportarVentas(QStringLiteral("04-2024"));
    ExportarCompras(false, QStringLiteral("04-2024"));
    EXPECT_TRUE(ventas.SinMovimientos());
    EXPECT_TRUE(compras.SinMovimientos());
    for (const char* sufijo :
         {"_CV_VENTAS_CBTE.txt", "_CV_VENTAS_ALICUOTAS.txt", "_CV_COMPRAS_CBTE.txt", "_CV_COMPRAS_ALICUOTAS.txt"}) {
        SCOPED_TRACE(sufijo);
        EXPECT_TRUE(QFileInfo::exists(Archivo(sufijo)));
        EXPECT_EQ(Contenido(Archivo(sufijo)), QByteArray());
    }
}

// A customer who must be named by CUIT and has none: the step raises with
// the voucher and the field, and neither sales file is written.
TEST_F(RegistrosCITI, UnRenglonRechazadoNoDejaArchivos) {
    Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES "
                            "(9,'Sin Cuit SA',NULL,4,80)"));
    Guardar(false, 1, "A000100000010", QDate(2024, 3, 5), 7, {Monto(100, "5", 0, 21)});
    Guardar(false, 1, "A000100000011", QDate(2024, 3, 6), 9, {Monto(100, "5", 0, 21)});
    try {
        ExportarVentas();
        FAIL() << "no se rechazó el renglón";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::RenglonesRechazados);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("comprobante 001 00001-") + Ceros(18) + "11")) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QStringLiteral("NroIdentificacionComprador")));
    }
    EXPECT_FALSE(QFileInfo::exists(Archivo("_CV_VENTAS_CBTE.txt")));
    EXPECT_FALSE(QFileInfo::exists(Archivo("_CV_VENTAS_ALICUOTAS.txt")));
}

// A purchase voucher whose total cannot be read is reported and passed over;
// the others are exported.
TEST_F(RegistrosCITI, TotalIlegibleSaltaElComprobante) {
    Guardar(true, 1, "A000100000100", QDate(2024, 3, 4), 5, {Monto(300, "4", 1)});
    Guardar(true, 1, "A000100000101", QDate(2024, 3, 5), 5, {Monto(100, "4", 1)});
    Ejecutar(QStringLiteral("UPDATE ImportesCompras SET Importe='cien' WHERE Importe=100"));
    ui::Guion guion;
    guion.Aceptar();
    ExportarCompras(false);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    QFile registro(carpeta.Ruta(QStringLiteral("prog/Error.log")));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(registro.readAll()).contains(QStringLiteral("TotalComprobanteCompra")));
    const QByteArray lineas = Contenido(Archivo("_CV_COMPRAS_CBTE.txt"));
    EXPECT_EQ(lineas.count("\r\n"), 1);
    EXPECT_TRUE(lineas.contains(QByteArray(Ceros(17).toLatin1() + "100")));
}

// Vouchers go by date whatever order they were stored in, and each
// voucher's rate lines follow its amount rows in the order they were stored,
// a row added after another voucher's rows included (one rate each, so that
// each row makes its own line).
TEST_F(RegistrosCITI, AlicuotasEnElOrdenGuardadoDeCadaComprobante) {
    Guardar(true, 1, "A000100000002", QDate(2024, 3, 20), 5, {Monto(100, "1", 0, 21), Monto(200, "1", 0, 21)});
    Guardar(true, 1, "A000100000001", QDate(2024, 3, 10), 5, {Monto(300, "1", 0, 63)});
    Ejecutar(QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra) "
                            "SELECT 50,'1',13.5,0,'NG',IdFacturaCompra FROM FacturasCompras WHERE NroComprobante='A000100000002'"));
    ExportarCompras(false);
    QStringList netos;
    for (const QByteArray& l : Contenido(Archivo("_CV_COMPRAS_ALICUOTAS.txt")).split('\n'))
        if (!l.isEmpty()) netos << QString::fromLatin1(l.mid(50, 15));
    EXPECT_EQ(netos, QStringList({Ceros(10) + QStringLiteral("30000"), Ceros(10) + QStringLiteral("10000"),
                                  Ceros(10) + QStringLiteral("20000"), Ceros(11) + QStringLiteral("5000")}));
    const QByteArray cbte = Contenido(Archivo("_CV_COMPRAS_CBTE.txt"));
    EXPECT_LT(cbte.indexOf("00000000000000000001"), cbte.indexOf("00000000000000000002"));
}

}  // namespace

// A stored number is read by its parts whatever form the entry panel or the
// modification window gave it: the voucher line and its rate line carry the
// same point of sale and number.
TEST_F(RegistrosCITI, NumerosGuardadosDeCualquierFormaPorSusPartes) {
    const struct {
        bool compra;
        std::int32_t tipo;
        const char* guardado;
        const char* codigo;
        const char* puntoVenta;
        const char* numero;
    } casos[] = {
        {false, 8, "0001000123", "099", "00001", "123"},             // daily close typed without a letter
        {false, 8, "B00011000000", "099", "00001", "1000000"},       // its counter past six digits
        {false, 1, "a000100000002", "001", "00001", "2"},            // lower-case letter
        {false, 1, "A-1-5", "001", "00001", "5"},                    // dashes, no zeros
        {false, 1, " B 0002 00000010", "006", "00002", "10"},        // blanks
        {false, 1, "A00015", "001", "00001", "5"},                   // no zeros
        {true, 7, "000100001234", "083", "00001", "1234"},           // ticket without a letter
        {true, 66, "000100001235", "066", "00001", "1235"},          // dispatch without a letter
        {true, 1, "a-0003-77", "001", "00003", "77"},
        {true, 1, "A0003000077", "001", "00003", "77"},              // eleven characters
    };
    int dia = 1;
    for (const auto& c : casos)
        Guardar(c.compra, c.tipo, c.guardado, QDate(2024, 3, dia++), c.compra ? 5 : 7, {Monto(100, c.compra ? "1" : "5", 0, 21)});
    ExportarVentas();
    ExportarCompras(false);
    const QList<QByteArray> libros[2][2] = {
        {Contenido(Archivo("_CV_VENTAS_CBTE.txt")).split('\n'), Contenido(Archivo("_CV_VENTAS_ALICUOTAS.txt")).split('\n')},
        {Contenido(Archivo("_CV_COMPRAS_CBTE.txt")).split('\n'), Contenido(Archivo("_CV_COMPRAS_ALICUOTAS.txt")).split('\n')}};
    int renglon[2] = {0, 0}, alicuota[2] = {0, 0};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        const int libro = c.compra ? 1 : 0;
        const int i = renglon[libro]++;
        ASSERT_LT(i + 1, libros[libro][0].size());
        const QByteArray clave = QByteArray(c.codigo) + c.puntoVenta + QString::fromLatin1(c.numero).rightJustified(20, u'0').toLatin1();
        EXPECT_EQ(libros[libro][0][i].mid(8, 28), clave);
        // A purchase ticket (083) carries no rate line.
        if (QByteArray(c.codigo) != "083") EXPECT_EQ(libros[libro][1][alicuota[libro]++].left(28), clave);
    }
}

// A dispatch stored with its customs number has no point of sale and number
// of its own: both go as zeros and the customs number goes in its field
// (the one stored there first, when there is one).
TEST_F(RegistrosCITI, DespachoGuardadoConSuNumeroDeAduana) {
    Guardar(true, 66, "24001IC04000123X", QDate(2024, 3, 4), 5, {Monto(100, "1", 0, 21)});
    Guardar(true, 66, "24001-ic04-000124-y", QDate(2024, 3, 5), 5, {Monto(100, "1", 0, 21)});
    Ejecutar(QStringLiteral("UPDATE FacturasCompras SET NroDespachoImportacion='24001IC04000124Y' WHERE Fecha=#2024/03/05#"));
    ExportarCompras(false);
    const QList<QByteArray> lineas = Contenido(Archivo("_CV_COMPRAS_CBTE.txt")).split('\n');
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[0].mid(8, 44), "066" + Ceros(25).toLatin1() + "24001IC04000123X");
    EXPECT_EQ(lineas[1].mid(8, 44), "066" + Ceros(25).toLatin1() + "24001IC04000124Y");
}

// A number the files cannot carry refuses the period naming the voucher and
// what to correct; none of the four files is put in place.
TEST_F(RegistrosCITI, NumeroQueLosArchivosNoLlevanSeRechazaNombrandoElComprobante) {
    const struct {
        bool compra;
        std::int32_t tipo;
        const char* guardado;
        const char* motivo;
    } casos[] = {
        {false, 1, "A0001ABCDEFGH", "su número «A0001ABCDEFGH» no se lee como letra, punto de venta y número"},
        {false, 1, "A-123456-1", "su punto de venta 123456 tiene más de 5 cifras"},
        {false, 1, "24001IC04000123X", "su número «24001IC04000123X» es un número de despacho de importación, no de comprobante"},
        {true, 1, "A-0001-00x1", "su número «A-0001-00x1» no se lee como letra, punto de venta y número"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        Ejecutar(QStringLiteral("DELETE * FROM FacturasVentas"));
        Ejecutar(QStringLiteral("DELETE * FROM FacturasCompras"));
        Guardar(c.compra, 1, "A000100000010", QDate(2024, 3, 4), c.compra ? 5 : 7, {Monto(100, c.compra ? "1" : "5", 0, 21)});
        Guardar(c.compra, c.tipo, c.guardado, QDate(2024, 3, 5), c.compra ? 5 : 7, {Monto(100, c.compra ? "1" : "5", 0, 21)});
        try {
            c.compra ? ExportarCompras(false) : ExportarVentas();
            ADD_FAILURE() << "no se rechazó el comprobante";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), com::err::RenglonesRechazados);
            const QString libro = c.compra ? QStringLiteral("compras") : QStringLiteral("ventas");
            const QString d = e.Description();
            EXPECT_TRUE(d.contains(QStringLiteral("comprobante de %1 Factura %2 del 05/03/2024").arg(libro, QString::fromUtf8(c.guardado))))
                << d.toStdString();
            EXPECT_TRUE(d.contains(QString::fromUtf8(c.motivo))) << d.toStdString();
        }
        const char* sufijos[] = {"_CV_VENTAS_CBTE.txt", "_CV_VENTAS_ALICUOTAS.txt"};
        const char* sufijosCompras[] = {"_CV_COMPRAS_CBTE.txt", "_CV_COMPRAS_ALICUOTAS.txt"};
        for (const char* sufijo : c.compra ? sufijosCompras : sufijos) EXPECT_FALSE(QFileInfo::exists(Archivo(sufijo))) << sufijo;
    }
}

// A Z closing or ticket written without its point of sale ("B-000123", as
// the modification window takes it) goes into the files with the one point
// of sale the period's others of its type name (its supplier's, for
// purchases); beside several it refuses the period naming the voucher.
TEST_F(RegistrosCITI, CierreZSinPuntoDeVentaLlevaElDelPeriodo) {
    Guardar(false, 8, "B0001000122", QDate(2024, 3, 4), 8, {Monto(100, "5", 0, 21)});
    Guardar(false, 8, "B-000123", QDate(2024, 3, 5), 8, {Monto(100, "5", 0, 21)});
    // Another period's and another type's points of sale lend nothing.
    Guardar(false, 8, "B0002000010", QDate(2024, 2, 5), 8, {Monto(100, "5", 0, 21)}, 0, "02-2024");
    Guardar(false, 1, "B000300000001", QDate(2024, 3, 6), 8, {Monto(100, "5", 0, 21)});
    // A ticket of supplier 5 beside supplier 5's of 0004; supplier 6's are of 0009.
    Guardar(true, 7, "B000400000010", QDate(2024, 3, 4), 5, {Monto(100, "1", 0, 21)});
    Guardar(true, 7, "B-11", QDate(2024, 3, 5), 5, {Monto(100, "1", 0, 21)});
    Guardar(true, 7, "B000900000001", QDate(2024, 3, 6), 6, {Monto(100, "1", 0, 21)});
    ExportarVentas();
    ExportarCompras(false);
    const QList<QByteArray> ventasEscritas = Contenido(Archivo("_CV_VENTAS_CBTE.txt")).split('\n');
    ASSERT_EQ(ventasEscritas.size(), 4);
    EXPECT_EQ(ventasEscritas[1].left(36), "20240305099" + QByteArray("00001") + Ceros(17).toLatin1() + "123");
    const QList<QByteArray> comprasEscritas = Contenido(Archivo("_CV_COMPRAS_CBTE.txt")).split('\n');
    ASSERT_EQ(comprasEscritas.size(), 4);
    EXPECT_EQ(comprasEscritas[1].left(36), "20240305082" + QByteArray("00004") + Ceros(18).toLatin1() + "11");

    // Beside Z closings of 0001 and 0002 it could be of either.
    for (const bool compra : {false, true}) {
        SCOPED_TRACE(compra ? "compras" : "ventas");
        if (compra)
            Guardar(true, 7, "B000500000012", QDate(2024, 3, 7), 5, {Monto(100, "1", 0, 21)});
        else
            Guardar(false, 8, "B0002000124", QDate(2024, 3, 7), 8, {Monto(100, "5", 0, 21)});
        for (const char* sufijo : {"_CV_VENTAS_CBTE.txt", "_CV_VENTAS_ALICUOTAS.txt", "_CV_COMPRAS_CBTE.txt", "_CV_COMPRAS_ALICUOTAS.txt"})
            QFile::remove(Archivo(sufijo));
        try {
            compra ? ExportarCompras(false) : ExportarVentas();
            ADD_FAILURE() << "no se rechazó el comprobante";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), com::err::RenglonesRechazados);
            const QString d = e.Description();
            const QString numero = compra ? QStringLiteral("B-11") : QStringLiteral("B-000123");
            EXPECT_TRUE(d.contains(QStringLiteral(" %1 del 05/03/2024").arg(numero))) << d.toStdString();
            EXPECT_TRUE(d.contains(QStringLiteral("su número «%1» no lleva escrito su punto de venta, y los demás de su tipo%2 en el "
                                                  "período son de los puntos de venta %3")
                                       .arg(numero, compra ? QStringLiteral(" y su proveedor") : QString(),
                                            compra ? QStringLiteral("0004 y 0005") : QStringLiteral("0001 y 0002"))))
                << d.toStdString();
        }
        const QList<qolta::ProblemaCITI>& problemas = compra ? compras.Problemas() : ventas.Problemas();
        ASSERT_EQ(problemas.size(), 1);
        EXPECT_EQ(problemas.front().correccion, QStringLiteral("Corrija su número con «Modificar comprobante» en el libro de IVA %1")
                                                    .arg(compra ? QStringLiteral("compras") : QStringLiteral("ventas")));
        const char* sufijos[] = {"_CV_VENTAS_CBTE.txt", "_CV_VENTAS_ALICUOTAS.txt"};
        const char* sufijosCompras[] = {"_CV_COMPRAS_CBTE.txt", "_CV_COMPRAS_ALICUOTAS.txt"};
        for (const char* sufijo : compra ? sufijosCompras : sufijos) EXPECT_FALSE(QFileInfo::exists(Archivo(sufijo))) << sufijo;
    }
}

// A voucher whose customer or supplier another desk deleted is named; the
// files are not written as if it were not there, and the period is not
// "without movement".
TEST_F(RegistrosCITI, ComprobanteSinContraparteSeNombra) {
    Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES "
                            "(9,'Se Borra SA','%1',4,80)").arg(kCuitCliente));
    Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES "
                            "(9,'Se Borra SRL','%1',4,80)").arg(kCuitProveedor));
    for (bool compra : {false, true}) {
        SCOPED_TRACE(compra);
        Guardar(compra, 1, "A000100000010", QDate(2024, 3, 4), compra ? 5 : 7, {Monto(100, compra ? "1" : "5", 0, 21)});
        Guardar(compra, 1, "A000100000011", QDate(2024, 3, 5), 9, {Monto(100, compra ? "1" : "5", 0, 21)});
        Ejecutar(compra ? QStringLiteral("DELETE * FROM Proveedores WHERE idproveedor=9") : QStringLiteral("DELETE * FROM Clientes WHERE idcliente=9"));
        try {
            compra ? ExportarCompras(false) : ExportarVentas();
            ADD_FAILURE() << "no se nombró el comprobante";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), com::err::RenglonesRechazados);
            const QString d = e.Description();
            const QString quien = compra ? QStringLiteral("proveedor") : QStringLiteral("cliente");
            EXPECT_TRUE(d.contains(QStringLiteral("comprobante de %1 Factura A000100000011 del 05/03/2024")
                                       .arg(compra ? QStringLiteral("compras") : QStringLiteral("ventas"))))
                << d.toStdString();
            EXPECT_TRUE(d.contains(QStringLiteral("su %1 de código 9 ya no existe (fue borrado)").arg(quien))) << d.toStdString();
        }
        EXPECT_FALSE(compra ? compras.SinMovimientos() : ventas.SinMovimientos());
        EXPECT_FALSE(QFileInfo::exists(Archivo(compra ? "_CV_COMPRAS_CBTE.txt" : "_CV_VENTAS_CBTE.txt")));
    }
}
