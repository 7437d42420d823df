// The CITI export window and the completion of identity data: the checks
// before a run, the header line, the names of the five files, a run whose
// lines are refused, the incomplete customers and suppliers listed and
// completed, and the hub's option that opens the window.
#include "books/frminformes.h"
#include "exports/frmdatoscompletos.h"
#include "exports/frmexportciti.h"
#include "grid/grilla.h"
#include "printer/printer.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/variables.h"
#include "support/fixtures.h"
#include "support/teclado.h"
#include "ui/dirlistbox.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/panelivacompras_guardar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QTest>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using qolta::frmDatosCompletos;
using qolta::frmExportCiti;

namespace {

const QString kFinal = QStringLiteral("El proceso de exportación finalizó. ");
const QString kCeros15(15, QLatin1Char('0'));
const char* const kSufijos[] = {"_CV_CABECERA.txt", "_CV_COMPRAS_ALICUOTAS.txt", "_CV_COMPRAS_CBTE.txt",
                                "_CV_VENTAS_ALICUOTAS.txt", "_CV_VENTAS_CBTE.txt"};

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void Boton(QWidget& ventana, int indice) {
    ventana.findChild<QAction*>(QStringLiteral("tlb%1").arg(indice))->trigger();
}

class ExportCiti : public prueba::VentanaDeEmpresa<frmExportCiti> {
protected:
    void SetUp() override {
        VentanaDeEmpresa::SetUp();
        Ventana().dirExport->SetPath(destino.Raiz());
    }
    void TearDown() override {
        ui::Ventana<frmDatosCompletos>::Descargar();
        VentanaDeEmpresa::TearDown();
    }

    QString Cuit() const { return ui::Ventana<qolta::frmPrincipal>::Instancia().CuitEmpresa(); }
    QString Archivo(const QString& yyyymm, const char* sufijo) const {
        return destino.Raiz() + QLatin1Char('/') + yyyymm + QLatin1Char('_') + Cuit() + QLatin1String(sufijo);
    }
    QStringList Archivos() const { return QDir(destino.Raiz()).entryList(QDir::Files, QDir::Name); }
    // The period, the filing kind (-1 Original, else the sequence's index
    // under Rectificativa) and "Exportar".
    void Exportar(const QString& periodo, int secuencia = -1) {
        frmExportCiti& v = Ventana();
        v.txtExport[0]->setText(periodo);
        v.opt[secuencia < 0 ? 0 : 1]->click();
        if (secuencia >= 0) v.cbo->setCurrentIndex(secuencia);
        Boton(v, 2);
    }
    // A voucher of 05/03/2016 stored as the entry panel stores it; the
    // amount rows are taxed at account "1" (purchases) or "5" (sales).
    static void Guardar(bool compra, std::int32_t contraparte, const char* numero, std::vector<std::pair<double, double>> filas,
                        std::int32_t tipo = 1) {
        qolta::ComprobanteAGuardar c;
        c.compra = compra;
        c.idTipoComprobante = tipo;
        c.fecha = QDate(2016, 3, 5);
        c.nroComprobante = QLatin1String(numero);
        c.idContraparte = contraparte;
        c.periodo = QStringLiteral("03-2016");
        for (const auto& [neto, iva] : filas) c.importes.push_back({neto, compra ? QStringLiteral("1") : QStringLiteral("5"), 0, iva, 0});
        qolta::GuardarComprobanteEnBase(c);
    }
    QByteArray Cabecera(const QString& secuencia, const QString& sinMovimiento) const {
        return (Cuit() + QStringLiteral("201603") + secuencia + sinMovimiento + QStringLiteral("N ") + kCeros15.repeated(6))
                   .toLatin1() +
               "\r\n";
    }

    prueba::Carpeta destino;
};

// A period that is missing or does not read "mm-aaaa" and a rectification
// without its sequence are refused before anything is looked up or written.
TEST_F(ExportCiti, LosDatosIncorrectosSeRechazanSinEscribirNada) {
    const QString sinPeriodo = QStringLiteral("El período a exportar es un dato obligatorio.\r\nPor favor ingrese el período a exportar.");
    const QString sinSecuencia =
        QStringLiteral("Si la presentación es rectificativa es necesario .\r\ninformar la secuencia correspondiente.");
    struct Caso {
        const char* periodo;
        bool rectificativa;
        QString mensaje;
    };
    const Caso casos[] = {
        {"", false, sinPeriodo},        {"13-2016", false, sinPeriodo}, {"00-2016", false, sinPeriodo},
        {"3-2016", false, sinPeriodo},  {"03-16", false, sinPeriodo},   {"03/2016", false, sinPeriodo},
        {"", true, sinPeriodo},         {"03-2016", true, sinSecuencia},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.periodo);
        ui::Guion guion;
        guion.Aceptar();
        frmExportCiti& v = Ventana();
        v.txtExport[0]->setText(QString::fromUtf8(c.periodo));
        v.opt[c.rectificativa ? 1 : 0]->click();
        EXPECT_EQ(v.cbo->isVisibleTo(&v), c.rectificativa);
        Boton(v, 2);
        prueba::UnAviso(guion, c.mensaje, QStringLiteral("Dato obligagorio"));
        EXPECT_TRUE(Archivos().isEmpty());
    }
}

// The header line carries the sequence of the filing; with neither sales nor
// purchases it says "S" and the other four files are empty.
TEST_F(ExportCiti, LaCabeceraLlevaLaSecuenciaYSinMovimientos) {
    struct Caso {
        int secuencia;  // -1 Original
        const char* esperada;
    };
    for (const Caso& c : {Caso{-1, "00"}, Caso{2, "03"}, Caso{9, "10"}}) {
        SCOPED_TRACE(c.esperada);
        ui::Guion guion;
        // The files of the run before are replaced after a Yes.
        const bool anteriores = !Archivos().isEmpty();
        if (anteriores) guion.Responder(ui::vbYes);
        guion.Aceptar();
        Exportar(QStringLiteral("03-2016"), c.secuencia);
        ASSERT_EQ(guion.Mostrados().size(), anteriores ? 2u : 1u);
        EXPECT_EQ(guion.Ultimo().texto, kFinal);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Exportación compras y ventas"));
        const QByteArray cabecera = Leer(Archivo(QStringLiteral("201603"), kSufijos[0]));
        EXPECT_EQ(cabecera, Cabecera(QString::fromLatin1(c.esperada), QStringLiteral("S")));
        EXPECT_EQ(cabecera.size(), 112 + 2);
        for (int i = 1; i < 5; ++i) EXPECT_EQ(Leer(Archivo(QStringLiteral("201603"), kSufijos[i])), QByteArray()) << kSufijos[i];
    }
}

