// The retention and perception writers on a company made current in the main
// window: the seven layouts line by line from the stored vouchers, the merge
// of header perceptions and amount rows, voucher shapes (type 8's six-digit
// number, credit notes) at every layout's width, the empty export, and the
// refusal of a voucher whose line would not fit its layout.
#include "ado/recordset.h"
#include "com/error.h"
#include "com/errors.h"
#include "exports/siap.h"
#include "qolta/exports/percepciones_prueba.h"
#include "shell/numerodeltipo.h"
#include "shell/tablaslibro.h"
#include "shell/variables.h"
#include "shell/verificadorcuit.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

using qolta::EscritorSIAP;
using qolta::ProblemaDeLinea;

namespace {

// One writer and one of its exports, as the export window calls them.
struct Escritor {
    const char* nombre;
    // Each export gets a new writer from this factory, so problems kept by one run never carry
    // into the next.
    std::function<std::unique_ptr<EscritorSIAP>()> crear;
    // Called with the data set, the amounts set and the target path, after Exportar has already
    // handed the writer its points of sale.
    std::function<void(EscritorSIAP&, ado::Recordset&, ado::Recordset&, const QString&)> exportar;
};

// Adapts any writer's three-argument export member into an Escritor; the jurisdiction is captured
// for every W but only reaches the writer when W is SIAP_STAFE.
template <class W>
Escritor De(const char* nombre, void (W::*exportar)(ado::Recordset&, ado::Recordset&, const QString&),
            const QString& jurisdiccion = {}) {
    return {nombre,
            [jurisdiccion]() -> std::unique_ptr<EscritorSIAP> {
                auto w = std::make_unique<W>();
                // if constexpr keeps the Jurisdiccion call out of writers that lack it; the
                // default empty jurisdiction is passed on as is, which the "jurisdicción vacía"
                // case relies on.
                if constexpr (std::is_same_v<W, qolta::SIAP_STAFE>) w->Jurisdiccion(jurisdiccion);
                return w;
            },
            [exportar](EscritorSIAP& w, ado::Recordset& d, ado::Recordset& i, const QString& r) {
                (static_cast<W&>(w).*exportar)(d, i, r);
            }};
}

// SIAP_IVA's export takes a regime between the sets and the path, so it cannot go through De; the
// regime is captured by value and the Escritor can be run many times.
Escritor Iva(std::int32_t regimen) {
    return {"I.V.A.", [] { return std::make_unique<qolta::SIAP_IVA>(); },
            [regimen](EscritorSIAP& w, ado::Recordset& d, ado::Recordset& i, const QString& r) {
                // The cast holds only because this Escritor's own crear built a SIAP_IVA.
                static_cast<qolta::SIAP_IVA&>(w).ExportarReten_Percep(d, i, regimen, r);
            }};
}

// Returns the file's bytes, or the marker "<sin archivo>" when it cannot be opened, so a test
// expecting an empty file fails if no file was written at all.
QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
}

// The stored March vouchers, the Ejecutar, Sembrar and AgregarComprobante helpers and the
// temporary folder carpeta come from ComprasConPercepciones.
class ExportacionSIAP : public prueba::ComprasConPercepciones {
protected:
    // The two sets of the export window for the period and the account,
    // opened forward-only on the server as the window opens them, or read
    // whole on the client.
    void Consultar(const QString& periodo = QStringLiteral("03-2024")) {
        // Sets left open by the previous export are closed first, because the cursor location and
        // type must be set before Open.
        for (ado::Recordset* rs : {&rsDatos, &rsImportes}) {
            if (rs->State() == ado::adStateOpen) rs->Close();
            // enCliente switches between a client-side read of the whole set and a server-side
            // forward-only cursor; the first test runs every layout both ways.
            rs->SetCursorLocation(enCliente ? ado::adUseClient : ado::adUseServer);
            rs->SetCursorType(ado::adOpenForwardOnly);
        }
        // The same filter ends both queries, so both sets cover one period and one account and
        // come ordered by date, then voucher number.
        const QString filtro = QStringLiteral("periodo like '%1' AND nombrecuenta like 'Percepciones IIBB' "
                                              "ORDER BY fecha,NroComprobante").arg(periodo);
        // Header perceptions: the invoice's VAT perception amount, renamed importe, for invoices
        // whose perception account is the one named in the filter.
        rsDatos.Open(QStringLiteral("SELECT nrocomprobante,fecha,cuit,ivapercepcion as importe,idcomprobante,nroagenteret,"
                                    "proveedores.idproveedor AS contraparte "
                                    "FROM proveedores,FacturasCompras,cuentasimputacion "
                                    "WHERE proveedores.Idproveedor = FacturasCompras.idProveedor AND "
                                    "facturascompras.IdImpIvaPercepcion=cuentasimputacion.idcuenta AND ") + filtro,
                     qolta::adocntEmpresaActual());
        // Amount rows imputed to that account, with the same columns as rsDatos so the writer can
        // merge the two sets.
        rsImportes.Open(QStringLiteral("SELECT nrocomprobante,fecha,cuit,importe,idcomprobante,nroagenteret,"
                                       "proveedores.idproveedor AS contraparte "
                                       "FROM Proveedores,FacturasCompras,cuentasimputacion,importescompras "
                                       "WHERE proveedores.Idproveedor = FacturasCompras.idProveedor AND "
                                       "importescompras.IdImputacion=cuentasimputacion.idcuenta AND "
                                       "facturascompras.idfacturacompra=importescompras.idfacturacompra AND ") + filtro,
                        qolta::adocntEmpresaActual());
    }

