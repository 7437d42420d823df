// The CITI purchases and sales files: the value conversions, the five
// writers' lines byte for byte, and the lines they refuse.
#include "com/errors.h"
#include "exports/citi.h"
#include "exports/citiconversiones.h"
#include "support/error_de.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <limits>

using namespace qolta;

namespace {

// Fifteen zeros, the text FormatearImporte gives for an amount of 0; the tests assign it to every
// amount field that should read zero, and it also stands for a fifteen-digit amount slot in the
// expected lines.
const QString kCeros15(15, QLatin1Char('0'));

// Returns the whole file, or the marker "<no existe>" when it cannot be opened, so a missing file
// never compares equal to an empty one; the save without lines relies on that to tell an empty
// file from no file.
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// The expected bytes of a file: each piece is Latin-1 text, which is
// Windows-1252 for every character used here; lines end in CR LF.
QByteArray Renglones(std::initializer_list<QString> renglones) {
    QByteArray bytes;
    // toLatin1 gives one byte per character, so "ñ" becomes the single byte 0xF1, which the byte
    // offsets checked in the sales test count on.
    for (const QString& r : renglones) bytes += r.toLatin1() + "\r\n";
    return bytes;
}

// n copies of c: the runs of zeros and spaces that make up most of each fixed-width expected line.
QString Rep(char c, int n) { return QString(n, QLatin1Char(c)); }

// The three fields that name a voucher, on any writer that has them.
template <class Registro>
void Identificar(Registro& r, const char* tipo, const char* puntoVenta, const char* numero) {
    // Called as type, then point of sale, then number; the sales writer stores the point of sale
    // in five digits and the number in twenty, so "0002" and "00000123" reach its line as "00002"
    // and seventeen zeros plus "123".
    r.TipoComprobante(QLatin1String(tipo));
    r.PuntoVenta(QLatin1String(puntoVenta));
    r.NumeroComprobante(QLatin1String(numero));
}

// A header of a first filing of March 2024 with every amount zero.
void LlenarCabecera(CITIRG3685& cab, const QString& cuit) {
    // The CUIT may carry dashes: "30-71234567-1" reaches the line as the eleven digits
    // "30712345671". A bad check digit is not refused here but when the file is saved.
    cab.CUIT(cuit);
    // Period and sequence follow the CUIT in the line: "202403" and "00" fill characters 12 to 19
    // of the header.
    cab.periodo(QStringLiteral("202403"));
    cab.Secuencia(QStringLiteral("00"));
    cab.SinMovimiento(QStringLiteral("N"));
    cab.ProrratearCFC(QStringLiteral("N"));
    cab.CFCGlobaloPorComp(QStringLiteral(" "));
    cab.ImporteCFCGlobal(kCeros15);
    cab.ImporteCFCAsigDirecta(kCeros15);
    cab.ImporteCFCPorProrateo(kCeros15);
    cab.ImporteCFnoCGlobal(kCeros15);
    cab.CFCContribSegSocOtros(kCeros15);
    cab.CFCSegSocOtros(kCeros15);
}

}  // namespace

// ---- Conversions -------------------------------------------------------------

TEST(ConversionesCITI, FormatearImporteDesdeCentavosExactos) {
    // Each case maps a double to its fifteen-digit count of cents: 12.3 is 1230 cents, so
    // "000000000001230". Halves round away from zero even where the double falls just under the
    // half, as 1.005 and 2.675 do, giving 101 and 268 cents; a negative amount keeps its sign in
    // front, making sixteen characters.
    const struct {
        double importe;
        const char* texto;
    } casos[] = {
        {0, "000000000000000"},
        {12.3, "000000000001230"},
        {1234.5, "000000000123450"},
        {123456.78, "000000012345678"},  // every cent, not a seven-digit text
        {9876543.21, "000000987654321"},
        {0.005, "000000000000001"},  // half a cent goes up
        {0.004, "000000000000000"},
        {1.005, "000000000000101"},
        {2.675, "000000000000268"},
        {1e12, "100000000000000"},  // thirteen whole digits fill the fifteen
        {1e13, "1000000000000000"},  // nothing is cut
        {-12.3, "-000000000001230"},  // a sign the writers refuse
        {-0.005, "-000000000000001"},
    };
    for (const auto& c : casos) EXPECT_EQ(FormatearImporte(c.importe), QLatin1String(c.texto)) << c.importe;
    // NaN and 1e17 raise Overflow, while 1e13 above still returns sixteen digits without error, so
    // the limit lies above 1e13 and no higher than 1e17.
    EXPECT_EQ(prueba::ErrorDe([] { FormatearImporte(std::numeric_limits<double>::quiet_NaN()); })->Number(), com::err::Overflow);
    EXPECT_EQ(prueba::ErrorDe([] { FormatearImporte(1e17); })->Number(), com::err::Overflow);
}

TEST(ConversionesCITI, CodigoAlicuota) {
    // Each case gives net and tax and the rate code CodigoAlicuotaIVA picks from their ratio: 10.5
    // % is 0004, 21 % 0005, 27 % 0006, 5 % 0008, 2.5 % 0009 and zero 0003. Near misses such as
    // 20.99 on 100 still map to 21 %, a ratio matching no rate (9.99 %, 33.3 %) gives 0002, a net
    // of zero or below gives 0003 whatever the tax, and 0.002 on 8, a 0.025 % ratio, also counts
    // as zero.
    const struct {
        double neto, iva;
        const char* codigo;
    } casos[] = {
        {100, 10.5, "0004"},
        {100, 21, "0005"},
        {100, 20.99, "0005"},  // 21 % computed a little short
        {100, 27, "0006"},
        {100, 26.9, "0006"},
        {100, 2.5, "0009"},
        {100, 5, "0008"},
        {100, 4.9999999, "0002"},          // truncated, not rounded
        {100, 4.999999999999999, "0008"},  // within the fifteenth digit
        {100, 0, "0003"},
        {100, 9.99, "0002"},
        {0, 21, "0003"},
        {-100, 21, "0003"},
        {8, 0.002, "0003"},
        {3, 1, "0002"},
    };
    // Both inputs are streamed so a failure shows which pair missed.
    for (const auto& c : casos) EXPECT_EQ(CodigoAlicuotaIVA(c.neto, c.iva), QLatin1String(c.codigo)) << c.neto << " " << c.iva;
}

