// The voucher modification window on a company made current in the main
// window (position 4, open period 03-2024), opened as the VAT book opens it:
// a stored voucher loaded with its amount rows and its header's internal tax
// and IVA perception as rows; edits saved in one transaction and read back
// from the database; the credit-note sign; rows without amount, type or
// account refused; a second internal tax refused; a tolerated duplicate
// number still checked for letter and date; the status after a refusal and
// after a failed save; a row deleted in the grid deleted at once, with no
// question, and the book refreshed.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "books/frmlibroiva.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/avisos.h"
#include "shell/consultasql.h"
#include "shell/numerocomprobante.h"
#include "shell/frmbuscardesc.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "support/ayuda.h"
#include "support/teclado.h"
#include "ui/ventana.h"
#include "vouchers/frmcomprobantes.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolBar>
#include <QApplication>
#include <QTest>
#include <sqlite3.h>
#include <vector>

using qolta::frmComprobantes;

namespace qolta {
// The grid's fill from a query of the test's own.
class PruebaFrmComprobantes {
public:
    static void LlenarGrilla(frmComprobantes& f, const QString& sql) { f.LlenarGrilla(sql); }
};
}  // namespace qolta

namespace {

using Importe = prueba::ImporteGuardado;

frmComprobantes& Ventana() { return ui::Ventana<frmComprobantes>::Instancia(); }

using Cabecera = prueba::CabeceraGuardada;

// Suppliers 5 and 6 and customer 7 are registered taxpayers, customer 8 a
// final consumer. Accounts of the template: purchases 1 "Mercaderías",
// 2 "Servicios", 3 "Bienes de uso", 4 "Gastos exentos".
class Modificacion : public prueba::EmpresaEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresaConComaDecimal();
        Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA)",
                {"5,'Proveedor SA','30712345678',1,4", "6,'Otro Proveedor','',2,4"});
        Sembrar("Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA)",
                {"7,'Cliente SRL','20123456786',1,4", "8,'Consumidor','',1,2"});
    }
    void TearDown() override {
        ui::Ventana<frmComprobantes>::Descargar();
        ui::Ventana<qolta::frmLibroIva>::Descargar();
        VentanaEmpresas::TearDown();
        loc::ResetFromSystem();
    }

    // Purchase voucher 1, a Factura of supplier 5 dated 10 March 2024, with
    // the amount rows of the given signs and a header internal tax of 5,05
    // (account 2) and IVA perception of 3 (account given).
    void Compra(int tipo = 1, double signo = 1, const char* cuentaPercepcion = "'1'") {
        Ejecutar(QStringLiteral("INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,"
                                "ImpuestoInterno,IdImpInterno,IvaPercepcion,IdImpIvaPercepcion,Periodo) VALUES "
                                "(1,%1,#2024/03/10#,'A000100000123',5,%2,'2',%3,%4,'03-2024')")
                     .arg(tipo)
                     .arg(signo * 5.05)
                     .arg(signo * 3)
                     .arg(QLatin1String(cuentaPercepcion)));
        // Stored in another order than the grid shows them.
        const char* filas[] = {"%1*20,'4',0,0,'RET'", "%1*100,'1',%1*21,%1*10.5,'NG'", "%1*7,'1',0,0,'PIV'",
                               "%1*50,'4',0,0,'EX'",  "%1*8,'1',0,0,'PER'",           "%1*200,'2',%1*42,0,'NG'"};
        for (const char* f : filas)
            Ejecutar(QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,"
                                    "IdFacturaCompra) VALUES (") +
                     QString::fromLatin1(f).arg(signo) + QStringLiteral(",1)"));
    }

