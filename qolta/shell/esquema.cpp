/*
 * Builds the program's Jet database files: the statements that create a company database (tables,
 * indexes and fixed rows) and the master database, each run in one transaction, with a file whose
 * build fails removed again. It also adds the period and company indexes to existing files that
 * lack them. It finds the database password in the environment variable QOLTA_CLAVE_BD or in the
 * settings file, and blanks the variable's bytes from the process environment once taken. The
 * document-type list here is shared with the schema step of DocumentoID.
 */
#include "shell/esquema.h"

#include "shell/codigosdados.h"

#include "ado/catalog.h"
#include "ado/connection.h"
#include "com/error.h"
#include "settings/settings.h"

#include <QFile>

#include <cstring>
#include <optional>
#include <vector>

#include <unistd.h>

namespace qolta::esquema {
namespace {

// Quotes a value as an SQL text literal, doubling each single quote inside: O'Hara becomes
// 'O''Hara'. Only the fixed rows of this file pass through it.
QString Texto(const QString& s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }

// VAT positions: the same rows in the master and in every company database.
QStringList TiposDeIVA() {
    // The CREATE comes first in the list, so the six inserts after it find the table when the list
    // runs in order; SentenciasEmpresa and SentenciasMaestra both splice the whole list in.
    QStringList s{QStringLiteral("CREATE TABLE TiposDeIVA (idIVA INTEGER PRIMARY KEY, descripcion TEXT(50))")};
    const std::pair<int, const char*> filas[] = {
        {1, "Exento"},  {2, "Consumidor Final"},           {3, "Responsable No Inscripto"},
        {4, "Responsable Inscripto"}, {5, "No Responsable"}, {6, "Monotributista"},
    };
    for (const auto& [id, nombre] : filas)
        s << QStringLiteral("INSERT INTO TiposDeIVA (idIVA,descripcion) VALUES (%1,%2)").arg(id).arg(Texto(QString::fromUtf8(nombre)));
    return s;
}

// Runs the statements in list order in one transaction on cn; Commit is reached only after the
// last one, so an exception from any statement leaves before it and passes on to the caller.
void Ejecutar(ado::Connection& cn, const QStringList& sentencias) {
    ado::Transaccion t(cn);
    for (const QString& s : sentencias) cn.Execute(s);
    t.Commit();
}

// A file left half-built would later open as a database without its tables.
void CrearArchivo(const QString& ruta, const QString& clave, void (*construir)(ado::Connection&)) {
    // Create makes the file at ruta with the Jet provider and the password clave, and leaves the
    // catalogue's connection open for the builder to fill.
    adox::Catalog cat;
    cat.Create(ado::BuildConnectionString(QLatin1String(ado::kJetProvider), ruta, clave));
    try {
        construir(cat.ActiveConnection());
        cat.ActiveConnection().Close();
    } catch (...) {
        // Any exception, not only com::Error, lands here: the connection is closed first, then the
        // file is removed through its local path, and the same exception is rethrown.
        if (cat.ActiveConnection().State() == ado::adStateOpen) cat.ActiveConnection().Close();
        QFile::remove(ado::LocalPath(ruta));
        throw;
    }
}

// The password the environment held at start, once taken out of it.
std::optional<QString>& ClaveTomada() {
    // Empty until TomarClaveDelEntorno finds the variable; a function-local static, made on first
    // use.
    static std::optional<QString> clave;
    return clave;
}

}  // namespace

// Acts only when the variable is set. The value is copied into ClaveTomada before the environment
// is touched, because the blanking below destroys the bytes it is read from.
void TomarClaveDelEntorno() {
    if (!qEnvironmentVariableIsSet("QOLTA_CLAVE_BD")) return;
    ClaveTomada() = qEnvironmentVariable("QOLTA_CLAVE_BD");
    // The bytes the process started with stay readable in its memory (and in
    // /proc) after an unset: they are blanked first.
    static constexpr char kNombre[] = "QOLTA_CLAVE_BD=";
    // Walks the raw environ array. The prefix length is sizeof kNombre - 1, which is 15 characters
    // without the terminating zero. For an entry "QOLTA_CLAVE_BD=abc" only the three characters
    // after '=' are zeroed, and the name stays for qunsetenv.
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, kNombre, sizeof kNombre - 1) == 0)
            for (char* c = *e + sizeof kNombre - 1; *c; ++c) *c = '\0';
    qunsetenv("QOLTA_CLAVE_BD");
}