// "03" chosen and then "Original" gives "00"; the chosen sequence stays while
// its list is hidden and comes back with "Rectificativa".
TEST_F(ExportCiti, VolverAOriginalDaCeroCero) {
    frmExportCiti& v = Ventana();
    v.opt[1]->click();
    v.cbo->setCurrentIndex(2);
    v.opt[0]->click();
    EXPECT_FALSE(v.cbo->isVisibleTo(&v));
    EXPECT_EQ(v.cbo->currentText(), QStringLiteral("03"));
    ui::Guion guion;
    guion.Aceptar();
    v.txtExport[0]->setText(QStringLiteral("03-2016"));
    Boton(v, 2);
    EXPECT_EQ(Leer(Archivo(QStringLiteral("201603"), kSufijos[0])), Cabecera(QStringLiteral("00"), QStringLiteral("S")));
}

// Folder, "/", year and month run together, "_", the company's CUIT and the
// writer's suffix; a second run replaces the five files.
TEST_F(ExportCiti, LosCincoArchivosYUnaSegundaExportacionLosReemplaza) {
    Ventana().txtExport[0]->setText(QStringLiteral("03-2016"));
    EXPECT_EQ(Ventana().UbicacionArchivos(), destino.Raiz() + QStringLiteral("/201603_") + Cuit());
    QFile viejo(Archivo(QStringLiteral("201603"), kSufijos[4]));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("renglon anterior\r\n");
    viejo.close();
    {
        ui::Guion guion;
        guion.Responder(ui::vbYes).Aceptar();
        Exportar(QStringLiteral("03-2016"));
        ASSERT_EQ(guion.Mostrados().size(), 2u);
        EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("El archivo \"%1\" ya existe.\r\n¿Desea reemplazarlo?")
                                                  .arg(Archivo(QStringLiteral("201603"), kSufijos[4])));
        EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Exportación compras y ventas"));
    }
    QStringList esperados;
    for (const char* sufijo : kSufijos) esperados << QStringLiteral("201603_") + Cuit() + QLatin1String(sufijo);
    EXPECT_EQ(Archivos(), esperados);
    EXPECT_EQ(Leer(Archivo(QStringLiteral("201603"), kSufijos[4])), QByteArray());
    {
        ui::Guion guion;
        guion.Responder(ui::vbYes).Aceptar();
        Exportar(QStringLiteral("03-2016"), 0);
        // One question names the five files, in the order the run makes them.
        QStringList nombrados;
        for (const int i : {0, 4, 3, 2, 1}) nombrados << Archivo(QStringLiteral("201603"), kSufijos[i]);
        ASSERT_EQ(guion.Mostrados().size(), 2u);
        EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("Estos archivos ya existen:\r\n") +
                                                  nombrados.join(QStringLiteral("\r\n")) +
                                                  QStringLiteral("\r\n¿Desea reemplazarlos?"));
    }
    EXPECT_EQ(Archivos(), esperados);
    EXPECT_EQ(Leer(Archivo(QStringLiteral("201603"), kSufijos[0])), Cabecera(QStringLiteral("01"), QStringLiteral("S")));
}