public:
    // As the VAT book opens it: the book kind, then the voucher, shown.
    frmComprobantes& Abrir(bool compra, int id) {
        ui::Ventana<frmComprobantes>::Descargar();
        frmComprobantes& f = Ventana();
        f.COMPRAS(compra);
        f.CodigoComprobante(id);
        f.Mostrar();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    grid::Grilla& Grilla() { return *Ventana().grdNG; }
    // The grid's rows as "id|amount|type|VAT|VAT unregistered|account".
    QStringList Filas() { return prueba::FilasComoTexto(Grilla(), 6); }
    void Escribir(int fila, int col, const QString& texto) { prueba::EscribirEnCelda(Grilla(), fila, col, texto); }
    // A value the cell refuses with Enter, then dropped with Esc: the cell
    // stays open after the refusal until the user corrects or drops it.
    void EscribirRechazado(int fila, int col, const QString& texto) {
        prueba::ClicEnCelda(Grilla(), fila, col);
        for (const QChar c : texto) QTest::keyClick(Grilla().window()->focusWidget(), c.toLatin1());
        QTest::keyClick(Grilla().window()->focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Grilla().IsEditing());
        QTest::keyClick(Grilla().window()->focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(Grilla().IsEditing());
    }
    void Elegir(int fila, int col, const QString& texto) { prueba::ElegirEnCelda(Grilla(), fila, col, texto); }
    // A row typed into the new-row line: amount, type, account.
    int Agregar(const QString& importe, const QString& tipo, const QString& cuenta) {
        const int fila = Grilla().DataRowCount() + 1;
        Escribir(fila, frmComprobantes::kMonto, importe);
        Elegir(fila, frmComprobantes::kTipo, tipo);
        Elegir(fila, frmComprobantes::kImputacion, cuenta);
        return fila;
    }
    void Vaciar(int fila, int col) {
        prueba::ClicEnCelda(Grilla(), fila, col);
        QWidget* foco = Grilla().window()->focusWidget();
        QTest::keyClick(foco, Qt::Key_F2);
        QTest::keyClick(Grilla().window()->focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Grilla().window()->focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(Grilla().window()->focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void Suprimir(int fila) {
        prueba::ClicEnCelda(Grilla(), fila, frmComprobantes::kMonto);
        QTest::keyClick(Grilla().window()->focusWidget(), Qt::Key_Delete);
    }
    // A box's text replaced as a user does, then left for the number box
    // (or the code box when the number box is the one replaced).
    void Reemplazar(QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        caja->clear();
        caja->setText(texto);
        (caja == Ventana().txtComprobante[4] ? Ventana().txtComprobante[0] : Ventana().txtComprobante[4])->setFocus();
    }
    void Guardar() { Ventana().btnGuardar->trigger(); }

    // Another desk deletes supplier 6 and gives its code to a new one.
    void DarCodigo6A(const QString& nombre) {
        EnOtroEscritorio(QStringLiteral("DELETE FROM Proveedores WHERE idproveedor=6"));
        EnOtroEscritorio(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) "
                                        "VALUES (6,'%1','',1,4)").arg(nombre));
    }

    // The save refused naming "Otro Proveedor", the one the user chose,
    // with nothing stored; the label then shows "Tercero SA", and the next
    // save stores it.
    void GuardarRechazaOtroProveedorYLuegoGuardaElTercero(const std::vector<Cabecera>& cabeceras) {
        {
            ui::Guion guion;
            guion.Aceptar();
            Guardar();
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_TRUE(guion.Ultimo().texto.startsWith(QStringLiteral("El proveedor de código 6 ya no es el que se muestra: Otro Proveedor - ")))
                << guion.Ultimo().texto.toStdString();
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Proveedor modificado"));
        }
        EXPECT_EQ(Cabeceras(true), cabeceras);
        const frmComprobantes& f = Ventana();
        EXPECT_TRUE(f.lblComprobante[4]->text().startsWith(QStringLiteral("Tercero SA - Sin CUIT"))) << f.lblComprobante[4]->text().toStdString();
        ui::Guion guion;
        Guardar();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        EXPECT_EQ(Cabeceras(true)[0].contraparte, 6);
    }
};

TEST_F(Modificacion, CargaElComprobanteConSusFilasYLasDeLaCabecera) {
    Compra();
    ui::Guion guion;
    frmComprobantes& f = Abrir(true, 1);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Modificar Comprobante-Empresa: Empresa de Prueba SA-Periodo: 03-2024"));
    EXPECT_EQ(f.fraComprobante[1]->title(), QStringLiteral("Proveedor"));
    EXPECT_EQ(f.cboComprobante->currentText(), QStringLiteral("Factura"));
    EXPECT_EQ(f.txtComprobante[4]->text(), QStringLiteral("A000100000123"));
    EXPECT_EQ(f.dteComprobante->date(), QDate(2024, 3, 10));
    EXPECT_EQ(f.txtComprobante[0]->text(), QStringLiteral("5"));
    EXPECT_EQ(f.lblComprobante[4]->text(),
              QStringLiteral("Proveedor SA - 30712345678-Ciudad Autónoma de Buenos Aires-Responsable Inscripto"));
    // Net taxed, exempt, retentions and perceptions, then the header's
    // internal tax and IVA perception (a "Percepción IVA" row).
    EXPECT_EQ(Filas(), (QStringList{"2|100|0|21|10,5|1", "6|200|0|42|0|2", "4|50|1|0|0|4", "1|20|2|0|0|4", "3|7|6|0|0|1",
                                    "5|8|4|0|0|1", "|5,05|3|||2", "|3|6|||1"}));
    EXPECT_EQ(Grilla().CellAt(8, frmComprobantes::kTipo).Text(), QStringLiteral("Percepción IVA"));
    EXPECT_EQ(Grilla().CellAt(2, frmComprobantes::kImputacion).Text(), QStringLiteral("Servicios"));
    EXPECT_EQ(f.txtComprobante[3]->text(), loc::FormatCurrency(466.55));
    EXPECT_TRUE(guion.Mostrados().empty());

    // A voucher that is not stored shows nothing.
    frmComprobantes& otra = Abrir(false, 99);
    EXPECT_EQ(otra.fraComprobante[1]->title(), QStringLiteral("Cliente"));
    EXPECT_EQ(otra.grdNG->DataRowCount(), 0);
}

// F1 in the window opens the help page at its "modificar" part.
TEST_F(Modificacion, F1AbreLaAyudaEnModificar) {
    Compra();
    frmComprobantes& f = Abrir(true, 1);
    ui::SetCarpetaAyuda(QStringLiteral(QOLTA_AYUDA_DIR));
    f.txtComprobante[4]->setFocus();
    ui::Guion guion;
    QTest::keyClick(f.txtComprobante[4], Qt::Key_F1);
    prueba::AyudaAbierta(guion, QStringLiteral("funcion_comprobante.html"), QStringLiteral("modificar"));
    ui::SetCarpetaAyuda(QString());
}

// F2 in the code box searches by name; a search that finds nobody is the
// error reporter's notice for an empty result, with its log line, and the
// code box keeps its code.
TEST_F(Modificacion, F2SinCoincidenciasEsElAvisoDelInformador) {
    for (const bool compra : {true, false}) {
        SCOPED_TRACE(compra);
        QFile::remove(qolta::CarpetaPrograma() + QStringLiteral("/Error.log"));
        Compra();
        Ejecutar(QStringLiteral("INSERT INTO FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,"
                                "ImpuestoInterno,Periodo) VALUES (1,1,#2024/03/10#,'A000100000123',7,0,'03-2024')"));
        frmComprobantes& f = Abrir(compra, 1);
        const QString codigo = f.txtComprobante[0]->text();
        f.txtComprobante[0]->setFocus();
        ui::Guion guion;
        guion.Modal(prueba::Pedir(QStringLiteral("Zeta'"), qolta::frmBuscarDesc::QueContenga)).Aceptar();
        QTest::keyClick(f.txtComprobante[0], Qt::Key_F2);
        ASSERT_EQ(guion.Mostrados().size(), 2u);
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No se han encontrado datos para visualizar en la grilla."));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Sin registros a visualizar"));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        EXPECT_EQ(f.txtComprobante[0]->text(), codigo);
        QFile registro(qolta::CarpetaPrograma() + QStringLiteral("/Error.log"));
        ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
        EXPECT_TRUE(registro.readAll().contains("frmComprobantes-BuscarClientesPorDescripcion"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
    }
}

TEST_F(Modificacion, LoGuardadoSeLeeDeLaBaseYElLibroSeActualiza) {
    Compra();
    qolta::frmLibroIva& libro = ui::Ventana<qolta::frmLibroIva>::Instancia();
    libro.TipoDeInforme(3);
    libro.MostrarInforme();
    // The book's total counts the VAT for registered taxpayers only.
    ASSERT_EQ(libro.grdVisualizacion->DataRowCount(), 1);
    EXPECT_EQ(libro.grdVisualizacion->CellAt(1, 13).Value().CDbl(), 456.05);

    ui::Guion guion;
    frmComprobantes& f = Abrir(true, 1);
    // An apostrophe in the number is stored as typed.
    Reemplazar(f.txtComprobante[4], QStringLiteral("A-0001-0000'124"));
    f.dteComprobante->setDate(QDate(2024, 3, 20));
    Reemplazar(f.txtComprobante[0], QStringLiteral("6"));
    EXPECT_TRUE(f.lblComprobante[4]->text().startsWith(QStringLiteral("Otro Proveedor - Sin CUIT-Buenos Aires-")));
    Escribir(1, frmComprobantes::kMonto, QStringLiteral("150"));
    Elegir(2, frmComprobantes::kImputacion, QStringLiteral("Bienes de uso"));
    const int nueva = Agregar(QStringLiteral("10"), QStringLiteral("Neto Gravado"), QStringLiteral("Mercaderías"));
    Escribir(nueva, frmComprobantes::kIvaInscripto, QStringLiteral("2,1"));
    Guardar();
    EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    EXPECT_EQ(f.TextoDeEstado(), QStringLiteral("Listo"));

    const std::vector<Cabecera> cabeceras = {
        {1, QDate(2024, 3, 20), QStringLiteral("A-0001-0000'124"), 6, 5.05, "2", 0, "", "03-2024", "", 1}};
    EXPECT_EQ(Cabeceras(true), cabeceras);
    // The header's IVA perception is an amount row now; the new row after it.
    const std::vector<Importe> importes = {
        {20, "4", 0, 0, "RET", 1}, {150, "1", 21, 10.5, "NG", 1}, {7, "1", 0, 0, "PIV", 1}, {50, "4", 0, 0, "EX", 1},
        {8, "1", 0, 0, "PER", 1},  {200, "3", 42, 0, "NG", 1},    {3, "1", 0, 0, "PIV", 1}, {10, "1", 2.1, 0, "NG", 1}};
    EXPECT_EQ(Importes(true), importes);
    // The grid as stored: every row has its id but the internal tax's.
    EXPECT_EQ(Filas(), (QStringList{"2|150|0|21|10,5|1", "6|200|0|42|0|3", "8|10|0|2,1|0|1", "4|50|1|0|0|4", "1|20|2|0|0|4",
                                    "3|7|6|0|0|1", "5|8|4|0|0|1", "7|3|6|0|0|1", "|5,05|3|||2"}));
    EXPECT_EQ(f.txtComprobante[3]->text(), loc::FormatCurrency(528.65));
    ASSERT_EQ(libro.grdVisualizacion->DataRowCount(), 1);
    EXPECT_EQ(libro.grdVisualizacion->CellAt(1, 13).Value().CDbl(), 518.15);
}

// A total longer than the box's twelve typed characters is shown whole.
TEST_F(Modificacion, UnTotalLargoSeMuestraEntero) {
    Compra();
    ui::Guion guion;
    frmComprobantes& f = Abrir(true, 1);
    Agregar(QStringLiteral("1234567,89"), QStringLiteral("Exento"), QStringLiteral("Gastos exentos"));
    Guardar();
    EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    EXPECT_EQ(f.txtComprobante[3]->text(), loc::FormatCurrency(1235034.44));
}

// Every amount type shows whole in its column, "Percepción IB" and
// "Percepción IVA" each as itself, and the window shows all the columns
// without a horizontal scroll.
TEST_F(Modificacion, LosTiposDeImporteSeVenEnteros) {
    Compra();
    frmComprobantes& f = Abrir(true, 1);
    auto* vista = Grilla().findChild<QTableView*>();
    ASSERT_NE(vista, nullptr);
    QCoreApplication::processEvents();
    QStringList tipos;
    for (int fila = 1; fila <= Grilla().DataRowCount(); ++fila) {
        const QModelIndex celda = vista->model()->index(fila - 1, frmComprobantes::kTipo);
        tipos << celda.data().toString();
        EXPECT_LE(vista->sizeHintForIndex(celda).width() + (vista->showGrid() ? 1 : 0), vista->columnWidth(frmComprobantes::kTipo))
            << tipos.back().toStdString();
    }
    for (const char* tipo : {"Neto Gravado", "Exento", "Retención", "Percepción IB", "Percepción IVA", "Impuesto Interno"})
        EXPECT_TRUE(tipos.contains(QString::fromUtf8(tipo))) << tipo;
    EXPECT_EQ(vista->horizontalScrollBar()->maximum(), 0);
    // No wider than its columns ask for: its own width (9645 twips), or the
    // grid just as wide as its columns.
    EXPECT_TRUE(f.width() == 643 || Grilla().width() == Grilla().WidthForColumns()) << f.width();
    // Centred by that width.
    const QRect area = f.screen()->availableGeometry();
    EXPECT_EQ(f.pos().x(), area.left() + (area.width() - f.width()) / 2);
}

// A column missing from an amount query (3265) skips the cell it fills: the
// rest of each row is filled, and so are the rows after it.
TEST_F(Modificacion, UnaColumnaQueFaltaSoloDejaSuCeldaYElLlenadoSigue) {
    Compra();
    const struct {
        const char* falta;
        const char* columnas;
        QStringList filas;  // "id|amount|type|VAT|VAT unregistered|account"
    } casos[] = {
        {"tipoimporte", "IdImporteCompra,Importe,ValorIvaInscr,ValorIVANoInscr,IdImputacion", {"2|100||0|0|1", "6|200||0|0|2"}},
        {"ValorIvaInscr", "IdImporteCompra,Importe,ValorIVANoInscr,IdImputacion,tipoimporte", {"2|100|0|0|10,5|1", "6|200|0|0|0|2"}},
        {"IdImputacion", "IdImporteCompra,Importe,ValorIvaInscr,ValorIVANoInscr,tipoimporte", {"2|100|0|21|10,5|", "6|200|0|42|0|"}},
        {"Importe", "IdImporteCompra,ValorIvaInscr,ValorIVANoInscr,IdImputacion,tipoimporte", {"2||0|21|10,5|1", "6||0|42|0|2"}},
    };
    ui::Guion guion;
    frmComprobantes& f = Abrir(true, 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.falta);
        Grilla().SetDataRowCount(0);
        EXPECT_NO_THROW(qolta::PruebaFrmComprobantes::LlenarGrilla(
            f, QStringLiteral("SELECT %1 FROM ImportesCompras WHERE IdFacturaCompra=1 AND TipoImporte='NG' ORDER BY IdImporteCompra")
                   .arg(QLatin1String(c.columnas))));
        EXPECT_EQ(Filas(), c.filas);
    }
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Modificacion, UnSegundoGuardarNoInsertaOtraVezLasFilas) {
    Compra();
    ui::Guion guion;
    Abrir(true, 1);
    Agregar(QStringLiteral("10"), QStringLiteral("Exento"), QStringLiteral("Gastos exentos"));
    Guardar();
    const std::vector<Importe> despues = Importes(true);
    ASSERT_EQ(despues.size(), 8u);  // the new row and the header's perception
    Guardar();
    EXPECT_EQ(Importes(true), despues);
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(Modificacion, TodoCambioDeUnaFilaSeGuardaYUnaCeldaVaciaEsCero) {
    Compra();
    ui::Guion guion;
    Abrir(true, 1);
    // An amount typed, then the VAT cleared: both are kept.
    Escribir(1, frmComprobantes::kMonto, QStringLiteral("120"));
    Vaciar(1, frmComprobantes::kIvaInscripto);
    // The VAT alone cleared.
    Vaciar(2, frmComprobantes::kIvaInscripto);
    Guardar();
    EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    const std::vector<Importe> importes = Importes(true);
    ASSERT_GE(importes.size(), 6u);
    EXPECT_EQ(importes[1], (Importe{120, "1", 0, 10.5, "NG", 1}));
    EXPECT_EQ(importes[5], (Importe{200, "2", 0, 0, "NG", 1}));
}

TEST_F(Modificacion, UnaFilaSinImporteTipoOCuentaNoSeGuarda) {
    struct Caso {
        const char* nombre;
        std::function<void(Modificacion&)> editar;
        const char* texto;
        const char* titulo;
    };
    const Caso casos[] = {
        {"importe 0", [](Modificacion& m) { m.Escribir(1, frmComprobantes::kMonto, QStringLiteral("0")); },
         "El importe de la fila 1 es 0.\r\nIngrese el importe o elimine la fila (tecla Supr).", "Importe incorrecto"},
        {"importe borrado", [](Modificacion& m) { m.Vaciar(4, frmComprobantes::kMonto); },
         "El importe de la fila 4 es 0.\r\nIngrese el importe o elimine la fila (tecla Supr).", "Importe incorrecto"},
        {"fila sin tipo", [](Modificacion& m) {
             const int fila = m.Grilla().DataRowCount() + 1;
             m.Escribir(fila, frmComprobantes::kMonto, QStringLiteral("9"));
             m.Elegir(fila, frmComprobantes::kImputacion, QStringLiteral("Servicios"));
         },
         "La fila 9 tiene un importe sin tipo de importe.\r\nElija el tipo de importe de la fila o bórrela (tecla Supr) y "
         "vuelva a guardar el comprobante.",
         "Fila incompleta"},
        {"fila sin cuenta", [](Modificacion& m) {
             const int fila = m.Grilla().DataRowCount() + 1;
             m.Escribir(fila, frmComprobantes::kMonto, QStringLiteral("9"));
             m.Elegir(fila, frmComprobantes::kTipo, QStringLiteral("Exento"));
         },
         "La fila 9 tiene un importe sin imputación.\r\nElija la imputación de la fila o bórrela (tecla Supr) y vuelva a "
         "guardar el comprobante.",
         "Fila incompleta"},
        // The header's is on "Servicios".
        {"segundo impuesto interno en otra cuenta",
         [](Modificacion& m) { m.Agregar(QStringLiteral("4"), QStringLiteral("Impuesto Interno"), QStringLiteral("Mercaderías")); },
         "Por comprobante solo se puede cargar un monto de impuesto interno.\r\nLa fila 9 tiene otro impuesto interno, con otra "
         "imputación.",
         "Impuesto interno"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Compra();
        const std::vector<Importe> antes = Importes(true);
        const std::vector<Cabecera> cabeceraAntes = Cabeceras(true);
        Abrir(true, 1);
        c.editar(*this);
        ui::Guion guion;
        guion.Aceptar();
        Guardar();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        EXPECT_EQ(Importes(true), antes);
        EXPECT_EQ(Cabeceras(true), cabeceraAntes);
    }
}

TEST_F(Modificacion, LaPercepcionIVASinCuentaNoSePierde) {
    Compra(1, 1, "''");
    Abrir(true, 1);
    ui::Guion guion;
    guion.Aceptar();
    Guardar();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto,
              QStringLiteral("La fila 8 tiene un importe sin imputación.\r\nElija la imputación de la fila o bórrela (tecla "
                             "Supr) y vuelva a guardar el comprobante."));
    EXPECT_EQ(Cabeceras(true)[0].ivaPercepcion, 3);

    Elegir(8, frmComprobantes::kImputacion, QStringLiteral("Servicios"));
    Guardar();
    EXPECT_EQ(Cabeceras(true)[0].ivaPercepcion, 0);
    EXPECT_EQ(Importes(true).back(), (Importe{3, "2", 0, 0, "PIV", 1}));
}

// A credit note is stored negative, also when it is retyped or the voucher
// type changes to or from it; other vouchers keep the amounts as they are.
TEST_F(Modificacion, LaNotaDeCreditoSeGuardaNegativa) {
    struct Caso {
        int tipoCargado;
        const char* tipoNuevo;
        double signo;  // of what is stored after the save
    };
    const Caso casos[] = {{3, "Nota de Crédito", -1}, {1, "Nota de Crédito", -1}, {3, "Factura", 1}, {1, "Factura", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipoCargado) + " a " + c.tipoNuevo);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        const double s = c.tipoCargado == 3 ? -1 : 1;
        Compra(c.tipoCargado, s);
        ui::Guion guion;
        frmComprobantes& f = Abrir(true, 1);
        EXPECT_EQ(Grilla().CellAt(1, frmComprobantes::kMonto).Value().CDbl(), s * 100);
        f.cboComprobante->setCurrentText(QString::fromUtf8(c.tipoNuevo));
        Escribir(4, frmComprobantes::kMonto, QStringLiteral("25"));  // the retention retyped, without a sign
        Guardar();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        const double t = c.signo;
        const std::vector<Importe> importes = {
            {t * 25, "4", 0, 0, "RET", 1}, {t * 100, "1", t * 21, t * 10.5, "NG", 1}, {t * 7, "1", 0, 0, "PIV", 1},
            {t * 50, "4", 0, 0, "EX", 1},  {t * 8, "1", 0, 0, "PER", 1},              {t * 200, "2", t * 42, 0, "NG", 1},
            {t * 3, "1", 0, 0, "PIV", 1}};
        EXPECT_EQ(Importes(true), importes);
        EXPECT_EQ(Cabeceras(true)[0].impuestoInterno, t * 5.05);
        EXPECT_EQ(Cabeceras(true)[0].tipo, c.signo < 0 ? 3 : 1);
    }
}

// A number that another voucher shares is tolerated while it is not edited,
// but the letter and the date are still checked.
TEST_F(Modificacion, UnNumeroDuplicadoToleradoSigueControlandoLetraYFecha) {
    struct Caso {
        const char* nombre;
        bool compra;
        int id;
        std::function<void(Modificacion&)> editar;
        const char* titulo;  // "" when it is saved
        const char* estado = "Listo";
    };
    const Caso casos[] = {
        {"sin cambios", true, 1, [](Modificacion&) {}, ""},
        {"fecha posterior al período", true, 1,
         [](Modificacion&) {
             Ventana().txtComprobante[4]->setFocus();
             Ventana().dteComprobante->setDate(QDate(2024, 4, 2));
         },
         "Fecha fuera de período", "Validando los datos..."},
        {"número vuelto a escribir", true, 1,
         [](Modificacion& m) { m.Reemplazar(Ventana().txtComprobante[4], QStringLiteral("A000100000123")); },
         "Comprobante Duplicado", ""},
        // Letter A for a final consumer: only B passes.
        {"letra incorrecta", false, 2, [](Modificacion&) {}, "Letra comprobante incorrecta", "Validando los datos..."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,Periodo)",
                {"1,1,#2024/03/10#,'A000100000123',5,0,'03-2024'", "2,1,#2024/02/10#,'A000100000123',5,0,'02-2024'"});
        Sembrar("FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,ImpuestoInterno,Periodo)",
                {"1,1,#2024/03/10#,'A000100000123',7,0,'03-2024'", "2,1,#2024/03/11#,'A000100000123',8,0,'03-2024'"});
        const std::vector<Cabecera> antes = Cabeceras(c.compra);
        Abrir(c.compra, c.id);
        c.editar(*this);
        ui::Guion guion;
        if (*c.titulo) guion.Aceptar();
        Guardar();
        if (*c.titulo) {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
            EXPECT_EQ(Cabeceras(c.compra), antes);
            // The status keeps "Validando los datos...", unless the refusal
            // put the focus into another box, which empties it.
            EXPECT_EQ(Ventana().TextoDeEstado(), QString::fromUtf8(c.estado));
        } else {
            EXPECT_TRUE(guion.Mostrados().empty());
            EXPECT_EQ(Ventana().TextoDeEstado(), QStringLiteral("Listo"));
        }
    }
}