    // Queries and runs the export into `ruta`; the writer's problems are kept.
    void Exportar(const Escritor& e, const QString& ruta, const QString& periodo = QStringLiteral("03-2024")) {
        // Runs first because it reopens both member sets that the export then reads.
        Consultar(periodo);
        const auto w = e.crear();
        // As the export window hands them over.
        w->PuntosDeVenta(qolta::PuntosDeVentaDelPeriodo(qolta::adocntEmpresaActual(), qolta::kTablasCompras, periodo));
        // Problems are copied before rethrowing, so a test can both catch the com::Error and
        // inspect what the writer named.
        try {
            e.exportar(*w, rsDatos, rsImportes, ruta);
        } catch (...) {
            problemas = w->Problemas();
            throw;
        }
        // Copied on success too, so a test can check that the list is empty.
        problemas = w->Problemas();
    }

    // Reused across exports within one test; Consultar closes and reopens them each time.
    ado::Recordset rsDatos, rsImportes;
    // False by default: the server-side forward-only cursor.
    bool enCliente = false;
    // Overwritten on every Exportar, whether it raises or not.
    std::vector<ProblemaDeLinea> problemas;
};

// One layout's writer and the exact file it is expected to write for the March vouchers.
struct Disposicion {
    Escritor escritor;
    // The width excludes the line end: CadaFormaDeComprobante compares each line split on '\n'
    // against largo + 1 for its CR.
    int largo;  // of every line
    // Expected lines in order and without terminators; ArchivoDeLineas builds the file bytes from
    // them.
    std::vector<const char*> lineas;
};

// Built once, on first call. Its order is also the index into each shape's lineas in
// CadaFormaDeComprobante, so both lists must list the layouts in the same order.
const std::vector<Disposicion>& Disposiciones() {
    using namespace prueba;
    // The lines are copied out of this reference into the static vector.
    const auto& l = LineasDeMarzo();
    static const std::vector<Disposicion> d{
        {Iva(493), l[kIva].largo, l[kIva].lineas},
        {De("IB Bs. As. retención", &qolta::SIAP_BSAS::ExportarRetencion), l[kBsAsRetencion].largo, l[kBsAsRetencion].lineas},
        {De("IB Bs. As. percepción", &qolta::SIAP_BSAS::ExportarPercepcion), l[kBsAsPercepcion].largo, l[kBsAsPercepcion].lineas},
        {De("Córdoba retención", &qolta::SIAP_CBA::ExportarRetencion), l[kCbaRetencion].largo, l[kCbaRetencion].lineas},
        {De("Córdoba percepción", &qolta::SIAP_CBA::ExportarPercepcion), l[kCbaPercepcion].largo, l[kCbaPercepcion].lineas},
        {De("SIFERE retención", &qolta::SIAP_STAFE::ExportarRetencion, QStringLiteral("902")), l[kSifereRetencion].largo,
         l[kSifereRetencion].lineas},
        {De("SIFERE percepción", &qolta::SIAP_STAFE::ExportarPercepcion, QStringLiteral("902")), l[kSiferePercepcion].largo,
         l[kSiferePercepcion].lineas},
    };
    return d;
}

