// A period typed into the entry panel and read back from the tax files: a
// table of vouchers drawn from a fixed seed (both books, every voucher kind
// and letter, counterparts of several VAT positions, exempt rows,
// perceptions and retentions, sales ranges, vouchers in dollars) saved with
// "Siguiente comprobante" and stored as typed, in pesos; then the
// CITI files of both books and the seven retention and perception layouts
// run through the export window. Every voucher the save accepted is in the
// CITI files by its number and, when it has rows on the perceptions account,
// in every layout; the book, the CITI files and the sworn statement agree.
// A Buenos Aires retention credit note too large for its width is refused
// with the notice that names it. A second table, for a registered, an exempt
// and a non-registered company with counterparts of every position, adds
// diesel invoices with their fuel tax, sales totals split by the "Totales
// comúnes" and "Cigarrillos" modes, import dispatches and Z closings, each
// stored as its mode splits it and found in the book, the sworn statement
// and the CITI files under its own AFIP code.
#include "books/declaracionjurada.h"
#include "exports/frmexportpercep.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "qolta/books/totales_prueba.h"
#include "ui/combo.h"
#include "ui/dirlistbox.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/panelivacompras.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <span>
#include <tuple>
#include <vector>

using qolta::DeclaracionJurada;
using qolta::frmExportPercep;

