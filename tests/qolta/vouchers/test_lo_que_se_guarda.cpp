// What the entry panel stores is what its rows hold, whatever changed them:
// sequences typed with the keys as a user types them (the panel's own changes
// among them: the pre-fill, "Limpiar", a cancel, a type, counterpart or mode
// change), each ending in a save whose stored header and amount rows are
// compared with the rows and the totals boxes on screen before it, and with
// the figures the computation gives.
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "qolta/shell/ventana_empresas.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/variables.h"
#include "support/teclado.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/frmcomprobantes.h"
#include "vouchers/frmivacompras.h"
#include "vouchers/frmivaventas.h"
#include "vouchers/panelivacompras.h"
#include "vouchers/ventanaiva.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <map>
#include <vector>

using com::Variant;
using qolta::PanelIVACompras;

namespace {

const QString kCuit = prueba::CuitValido(QStringLiteral("3071234567"));

// A stored amount row: amount, account id, VAT, surcharge, stored type.
struct Guardada {
    double importe;
    const char* cuenta;
    double iva, recargo;
    const char* tipo;
};

// The company (a registered taxpayer, open period 03-2024) current in the
// main window; registered suppliers 5 and 6 and customers 7 and 9.
// Accounts of the template: purchases 1 "Mercaderías", 2 "Servicios" (21 %),
// 4 "Gastos exentos" (0 %); sales 5 "Ventas gravadas" (21 %), 6 "Ventas
// exentas" (0 %).
class LoQueSeGuarda : public prueba::PanelEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresaConComaDecimal();
        ASSERT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().PeriodoEmpresa(), QStringLiteral("03-2024"));
        for (const char* p : {"5,'Proveedor SA'", "6,'Otro proveedor SA'"})
            Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (%1,'%2',1,4)")
                         .arg(QString::fromUtf8(p), kCuit));
        for (const char* c : {"7,'Cliente SRL'", "9,'Otro cliente SRL'"})
            Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (%1,'%2',1,4)")
                         .arg(QString::fromUtf8(c), kCuit));
    }
    void TearDown() override {
        CerrarVentanasIVA();
        PanelEnVentana::TearDown();
        loc::ResetFromSystem();
    }

    // The header as a user types it; leaving the code box looks the
    // counterpart up (and, in purchases, pre-fills the grid).
    void Cabecera(const char* tipo, const QString& numero, int codigo) {
        ElegirTipoExistente(QString::fromUtf8(tipo));
        Reemplazar(panel->txtIVA[11], QStringLiteral("a"));
        Reemplazar(panel->txtIVA[12], QStringLiteral("1"));
        Reemplazar(panel->txtIVA[13], numero);
        panel->dteIVACompras->setFocus();
        panel->dteIVACompras->setDate(QDate(2024, 3, 15));
        Reemplazar(panel->txtIVA[2], QString::number(codigo));
    }
    // One row: the amount (into the new-row line for a row not there yet),
    // the type and the account, then the VAT by hand when given.
    void Fila(int fila, const char* importe, const char* tipo, const char* cuenta, const char* iva = nullptr) {
        EscribirCelda(fila, 1, QString::fromUtf8(importe));
        if (tipo) ElegirEnCelda(fila, 2, QString::fromUtf8(tipo));
        if (cuenta) ElegirEnCelda(fila, 3, QString::fromUtf8(cuenta));
        if (iva) EscribirCelda(fila, 5, QString::fromUtf8(iva));
    }
    // A cell emptied with the keys: its editor (F2), Backspace over the text, Enter.
    void Vaciar(int fila, int col) {
        ClicEnCelda(fila, col);
        const int largo = int(Grilla().CellAt(fila, col).Text().size());
        Tecla(Qt::Key_F2);
        ASSERT_TRUE(Grilla().IsEditing());
        Tecla(Qt::Key_End);
        for (int i = 0; i < largo + 2; ++i) Tecla(Qt::Key_Backspace);
        Tecla(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Grilla().IsEditing(); }));
        ASSERT_TRUE(Grilla().CellAt(fila, col).Text().isEmpty());
    }
    void BorrarFila(int fila) {
        ClicEnCelda(fila, 1);
        Tecla(Qt::Key_Delete);
    }
    void Modo(int modo) { QTest::mouseClick(panel->opt[modo], Qt::LeftButton); }
    void AltS() { Tecla(Qt::Key_S, Qt::AltModifier); }

    // The eight totals boxes.
    QStringList Cajas() const {
        QStringList t;
        for (int i = 3; i <= 10; ++i) t << panel->txtIVA[i]->text();
        return t;
    }
    // The boxes a voucher of these figures shows: net taxed, exempt, internal
    // tax, VAT, surcharge, retention, perception, total.
    static QStringList CajasDe(std::initializer_list<double> cifras) {
        QStringList t;
        double total = 0;
        for (double c : cifras) {
            t << loc::FormatCurrency(c);
            total += c;
        }
        t << loc::FormatCurrency(total);
        return t;
    }
    // The boxes of the rows stored with the last voucher of the book, worked
    // out from the stored rows and header alone.
    QStringList CajasGuardadas(bool compra) {
        const auto cabeceras = Cabeceras(compra);
        if (cabeceras.empty()) return {};
        const long id = cabeceras.back().id;
        std::map<QString, double> suma;
        double iva = 0, recargo = 0;
        for (const auto& i : Importes(compra)) {
            if (i.factura != id) continue;
            suma[i.tipo] += i.importe;
            iva += i.ivaInscripto;
            recargo += i.ivaNoInscripto;
        }
        return CajasDe({suma["NG"], suma["EX"], cabeceras.back().impuestoInterno, iva, recargo, suma["RET"], suma["PER"] + suma["PIV"]});
    }
    // The voucher stored last: its internal tax and account, its rows.
    void ComprobarUltimo(bool compra, double interno, const char* cuentaInterno, const std::vector<Guardada>& filas) {
        const auto cabeceras = Cabeceras(compra);
        ASSERT_FALSE(cabeceras.empty());
        const auto& h = cabeceras.back();
        EXPECT_EQ(h.impuestoInterno, interno);
        EXPECT_EQ(h.cuentaInterno, QString::fromUtf8(cuentaInterno));
        std::vector<prueba::ImporteGuardado> esperados, guardados;
        for (const Guardada& f : filas)
            esperados.push_back({f.importe, QString::fromUtf8(f.cuenta), f.iva, f.recargo, QString::fromUtf8(f.tipo), h.id});
        for (const auto& i : Importes(compra))
            if (i.factura == h.id) guardados.push_back(i);
        EXPECT_EQ(guardados, esperados);
    }
    // Saved with Alt+S where the focus is: nothing shown, and stored what
    // the boxes showed just before.
    void GuardarComoSeVe(bool compra) {
        const QStringList antes = Cajas();
        const std::size_t cuantas = Cabeceras(compra).size();
        ui::Guion guion;
        AltS();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        EXPECT_TRUE(panel->DatosCorrectos());
        ASSERT_EQ(Cabeceras(compra).size(), cuantas + 1);
        EXPECT_EQ(CajasGuardadas(compra), antes);
    }
};