TEST_F(ExportacionSIAP, CadaDisposicionEscribeSusLineasEnOrdenDeFecha) {
    // Two cursor locations times seven layouts: fourteen exports, each traced by name.
    for (const bool cliente : {false, true})
    for (const Disposicion& d : Disposiciones()) {
        SCOPED_TRACE(d.escritor.nombre + std::string(cliente ? ", leído en el cliente" : ""));
        enCliente = cliente;
        // Every run writes to the same path over the file left by the one before.
        const QString ruta = carpeta.Ruta(QStringLiteral("percepciones.txt"));
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        // The old file is longer than any expected export (4000 bytes of padding), so an export
        // that overwrote in place without truncating would leave a tail and fail the comparison
        // below.
        viejo.write("un archivo anterior, más largo que el nuevo\r\n" + QByteArray(4000, 'x'));
        viejo.close();

        Exportar(d.escritor, ruta);

        EXPECT_EQ(Contenido(ruta), prueba::ArchivoDeLineas(d.lineas));
        // The credit note's too: its "-" takes the amount's first position.
        for (std::size_t i = 0; i < d.lineas.size(); ++i) EXPECT_EQ(qstrlen(d.lineas[i]), std::size_t(d.largo)) << i;
        // Both sets read to their end shows that the writer consumed every header and every amount
        // row.
        EXPECT_TRUE(rsDatos.Eof() && rsImportes.Eof());
        EXPECT_TRUE(problemas.empty());
    }
}

// A CUIT stored before with blanks, dots or an en dash is written as its
// digits under the layout's mask: every layout's file is the same as with
// the CUITs stored as digits.
TEST_F(ExportacionSIAP, UnCuitGuardadoConBlancosORayasSeEscribeComoSusCifras) {
    const char* formas[] = {"Mid(CUIT,1,2) & ' ' & Mid(CUIT,3,8) & ' ' & Mid(CUIT,11,1)",
                            "' ' & CUIT",
                            "CUIT & ' '",
                            "Mid(CUIT,1,2) & '.' & Mid(CUIT,3,8) & '.' & Mid(CUIT,11,1)",
                            "Mid(CUIT,1,2) & '\u2013' & Mid(CUIT,3,8) & '\u2013' & Mid(CUIT,11,1)",
                            "Mid(CUIT,1,2) & '-' & Mid(CUIT,3,8) & '-' & Mid(CUIT,11,1)"};
    for (const char* forma : formas) {
        SCOPED_TRACE(forma);
        // Rewrites every supplier's CUIT, so each layout's file is checked with every line in that
        // form.
        Ejecutar(QStringLiteral("UPDATE Proveedores SET CUIT = ") + QString::fromUtf8(forma));
        for (const Disposicion& d : Disposiciones()) {
            SCOPED_TRACE(d.escritor.nombre);
            const QString ruta = carpeta.Ruta(QStringLiteral("percepciones.txt"));
            Exportar(d.escritor, ruta);
            EXPECT_EQ(Contenido(ruta), prueba::ArchivoDeLineas(d.lineas));
            EXPECT_TRUE(problemas.empty());
        }
        // Restores digit-only CUITs before the next form, so each form starts from the stored
        // digits and not from the previous form.
        Ejecutar(QStringLiteral("UPDATE Proveedores SET CUIT = ") + qolta::CifrasDeCUITSQL(QStringLiteral("CUIT")));
    }
}

// A long agent number keeps its last nine characters; an all-digit voucher
// number is zero-filled to the whole picture of its layout.
TEST_F(ExportacionSIAP, AgenteLargoYNumeroSoloDeDigitos) {
    Ejecutar(QStringLiteral("UPDATE Proveedores SET nroagenteret = '123456789012' WHERE idproveedor = 5"));
    // Typed with the letter box empty: point of sale 0001, number 30.
    Ejecutar(QStringLiteral("UPDATE FacturasCompras SET NroComprobante = '000100000030' WHERE IdFacturaCompra = 3"));
    const QString ruta = carpeta.Ruta(QStringLiteral("cba.txt"));
    Exportar(De("cba", &qolta::SIAP_CBA::ExportarRetencion), ruta);
    const QList<QByteArray> lineas = Contenido(ruta).split('\n');
    EXPECT_EQ(lineas.value(0), QByteArray("20-12345678-6" "02/03/2024" "1" "000000000" "00000100000030" "0" "000" "00001234,57\r"));
    EXPECT_EQ(lineas.value(1), QByteArray("30-71234567-8" "05/03/2024" "1" "456789012" "A000100000010" "0" "000" "00000150,50\r"));
    Exportar(De("bsas", &qolta::SIAP_BSAS::ExportarPercepcion), ruta);
    // Bs. As. perception zero-fills the same number to 13 as 0000100000030. The 50 bytes are 13
    // CUIT + 10 date + 1 + 13 number + 11 amount + CR LF.
    EXPECT_EQ(Contenido(ruta).left(50), QByteArray("20-12345678-6" "02/03/2024" "F" "0000100000030" "00001234,57\r\n"));
}