// The modification window asks the same rules: a sales invoice A turned
// into a receipt E, a pair without AFIP code, is refused and nothing
// changes; the receipt with letter B is saved.
TEST_F(Modificacion, UnaLetraSinCodigoDeAFIPNoSeGuarda) {
    Sembrar("FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,ImpuestoInterno,Periodo)",
            {"1,1,#2024/03/10#,'A000300000057',7,0,'03-2024'"});
    const std::vector<Cabecera> antes = Cabeceras(false);
    frmComprobantes& f = Abrir(false, 1);
    f.cboComprobante->setFocus();
    QTest::keyClicks(f.cboComprobante, QStringLiteral("Recibo"));
    ASSERT_EQ(f.cboComprobante->currentText(), QStringLiteral("Recibo"));
    Reemplazar(f.txtComprobante[4], QStringLiteral("E000300000057"));
    {
        ui::Guion guion;
        guion.Aceptar();
        Guardar();
        prueba::UnAviso(guion,
                        QStringLiteral("La letra del comprobante ingresada es incorrecta.") + ui::vbCrLf +
                            QStringLiteral("El tipo de comprobante Recibo solo lleva las letras A, B, C o M."),
                        QStringLiteral("Letra comprobante incorrecta"));
    }
    EXPECT_EQ(Cabeceras(false), antes);

    ui::Guion guion;
    Reemplazar(f.txtComprobante[4], QStringLiteral("B000300000057"));
    Guardar();
    EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    const std::vector<Cabecera> despues = Cabeceras(false);
    ASSERT_EQ(despues.size(), 1u);
    EXPECT_EQ(despues[0].tipo, 4);
    EXPECT_EQ(despues[0].numero, QStringLiteral("B000300000057"));
}