namespace {

// One amount row to type: its kind and account as the lists show them, and
// the amount in cents.
struct FilaATeclear {
    const char* tipo;
    const char* cuenta;
    std::int64_t centavos;
    std::int64_t iva = 0;  // a VAT typed into the row before its amount (a Z closing's)
};

struct ComprobanteATeclear {
    bool compra;
    const char* tipo;  // the start of the type's description
    char letra;
    int contraparte;
    int puntoDeVenta;
    long numero;
    int dia;
    std::vector<FilaATeclear> filas;
    int hasta = 0;     // a sales range's last number
    int dolar = 0;     // the dollar's rate, for a voucher in dollars
    int modo = 0;      // the calculation mode's option
    QString despacho;  // an import's dispatch number
    const char* cuentaDelResto = nullptr;  // the account chosen for the row a split appends
};

// Uniform draws written out, so that the table is the same on every library.
class Sorteo {
public:
    explicit Sorteo(std::uint32_t semilla) : motor_(semilla) {}
    std::uint32_t Hasta(std::uint32_t n) { return static_cast<std::uint32_t>(motor_() % n); }
    std::int64_t Centavos(std::int64_t desde, std::int64_t hasta) {
        const std::uint64_t r = (std::uint64_t(motor_()) << 32) | motor_();
        return desde + std::int64_t(r % std::uint64_t(hasta - desde + 1));
    }

private:
    std::mt19937 motor_;
};

constexpr const char* kPercepciones = "Percepciones IIBB";

std::vector<ComprobanteATeclear> Tabla(int cuantos, bool empresaInscripta) {
    static const char* const kTipos[] = {"Factura", "Nota de C", "Nota de D", "Recibo", "Tique", "Cuenta de venta", "Planilla",
                                         "Liquidaci"};
    // The counterparts and the letters the entry allows with each, for a
    // registered company and for a monotributo one.
    struct Contraparte {
        int codigo;
        const char* inscripta;
        const char* monotributista;
    };
    static const Contraparte kProveedores[] = {{5, "ABM", "B"}, {6, "C", "C"}, {9, "C", "C"}};
    static const Contraparte kClientes[] = {{7, "B", "C"}, {8, "ABME", "C"}, {10, "B", "C"}};
    Sorteo s(20240315);
    std::vector<ComprobanteATeclear> t;
    for (int i = 0; int(t.size()) < cuantos; ++i) {
        ComprobanteATeclear c;
        c.compra = s.Hasta(2) == 0;
        c.tipo = kTipos[s.Hasta(std::size(kTipos))];
        const Contraparte& cp = c.compra ? kProveedores[s.Hasta(3)] : kClientes[s.Hasta(3)];
        c.contraparte = cp.codigo;
        const char* letras = empresaInscripta ? cp.inscripta : cp.monotributista;
        c.letra = letras[s.Hasta(std::uint32_t(qstrlen(letras)))];
        c.puntoDeVenta = 1 + int(s.Hasta(3));
        c.numero = 100 + 20 * i;
        if (!c.compra && s.Hasta(4) == 0) c.hasta = int(c.numero) + 1 + int(s.Hasta(9));
        c.dia = 1 + int(s.Hasta(31));
        if (s.Hasta(5) == 0) c.dolar = 1 + int(s.Hasta(1500));
        // Perceptions and retentions stay under 1.000.000 in pesos, which
        // every layout carries with its sign.
        const std::int64_t percepcionMaxima = c.dolar ? 50000 : 99999999;
        const int filas = 1 + int(s.Hasta(3));
        for (int f = 0; f < filas; ++f) {
            const std::uint32_t forma = s.Hasta(c.compra ? 4 : 3);
            if (forma == 0 || (forma == 3 && !c.compra))
                c.filas.push_back({"Exento", c.compra ? "Gastos exentos" : "Ventas exentas", s.Centavos(1, 5000000)});
            else if (forma == 1 && c.compra)
                c.filas.push_back({s.Hasta(2) ? "Percepción IB" : "Retención", kPercepciones, s.Centavos(1, percepcionMaxima)});
            else
                c.filas.push_back({"Neto Gravado", c.compra ? "Mercaderías" : "Ventas gravadas", s.Centavos(1, 999999999)});
        }
        t.push_back(c);
    }
    return t;
}

// The letters the VAT positions allow that the type has no AFIP code for:
// the save refuses them.
bool SinCodigoAFIP(const ComprobanteATeclear& c) {
    const QString tipo = QString::fromUtf8(c.tipo);
    return (tipo == QStringLiteral("Cuenta de venta") && (c.letra == 'C' || c.letra == 'E')) ||
           (tipo == QStringLiteral("Recibo") && c.letra == 'E');
}

QString Importe(std::int64_t centavos) {
    return QString::number(centavos / 100) + QLatin1Char(',') + QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

// A stored voucher's amount rows summed by kind, in cents, signed as stored.
struct Sumas {
    std::int64_t neto = 0, iva = 0, exento = 0, percepcionIB = 0, retenciones = 0, cuentaPercepciones = 0;
    int filasPercepciones = 0;
    QChar letra;
    long tipo = 0;
    std::int64_t recargo = 0, percepcionIVA = 0, interno = 0;  // iva holds the surcharge too
    QString despacho, numero;
};

// The book's columns that every round trip checks against the stored sums.
void LibroComoLasSumas(const prueba::TotalesDelLibro& libro, const Sumas& signadas) {
    EXPECT_EQ(libro.neto, signadas.neto);
    EXPECT_EQ(libro.iva, signadas.iva);
    EXPECT_EQ(libro.exento, signadas.exento);
    EXPECT_EQ(libro.percepcionIB, signadas.percepcionIB);
    EXPECT_EQ(libro.retenciones, signadas.retenciones);
}

// The month's sworn statement states the book's figures; its total also
// carries the surcharge, which the book has no column for.
void DeclaracionComoElLibro(const DeclaracionJurada::Matriz& dj, const prueba::TotalesDelLibro& libro, std::int64_t recargo) {
    EXPECT_EQ(prueba::Celda(dj, DeclaracionJurada::kNetoGravado), libro.neto);
    EXPECT_EQ(prueba::Celda(dj, DeclaracionJurada::kIVAInscripto), libro.iva);
    EXPECT_EQ(prueba::Celda(dj, DeclaracionJurada::kExento), libro.exento);
    EXPECT_EQ(prueba::Celda(dj, DeclaracionJurada::kRetenciones), libro.retenciones);
    EXPECT_EQ(prueba::Celda(dj, DeclaracionJurada::kPercepciones), libro.percepcionIVA + libro.percepcionIB);
    EXPECT_EQ(DeclaracionJurada::TotalDelMes(dj, 3), libro.total + recargo);
}

bool SinAlicuotas(const QString& codigo) {
    return codigo == QStringLiteral("083") || codigo == QStringLiteral("011") || codigo == QStringLiteral("015");
}

class IdaYVuelta : public prueba::TotalesDelPeriodo, public prueba::PanelDePrueba {
protected:
    void SetUp() override {
        TotalesDelPeriodo::SetUp();
        loc::SetDecimalSeparator(QStringLiteral(","));
        loc::SetThousandsSeparator(QStringLiteral("."));
        // Valid CUITs and a province for every counterpart, of several VAT positions.
        Ejecutar(QStringLiteral("UPDATE Proveedores SET CUIT='%1', IdDocumento=80, IdProvincia=2 WHERE IdProveedor=5")
                     .arg(prueba::CuitValido(QStringLiteral("3071111111"))));
        Ejecutar(QStringLiteral("UPDATE Proveedores SET CUIT='%1', IdDocumento=80, IdProvincia=6 WHERE IdProveedor=6")
                     .arg(prueba::CuitValido(QStringLiteral("2033333333"))));
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,IdDocumento,idprovincia,PosicionIVA) "
                                "VALUES (9,'Exenta SA','%1',80,1,1)").arg(prueba::CuitValido(QStringLiteral("3072222222"))));
        Ejecutar(QStringLiteral("UPDATE Clientes SET IdDocumento=80, IdProvincia=2 WHERE IdCliente=7"));
        Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,IdDocumento,idprovincia,PosicionIVA) "
                                "VALUES (8,'Cliente SRL','%1',80,1,4)").arg(prueba::CuitValido(QStringLiteral("3073333333"))));
        Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,IdDocumento,idprovincia,PosicionIVA) "
                                "VALUES (10,'Monotributista','%1',80,1,5)")
                     .arg(prueba::CuitValido(QStringLiteral("2044444444"))));
        Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)", {"'20','Percepciones IIBB','Compra',NULL"});
        ASSERT_TRUE(QDir().mkpath(Salida()));
    }
    void TearDown() override {
        panel.reset();
        ui::Ventana<frmExportPercep>::Descargar();
        TotalesDelPeriodo::TearDown();
        loc::ResetFromSystem();
    }

    QString Salida() const { return carpeta.Ruta(QStringLiteral("salida")); }

    // The voucher typed as a user does and "Siguiente comprobante"; whether
    // the save took it (no box shown).
    bool Guardar(const ComprobanteATeclear& c) {
        ui::Guion guion;
        if (SinCodigoAFIP(c)) guion.Aceptar();
        if (!panel || compraAbierta != c.compra) {
            PanelDePrueba::Abrir(c.compra);
            compraAbierta = c.compra;
        }
        ElegirTipoExistente(QString::fromUtf8(c.tipo));
        Reemplazar(panel->txtIVA[11], QString(QLatin1Char(c.letra)));
        Reemplazar(panel->txtIVA[12], QString::number(c.puntoDeVenta));
        Reemplazar(panel->txtIVA[13], QString::number(c.numero) +
                                           (c.hasta ? QLatin1Char('/') + QString::number(c.hasta) : QString()));
        panel->dteIVACompras->setFocus();
        panel->dteIVACompras->setDate(QDate(2024, 3, c.dia));
        Reemplazar(panel->txtIVA[2], QString::number(c.contraparte));
        if (panel->chkDolar->isChecked() != (c.dolar != 0)) QTest::mouseClick(panel->chkDolar, Qt::LeftButton);
        if (c.dolar) Reemplazar(panel->txtIVA[1], QString::number(c.dolar));
        if (c.compra && panel->chkImportacion->isChecked() != !c.despacho.isEmpty())
            QTest::mouseClick(panel->chkImportacion, Qt::LeftButton);
        if (!c.despacho.isEmpty()) Reemplazar(panel->txtIVA[14], c.despacho);
        if (!panel->opt[c.modo]->isChecked()) QTest::mouseClick(panel->opt[c.modo], Qt::LeftButton);
        // A counterpart's earlier voucher pre-fills the grid: its rows go.
        Grilla().SetDataRowCount(int(c.filas.size()));
        for (int f = 1; f <= int(c.filas.size()); ++f) {
            const FilaATeclear& fila = c.filas[std::size_t(f - 1)];
            if (fila.iva) EscribirCelda(f, 5, Importe(fila.iva));
            EscribirCelda(f, 1, Importe(fila.centavos));
            // A type the pre-filled row already shows is not picked again:
            // the internal tax's would be taken for a second one.
            if (Grilla().CellAt(f, 2).Text() != QString::fromUtf8(fila.tipo)) ElegirEnCelda(f, 2, QString::fromUtf8(fila.tipo));
            ElegirEnCelda(f, 3, QString::fromUtf8(fila.cuenta));
        }
        if (c.cuentaDelResto) ElegirEnCelda(Grilla().DataRowCount(), 3, QString::fromUtf8(c.cuentaDelResto));
        QTest::mouseClick(panel->btnIVACompras[0], Qt::LeftButton);
        if (guion.Mostrados().empty()) return true;
        rehusados.push_back(ui::Describir(guion.Ultimo()).toStdString());
        panel.reset();
        return false;
    }

    // The stored vouchers of a book by point of sale and number, with their rows summed.
    std::map<std::pair<int, long long>, Sumas> Guardados(bool compra) {
        std::map<long, std::pair<int, long long>> numeros;
        // A range by its first number.
        for (const auto& h : Cabeceras(compra))
            numeros[h.id] = {h.numero.mid(1, 4).toInt(), h.numero.mid(5).section(QLatin1Char('/'), 0, 0).toLongLong()};
        std::map<std::pair<int, long long>, Sumas> s;
        for (const auto& h : Cabeceras(compra)) {
            s[numeros[h.id]].letra = h.numero.at(0);
            s[numeros[h.id]].tipo = h.tipo;
            s[numeros[h.id]].interno = prueba::Centavos(h.impuestoInterno);
            s[numeros[h.id]].despacho = h.despacho;
            s[numeros[h.id]].numero = h.numero;
        }
        for (const prueba::ImporteGuardado& i : Importes(compra)) {
            Sumas& v = s[numeros.at(i.factura)];
            const std::int64_t c = prueba::Centavos(i.importe);
            if (i.tipo == QStringLiteral("NG")) {
                v.neto += c;
                v.iva += prueba::Centavos(i.ivaInscripto + i.ivaNoInscripto);
                v.recargo += prueba::Centavos(i.ivaNoInscripto);
            } else if (i.tipo == QStringLiteral("EX")) v.exento += c;
            else if (i.tipo == QStringLiteral("PIV")) v.percepcionIVA += c;
            else if (i.tipo == QStringLiteral("PER")) v.percepcionIB += c;
            else if (i.tipo == QStringLiteral("RET")) v.retenciones += c;
            if (i.cuenta == QStringLiteral("20")) {
                v.cuentaPercepciones += c;
                ++v.filasPercepciones;
            }
        }
        return s;
    }

    // The export window's run of one application and kind into its default
    // file, which an earlier run's file gives way to after a Yes; the box it
    // showed last.
    ui::Mostrado ExportarPercepciones(int aplicativo, bool percepcion, const QString& codigo) {
        ui::Guion guion;
        const bool anterior = QFile::exists(ArchivoDePercepciones());
        if (anterior) guion.Responder(ui::vbYes);
        frmExportPercep& f = ui::Ventana<frmExportPercep>::Instancia();
        f.PeriodoVentas(QStringLiteral("03-2024"));
        ui::ElegirElementoCombo(*f.cboExport[0], f.cboExport[0]->findText(QString::fromUtf8(kPercepciones)));
        ui::ElegirElementoCombo(*f.cboExport[1], aplicativo);
        f.opt[percepcion ? 0 : 1]->setChecked(true);
        f.txtExport[2]->setText(codigo);
        f.dirExport->SetPath(Salida());
        guion.Aceptar();
        f.Boton(frmExportPercep::kExportar)->trigger();
        EXPECT_EQ(guion.Mostrados().size(), anterior ? 2u : 1u);
        return guion.Mostrados().empty() ? ui::Mostrado{} : guion.Ultimo();
    }
    QString ArchivoDePercepciones() const { return Salida() + QStringLiteral("/ImportesExp_03-2024.txt"); }

    bool compraAbierta = false;
    std::vector<std::string> rehusados;
};