// Each shape of voucher in every layout: its line exactly, and every line of
// the file at the layout's width.
TEST_F(ExportacionSIAP, CadaFormaDeComprobanteEnCadaDisposicion) {
    for (const prueba::FormaDeComprobante& forma : prueba::FormasDeComprobante()) {
        SCOPED_TRACE(forma.caso);
        // The expected file is the March lines with only this shape's line appended last.
        AgregarComprobante(forma);
        for (std::size_t i = 0; i < Disposiciones().size(); ++i) {
            const Disposicion& d = Disposiciones()[i];
            SCOPED_TRACE(d.escritor.nombre);
            const QString ruta = carpeta.Ruta(QStringLiteral("formas.txt"));
            Exportar(d.escritor, ruta);
            std::vector<const char*> lineas = d.lineas;
            // Shape lines are indexed by the layout's position in Disposiciones.
            lineas.push_back(forma.lineas[i]);
            EXPECT_EQ(Contenido(ruta), prueba::ArchivoDeLineas(lineas));
            // Splitting on '\n' leaves each line's CR and an empty piece after the final LF, which
            // is skipped.
            for (const QByteArray& linea : Contenido(ruta).split('\n'))
                if (!linea.isEmpty()) {
                    EXPECT_EQ(linea.size(), d.largo + 1) << linea.constData();  // and its CR
                }
        }
    }
}

// A period with no vouchers must leave an empty file that replaces the old one: not a missing
// file, which Contenido would read as "<sin archivo>", and not the old bytes.
TEST_F(ExportacionSIAP, SinRegistrosQuedaUnArchivoVacio) {
    for (const Disposicion& d : Disposiciones()) {
        SCOPED_TRACE(d.escritor.nombre);
        const QString ruta = carpeta.Ruta(QStringLiteral("vacio.txt"));
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("lineas de otra exportacion\r\n");
        viejo.close();
        // The query for 04-2024 finds none of the stored March vouchers.
        Exportar(d.escritor, ruta, QStringLiteral("04-2024"));
        EXPECT_EQ(Contenido(ruta), QByteArray());
    }
}

// A voucher (9, of 10/03, the last line) or a code that would not fit the
// layout: the export raises, names the voucher and the field, and writes
// nothing; an older file of that name stays as it was.
struct LineaMala {
    const char* caso;
    Escritor escritor;
    // Spliced into the VALUES of the supplier insert as the CUIT and nroagenteret SQL literals.
    const char* proveedor;  // CUIT and agent number of supplier 7, of voucher 9
    // Split on commas, so none of the three values may itself contain a comma.
    const char* cabecera;   // voucher 9: type, number, VAT perception
    // The problem expected first in the writer's list.
    ProblemaDeLinea problema;
    // How many problems the writer keeps. A fault in a setting (empty jurisdiction, two-digit
    // regime) is expected six times and first names the file's first voucher, B000100000030, not
    // voucher 9.
    std::size_t cuantos;
};