TEST(ConversionesCITI, PartesDelNumeroDeComprobante) {
    // Each row traces one typed voucher number through all six splitting functions: its
    // four-character point of sale, the number part, the position PosicionSeparadorRango reports
    // for the range slash (0 with none), the range start and end, and the number rebuilt with four
    // and eight digits. A six-digit "B0001000123" comes back as "B000100000123"; a nine-digit
    // number with a leading zero drops it while one starting with 1 is kept; ranges and
    // unrecognized lengths come back unchanged.
    const struct {
        const char* numero;
        const char* puntoVenta;
        const char* numeroSolo;
        int separador;
        const char* desde;
        const char* hasta;
        const char* completo;  // point of sale and number in four and eight digits
    } casos[] = {
        {"A000100000123", "0001", "00000123", 0, "00000123", "", "A000100000123"},
        {"B0001000123", "0001", "000123", 0, "000123", "", "B000100000123"},  // six-digit number
        {"B0004000001", "0004", "000001", 0, "000001", "", "B000400000001"},
        {"B000100001234/1240", "0001", "01234/1240", 9, "00001234", "1240", "B000100001234/1240"},
        {"B000100001234/40", "0001", "0001234/40", 9, "00001234", "40", "B000100001234/40"},  // 16
        {"B00010001234/12", "0001", "0001234/12", 8, "0001234", "12", "B00010001234/12"},     // 15
        {"A0001000001234", "0001", "000001234", 0, "000001234", "", "A000100001234"},         // 14
        {"A0001100001234", "0001", "100001234", 0, "100001234", "", "A0001100001234"},       // nine digits: kept
        {"00010000012345", "0001", "000012345", 0, "000012345", "", "00010000012345"},       // 14, no letter
        // ranges read by their parts, whatever their length
        {"B0001000012345/12", "0001", "0012345/12", 8, "000012345", "12", "B0001000012345/12"},  // 17
        {"B000357/59", "0003", "B000357/59", 8, "57", "59", "B000357/59"},                        // as typed, 10
        {"B0003000057/59", "0003", "000057/59", 7, "000057", "59", "B0003000057/59"},              // 14
        {"B000300000057/100", "0003", "000057/100", 7, "00000057", "100", "B000300000057/100"},    // 17
        {"B00030000000000057/5", "0003", "00000057/5", 9, "0000000000057", "5", "B00030000000000057/5"},  // 20
        {"B0001000000012345", "", "0000012345", 0, "0000012345", "", "B0001000000012345"},  // 17, no range: no point of sale
        {"B00010001/2/3", "0001", "0001/2/3", 7, "2", "3", "B00010001/2/3"},  // the piece before the last "/"
        {"B00X1000123", "00X1", "000123", 0, "000123", "", "B00X1000123"},
        {"B000100012", "0001", "B000100012", 0, "B000100012", "", "B000100012"},  // ten characters
    };
    // Each expectation streams the typed number, so a failing row is named.
    for (const auto& c : casos) {
        const QString n = QLatin1String(c.numero);
        EXPECT_EQ(ExtraerPuntoVenta(n), QLatin1String(c.puntoVenta)) << c.numero;
        EXPECT_EQ(ExtraerNumeroComprobante(n), QLatin1String(c.numeroSolo)) << c.numero;
        EXPECT_EQ(PosicionSeparadorRango(n), c.separador) << c.numero;
        // true asks for the range start and false for its end; a number with no slash has an empty
        // end and its whole number part as the start.
        EXPECT_EQ(ExtraerNumeroRango(n, true), QLatin1String(c.desde)) << c.numero;
        EXPECT_EQ(ExtraerNumeroRango(n, false), QLatin1String(c.hasta)) << c.numero;
        EXPECT_EQ(NumeroConPartesCompletas(n), QLatin1String(c.completo)) << c.numero;
    }
}

TEST(ConversionesCITI, RellenarConCeros) {
    // RellenarConCeros pads a digit string on the left to the width: "1" at 5 is "00001". Leading
    // zeros beyond the width are dropped ("000123" at 4 is "0123"), a longer significant number
    // stays whole, surrounding spaces go (" 7 " at 2 is "07"), and empty or non-digit text comes
    // back as given.
    const struct {
        const char* texto;
        int ancho;
        const char* relleno;
    } casos[] = {
        {"1", 5, "00001"}, {"80", 2, "80"}, {"000123", 4, "0123"}, {"123456", 4, "123456"},
        {"0", 3, "000"},   {" 7 ", 2, "07"}, {"", 3, ""},           {"12a", 5, "12a"},
    };
    for (const auto& c : casos) EXPECT_EQ(RellenarConCeros(QLatin1String(c.texto), c.ancho), QLatin1String(c.relleno)) << c.texto;
}

// ---- Lines ---------------------------------------------------------------------

namespace {

// The sales voucher and rate writers of one export, linked, with a typical
// invoice A of two rates.
struct Ventas {
    // The voucher writer and the rate writer of one export, linked and sharing one prefix, so each
    // voucher line is matched with the rate lines added just before it.
    CITIVentas cbte;
    CITIAlicuotasVentas alic;
    explicit Ventas(const QString& prefijo) {
        // Linking lets the voucher writer compare its declared rate count with the rate lines, and
        // lets a refused line in either file stop both saves, as the malformed-line test shows.
        cbte.VincularAlicuotas(alic);
        // The prefix is a path without the file suffix: each writer appends its own, such as
        // "_CV_VENTAS_CBTE.txt"; the folder must already exist or PathNotFound is raised.
        cbte.EstablecerUbicacion(prefijo);
        alic.EstablecerUbicacion(prefijo);
    }
    // Adds one rate line for voucher 001 0002 00000123, the same voucher Comprobante uses; rate
    // lines go before the voucher line they belong to, and one left with no voucher after it is
    // refused at save.
    void Alicuota(const QString& codigo, double neto, double iva) {
        Identificar(alic, "001", "0002", "00000123");
        alic.ImporteNG(FormatearImporte(neto));
        alic.AlicuotaIVA(codigo);
        alic.ImpuestoLiquidado(FormatearImporte(iva));
        alic.AgregarRenglon();
    }
    // Fills every sales voucher field and adds the line. The amounts are fixed, a total of
    // 1331.50, 10.00 exempt and 0.50 of perceptions; only the declared rate count and the buyer's
    // CUIT vary, the default CUIT having a valid check digit.
    void Comprobante(const QString& cantidad, const QString& cuit = QStringLiteral("20-12345678-6")) {
        cbte.FechaComprobante(QStringLiteral("20240315"));
        Identificar(cbte, "001", "0002", "00000123");
        // An empty range end takes the voucher's own number, so a single voucher reads from 123 to
        // 123.
        cbte.NumeroComprobanteHasta(QString());
        cbte.CodigoDocumentoComprador(QStringLiteral("80"));
        cbte.NroIdentificacionComprador(cuit);
        // Fifteen characters, padded to thirty in the line, with ñ and Ñ written as one byte each.
        cbte.DenominacionComprador(QStringLiteral("Peña Ñandú S.A."));
        cbte.ImporteTotal(FormatearImporte(1331.5));
        cbte.ImporteTotalNoGravado(kCeros15);
        cbte.ImportePercepcionNoCateg(kCeros15);
        cbte.ImporteExento(FormatearImporte(10));
        cbte.ImportePercepciones(FormatearImporte(0.5));
        cbte.ImportePercepcionesIngresosBrutos(kCeros15);
        cbte.ImportePercepImpMunicipales(kCeros15);
        cbte.ImporteImpuestosInternos(kCeros15);
        cbte.CodigoMoneda(QStringLiteral("PES"));
        cbte.TipoCambio(QStringLiteral("0001000000"));
        // The declared count is checked at save against the rate lines that go with this voucher;
        // "2" with one rate line is refused.
        cbte.CantidadAlicuotasIVA(cantidad);
        cbte.CodigoOperacion(QStringLiteral(" "));
        cbte.OtrosTributos(kCeros15);
        cbte.FechaVencimiento(QStringLiteral("20240315"));
        cbte.AgregarRenglon();
    }
};

}  // namespace