TEST_F(Modificacion, UnGuardadoFallidoNoDejaNadaYLoDice) {
    Compra();
    const std::vector<Cabecera> antes = Cabeceras(true);
    const std::vector<Importe> importesAntes = Importes(true);
    ui::Guion guion;
    frmComprobantes& f = Abrir(true, 1);
    Reemplazar(f.txtComprobante[4], QStringLiteral("A000100000999"));
    Escribir(1, frmComprobantes::kMonto, QStringLiteral("150"));
    Agregar(QStringLiteral("10"), QStringLiteral("Exento"), QStringLiteral("Bienes de uso"));
    // The new row's account is gone by the time the voucher is saved: told
    // as what it is.
    Ejecutar(QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta='3'"));
    guion.Aceptar();
    Guardar();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Cuenta de imputación inexistente"));
    EXPECT_EQ(f.TextoDeEstado(), QStringLiteral("Listo"));
    EXPECT_EQ(Cabeceras(true), antes);
    EXPECT_EQ(Importes(true), importesAntes);
    // The edits stay for another try.
    EXPECT_EQ(f.txtComprobante[4]->text(), QStringLiteral("A000100000999"));
    EXPECT_EQ(Grilla().CellAt(1, frmComprobantes::kMonto).Value().CDbl(), 150);
}

// On a full disk the save says so, naming the company's file; nothing of it
// is stored and the edits stay. Run by DiscoLleno.LasVentanasLoDicenYNoPierdenNada.
TEST_F(Modificacion, DISABLED_EnUnDiscoLlenoNoSeGuardaNadaYLasEdicionesQuedan) {
    Compra();
    const std::vector<Cabecera> antes = Cabeceras(true);
    const std::vector<Importe> importesAntes = Importes(true);
    if (!EmpresaEnDiscoLleno()) GTEST_SKIP() << "nothing can be mounted here";
    ui::Guion guion;
    frmComprobantes& f = Abrir(true, 1);
    Reemplazar(f.txtComprobante[4], QStringLiteral("A000100000999"));
    Escribir(1, frmComprobantes::kMonto, QStringLiteral("150"));
    guion.Aceptar();
    Guardar();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Disco lleno"));
    EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("No se pudo escribir '%1': no queda espacio en el disco.")
                                                  .arg(Base(prueba::CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb")))))
        << guion.Ultimo().texto.toStdString();
    EXPECT_EQ(Cabeceras(true), antes);
    EXPECT_EQ(Importes(true), importesAntes);
    EXPECT_EQ(f.txtComprobante[4]->text(), QStringLiteral("A000100000999"));
    EXPECT_EQ(Grilla().CellAt(1, frmComprobantes::kMonto).Value().CDbl(), 150);
}

// Under each of the office's conditions the save says what is in the way,
// naming the company's file (and the folder), never as a program fault:
// nothing of it is stored, the edits stay, and once the condition is gone
// the same save stores them.
class ModificacionBajoCondicion : public Modificacion, public ::testing::WithParamInterface<prueba::CondicionDeOficina> {
protected:
    void Comprobar() {
        Compra();
        const std::vector<Cabecera> antes = Cabeceras(true);
        const std::vector<Importe> importesAntes = Importes(true);
        frmComprobantes& f = Abrir(true, 1);
        Reemplazar(f.txtComprobante[4], QStringLiteral("A000100000999"));
        Escribir(1, frmComprobantes::kMonto, QStringLiteral("150"));
        {
            QString porQueNo;
            const std::shared_ptr<void> hecha = Hacer(GetParam(), &porQueNo);
            if (!hecha) GTEST_SKIP() << porQueNo.toStdString();
            ui::Guion guion;
            guion.Aceptar();
            Guardar();
            ComprobarAviso(guion, GetParam());
        }
        EXPECT_EQ(Cabeceras(true), antes);
        EXPECT_EQ(Importes(true), importesAntes);
        EXPECT_EQ(f.txtComprobante[4]->text(), QStringLiteral("A000100000999"));
        EXPECT_EQ(Grilla().CellAt(1, frmComprobantes::kMonto).Value().CDbl(), 150);

        ui::Guion guion;
        Guardar();
        EXPECT_TRUE(guion.Mostrados().empty());
        ASSERT_EQ(Cabeceras(true).size(), 1u);
        EXPECT_EQ(Cabeceras(true)[0].numero, QStringLiteral("A000100000999"));
    }
};

// The read-only disk is mounted in a mount namespace of the test's own.
TEST_P(ModificacionBajoCondicion, NoSeGuardaNadaYSeDiceQuePasa) {
    if (GetParam() == prueba::CondicionDeOficina::SoloLectura)
        prueba::CorrerEnMontajePropio(QStringLiteral("*ModificacionBajoCondicion.DISABLED_EnSuMontaje*/SoloLectura"));
    else
        Comprobar();
}

TEST_P(ModificacionBajoCondicion, DISABLED_EnSuMontaje) { Comprobar(); }

INSTANTIATE_TEST_SUITE_P(Condiciones, ModificacionBajoCondicion,
                         ::testing::Values(prueba::CondicionDeOficina::SinPermiso, prueba::CondicionDeOficina::SoloLectura,
                                           prueba::CondicionDeOficina::OtroPrograma),
                         [](const auto& info) { return std::string(prueba::NombreDe(info.param)); });

// A failed save shows the total of the rows as they were edited, as a
// successful one does: not the figure the voucher had before.
TEST_F(Modificacion, UnGuardadoFallidoMuestraElTotalDeLasFilasEditadas) {
    Compra();
    ui::Guion guion;
    frmComprobantes& f = Abrir(true, 1);
    ASSERT_EQ(f.txtComprobante[3]->text(), loc::FormatCurrency(466.55));
    // 100 becomes 150; a new exempt row of 10 whose account is gone by the save.
    Escribir(1, frmComprobantes::kMonto, QStringLiteral("150"));
    Agregar(QStringLiteral("10"), QStringLiteral("Exento"), QStringLiteral("Bienes de uso"));
    Ejecutar(QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta='3'"));
    guion.Aceptar();
    Guardar();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(f.TextoDeEstado(), QStringLiteral("Listo"));
    EXPECT_EQ(f.txtComprobante[3]->text(), loc::FormatCurrency(526.55));
}

// Del deletes the row from the database at once, with no question, and the
// book shows its list again; leaving without a save does not bring it back.
TEST_F(Modificacion, UnaFilaSeBorraEnElActoSinPreguntarYElLibroSeActualiza) {
    Compra();
    qolta::frmLibroIva& libro = ui::Ventana<qolta::frmLibroIva>::Instancia();
    libro.TipoDeInforme(3);
    libro.MostrarInforme();
    ASSERT_EQ(libro.grdVisualizacion->DataRowCount(), 1);
    ASSERT_EQ(libro.grdVisualizacion->CellAt(1, 13).Value().CDbl(), 456.05);
    ui::Guion guion;
    frmComprobantes& f = Abrir(true, 1);
    const QString total = f.txtComprobante[3]->text();

    Suprimir(1);  // the stored row 2: 100 net, 21 VAT
    EXPECT_TRUE(guion.Mostrados().empty());
    EXPECT_EQ(Grilla().DataRowCount(), 7);
    std::vector<Importe> importes = Importes(true);
    EXPECT_EQ(importes.size(), 5u);
    for (const Importe& i : importes) EXPECT_NE(i.importe, 100);
    EXPECT_EQ(libro.grdVisualizacion->CellAt(1, 13).Value().CDbl(), 335.05);
    EXPECT_EQ(f.txtComprobante[3]->text(), total);  // the window's total is not computed again

    // The header's internal tax: the header holds none from now on.
    ASSERT_EQ(Filas().at(5), QStringLiteral("|5,05|3|||2"));
    Suprimir(6);
    EXPECT_EQ(Cabeceras(true)[0].impuestoInterno, 0);
    EXPECT_EQ(Cabeceras(true)[0].cuentaInterno, QString());
    EXPECT_EQ(libro.grdVisualizacion->CellAt(1, 13).Value().CDbl(), 330);

    // The header's IVA perception and an added row: nothing is written.
    const int nueva = Agregar(QStringLiteral("10"), QStringLiteral("Exento"), QStringLiteral("Bienes de uso"));
    Suprimir(nueva);
    ASSERT_EQ(Filas().at(5), QStringLiteral("|3|6|||1"));
    Suprimir(6);
    EXPECT_EQ(Cabeceras(true)[0].ivaPercepcion, 3);
    EXPECT_EQ(Importes(true).size(), 5u);
    EXPECT_EQ(Grilla().DataRowCount(), 5);
    EXPECT_TRUE(guion.Mostrados().empty());

    // Leaving without a save: the deletions stand.
    Ventana().btnSalir->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ui::Ventana<frmComprobantes>::Cargada());
    EXPECT_EQ(Importes(true).size(), 5u);
}

// A deletion the database refuses is reported with its tag; the row leaves
// the grid all the same and the book is refreshed.
TEST_F(Modificacion, UnBorradoQueFallaSeInformaYLaFilaSaleIgual) {
    Compra();
    ui::Guion guion;
    Abrir(true, 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(Base(prueba::CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb"))).constData(),
                              &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TRIGGER sinborrar BEFORE DELETE ON ImportesCompras BEGIN SELECT RAISE(ABORT, 'no'); END", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    guion.Aceptar();
    Suprimir(1);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    QFile registro(qolta::CarpetaPrograma() + QStringLiteral("/Error.log"));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(registro.readAll().contains("grdNG_BeforeDelete"));
    EXPECT_EQ(Grilla().DataRowCount(), 7);
    EXPECT_EQ(Importes(true).size(), 6u);
}

}  // namespace

// ---- what another desk changed, and what the toolbar saves at once ----------------

// A code typed over the counterpart and saved from the toolbar, whose button
// takes no focus (the box is never left): the save looks the code up first,
// as leaving the box would, and judges and stores the counterpart it names.
TEST_F(Modificacion, ElGuardadoBuscaPrimeroLaContraparteTecleada) {
    struct Caso {
        const char* nombre;
        bool compra;
        const char* codigo;
        const char* titulo;  // the refusal
        long guardado;       // the counterpart stored after it
    };
    const Caso casos[] = {
        {"proveedor inexistente", true, "99", "Proveedor inexistente", 5},
        // Invoice A for a final consumer: only B passes.
        {"consumidor final en una factura A", false, "8", "Letra comprobante incorrecta", 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,Periodo)",
                {"1,1,#2024/03/10#,'A000100000123',5,0,'03-2024'"});
        Sembrar("FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,ImpuestoInterno,Periodo)",
                {"1,1,#2024/03/10#,'A000100000123',7,0,'03-2024'"});
        frmComprobantes& f = Abrir(c.compra, 1);
        f.txtComprobante[0]->setFocus();
        QTest::keyClick(f.txtComprobante[0], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.txtComprobante[0], QString::fromLatin1(c.codigo));
        ASSERT_EQ(f.focusWidget(), f.txtComprobante[0]);
        ui::Guion guion;
        guion.Aceptar();
        Guardar();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        const std::vector<Cabecera> cabeceras = Cabeceras(c.compra);
        ASSERT_EQ(cabeceras.size(), 1u);
        EXPECT_EQ(cabeceras[0].contraparte, c.guardado);
    }
}

// The voucher or one of its amount rows deleted by another desk while the
// window shows it: the save changes nothing, says so, stores none of the
// figures typed, and the window shows what is stored now.
TEST_F(Modificacion, UnGuardadoQueNoCambiaNadaLoDice) {
    struct Caso {
        const char* nombre;
        const char* borrado;  // by the other desk; %1 the id of grid row 1
        int filasDespues;     // the grid read again
    };
    const Caso casos[] = {
        {"el comprobante", "DELETE FROM FacturasCompras WHERE IdFacturaCompra=1", 0},
        {"una fila", "DELETE FROM ImportesCompras WHERE IdImporteCompra=%1", 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Compra();
        frmComprobantes& f = Abrir(true, 1);
        Reemplazar(f.txtComprobante[4], QStringLiteral("A000100000999"));
        // Row 1 is stored row 2, the net of 100.
        Escribir(1, frmComprobantes::kMonto, QStringLiteral("150"));
        const QString fila1 = Grilla().CellAt(1, frmComprobantes::kId).Value().ToText();
        EnOtroEscritorio(QString::fromLatin1(c.borrado).arg(fila1));
        const std::vector<Cabecera> antes = Cabeceras(true);
        const std::vector<Importe> importesAntes = Importes(true);
        {
            ui::Guion guion;
            guion.Aceptar();
            Guardar();
            prueba::UnAviso(guion,
                            QStringLiteral("Los datos que intentó modificar ya no existen: fueron eliminados, quizás desde otra "
                                           "computadora.\r\nNo se guardó ningún cambio."),
                            QStringLiteral("Registro inexistente"));
        }
        EXPECT_EQ(Cabeceras(true), antes);
        EXPECT_EQ(Importes(true), importesAntes);
        if (c.filasDespues == 0) {
            // Nothing to save any more: the user was told, and the window
            // of a voucher that is gone closes instead of offering an
            // empty form with the old total.
            EXPECT_TRUE(f.Descargada());
            EXPECT_EQ(ui::Ventana<frmComprobantes>::SiCargada(), nullptr);
        } else {
            EXPECT_EQ(Grilla().DataRowCount(), c.filasDespues);
            EXPECT_EQ(f.txtComprobante[4]->text(), QStringLiteral("A000100000123"));
        }
    }
}

// The entry's number rules: no empty number, and no number that another
// voucher of the counterpart holds written the other way, with or without
// dashes.
TEST_F(Modificacion, LasReglasDelNumeroDeLaCarga) {
    struct Caso {
        const char* numero;
        const char* titulo;  // "" when it is saved
    };
    const Caso casos[] = {
        {"", "Número incorrecto"},
        {"A-0001-00000124", "Comprobante Duplicado"},
        {"B000200000077", "Comprobante Duplicado"},
        {"A-0001-00000125", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,Periodo)",
                {"1,1,#2024/03/10#,'A000100000123',5,0,'03-2024'", "2,1,#2024/03/10#,'A000100000124',5,0,'03-2024'",
                 "3,1,#2024/03/10#,'B-0002-00000077',5,0,'03-2024'"});
        const std::vector<Cabecera> antes = Cabeceras(true);
        frmComprobantes& f = Abrir(true, 1);
        Reemplazar(f.txtComprobante[4], QString::fromLatin1(c.numero));
        ui::Guion guion;
        if (*c.titulo) guion.Aceptar();
        Guardar();
        if (*c.titulo) {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
            EXPECT_EQ(Cabeceras(true), antes);
            EXPECT_EQ(f.focusWidget(), f.txtComprobante[4]);
        } else {
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
            EXPECT_EQ(Cabeceras(true)[0].numero, QString::fromLatin1(c.numero));
        }
    }
}

// The number typed here against another voucher's, stored in another form:
// letter case, blanks and dashes aside, a Z closing also without its point
// of sale, a sales range by both its ends, the one voucher is refused; a
// number that differs in a part is saved, with the key it is looked up by.
TEST_F(Modificacion, UnNumeroGuardadoEnOtraFormaEsDuplicado) {
    struct Caso {
        bool compra;
        int tipo;
        const char* guardado;  // voucher 2's, of 02-2024
        const char* tecleado;  // voucher 1's, typed here
        bool duplicado;
    };
    const Caso casos[] = {
        {true, 1, "A000100000124", "a-0001-00000124", true},
        {true, 1, "A000100000124", " A-0001-00000124 ", true},
        {true, 1, "a-0001-00000124", "A000100000124", true},
        {true, 1, "A-0001-00000124", "a0001-124", true},
        {true, 1, "A000100000124", "A-0002-00000124", false},
        {true, 1, "A000100000124", "B-0001-00000124", false},
        {true, 8, "Z-000045", "Z0001000045", true},
        {true, 8, "Z0002000045", "z-000045", true},
        {true, 8, "Z0002000045", "Z0001000045", false},
        {false, 1, "B000357/59", "b-0003-00000057/59", true},
        {false, 1, "B000357/59", "B000357/60", false},
        {false, 1, "A000200000050", "a-0002-00000050", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.guardado) + " | " + c.tecleado);
        const QString tabla = c.compra ? QStringLiteral("FacturasCompras") : QStringLiteral("FacturasVentas");
        const QString id = c.compra ? QStringLiteral("IdFacturaCompra") : QStringLiteral("IdFacturaVenta");
        // A sales number is another customer's too.
        const QString insertar = QStringLiteral("INSERT INTO %1 (%2,IdComprobante,Fecha,NroComprobante,%3,ImpuestoInterno,Periodo) VALUES ")
                                     .arg(tabla, id, c.compra ? QStringLiteral("IdProveedor") : QStringLiteral("IdCliente"));
        Ejecutar(insertar + QStringLiteral("(1,%1,#2024/03/10#,'%2',%3,0,'03-2024')")
                                .arg(c.tipo)
                                .arg(c.tipo == 8 ? QStringLiteral("Z0001000044") : QStringLiteral("A000100000123"))
                                .arg(c.compra ? 5 : 7));
        Ejecutar(insertar + QStringLiteral("(2,%1,#2024/02/10#,'%2',%3,0,'02-2024')").arg(c.tipo).arg(QLatin1String(c.guardado)).arg(c.compra ? 5 : 8));
        frmComprobantes& f = Abrir(c.compra, 1);
        Reemplazar(f.txtComprobante[4], QString::fromLatin1(c.tecleado));
        ui::Guion guion;
        if (c.duplicado) guion.Aceptar();
        Guardar();
        if (c.duplicado) {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("El número de comprobante ya fue ingresado en el período 02-2024.\r\n"
                                                           "El comprobante no se guardará hasta que lo cambie."));
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Comprobante Duplicado"));
            EXPECT_NE(Cabeceras(c.compra)[0].numero, QString::fromLatin1(c.tecleado).trimmed());
        } else {
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
            EXPECT_EQ(Cabeceras(c.compra)[0].numero, QString::fromLatin1(c.tecleado));
            EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT NroComprobanteClave FROM %1 WHERE %2=1").arg(tabla, id),
                                         qolta::adocntEmpresaActual())
                          .ToText(),
                      qolta::ClaveDelNumero(QString::fromLatin1(c.tecleado)));
        }
        ui::Ventana<frmComprobantes>::Descargar();
        Ejecutar(QStringLiteral("DELETE FROM ") + tabla);
    }
}