// The company is read when the run starts, from the master database by its
// code: a CUIT another desk corrected after the company was chosen names and
// heads the five files; a company deleted meanwhile, or whose code another
// company took, gets no file, and the user is told which.
TEST_F(ExportCiti, LaCorridaLeeLaEmpresaCuandoCorre) {
    const QString elegido = Cuit();
    const QString corregido = prueba::CuitValido(QStringLiteral("2099999999"));
    const QString otra = prueba::CuitValido(QStringLiteral("2733333333"));
    const struct {
        const char* caso;
        QString otroEscritorio;
        QString aviso;  // "" for a run that writes the files
    } casos[] = {
        {"CUIT corregido", QStringLiteral("UPDATE Empresas SET CUIT='%1' WHERE IdEmpresa=1").arg(corregido), QString()},
        {"eliminada", QStringLiteral("DELETE FROM Empresas WHERE IdEmpresa=1"),
         QStringLiteral("La empresa Empresa de Prueba SA (código 1) ya no está registrada en el sistema: fue eliminada, quizás desde "
                        "otra computadora.\r\nNo se generó ningún archivo.")},
        {"otra con su código",
         QStringLiteral("INSERT INTO Empresas VALUES (1,'Otra SA','Calle 1','5000',21,10.5,3,4,'03-2024','%1','',False,0,0,'','','%1.mdb')")
             .arg(otra),
         QStringLiteral("El código 1 ya no es de la empresa Empresa de Prueba SA: ahora es de la empresa Otra SA.\r\n"
                        "No se generó ningún archivo.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        VentanaEmpresas::EnOtroEscritorio(c.otroEscritorio);
        const QStringList antes = Archivos();
        ui::Guion guion;
        guion.Aceptar();
        Exportar(QStringLiteral("03-2016"));
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        // The window it was chosen in still shows the CUIT of the choice.
        EXPECT_EQ(Cuit(), elegido);
        if (c.aviso.isEmpty()) {
            EXPECT_EQ(guion.Ultimo().texto, kFinal);
            QStringList esperados;
            for (const char* sufijo : kSufijos) esperados << QStringLiteral("201603_") + corregido + QLatin1String(sufijo);
            EXPECT_EQ(Archivos(), esperados);
            EXPECT_TRUE(Leer(destino.Raiz() + QStringLiteral("/201603_") + corregido + QLatin1String(kSufijos[0])).startsWith(corregido.toLatin1()));
        } else {
            EXPECT_EQ(guion.Ultimo().texto, c.aviso);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Exportación compras y ventas"));
            EXPECT_EQ(Archivos(), antes);
        }
    }
}

// The root folder gives a prefix with one separator.
TEST_F(ExportCiti, LaRaizDaUnSoloSeparador) {
    Ventana().dirExport->SetPath(QStringLiteral("/"));
    Ventana().txtExport[0]->setText(QStringLiteral("11-2020"));
    EXPECT_EQ(Ventana().UbicacionArchivos(), QStringLiteral("/202011_") + Cuit());
}

// Customers first, then suppliers: a warning and the completion window for
// each; what is applied there reaches the tables before the files are made.
TEST_F(ExportCiti, LosDatosIncompletosSeListanYSeCompletanAntesDeLosArchivos) {
    const QString valido = prueba::CuitValido(QStringLiteral("2012345678"));
    Sembrar("Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento)",
            {"1,'Completo SA','20111111112',4,80", "2,'Sin CUIT SRL',NULL,4,80", "3,'Sin Documento',NULL,6,NULL",
             "4,'Posición inexistente','',99,NULL", "5,'CUIT vacío','',1,96"});
    Sembrar("Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,idDocumento)", {"7,'Proveedor Sin Tipo','30712345678',4,NULL"});
    ui::Guion guion;
    guion.Aceptar()
        .Modal([&](QWidget& w) {
            auto& d = static_cast<frmDatosCompletos&>(w);
            EXPECT_EQ(d.grd->Caption(), QStringLiteral("Listado de clientes con datos incompletos"));
            EXPECT_EQ(d.grd->Columns().At(2).Caption(), QStringLiteral("Cliente"));
            EXPECT_EQ(prueba::FilasComoTexto(*d.grd, 6),
                      (QStringList{"2|Sin CUIT SRL|Responsable Inscripto|||Falso", "3|Sin Documento|Monotributista|||Falso",
                                   "5|CUIT vacío|Exento|||Falso"}));
            prueba::EscribirEnCelda(*d.grd, 1, frmDatosCompletos::kCuit, valido);
            d.cbo->setCurrentIndex(d.cbo->findText(QStringLiteral("CUIT")));
            d.grd->CellAt(1, frmDatosCompletos::kMarca).SetValue(true);
            d.cmd->click();
            EXPECT_EQ(d.grd->CellAt(1, frmDatosCompletos::kDocumento).Text(), QStringLiteral("CUIT"));
            Boton(d, 3);
        })
        .Aceptar()
        .Modal([&](QWidget& w) {
            auto& d = static_cast<frmDatosCompletos&>(w);
            EXPECT_FALSE(d.Clientes());
            EXPECT_EQ(d.grd->Columns().At(2).Caption(), QStringLiteral("Proveedor"));
            EXPECT_EQ(prueba::FilasComoTexto(*d.grd, 5), QStringList{"7|Proveedor Sin Tipo|Responsable Inscripto|30712345678|"});
            Boton(d, 3);
        })
        .Aceptar();
    Exportar(QStringLiteral("03-2016"));
    ASSERT_EQ(guion.Mostrados().size(), 5u);
    EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Datos incompletos"));
    EXPECT_TRUE(guion.Mostrados()[0].texto.contains(QStringLiteral("Clientes incompletos")));
    EXPECT_TRUE(guion.Mostrados()[2].texto.contains(QStringLiteral("Provedores incompletos")));
    EXPECT_EQ(guion.Mostrados()[4].texto, kFinal);
    EXPECT_EQ(prueba::Filas(qolta::adocntEmpresaActual(), QStringLiteral("SELECT idcliente,CUIT,idDocumento FROM Clientes ORDER BY idcliente")),
              QStringLiteral("1|20111111112|80;2|") + valido + QStringLiteral("|80;3|NULL|NULL;4||NULL;5||96"));
}

// A CUIT with its check digit off by one.
QString CuitErroneo(const QString& diezDigitos) {
    const QString valido = prueba::CuitValido(diezDigitos);
    return valido.left(10) + QString::number((valido.right(1).toInt() + 1) % 10);
}

// A company whose CUIT has a wrong check digit: the header line is refused,
// its fault is listed, the header is not written and no closing message
// shows.
class ExportCitiCuitErroneo : public prueba::EmpresaEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        Empresa(1, QStringLiteral("Empresa Mal Cargada"), malo, malo + QStringLiteral(".mdb"));
        Elegir(1);
    }
    void TearDown() override {
        ui::Ventana<frmExportCiti>::Descargar();
        VentanaEmpresas::TearDown();
    }
    const QString malo = CuitErroneo(QStringLiteral("3071234567"));
    prueba::Carpeta destino;
};

TEST_F(ExportCitiCuitErroneo, LosRenglonesRechazadosSeListanYNoSeEscribeLaCabecera) {
    frmExportCiti& v = ui::Ventana<frmExportCiti>::Instancia();
    v.dirExport->SetPath(destino.Raiz());
    v.txtExport[0]->setText(QStringLiteral("03-2016"));
    ui::Guion guion;
    guion.Aceptar();
    Boton(v, 2);
    prueba::UnAviso(guion,
                    QStringLiteral("No se generó ningún archivo: el renglón 1 de 201603_%1_CV_CABECERA.txt no es válido en el "
                                   "campo CUIT: «%1» no es un CUIT válido.\r\nCorrija el CUIT de la empresa y vuelva a exportar.")
                        .arg(malo),
                    QStringLiteral("Exportación compras y ventas"));
    ASSERT_EQ(v.lst->count(), 1);
    EXPECT_TRUE(v.lst->item(0)->text().startsWith(QStringLiteral("_CV_CABECERA.txt, renglón 1, campo CUIT")))
        << v.lst->item(0)->text().toStdString();
    EXPECT_FALSE(QFile::exists(destino.Raiz() + QStringLiteral("/201603_") + malo + QStringLiteral("_CV_CABECERA.txt")));
}