TEST_F(ExportacionSIAP, UnaLineaFueraDeFormatoNoDejaEscribirNada) {
    // Worked cases: 12345678.9 is written 12345678,90 and refused in Bs. As. retention; a SIFERE
    // retention of -10000000 becomes -10000000,00; and the number without a letter in SIFERE
    // yields two problems, the first one on point of sale and number.
    const std::vector<LineaMala> casos{
        {"importe mayor que su campo", De("bsas", &qolta::SIAP_BSAS::ExportarRetencion), "'30712345678','1'",
         "1,'A000100000090',12345678.9", {6, "A000100000090", "30712345678", "importe", "12345678,90"}, 1},
        {"importe negativo mayor que su campo", De("cba", &qolta::SIAP_CBA::ExportarRetencion), "'30712345678','1'",
         "3,'A000100000090',-123456789", {6, "A000100000090", "30712345678", "importe", "-123456789,00"}, 1},
        {"CUIT vacío", De("cba", &qolta::SIAP_CBA::ExportarPercepcion), "'','1'", "1,'A000100000090',5",
         {6, "A000100000090", "", "CUIT", ""}, 1},
        {"CUIT de doce dígitos", Iva(493), "'307123456789','1'", "1,'A000100000090',5",
         {6, "A000100000090", "307123456789", "CUIT", "307-12345678-9"}, 1},
        {"número de nueve cifras", De("bsas", &qolta::SIAP_BSAS::ExportarPercepcion), "'30712345678','1'",
         "1,'A0001100000090',5", {6, "A0001100000090", "30712345678", "comprobante", "A0001100000090"}, 1},
        {"importe negativo de una cifra de más", De("sifere", &qolta::SIAP_STAFE::ExportarRetencion, QStringLiteral("902")),
         "'30712345678','1'", "3,'A000100000090',-10000000", {6, "A000100000090", "30712345678", "importe", "-10000000,00"}, 1},
        {"agente con letras", De("cba", &qolta::SIAP_CBA::ExportarRetencion), "'30712345678','AB-12'",
         "1,'A000100000090',5", {6, "A000100000090", "30712345678", "número de agente", "0000AB-12"}, 1},
        {"carácter que Windows-1252 no tiene", Iva(493), "'30712345678','1'", "1,'A0001Ā0000090',5",
         {6, "A0001Ā0000090", "30712345678", "comprobante", "A0001Ā0000090   "}, 1},
        {"número sin letra en SIFERE", De("sifere", &qolta::SIAP_STAFE::ExportarPercepcion, QStringLiteral("902")),
         "'30712345678','1'", "1,'000100000090',5", {6, "000100000090", "30712345678", "punto de venta y número", "00100000090"},
         2},
        {"jurisdicción vacía", De("sifere", &qolta::SIAP_STAFE::ExportarRetencion), "'30712345678','1'",
         "1,'A000100000090',5", {1, "B000100000030", "20123456786", "jurisdicción", ""}, 6},
        {"régimen de dos cifras", Iva(12), "'30712345678','1'", "1,'A000100000090',5",
         {1, "B000100000030", "20123456786", "código de régimen", "12"}, 6},
    };
    // Each case seeds supplier 7 and voucher 9 and deletes them at the end, so one case's rows do
    // not reach the next.
    for (const LineaMala& c : casos) {
        SCOPED_TRACE(c.caso);
        Sembrar("Proveedores (idproveedor,razonsocial,PosicionIVA,CUIT,nroagenteret)",
                {QStringLiteral("7,'Otro SA',4,%1").arg(QString::fromUtf8(c.proveedor)).toUtf8().constData()});
        const QStringList cab = QString::fromUtf8(c.cabecera).split(u',');
        // Dated 10/03 in period 03-2024, so the query picks voucher 9 up as the last line of the
        // file.
        Ejecutar(QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                                "ImpuestoInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo) "
                                "VALUES (9,%1,#2024/03/10#,%2,7,0,%3,'20','03-2024')")
                     .arg(cab[0], cab[1], cab[2]));
        // An older file that the refused export must leave byte for byte as it was.
        const QString viejo = carpeta.Ruta(QStringLiteral("viejo.txt"));
        QFile f(viejo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("lineas de otra exportacion\r\n");
        f.close();

        // In a folder that does not exist as well: the lines are named first.
        for (const QString& ruta :
             {viejo, carpeta.Ruta(QStringLiteral("nuevo.txt")), carpeta.Ruta(QStringLiteral("no-existe/nuevo.txt"))}) {
            try {
                // The same refusal is expected for the old file, a new file and a path in a
                // missing folder, because the lines are checked before anything is opened.
                Exportar(c.escritor, ruta);
                // Reaching this line means the export did not raise.
                ADD_FAILURE() << "exportó";
            } catch (const com::Error& e) {
                EXPECT_EQ(e.Number(), com::err::LineaFueraDeFormato);
                // The message names the voucher, so a user can find it.
                EXPECT_TRUE(e.Description().contains(c.problema.comprobante)) << e.Description().toStdString();
            }
            // A new writer is built for each path, so the count is the same for all three.
            ASSERT_EQ(problemas.size(), c.cuantos);
            EXPECT_EQ(problemas.front(), c.problema) << problemas.front().campo.toStdString() << " "
                                                     << problemas.front().valor.toStdString();
        }
        // The refused export over viejo.txt kept its old bytes.
        EXPECT_EQ(Contenido(viejo), QByteArray("lineas de otra exportacion\r\n"));
        // The refused export to nuevo.txt created no file.
        EXPECT_FALSE(QFile::exists(carpeta.Ruta(QStringLiteral("nuevo.txt"))));
        // Nor a temporary file of either.
        EXPECT_EQ(QDir(carpeta.Raiz()).entryList({QStringLiteral("viejo.txt?*"), QStringLiteral("nuevo.txt?*")},
                                                 QDir::Files | QDir::Hidden),
                  QStringList());
        // Cleanup, so the next case seeds supplier 7 and voucher 9 again.
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras WHERE IdFacturaCompra = 9"));
        Ejecutar(QStringLiteral("DELETE FROM Proveedores WHERE idproveedor = 7"));
    }
}