TEST(CITI, CabeceraDeUnRenglon) {
    prueba::Carpeta carpeta;
    const QString prefijo = carpeta.Ruta(QStringLiteral("202403_30712345671"));
    CITIRG3685 cab;
    cab.EstablecerUbicacion(prefijo);
    LlenarCabecera(cab, QStringLiteral("30-71234567-1"));
    // Two nonzero amounts in the last two fields, so the line shows those fields come last and in
    // this order.
    cab.CFCContribSegSocOtros(QStringLiteral("000000000000001"));
    cab.CFCSegSocOtros(QStringLiteral("000000000000002"));
    cab.AgregarRenglon();
    cab.GuardarArchivo();
    // Eleven CUIT digits, the period, the sequence, the two N flags and the blank, then four zero
    // amounts (60 zeros) and the two amounts set above.
    const QByteArray esperado = Renglones({QStringLiteral("3071234567120240300NN ") + Rep('0', 60) +
                                           QStringLiteral("000000000000001000000000000002")});
    // 22 leading characters, 90 of amounts and CR LF: 114 bytes.
    EXPECT_EQ(esperado.size(), 114);
    EXPECT_EQ(Leer(prefijo + QStringLiteral("_CV_CABECERA.txt")), esperado);
}

TEST(CITI, VentasYSusAlicuotasByteAByte) {
    prueba::Carpeta carpeta;
    const QString prefijo = carpeta.Ruta(QStringLiteral("202403_30712345671"));
    Ventas v(prefijo);
    // Two rate lines for the voucher, 21 % on 1000 and 10.5 % on 100, so the voucher below
    // declares "2".
    v.Alicuota(QStringLiteral("0005"), 1000, 210);
    v.Alicuota(QStringLiteral("0004"), 100, 10.5);
    v.Comprobante(QStringLiteral("2"));
    // A second voucher assigns only what changes: the rest repeats.
    v.cbte.NumeroComprobante(QStringLiteral("124"));
    v.cbte.NumeroComprobanteHasta(QStringLiteral("130"));
    v.cbte.CantidadAlicuotasIVA(QStringLiteral("0"));  // "1" on an invoice A
    // The rate writer also keeps its last values, those of the 10.5 % line, so this third rate
    // line repeats them for voucher 124.
    v.alic.NumeroComprobante(QStringLiteral("124"));
    v.alic.AgregarRenglon();
    v.cbte.AgregarRenglon();
    v.alic.GuardarArchivo();
    v.cbte.GuardarArchivo();

    // The name has fifteen characters, so fifteen spaces pad it to its thirty-character field.
    const QString denominacion = QStringLiteral("Peña Ñandú S.A.") + Rep(' ', 15);
    // After the date, type, point of sale and two numbers: document code 80, the CUIT in twenty
    // digits, the name, the total 1331.50, two zero amounts, exempt 10.00, perceptions 0.50, three
    // zero amounts, currency and exchange rate, 185 characters shared by both lines.
    const QString resto = QStringLiteral("80") + Rep('0', 9) + QStringLiteral("20123456786") + denominacion +
                          QStringLiteral("000000000133150") + Rep('0', 30) + QStringLiteral("000000000001000") +
                          QStringLiteral("000000000000050") + Rep('0', 45) + QStringLiteral("PES0001000000");
    // Date 8, type 3, point of sale 5, number 20, range end 20, then the shared part, the count
    // and the blank operation code, other taxes 15 and due date 8: 56 + 185 + 2 + 15 + 8 = 266.
    const QString primero = QStringLiteral("20240315001") + QStringLiteral("00002") + Rep('0', 17) + QStringLiteral("123") +
                            Rep('0', 17) + QStringLiteral("123") + resto + QStringLiteral("2 ") + kCeros15 +
                            QStringLiteral("20240315");
    // The second line differs only in its numbers, 124 to 130, and in its count, stored as "1"
    // though "0" was assigned.
    const QString segundo = QStringLiteral("20240315001") + QStringLiteral("00002") + Rep('0', 17) + QStringLiteral("124") +
                            Rep('0', 17) + QStringLiteral("130") + resto + QStringLiteral("1 ") + kCeros15 +
                            QStringLiteral("20240315");
    const QByteArray cbte = Leer(prefijo + QStringLiteral("_CV_VENTAS_CBTE.txt"));
    EXPECT_EQ(cbte, Renglones({primero, segundo}));
    EXPECT_EQ(cbte.size(), 2 * (266 + 2));
    // The name starts at byte 78, after 56 characters of numbers, the document code and the
    // twenty-digit CUIT; byte 80 is its third character.
    EXPECT_EQ(cbte.at(78 + 2), char(0xF1));  // "ñ" of "Peña", one byte
    EXPECT_EQ(cbte.at(78 + 5), char(0xD1));  // "Ñ"

    // Each rate line starts with type 001, point of sale 00002 and seventeen of the twenty number
    // digits; then come the last three digits, net 15, rate code 4 and tax 15, 62 characters in
    // all.
    const QString base = QStringLiteral("00100002") + Rep('0', 17);
    EXPECT_EQ(Leer(prefijo + QStringLiteral("_CV_VENTAS_ALICUOTAS.txt")),
              Renglones({base + QStringLiteral("123000000000100000") + QStringLiteral("0005000000000021000"),
                         base + QStringLiteral("123000000000010000") + QStringLiteral("0004000000000001050"),
                         base + QStringLiteral("124000000000010000") + QStringLiteral("0004000000000001050")}));
}