// Precedence: a variable set now, then the one taken at start, then ClaveBD in section Base of the
// QOLTA settings. The variable is tested first because TomarClaveDelEntorno unsets it, so a set
// variable seen here was either set after that call or the call never ran.
QString ClaveBD() {
    if (qEnvironmentVariableIsSet("QOLTA_CLAVE_BD")) return qEnvironmentVariable("QOLTA_CLAVE_BD");
    if (ClaveTomada()) return *ClaveTomada();
    return settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("ClaveBD"));
}

// Names the same source that ClaveBD reads from, using the same tests in the same order.
QString OrigenClaveBD() {
    if (qEnvironmentVariableIsSet("QOLTA_CLAVE_BD") || ClaveTomada()) return QStringLiteral("la variable de entorno QOLTA_CLAVE_BD");
    return QStringLiteral("la clave \"ClaveBD\" de la sección [Base] del archivo ") + settings::SettingsFile(QStringLiteral("QOLTA"));
}

// Built once on first call and shared by SentenciasEmpresa and DocumentoID::AgregarValoresTabla,
// so a new company database and one completed by that step get the same 38 rows. The ids are
// unique but not in order (30 and 88 come last); the step tests each id on its own, so the order
// changes nothing there.
const std::vector<std::pair<int, QString>>& TiposDeDocumento() {
    static const std::vector<std::pair<int, QString>> filas = {
        {0, QStringLiteral("CI Policía Federal")},
        {1, QStringLiteral("CI Buenos Aires")},
        {2, QStringLiteral("CI Catamarca")},
        {3, QStringLiteral("CI Córdoba")},
        {4, QStringLiteral("CI CI Corrientes")},
        {5, QStringLiteral("CI Entre Ríos")},
        {6, QStringLiteral("CI Jujuy")},
        {7, QStringLiteral("CI Mendoza")},
        {8, QStringLiteral("CI La Rioja")},
        {9, QStringLiteral("CI Salta")},
        {10, QStringLiteral("CI San Juan")},
        {11, QStringLiteral("CI San Luis")},
        {12, QStringLiteral("CI Santa Fe")},
        {13, QStringLiteral("CI Santiago del Estero")},
        {14, QStringLiteral("CI Tucumán")},
        {16, QStringLiteral("CI Chaco")},
        {17, QStringLiteral("CI Chubut")},
        {18, QStringLiteral("CI Formosa")},
        {19, QStringLiteral("CI Misiones")},
        {20, QStringLiteral("CI Neuquén")},
        {21, QStringLiteral("CI La Pampa")},
        {22, QStringLiteral("CI Río Negro")},
        {23, QStringLiteral("CI Santa Cruz")},
        {24, QStringLiteral("CI Tierra del Fuego")},
        {80, QStringLiteral("CUIT")},
        {86, QStringLiteral("CUIL")},
        {87, QStringLiteral("CDI")},
        {89, QStringLiteral("LE")},
        {90, QStringLiteral("LC")},
        {91, QStringLiteral("CI extranjera")},
        {92, QStringLiteral("en trámite")},
        {93, QStringLiteral("Acta nacimiento")},
        {94, QStringLiteral("Pasaporte")},
        {95, QStringLiteral("CI Bs. As. RNP")},
        {96, QStringLiteral("DNI")},
        {99, QStringLiteral("Sin identificar/venta global diaria")},
        {30, QStringLiteral("Certificado de Migración")},
        {88, QStringLiteral("Usado por Anses para Padrón")},
    };
    return filas;
}

namespace {

// A period's vouchers in the order the books print them (the key ends every
// index): a book's printout reads them in order without sorting a whole
// period. The period is in binary order, so that only the printouts, which
// ask for it by a binary equality, use these indexes; every other statement
// keeps the one-column period index, which reads a period's vouchers and
// their amounts in the order they were saved.
struct IndicePeriodo {
    const char* nombre;
    const char* tabla;
    // Pasted into the statement as written, COLLATE BINARY included.
    const char* columnas;
};
// Two indexes, one per voucher header table. IndicesDePeriodo and AgregarIndicesDePeriodo both
// walk this array, so an entry added here reaches new and existing files alike.
constexpr IndicePeriodo kIndicesDePeriodo[] = {
    {"FacturasComprasLibro", "FacturasCompras", "Periodo COLLATE BINARY, Fecha"},
    {"FacturasVentasLibro", "FacturasVentas", "Periodo COLLATE BINARY, Fecha, NroComprobante"},
};

// For the first entry this gives CREATE INDEX FacturasComprasLibro ON FacturasCompras (Periodo
// COLLATE BINARY, Fecha).
QString SentenciaIndice(const IndicePeriodo& i) {
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(QLatin1String(i.nombre), QLatin1String(i.tabla), QLatin1String(i.columnas));
}

QStringList IndicesDePeriodo() {
    QStringList s;
    for (const IndicePeriodo& i : kIndicesDePeriodo) s << SentenciaIndice(i);
    return s;
}

}  // namespace