// A purchase Z closing written without its point of sale ("B-000123") goes
// into each line that carries a point of sale with its supplier's one (the
// I.V.A. layout carries the text as stored); beside two of its supplier's it
// is named and nothing is written.
TEST_F(ExportacionSIAP, CierreZSinPuntoDeVentaLlevaElDeSuProveedor) {
    Sembrar("Proveedores (idproveedor,razonsocial,PosicionIVA,CUIT,nroagenteret)", {"7,'Otro SA',4,'30712345678','1'"});
    // Inserts a voucher with IdComprobante 8, dated 10/03 in 03-2024, with the given number,
    // supplier and VAT perception.
    const auto cierre = [&](int id, const char* numero, int proveedor, const char* importe) {
        Ejecutar(QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                                "ImpuestoInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo) "
                                "VALUES (%1,8,#2024/03/10#,'%2',%3,0,%4,'20','03-2024')")
                     .arg(id)
                     .arg(QLatin1String(numero))
                     .arg(proveedor)
                     .arg(QLatin1String(importe)));
    };
    // Supplier 7's only written point of sale so far is 0004.
    cierre(9, "B0004000122", 7, "0");
    // No point of sale is written. In Bs. As. retention, point 0004 from voucher 9 and number 123,
    // zero-filled to eight digits, give 000400000123.
    cierre(10, "B-000123", 7, "5");
    // Another supplier's Z closing of 0006 lends nothing.
    cierre(11, "B0006000001", 5, "0");
    // What each layout is expected to carry for voucher 10: bare digits, a letter in front, an F
    // behind, or the stored text padded to 16.
    const struct {
        Escritor escritor;
        const char* numero;  // as the line carries it
    } casos[] = {
        {De("bsas", &qolta::SIAP_BSAS::ExportarRetencion), "000400000123"},
        {De("bsas", &qolta::SIAP_BSAS::ExportarPercepcion), "B000400000123"},
        {De("cba", &qolta::SIAP_CBA::ExportarPercepcion), "B000400000123"},
        {De("sifere", &qolta::SIAP_STAFE::ExportarPercepcion, QStringLiteral("902")), "000400000123F"},
        {Iva(493), "B-000123        "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escritor.nombre);
        const QString ruta = carpeta.Ruta(QStringLiteral("cierres.txt"));
        Exportar(c.escritor, ruta);
        EXPECT_TRUE(Contenido(ruta).contains(c.numero)) << Contenido(ruta).constData();
    }

    // A second point of sale, 0005, for supplier 7 leaves two candidates, so no single point can
    // be lent.
    cierre(12, "B0005000124", 7, "0");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escritor.nombre);
        const QString ruta = carpeta.Ruta(QStringLiteral("ambiguo.txt"));
        // The I.V.A. layout carries the stored text and needs no point of sale; it is expected
        // only to export without raising.
        if (QByteArray(c.escritor.nombre) == "I.V.A.") {
            Exportar(c.escritor, ruta);
            continue;
        }
        try {
            Exportar(c.escritor, ruta);
            ADD_FAILURE() << "exportó";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), com::err::LineaFueraDeFormato);
            // The message starts with the voucher as stored and its supplier's CUIT, then the
            // field.
            EXPECT_TRUE(e.Description().contains(QStringLiteral("Comprobante B-000123, CUIT 30712345678: punto de venta"))) << e.Description().toStdString();
        }
        ASSERT_EQ(problemas.size(), 1u);
        EXPECT_EQ(problemas.front().comprobante, QStringLiteral("B-000123"));
        EXPECT_EQ(problemas.front().campo, QStringLiteral("punto de venta"));
        // The candidates listed are only supplier 7's, 0004 and 0005, never supplier 5's 0006.
        EXPECT_EQ(problemas.front().valor, QStringLiteral("no está escrito, y los demás de su tipo y su proveedor en el período son de "
                                                          "los puntos de venta 0004 y 0005"));
        // A refused export leaves no file at the new path.
        EXPECT_FALSE(QFile::exists(ruta));
    }
}