// A purchase voucher line with one 21 % rate line, checked byte for byte; the name with Á and ñ
// fills its thirty characters as thirty bytes.
TEST(CITI, ComprasYSusAlicuotasByteAByte) {
    prueba::Carpeta carpeta;
    const QString prefijo = carpeta.Ruta(QStringLiteral("x"));
    CITICompras cbte;
    CITIAlicuotasCompras alic;
    cbte.VincularAlicuotas(alic);
    cbte.EstablecerUbicacion(prefijo);
    alic.EstablecerUbicacion(prefijo);

    Identificar(alic, "001", "0003", "00004567");
    alic.CodigoDocumentoVendedor(QStringLiteral("80"));
    // Spaces are dropped from the seller's ID as dashes are, leaving eleven digits padded to
    // twenty.
    alic.NumeroIdentificacionVendedor(QStringLiteral("30 71234567 1"));
    alic.ImporteNG(FormatearImporte(500));
    // 105 on 500 is 21 %, so the rate code in the line is 0005.
    alic.AlicuotaIVA(CodigoAlicuotaIVA(500, 105));
    alic.ImpuestoLiquidado(FormatearImporte(105));
    alic.AgregarRenglon();

    cbte.FechaComprobante(QStringLiteral("20240301"));
    Identificar(cbte, "001", "0003", "00004567");
    // An empty customs dispatch becomes sixteen blanks in the line.
    cbte.DespachoImportacion(QString());
    cbte.CodigoDocumentoVendedor(QStringLiteral("80"));
    cbte.NroIdentificacionVendedor(QStringLiteral("30-71234567-1"));
    cbte.DenominacionVendedor(QStringLiteral("Distribuidora Álamo y Compañía de Córdoba"));  // cut at 30
    cbte.ImporteTotal(FormatearImporte(605));
    cbte.ImporteTotalNoGravado(kCeros15);
    cbte.ImporteExento(kCeros15);
    cbte.ImportePercepcionesIVA(kCeros15);
    cbte.ImportePercepImpNacionales(kCeros15);
    cbte.ImportePercepIngresosBrutos(kCeros15);
    cbte.ImportePercepImpMunicipales(kCeros15);
    cbte.ImporteImpuestosInternos(kCeros15);
    cbte.CodigoMoneda(QStringLiteral("PES"));
    cbte.TipoCambio(QStringLiteral("0001000000"));
    cbte.CantidadAlicuotasIVA(QStringLiteral("1"));
    cbte.CodigoOperacion(QStringLiteral(" "));
    cbte.CreditoFiscalComputable(FormatearImporte(105));
    cbte.OtrosTributos(kCeros15);
    // An empty issuer CUIT and name become eleven zeros and thirty blanks near the end of the
    // line.
    cbte.CUITEmisor(QString());
    cbte.DenominacionEmisor(QString());
    cbte.IVAComision(kCeros15);
    cbte.AgregarRenglon();
    alic.GuardarArchivo();
    cbte.GuardarArchivo();

    const QByteArray lineaCbte = Leer(prefijo + QStringLiteral("_CV_COMPRAS_CBTE.txt"));
    // Date, type, point of sale 00003, a twenty-digit number, dispatch 16, document 2, ID 20, name
    // 30, total 605.00, seven zero amounts (105 zeros), currency and rate 13, count and operation
    // 2, creditable tax 105.00, other taxes 15, issuer CUIT 11, issuer name 30, VAT commission 15:
    // 325 characters.
    const QString esperado = QStringLiteral("20240301001") + QStringLiteral("00003") + Rep('0', 16) + QStringLiteral("4567") +
                             Rep(' ', 16) + QStringLiteral("80") + Rep('0', 9) + QStringLiteral("30712345671") +
                             QStringLiteral("Distribuidora Álamo y Compañía") + QStringLiteral("000000000060500") +
                             Rep('0', 105) + QStringLiteral("PES0001000000") + QStringLiteral("1 ") +
                             QStringLiteral("000000000010500") + kCeros15 + Rep('0', 11) + Rep(' ', 30) + kCeros15;
    EXPECT_EQ(lineaCbte, Renglones({esperado}));
    EXPECT_EQ(lineaCbte.size(), 325 + 2);
    // Type, point of sale, number, seller document and ID, then net 500.00, rate 0005 and tax
    // 105.00: 84 characters.
    EXPECT_EQ(Leer(prefijo + QStringLiteral("_CV_COMPRAS_ALICUOTAS.txt")),
              Renglones({QStringLiteral("00100003") + Rep('0', 16) + QStringLiteral("4567") + QStringLiteral("80") + Rep('0', 9) +
                         QStringLiteral("30712345671") + QStringLiteral("000000000050000") + QStringLiteral("0005") +
                         QStringLiteral("000000000010500")}));
}