// A purchase whose supplier's CUIT has a wrong check digit: the run lists the
// fault and writes none of the five files, so the files of an earlier clean
// export of the period stay as they were, sales included.
TEST_F(ExportCiti, UnRenglonRechazadoEnComprasNoEscribeNingunoDeLosCinco) {
    Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES (7,'Cliente Uno SA','%1',4,80)")
                 .arg(prueba::CuitValido(QStringLiteral("3071111111"))));
    Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES (5,'Proveedor Mal Cargado','%1',4,80)")
                 .arg(CuitErroneo(QStringLiteral("3072222222"))));
    Guardar(false, 7, "A000100000010", {{100, 21}});
    ui::Guion guion;
    guion.Aceptar();
    Exportar(QStringLiteral("03-2016"));
    ASSERT_EQ(guion.Ultimo().texto, kFinal);
    QByteArray antes[5];
    for (int i = 0; i < 5; ++i) antes[i] = Leer(Archivo(QStringLiteral("201603"), kSufijos[i]));
    EXPECT_TRUE(antes[4].startsWith("20160305001"));

    Guardar(true, 5, "A000200000020", {{100, 21}});
    Guardar(false, 7, "A000100000011", {{100, 21}});  // a sale that would change the sales file
    guion.Responder(ui::vbYes).Aceptar();
    Exportar(QStringLiteral("03-2016"));
    EXPECT_NE(guion.Ultimo().texto, kFinal);
    ASSERT_GE(Ventana().lst->count(), 1);
    const QString falta = Ventana().lst->item(0)->text();
    EXPECT_TRUE(falta.startsWith(QStringLiteral("_CV_COMPRAS_")) && falta.contains(QStringLiteral("comprobante 001 00002-")) &&
                falta.contains(QStringLiteral("no es un CUIT válido")))
        << falta.toStdString();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Leer(Archivo(QStringLiteral("201603"), kSufijos[i])), antes[i]) << kSufijos[i];
    EXPECT_EQ(Archivos().size(), 5);  // no temporary file left behind
}

// Ten taxed rows at one rate and a voucher of three rates, in both books,
// through the window: the filing is written, one rate line per rate, every
// line of the five files at its layout's width.
TEST_F(ExportCiti, DiezRenglonesGravadosYTresAlicuotasSeExportan) {
    Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES (7,'Cliente Uno SA','%1',4,80)")
                 .arg(prueba::CuitValido(QStringLiteral("3071111111"))));
    Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES (5,'Proveedor SA','%1',4,80)")
                 .arg(prueba::CuitValido(QStringLiteral("3072222222"))));
    std::vector<std::pair<double, double>> diez;
    for (int i = 1; i <= 10; ++i) diez.push_back({i * 1.11, std::round(i * 1.11 * 21) / 100});
    const std::vector<std::pair<double, double>> tres{{1000, 210}, {200, 21}, {100, 27}, {500, 105}};
    for (const bool compra : {true, false}) {
        Guardar(compra, compra ? 5 : 7, "A000100000010", diez);
        Guardar(compra, compra ? 5 : 7, "A000100000011", tres);
    }
    ui::Guion guion;
    guion.Aceptar();
    Exportar(QStringLiteral("03-2016"));
    prueba::UnAviso(guion, kFinal, QStringLiteral("Exportación compras y ventas"));

    const int largos[] = {112, 84, 325, 62, 266};
    const int lineas[] = {1, 4, 2, 4, 2};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kSufijos[i]);
        const QList<QByteArray> renglones = Leer(Archivo(QStringLiteral("201603"), kSufijos[i])).split('\n');
        ASSERT_EQ(renglones.size(), lineas[i] + 1);
        EXPECT_TRUE(renglones.last().isEmpty());
        for (int r = 0; r < lineas[i]; ++r) EXPECT_EQ(renglones[r], renglones[r].left(largos[i]) + '\r');
    }
    // The stated count of rate lines, and the net of every rate line summed
    // per book: 61,05 of the ten rows and 1 800,00 of the three rates.
    const QList<QByteArray> compras = Leer(Archivo(QStringLiteral("201603"), kSufijos[2])).split('\n');
    const QList<QByteArray> ventas = Leer(Archivo(QStringLiteral("201603"), kSufijos[4])).split('\n');
    EXPECT_EQ(compras[0].mid(237, 1) + compras[1].mid(237, 1), QByteArray("13"));
    EXPECT_EQ(ventas[0].mid(241, 1) + ventas[1].mid(241, 1), QByteArray("13"));
    for (const auto& [sufijo, desde] : {std::pair{kSufijos[1], 50}, std::pair{kSufijos[3], 28}}) {
        SCOPED_TRACE(sufijo);
        long long neto = 0;
        const QList<QByteArray> renglones = Leer(Archivo(QStringLiteral("201603"), sufijo)).split('\n');
        for (const QByteArray& r : renglones)
            if (!r.isEmpty()) neto += r.mid(desde, 15).toLongLong();
        EXPECT_EQ(neto, 6105 + 180000);
    }
}