// Each application and kind of the export window, and its line width.
struct Aplicativo {
    const char* caso;
    frmExportPercep::Aplicativo aplicativo;
    bool percepcion;
    const char* codigo;
    int largo;
};
const Aplicativo kAplicativos[] = {
    {"SIFERE percepción", frmExportPercep::kSifere, true, "902", 51},
    {"SIFERE retención", frmExportPercep::kSifere, false, "902", 63},
    {"Córdoba percepción", frmExportPercep::kCordoba, true, "", 61},
    {"Córdoba retención", frmExportPercep::kCordoba, false, "", 61},
    {"Bs. As. percepción", frmExportPercep::kBuenosAires, true, "", 48},
    {"Bs. As. retención", frmExportPercep::kBuenosAires, false, "", 45},
    {"I.V.A.", frmExportPercep::kIva, true, "493", 58},
};

// The table typed, and each voucher found where it belongs.
class PeriodoTecleado : public IdaYVuelta {
protected:
    void Comprobar(const std::vector<ComprobanteATeclear>& tabla) {
        int sinCodigo = 0;
        for (const ComprobanteATeclear& c : tabla) {
            if (!SinCodigoAFIP(c)) {
                EXPECT_TRUE(Guardar(c)) << c.numero;
                continue;
            }
            ++sinCodigo;
            EXPECT_FALSE(Guardar(c)) << c.numero;
            EXPECT_TRUE(QString::fromStdString(rehusados.back()).contains(QStringLiteral("Letra comprobante incorrecta")))
                << rehusados.back();
        }
        EXPECT_GT(sinCodigo, 0);
        panel.reset();

        for (const bool compra : {true, false}) {
            SCOPED_TRACE(compra ? "compras" : "ventas");
            const auto guardados = Guardados(compra);
            // Each voucher stored as typed: in pesos, a credit note negative.
            int rangos = 0, enDolares = 0;
            for (const ComprobanteATeclear& c : tabla) {
                if (c.compra != compra) continue;
                if (SinCodigoAFIP(c)) {
                    EXPECT_EQ(guardados.count({c.puntoDeVenta, c.numero}), 0u) << c.numero;
                    continue;
                }
                const auto g = guardados.find({c.puntoDeVenta, c.numero});
                ASSERT_NE(g, guardados.end()) << c.numero;
                Sumas tecleadas;
                const bool notaDeCredito = QString::fromUtf8(c.tipo).startsWith(QStringLiteral("Nota de C"));
                const std::int64_t factor = (c.dolar ? c.dolar : 1) * (notaDeCredito ? -1 : 1);
                for (const FilaATeclear& f : c.filas) {
                    const QString tipo = QString::fromUtf8(f.tipo);
                    std::int64_t& suma = tipo == QStringLiteral("Neto Gravado") ? tecleadas.neto
                                         : tipo == QStringLiteral("Exento")     ? tecleadas.exento
                                         : tipo == QStringLiteral("Retención")  ? tecleadas.retenciones
                                                                                : tecleadas.percepcionIB;
                    suma += f.centavos * factor;
                }
                EXPECT_EQ(g->second.neto, tecleadas.neto) << c.numero;
                EXPECT_EQ(g->second.exento, tecleadas.exento) << c.numero;
                EXPECT_EQ(g->second.retenciones, tecleadas.retenciones) << c.numero;
                EXPECT_EQ(g->second.percepcionIB, tecleadas.percepcionIB) << c.numero;
                rangos += c.hasta ? 1 : 0;
                enDolares += c.dolar ? 1 : 0;
            }
            EXPECT_GT(enDolares, 0);
            if (!compra) {
                EXPECT_GT(rangos, 0);
            }
            Sumas signadas, absolutas;
            qolta::TiposDeComprobantesAFIP tipos;
            std::multiset<std::pair<int, long long>> numeros;
            for (const auto& [numero, v] : guardados) {
                numeros.insert(numero);
                signadas.neto += v.neto;
                signadas.iva += v.iva;
                signadas.exento += v.exento;
                signadas.percepcionIB += v.percepcionIB;
                signadas.retenciones += v.retenciones;
                // A purchase of the codes that carry no rate record (a Factura
                // C among them) states its net nowhere in the rate file.
                if (!compra || !SinAlicuotas(tipos.TipoComprobanteAFIP(std::int16_t(v.tipo), QString(v.letra)))) {
                    absolutas.neto += std::llabs(v.neto);
                    absolutas.iva += std::llabs(v.iva);
                }
                absolutas.percepcionIB += std::llabs(v.percepcionIB);
                absolutas.retenciones += std::llabs(v.retenciones);
            }

            const prueba::TotalesDelLibro libro = LibroDelPeriodo(compra);
            LibroComoLasSumas(libro, signadas);

            const DeclaracionJurada::Matriz dj = Declaracion(compra);
            DeclaracionComoElLibro(dj, libro, 0);

            const prueba::Citi citi = ArchivosCiti(compra);
            EXPECT_EQ(citi.numeros, numeros);
            EXPECT_EQ(citi.percepcionIB, absolutas.percepcionIB);
            if (compra) {
                EXPECT_EQ(citi.noGravado, absolutas.retenciones);
            }
            EXPECT_EQ(citi.neto, absolutas.neto);
            EXPECT_EQ(citi.iva, absolutas.iva);
        }

        // Every purchase with rows on the perceptions account, in every layout:
        // one line per row, its point of sale and number in it.
        std::map<QString, int> filasPorNumero;
        int filas = 0;
        for (const auto& [numero, v] : Guardados(true))
            if (v.filasPercepciones) {
                const QString texto = QStringLiteral("%1%2")
                                          .arg(numero.first, 4, 10, QLatin1Char('0'))
                                          .arg(numero.second, 8, 10, QLatin1Char('0'));
                filasPorNumero[texto] = v.filasPercepciones;
                filas += v.filasPercepciones;
            }
        ASSERT_GT(filas, 0);
        for (const Aplicativo& a : kAplicativos) {
            SCOPED_TRACE(a.caso);
            const ui::Mostrado aviso = ExportarPercepciones(a.aplicativo, a.percepcion, QString::fromUtf8(a.codigo));
            EXPECT_EQ(aviso.texto, QStringLiteral("La exportación finalizo correctamente"));
            const QStringList lineas = prueba::Renglones(ArchivoDePercepciones());
            EXPECT_EQ(lineas.size(), filas);
            std::map<QString, int> vistos;
            for (const QString& l : lineas) {
                EXPECT_EQ(l.size(), a.largo) << l.toStdString();
                for (const auto& f : filasPorNumero)
                    if (l.contains(f.first)) ++vistos[f.first];
            }
            EXPECT_EQ(vistos, filasPorNumero);
        }
    }
};