// The rules applied on assignment, as the stored field reads back.
TEST(CITI, ReglasAlAsignar) {
    // Each setter shapes its value as it stores it; the getter reads back the stored form, which
    // is what goes into the line.
    CITIVentas v;
    v.NumeroComprobante(QStringLiteral("123"));
    // The number is assigned first, since an empty range end takes the number already stored,
    // padded to twenty.
    v.NumeroComprobanteHasta(QString());
    EXPECT_EQ(v.NumeroComprobanteHasta(), Rep('0', 17) + QStringLiteral("123"));
    v.PuntoVenta(QStringLiteral("1"));
    EXPECT_EQ(v.PuntoVenta(), QStringLiteral("00001"));
    v.CodigoDocumentoComprador(QStringLiteral("80"));
    EXPECT_EQ(v.CodigoDocumentoComprador(), QStringLiteral("80"));
    v.CodigoDocumentoComprador(QStringLiteral("123"));
    EXPECT_EQ(v.CodigoDocumentoComprador(), QStringLiteral("123"));  // kept whole, refused with its line
    // An empty ID becomes twenty zeros; surrounding spaces and dashes are dropped before padding,
    // as the next case shows.
    v.NroIdentificacionComprador(QString());
    EXPECT_EQ(v.NroIdentificacionComprador(), Rep('0', 20));
    v.NroIdentificacionComprador(QStringLiteral(" 20-12345678-6 "));
    EXPECT_EQ(v.NroIdentificacionComprador(), Rep('0', 9) + QStringLiteral("20123456786"));
    // Names are cut at thirty characters.
    v.DenominacionComprador(QStringLiteral("12345678901234567890123456789012345"));
    EXPECT_EQ(v.DenominacionComprador(), QStringLiteral("123456789012345678901234567890"));
    v.DenominacionComprador(QStringLiteral("Jose\u0301"));  // composed: one character of the code page
    EXPECT_EQ(v.DenominacionComprador(), QStringLiteral("José") + Rep(' ', 26));

    // The count rules read the type assigned just before: type 001 turns a declared "0" into "1",
    // type 006 keeps "0", and a nonzero count is kept.
    const struct {
        const char* tipo;
        const char* asignada;
        const char* guardada;
    } ventas[] = {{"001", "0", "1"}, {"006", "0", "0"}, {"001", "2", "2"}};
    for (const auto& c : ventas) {
        v.TipoComprobante(QLatin1String(c.tipo));
        v.CantidadAlicuotasIVA(QLatin1String(c.asignada));
        EXPECT_EQ(v.CantidadAlicuotasIVA(), QLatin1String(c.guardada)) << c.tipo << " " << c.asignada;
    }
    // Type 082 stores a due date of zeros whatever is assigned; type 001 keeps the date.
    v.TipoComprobante(QStringLiteral("082"));
    v.FechaVencimiento(QStringLiteral("20240315"));
    EXPECT_EQ(v.FechaVencimiento(), QStringLiteral("00000000"));
    v.TipoComprobante(QStringLiteral("001"));
    v.FechaVencimiento(QStringLiteral("20240315"));
    EXPECT_EQ(v.FechaVencimiento(), QStringLiteral("20240315"));

    CITICompras c;
    // Purchase rules: type 001 raises "0" to "1" and keeps "3", while types 011, 015 and 083 store
    // "0" even when "2" or "1" is assigned.
    const struct {
        const char* tipo;
        const char* asignada;
        const char* guardada;
    } compras[] = {{"001", "0", "1"}, {"011", "2", "0"}, {"015", "0", "0"}, {"001", "3", "3"}, {"083", "1", "0"}};
    for (const auto& k : compras) {
        c.TipoComprobante(QLatin1String(k.tipo));
        c.CantidadAlicuotasIVA(QLatin1String(k.asignada));
        EXPECT_EQ(c.CantidadAlicuotasIVA(), QLatin1String(k.guardada)) << k.tipo << " " << k.asignada;
    }
    // A count that is not a number raises TypeMismatch at once, unlike the faults that wait for
    // the save.
    EXPECT_EQ(prueba::ErrorDe([&] { c.CantidadAlicuotasIVA(QStringLiteral("x")); })->Number(), com::err::TypeMismatch);
    // The customs dispatch is blank-padded to sixteen and cut at sixteen.
    c.DespachoImportacion(QString());
    EXPECT_EQ(c.DespachoImportacion(), Rep(' ', 16));
    c.DespachoImportacion(QStringLiteral("12345678901234567890"));
    EXPECT_EQ(c.DespachoImportacion(), QStringLiteral("1234567890123456"));
    c.CUITEmisor(QString());
    EXPECT_EQ(c.CUITEmisor(), Rep('0', 11));
    c.DenominacionEmisor(QString());
    EXPECT_EQ(c.DenominacionEmisor(), Rep(' ', 30));

    // SinMovimientos starts false, is set by its one-argument form, and belongs to each writer:
    // the purchase writer stays false.
    EXPECT_FALSE(v.SinMovimientos());
    v.SinMovimientos(true);
    EXPECT_TRUE(v.SinMovimientos());
    EXPECT_FALSE(c.SinMovimientos());
}

// ---- Files ---------------------------------------------------------------------

TEST(CITI, SinRenglonesElArchivoQuedaVacioYUnaSegundaExportacionLoReemplaza) {
    prueba::Carpeta carpeta;
    const QString prefijo = carpeta.Ruta(QStringLiteral("p"));
    const QString ruta = prefijo + QStringLiteral("_CV_VENTAS_ALICUOTAS.txt");
    {
        // The first export's writers live only in this block, so the files it saved are all that
        // is left of it.
        Ventas v(prefijo);
        v.Alicuota(QStringLiteral("0005"), 100, 21);
        v.Comprobante(QStringLiteral("1"));
        v.alic.GuardarArchivo();
        v.cbte.GuardarArchivo();
    }
    // One rate line: 62 characters and CR LF.
    EXPECT_EQ(Leer(ruta).size(), 64);
    Ventas otra(prefijo);
    EXPECT_EQ(Leer(ruta).size(), 64);  // the earlier file stays until the new one is saved
    // Saving writers that hold no lines leaves each file present and empty rather than removing
    // it.
    otra.alic.GuardarArchivo();
    otra.cbte.GuardarArchivo();
    EXPECT_TRUE(QFileInfo::exists(ruta));
    EXPECT_EQ(Leer(ruta), QByteArray());
    EXPECT_EQ(Leer(prefijo + QStringLiteral("_CV_VENTAS_CBTE.txt")), QByteArray());
    EXPECT_EQ(QDir(carpeta.Raiz()).entryList(QDir::Files).size(), 2);  // no temporary file left
}

// Order of use: a location first, then lines, then one save. Adding or saving without a location
// raises ObjectVariableNotSet, a location in a folder that does not exist raises PathNotFound, and
// adding after the save raises ObjectVariableNotSet again.
TEST(CITI, ErroresDeUso) {
    prueba::Carpeta carpeta;
    CITIAlicuotasVentas a;
    EXPECT_EQ(prueba::ErrorDe([&] { a.AgregarRenglon(); })->Number(), com::err::ObjectVariableNotSet);
    EXPECT_EQ(prueba::ErrorDe([&] { a.GuardarArchivo(); })->Number(), com::err::ObjectVariableNotSet);
    EXPECT_EQ(prueba::ErrorDe([&] { a.EstablecerUbicacion(carpeta.Ruta(QStringLiteral("no/hay/p"))); })->Number(),
              com::err::PathNotFound);
    a.EstablecerUbicacion(carpeta.Ruta(QStringLiteral("p")));
    // A rate writer with no voucher writer linked still saves, here with no lines.
    a.GuardarArchivo();
    EXPECT_EQ(prueba::ErrorDe([&] { a.AgregarRenglon(); })->Number(), com::err::ObjectVariableNotSet);
}