namespace {

// The boxes as a user replaces their text: into the box, its text selected,
// the new one typed, and Tab to leave it; the date typed whole from its
// first part.
void TeclearEnCaja(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    prueba::Teclear(texto);
    prueba::Tecla(Qt::Key_Tab);
}
void TeclearFecha(const QString& texto) {
    prueba::ClicEnCaracter(Ventana().dteComprobante, 0);
    prueba::Teclear(texto);
    prueba::Tecla(Qt::Key_Tab);
}

const char* const kNumeroYFecha = "UPDATE FacturasCompras SET NroComprobante='A000100000777',Fecha=#2024/03/15# WHERE IdFacturaCompra=1";
const char* const kNumero = "UPDATE FacturasCompras SET NroComprobante='A000100000777' WHERE IdFacturaCompra=1";
const char* const kFecha = "UPDATE FacturasCompras SET Fecha=#2024/03/15# WHERE IdFacturaCompra=1";
const char* const kProveedor = "UPDATE FacturasCompras SET IdProveedor=6 WHERE IdFacturaCompra=1";
const char* const kSinImpuestoInterno = "UPDATE FacturasCompras SET ImpuestoInterno=0,IdImpInterno='' WHERE IdFacturaCompra=1";
// Rows in the order stored: RET 20, NG 100 (grid row 1), PIV 7, EX 50, PER 8,
// NG 200 (grid row 2, whose id is %1).
const char* const kImporteDeFila = "UPDATE ImportesCompras SET Importe=250,ValorIvaInscr=52.5 WHERE IdImporteCompra=%1";
const char* const kFilaBorrada = "DELETE FROM ImportesCompras WHERE IdImporteCompra=%1";
const char* const kFilaAgregada = "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,"
                                  "IdFacturaCompra) VALUES (9,'4',0,0,'EX',1)";
// As the modification window of that desk stores it: type 3, every amount negative.
const std::vector<const char*> kNotaDeCredito = {
    "UPDATE FacturasCompras SET IdComprobante=3,ImpuestoInterno=-ImpuestoInterno,IvaPercepcion=-IvaPercepcion WHERE IdFacturaCompra=1",
    "UPDATE ImportesCompras SET Importe=-Importe,ValorIvaInscr=-ValorIvaInscr,ValorIvaNoInscr=-ValorIvaNoInscr"};
// That desk saved the voucher first: the header's perception is a row now.
const std::vector<const char*> kPercepcionPasada = {
    "UPDATE FacturasCompras SET IvaPercepcion=0,IdImpIvaPercepcion='' WHERE IdFacturaCompra=1",
    "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra) VALUES "
    "(3,'1',0,0,'PIV',1)"};

}  // namespace