TEST_F(PeriodoTecleado, DeUnaEmpresaInscripta) { Comprobar(Tabla(180, true)); }

TEST_F(PeriodoTecleado, DeUnaEmpresaMonotributista) {
    PosicionDeLaEmpresa(6);
    Comprobar(Tabla(100, false));
}

// A Buenos Aires retention on a credit note of 1.000.000 or more does not
// fit its width with the sign: the window refuses the export with a notice
// that names the voucher and writes nothing; the other layouts carry it.
TEST_F(IdaYVuelta, UnaRetencionQueNoCabeSeNombraEnElAviso) {
    ASSERT_TRUE(Guardar({true, "Nota de C", 'A', 5, 1, 4321, 20, {{"Retención", kPercepciones, 100000000}}}));
    panel.reset();
    const ui::Mostrado aviso = ExportarPercepciones(frmExportPercep::kBuenosAires, false, {});
    EXPECT_TRUE(aviso.texto.contains(QStringLiteral("A000100004321"))) << aviso.texto.toStdString();
    EXPECT_EQ(aviso.titulo, QStringLiteral("Exportación"));
    EXPECT_EQ(aviso.icono, ui::vbInformation);
    EXPECT_FALSE(QFile::exists(ArchivoDePercepciones()));
    for (const Aplicativo& a : kAplicativos) {
        if (a.aplicativo == frmExportPercep::kBuenosAires && !a.percepcion) continue;
        SCOPED_TRACE(a.caso);
        EXPECT_EQ(ExportarPercepciones(a.aplicativo, a.percepcion, QString::fromUtf8(a.codigo)).texto,
                  QStringLiteral("La exportación finalizo correctamente"));
        const QStringList lineas = prueba::Renglones(ArchivoDePercepciones());
        ASSERT_EQ(lineas.size(), 1);
        EXPECT_TRUE(lineas[0].contains(QStringLiteral("000100004321")));
        EXPECT_TRUE(lineas[0].contains(QStringLiteral("-")));
    }
}