// Saves the connection's command timeout and sets it to 0 for this object's lifetime.
SinEspera::SinEspera(ado::Connection& cn) : cn_(cn), segundos_(cn.CommandTimeout()) { cn_.SetCommandTimeout(0); }

SinEspera::~SinEspera() {
    // Restored only while the connection is open; on a connection closed in the meantime, the
    // saved value is dropped.
    if (cn_.State() == ado::adStateOpen) cn_.SetCommandTimeout(segundos_);
}

void AgregarIndicesDePeriodo(ado::Connection& empresa) {
    try {
        // Only the missing indexes are created, tested by name; when none is missing, the timeout
        // and the transaction are never touched.
        std::vector<const IndicePeriodo*> faltan;
        for (const IndicePeriodo& i : kIndicesDePeriodo)
            if (!ado::IndexExists(empresa, QLatin1String(i.nombre))) faltan.push_back(&i);
        if (faltan.empty()) return;
        // Another program writing to the file is never waited for: the
        // indexes then come at a later selection.
        const SinEspera sinEspera(empresa);
        // All missing indexes go in one transaction: a failure on the second leaves before Commit,
        // and the error is swallowed below.
        ado::Transaccion t(empresa);
        for (const IndicePeriodo* i : faltan) empresa.Execute(SentenciaIndice(*i));
        t.Commit();
    } catch (const com::Error&) {
        // A file that cannot be written now (held, read-only, a full disk)
        // keeps its indexes and reads as before.
    }
}