// Another desk changes the voucher while the window shows it; here the user
// changes one thing and presses "Guardar". What the user changed is stored
// exactly and what the other desk changed elsewhere stays. When the other
// desk changed what the save would write (the same field or row, a field the
// voucher rules judge with it, the type whose sign the amounts carry, the
// header's perception the save moves, a row the save would turn), nothing is
// stored, the user is told, and the window shows the voucher as stored now;
// a row the save would write that is gone is "Registro inexistente".
TEST_F(Modificacion, LoQueCambioOtroEscritorioNoSePisa) {
    using Cambio = std::function<void(std::vector<Cabecera>&, std::vector<Importe>&)>;
    struct Usuario {
        std::function<void(Modificacion&)> editar;
        Cambio guardado;  // what it stores
    };
    const Usuario importe1{[](Modificacion& m) { m.Escribir(1, frmComprobantes::kMonto, QStringLiteral("150")); },
                           [](std::vector<Cabecera>&, std::vector<Importe>& i) { i[1].importe = 150; }};
    const Usuario importe2{[](Modificacion& m) { m.Escribir(2, frmComprobantes::kMonto, QStringLiteral("300")); },
                           [](std::vector<Cabecera>&, std::vector<Importe>& i) { i[5].importe = 300; }};
    const Usuario interno{[](Modificacion& m) { m.Escribir(7, frmComprobantes::kMonto, QStringLiteral("6")); },
                          [](std::vector<Cabecera>& c, std::vector<Importe>&) { c[0].impuestoInterno = 6; }};
    const Usuario numero{[](Modificacion&) { TeclearEnCaja(Ventana().txtComprobante[4], QStringLiteral("A000100000999")); },
                         [](std::vector<Cabecera>& c, std::vector<Importe>&) { c[0].numero = QStringLiteral("A000100000999"); }};
    const Usuario fecha{[](Modificacion&) { TeclearFecha(QStringLiteral("20/03/2024")); },
                        [](std::vector<Cabecera>& c, std::vector<Importe>&) { c[0].fecha = QDate(2024, 3, 20); }};
    const Usuario notaDeCredito{[](Modificacion&) {
                                    // Two below "Factura" in the list.
                                    Ventana().cboComprobante->setFocus();
                                    prueba::Tecla(Qt::Key_Down);
                                    prueba::Tecla(Qt::Key_Down);
                                    ASSERT_EQ(Ventana().cboComprobante->currentText(), QStringLiteral("Nota de Crédito"));
                                },
                                {}};
    struct Caso {
        const char* nombre;
        std::vector<const char*> otro;  // the other desk's statements
        const Usuario& usuario;
        const char* titulo;  // the notice; "" when it is saved
    };
    const Caso casos[] = {
        {"número y fecha, y aquí un importe", {kNumeroYFecha}, importe1, ""},
        {"impuesto interno quitado, y aquí un importe", {kSinImpuestoInterno}, importe1, ""},
        {"importe de una fila, y aquí otra fila", {kImporteDeFila}, importe1, ""},
        {"fila borrada, y aquí otra fila", {kFilaBorrada}, importe1, ""},
        {"fila agregada, y aquí un importe", {kFilaAgregada}, importe1, ""},
        {"fecha, y aquí el número", {kFecha}, numero, ""},
        {"número, y aquí la fecha", {kNumero}, fecha, ""},
        {"número y fecha, y aquí el número", {kNumeroYFecha}, numero, "Comprobante modificado"},
        {"proveedor, y aquí el número", {kProveedor}, numero, "Comprobante modificado"},
        {"fecha, y aquí la fecha", {kFecha}, fecha, "Comprobante modificado"},
        {"nota de crédito, y aquí un importe", kNotaDeCredito, importe1, "Comprobante modificado"},
        {"impuesto interno quitado, y aquí el impuesto interno", {kSinImpuestoInterno}, interno, "Comprobante modificado"},
        {"importe de una fila, y aquí la misma fila", {kImporteDeFila}, importe2, "Comprobante modificado"},
        {"percepción ya pasada a una fila, y aquí un importe", kPercepcionPasada, importe1, "Comprobante modificado"},
        {"fila agregada, y aquí nota de crédito", {kFilaAgregada}, notaDeCredito, "Comprobante modificado"},
        {"fila borrada, y aquí la misma fila", {kFilaBorrada}, importe2, "Registro inexistente"},
    };
    const QString modificado = QStringLiteral(
        "El comprobante fue modificado desde otra computadora mientras usted lo editaba.\r\n"
        "No se guardó ningún cambio: ahora se muestra el comprobante tal como está guardado.\r\n"
        "Si sus cambios siguen siendo necesarios, vuelva a ingresarlos y presione Guardar.");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Compra();
        frmComprobantes& f = Abrir(true, 1);
        c.usuario.editar(*this);
        const QString fila2 = Grilla().CellAt(2, frmComprobantes::kId).Value().ToText();
        for (const char* sql : c.otro) EnOtroEscritorio(QString::fromUtf8(sql).replace(QStringLiteral("%1"), fila2));
        std::vector<Cabecera> cabeceras = Cabeceras(true);
        std::vector<Importe> importes = Importes(true);
        ui::Guion guion;
        if (*c.titulo) guion.Aceptar();
        Guardar();
        if (!*c.titulo) {
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
            // The user's change, and the header's IVA perception moved to a row.
            c.usuario.guardado(cabeceras, importes);
            cabeceras[0].ivaPercepcion = 0;
            cabeceras[0].cuentaPercepcion.clear();
            importes.push_back({3, "1", 0, 0, "PIV", 1});
        } else if (QString::fromUtf8(c.titulo) == QStringLiteral("Comprobante modificado")) {
            prueba::UnAviso(guion, modificado, QStringLiteral("Comprobante modificado"));
        } else {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        }
        EXPECT_EQ(Cabeceras(true), cabeceras);
        EXPECT_EQ(Importes(true), importes);
        EXPECT_EQ(f.TextoDeEstado(), QStringLiteral("Listo"));
        // The window shows the voucher as stored: as a window opened now.
        const QStringList filas = Filas();
        const QString tipo = f.cboComprobante->currentText(), nro = f.txtComprobante[4]->text();
        const QDate dia = f.dteComprobante->date();
        const QString contraparte = f.txtComprobante[0]->text(), total = f.txtComprobante[3]->text();
        frmComprobantes& nueva = Abrir(true, 1);
        EXPECT_EQ(filas, Filas());
        EXPECT_EQ(tipo, nueva.cboComprobante->currentText());
        EXPECT_EQ(nro, nueva.txtComprobante[4]->text());
        EXPECT_EQ(dia, nueva.dteComprobante->date());
        EXPECT_EQ(contraparte, nueva.txtComprobante[0]->text());
        EXPECT_EQ(total, nueva.txtComprobante[3]->text());
    }
}

// Another desk renames or deletes what the window's lists show, after the
// load and before "Guardar": a type, account or rate the save would write
// that is not stored refuses it with the field's message, nothing is
// stored, and the field's list is read again.
TEST_F(Modificacion, LoQueOtroEscritorioRenombroOBorroNoSeGuarda) {
    struct Caso {
        const char* caso;
        const char* otro;  // the other desk's statement, after the load
        std::function<void(Modificacion&)> editar;
        const char* texto;  // the refusal's first line
        const char* titulo;
    };
    const Caso casos[] = {
        {"tipo renombrado, elegido de la lista vieja", "UPDATE TiposDeComprobantes SET Descripcion='NC' WHERE IdComprobante=3",
         [](Modificacion&) {
             Ventana().cboComprobante->setFocus();
             prueba::Tecla(Qt::Key_Down);
             prueba::Tecla(Qt::Key_Down);
             ASSERT_EQ(Ventana().cboComprobante->currentText(), QStringLiteral("Nota de Crédito"));
         },
         "El tipo de comprobante \"Nota de Crédito\" ya no existe tal como se lista.", "Tipo de comprobante inexistente"},
        {"cuenta de una fila nueva borrada", "DELETE FROM cuentasimputacion WHERE idcuenta='3'",
         [](Modificacion& m) { m.Agregar(QStringLiteral("9"), QStringLiteral("Exento"), QStringLiteral("Bienes de uso")); },
         "La cuenta de imputación de código 3 ya no existe.", "Cuenta de imputación inexistente"},
        {"tasa de la cuenta de una fila cambiada borrada", "DELETE FROM Tasas WHERE IdTasa=1",
         [](Modificacion& m) { m.Escribir(1, frmComprobantes::kMonto, QStringLiteral("150")); },
         "La tasa de IVA de la cuenta de imputación \"Mercaderías\" ya no existe.", "Tasa de IVA inexistente"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Compra();
        const std::vector<Cabecera> cabeceras = Cabeceras(true);
        const std::vector<Importe> importes = Importes(true);
        frmComprobantes& f = Abrir(true, 1);
        if (QString::fromUtf8(c.otro).startsWith(QStringLiteral("UPDATE"))) EnOtroEscritorio(QString::fromUtf8(c.otro));
        c.editar(*this);
        if (QString::fromUtf8(c.otro).startsWith(QStringLiteral("DELETE"))) EnOtroEscritorio(QString::fromUtf8(c.otro));
        ui::Guion guion;
        guion.Aceptar();
        Guardar();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_TRUE(guion.Ultimo().texto.startsWith(QString::fromUtf8(c.texto))) << guion.Ultimo().texto.toStdString();
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(Cabeceras(true), cabeceras);
        EXPECT_EQ(Importes(true), importes);
        QStringList tipos;
        for (int i = 0; i < f.cboComprobante->count(); ++i) tipos << f.cboComprobante->itemText(i);
        if (QString::fromUtf8(c.titulo) == QStringLiteral("Tipo de comprobante inexistente")) {
            EXPECT_TRUE(tipos.contains(QStringLiteral("NC")));
            EXPECT_FALSE(tipos.contains(QStringLiteral("Nota de Crédito")));
            EXPECT_EQ(f.cboComprobante->currentText(), QStringLiteral("Factura"));  // the type stored
        }
        if (QString::fromUtf8(c.titulo) == QStringLiteral("Cuenta de imputación inexistente"))
            EXPECT_EQ(Grilla().Columns().At(frmComprobantes::kImputacion).ValueItems().IndexOfValue(com::Variant(QStringLiteral("3"))), -1);
        ui::Ventana<frmComprobantes>::Descargar();
        Ejecutar(QStringLiteral("UPDATE TiposDeComprobantes SET Descripcion='Nota de Crédito' WHERE IdComprobante=3"));
        Ejecutar(QStringLiteral("INSERT INTO Tasas (IdTasa,Descripcion,Alicuota) SELECT 1,'IVA 21%',21 WHERE NOT EXISTS "
                                "(SELECT 1 FROM Tasas WHERE IdTasa=1)"));
        Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) SELECT '3','Bienes de uso',"
                                "'Compra',1 WHERE NOT EXISTS (SELECT 1 FROM cuentasimputacion WHERE idcuenta='3')"));
    }
}