// A refused filing is told in a notice, not as a fault of the program: the
// file and line of the first refused line, its voucher and field, what to
// correct; every refused line in the warnings list; no file, no error log.
TEST_F(ExportCiti, UnaPresentacionRechazadaNombraElArchivoDelRenglon) {
    const QString cuitMalo = CuitErroneo(QStringLiteral("3071111111"));
    const QString nombre = QStringLiteral("201603_") + Cuit();
    const struct {
        const char* caso;
        bool compra;
        QString aviso;
        int renglones;
    } casos[] = {
        {"CUIT de un cliente", false,
         QStringLiteral("No se generó ningún archivo: el renglón 1 de %1_CV_VENTAS_CBTE.txt, comprobante "
                        "001 00001-00000000000000000010, no es válido en el campo NroIdentificacionComprador: "
                        "«000000000%2» no es un CUIT válido.\r\nCorrija el CUIT del cliente y vuelva a exportar.")
             .arg(nombre, cuitMalo),
         1},
        // The rate line comes before its voucher's line, and both carry the CUIT.
        {"CUIT de un proveedor", true,
         QStringLiteral("No se generó ningún archivo: el renglón 1 de %1_CV_COMPRAS_ALICUOTAS.txt, comprobante "
                        "001 00001-00000000000000000010, no es válido en el campo NumeroIdentificacionVendedor: "
                        "«000000000%2» no es un CUIT válido.\r\nCorrija el CUIT del proveedor y vuelva a exportar. Los 2 "
                        "renglones rechazados se listan en Advertencias.")
             .arg(nombre, cuitMalo),
         2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM Clientes"));
        Ejecutar(QStringLiteral("DELETE FROM Proveedores"));
        Ejecutar(QStringLiteral("INSERT INTO %1 VALUES (7,'Mal Cargado SA','%2',4,80)")
                     .arg(c.compra ? QStringLiteral("Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,idDocumento)")
                                   : QStringLiteral("Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento)"),
                          cuitMalo));
        Guardar(c.compra, 7, "A000100000010", {{100, 21}});
        ui::Guion guion;
        guion.Aceptar();
        Exportar(QStringLiteral("03-2016"));
        prueba::UnAviso(guion, c.aviso, QStringLiteral("Exportación compras y ventas"));
        EXPECT_EQ(Ventana().lst->count(), c.renglones);
        EXPECT_TRUE(Archivos().isEmpty());
        EXPECT_FALSE(QFile::exists(qolta::CarpetaPrograma() + QStringLiteral("/Error.log")));
    }
}

// A voucher stored with a type and letter that AFIP has no code for (a
// receipt E, an account of sale C) is named in the notice as the books show
// it, with what to do; nothing is written. Its letter corrected, the period
// is filed, beside one of those pairs without amounts, which writes no line.
TEST_F(ExportCiti, UnComprobanteSinCodigoDeAFIPSeNombraEnElAviso) {
    Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES (7,'Cliente Uno SA','%1',4,80)")
                 .arg(prueba::CuitValido(QStringLiteral("3071111111"))));
    Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES (5,'Proveedor SA','%1',4,80)")
                 .arg(prueba::CuitValido(QStringLiteral("3072222222"))));
    const QString nombre = QStringLiteral("201603_") + Cuit();
    const struct {
        bool compra;
        int tipo;
        const char* numero;
        const char* corregido;
        QString aviso;
    } casos[] = {
        {false, 4, "E000100000011", "B000100000011",
         QStringLiteral("No se generó ningún archivo: el renglón 2 de %1_CV_VENTAS_CBTE.txt, comprobante de ventas Recibo "
                        "E000100000011 del 05/03/2016, no es válido: AFIP no tiene código para ese tipo con la letra E; solo "
                        "lleva las letras A, B, C o M.\r\nCorrija su letra o su tipo con «Modificar comprobante» en el libro de "
                        "IVA ventas y vuelva a exportar.")
             .arg(nombre)},
        {true, 12, "C000100000011", "A000100000011",
         QStringLiteral("No se generó ningún archivo: el renglón 2 de %1_CV_COMPRAS_CBTE.txt, comprobante de compras Cuenta "
                        "de venta y líquido producto C000100000011 del 05/03/2016, no es válido: AFIP no tiene código para ese "
                        "tipo con la letra C; solo lleva las letras A, B o M.\r\nCorrija su letra o su tipo con «Modificar "
                        "comprobante» en el libro de IVA compras y vuelva a exportar.")
             .arg(nombre)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.compra ? "compras" : "ventas");
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        QDir(destino.Raiz()).removeRecursively();
        QDir().mkpath(destino.Raiz());
        Guardar(c.compra, c.compra ? 5 : 7, "A000100000010", {{100, 21}});
        Guardar(c.compra, c.compra ? 5 : 7, c.numero, {{200, 42}}, c.tipo);
        ui::Guion guion;
        guion.Aceptar();
        Exportar(QStringLiteral("03-2016"));
        prueba::UnAviso(guion, c.aviso, QStringLiteral("Exportación compras y ventas"));
        ASSERT_EQ(Ventana().lst->count(), 1);
        EXPECT_TRUE(Ventana().lst->item(0)->text().contains(QString::fromLatin1(c.numero)));
        EXPECT_TRUE(Archivos().isEmpty());
        EXPECT_FALSE(QFile::exists(qolta::CarpetaPrograma() + QStringLiteral("/Error.log")));

        Ejecutar(QStringLiteral("UPDATE %1 SET NroComprobante='%2' WHERE NroComprobante='%3'")
                     .arg(c.compra ? QStringLiteral("FacturasCompras") : QStringLiteral("FacturasVentas"),
                          QLatin1String(c.corregido), QLatin1String(c.numero)));
        // One without amounts writes no line, whatever its letter.
        Guardar(c.compra, c.compra ? 5 : 7, c.numero, {}, c.tipo);
        guion.Aceptar();
        Exportar(QStringLiteral("03-2016"));
        EXPECT_EQ(guion.Ultimo().texto, kFinal);
        EXPECT_EQ(Archivos().size(), 5);
    }
}

// A number the file cannot carry, or a voucher whose customer another desk
// deleted, is named with what to correct; nothing is written. Corrected,
// the month is exported, a Z closing and a dispatch typed without a letter
// by their parts.
TEST_F(ExportCiti, UnNumeroIlegibleOUnaContraparteBorradaSeNombranEnElAviso) {
    Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES (7,'Cliente Uno SA','%1',4,80)")
                 .arg(prueba::CuitValido(QStringLiteral("3071111111"))));
    Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES (5,'Proveedor SA','%1',4,80)")
                 .arg(prueba::CuitValido(QStringLiteral("3072222222"))));
    const QString nombre = QStringLiteral("201603_") + Cuit();
    Guardar(false, 7, "0001000123", {{100, 21}}, 8);    // Z closing, letter box empty
    Guardar(true, 5, "000100001234", {{100, 21}}, 66);  // dispatch, letter box empty
    Guardar(false, 7, "A0001ABCDEFGH", {{100, 21}});
    {
        ui::Guion guion;
        guion.Aceptar();
        Exportar(QStringLiteral("03-2016"));
        prueba::UnAviso(guion,
                        QStringLiteral("No se generó ningún archivo: el renglón 2 de %1_CV_VENTAS_CBTE.txt, comprobante de ventas "
                                       "Factura A0001ABCDEFGH del 05/03/2016, no es válido: su número «A0001ABCDEFGH» no se lee "
                                       "como letra, punto de venta y número.\r\nCorrija su número con «Modificar comprobante» en "
                                       "el libro de IVA ventas y vuelva a exportar.")
                            .arg(nombre),
                        QStringLiteral("Exportación compras y ventas"));
        EXPECT_TRUE(Archivos().isEmpty());
    }
    Ejecutar(QStringLiteral("UPDATE FacturasVentas SET NroComprobante='A000100000010',IdCliente=9 WHERE NroComprobante='A0001ABCDEFGH'"));
    {
        ui::Guion guion;
        guion.Aceptar();
        Exportar(QStringLiteral("03-2016"));
        prueba::UnAviso(guion,
                        QStringLiteral("No se generó ningún archivo: el renglón 2 de %1_CV_VENTAS_CBTE.txt, comprobante de ventas "
                                       "Factura A000100000010 del 05/03/2016, no es válido: su cliente de código 9 ya no existe "
                                       "(fue borrado).\r\nVuelva a dar de alta el cliente o asigne otro al comprobante con "
                                       "«Modificar comprobante» en el libro de IVA ventas y vuelva a exportar.")
                            .arg(nombre),
                        QStringLiteral("Exportación compras y ventas"));
        EXPECT_TRUE(Archivos().isEmpty());
    }
    Ejecutar(QStringLiteral("DELETE FROM FacturasVentas WHERE IdCliente=9"));
    ui::Guion guion;
    guion.Aceptar();
    Exportar(QStringLiteral("03-2016"));
    EXPECT_EQ(guion.Ultimo().texto, kFinal);
    const QByteArray numero = "00001" + QByteArray(17, '0');
    EXPECT_EQ(Leer(Archivo(QStringLiteral("201603"), "_CV_VENTAS_CBTE.txt")).mid(8, 48), "099" + numero + "123" + numero.mid(5) + "123");
    EXPECT_EQ(Leer(Archivo(QStringLiteral("201603"), "_CV_VENTAS_ALICUOTAS.txt")).left(28), "099" + numero + "123");
    EXPECT_EQ(Leer(Archivo(QStringLiteral("201603"), "_CV_COMPRAS_CBTE.txt")).mid(8, 28), "066" + numero.left(21) + "1234");
    EXPECT_EQ(Leer(Archivo(QStringLiteral("201603"), "_CV_COMPRAS_ALICUOTAS.txt")).left(28), "066" + numero.left(21) + "1234");
}