// Each field form against texts at and just past its edges: widths one short
// and one long, a sign, separators, letters and digits outside ASCII, control
// characters, and lone surrogates (no valid text at all).
TEST(FormaDeCampo, AceptaJustoLosTextosDeSuForma) {
    using qolta::siap::Forma;
    // Builds a Forma from its four members, with zero widths and an empty fixed text when they are
    // not given.
    const auto F = [](Forma::Tipo tipo, int ancho = 0, int anchoMayor = 0, const QString& fijo = {}) {
        return Forma{tipo, ancho, anchoMayor, fijo};
    };
    // A lone high surrogate, which is not valid text on its own; parSustituto is a full pair for
    // one code point.
    const QString sustituto(QChar(0xD83D));
    const QString parSustituto = QString::fromUcs4(U"\U0001F600");
    // The cases show, among others: Importe 8 means eight integer positions, with a minus sign
    // taking the first one (-0000030,25, eleven characters); Alfanumerico 13, 14 takes 13 or 14
    // ASCII capitals and digits; Texto 16 counts code points, so 15 characters plus one surrogate
    // pair (17 UTF-16 units) fit.
    const struct {
        Forma forma;
        QString texto;
        bool acepta;
    } casos[] = {
        {F(Forma::Digitos, 3), QStringLiteral("902"), true},
        {F(Forma::Digitos, 3), QStringLiteral("90"), false},
        {F(Forma::Digitos, 3), QStringLiteral("9020"), false},
        {F(Forma::Digitos, 3), QStringLiteral("9 2"), false},
        {F(Forma::Digitos, 3), QStringLiteral("12") + QChar(0x0663), false},  // an Arabic-Indic three
        {F(Forma::Digitos, 3), QStringLiteral("12３"), false},
        {F(Forma::Digitos, 12), QStringLiteral("000100000010"), true},
        {F(Forma::Fijo, 0, 0, QStringLiteral("000")), QStringLiteral("000"), true},
        {F(Forma::Fijo, 0, 0, QStringLiteral("000")), QStringLiteral("00"), false},
        {F(Forma::Fijo, 0, 0, QStringLiteral("F")), QStringLiteral("f"), false},
        {F(Forma::Fijo, 0, 0, QStringLiteral(".")), QStringLiteral("x"), false},
        {F(Forma::Fijo, 0, 0, sustituto), sustituto, false},
        {F(Forma::Cuit), QStringLiteral("30-71234567-8"), true},
        {F(Forma::Cuit), QStringLiteral("30712345678"), false},
        {F(Forma::Cuit), QStringLiteral("307-12345678-9"), false},
        {F(Forma::Cuit), QStringLiteral("30-7123456-78"), false},
        {F(Forma::Cuit), QStringLiteral("30-71234567-"), false},
        {F(Forma::Cuit), QString(), false},
        {F(Forma::Fecha), QStringLiteral("05/03/2024"), true},
        {F(Forma::Fecha), QStringLiteral("5/03/2024"), false},
        {F(Forma::Fecha), QStringLiteral("05-03-2024"), false},
        {F(Forma::Fecha), QStringLiteral("05/03/24"), false},
        {F(Forma::Fecha), QStringLiteral("05/03/20245"), false},
        {F(Forma::Importe, 8), QStringLiteral("00000150,50"), true},
        {F(Forma::Importe, 8), QStringLiteral("-0000030,25"), true},
        {F(Forma::Importe, 8), QStringLiteral("-00000030,25"), false},
        {F(Forma::Importe, 8), QStringLiteral("000000150,50"), false},
        {F(Forma::Importe, 8), QStringLiteral("0000150,50"), false},
        {F(Forma::Importe, 8), QStringLiteral("00000150.50"), false},
        {F(Forma::Importe, 8), QStringLiteral("00000150,5"), false},
        {F(Forma::Importe, 8), QStringLiteral("+0000150,50"), false},
        {F(Forma::Importe, 8), QStringLiteral("0000-150,50"), false},
        {F(Forma::Importe, 1), QStringLiteral("-,00"), true},
        {F(Forma::Importe, 1), QStringLiteral("7,00"), true},
        {F(Forma::Alfanumerico, 13, 14), QStringLiteral("A000100000010"), true},
        {F(Forma::Alfanumerico, 13, 14), QStringLiteral("00000100000030"), true},
        {F(Forma::Alfanumerico, 13, 14), QStringLiteral("A00010000001"), false},
        {F(Forma::Alfanumerico, 13, 14), QStringLiteral("A0001100000090X"), false},
        {F(Forma::Alfanumerico, 13, 13), QStringLiteral("A-00100000010"), false},
        {F(Forma::Alfanumerico, 13, 13), QStringLiteral("Ñ000100000010"), false},
        {F(Forma::Alfanumerico, 13, 13), QStringLiteral("A00010000001") + QChar(0x212A), false},  // the Kelvin sign
        {F(Forma::Letra), QStringLiteral("A"), true},
        {F(Forma::Letra), QStringLiteral("Z"), true},
        {F(Forma::Letra), QStringLiteral("a"), false},
        {F(Forma::Letra), QStringLiteral("0"), false},
        {F(Forma::Letra), QStringLiteral("AB"), false},
        {F(Forma::Letra), QString(), false},
        {F(Forma::TipoComprobante), QStringLiteral(" "), true},
        {F(Forma::TipoComprobante), QStringLiteral("R"), true},
        {F(Forma::TipoComprobante), QStringLiteral("A"), false},
        {F(Forma::TipoComprobante), QStringLiteral("FD"), false},
        {F(Forma::Texto, 16), QStringLiteral("A000100000010   "), true},
        {F(Forma::Texto, 16), QStringLiteral("Añ00100000010   "), true},
        {F(Forma::Texto, 16), QStringLiteral(" A00010000001000"), false},
        {F(Forma::Texto, 16), QStringLiteral("A00010000001000"), false},
        {F(Forma::Texto, 16), QStringLiteral("A000100000010    "), false},
        {F(Forma::Texto, 16), QStringLiteral("A0001\t0000010   "), false},
        {F(Forma::Texto, 16), QStringLiteral("A0001") + QChar(0x7F) + QStringLiteral("0000010   "), false},
        {F(Forma::Texto, 16), QStringLiteral("A0001") + QChar(0x80) + QStringLiteral("0000010   "), true},
        {F(Forma::Texto, 16), QStringLiteral("A00010000001000") + parSustituto, true},
        {F(Forma::Texto, 16), QStringLiteral("A00010000001000") + sustituto, false},
        {F(Forma::Texto, 16), parSustituto + QStringLiteral("000100000010   "), true},
    };
    for (const auto& c : casos) {
        // The form type is traced as its integer, with the text in guillemets to show blanks at
        // its edges.
        SCOPED_TRACE(testing::Message() << int(c.forma.tipo) << " «" << c.texto.toStdString() << "»");
        EXPECT_EQ(qolta::siap::Cumple(c.forma, c.texto), c.acepta);
    }
}

// A valid export to a folder that does not exist.
TEST_F(ExportacionSIAP, UnaCarpetaInexistenteNoDejaArchivo) {
    const QString ruta = carpeta.Ruta(QStringLiteral("no-existe/percepciones.txt"));
    try {
        Exportar(Iva(493), ruta);
        ADD_FAILURE() << "exportó";
    } catch (const com::Error& e) {
        // With every line fitting, the missing folder is what raises, as PathNotFound rather than
        // LineaFueraDeFormato.
        EXPECT_EQ(e.Number(), com::err::PathNotFound);
    }
    // No file is left at the path.
    EXPECT_FALSE(QFile::exists(ruta));
}

}  // namespace