// The supplier chosen is the one stored: another desk deletes it and gives
// its code to a supplier of its own after the lookup; the save refuses it
// naming the change, stores nothing and shows the code's supplier now, and
// the next save stores it.
TEST_F(Modificacion, UnCodigoDadoAOtroProveedorNoSeGuardaSinVerlo) {
    Compra();
    const std::vector<Cabecera> cabeceras = Cabeceras(true);
    frmComprobantes& f = Abrir(true, 1);
    TeclearEnCaja(f.txtComprobante[0], QStringLiteral("6"));
    ASSERT_TRUE(f.lblComprobante[4]->text().startsWith(QStringLiteral("Otro Proveedor - ")));
    DarCodigo6A(QStringLiteral("Tercero SA"));
    GuardarRechazaOtroProveedorYLuegoGuardaElTercero(cabeceras);
}

// The same change under the window, with the code typed again before the
// save: left with Tab, or not left at all and the save given from the
// toolbar, whose lookup then runs inside the save. The label switches to the
// new supplier as the lookup runs, but what the user chose was the former:
// the save is refused naming it, and the next save stores the one shown.
TEST_F(Modificacion, UnCodigoTecleadoDeNuevoNoGuardaOtroProveedorSinVerlo) {
    Compra();
    for (const bool conTab : {true, false}) {
        SCOPED_TRACE(conTab ? "dejado con Tab" : "guardado sin dejar la caja");
        DarCodigo6A(QStringLiteral("Otro Proveedor"));
        const std::vector<Cabecera> cabeceras = Cabeceras(true);
        frmComprobantes& f = Abrir(true, 1);
        TeclearEnCaja(f.txtComprobante[0], QStringLiteral("6"));
        ASSERT_TRUE(f.lblComprobante[4]->text().startsWith(QStringLiteral("Otro Proveedor - ")));
        DarCodigo6A(QStringLiteral("Tercero SA"));
        f.txtComprobante[0]->setFocus();
        QTest::keyClick(f.txtComprobante[0], Qt::Key_A, Qt::ControlModifier);
        prueba::Teclear(QStringLiteral("6"));
        if (conTab) prueba::Tecla(Qt::Key_Tab);
        GuardarRechazaOtroProveedorYLuegoGuardaElTercero(cabeceras);
        // Back to the voucher's own supplier for the next case.
        Ejecutar(QStringLiteral("UPDATE FacturasCompras SET IdProveedor=%1").arg(cabeceras[0].contraparte));
        ui::Ventana<frmComprobantes>::Descargar();
    }
}

namespace {

// A script that notes, when a box shows, the status of the window behind it
// and how often an open book has been told to show its list again.
class GuionConLoDeAtras : public ui::Guion {
public:
    int Mensaje(const ui::PedidoMensaje& pedido) override {
        estado = Ventana().TextoDeEstado();
        refrescos = refrescosDelLibro.count();
        return Guion::Mensaje(pedido);
    }
    QSignalSpy refrescosDelLibro{&qolta::AvisosDelPrograma(), &qolta::Avisos::ComprobanteModificado};
    QString estado;
    qsizetype refrescos = -1;
};

}  // namespace

// The notice shows over the window and the book as stored now. After it
// the window holds the credit note another desk made of the voucher: an
// amount typed again is stored with its sign, and the other rows stay as
// that desk stored them.
TEST_F(Modificacion, TrasElAvisoLoTecleadoLlevaElSignoDeLoGuardado) {
    Compra();
    frmComprobantes& f = Abrir(true, 1);
    Escribir(1, frmComprobantes::kMonto, QStringLiteral("150"));
    for (const char* sql : kNotaDeCredito) EnOtroEscritorio(QString::fromUtf8(sql));
    {
        GuionConLoDeAtras guion;
        guion.Aceptar();
        Guardar();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Comprobante modificado"));
        EXPECT_EQ(guion.estado, QStringLiteral("Listo"));
        EXPECT_EQ(guion.refrescos, 1);
    }
    EXPECT_EQ(f.cboComprobante->currentText(), QStringLiteral("Nota de Crédito"));
    EXPECT_EQ(Grilla().CellAt(1, frmComprobantes::kMonto).Value().CDbl(), -100);
    ui::Guion guion;
    Escribir(1, frmComprobantes::kMonto, QStringLiteral("150"));
    Guardar();
    EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    const std::vector<Importe> importes = {{-20, "4", 0, 0, "RET", 1}, {-150, "1", -21, -10.5, "NG", 1}, {-7, "1", 0, 0, "PIV", 1},
                                           {-50, "4", 0, 0, "EX", 1},  {-8, "1", 0, 0, "PER", 1},         {-200, "2", -42, 0, "NG", 1},
                                           {-3, "1", 0, 0, "PIV", 1}};
    EXPECT_EQ(Importes(true), importes);
    EXPECT_EQ(Cabeceras(true)[0].tipo, 3);
    EXPECT_EQ(Cabeceras(true)[0].impuestoInterno, -5.05);
}

// What is typed is what is stored: a number without the blanks around it
// (and judged a duplicate so), a supplier code of every length the program
// stores, an amount the tax files carry, and the rows the entry stores (two
// internal taxes of one account are one, as the entry adds them). Each
// sequence is typed, "Guardar" pressed, and the stored voucher compared with
// what was typed.
TEST_F(Modificacion, LoTecleadoEsLoQueSeGuarda) {
    using Cambio = std::function<void(std::vector<Cabecera>&, std::vector<Importe>&)>;
    struct Caso {
        const char* nombre;
        std::function<void(Modificacion&)> teclear;
        Cambio guardado;     // what it stores; none when the save is refused
        const char* titulo;  // the notice; "" when there is none
        QString texto;       // its text, when it matters
    };
    const QString excesivo = QStringLiteral(
        "El importe %1 es mayor que el que admiten los archivos de impuestos.\r\n"
        "Ingrese un importe de hasta 13 cifras enteras y 2 decimales (como máximo %2).");
    const QString maximo = loc::FormatCurrency(9999999999999.99);
    // Saved with nothing of the voucher changed (a refused cell keeps its value).
    const Cambio nada = [](std::vector<Cabecera>&, std::vector<Importe>&) {};
    const Caso casos[] = {
        {"su número con un blanco al final",
         [](Modificacion&) { TeclearEnCaja(Ventana().txtComprobante[4], QStringLiteral("A000100000123 ")); },
         nada, "", {}},
        {"un número nuevo entre blancos",
         [](Modificacion&) { TeclearEnCaja(Ventana().txtComprobante[4], QStringLiteral("  A000100000125 ")); },
         [](std::vector<Cabecera>& c, std::vector<Importe>&) { c[0].numero = QStringLiteral("A000100000125"); }, "", {}},
        {"el número de otro con un blanco al final",
         [](Modificacion&) { TeclearEnCaja(Ventana().txtComprobante[4], QStringLiteral("A000100000124 ")); }, {},
         "Comprobante Duplicado", {}},
        {"el proveedor 100000",
         [](Modificacion&) { TeclearEnCaja(Ventana().txtComprobante[0], QStringLiteral("100000")); },
         [](std::vector<Cabecera>& c, std::vector<Importe>&) { c[0].contraparte = 100000; }, "", {}},
        {"el proveedor 2147483647",
         [](Modificacion&) { TeclearEnCaja(Ventana().txtComprobante[0], QStringLiteral("2147483647")); },
         [](std::vector<Cabecera>& c, std::vector<Importe>&) { c[0].contraparte = 2147483647; }, "", {}},
        {"el mayor importe",
         [](Modificacion& m) { m.Escribir(1, frmComprobantes::kMonto, QStringLiteral("9999999999999,99")); },
         [](std::vector<Cabecera>&, std::vector<Importe>& i) { i[1].importe = 9999999999999.99; }, "", {}},
        {"un importe de 14 cifras",
         [](Modificacion& m) { m.EscribirRechazado(1, frmComprobantes::kMonto, QStringLiteral("10000000000000")); }, nada,
         "Importe incorrecto", excesivo.arg(loc::FormatCurrency(1e13), maximo)},
        {"un importe de 9,22e16",
         [](Modificacion& m) { m.EscribirRechazado(1, frmComprobantes::kMonto, QStringLiteral("92233720368547760")); }, nada,
         "Importe incorrecto", excesivo.arg(loc::FormatCurrency(92233720368547760.0), maximo)},
        {"un IVA de 4,4e17",
         [](Modificacion& m) { m.EscribirRechazado(1, frmComprobantes::kIvaInscripto, QStringLiteral("440000000000000000")); }, nada,
         "Importe incorrecto", excesivo.arg(loc::FormatCurrency(4.4e17), maximo)},
        {"un segundo impuesto interno en la misma cuenta",
         [](Modificacion& m) { m.Agregar(QStringLiteral("4"), QStringLiteral("Impuesto Interno"), QStringLiteral("Servicios")); },
         [](std::vector<Cabecera>& c, std::vector<Importe>&) { c[0].impuestoInterno = 9.05; }, "", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM Proveedores WHERE idproveedor>6"));
        Compra();
        Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,Periodo)",
                {"2,1,#2024/03/11#,'A000100000124',5,0,'03-2024'"});
        Sembrar("Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA)",
                {"10000,'Diez Mil SA','',1,4", "100000,'Cien Mil SA','',1,4", "2147483647,'El Último SA','',1,4"});
        Abrir(true, 1);
        std::vector<Cabecera> cabeceras = Cabeceras(true);
        std::vector<Importe> importes = Importes(true);
        ui::Guion guion;
        if (*c.titulo) guion.Aceptar();
        c.teclear(*this);
        Guardar();
        if (*c.titulo) {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Mostrados().front().titulo, QString::fromUtf8(c.titulo));
            if (!c.texto.isEmpty()) EXPECT_EQ(guion.Mostrados().front().texto, c.texto);
        } else {
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        }
        if (c.guardado) {
            c.guardado(cabeceras, importes);
            // The header's IVA perception moves to a row at the first save.
            cabeceras[0].ivaPercepcion = 0;
            cabeceras[0].cuentaPercepcion.clear();
            importes.push_back({3, "1", 0, 0, "PIV", 1});
        }
        EXPECT_EQ(Cabeceras(true), cabeceras);
        EXPECT_EQ(Importes(true), importes);
    }
}