// ---- a second period: diesel, the sales totals modes, dispatches, Z closings,
// an exempt and a non-registered company, counterparts of every position ----

// The counterparts of the second table and their VAT positions.
struct ConPosicion {
    int codigo;
    int posicion;
};
const ConPosicion kProveedoresDeTodaPosicion[] = {{5, 4}, {6, 5}, {9, 1}, {11, 3}, {12, 6}};
const ConPosicion kClientesDeTodaPosicion[] = {{7, 2}, {8, 4}, {10, 5}, {11, 3}, {12, 6}};

int PosicionDe(bool compra, int codigo) {
    for (const ConPosicion& c : compra ? std::span(kProveedoresDeTodaPosicion) : std::span(kClientesDeTodaPosicion))
        if (c.codigo == codigo) return c.posicion;
    return 0;
}

// The letters the entry takes for a company and a counterpart.
const char* LetrasPermitidas(bool compra, int empresa, int contraparte) {
    if (!compra) return empresa == 4 ? (contraparte == 3 || contraparte == 4 ? "ABME" : "B") : "C";
    if (contraparte != 4) return empresa == 1 || empresa == 3 || empresa == 4 || empresa == 6 ? "C" : "ABCM";
    switch (empresa) {
        case 1:
        case 6: return "B";
        case 3: return "AM";
        case 4: return "ABM";
        default: return "ABCM";
    }
}