// The list's order is the order of execution. Each table comes before its inserts and indexes, and
// cuentasimputacion, FacturasCompras and FacturasVentas come before the amount tables whose
// foreign keys name them. The period and key indexes are part of the list, so a new file already
// has what AgregarIndicesDePeriodo would add.
QStringList SentenciasEmpresa() {
    QStringList s;
    // Positional inserts and reads rely on the column order of Clientes,
    // Proveedores, cuentasimputacion, Tasas, TiposDeComprobantes and
    // MontosTotales; voucher headers keep their id first.
    s << QStringLiteral("CREATE TABLE Provincias (idprovincia INTEGER PRIMARY KEY, nombre TEXT(50))")
      << TiposDeIVA()
      << QStringLiteral("CREATE TABLE Tasas (IdTasa COUNTER PRIMARY KEY, Descripcion TEXT(30) CONSTRAINT DescripcionUnica UNIQUE, "
                        "Alicuota DOUBLE)")
      << QStringLiteral("CREATE TABLE cuentasimputacion (idcuenta TEXT(12) PRIMARY KEY, NombreCuenta TEXT(50), Tipo TEXT(10), "
                        "idtasa SMALLINT)")
      << QStringLiteral("CREATE TABLE TiposDeComprobantes (IdComprobante INTEGER PRIMARY KEY, Descripcion TEXT(50), formato TEXT(50))")
      << QStringLiteral("CREATE TABLE Clientes (idcliente INTEGER PRIMARY KEY, razonsocial TEXT(80), CUIT TEXT(13), idprovincia INTEGER, "
                        "PosicionIVA INTEGER, IngresosBrutos TEXT(15), Email TEXT(50), Telefono TEXT(25), idDocumento SMALLINT)")
      << QStringLiteral("CREATE TABLE Proveedores (idproveedor INTEGER PRIMARY KEY, razonsocial TEXT(80), CUIT TEXT(13), "
                        "idprovincia INTEGER, PosicionIVA INTEGER, IngresosBrutos TEXT(15), Email TEXT(50), Telefono TEXT(25), "
                        "TasaIVAInscr INTEGER, TasaIVANoInscr INTEGER, TasaIVARetenc INTEGER, nroagenteret TEXT(15), idDocumento SMALLINT)")
      << QStringLiteral("CREATE TABLE FacturasCompras (IdFacturaCompra COUNTER PRIMARY KEY, IdComprobante INTEGER, Fecha DATETIME, "
                        "NroComprobante TEXT(20), IdProveedor INTEGER, ImpuestoInterno DOUBLE, IdImpInterno TEXT(12), "
                        "IvaPercepcion DOUBLE, IdImpIvaPercepcion TEXT(12), Periodo TEXT(7), NroDespachoImportacion TEXT(255), "
                        "NroComprobanteClave TEXT(255))")
      << QStringLiteral("CREATE TABLE FacturasVentas (IdFacturaVenta COUNTER PRIMARY KEY, IdComprobante INTEGER, Fecha DATETIME, "
                        "NroComprobante TEXT(18), IdCliente INTEGER, ImpuestoInterno DOUBLE, IdImpInterno TEXT(12), "
                        "IvaPercepcion DOUBLE, IdImpIvaPercepcion TEXT(12), Periodo TEXT(7), NroComprobanteClave TEXT(255))")
      // A header owns its amount rows (deleted with it); an account that amount
      // rows use can be neither deleted nor given another code.
      << QStringLiteral("CREATE TABLE ImportesCompras (IdImporteCompra COUNTER PRIMARY KEY, Importe DOUBLE, IdImputacion TEXT(12), "
                        "ValorIvaInscr DOUBLE, ValorIvaNoInscr DOUBLE, TipoImporte TEXT(3), IdFacturaCompra INTEGER, "
                        "CONSTRAINT FacturasComprasImportes FOREIGN KEY (IdFacturaCompra) REFERENCES FacturasCompras (IdFacturaCompra) "
                        "ON DELETE CASCADE, "
                        "CONSTRAINT CuentasImportesCompras FOREIGN KEY (IdImputacion) REFERENCES cuentasimputacion (idcuenta))")
      << QStringLiteral("CREATE TABLE ImportesVentas (IdImporteVenta COUNTER PRIMARY KEY, Importe DOUBLE, IdImputacion TEXT(12), "
                        "ValorIvaInscr DOUBLE, ValorIvaNoInscr DOUBLE, TipoImporte TEXT(3), IdFacturaVenta INTEGER, "
                        "CONSTRAINT FacturasVentasImportes FOREIGN KEY (IdFacturaVenta) REFERENCES FacturasVentas (IdFacturaVenta) "
                        "ON DELETE CASCADE, "
                        "CONSTRAINT CuentasImportesVentas FOREIGN KEY (IdImputacion) REFERENCES cuentasimputacion (idcuenta))")
      << QStringLiteral("CREATE INDEX ImportesComprasFactura ON ImportesCompras (IdFacturaCompra)")
      << QStringLiteral("CREATE INDEX ImportesVentasFactura ON ImportesVentas (IdFacturaVenta)")
      << QStringLiteral("CREATE INDEX FacturasComprasPeriodo ON FacturasCompras (Periodo)")
      << QStringLiteral("CREATE INDEX FacturasVentasPeriodo ON FacturasVentas (Periodo)")
      << IndicesDePeriodo()
      << SentenciaIndiceClave(kClavesDeLibros[0]) << SentenciaIndiceClave(kClavesDeLibros[1])
      << QStringLiteral("CREATE TABLE MontosTotales (IdMonto COUNTER PRIMARY KEY, Mes INTEGER, año INTEGER, TipoComprobante TEXT(3), "
                        "NetoGravado DOUBLE DEFAULT 0, Exento DOUBLE DEFAULT 0, ImpuestoInterno DOUBLE DEFAULT 0, "
                        "IvaInscripto DOUBLE DEFAULT 0, IvaNoInscripto DOUBLE DEFAULT 0, Percepciones DOUBLE DEFAULT 0, "
                        "Retenciones DOUBLE DEFAULT 0, Total DOUBLE DEFAULT 0)")
      << QStringLiteral("CREATE TABLE tpo_documento (id Integer PRIMARY KEY, descripcion Text(255) )");

    // Ids are given by position from 1: Ciudad Autónoma de Buenos Aires is 1, Buenos Aires 2, and
    // Tucumán, the 24th and last, is 24.
    const char* provincias[] = {
        "Ciudad Autónoma de Buenos Aires", "Buenos Aires", "Catamarca", "Chaco", "Chubut", "Córdoba", "Corrientes", "Entre Ríos",
        "Formosa", "Jujuy", "La Pampa", "La Rioja", "Mendoza", "Misiones", "Neuquén", "Río Negro", "Salta", "San Juan",
        "San Luis", "Santa Cruz", "Santa Fe", "Santiago del Estero", "Tierra del Fuego", "Tucumán",
    };
    int id = 1;
    for (const char* p : provincias)
        s << QStringLiteral("INSERT INTO Provincias (idprovincia,nombre) VALUES (%1,%2)").arg(id++).arg(Texto(QString::fromUtf8(p)));

    // Ids 1 to 4, 7 to 12 and 66 have fixed meanings in the rules, books and AFIP codes.
    const std::pair<int, const char*> tipos[] = {
        {1, "Factura"}, {2, "Nota de Débito"}, {3, "Nota de Crédito"}, {4, "Recibo"}, {7, "Tique"}, {8, "Cierre Z"},
        {9, "Planilla"}, {10, "Certificado de retención"}, {11, "Liquidación agropecuaria"},
        {12, "Cuenta de venta y líquido producto"}, {66, "Despacho de importación"},
    };
    for (const auto& [idTipo, nombre] : tipos)
        s << QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion,formato) VALUES (%1,%2,'')")
                 .arg(idTipo)
                 .arg(Texto(QString::fromUtf8(nombre)));

    // Alicuota is pasted unquoted, with a dot, as an SQL number; IdTasa is a COUNTER, so no id is
    // given. The accounts below use idtasa 1 and 6, the places of the 21% and exempt rows in this
    // list.
    const std::pair<const char*, const char*> tasas[] = {
        {"IVA 21%", "21"}, {"IVA 10,5%", "10.5"}, {"IVA 27%", "27"}, {"IVA 5%", "5"}, {"IVA 2,5%", "2.5"}, {"Exento", "0"},
    };
    for (const auto& [nombre, alicuota] : tasas)
        s << QStringLiteral("INSERT INTO Tasas (Descripcion,Alicuota) VALUES (%1,%2)").arg(Texto(QString::fromUtf8(nombre)), QLatin1String(alicuota));

    // Code, name, kind and tasa id. The code is a text key and goes quoted; the tasa id goes in as
    // a number.
    const std::tuple<const char*, const char*, const char*, int> cuentas[] = {
        {"1", "Mercaderías", "Compra", 1}, {"2", "Servicios", "Compra", 1}, {"3", "Bienes de uso", "Compra", 1},
        {"4", "Gastos exentos", "Compra", 6}, {"5", "Ventas gravadas", "Venta", 1}, {"6", "Ventas exentas", "Venta", 6},
    };
    for (const auto& [codigo, nombre, tipo, tasa] : cuentas)
        s << QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES (%1,%2,%3,%4)")
                 .arg(Texto(QLatin1String(codigo)), Texto(QString::fromUtf8(nombre)), Texto(QLatin1String(tipo)))
                 .arg(tasa);

    // The same list the schema step of DocumentoID inserts from, so a file made here gets nothing
    // new from that step's inserts.
    for (const auto& [doc, nombre] : TiposDeDocumento())
        s << QStringLiteral("INSERT INTO tpo_documento (id,Descripcion) VALUES (%1,%2)").arg(doc).arg(Texto(nombre));
    return s;
}