// A malformed line: nothing is written (an earlier file stays as it was), the
// error names the file, and Problemas says which voucher and which field.
TEST(CITI, UnRenglonMalFormadoNoEscribeNada) {
    // Each case spoils one field of the second voucher and gives the field and words the refusal
    // must carry; a negative amount is refused only by its length, sixteen characters.
    const struct {
        const char* caso;
        std::function<void(Ventas&)> estropear;
        const char* campo;
        const char* motivo;
    } casos[] = {
        {"CUIT con dígito verificador incorrecto",
         [](Ventas& v) { v.cbte.NroIdentificacionComprador(QStringLiteral("20123456787")); }, "NroIdentificacionComprador",
         "no es un CUIT válido"},
        {"CUIT de diez dígitos", [](Ventas& v) { v.cbte.NroIdentificacionComprador(QStringLiteral("2012345678")); },
         "NroIdentificacionComprador", "no es un CUIT válido"},
        {"fecha corta", [](Ventas& v) { v.cbte.FechaComprobante(QStringLiteral("2024031")); }, "FechaComprobante",
         "tiene 7 caracteres en lugar de 8"},
        {"tipo de documento vacío", [](Ventas& v) { v.cbte.CodigoDocumentoComprador(QString()); }, "CodigoDocumentoComprador",
         "está vacío"},
        {"tipo de comprobante desconocido", [](Ventas& v) { v.cbte.TipoComprobante(QStringLiteral("005")); }, "TipoComprobante",
         "no es un tipo de comprobante de AFIP"},
        {"importe negativo", [](Ventas& v) { v.cbte.ImporteExento(FormatearImporte(-1)); }, "ImporteExento",
         "tiene 16 caracteres en lugar de 15"},
        {"letra en un importe", [](Ventas& v) { v.cbte.ImporteTotal(QStringLiteral("00000000000012a")); }, "ImporteTotal",
         "no es un número"},
        {"carácter sin lugar en Windows-1252", [](Ventas& v) { v.cbte.DenominacionComprador(QStringLiteral("Łódź SRL")); },
         "DenominacionComprador", "el carácter «Ł» no se puede escribir"},
        {"salto de línea en un nombre", [](Ventas& v) { v.cbte.DenominacionComprador(QStringLiteral("Uno\r\nDos")); },
         "DenominacionComprador", "caracteres de control"},
        {"menos alícuotas que las declaradas", [](Ventas& v) { v.cbte.CantidadAlicuotasIVA(QStringLiteral("2")); },
         "CantidadAlicuotasIVA", "declara 2 alícuotas y el comprobante tiene 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        prueba::Carpeta carpeta;
        const QString prefijo = carpeta.Ruta(QStringLiteral("p"));
        const QString cbte = prefijo + QStringLiteral("_CV_VENTAS_CBTE.txt");
        // An earlier voucher file, which a refused save must leave as it was.
        QFile anterior(cbte);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("anterior\r\n");
        anterior.close();

        Ventas v(prefijo);
        v.Alicuota(QStringLiteral("0005"), 100, 21);
        v.Comprobante(QStringLiteral("1"));  // a sound voucher first
        v.Alicuota(QStringLiteral("0005"), 100, 21);
        c.estropear(v);
        v.cbte.AgregarRenglon();
        // Saving the rate writer is refused though its own lines are sound, because the linked
        // voucher file holds a bad line.
        const auto error = prueba::ErrorDe([&] { v.alic.GuardarArchivo(); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Number(), com::err::RenglonesRechazados);
        // Named after the file of the refused line, whichever writer saves.
        EXPECT_TRUE(error->Description().contains(QStringLiteral("'") + cbte + QStringLiteral("'")))
            << error->Description().toStdString();
        // The voucher writer's own save is refused the same way.
        EXPECT_EQ(prueba::ErrorDe([&] { v.cbte.GuardarArchivo(); })->Number(), com::err::RenglonesRechazados);
        EXPECT_EQ(Leer(cbte), QByteArray("anterior\r\n"));
        // The rate file, which had no earlier version, is not created either, and no temporary
        // file is left: one file in the folder.
        EXPECT_FALSE(QFileInfo::exists(prefijo + QStringLiteral("_CV_VENTAS_ALICUOTAS.txt")));
        EXPECT_EQ(QDir(carpeta.Raiz()).entryList(QDir::Files).size(), 1);

        // The entry for the spoiled field gives the file suffix without the prefix, the line
        // counted from 1, the reason, and the voucher, whose text ends in the twenty-digit number.
        const QList<ProblemaCITI>& problemas = v.cbte.Problemas();
        ASSERT_FALSE(problemas.isEmpty());
        const auto p = std::find_if(problemas.begin(), problemas.end(),
                                    [&](const ProblemaCITI& q) { return q.campo == QLatin1String(c.campo); });
        ASSERT_NE(p, problemas.end()) << problemas.constFirst().Texto().toStdString();
        EXPECT_EQ(p->archivo, QStringLiteral("_CV_VENTAS_CBTE.txt"));
        EXPECT_EQ(p->renglon, 2);
        EXPECT_TRUE(p->motivo.contains(QString::fromUtf8(c.motivo))) << p->motivo.toStdString();
        EXPECT_TRUE(p->comprobante.endsWith(QStringLiteral("-00000000000000000123"))) << p->comprobante.toStdString();
    }
}

// A CUIT's verdict is worked out once: every line that carries a bad one is
// refused with the same fault, and a good one between them passes.
TEST(CITI, CadaRenglonConUnCuitInvalidoSeRechazaIgual) {
    prueba::Carpeta carpeta;
    Ventas v(carpeta.Ruta(QStringLiteral("p")));
    const QString malo = QStringLiteral("20-12345678-7");
    for (const QString& cuit : {malo, QStringLiteral("20-12345678-6"), malo, malo}) {
        v.Alicuota(QStringLiteral("0005"), 100, 21);
        v.Comprobante(QStringLiteral("1"), cuit);
    }
    EXPECT_EQ(prueba::ErrorDe([&] { v.cbte.GuardarArchivo(); })->Number(), com::err::RenglonesRechazados);
    QList<int> renglones;
    for (const ProblemaCITI& p : v.cbte.Problemas()) {
        renglones.append(p.renglon);
        EXPECT_EQ(p.campo, QStringLiteral("NroIdentificacionComprador"));
        // The reason quotes the ID as stored, padded to twenty digits.
        EXPECT_EQ(p.motivo, QStringLiteral("«00000000020123456787» no es un CUIT válido"));
    }
    // Only the bad lines are listed, in order and counted from 1.
    EXPECT_EQ(renglones, (QList<int>{1, 3, 4}));
}

TEST(CITI, AlicuotasQueNoSonDelComprobanteSeRechazan) {
    prueba::Carpeta carpeta;
    Ventas v(carpeta.Ruta(QStringLiteral("p")));
    v.Alicuota(QStringLiteral("0005"), 100, 21);
    v.alic.NumeroComprobante(QStringLiteral("999"));  // another voucher's rate line
    v.alic.AgregarRenglon();
    v.Comprobante(QStringLiteral("1"));
    v.Alicuota(QStringLiteral("0005"), 100, 21);  // a rate line with no voucher after it
    EXPECT_EQ(prueba::ErrorDe([&] { v.alic.GuardarArchivo(); })->Number(), com::err::RenglonesRechazados);
    ASSERT_EQ(v.alic.Problemas().size(), 2);
    EXPECT_TRUE(v.alic.Problemas()[0].motivo.contains(QStringLiteral("de otro comprobante")));
    const ProblemaCITI& huerfano = v.alic.Problemas()[1];
    EXPECT_TRUE(huerfano.motivo.contains(QStringLiteral("sin su comprobante")));
    EXPECT_EQ(huerfano.archivo, QStringLiteral("_CV_VENTAS_ALICUOTAS.txt"));
    EXPECT_EQ(huerfano.renglon, 3);
}

// A header whose CUIT check digit is 2 instead of 1 is refused at save with one fault on CUIT, and
// no header file is written.
TEST(CITI, CabeceraConCuitInvalido) {
    prueba::Carpeta carpeta;
    CITIRG3685 cab;
    cab.EstablecerUbicacion(carpeta.Ruta(QStringLiteral("p")));
    LlenarCabecera(cab, QStringLiteral("30-71234567-2"));
    cab.AgregarRenglon();
    EXPECT_EQ(prueba::ErrorDe([&] { cab.GuardarArchivo(); })->Number(), com::err::RenglonesRechazados);
    ASSERT_EQ(cab.Problemas().size(), 1);
    EXPECT_EQ(cab.Problemas()[0].campo, QStringLiteral("CUIT"));
    EXPECT_FALSE(QFileInfo::exists(carpeta.Ruta(QStringLiteral("p_CV_CABECERA.txt"))));
}

// The five file suffixes, in the order of the expected sizes below.
const char* const kSufijos[] = {"_CV_CABECERA.txt", "_CV_VENTAS_CBTE.txt", "_CV_VENTAS_ALICUOTAS.txt", "_CV_COMPRAS_CBTE.txt",
                                 "_CV_COMPRAS_ALICUOTAS.txt"};

// Saved together, the five files replace an earlier export's five, each
// with its new lines and its owner's alone, and nothing else is left.
TEST(CITI, LosCincoArchivosReemplazanALosDeUnaExportacionAnterior) {
    prueba::Carpeta carpeta;
    const QString prefijo = carpeta.Ruta(QStringLiteral("202403_30712345671"));
    // Each earlier file is readable by all (0644), so the test also shows the new files do not
    // keep those permissions.
    for (const char* sufijo : kSufijos) {
        QFile anterior(prefijo + QLatin1String(sufijo));
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("anterior\r\n");
        ASSERT_EQ(::fchmod(anterior.handle(), 0644), 0);
    }
    CITIRG3685 cab;
    CITICompras compras;
    CITIAlicuotasCompras alicuotasCompras;
    compras.VincularAlicuotas(alicuotasCompras);
    cab.EstablecerUbicacion(prefijo);
    Ventas v(prefijo);
    compras.EstablecerUbicacion(prefijo);
    alicuotasCompras.EstablecerUbicacion(prefijo);
    v.Alicuota(QStringLiteral("0005"), 100, 21);
    v.Comprobante(QStringLiteral("1"));
    LlenarCabecera(cab, QStringLiteral("30-71234567-1"));
    cab.AgregarRenglon();
    // Saved as one set, so the five files take their place together; the list order need not
    // follow the suffix order.
    RegistroCITI::GuardarArchivos({&v.alic, &v.cbte, &alicuotasCompras, &compras, &cab});

    const qsizetype largos[] = {114, 268, 64, 0, 0};
    for (std::size_t i = 0; i < std::size(kSufijos); ++i) {
        SCOPED_TRACE(kSufijos[i]);
        const QString ruta = prefijo + QLatin1String(kSufijos[i]);
        EXPECT_EQ(Leer(ruta).size(), largos[i]);
        EXPECT_EQ(prueba::PermisosDe(ruta), 0600);
    }
    // Hidden and system files are counted too, so no temporary file of any kind remains.
    EXPECT_EQ(QDir(carpeta.Raiz()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 5);
}

// A save that fails on a later file, after the earlier ones could have
// been put in place: the folder holds byte for byte what it held, the
// earlier export's files, and no file of the new one. Either the disk has no
// room for the purchase files (a small file system mounted in a mount
// namespace of the child's own), or the purchase voucher file cannot be
// moved (a mount point), after the sales files took their place, and one of
// them where the earlier export had none. A system without mount namespaces
// skips the test.
TEST(CITI, LosCincoArchivosVanTodosONingunoAunqueFalleUnoDeLosUltimos) {
    const struct {
        const char* modo;
        int numero;
    } casos[] = {{"lleno", com::err::DiskFull}, {"ocupado", com::err::PathFileAccessError}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modo);
        prueba::Carpeta carpeta;
        const QString disco = carpeta.Ruta(QStringLiteral("disco"));
        ASSERT_TRUE(QDir().mkpath(disco));
        QProcess hijo;
        // unshare -rm runs sh as root of a new user namespace with mounts of its own; sh mounts a
        // 128 KiB tmpfs on the folder, exiting 77 if it cannot, then execs the helper program with
        // the folder and the mode as its arguments.
        hijo.start(QStringLiteral("unshare"),
                   {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("mount -t tmpfs -o size=128k tmpfs \"$1\" || exit 77; exec \"$2\" \"$1\" \"$3\""), QStringLiteral("sh"),
                    disco, QStringLiteral(QOLTA_GUARDAR_CITI_SIN_ESPACIO), QLatin1String(c.modo)});
        ASSERT_TRUE(hijo.waitForFinished(120000));
        // Exit code 77, or an error from unshare itself, means the system lacks mount namespaces
        // and the test is skipped; any other failure shows the child's errors.
        if (hijo.exitStatus() != QProcess::NormalExit || hijo.exitCode() != 0) {
            const QByteArray salida = hijo.readAllStandardError();
            if (hijo.exitCode() == 77 || salida.contains("unshare")) GTEST_SKIP() << "no mount namespace here: " << salida.toStdString();
            FAIL() << salida.toStdString();
        }
        // The helper prints three lines: the folder before, the save's outcome, and the folder
        // after.
        const QStringList lineas = QString::fromUtf8(hijo.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lineas.size(), 3) << lineas.join(QLatin1Char('\n')).toStdString();
        // The text after the first "|" is the listing before the save, compared whole with the
        // listing after it below.
        const QString antes = lineas[0].mid(lineas[0].indexOf(QLatin1Char('|')) + 1);
        // The before listing holds five ":" in the full-disk mode and four in the busy mode, as
        // each mode starts from its own earlier export.
        EXPECT_EQ(antes.count(QLatin1Char(':')), c.numero == com::err::DiskFull ? 5 : 4) << antes.toStdString();
        // The save failed with the mode's error number.
        EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("guardar|%1|").arg(c.numero))) << lineas[1].toStdString();
        // The folder after the failed save lists exactly what it did before.
        EXPECT_EQ(lineas[2], QStringLiteral("despues|") + antes);
    }
}