// An amount past what the tax files carry, left open in its cell, and
// "Guardar": the box names it and nothing is saved, the date changed before
// it included; the cell stays open for a correction, and once corrected the
// save stores both.
TEST_F(Modificacion, UnImporteRechazadoAbiertoDetieneElGuardado) {
    Compra();
    frmComprobantes& f = Abrir(true, 1);
    const std::vector<Cabecera> cabeceras = Cabeceras(true);
    const std::vector<Importe> importes = Importes(true);
    f.dteComprobante->setFocus();
    f.dteComprobante->setDate(QDate(2024, 3, 12));
    prueba::ClicEnCelda(Grilla(), 1, frmComprobantes::kMonto);
    for (const char c : std::string("99999999999999")) QTest::keyClick(f.focusWidget(), c);
    ASSERT_TRUE(Grilla().IsEditing());
    {
        ui::Guion guion;
        guion.Aceptar();
        QToolBar* barra = f.findChild<QToolBar*>();
        ASSERT_NE(barra, nullptr);
        QTest::mouseClick(barra->widgetForAction(f.btnGuardar), Qt::LeftButton);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Importe incorrecto"));
    }
    EXPECT_EQ(Cabeceras(true), cabeceras);
    EXPECT_EQ(Importes(true), importes);
    EXPECT_TRUE(Grilla().IsEditing());
    QTest::keyClick(f.focusWidget(), Qt::Key_Backspace);
    for (const char c : std::string("150")) QTest::keyClick(f.focusWidget(), c);
    {
        ui::Guion guion;
        QToolBar* barra = f.findChild<QToolBar*>();
        QTest::mouseClick(barra->widgetForAction(f.btnGuardar), Qt::LeftButton);
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
    }
    EXPECT_EQ(Cabeceras(true)[0].fecha, QDate(2024, 3, 12));
    EXPECT_EQ(Grilla().CellAt(1, frmComprobantes::kMonto).Value().CDbl(), 150.0);
}

// Enter from the counterpart's code leads to the amounts, as in the entry:
// to the first amount cell, so the figure typed next is that row's amount
// (never the hidden id of the row, which would name another row or none).
TEST_F(Modificacion, EnterDelCodigoLlevaALaGrilla) {
    for (const char* tecleado : {"150", "5"}) {
        SCOPED_TRACE(tecleado);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Compra();
        frmComprobantes& f = Abrir(true, 1);
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        std::vector<Importe> importes = Importes(true);
        const com::Variant id = Grilla().CellAt(1, frmComprobantes::kId).Value();
        f.txtComprobante[0]->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f.txtComprobante[0]));
        QTest::keyClick(f.txtComprobante[0], Qt::Key_Return);
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(foco == f.grdNG || f.grdNG->isAncestorOf(foco)) << (foco ? foco->metaObject()->className() : "ninguno");
        prueba::Teclear(QString::fromLatin1(tecleado));
        prueba::Tecla(Qt::Key_Return);
        EXPECT_EQ(Grilla().CellAt(1, frmComprobantes::kId).Value(), id);
        EXPECT_EQ(Grilla().CellAt(1, frmComprobantes::kMonto).Value().CDbl(), QString::fromLatin1(tecleado).toDouble());
        ui::Guion guion;
        Guardar();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        importes[1].importe = QString::fromLatin1(tecleado).toDouble();
        importes.push_back({3, "1", 0, 0, "PIV", 1});  // the header's IVA perception, now a row
        EXPECT_EQ(Importes(true), importes);
    }
}

// An Alt chord types nothing into the boxes or the cell being typed: no
// action of this window has the letter G.
TEST_F(Modificacion, UnAcordeConAltNoEscribe) {
    Compra();
    frmComprobantes& f = Abrir(true, 1);
    f.txtComprobante[4]->setFocus();
    prueba::Tecla(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(f.txtComprobante[4]->text(), QStringLiteral("A000100000123"));
    prueba::ClicEnCelda(Grilla(), 1, frmComprobantes::kMonto);
    prueba::Teclear(QStringLiteral("12"));
    ASSERT_TRUE(Grilla().IsEditing());
    prueba::Tecla(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(Grilla().EditText(), QStringLiteral("12"));
    prueba::Tecla(Qt::Key_Return);
    EXPECT_EQ(Grilla().CellAt(1, frmComprobantes::kMonto).Value().CDbl(), 12);
}

// The voucher's type shows by its code, also when its name begins another's
// ("Nota" and "Nota de Débito"): it is the type the letter and the number
// are judged by and the one that stays stored, shown again after a save.
TEST_F(Modificacion, ElTipoSeMuestraPorSuCodigo) {
    Sembrar("TiposDeComprobantes (IdComprobante,Descripcion,formato)",
            {"14,'Nota',''", "15,'Cierre',''", "16,'Liquidación',''", "17,'Despacho',''"});
    struct Caso {
        int tipo;
        const char* mostrado;
    };
    const Caso casos[] = {{14, "Nota"}, {15, "Cierre"}, {16, "Liquidación"}, {17, "Despacho"}, {2, "Nota de Débito"}, {8, "Cierre Z"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mostrado);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Compra(c.tipo);
        frmComprobantes& f = Abrir(true, 1);
        EXPECT_EQ(f.cboComprobante->currentText(), QString::fromUtf8(c.mostrado));
        Escribir(1, frmComprobantes::kMonto, QStringLiteral("150"));
        ui::Guion guion;
        Guardar();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        EXPECT_EQ(Cabeceras(true)[0].tipo, c.tipo);
        EXPECT_EQ(f.cboComprobante->currentText(), QString::fromUtf8(c.mostrado));
    }
    // A type whose letter rule the shown one skips: a Z closing's letter Z is
    // refused for type "Cierre" (15), which the rule judges.
    Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
    Compra(15);
    frmComprobantes& f = Abrir(true, 1);
    TeclearEnCaja(f.txtComprobante[4], QStringLiteral("Z000100000123"));
    ui::Guion guion;
    guion.Aceptar();
    Guardar();
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Letra comprobante incorrecta"));
    EXPECT_EQ(Cabeceras(true)[0].numero, QStringLiteral("A000100000123"));
}

// The total follows the rows as they are typed and added.
TEST_F(Modificacion, ElTotalSigueALasFilas) {
    Compra();
    frmComprobantes& f = Abrir(true, 1);
    ASSERT_EQ(f.txtComprobante[3]->text(), loc::FormatCurrency(466.55));
    struct Paso {
        const char* nombre;
        std::function<void()> hacer;
        double total;
    };
    const Paso pasos[] = {
        {"importe", [this] { Escribir(1, frmComprobantes::kMonto, QStringLiteral("150")); }, 516.55},
        {"IVA", [this] { Escribir(1, frmComprobantes::kIvaInscripto, QStringLiteral("31,5")); }, 527.05},
        {"fila nueva", [this] { Agregar(QStringLiteral("10"), QStringLiteral("Exento"), QStringLiteral("Gastos exentos")); }, 537.05},
        {"IVA vaciado", [this] { Vaciar(1, frmComprobantes::kIvaInscripto); }, 505.55},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        p.hacer();
        EXPECT_EQ(f.txtComprobante[3]->text(), loc::FormatCurrency(p.total));
    }
}

// Only net taxed rows carry VAT: one typed on another row is refused naming
// the row, rather than stored as 0 without a word; nothing is stored.
TEST_F(Modificacion, UnIvaEnUnaFilaQueNoEsNetaSeRechaza) {
    struct Caso {
        const char* nombre;
        std::function<void(Modificacion&)> teclear;
        const char* texto;
    };
    const Caso casos[] = {
        {"fila exenta guardada",
         [](Modificacion& m) { m.Escribir(3, frmComprobantes::kIvaInscripto, QStringLiteral("10,5")); },
         "La fila 3 es de tipo \"Exento\" y tiene IVA: solo las filas de Neto Gravado llevan IVA."},
        {"retención agregada",
         [](Modificacion& m) {
             const int fila = m.Agregar(QStringLiteral("10"), QStringLiteral("Retención"), QStringLiteral("Gastos exentos"));
             m.Escribir(fila, frmComprobantes::kIvaNoInscripto, QStringLiteral("1"));
         },
         "La fila 9 es de tipo \"Retención\" y tiene IVA: solo las filas de Neto Gravado llevan IVA."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Compra();
        Abrir(true, 1);
        const std::vector<Importe> importes = Importes(true);
        const std::vector<Cabecera> cabeceras = Cabeceras(true);
        c.teclear(*this);
        ui::Guion guion;
        guion.Aceptar();
        Guardar();
        prueba::UnAviso(guion,
                        QString::fromUtf8(c.texto) + QStringLiteral("\r\nBorre el IVA de la fila o cambie su tipo y vuelva a "
                                                                    "guardar el comprobante."),
                        QStringLiteral("IVA incorrecto"));
        EXPECT_EQ(Importes(true), importes);
        EXPECT_EQ(Cabeceras(true), cabeceras);
    }
}