// The column that both key indexes cover, present in each voucher header table.
const char* const kColumnaClaveNumero = "NroComprobanteClave";
const ClaveDelLibro kClavesDeLibros[2] = {
    {"FacturasCompras", "IdFacturaCompra", "FacturasComprasClave"},
    {"FacturasVentas", "IdFacturaVenta", "FacturasVentasClave"},
};

// For the sales entry this gives CREATE INDEX FacturasVentasClave ON FacturasVentas
// (NroComprobanteClave).
QString SentenciaIndiceClave(const ClaveDelLibro& libro) {
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(QLatin1String(libro.indice), QLatin1String(libro.tabla), QLatin1String(kColumnaClaveNumero));
}

const char* const kIndiceEmpresas = "EmpresasRazonSocial";

namespace {

// Gives CREATE INDEX EmpresasRazonSocial ON Empresas (RazonSocial, Periodo), the same statement
// for a new master and for one that lacks the index.
QString SentenciaIndiceEmpresas() {
    return QStringLiteral("CREATE INDEX %1 ON Empresas (RazonSocial, Periodo)").arg(QLatin1String(kIndiceEmpresas));
}

}  // namespace

void AgregarIndiceDeEmpresas(ado::Connection& maestra) {
    // Runs only when the index is absent. Unlike AgregarIndicesDePeriodo, no error is caught and
    // the command timeout is left as it is, so a failure reaches the caller.
    if (!ado::IndexExists(maestra, QLatin1String(kIndiceEmpresas))) maestra.Execute(SentenciaIndiceEmpresas());
}