// The notice of a refused filing and the warnings list: the file, line,
// voucher and field of the first refused line, what to correct, and one
// list entry per refused line.
TEST(CITI, AvisoYAdvertenciasDeUnaPresentacionRechazada) {
    // Each ProblemaCITI is built from file suffix, line, voucher, field and reason, in that order,
    // as the expected texts show.
    const QString comprobante = QStringLiteral("001 00001-00000000000000000010");
    const ProblemaCITI cuitCliente{QStringLiteral("_CV_VENTAS_CBTE.txt"), 2, comprobante,
                                   QStringLiteral("NroIdentificacionComprador"), QStringLiteral("«00000000020123456787» no es un CUIT válido")};
    const ProblemaCITI nombreCliente{QStringLiteral("_CV_VENTAS_CBTE.txt"), 2, comprobante, QStringLiteral("DenominacionComprador"),
                                     QStringLiteral("tiene caracteres de control")};
    const ProblemaCITI cuitProveedor{QStringLiteral("_CV_COMPRAS_ALICUOTAS.txt"), 4, QStringLiteral("006 00002-00000000000000000050"),
                                     QStringLiteral("NumeroIdentificacionVendedor"), QStringLiteral("«00000000030722222220» no es un CUIT válido")};
    // No voucher here and no field in the orphan below: the notice and warning leave out the
    // voucher part and the field part.
    const ProblemaCITI cuitEmpresa{QStringLiteral("_CV_CABECERA.txt"), 1, QString(), QStringLiteral("CUIT"),
                                   QStringLiteral("«30712345672» no es un CUIT válido")};
    const ProblemaCITI cantidad{QStringLiteral("_CV_COMPRAS_CBTE.txt"), 1, QStringLiteral("001 00001-00000000000000000100"),
                                QStringLiteral("CantidadAlicuotasIVA"),
                                QStringLiteral("declara 2 alícuotas y el comprobante tiene 1 renglones de alícuotas")};
    const ProblemaCITI huerfano{QStringLiteral("_CV_COMPRAS_ALICUOTAS.txt"), 7, QStringLiteral("001 00001-00000000000000000101"),
                                QString(), QStringLiteral("hay 1 renglones de alícuotas sin su comprobante")};
    // The notice names the first fault with the prefix joined to its file suffix, then a hint
    // chosen by field: the customer's CUIT, the company's CUIT, or the amounts for the count and
    // orphan faults. With more than one refused line it adds their count, where two faults of one
    // line count once and share one warning, joined by "; ".
    const struct {
        const char* caso;
        QList<ProblemaCITI> problemas;
        QString aviso;
        QStringList advertencias;
    } casos[] = {
        {"CUIT de un cliente",
         {cuitCliente},
         QStringLiteral("No se generó ningún archivo: el renglón 2 de 202403_30712345671_CV_VENTAS_CBTE.txt, comprobante "
                        "001 00001-00000000000000000010, no es válido en el campo NroIdentificacionComprador: "
                        "«00000000020123456787» no es un CUIT válido.\r\nCorrija el CUIT del cliente y vuelva a exportar."),
         {QStringLiteral("_CV_VENTAS_CBTE.txt, renglón 2, comprobante 001 00001-00000000000000000010, campo "
                         "NroIdentificacionComprador: «00000000020123456787» no es un CUIT válido")}},
        {"dos faltas de un renglón y otro renglón",
         {cuitCliente, nombreCliente, cuitProveedor},
         QStringLiteral("No se generó ningún archivo: el renglón 2 de 202403_30712345671_CV_VENTAS_CBTE.txt, comprobante "
                        "001 00001-00000000000000000010, no es válido en el campo NroIdentificacionComprador: "
                        "«00000000020123456787» no es un CUIT válido.\r\nCorrija el CUIT del cliente y vuelva a exportar. "
                        "Los 2 renglones rechazados se listan en Advertencias."),
         {QStringLiteral("_CV_VENTAS_CBTE.txt, renglón 2, comprobante 001 00001-00000000000000000010, campo "
                         "NroIdentificacionComprador: «00000000020123456787» no es un CUIT válido; campo "
                         "DenominacionComprador: tiene caracteres de control"),
          QStringLiteral("_CV_COMPRAS_ALICUOTAS.txt, renglón 4, comprobante 006 00002-00000000000000000050, campo "
                         "NumeroIdentificacionVendedor: «00000000030722222220» no es un CUIT válido")}},
        {"CUIT de la empresa",
         {cuitEmpresa},
         QStringLiteral("No se generó ningún archivo: el renglón 1 de 202403_30712345671_CV_CABECERA.txt no es válido en el "
                        "campo CUIT: «30712345672» no es un CUIT válido.\r\nCorrija el CUIT de la empresa y vuelva a exportar."),
         {QStringLiteral("_CV_CABECERA.txt, renglón 1, campo CUIT: «30712345672» no es un CUIT válido")}},
        {"alícuotas declaradas",
         {cantidad},
         QStringLiteral("No se generó ningún archivo: el renglón 1 de 202403_30712345671_CV_COMPRAS_CBTE.txt, comprobante "
                        "001 00001-00000000000000000100, no es válido en el campo CantidadAlicuotasIVA: declara 2 alícuotas "
                        "y el comprobante tiene 1 renglones de alícuotas.\r\nCorrija los importes del comprobante y vuelva a "
                        "exportar."),
         {QStringLiteral("_CV_COMPRAS_CBTE.txt, renglón 1, comprobante 001 00001-00000000000000000100, campo "
                         "CantidadAlicuotasIVA: declara 2 alícuotas y el comprobante tiene 1 renglones de alícuotas")}},
        {"alícuota sin su comprobante",
         {huerfano},
         QStringLiteral("No se generó ningún archivo: el renglón 7 de 202403_30712345671_CV_COMPRAS_ALICUOTAS.txt, comprobante "
                        "001 00001-00000000000000000101, no es válido: hay 1 renglones de alícuotas sin su comprobante."
                        "\r\nCorrija los importes del comprobante y vuelva a exportar."),
         {QStringLiteral("_CV_COMPRAS_ALICUOTAS.txt, renglón 7, comprobante 001 00001-00000000000000000101: hay 1 renglones "
                         "de alícuotas sin su comprobante")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The notice joins the prefix given here to the suffix, while the warnings use the bare
        // suffix.
        EXPECT_EQ(AvisoDeRechazoCITI(c.problemas, QStringLiteral("202403_30712345671")), c.aviso);
        EXPECT_EQ(RenglonesRechazadosCITI(c.problemas), c.advertencias);
    }
}