// The hub's option 9 hands its period box to the window and shows it modally.
TEST_F(ExportCiti, ElCentroDeInformesLaAbreConSuPeriodo) {
    qolta::frmInformes& hub = ui::Ventana<qolta::frmInformes>::Instancia();
    hub.txtInformes->setText(QStringLiteral("02-2024"));
    ui::Guion guion;
    QString periodo;
    guion.Modal([&](QWidget& w) {
        periodo = static_cast<frmExportCiti&>(w).txtExport[0]->text();
        Boton(w, 3);
    });
    ASSERT_TRUE(hub.optInformes[9]->isEnabled());
    hub.optInformes[9]->click();
    hub.Boton(2)->trigger();
    EXPECT_EQ(periodo, QStringLiteral("02-2024"));
    EXPECT_EQ(guion.Mostrados().size(), 1u);
    ui::Ventana<qolta::frmInformes>::Descargar();
}

// The completion window on its own, over customers with missing data.
class DatosCompletos : public prueba::VentanaDeEmpresa<frmDatosCompletos> {
protected:
    void SetUp() override {
        VentanaDeEmpresa::SetUp();
        Sembrar("Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento)",
                {"2,'Uno',NULL,4,NULL", "3,'Dos','',4,NULL", "4,'Tres','',4,NULL"});
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT idCliente,razonSocial,descripcion,cuit,'' FROM clientes,tiposdeIVA WHERE "
                               "clientes.posicioniva=tiposdeiva.idiva ORDER BY idcliente"),
                qolta::adocntEmpresaActual(), ado::adOpenStatic);
        Ventana().MostrarClientes(true);
        Ventana().MostrarDatosImcompletos(rs);
        Ventana().show();
        QCoreApplication::processEvents();
    }
    grid::Grilla& Grilla() { return *Ventana().grd; }
    QString Guardados() {
        return prueba::Filas(qolta::adocntEmpresaActual(), QStringLiteral("SELECT idcliente,CUIT,idDocumento FROM Clientes ORDER BY idcliente"));
    }
    void Marcar(int fila, bool marca) { Grilla().CellAt(fila, frmDatosCompletos::kMarca).SetValue(marca); }
};

// Letters typed into the CUIT cell are dropped; a wrong check digit is
// reported and stays; the other columns cannot be edited.
TEST_F(DatosCompletos, ElCuitAceptaSoloDigitosYAvisaElDigitoVerificadorErroneo) {
    {
        ui::Guion guion;  // a valid CUIT shows nothing
        prueba::EscribirEnCelda(Grilla(), 1, frmDatosCompletos::kCuit, QStringLiteral("2a01-2345678") +
                                                                             prueba::CuitValido(QStringLiteral("2012345678")).right(1));
        EXPECT_EQ(Grilla().CellAt(1, frmDatosCompletos::kCuit).Text(), prueba::CuitValido(QStringLiteral("2012345678")));
    }
    {
        ui::Guion guion;
        guion.Aceptar();
        const QString malo = CuitErroneo(QStringLiteral("2012345678"));
        prueba::EscribirEnCelda(Grilla(), 2, frmDatosCompletos::kCuit, malo);
        prueba::UnAviso(guion, QStringLiteral("El CUIT ingresado es incorrecto. Por favor verifique el numero ingresado."),
                        QStringLiteral("CUIT incorrecto"));
        EXPECT_EQ(Grilla().CellAt(2, frmDatosCompletos::kCuit).Text(), malo);
    }
    for (int col : {frmDatosCompletos::kDenominacion, frmDatosCompletos::kRespAfip, frmDatosCompletos::kDocumento}) {
        SCOPED_TRACE(col);
        const QString antes = Grilla().CellAt(3, col).Text();
        prueba::EscribirEnCelda(Grilla(), 3, col, QStringLiteral("99"));
        EXPECT_EQ(Grilla().CellAt(3, col).Text(), antes);
    }
}