// Empresas, its index, the postal codes and the VAT positions, in that order.
QStringList SentenciasMaestra() {
    QStringList s;
    // Empresas is inserted and read by position: the order is binding.
    s << QStringLiteral("CREATE TABLE Empresas (IdEmpresa INTEGER PRIMARY KEY, RazonSocial TEXT(80), Domicilio TEXT(50), "
                        "CodigoPostal TEXT(8), TasaIVAInscr DOUBLE, TasaIVANoInscr DOUBLE, TasaIVARetencion DOUBLE, "
                        "PosicionIVA INTEGER, Periodo TEXT(7), CUIT TEXT(13), IngresosBrutos TEXT(15), LiquidaGanancia BIT, "
                        "UltFolioVtas INTEGER, UltFolioCpas INTEGER, Email TEXT(50), Telefono TEXT(25), NombreBD TEXT(255))")
      << SentenciaIndiceEmpresas()
      << QStringLiteral("CREATE TABLE [codigos postales] (CP INTEGER PRIMARY KEY, Ciudad TEXT(30), Provincia TEXT(30))")
      << TiposDeIVA();

    // Each code here appears once, as the primary key CP requires; a repeated one would stop the
    // whole batch.
    const std::tuple<int, const char*, const char*> codigos[] = {
        {1000, "Buenos Aires", "Capital Federal"}, {1900, "La Plata", "Buenos Aires"},
        {7600, "Mar del Plata", "Buenos Aires"}, {8000, "Bahía Blanca", "Buenos Aires"}, {2900, "San Nicolás", "Buenos Aires"},
        {7000, "Tandil", "Buenos Aires"}, {4700, "Catamarca", "Catamarca"},
        {3500, "Resistencia", "Chaco"}, {9103, "Rawson", "Chubut"}, {9100, "Trelew", "Chubut"},
        {9000, "Comodoro Rivadavia", "Chubut"}, {5000, "Córdoba", "Córdoba"}, {5800, "Río Cuarto", "Córdoba"},
        {5900, "Villa María", "Córdoba"}, {3400, "Corrientes", "Corrientes"}, {3100, "Paraná", "Entre Ríos"},
        {3200, "Concordia", "Entre Ríos"}, {3600, "Formosa", "Formosa"}, {4600, "San Salvador de Jujuy", "Jujuy"},
        {6300, "Santa Rosa", "La Pampa"}, {5300, "La Rioja", "La Rioja"}, {5500, "Mendoza", "Mendoza"},
        {5600, "San Rafael", "Mendoza"}, {3300, "Posadas", "Misiones"}, {8300, "Neuquén", "Neuquén"},
        {8500, "Viedma", "Río Negro"}, {8400, "San Carlos de Bariloche", "Río Negro"}, {4400, "Salta", "Salta"},
        {5400, "San Juan", "San Juan"}, {5700, "San Luis", "San Luis"}, {9400, "Río Gallegos", "Santa Cruz"},
        {3000, "Santa Fe", "Santa Fe"}, {2000, "Rosario", "Santa Fe"}, {2300, "Rafaela", "Santa Fe"},
        {4200, "Santiago del Estero", "Santiago del Estero"}, {9410, "Ushuaia", "Tierra del Fuego"},
        {4000, "San Miguel de Tucumán", "Tucumán"},
    };
    for (const auto& [cp, ciudad, provincia] : codigos)
        s << QStringLiteral("INSERT INTO [codigos postales] (CP,Ciudad,Provincia) VALUES (%1,%2,%3)")
                 .arg(cp)
                 .arg(Texto(QString::fromUtf8(ciudad)), Texto(QString::fromUtf8(provincia)));
    return s;
}

void CrearEsquemaEmpresa(ado::Connection& cn) {
    // The schema statements run first, in one transaction, then AgregarCodigosDados with false;
    // CrearEsquemaMaestra does the same with true.
    Ejecutar(cn, SentenciasEmpresa());
    AgregarCodigosDados(cn, false);
}

void CrearEsquemaMaestra(ado::Connection& cn) {
    Ejecutar(cn, SentenciasMaestra());
    AgregarCodigosDados(cn, true);
}

// Both build a new file through CrearArchivo, which removes the file again if its builder throws.
void CrearPlantilla(const QString& ruta, const QString& clave) { CrearArchivo(ruta, clave, &CrearEsquemaEmpresa); }
void CrearMaestra(const QString& ruta, const QString& clave) { CrearArchivo(ruta, clave, &CrearEsquemaMaestra); }

}  // namespace qolta::esquema