// The rate of an account of the second table, in tenths of a percent.
int AlicuotaDe(const char* cuenta) { return qstrcmp(cuenta, "Ventas al 27") == 0 ? 270 : 210; }

// a / b rounded half away from zero, for a >= 0 and b > 0.
std::int64_t Dividir(std::int64_t a, std::int64_t b) { return (2 * a + b) / (2 * b); }

enum Clase { kComun, kGasoil, kTotalesComunes, kCigarrillos, kDespacho, kCierreZ, kClases };

std::vector<ComprobanteATeclear> TablaDeTodaPosicion(int cuantos, int empresa) {
    Sorteo s(20240401u + std::uint32_t(empresa));
    std::vector<ComprobanteATeclear> t;
    for (int i = 0; i < cuantos; ++i) {
        ComprobanteATeclear c;
        const Clase clase = Clase(i % kClases);
        // The common vouchers take turns between the books and go round the
        // counterparts, so that every position is billed in both.
        const int vuelta = i / kClases;
        c.compra = clase == kGasoil || clase == kDespacho || (clase == kComun && vuelta % 2 == 0);
        const auto& contrapartes = c.compra ? std::span(kProveedoresDeTodaPosicion) : std::span(kClientesDeTodaPosicion);
        const ConPosicion cp = clase == kCierreZ ? kClientesDeTodaPosicion[0]
                               : clase == kComun ? contrapartes[std::size_t(vuelta) % contrapartes.size()]
                                                 : contrapartes[s.Hasta(std::uint32_t(contrapartes.size()))];
        c.contraparte = cp.codigo;
        const char* letras = LetrasPermitidas(c.compra, empresa, cp.posicion);
        c.letra = letras[s.Hasta(std::uint32_t(qstrlen(letras)))];
        static const char* const kTipos[] = {"Factura", "Nota de C", "Nota de D"};
        c.tipo = clase == kDespacho ? "Despacho" : clase == kCierreZ ? "Cierre Z" : clase == kGasoil ? "Factura" : kTipos[s.Hasta(3)];
        c.puntoDeVenta = 1 + int(s.Hasta(3));
        c.numero = 500 + 20 * i;
        c.dia = 1 + int(s.Hasta(31));
        const char* cuentaVenta = s.Hasta(2) ? "Ventas gravadas" : "Ventas al 27";
        switch (clase) {
            case kComun:
                c.filas = {{"Neto Gravado", c.compra ? "Mercaderías" : cuentaVenta, s.Centavos(1, 999999999)}};
                if (s.Hasta(2)) c.filas.push_back({"Exento", c.compra ? "Gastos exentos" : "Ventas exentas", s.Centavos(1, 5000000)});
                break;
            // A diesel invoice: the fuel at its rate and the fuel tax, which
            // the books carry as the voucher's internal tax.
            case kGasoil:
                c.filas = {{"Neto Gravado", "Gasoil", s.Centavos(1, 99999999)},
                           {"Impuesto Interno", "Impuesto a los combustibles", s.Centavos(1, 20000000)}};
                break;
            case kTotalesComunes:
            case kCigarrillos:
                c.modo = clase == kTotalesComunes ? 1 : 3;
                c.filas = {{"Total comprobante", cuentaVenta, s.Centavos(100, 999999999)}};
                if (clase == kCigarrillos) c.cuentaDelResto = "Impuestos internos";
                break;
            case kDespacho:
                c.despacho = QStringLiteral("24001IC04%1").arg(100000 + i, 7, 10, QLatin1Char('0'));
                c.filas = {{"Neto Gravado", "Mercaderías", s.Centavos(1, 999999999)},
                           {"Percepción IVA", "Percepciones IVA", s.Centavos(1, 9999999)}};
                break;
            case kCierreZ: {
                // The VAT leaves room for its net: the rest is exempt sales.
                const std::int64_t total = s.Centavos(10000, 99999999);
                c.filas = {{"Total comprobante", "Ventas gravadas", total, s.Centavos(1, total * 20 / 121)}};
                break;
            }
            case kClases: break;
        }
        t.push_back(c);
    }
    return t;
}