// The CUIT cell takes digits alone, pasted ones too: a CUIT copied with its
// dashes (and the blanks and line break of a copied cell, or a word before
// it) keeps its digits, a correct one shows no notice, and applying stores
// the digits.
TEST_F(DatosCompletos, UnCuitPegadoConGuionesQuedaEnCifrasSinAviso) {
    const QString cuit1 = prueba::CuitValido(QStringLiteral("2028765432"));
    const QString cuit2 = prueba::CuitValido(QStringLiteral("2734567890"));
    const auto conGuiones = [](const QString& c) { return c.left(2) + QLatin1Char('-') + c.mid(2, 8) + QLatin1Char('-') + c.mid(10); };
    const struct {
        int fila;
        QString pegado;
        QString cifras;
    } casos[] = {
        {1, QLatin1Char(' ') + conGuiones(cuit1) + QStringLiteral("\r\n"), cuit1},
        {2, QStringLiteral("CUIT: ") + conGuiones(cuit2), cuit2},
    };
    ui::Guion guion;  // no box may appear
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pegado.toStdString());
        prueba::ClicEnCelda(Grilla(), c.fila, frmDatosCompletos::kCuit);
        prueba::Tecla(Qt::Key_F2);
        ASSERT_TRUE(QTest::qWaitFor([this] { return Grilla().IsEditing(); }));
        QApplication::clipboard()->setText(c.pegado);
        prueba::Tecla(Qt::Key_V, Qt::ControlModifier);
        prueba::Tecla(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Grilla().IsEditing(); }));
        EXPECT_EQ(Grilla().CellAt(c.fila, frmDatosCompletos::kCuit).Text(), c.cifras);
        Marcar(c.fila, true);
    }
    frmDatosCompletos& v = Ventana();
    v.cbo->setCurrentIndex(v.cbo->findText(QStringLiteral("CUIT")));
    v.cmd->click();
    EXPECT_EQ(Guardados(), QStringLiteral("2|%1|80;3|%2|80;4||NULL").arg(cuit1, cuit2));
}

// The CUIT cell keeps at most as many digits as the other CUIT boxes take,
// however many a paste brought: applying stores them, with no error.
TEST_F(DatosCompletos, UnPegadoLargoEnElCuitSeCortaComoEnLasOtrasCajas) {
    const QString cuit = prueba::CuitValido(QStringLiteral("2028765432"));
    ui::Guion guion;
    guion.Aceptar();
    prueba::ClicEnCelda(Grilla(), 1, frmDatosCompletos::kCuit);
    prueba::Tecla(Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Grilla().IsEditing(); }));
    QApplication::clipboard()->setText(cuit + QString(289, QLatin1Char('7')));
    prueba::Tecla(Qt::Key_V, Qt::ControlModifier);
    prueba::Tecla(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Grilla().IsEditing(); }));
    EXPECT_EQ(Grilla().CellAt(1, frmDatosCompletos::kCuit).Text(), cuit + QStringLiteral("77"));
    Marcar(1, true);
    frmDatosCompletos& v = Ventana();
    v.cbo->setCurrentIndex(v.cbo->findText(QStringLiteral("CUIT")));
    v.cmd->click();
    for (const auto& m : guion.Mostrados()) EXPECT_NE(m.titulo, QStringLiteral("Error inesperado")) << m.texto.toStdString();
    EXPECT_TRUE(Guardados().startsWith(QStringLiteral("2|%1|80;").arg(cuit + QStringLiteral("77"))));
}

// The chosen type and each row's CUIT go to the ticked rows only, quoted;
// applied rows turn dark green and are unticked.
TEST_F(DatosCompletos, AplicarActualizaSoloLasFilasMarcadas) {
    const QString antes = Guardados();
    ui::Guion guion;  // no box may appear
    Ventana().cmd->click();
    EXPECT_EQ(Guardados(), antes);

    frmDatosCompletos& v = Ventana();
    Grilla().CellAt(1, frmDatosCompletos::kCuit).SetValue(QStringLiteral("20'123"));
    v.cbo->setCurrentIndex(v.cbo->findText(QStringLiteral("CUIT")));
    Marcar(1, true);
    Marcar(3, true);
    v.cmd->click();
    EXPECT_EQ(Guardados(), QStringLiteral("2|20'123|80;3||NULL;4||80"));
    for (int fila : {1, 3}) {
        EXPECT_EQ(Grilla().CellAt(fila, frmDatosCompletos::kDocumento).Text(), QStringLiteral("CUIT"));
        EXPECT_EQ(Grilla().Rows().At(fila).Style().ForeColor(), grid::RGB(0, 0x66, 0));
        EXPECT_FALSE(Grilla().CellAt(fila, frmDatosCompletos::kMarca).Value().CBool());
    }
    EXPECT_NE(Grilla().Rows().At(2).Style().ForeColor(), grid::RGB(0, 0x66, 0));
}

// Applying writes what the user changed: a row whose CUIT cell was not
// touched keeps the CUIT another desk completed meanwhile; a CUIT typed over
// one another desk stored since the list was read is not stored, the user is
// told and the row stays ticked, and applying again stores it knowingly; a
// record another desk deleted is told as gone and its row stays as it was.
TEST_F(DatosCompletos, AplicarEscribeSoloLoQueElUsuarioCambio) {
    const QString suyo = prueba::CuitValido(QStringLiteral("2028765432"));
    const QString delOtro = prueba::CuitValido(QStringLiteral("2734567890"));
    const QString tecleado = prueba::CuitValido(QStringLiteral("2311122233"));
    EnOtroEscritorio(QStringLiteral("UPDATE Clientes SET CUIT='%1' WHERE idcliente=3").arg(suyo));
    EnOtroEscritorio(QStringLiteral("UPDATE Clientes SET CUIT='%1' WHERE idcliente=2").arg(delOtro));
    EnOtroEscritorio(QStringLiteral("DELETE FROM Clientes WHERE idcliente=4"));

    prueba::EscribirEnCelda(Grilla(), 1, frmDatosCompletos::kCuit, tecleado);
    frmDatosCompletos& v = Ventana();
    v.cbo->setCurrentIndex(v.cbo->findText(QStringLiteral("CUIT")));
    for (int fila = 1; fila <= 3; ++fila) Marcar(fila, true);
    {
        ui::Guion guion;
        guion.Aceptar().Aceptar();
        v.cmd->click();
        const std::vector<ui::Mostrado> avisos = guion.De(ui::Clase::Mensaje);
        ASSERT_EQ(avisos.size(), 2u);
        EXPECT_EQ(avisos[0].titulo, QStringLiteral("CUIT modificado"));
        EXPECT_TRUE(avisos[0].texto.contains(QStringLiteral("«Uno»"))) << avisos[0].texto.toStdString();
        EXPECT_TRUE(avisos[0].texto.contains(delOtro)) << avisos[0].texto.toStdString();
        EXPECT_EQ(avisos[1].titulo, QStringLiteral("Registro inexistente"));
    }
    EXPECT_EQ(Guardados(), QStringLiteral("2|%1|NULL;3|%2|80").arg(delOtro, suyo));
    EXPECT_TRUE(Grilla().CellAt(1, frmDatosCompletos::kMarca).Value().CBool());
    EXPECT_EQ(Grilla().CellAt(1, frmDatosCompletos::kCuit).Text(), tecleado);
    EXPECT_EQ(Grilla().Rows().At(2).Style().ForeColor(), grid::RGB(0, 0x66, 0));
    for (int fila : {1, 3}) {
        EXPECT_NE(Grilla().Rows().At(fila).Style().ForeColor(), grid::RGB(0, 0x66, 0)) << fila;
        EXPECT_TRUE(Grilla().CellAt(fila, frmDatosCompletos::kMarca).Value().CBool()) << fila;
    }

    Marcar(3, false);
    ui::Guion guion;  // no box: the user's CUIT now goes over the one seen
    v.cmd->click();
    EXPECT_EQ(Guardados(), QStringLiteral("2|%1|80;3|%2|80").arg(tecleado, suyo));
    EXPECT_EQ(Grilla().Rows().At(1).Style().ForeColor(), grid::RGB(0, 0x66, 0));
}