// ---- 1. the totals are always the sums of the rows ----------------------------------

TEST_F(LoQueSeGuarda, LasCajasSonLasSumasDeLasFilasDespuesDeCadaCambio) {
    struct Caso {
        const char* nombre;
        bool compra;
        std::function<void()> teclear;
        QStringList cajas;                  // on screen before the save
        double interno;                     // stored
        const char* cuentaInterno;
        std::vector<Guardada> filas;
    };
    const Caso casos[] = {
        {"otro proveedor: la precarga vacía la grilla", true,
         [this] {
             Fila(1, "100", "Impuesto Interno", "Servicios");
             Fila(2, "50", "Exento", "Gastos exentos");
             Reemplazar(panel->txtIVA[2], QStringLiteral("6"));
         },
         CajasDe({0, 0, 0, 0, 0, 0, 0}), 0, "", {}},
        {"el impuesto interno vaciado", true,
         [this] {
             Fila(1, "100", "Impuesto Interno", "Servicios");
             Fila(2, "50", "Exento", "Gastos exentos");
             Vaciar(1, 1);
         },
         CajasDe({0, 50, 0, 0, 0, 0, 0}), 0, "", {{50, "4", 0, 0, "EX"}}},
        {"el primero de dos netos vaciado", true,
         [this] {
             Fila(1, "1000", "Neto Gravado", "Mercaderías");
             Fila(2, "300", "Neto Gravado", "Mercaderías");
             Vaciar(1, 1);
         },
         CajasDe({300, 0, 0, 63, 0, 0, 0}), 0, "", {{300, "1", 63, 0, "NG"}}},
        {"un neto cambiado a exento deja su IVA", false,
         [this] {
             Fila(1, "1000", "Neto Gravado", "Ventas gravadas");
             ElegirEnCelda(1, 2, QStringLiteral("Exento"));
         },
         CajasDe({0, 1000, 0, 0, 0, 0, 0}), 0, "", {{1000, "5", 0, 0, "EX"}}},
        {"Limpiar", false,
         [this] {
             Fila(1, "1000", "Neto Gravado", "Ventas gravadas");
             QTest::mouseClick(panel->btnIVACompras[1], Qt::LeftButton);
             Fila(1, "200", "Exento", "Ventas exentas");
         },
         CajasDe({0, 200, 0, 0, 0, 0, 0}), 0, "", {{200, "6", 0, 0, "EX"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        Abrir(c.compra);
        Cabecera("Factura", QStringLiteral("123"), c.compra ? 5 : 7);
        c.teclear();
        EXPECT_EQ(Cajas(), c.cajas);
        GuardarComoSeVe(c.compra);
        ComprobarUltimo(c.compra, c.interno, c.cuentaInterno, c.filas);
    }
}

// A row with an amount that the save cannot store counts in no box, and the
// save names it and stores nothing; completed, the voucher is stored whole.
TEST_F(LoQueSeGuarda, UnaFilaQueNoSePuedeGuardarNoSumaYElGuardadoLaNombra) {
    struct Caso {
        const char* nombre;
        std::function<void()> teclear, completar;
        QString aviso, titulo;
        int col;  // where the focus goes
    };
    const QString resto = QStringLiteral(" o bórrela (tecla Supr) y vuelva a guardar el comprobante.");
    const Caso casos[] = {
        {"sin imputación",
         [this] { Fila(2, "500", "Neto Gravado", nullptr); },
         [this] { ElegirEnCelda(2, 3, QStringLiteral("Mercaderías")); },
         QStringLiteral("La fila 2 tiene un importe sin imputación.\r\nElija la imputación de la fila") + resto,
         QStringLiteral("Fila incompleta"), 3},
        {"sin tipo",
         [this] { Fila(2, "500", nullptr, "Mercaderías"); },
         [this] { ElegirEnCelda(2, 2, QStringLiteral("Neto Gravado")); },
         QStringLiteral("La fila 2 tiene un importe sin tipo de importe.\r\nElija el tipo de importe de la fila") + resto,
         QStringLiteral("Fila incompleta"), 2},
        {"IVA tecleado sin importe",
         [this] {
             EscribirCelda(2, 5, QStringLiteral("105"));
             ElegirEnCelda(2, 3, QStringLiteral("Mercaderías"));
         },
         [this] {
             EscribirCelda(2, 1, QStringLiteral("500"));
             ElegirEnCelda(2, 2, QStringLiteral("Neto Gravado"));
         },
         QStringLiteral("La fila 2 tiene IVA pero no tiene importe.\r\nIngrese el importe de la fila") + resto,
         QStringLiteral("Fila incompleta"), 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        PanelIVACompras& p = Abrir(true);
        Cabecera("Factura", QStringLiteral("123"), 5);
        Fila(1, "1000", "Neto Gravado", "Mercaderías");
        c.teclear();
        EXPECT_EQ(Cajas(), CajasDe({1000, 0, 0, 210, 0, 0, 0}));
        {
            ui::Guion guion;
            guion.Aceptar();
            AltS();
            prueba::UnAviso(guion, c.aviso, c.titulo);
        }
        EXPECT_FALSE(p.DatosCorrectos());
        EXPECT_TRUE(Cabeceras(true).empty());
        EXPECT_EQ(Grilla().Row(), 2);
        EXPECT_EQ(Grilla().Col(), c.col);
        c.completar();
        // The VAT typed by hand stays what was typed.
        EXPECT_EQ(Cajas(), CajasDe({1500, 0, 0, 315, 0, 0, 0}));
        GuardarComoSeVe(true);
        ComprobarUltimo(true, 0, "", {{1000, "1", 210, 0, "NG"}, {500, "1", 105, 0, "NG"}});
    }
}

// ---- 2. a voucher's own state ends with the voucher ---------------------------------

// An internal tax is refused only on a row other than the one that holds
// one; whatever emptied or replaced the rows that held one before, the next
// voucher's internal tax is taken, stored with its own account.
TEST_F(LoQueSeGuarda, UnImpuestoInternoPorComprobanteEnLaFilaQueLoTiene) {
    struct Caso {
        const char* nombre;
        std::function<void()> antes;
    };
    const Caso casos[] = {
        {"comprobante cancelado",
         [this] {
             Fila(1, "100", "Impuesto Interno", "Servicios");
             panel->RealizarAccion(6);
             panel->RealizarAccion(0);
         }},
        {"otro tipo de comprobante",
         [this] {
             Fila(1, "100", "Impuesto Interno", "Servicios");
             ElegirTipoExistente(QStringLiteral("Nota de D"));
             ElegirTipoExistente(QStringLiteral("Factura"));
         }},
        {"la fila borrada",
         [this] {
             Fila(1, "100", "Impuesto Interno", "Servicios");
             BorrarFila(1);
         }},
        {"Limpiar",
         [this] {
             Fila(1, "100", "Impuesto Interno", "Servicios");
             QTest::mouseClick(panel->btnIVACompras[1], Qt::LeftButton);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abrir(true);
        Cabecera("Factura", QStringLiteral("123"), 5);
        c.antes();
        ui::Guion guion;
        Fila(1, "1000", "Neto Gravado", "Mercaderías");
        Fila(2, "40", "Impuesto Interno", "Mercaderías");
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        GuardarComoSeVe(true);
        ComprobarUltimo(true, 40, "1", {{1000, "1", 210, 0, "NG"}});
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
    }

    // The type of the row that holds it changed to exempt and back: the
    // same row, still the internal tax; a second row is refused.
    Abrir(true);
    Cabecera("Factura", QStringLiteral("124"), 5);
    Fila(1, "70", "Impuesto Interno", "Servicios");
    ui::Guion guion;
    ElegirEnCelda(1, 2, QStringLiteral("Exento"));
    ElegirEnCelda(1, 2, QStringLiteral("Impuesto Interno"));
    ElegirEnCelda(1, 2, QStringLiteral("Impuesto Interno"));
    EXPECT_TRUE(guion.Mostrados().empty());
    guion.Aceptar();
    EscribirCelda(2, 1, QStringLiteral("30"));
    prueba::ElegirRechazadoEnCelda(Grilla(), 2, 2, QStringLiteral("Impuesto Interno"));
    ElegirEnCelda(2, 3, QStringLiteral("Servicios"));
    prueba::UnAviso(guion, QStringLiteral("Por comprobante solo se puede cargar un monto de impuesto interno."),
                    QStringLiteral("Impuesto interno"));
    EXPECT_TRUE(Valor(2, 2).IsEmpty());
    BorrarFila(2);
    EXPECT_EQ(Cajas(), CajasDe({0, 0, 70, 0, 0, 0, 0}));
    GuardarComoSeVe(true);
    ComprobarUltimo(true, 70, "2", {});
}

// Diesel invoices: the supplier's last voucher had an internal tax, so the
// pre-fill offers its row; choosing its type again and typing its amount is
// the voucher's one internal tax, invoice after invoice.
TEST_F(LoQueSeGuarda, FacturasDeGasoilSeguidasConSuImpuestoInterno) {
    PanelIVACompras& p = Abrir(true);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        Cabecera("Factura", QString::number(200 + n), 5);
        if (n == 0) {
            Fila(1, "1000", "Neto Gravado", "Mercaderías");
            Fila(2, "150", "Impuesto Interno", "Servicios");
        } else {
            ASSERT_EQ(FilasComoTexto(3), (QStringList{"0|0|1", "0|3|2"}));
            ui::Guion guion;
            EscribirCelda(1, 1, QStringLiteral("1000"));
            ElegirEnCelda(2, 2, QStringLiteral("Impuesto Interno"));
            EscribirCelda(2, 1, QStringLiteral("150"));
            ElegirEnCelda(2, 2, QStringLiteral("Impuesto Interno"));
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        }
        EXPECT_EQ(Cajas(), CajasDe({1000, 0, 150, 210, 0, 0, 0}));
        GuardarComoSeVe(true);
        ComprobarUltimo(true, 150, "2", {{1000, "1", 210, 0, "NG"}});
        EXPECT_EQ(Foco(), p.txtIVA[11]);
    }
    EXPECT_EQ(Cabeceras(true).size(), 3u);
}

// A VAT typed by hand is kept by the edit end of that cell and by nothing
// after it: not by another row's edit, nor the next row's or voucher's.
TEST_F(LoQueSeGuarda, UnIvaTecleadoSoloValeParaSuCelda) {
    struct Caso {
        const char* nombre;
        std::function<void()> antes;
        std::vector<Guardada> filas;  // with a net of 1000 typed after
    };
    const Caso casos[] = {
        {"en una fila incompleta, luego borrada",
         [this] {
             EscribirCelda(1, 1, QStringLiteral("500"));
             EscribirCelda(1, 5, QStringLiteral("99"));
             BorrarFila(1);
         },
         {{1000, "1", 210, 0, "NG"}}},
        {"antes de Limpiar",
         [this] {
             EscribirCelda(1, 5, QStringLiteral("99"));
             QTest::mouseClick(panel->btnIVACompras[1], Qt::LeftButton);
         },
         {{1000, "1", 210, 0, "NG"}}},
        {"en otra fila, y el importe de la primera cambiado",
         [this] {
             Fila(1, "300", "Neto Gravado", "Mercaderías");
             EscribirCelda(2, 5, QStringLiteral("99"));
             EscribirCelda(1, 1, QStringLiteral("400"));
             BorrarFila(2);
         },
         {{400, "1", 84, 0, "NG"}, {1000, "1", 210, 0, "NG"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Abrir(true);
        Cabecera("Factura", QStringLiteral("123"), 5);
        c.antes();
        int siguiente = 1;
        while (siguiente <= Grilla().DataRowCount() && !Grilla().CellAt(siguiente, 1).Text().isEmpty()) ++siguiente;
        Fila(siguiente, "1000", "Neto Gravado", "Mercaderías");
        GuardarComoSeVe(true);
        ComprobarUltimo(true, 0, "", c.filas);
    }
}

// ---- 3. a counterpart or mode change keeps what was typed ------------------------------

// The mode says how the next amount typed is read: a net typed in "Netos"
// stays a net with its VAT when another mode is chosen, also when its account
// is chosen again or the counterpart changes (its VAT worked out again from
// that net for the new one).
TEST_F(LoQueSeGuarda, OtroModoYOtraContraparteDejanLoTecleado) {
    for (bool compra : {true, false}) {
        for (bool otraCuenta : {false, true}) {
            SCOPED_TRACE(std::string(compra ? "compras" : "ventas") + (otraCuenta ? ", la cuenta otra vez" : ""));
            Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
            Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
            Abrir(compra);
            Cabecera("Factura", QStringLiteral("123"), compra ? 5 : 7);
            const char* cuenta = compra ? "Mercaderías" : "Ventas gravadas";
            Fila(1, "1000", "Neto Gravado", cuenta);
            Modo(1);
            if (otraCuenta) ElegirEnCelda(1, 3, QString::fromUtf8(cuenta));
            EXPECT_EQ(Cajas(), CajasDe({1000, 0, 0, 210, 0, 0, 0}));
            // The other counterpart typed and saved from its box: no pre-fill.
            panel->txtIVA[2]->setFocus();
            Tecla(Qt::Key_Backspace);
            Teclear(compra ? QStringLiteral("6") : QStringLiteral("9"));
            GuardarComoSeVe(compra);
            EXPECT_EQ(Cabeceras(compra).back().contraparte, compra ? 6 : 9);
            ComprobarUltimo(compra, 0, "", {{1000, compra ? "1" : "5", 210, 0, "NG"}});
            // A total typed now is read in the mode chosen.
            Fila(1, "1210", "Total comprobante", cuenta);
            EXPECT_EQ(FilasComoTexto(5), QStringList{QStringLiteral("1000|0|%1|21|210").arg(compra ? "1" : "5")});
        }
    }
}

// ---- 4. a Z closing typed in any order --------------------------------------------------

TEST_F(LoQueSeGuarda, CierreZEnCualquierOrden) {
    struct Caso {
        const char* nombre;
        std::function<void()> teclear;
        std::vector<Guardada> filas;
    };
    const Caso casos[] = {
        {"en el orden de las columnas",
         [this] {
             Fila(1, "1000", "Total comprobante", "Ventas gravadas");
             EscribirCelda(1, 5, QStringLiteral("100"));
         },
         {{476.19, "5", 100, 0, "NG"}, {423.81, "5", 0, 0, "EX"}}},
        {"el IVA primero",
         [this] {
             EscribirCelda(1, 5, QStringLiteral("100"));
             EscribirCelda(1, 1, QStringLiteral("1000"));
             ElegirEnCelda(1, 2, QStringLiteral("Total comprobante"));
             ElegirEnCelda(1, 3, QStringLiteral("Ventas gravadas"));
         },
         {{476.19, "5", 100, 0, "NG"}, {423.81, "5", 0, 0, "EX"}}},
        {"el IVA corregido",
         [this] {
             Fila(1, "1000", "Total comprobante", "Ventas gravadas", "100");
             EscribirCelda(1, 5, QStringLiteral("126"));
         },
         {{600, "5", 126, 0, "NG"}, {274, "5", 0, 0, "EX"}}},
        {"un IVA que el total no admite",
         [this] {
             Fila(1, "1000", "Total comprobante", "Ventas gravadas", "100");
             ui::Guion guion;
             guion.Aceptar();
             prueba::EscribirRechazadoEnCelda(Grilla(), 1, 5, QStringLiteral("200"));
             ASSERT_EQ(guion.Mostrados().size(), 1u);
             EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Cierre Z"));
         },
         {{476.19, "5", 100, 0, "NG"}, {423.81, "5", 0, 0, "EX"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        Abrir(false);
        Cabecera("Cierre Z", QStringLiteral("45"), 7);
        c.teclear();
        EXPECT_EQ(Grilla().DataRowCount(), 2);
        GuardarComoSeVe(false);
        ComprobarUltimo(false, 0, "", c.filas);
    }
}

// ---- 5. kept amounts saved from the toolbar ----------------------------------------------

// "Mantener importes": after a save, a voucher on screen that is not the one
// stored (its number changed, or advanced by the auto-number) is stored by
// the window's save, or left only when the user says so; the one stored,
// unchanged, only closes.
TEST_F(LoQueSeGuarda, ImportesMantenidosYElGuardarDeLaVentana) {
    struct Caso {
        const char* nombre;
        bool compra;
        const char* numero;  // typed over the number box; none: as left by the save
        int respuesta;       // to the question; 0: none asked
        std::size_t guardados;
        bool cerrado;
    };
    const Caso casos[] = {
        {"otro número, sí", true, "124", ui::vbYes, 2, true},
        {"otro número, no", true, "124", ui::vbNo, 1, true},
        {"otro número, cancelar", true, "124", ui::vbCancel, 1, false},
        {"el mismo", true, nullptr, 0, 1, true},
        {"autonumerado, sí", false, nullptr, ui::vbYes, 2, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        CerrarVentanasIVA();
        qolta::VentanaIVA& v = AbrirLibro(c.compra, 1);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        QToolBar* barra = v.findChild<QToolBar*>();
        const auto boton = [&](int i) { QTest::mouseClick(barra->widgetForAction(v.Boton(i)), Qt::LeftButton); };
        boton(2);
        PanelIVACompras& p = v.PanelEntrada();
        ASSERT_EQ(v.focusWidget(), static_cast<QWidget*>(p.cboIvaCompras));
        // The header typed with Enter after each box, as in the window.
        for (const char* texto : {"F", "a", "1", "123"}) {
            Teclear(QString::fromLatin1(texto));
            Tecla(Qt::Key_Return);
        }
        p.dteIVACompras->setDate(QDate(2024, 3, 15));
        p.txtIVA[2]->setFocus();
        Teclear(c.compra ? QStringLiteral("5") : QStringLiteral("7"));
        Tecla(Qt::Key_Return);
        ASSERT_FALSE(p.lblIva[5]->text().isEmpty());
        QTest::mouseClick(p.chkIVA[0], Qt::LeftButton);
        ASSERT_TRUE(p.chkIVA[0]->isChecked());
        prueba::EscribirEnCelda(*p.grdImporte, 1, 1, QStringLiteral("1000"));
        prueba::ElegirEnCelda(*p.grdImporte, 1, 2, QStringLiteral("Neto Gravado"));
        prueba::ElegirEnCelda(*p.grdImporte, 1, 3, c.compra ? QStringLiteral("Mercaderías") : QStringLiteral("Ventas gravadas"));
        QTest::mouseClick(p.btnIVACompras[0], Qt::LeftButton);
        ASSERT_EQ(Cabeceras(c.compra).size(), 1u);
        if (c.numero) {
            p.txtIVA[13]->setFocus();
            Tecla(Qt::Key_End);
            for (int i = 0; i < 8; ++i) Tecla(Qt::Key_Backspace);
            Teclear(QString::fromLatin1(c.numero));
        }
        ui::Guion guion;
        if (c.respuesta) guion.Responder(c.respuesta);
        boton(3);
        if (c.respuesta) {
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Guardar comprobante"));
            EXPECT_EQ(guion.Ultimo().icono, ui::vbQuestion);
        } else {
            EXPECT_TRUE(guion.Mostrados().empty());
        }
        const auto cabeceras = Cabeceras(c.compra);
        ASSERT_EQ(cabeceras.size(), c.guardados);
        if (c.guardados == 2) {
            EXPECT_EQ(cabeceras[1].numero, QStringLiteral("A000100000124"));
            EXPECT_EQ(CajasGuardadas(c.compra), CajasDe({1000, 0, 0, 210, 0, 0, 0}));
        }
        EXPECT_EQ(p.btnIVACompras[0]->isEnabled(), !c.cerrado);
    }
}

// ---- 6. the ways out of a voucher ------------------------------------------------------

// The entry in its window, driven with the toolbar, the panel's buttons and
// the Alt letters as a user does; a header typed with Enter after each box.
class SalidasDelComprobante : public LoQueSeGuarda {
protected:
    qolta::VentanaIVA& Ventana(bool compra) {
        CerrarVentanasIVA();
        qolta::VentanaIVA& v = AbrirLibro(compra, 1);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        ventana_ = &v;
        return v;
    }
    void Boton(int i) {
        QToolBar* barra = ventana_->findChild<QToolBar*>();
        QTest::mouseClick(barra->widgetForAction(ventana_->Boton(i)), Qt::LeftButton);
    }
    PanelIVACompras& Entrada() { return ventana_->PanelEntrada(); }
    // "Nuevo" and a voucher's header typed: Factura, A 0001 and the number,
    // the counterpart looked up.
    void NuevoConCabecera(bool compra, const char* numero) {
        Boton(2);
        PanelIVACompras& p = Entrada();
        ASSERT_EQ(ventana_->focusWidget(), static_cast<QWidget*>(p.cboIvaCompras));
        for (const char* texto : {"F", "a", "1", numero}) {
            Teclear(QString::fromLatin1(texto));
            Tecla(Qt::Key_Return);
        }
        p.dteIVACompras->setFocus();
        p.dteIVACompras->setDate(QDate(2024, 3, 15));
        p.txtIVA[2]->setFocus();
        Teclear(compra ? QStringLiteral("5") : QStringLiteral("7"));
        Tecla(Qt::Key_Return);
        ASSERT_FALSE(p.lblIva[5]->text().isEmpty());
    }
    // A net row whose amount cell is left open with that amount typed.
    void FilaConImporteAbierto(bool compra, const char* importe) {
        grid::Grilla& g = *Entrada().grdImporte;
        prueba::ElegirEnCelda(g, 1, 2, QStringLiteral("Neto Gravado"));
        prueba::ElegirEnCelda(g, 1, 3, compra ? QStringLiteral("Mercaderías") : QStringLiteral("Ventas gravadas"));
        prueba::ClicEnCelda(g, 1, 1);
        Teclear(QString::fromLatin1(importe));
        ASSERT_TRUE(g.IsEditing());
    }
    // Both books emptied, the window opened afresh and voucher 123 typed with
    // its net row's amount left open.
    void ComprobanteConImporteAbierto(bool compra, const char* importe) {
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        Ventana(compra);
        NuevoConCabecera(compra, "123");
        FilaConImporteAbierto(compra, importe);
    }
    qolta::VentanaIVA* ventana_ = nullptr;
};

// Every way out of a voucher first takes the amount being typed, as Enter
// would, and then does what it does: a save stores it, a clear or a cancel
// drops it with the voucher, a close stores nothing and leaves nothing.
TEST_F(SalidasDelComprobante, CadaSalidaTomaLaCeldaAbiertaPrimero) {
    enum Resultado { Guardado, Descartado, Cerrada };
    struct Caso {
        const char* nombre;
        bool compra;
        std::function<void()> salir;
        Resultado resultado;
    };
    const Caso casos[] = {
        {"Listo", true, [this] { Boton(3); }, Guardado},
        {"Listo en ventas", false, [this] { Boton(3); }, Guardado},
        {"Siguiente comprobante", true,
         [this] { QTest::mouseClick(Entrada().btnIVACompras[0], Qt::LeftButton); }, Guardado},
        {"Alt+S", true, [this] { AltS(); }, Guardado},
        {"Limpiar", true, [this] { QTest::mouseClick(Entrada().btnIVACompras[1], Qt::LeftButton); },
         Descartado},
        {"Alt+L", false, [this] { Tecla(Qt::Key_L, Qt::AltModifier); }, Descartado},
        {"Cancelar", true, [this] { Boton(6); }, Descartado},
        {"cierre de la ventana", true, [this] { ventana_->close(); }, Cerrada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ComprobanteConImporteAbierto(c.compra, "2500");
        {
            ui::Guion guion;
            c.salir();
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        }
        if (c.resultado == Guardado) {
            ASSERT_EQ(Cabeceras(c.compra).size(), 1u);
            ComprobarUltimo(c.compra, 0, "", {{2500, c.compra ? "1" : "5", 525, 0, "NG"}});
            continue;
        }
        EXPECT_TRUE(Cabeceras(c.compra).empty());
        if (c.resultado == Cerrada) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !ui::Ventana<qolta::frmIvaCompras>::Cargada() &&
                                                         !ui::Ventana<qolta::frmIVAVentas>::Cargada(); }));
            continue;
        }
        // Nothing of the amount typed is left for a later save.
        EXPECT_FALSE(Entrada().grdImporte->IsEditing());
        EXPECT_EQ(prueba::FilasComoTexto(*Entrada().grdImporte, 1), QStringList{QString()});
    }
}

// An amount the cell refuses, left open: every way to a save says so once
// and stops there, nothing stored, the window open and the cell open for a
// correction; corrected, the voucher is stored with it.
TEST_F(SalidasDelComprobante, UnImporteRechazadoDetieneCadaSalida) {
    const QString excesivo = QStringLiteral(
        "El importe %1 es mayor que el que admiten los archivos de impuestos.\r\n"
        "Ingrese un importe de hasta 13 cifras enteras y 2 decimales (como máximo %2).")
                                 .arg(loc::FormatCurrency(99999999999999.0), loc::FormatCurrency(9999999999999.99));
    struct Caso {
        const char* nombre;
        bool compra;
        std::function<void()> salir;
    };
    const Caso casos[] = {
        {"Listo", true, [this] { Boton(3); }},
        {"Siguiente comprobante", false, [this] { QTest::mouseClick(Entrada().btnIVACompras[0], Qt::LeftButton); }},
        {"Alt+S", true, [this] { AltS(); }},
        {"cierre de la ventana", true, [this] { ventana_->close(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ComprobanteConImporteAbierto(c.compra, "99999999999999");
        grid::Grilla& g = *Entrada().grdImporte;
        {
            ui::Guion guion;
            guion.Aceptar();
            c.salir();
            QCoreApplication::processEvents();
            prueba::UnAviso(guion, excesivo, QStringLiteral("Importe incorrecto"));
        }
        EXPECT_TRUE(Cabeceras(c.compra).empty());
        EXPECT_TRUE(ventana_->isVisible());
        EXPECT_TRUE(g.IsEditing());
        // Corrected where it is, then saved.
        Tecla(Qt::Key_Backspace);
        Teclear(QStringLiteral("2500"));
        {
            ui::Guion guion;
            AltS();
            EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        }
        ASSERT_EQ(Cabeceras(c.compra).size(), 1u);
        ComprobarUltimo(c.compra, 0, "", {{2500, c.compra ? "1" : "5", 525, 0, "NG"}});
    }
}

// Thousands typed with the keypad's point (which the cell turns into the
// decimal comma) are the figure the accountant meant, taken by the save
// that follows at once.
TEST_F(SalidasDelComprobante, MilesTecleadosConElPuntoDelTeclado) {
    for (const bool compra : {true, false}) {
        SCOPED_TRACE(compra ? "compras" : "ventas");
        ComprobanteConImporteAbierto(compra, "1.234,56");
        EXPECT_EQ(Entrada().grdImporte->EditText(), QStringLiteral("1,234,56"));
        ui::Guion guion;
        AltS();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        ASSERT_EQ(Cabeceras(compra).size(), 1u);
        ComprobarUltimo(compra, 0, "", {{1234.56, compra ? "1" : "5", 259.26, 0, "NG"}});
    }
    // "1.000" with the keypad comes in as "1,000": no amount has three
    // decimals, so it is refused aloud rather than stored as 1,00.
    ComprobanteConImporteAbierto(true, "1.000");
    {
        ui::Guion guion;
        guion.Aceptar();
        AltS();
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Valor incorrecto"));
        EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("\"1,000\"")));
    }
    EXPECT_TRUE(Cabeceras(true).empty());
    EXPECT_TRUE(Entrada().grdImporte->IsEditing());
    Tecla(Qt::Key_Escape);
}

// "Mantener importes": a voucher stored, then an amount typed into its kept
// row and "Listo" at once: the amount is taken, so the voucher on screen is
// not the one stored, and its save refuses the number already stored.
TEST_F(SalidasDelComprobante, ImporteTecleadoConImportesMantenidosYListo) {
    Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
    Ventana(true);
    NuevoConCabecera(true, "123");
    QTest::mouseClick(Entrada().chkIVA[0], Qt::LeftButton);
    FilaConImporteAbierto(true, "1000");
    Tecla(Qt::Key_Return);
    QTest::mouseClick(Entrada().btnIVACompras[0], Qt::LeftButton);
    ASSERT_EQ(Cabeceras(true).size(), 1u);
    prueba::ClicEnCelda(*Entrada().grdImporte, 1, 1);
    Teclear(QStringLiteral("2500"));
    ui::Guion guion;
    guion.Aceptar();
    Boton(3);
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Comprobante Duplicado"));
    EXPECT_EQ(Cabeceras(true).size(), 1u);
    EXPECT_EQ(Entrada().grdImporte->CellAt(1, 1).Value().CDbl(), 2500);
    EXPECT_TRUE(Entrada().btnIVACompras[0]->isEnabled());  // still open, to be corrected
}

// A cancel ends the voucher, and a voucher without amounts is stored only
// when the user typed it: its header typed or changed since the last save.
TEST_F(SalidasDelComprobante, NadaSeGuardaQueNadieTecleo) {
    struct Caso {
        const char* nombre;
        bool compra;
        std::function<void()> teclear;
        std::vector<const char*> numeros;  // stored, in order
        std::size_t avisos = 0;            // notices shown (and accepted)
        bool cabecera = true;              // a header typed first
    };
    const auto siguiente = [this] { QTest::mouseClick(Entrada().btnIVACompras[0], Qt::LeftButton); };
    const Caso casos[] = {
        {"tecleado, Cancelar, Nuevo, Listo", true,
         [this] {
             FilaConImporteAbierto(true, "1000");
             Tecla(Qt::Key_Return);
             Boton(6);
             Boton(2);
             Boton(3);
         },
         {}},
        {"guardado rechazado, Cancelar, Nuevo, Listo", true,
         [this] {
             prueba::EscribirEnCelda(*Entrada().grdImporte, 1, 1, QStringLiteral("1000"));
             AltS();  // refused: the row has no type
             Boton(6);
             Boton(2);
             Boton(3);
         },
         {}, 1},
        {"Siguiente comprobante dos veces, autonumerado", false,
         [this, siguiente] {
             FilaConImporteAbierto(false, "1000");
             siguiente();
             siguiente();
             Boton(3);
         },
         {"A000100000123"}},
        {"Siguiente comprobante dos veces, en compras", true,
         [this, siguiente] {
             FilaConImporteAbierto(true, "1000");
             siguiente();
             siguiente();
         },
         {"A000100000123"}},
        {"un número tecleado sin importes: un comprobante anulado", false,
         [this, siguiente] {
             FilaConImporteAbierto(false, "1000");
             siguiente();
             Entrada().txtIVA[13]->setFocus();
             Tecla(Qt::Key_End);
             Teclear(QStringLiteral("\b5"));
             siguiente();
         },
         {"A000100000123", "A000100000125"}},
        {"Nuevo y Siguiente comprobante sin teclear", false,
         [this, siguiente] {
             Boton(6);
             Boton(2);
             siguiente();
         },
         {}},
        // The type list's first fill is no header typed.
        {"la ventana recién abierta, Nuevo y Siguiente comprobante", false,
         [this, siguiente] {
             Boton(2);
             siguiente();
         },
         {}, 0, false},
        {"la ventana recién abierta, Nuevo y Siguiente comprobante, en compras", true,
         [this, siguiente] {
             Boton(2);
             siguiente();
         },
         {}, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        Ventana(c.compra);
        if (c.cabecera) NuevoConCabecera(c.compra, "123");
        {
            ui::Guion guion;
            for (std::size_t i = 0; i < c.avisos; ++i) guion.Aceptar();
            c.teclear();
            EXPECT_EQ(guion.Mostrados().size(), c.avisos) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        }
        QStringList guardados, esperados;
        for (const auto& h : Cabeceras(c.compra)) guardados << h.numero;
        for (const char* n : c.numeros) esperados << QString::fromLatin1(n);
        EXPECT_EQ(guardados, esperados);
    }
}

// The edit end of an amount or type cell reads the row in the mode in force,
// the same value typed again too; an account typed again leaves the row in
// the mode its amount was typed in.
TEST_F(SalidasDelComprobante, LoTecleadoDeNuevoSeLeeEnElModoElegido) {
    struct Caso {
        const char* nombre;
        std::function<void()> teclear;
        std::vector<Guardada> filas;  // none: the save is refused
    };
    const Caso casos[] = {
        {"el mismo total tecleado", [this] { EscribirCelda(1, 1, QStringLiteral("1210")); },
         {{1000, "1", 210, 0, "NG"}}},
        {"el mismo tipo elegido", [this] { ElegirEnCelda(1, 2, QStringLiteral("Total comprobante")); },
         {{1000, "1", 210, 0, "NG"}}},
        {"solo la cuenta", [this] { ElegirEnCelda(1, 3, QStringLiteral("Mercaderías")); }, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Abrir(true);
        Cabecera("Factura", QStringLiteral("123"), 5);
        Fila(1, "1210", "Total comprobante", "Mercaderías");
        Modo(1);
        c.teclear();
        if (!c.filas.empty()) {
            EXPECT_EQ(Cajas(), CajasDe({1000, 0, 0, 210, 0, 0, 0}));
            GuardarComoSeVe(true);
            ComprobarUltimo(true, 0, "", c.filas);
            continue;
        }
        ui::Guion guion;
        guion.Aceptar();
        AltS();
        EXPECT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_TRUE(Cabeceras(true).empty());
    }
}

// An account picked with the mouse from the row's list and accepted with
// Enter: the row's VAT at the account's rate, on screen and stored.
TEST_F(SalidasDelComprobante, CuentaElegidaConElRatonYEnter) {
    Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
    Abrir(true);
    Cabecera("Factura", QStringLiteral("123"), 5);
    EscribirCelda(1, 1, QStringLiteral("1000"));
    ElegirEnCelda(1, 2, QStringLiteral("Neto Gravado"));
    ClicEnCelda(1, 3);
    Tecla(Qt::Key_F2);
    auto* lista = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(lista, nullptr);
    Tecla(Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* vista = lista->view();
    ASSERT_TRUE(QTest::qWaitFor([vista] { return vista->isVisible(); }));
    const QModelIndex item = vista->model()->index(lista->findText(QStringLiteral("Mercaderías")), 0);
    vista->scrollTo(item);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(item).center());
    ASSERT_TRUE(QTest::qWaitFor([vista] { return !vista->isVisible(); }));
    prueba::ListaCerrada(panel.get());
    if (Grilla().IsEditing()) Tecla(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Grilla().IsEditing(); }));
    EXPECT_EQ(FilasComoTexto(5), QStringList{QStringLiteral("1000|0|1|21|210")});
    GuardarComoSeVe(true);
    ComprobarUltimo(true, 0, "", {{1000, "1", 210, 0, "NG"}});
}

}  // namespace

// ---- 4. the modification window takes what the entry stores ------------------------

// A "Totales especiales" or "Cigarrillos" split leaves its internal-tax row
// without an account, and the entry stores it so; the modification window
// judges the rows by the same rule, so the voucher can be corrected: the
// date typed anew, then the internal tax.
TEST_F(LoQueSeGuarda, LaModificacionCorrigeLoQueLaEntradaGuardo) {
    struct Caso {
        const char* nombre;
        int modo;
        const char* porcentaje;
    };
    const Caso casos[] = {{"Totales especiales", 2, "10"}, {"Cigarrillos", 3, nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Abrir(true);
        Cabecera("Factura", QStringLiteral("123"), 5);
        Modo(c.modo);
        if (c.porcentaje) Reemplazar(panel->txtIVA[0], QString::fromUtf8(c.porcentaje));
        Fila(1, "1000", "Total comprobante", "Mercaderías");
        GuardarComoSeVe(true);
        std::vector<prueba::CabeceraGuardada> cabeceras = Cabeceras(true);
        std::vector<prueba::ImporteGuardado> importes = Importes(true);
        ASSERT_EQ(cabeceras.size(), 1u);
        ASSERT_NE(cabeceras[0].impuestoInterno, 0);
        ASSERT_TRUE(cabeceras[0].cuentaInterno.isEmpty());

        qolta::frmComprobantes& f = ui::Ventana<qolta::frmComprobantes>::Instancia();
        f.COMPRAS(true);
        f.CodigoComprobante(cabeceras[0].id);
        f.Mostrar();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        prueba::ClicEnCaracter(f.dteComprobante, 0);
        Teclear(QStringLiteral("20/03/2024"));
        Tecla(Qt::Key_Tab);
        ui::Guion guion;
        f.btnGuardar->trigger();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        cabeceras[0].fecha = QDate(2024, 3, 20);
        EXPECT_EQ(Cabeceras(true), cabeceras);
        EXPECT_EQ(Importes(true), importes);

        // The internal-tax row is the grid's last; its amount typed anew.
        const int interno = f.grdNG->DataRowCount();
        prueba::EscribirEnCelda(*f.grdNG, interno, qolta::frmComprobantes::kMonto, QStringLiteral("700"));
        f.btnGuardar->trigger();
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        cabeceras[0].impuestoInterno = 700;
        EXPECT_EQ(Cabeceras(true), cabeceras);
        EXPECT_EQ(Importes(true), importes);
        ui::Ventana<qolta::frmComprobantes>::Descargar();
    }
}

// ---- 5 and 6. one number, one code, an amount the tax files carry -------------------

// The header and a row typed, Alt+S: what is stored is what was typed. A
// number without the blanks around it (a sales range too), a counterpart code
// past 99999 whole (10000 is another one), and an amount cell that refuses,
// naming it, an amount the tax files cannot carry, keeping the one before.
TEST_F(LoQueSeGuarda, UnNumeroUnCodigoYUnImporteQueCabe) {
    for (const char* p : {"10000,'Diez Mil SA'", "100001,'Cien Mil Uno SA'"})
        Ejecutar(QStringLiteral("INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (%1,'%2',1,4)")
                     .arg(QString::fromUtf8(p), kCuit));
    for (const char* c : {"10000,'Diez Mil SA'", "100000,'Cien Mil SA'"})
        Ejecutar(QStringLiteral("INSERT INTO Clientes (idcliente,razonsocial,CUIT,idprovincia,PosicionIVA) VALUES (%1,'%2',1,4)")
                     .arg(QString::fromUtf8(c), kCuit));
    const QString excesivo = QStringLiteral(
        "El importe %1 es mayor que el que admiten los archivos de impuestos.\r\n"
        "Ingrese un importe de hasta 13 cifras enteras y 2 decimales (como máximo %2).");
    const QString maximo = loc::FormatCurrency(9999999999999.99);
    struct Caso {
        const char* nombre;
        bool compra;
        const char* numero;
        int codigo;
        const char* rechazado;  // typed first into the amount cell, and refused
        double rechazadoComo;
        const char* importe;
        const char* guardadoNumero;  // the number stored; none when the save is refused
        double guardadoImporte;
    };
    const Caso casos[] = {
        {"cliente 100000", false, "55", 100000, nullptr, 0, "100", "A000100000055", 100},
        {"proveedor 100001", true, "55", 100001, nullptr, 0, "100", "A000100000055", 100},
        {"un rango con un blanco al final", false, "51/60 ", 7, nullptr, 0, "100", "A000100000051/60", 100},
        {"un número guardado, con un blanco al final", true, "123 ", 5, nullptr, 0, "100", nullptr, 0},
        {"el mayor importe", true, "56", 5, nullptr, 0, "9999999999999,99", "A000100000056", 9999999999999.99},
        {"el mayor importe negativo", false, "56", 7, nullptr, 0, "-9999999999999,99", "A000100000056", -9999999999999.99},
        {"un importe de 14 cifras", true, "57", 5, "10000000000000", 1e13, "100", "A000100000057", 100},
        {"un importe de 9,22e16", true, "58", 5, "92233720368547760", 92233720368547760.0, "100", "A000100000058", 100},
        {"un importe de 4,4e17", false, "59", 7, "440000000000000000", 4.4e17, "100", "A000100000059", 100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras WHERE NroComprobante<>'A000100000123'"));
        Ejecutar(QStringLiteral("DELETE FROM FacturasVentas"));
        if (Cabeceras(true).empty())
            Ejecutar(QStringLiteral("INSERT INTO FacturasCompras (IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,"
                                    "Periodo) VALUES (1,#2024/03/01#,'A000100000123',5,0,'03-2024')"));
        const std::size_t antes = Cabeceras(c.compra).size();
        Abrir(c.compra);
        Cabecera("Factura", QString::fromUtf8(c.numero), c.codigo);
        ui::Guion guion;
        if (c.rechazado) {
            guion.Aceptar();
            ClicEnCelda(1, 1);
            Teclear(QString::fromUtf8(c.rechazado));
            Tecla(Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&guion] { return !guion.Mostrados().empty(); }));
            prueba::UnAviso(guion, excesivo.arg(loc::FormatCurrency(c.rechazadoComo), maximo), QStringLiteral("Importe incorrecto"));
            // The new row was not taken; the cell stays open for a correction,
            // and Esc leaves it.
            EXPECT_EQ(Grilla().DataRowCount(), 0);
            EXPECT_TRUE(Grilla().IsEditing());
            Tecla(Qt::Key_Escape);
            EXPECT_FALSE(Grilla().IsEditing());
        }
        if (!c.guardadoNumero) guion.Aceptar();
        Fila(1, c.importe, "Exento", c.compra ? "Gastos exentos" : "Ventas exentas");
        AltS();
        if (c.guardadoNumero && c.rechazado) EXPECT_EQ(guion.Mostrados().size(), 1u);
        const std::vector<prueba::CabeceraGuardada> cabeceras = Cabeceras(c.compra);
        if (!c.guardadoNumero) {
            EXPECT_EQ(cabeceras.size(), antes);
            EXPECT_FALSE(guion.Mostrados().empty());
            continue;
        }
        ASSERT_EQ(cabeceras.size(), antes + 1);
        EXPECT_EQ(cabeceras.back().numero, QString::fromUtf8(c.guardadoNumero));
        EXPECT_EQ(cabeceras.back().contraparte, c.codigo);
        ComprobarUltimo(c.compra, 0, "", {{c.guardadoImporte, c.compra ? "4" : "6", 0, 0, "EX"}});
    }
}

// Typed with the keyboard alone: Enter leads from the date to the
// counterpart's code and from the code to the amounts, so an amount typed
// right after the code lands in its cell; Enter on a check box or an option
// button moves on instead of keeping the next key.
TEST_F(SalidasDelComprobante, EnterLlevaDeLaFechaAlCodigoYALosImportes) {
    for (const bool compra : {true, false}) {
        SCOPED_TRACE(compra ? "compras" : "ventas");
        Ventana(compra);
        Boton(2);
        PanelIVACompras& p = Entrada();
        for (const char* texto : {"F", "a", "1", "321"}) {
            Teclear(QString::fromLatin1(texto));
            Tecla(Qt::Key_Return);
        }
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(p.dteIVACompras));
        p.dteIVACompras->setDate(QDate(2024, 3, 15));
        Tecla(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(p.txtIVA[2]));
        Teclear(compra ? QStringLiteral("5") : QStringLiteral("7"));
        Tecla(Qt::Key_Return);
        ASSERT_FALSE(p.lblIva[5]->text().isEmpty());
        ASSERT_TRUE(p.grdImporte->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == p.grdImporte)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "ninguno") << " "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
        Teclear(QStringLiteral("1210"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(p.grdImporte->CellAt(1, 1).Value().CDbl(), 1210.0);

        for (QWidget* casilla : {static_cast<QWidget*>(p.chkDolar), static_cast<QWidget*>(p.opt[0])}) {
            casilla->setFocus();
            Tecla(Qt::Key_Return);
            EXPECT_NE(QApplication::focusWidget(), casilla);
        }
        Boton(6);  // Cancelar
    }
}

// A type whose name begins another's ("Nota", "Nota de Débito") is chosen by
// typing it whole, letter case aside, and the voucher is stored as that type.
TEST_F(SalidasDelComprobante, ElTipoTecleadoEnteroEsElElegido) {
    Sembrar("TiposDeComprobantes (IdComprobante,Descripcion,formato)", {"14,'Nota',''", "15,'Cierre',''"});
    struct Caso {
        const char* tecleado;
        const char* elegido;
        long tipo;
    };
    const Caso casos[] = {
        {"Nota", "Nota", 14}, {"nota", "Nota", 14}, {"Nota d", "Nota de Débito", 2}, {"Cierre", "Cierre", 15}, {"Cierre ", "Cierre Z", 8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        Ejecutar(QStringLiteral("DELETE FROM FacturasCompras"));
        Ventana(true);
        Boton(2);
        PanelIVACompras& p = Entrada();
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(p.cboIvaCompras));
        Teclear(QString::fromUtf8(c.tecleado));
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(p.cboIvaCompras->currentText(), QString::fromUtf8(c.elegido));
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(p.txtIVA[11]));
        for (const char* texto : {"a", "1", "123"}) {
            Teclear(QString::fromLatin1(texto));
            Tecla(Qt::Key_Return);
        }
        p.dteIVACompras->setDate(QDate(2024, 3, 15));
        p.txtIVA[2]->setFocus();
        Teclear(QStringLiteral("5"));
        Tecla(Qt::Key_Return);
        FilaConImporteAbierto(true, "1000");
        Tecla(Qt::Key_Return);
        ui::Guion guion;
        QTest::mouseClick(p.btnIVACompras[0], Qt::LeftButton);
        EXPECT_TRUE(guion.Mostrados().empty()) << (guion.Mostrados().empty() ? "" : ui::Describir(guion.Ultimo()).toStdString());
        ASSERT_EQ(Cabeceras(true).size(), 1u);
        EXPECT_EQ(Cabeceras(true)[0].tipo, c.tipo);
    }
}