// What a typed voucher of the second table is to be stored as, in cents,
// signed: each row as typed or as its mode splits it, the VAT where the two
// positions have it computed.
Sumas Esperadas(const ComprobanteATeclear& c, int empresa) {
    Sumas e;
    const int contraparte = PosicionDe(c.compra, c.contraparte);
    const QString tipo = QString::fromUtf8(c.tipo);
    const bool calculaIva = c.compra ? contraparte == 4 && (empresa == 4 || empresa == 3)
                                     : !tipo.startsWith(QStringLiteral("Cierre")) && !tipo.startsWith(QStringLiteral("Despacho"));
    const bool recargo = c.compra ? empresa == 3 && contraparte == 4 : empresa == 4 && contraparte == 3;
    for (const FilaATeclear& f : c.filas) {
        const QString clase = QString::fromUtf8(f.tipo);
        const std::int64_t a = f.centavos;
        const int tasa = AlicuotaDe(f.cuenta);
        if (clase == QStringLiteral("Neto Gravado")) {
            e.neto += a;
            if (calculaIva) e.iva += Dividir(a * tasa, 1000);
            if (calculaIva && recargo) e.recargo += Dividir(a * 105, 1000);
        } else if (clase == QStringLiteral("Exento")) e.exento += a;
        else if (clase == QStringLiteral("Impuesto Interno")) e.interno += a;
        else if (clase == QStringLiteral("Percepción IVA")) e.percepcionIVA += a;
        else if (f.iva) {
            // A Z closing: the net of the typed VAT, the rest exempt.
            e.iva += f.iva;
            e.neto += Dividir(f.iva * 1000, tasa);
            e.exento += a - f.iva - Dividir(f.iva * 1000, tasa);
        } else if (c.modo == 1) {
            e.neto += Dividir(a * 1000, 1000 + tasa);
            e.iva += a - Dividir(a * 1000, 1000 + tasa);
        } else {
            // "Cigarrillos": the net is the percentage of the total, the rest internal tax.
            const std::int64_t neto = Dividir(a * 2736, 10000), iva = Dividir(neto * tasa, 1000);
            e.neto += neto;
            e.iva += iva;
            if (a - neto - iva > 0) e.interno += a - neto - iva;
        }
    }
    const std::int64_t signo = tipo.startsWith(QStringLiteral("Nota de C")) ? -1 : 1;
    for (std::int64_t* v : {&e.neto, &e.iva, &e.recargo, &e.exento, &e.interno, &e.percepcionIVA}) *v *= signo;
    return e;
}