// The list shows customer 4 "Tres"; another desk deletes it and creates
// "Cuatro", which takes code 4. Whatever the user applies on the "Tres" row
// (a CUIT typed, or the document type alone, once or twice) goes to no
// record: the row's customer is named as gone and "Cuatro" keeps its data.
TEST_F(DatosCompletos, UnaFilaCuyoCodigoEsDeOtroRegistroNoSeAplica) {
    EnOtroEscritorio(QStringLiteral("DELETE FROM Clientes WHERE idcliente=4"));
    EnOtroEscritorio(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA,idDocumento) VALUES (4,'Cuatro','',4,NULL)"));
    const QString cuit = prueba::CuitValido(QStringLiteral("2028765432"));
    const QString antes = Guardados();
    frmDatosCompletos& v = Ventana();
    v.cbo->setCurrentIndex(v.cbo->findText(QStringLiteral("CUIT")));
    const struct {
        const char* caso;
        bool conCuit;
    } casos[] = {{"un CUIT tecleado", true}, {"solo el tipo", false}, {"de nuevo", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.conCuit) prueba::EscribirEnCelda(Grilla(), 3, frmDatosCompletos::kCuit, cuit);
        Marcar(3, true);
        ui::Guion guion;
        guion.Aceptar();
        v.cmd->click();
        prueba::UnAviso(guion,
                        QStringLiteral("El cliente «Tres» (código 4) ya no existe: ese código es ahora de «Cuatro».\r\n"
                                       "No se guardó ningún cambio en esa fila."),
                        QStringLiteral("Cliente modificado"));
        EXPECT_EQ(Guardados(), antes);
        EXPECT_TRUE(Grilla().CellAt(3, frmDatosCompletos::kMarca).Value().CBool());
        EXPECT_NE(Grilla().Rows().At(3).Style().ForeColor(), grid::RGB(0, 0x66, 0));
    }
}

// A typed type that names no item is refused as any list-only box refuses
// it: 0 is itself a type ("CI Policía Federal"), and a typo would become one.
// Nothing is stored and the rows stay as they were; an empty type likewise.
TEST_F(DatosCompletos, UnTipoQueNoEsDeLaListaSeRehusa) {
    frmDatosCompletos& v = Ventana();
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    const QString antes = Guardados();
    struct Caso {
        const char* texto;
        const char* aviso;
    };
    const Caso casos[] = {
        {"Otro", "El tipo de documento «Otro» no está en la lista.\r\nPor favor elija un valor de la lista desplegable."},
        {"", "Elija el tipo de documento de la lista desplegable."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // "CUIT" picked first, then the text typed over it, the box left.
        v.cbo->setCurrentIndex(v.cbo->findText(QStringLiteral("CUIT")));
        v.cbo->setFocus();
        QTest::keyClick(v.cbo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(v.cbo, Qt::Key_Backspace);
        QTest::keyClicks(v.cbo, QString::fromUtf8(c.texto));
        QTest::keyClick(v.cbo, Qt::Key_Tab);
        Marcar(2, true);
        ui::Guion guion;
        guion.Aceptar();
        v.cmd->click();
        prueba::UnAviso(guion, QString::fromUtf8(c.aviso), QStringLiteral("Dato fuera de la lista"));
        EXPECT_EQ(Guardados(), antes);
        EXPECT_TRUE(Grilla().CellAt(2, frmDatosCompletos::kMarca).Value().CBool());
        EXPECT_NE(Grilla().Rows().At(2).Style().ForeColor(), grid::RGB(0, 0x66, 0));
    }
}

// "Seleccionar todos" ticked and then unticked leaves every row unticked.
TEST_F(DatosCompletos, SeleccionarTodosMarcaYDesmarca) {
    Marcar(2, true);
    Ventana().chk->click();
    for (int fila = 1; fila <= 3; ++fila) EXPECT_TRUE(Grilla().CellAt(fila, frmDatosCompletos::kMarca).Value().CBool());
    Ventana().chk->click();
    for (int fila = 1; fila <= 3; ++fila) EXPECT_FALSE(Grilla().CellAt(fila, frmDatosCompletos::kMarca).Value().CBool());
}

// The printout is titled with the window's caption and names the company's
// database file.
TEST_F(DatosCompletos, LaImpresionNombraLaBaseDeLaEmpresa) {
    prueba::Carpeta carpeta;
    const QString pdf = carpeta.Ruta(QStringLiteral("datos.pdf"));
    printer::Printer::Instance().SetDestinationPdf(pdf);
    Boton(Ventana(), 2);
    const QString texto = prueba::TextoDePdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Datos Incompletos"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Empresa: ") + ui::Ventana<qolta::frmPrincipal>::Instancia().NombreBDEmpresa()))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Tres"))) << texto.toStdString();
}

}  // namespace