class DeTodaPosicion : public IdaYVuelta {
protected:
    void SetUp() override {
        IdaYVuelta::SetUp();
        // Counterparts of the positions the first table leaves out; the
        // registered supplier's rate for an unregistered buyer.
        Ejecutar(QStringLiteral("UPDATE Proveedores SET TasaIVAInscr=1, TasaIVANoInscr=2 WHERE IdProveedor=5"));
        for (const auto& [codigo, posicion, cuit] : {std::tuple{11, 3, "2055555555"}, std::tuple{12, 6, "2066666666"}}) {
            const QString valores = QStringLiteral("VALUES (%1,'Contraparte %2','%3',80,1,%2)")
                                        .arg(codigo)
                                        .arg(posicion)
                                        .arg(prueba::CuitValido(QString::fromLatin1(cuit)));
            Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,IdDocumento,idprovincia,PosicionIVA) ") + valores);
            Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,IdDocumento,idprovincia,PosicionIVA) ") + valores);
        }
        Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)",
                {"'21','Gasoil','Compra',1", "'22','Impuesto a los combustibles','Compra',NULL",
                 "'23','Impuestos internos','Venta',NULL", "'24','Percepciones IVA','Compra',NULL"});
    }

    void Comprobar(int empresa, int cuantos) {
        PosicionDeLaEmpresa(empresa);
        const std::vector<ComprobanteATeclear> tabla = TablaDeTodaPosicion(cuantos, empresa);
        for (const ComprobanteATeclear& c : tabla) EXPECT_TRUE(Guardar(c)) << c.numero;
        panel.reset();
        for (const std::string& r : rehusados) ADD_FAILURE() << r;

        for (const bool compra : {true, false}) {
            SCOPED_TRACE(compra ? "compras" : "ventas");
            const auto guardados = Guardados(compra);
            std::map<std::pair<int, long long>, const ComprobanteATeclear*> tecleados;
            for (const ComprobanteATeclear& c : tabla) {
                if (c.compra != compra) continue;
                tecleados[{c.puntoDeVenta, c.numero}] = &c;
                const auto g = guardados.find({c.puntoDeVenta, c.numero});
                ASSERT_NE(g, guardados.end()) << c.numero;
                const Sumas e = Esperadas(c, empresa);
                const Sumas& v = g->second;
                EXPECT_EQ(v.neto, e.neto) << c.numero;
                EXPECT_EQ(v.iva - v.recargo, e.iva) << c.numero;
                EXPECT_EQ(v.recargo, e.recargo) << c.numero;
                EXPECT_EQ(v.exento, e.exento) << c.numero;
                EXPECT_EQ(v.interno, e.interno) << c.numero;
                EXPECT_EQ(v.percepcionIVA, e.percepcionIVA) << c.numero;
                EXPECT_EQ(v.despacho, c.despacho) << c.numero;
                // A Z closing's number has six digits, every other eight.
                EXPECT_EQ(v.numero.size(), qstrcmp(c.tipo, "Cierre Z") == 0 ? 11 : 13) << v.numero.toStdString();
            }
            EXPECT_EQ(guardados.size(), tecleados.size());

            Sumas signadas, absolutas;
            std::int64_t totalCiti = 0;
            qolta::TiposDeComprobantesAFIP tipos;
            std::multiset<std::pair<int, long long>> numeros;
            for (const auto& [numero, v] : guardados) {
                numeros.insert(numero);
                const std::pair<std::int64_t Sumas::*, std::int64_t> figuras[] = {
                    {&Sumas::neto, v.neto},         {&Sumas::iva, v.iva - v.recargo},
                    {&Sumas::recargo, v.recargo},   {&Sumas::exento, v.exento},
                    {&Sumas::interno, v.interno},   {&Sumas::percepcionIVA, v.percepcionIVA},
                    {&Sumas::percepcionIB, v.percepcionIB}, {&Sumas::retenciones, v.retenciones}};
                for (const auto& [suma, valor] : figuras) {
                    signadas.*suma += valor;
                    absolutas.*suma += std::llabs(valor);
                }
                totalCiti += std::llabs(v.neto + v.iva - v.recargo + v.exento + v.percepcionIVA + v.percepcionIB + v.retenciones) +
                             std::llabs(v.interno);
                const QString codigo = tipos.TipoComprobanteAFIP(std::int16_t(v.tipo), QString(v.letra));
                if (compra && SinAlicuotas(codigo)) {
                    absolutas.neto -= std::llabs(v.neto);
                    absolutas.iva -= std::llabs(v.iva - v.recargo);
                }
                if (compra && (v.letra == QLatin1Char('B') || v.letra == QLatin1Char('C'))) absolutas.exento -= std::llabs(v.exento);
            }

            // The diesel's fuel tax and the cigarette split's rest; the
            // surcharge where a registered seller bills an unregistered buyer.
            EXPECT_GT(absolutas.interno, 0);
            if (compra ? empresa == 3 : empresa == 4) {
                EXPECT_GT(absolutas.recargo, 0);
            }

            const prueba::TotalesDelLibro libro = LibroDelPeriodo(compra);
            LibroComoLasSumas(libro, signadas);
            EXPECT_EQ(libro.interno, signadas.interno);
            EXPECT_EQ(libro.percepcionIVA, signadas.percepcionIVA);
            EXPECT_EQ(libro.total, signadas.neto + signadas.iva + signadas.exento + signadas.interno + signadas.percepcionIVA +
                                       signadas.percepcionIB + signadas.retenciones);

            // The sworn statement states the surcharge the book has no column for.
            const DeclaracionJurada::Matriz dj = Declaracion(compra);
            DeclaracionComoElLibro(dj, libro, signadas.recargo);
            EXPECT_EQ(prueba::Celda(dj, DeclaracionJurada::kIVANoInscripto), signadas.recargo);
            EXPECT_EQ(prueba::Celda(dj, DeclaracionJurada::kImpuestoInterno), libro.interno);

            const prueba::Citi citi = ArchivosCiti(compra);
            EXPECT_EQ(citi.numeros, numeros);
            EXPECT_EQ(citi.total, totalCiti);
            EXPECT_EQ(citi.neto, absolutas.neto);
            EXPECT_EQ(citi.iva, absolutas.iva);
            EXPECT_EQ(citi.exento, absolutas.exento);
            EXPECT_EQ(citi.interno, absolutas.interno);
            EXPECT_EQ(citi.percepcionIVA, absolutas.percepcionIVA);
            EXPECT_EQ(citi.percepcionIB, absolutas.percepcionIB);
            if (compra) {
                EXPECT_EQ(citi.noGravado, absolutas.retenciones);
            }

            // Each line under its voucher's AFIP code; a dispatch carries its number.
            int despachos = 0, cierres = 0;
            const QString archivo = compra ? QStringLiteral("202403_30_CV_COMPRAS_CBTE.txt") : QStringLiteral("202403_30_CV_VENTAS_CBTE.txt");
            for (const QString& r : prueba::Renglones(carpeta.Ruta(archivo))) {
                const auto v = guardados.find({r.mid(11, 5).toInt(), r.mid(16, 20).toLongLong()});
                ASSERT_NE(v, guardados.end()) << r.toStdString();
                EXPECT_EQ(r.mid(8, 3), tipos.TipoComprobanteAFIP(std::int16_t(v->second.tipo), QString(v->second.letra)));
                if (compra) {
                    EXPECT_EQ(r.mid(36, 16).trimmed(), v->second.despacho) << r.toStdString();
                }
                despachos += r.mid(8, 3) == QStringLiteral("066") ? 1 : 0;
                cierres += r.mid(8, 3) == QStringLiteral("099") ? 1 : 0;
            }
            EXPECT_GT(compra ? despachos : cierres, 0);
        }
    }
};

TEST_F(DeTodaPosicion, UnaEmpresaInscripta) { Comprobar(4, 48); }
TEST_F(DeTodaPosicion, UnaEmpresaExenta) { Comprobar(1, 36); }
TEST_F(DeTodaPosicion, UnaEmpresaNoInscripta) { Comprobar(3, 36); }

}  // namespace
