// A window belongs to the company it was opened for. Two companies whose
// vouchers, customers, suppliers and accounts share their ids; the windows
// opened on the first; the second made current through the main window's
// double-click handler. Every window closes, and no action of one left
// open on the first company reads, writes or prints the second's file.
#include "ado/connection.h"
#include "app/frmprincipal.h"
#include "books/frmingbrutos.h"
#include "books/frminformes.h"
#include "books/frmivaporcliente.h"
#include "books/frmlibroiva.h"
#include "books/frmtotalesxletra.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/registry.h"
#include "grid/grilla.h"
#include "pelmora/actividadesabm.h"
#include "printer/printer.h"
#include "qolta/books/libro_prueba.h"
#include "qolta/shell/ventana_empresas.h"
#include "support/teclado.h"
#include "shell/consultasql.h"
#include "shell/mensajeerror.h"
#include "shell/variables.h"
#include "ui/dtpicker.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/frmcomprobantes.h"
#include "vouchers/frmivacompras.h"
#include "vouchers/panelivacompras.h"
#include "vouchers/ventanaiva.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using prueba::Libro;
using qolta::frmLibroIva;

namespace {

qolta::frmPrincipal& Principal() { return ui::Ventana<qolta::frmPrincipal>::Instancia(); }
qolta::frmInformes& Hub() { return ui::Ventana<qolta::frmInformes>::Instancia(); }

class OtraEmpresa : public prueba::LibroIva {
protected:
    void SetUp() override {
        LibroIva::SetUp();
        // Company 1 (current): purchase and sale 10 of March.
        Compra("10,1,#2024/03/05#,'A000100000010',5,0,0,'03-2024'");
        ImportesDeCompra({"100,'7',10.5,0,'NG',10"});
        Venta("10,1,#2024/03/04#,'A000200000010',7,0,0,'03-2024'");
        ImportesDeVenta({"200,'12',54,0,'NG',10"});
        Ejecutar(QStringLiteral("UPDATE Proveedores SET IdProvincia = 2 WHERE IdProveedor = 5"));

        // Company 2: the same ids, other figures.
        const QString cuit = prueba::CuitValido(QStringLiteral("3071234568"));
        Empresa(2, QStringLiteral("Otra Empresa SRL"), cuit, cuit + QStringLiteral(".mdb"));
        otra_ = prueba::AbrirBase(Base(cuit + QStringLiteral(".mdb")));
        for (const char* sql : {
                 "INSERT INTO Proveedores (idproveedor,razonsocial,CUIT,PosicionIVA,IdProvincia) VALUES (5,'Proveedor de la Otra','30712345678',4,2)",
                 "INSERT INTO Clientes (idcliente,razonsocial,CUIT,PosicionIVA) VALUES (7,'Cliente de la Otra','20123456786',2)",
                 "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('7','Insumos','Compra',1)",
                 "INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('12','Ventas al 27','Venta',3)",
                 "INSERT INTO FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,"
                 "IvaPercepcion,Periodo) VALUES (10,1,#2024/03/09#,'A000900000099',5,0,0,'03-2024')",
                 "INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra) "
                 "VALUES (777,'7',163.17,0,'NG',10)",
                 "INSERT INTO FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,ImpuestoInterno,"
                 "IvaPercepcion,Periodo) VALUES (10,1,#2024/03/08#,'A000300000088',7,0,0,'03-2024')",
                 "INSERT INTO ImportesVentas (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaVenta) "
                 "VALUES (888,'12',239.76,0,'NG',10)",
             })
            otra_->Execute(QString::fromUtf8(sql));
        Principal().BuscarEmpresas();
        antes_ = HuellaDeLaOtra();
    }
    void TearDown() override {
        otra_.reset();
        for (auto descargar : {&ui::Ventana<qolta::frmComprobantes>::Descargar, &ui::Ventana<qolta::frmIngBrutos>::Descargar,
                               &ui::Ventana<qolta::frmTotalesXLetra>::Descargar, &ui::Ventana<qolta::frmIVAPorCliente>::Descargar})
            descargar();
        CerrarVentanasIVA();
        LibroIva::TearDown();
    }

    // What company 2 holds that a stray action could change: both vouchers
    // 10 with their amount rows, its rates, and its folio counters.
    QString HuellaDeLaOtra() {
        QStringList partes;
        for (const char* sql : {
                 "SELECT NroComprobante & '|' & Fecha & '|' & Periodo & '|' & IdComprobante FROM FacturasCompras WHERE IdFacturaCompra=10",
                 "SELECT count(*) & '|' & sum(Importe) FROM ImportesCompras WHERE IdFacturaCompra=10",
                 "SELECT NroComprobante & '|' & Fecha & '|' & Periodo FROM FacturasVentas WHERE IdFacturaVenta=10",
                 "SELECT count(*) & '|' & sum(Importe) FROM ImportesVentas WHERE IdFacturaVenta=10",
                 "SELECT count(*) FROM Tasas",
             })
            partes << qolta::PrimerCampo(QString::fromUtf8(sql), *otra_).ToText();
        partes << QString::number(Contar(QStringLiteral("SELECT UltFolioCpas*1000+UltFolioVtas FROM Empresas WHERE IdEmpresa=2")));
        return partes.join(QLatin1Char('/'));
    }
    // The same of company 1, through a connection of its own.
    QString HuellaDeLaPrimera() {
        auto cn = prueba::AbrirBase(Base(prueba::CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb")));
        QStringList partes;
        for (const char* sql : {"SELECT NroComprobante & '|' & Periodo FROM FacturasCompras WHERE IdFacturaCompra=10",
                                "SELECT count(*) FROM ImportesCompras WHERE IdFacturaCompra=10", "SELECT count(*) FROM Tasas"})
            partes << qolta::PrimerCampo(QString::fromUtf8(sql), *cn).ToText();
        return partes.join(QLatin1Char('/'));
    }

    // The hub on company 1's March with that option chosen and shown.
    void DesdeElHub(int opcion) {
        qolta::frmInformes& hub = Hub();
        hub.Mostrar();
        hub.optInformes[opcion]->click();
        ui::Guion guion;
        hub.Boton(2)->trigger();
        EXPECT_EQ(guion.Mostrados().size(), 0u) << opcion;
    }

    std::unique_ptr<ado::Connection> otra_;
    QString antes_;
};

// A window opened on company 1, and an action it offers.
struct Ventana {
    const char* nombre;
    std::function<ui::Formulario*()> abrir;
    // The action, on the window still open, the script ready for what it asks.
    std::function<void(ui::Formulario&, ui::Guion&)> actuar;
};

}  // namespace

// Every window of company 1 closes when company 2 becomes current; an action
// reached on it afterwards does nothing, says so, and leaves both files as
// they were: no voucher deleted, moved or overwritten, no page printed, no
// folio counted.
TEST_F(OtraEmpresa, CadaVentanaSeCierraYNingunaAccionTocaLaOtraEmpresa) {
    const auto borrador = [this]() -> ui::Formulario* {
        DesdeElHub(0);
        return &Libro();
    };
    const auto libro = [](ui::Formulario& f) -> frmLibroIva& { return static_cast<frmLibroIva&>(f); };
    const Ventana casos[] = {
        {"borrador: eliminar comprobante", borrador,
         [&](ui::Formulario& f, ui::Guion&) { libro(f).mnuLibro_Click(0); }},
        {"borrador: modificar período", borrador,
         [&](ui::Formulario& f, ui::Guion&) { libro(f).mnuLibro_Click(2); }},
        {"borrador: modificar comprobante", borrador,
         [&](ui::Formulario& f, ui::Guion&) { libro(f).mnuLibro_Click(1); }},
        {"borrador: imprimir", borrador, [](ui::Formulario& f, ui::Guion&) { static_cast<frmLibroIva&>(f).tlb_ButtonClick(3); }},
        {"libro definitivo: imprimir",
         [this]() -> ui::Formulario* {
             DesdeElHub(6);
             return &Libro();
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<frmLibroIva&>(f).tlb_ButtonClick(3); }},
        {"ventana de modificación: guardar",
         [this]() -> ui::Formulario* {
             DesdeElHub(0);
             Libro().GrillaActiva().SetRow(1);
             Libro().mnuLibro_Click(1);
             auto* v = ui::Ventana<qolta::frmComprobantes>::SiCargada();
             EXPECT_NE(v, nullptr);
             if (v) v->txtComprobante[4]->setText(QStringLiteral("A000100000077"));
             return v;
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::frmComprobantes&>(f).btnGuardar->trigger(); }},
        {"por provincia: imprimir",
         [this]() -> ui::Formulario* {
             DesdeElHub(3);
             return ui::Ventana<qolta::frmIngBrutos>::SiCargada();
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::frmIngBrutos&>(f).tlb_ButtonClick(3); }},
        {"por provincia: doble clic en la cuenta",
         [this]() -> ui::Formulario* {
             DesdeElHub(3);
             return ui::Ventana<qolta::frmIngBrutos>::SiCargada();
         },
         [](ui::Formulario& f, ui::Guion&) {
             auto& v = static_cast<qolta::frmIngBrutos&>(f);
             v.grdIngBruto->SetRow(2);
             v.grdIngBruto_DblClick();
         }},
        {"totales por letra: imprimir",
         [this]() -> ui::Formulario* {
             DesdeElHub(12);
             return ui::Ventana<qolta::frmTotalesXLetra>::SiCargada();
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::frmTotalesXLetra&>(f).tlb_ButtonClick(2); }},
        {"IVA por categoría: imprimir",
         [this]() -> ui::Formulario* {
             DesdeElHub(8);
             return ui::Ventana<qolta::frmIVAPorCliente>::SiCargada();
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::frmIVAPorCliente&>(f).tlb_ButtonClick(2); }},
        {"informes: mostrar el libro",
         []() -> ui::Formulario* {
             Hub().Mostrar();
             Hub().optInformes[6]->click();
             return &Hub();
         },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::frmInformes&>(f).Boton(2)->trigger(); }},
        {"IVA Compras: nuevo en el panel de tasas",
         [this]() -> ui::Formulario* { return &AbrirLibro(true, 3); },
         [](ui::Formulario& f, ui::Guion&) { static_cast<qolta::VentanaIVA&>(f).tlb_ButtonClick(2); }},
    };
    for (const Ventana& c : casos) {
        SCOPED_TRACE(c.nombre);
        Elegir(1);
        const QString primera = HuellaDeLaPrimera();
        QPointer<ui::Formulario> ventana = c.abrir();
        ASSERT_TRUE(ventana);
        ASSERT_TRUE(ventana->Cargada());
        int paginas = 0;
        printer::Printer::Instance().SetPageSink([&paginas](printer::Page&&) { ++paginas; });

        Elegir(2);
        ASSERT_EQ(Principal().CodigoEmpresa(), 2);
        EXPECT_FALSE(ventana->Cargada());
        EXPECT_FALSE(ventana->isVisible());

        // Reached all the same (the window is gone once the events run).
        ASSERT_TRUE(ventana);
        {
            ui::Guion guion;
            guion.Aceptar();
            c.actuar(*ventana, guion);
            ASSERT_EQ(guion.Mostrados().size(), 1u);
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa cambiada"));
            EXPECT_TRUE(guion.Ultimo().texto.contains(QStringLiteral("Empresa de Prueba SA")));
            EXPECT_TRUE(guion.De(ui::Clase::VistaPrevia).empty());
        }
        printer::Printer::Instance().SetPageSink({});
        EXPECT_EQ(paginas, 0);
        EXPECT_EQ(HuellaDeLaOtra(), antes_);
        EXPECT_FALSE(ui::Ventana<frmLibroIva>::Cargada());
        EXPECT_FALSE(ui::Ventana<qolta::frmComprobantes>::Cargada());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(ventana);
        Elegir(1);
        EXPECT_EQ(HuellaDeLaPrimera(), primera);
    }
}

// The same company chosen again, renamed or given another period keeps its
// windows: their data is still the company's.
TEST_F(OtraEmpresa, LaMismaEmpresaConservaSusVentanas) {
    DesdeElHub(0);
    ASSERT_TRUE(ui::Ventana<frmLibroIva>::Cargada());
    Elegir(1);
    EXPECT_TRUE(ui::Ventana<frmLibroIva>::Cargada());
    EXPECT_TRUE(Hub().Cargada());
    prueba::EscribirPeriodoEnLaLista(Principal(), 1, QStringLiteral("04-2024"));
    EXPECT_TRUE(ui::Ventana<frmLibroIva>::Cargada());
    // Still acting on its company: the draft deletes company 1's voucher.
    ui::Guion guion;
    guion.Responder(ui::vbYes).Aceptar();  // the book then has no voucher left
    Libro().GrillaActiva().SetRow(1);
    Libro().mnuLibro_Click(0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM Empresas")), 2);
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT count(*) FROM FacturasCompras WHERE IdFacturaCompra=10"),
                                 qolta::adocntEmpresaActual())
                  .CLng(),
              0);
    EXPECT_EQ(HuellaDeLaOtra(), antes_);
}

// A company without a database file may be current with its connection
// closed: nothing reopens that connection on the previous company's file,
// so a statement fails with the closed connection's error and stores nothing.
TEST_F(OtraEmpresa, UnaConexionCerradaNoSeReabreSobreOtraEmpresa) {
    Empresa(3, QStringLiteral("Sin Archivo SA"), prueba::CuitValido(QStringLiteral("3071234569")), QString());
    Principal().BuscarEmpresas();
    const QString primera = HuellaDeLaPrimera();
    Elegir(3);
    ASSERT_EQ(Principal().CodigoEmpresa(), 3);
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateClosed);
    auto abm = com::CreateObject<pelmora::ActividadesABM>(QStringLiteral("Pelmora.ActividadesABM"));
    for (const char* sql : {"INSERT INTO Tasas (Tasa,Descripcion) VALUES (19,'Diecinueve')",
                            "DELETE * FROM FacturasCompras WHERE IdFacturaCompra=10",
                            "UPDATE FacturasCompras SET Periodo='04-2024' WHERE IdFacturaCompra=10"}) {
        SCOPED_TRACE(sql);
        try {
            const QString texto = QString::fromUtf8(sql);
            if (texto.startsWith(QLatin1String("INSERT")))
                abm->AgregarRegistro(texto, qolta::adocntEmpresaActual());
            else if (texto.startsWith(QLatin1String("DELETE")))
                abm->BorrarRegistro(texto, qolta::adocntEmpresaActual(), false);
            else
                abm->ActualizarRegistro(texto, qolta::adocntEmpresaActual());
            ADD_FAILURE() << "the statement ran";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Number(), com::err::ConnectionInvalid);
            // Told as what it is, not as a program fault.
            ui::Guion guion;
            guion.Aceptar();
            qolta::MostrarMensajeError(e, QStringLiteral("Prueba"));
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa sin base de datos"));
            EXPECT_TRUE(guion.Ultimo().texto.startsWith(QStringLiteral("La empresa Sin Archivo SA no tiene una base de datos abierta")));
        }
        EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateClosed);
    }
    EXPECT_EQ(HuellaDeLaPrimera(), primera);
    // Chosen again, company 1 opens its own file.
    Elegir(1);
    EXPECT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);
    EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT NroComprobante FROM FacturasCompras WHERE IdFacturaCompra=10"),
                                 qolta::adocntEmpresaActual())
                  .ToText(),
              QStringLiteral("A000100000010"));
}

class CaminosDeUnaVentana;

namespace {

// Every row of the voucher tables, through that connection: what a stray
// save or row delete would change.
QString Comprobantes(ado::Connection& cn) {
    QStringList filas;
    for (const char* tabla : {"FacturasCompras", "ImportesCompras", "FacturasVentas", "ImportesVentas"}) {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tabla), cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList campos{QString::fromLatin1(tabla)};
            for (int i = 0; i < rs.Fields().Count(); ++i) campos << rs(i).Value().ToText();
            filas << campos.join(QLatin1Char('|'));
        }
    }
    filas.sort();
    return filas.join(QLatin1Char('\n'));
}

// Lets the timers due within `ms` have their turn: the test's own, started
// after them, comes due last. The loop's steps run at this level, where a
// closed window's deletion waits, so the window can still be reached.
void DejarCorrerTemporizadores(int ms) {
    bool vencido = false;
    QTimer centinela;
    centinela.setSingleShot(true);
    QObject::connect(&centinela, &QTimer::timeout, [&vencido] { vencido = true; });
    centinela.start(ms);
    while (!vencido) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// How long an animated click holds its button down before it clicks.
constexpr int kClicAnimado = 100;

// The ways an action of a window is reached.
enum class Camino { Teclas, ClicAnimado, Directa, EnCola, Temporizador };

const char* NombreDe(Camino c) {
    switch (c) {
        case Camino::Teclas: return "teclas";
        case Camino::ClicAnimado: return "clic animado";
        case Camino::Directa: return "llamada directa";
        case Camino::EnCola: return "llamada en cola";
        case Camino::Temporizador: return "temporizador";
    }
    return "";
}

// An action of a window, ready to be reached.
struct Accion {
    QPointer<QWidget> foco;                     // where the user's keys go
    std::function<void(QWidget*)> teclas;       // the keys that run it
    QPointer<QObject> receptor;                 // the object whose slot runs it
    std::function<void()> llamar;               // that slot, called
    QPointer<QAbstractButton> boton;            // its button, when it has one
};

void Recorrer(Camino camino, const Accion& a) {
    ASSERT_TRUE(a.receptor);
    switch (camino) {
        case Camino::Teclas:
            ASSERT_TRUE(a.foco);
            a.teclas(a.foco);
            break;
        case Camino::ClicAnimado:
            ASSERT_TRUE(a.boton);
            a.boton->animateClick();
            DejarCorrerTemporizadores(kClicAnimado);
            break;
        case Camino::Directa: a.llamar(); break;
        case Camino::EnCola:
            QMetaObject::invokeMethod(a.receptor.data(), a.llamar, Qt::QueuedConnection);
            QCoreApplication::sendPostedEvents(a.receptor.data(), QEvent::MetaCall);
            break;
        case Camino::Temporizador: {
            auto* reloj = new QTimer(a.receptor.data());
            reloj->setSingleShot(true);
            QObject::connect(reloj, &QTimer::timeout, a.receptor.data(), a.llamar);
            reloj->start(0);
            DejarCorrerTemporizadores(0);
            break;
        }
    }
}

// The action and what it does to company 1 once it runs there.
struct CasoDeAccion {
    const char* nombre;
    std::vector<Camino> caminos;
    // Opens the window on the current company and readies the action.
    std::function<Accion(CaminosDeUnaVentana&)> preparar;
    // Company 1's voucher tables after the action ran there.
    std::function<bool(const QString& antes, const QString& despues)> actuo;
};

}  // namespace

// The windows of company 1 and the two actions a reviewer could reach on
// them after a switch: the modification grid's row delete and the entry
// panel's "Siguiente comprobante".
class CaminosDeUnaVentana : public OtraEmpresa {
public:
    ado::Connection& Primera() {
        if (!primera_) primera_ = prueba::AbrirBase(Base(prueba::CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb")));
        return *primera_;
    }
    // The amount row of company 1's purchase 10 in the modification window,
    // its cell clicked.
    Accion FilaDeLaModificacion() {
        DesdeElHub(0);
        Libro().GrillaActiva().SetRow(1);
        Libro().mnuLibro_Click(1);
        auto* v = ui::Ventana<qolta::frmComprobantes>::SiCargada();
        EXPECT_NE(v, nullptr);
        if (!v) return {};
        v->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v));
        grid::Grilla* g = v->grdNG;
        prueba::ClicEnCelda(*g, 1, qolta::frmComprobantes::kMonto);
        // Called, the handler deletes the row the grid is letting go.
        return {v->focusWidget(), [](QWidget* foco) { QTest::keyClick(foco, Qt::Key_Delete); }, g,
                [g] {
                    grid::BeforeDeleteArgs args{1};
                    emit g->BeforeDelete(args);
                },
                nullptr};
    }
    // A purchase of company 1's supplier 5 typed in the entry panel, not
    // stored yet.
    Accion ComprobanteTecleado() {
        qolta::VentanaIVA& v = AbrirLibro(true, 1);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        v.tlb_ButtonClick(2);
        qolta::PanelIVACompras& p = v.PanelEntrada();
        EXPECT_EQ(v.focusWidget(), static_cast<QWidget*>(p.cboIvaCompras));
        for (const char* texto : {"F", "a", "1", "777"}) {
            prueba::Teclear(QString::fromLatin1(texto));
            prueba::Tecla(Qt::Key_Return);
        }
        p.dteIVACompras->setFocus();
        p.dteIVACompras->setDate(QDate(2024, 3, 15));
        p.txtIVA[2]->setFocus();
        prueba::Teclear(QStringLiteral("5"));
        prueba::Tecla(Qt::Key_Return);
        EXPECT_FALSE(p.lblIva[5]->text().isEmpty());
        prueba::EscribirEnCelda(*p.grdImporte, 1, 1, QStringLiteral("1000"));
        prueba::ElegirEnCelda(*p.grdImporte, 1, 2, QStringLiteral("Neto Gravado"));
        prueba::ElegirEnCelda(*p.grdImporte, 1, 3, QStringLiteral("Insumos"));
        QPushButton* siguiente = p.btnIVACompras[0];
        EXPECT_TRUE(siguiente->isEnabled());
        return {v.focusWidget(), [](QWidget* foco) { QTest::keyClick(foco, Qt::Key_S, Qt::AltModifier); }, siguiente,
                [siguiente] { siguiente->click(); }, siguiente};
    }
    // Company 1 as the fixture made it: its purchase 10 with its one row,
    // and no voucher 777.
    void DevolverLaPrimera() {
        Primera().Execute(QStringLiteral("DELETE FROM FacturasCompras WHERE NroComprobante='A000100000777'"));
        if (qolta::PrimerCampo(QStringLiteral("SELECT count(*) FROM ImportesCompras WHERE IdFacturaCompra=10"), Primera()).CLng() == 0)
            Primera().Execute(QStringLiteral("INSERT INTO ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,"
                                             "TipoImporte,IdFacturaCompra) VALUES (100,'7',10.5,0,'NG',10)"));
    }
    void CerrarVentanas() {
        ui::Ventana<qolta::frmComprobantes>::Descargar();
        CerrarVentanasIVA();
        ui::Ventana<frmLibroIva>::Descargar();
        ui::Ventana<qolta::frmInformes>::Descargar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void TearDown() override {
        primera_.reset();
        OtraEmpresa::TearDown();
    }

    static std::vector<CasoDeAccion> Acciones() {
        const auto filaBorrada = [](const QString& antes, const QString& despues) {
            return despues.count(QStringLiteral("ImportesCompras|")) == antes.count(QStringLiteral("ImportesCompras|")) - 1;
        };
        const auto comprobanteGuardado = [](const QString&, const QString& despues) {
            return despues.contains(QStringLiteral("A000100000777"));
        };
        return {
            {"modificación: borrar una fila",
             {Camino::Teclas, Camino::Directa, Camino::EnCola, Camino::Temporizador},
             [](CaminosDeUnaVentana& f) { return f.FilaDeLaModificacion(); }, filaBorrada},
            {"carga: Siguiente comprobante",
             {Camino::Teclas, Camino::ClicAnimado, Camino::Directa, Camino::EnCola, Camino::Temporizador},
             [](CaminosDeUnaVentana& f) { return f.ComprobanteTecleado(); }, comprobanteGuardado},
        };
    }

private:
    std::unique_ptr<ado::Connection> primera_;
};

// After company 2 became current, the window of company 1 is closed but
// still there: whichever way its action is reached (the user's keys or an
// animated click on it, a call, a queued call, a timer), it does nothing,
// shows nothing, and leaves both companies' vouchers as they were. Once its
// company is current again, the same call acts: the action was ready, and
// only the company held it back.
TEST_F(CaminosDeUnaVentana, NingunCaminoDeUnaVentanaCerradaTocaLaOtraEmpresa) {
    QString otraAlAbrirse;
    for (const CasoDeAccion& caso : Acciones()) {
        for (const Camino camino : caso.caminos) {
            SCOPED_TRACE(std::string(caso.nombre) + ", " + NombreDe(camino));
            Elegir(1);
            DevolverLaPrimera();
            const QString primera = Comprobantes(Primera());
            const Accion accion = caso.preparar(*this);
            ASSERT_TRUE(accion.receptor);
            QPointer<QWidget> ventana = qobject_cast<QWidget*>(accion.receptor.data())->window();

            Elegir(2);
            ASSERT_EQ(Principal().CodigoEmpresa(), 2);
            // As its opening left it (the schema steps run at every open).
            const QString otra = Comprobantes(*otra_);
            // No earlier way took anything from it.
            if (otraAlAbrirse.isEmpty()) otraAlAbrirse = otra;
            ASSERT_EQ(otra, otraAlAbrirse);
            ASSERT_TRUE(ventana);
            EXPECT_FALSE(ventana->isVisible());
            {
                ui::Guion guion;
                Recorrer(camino, accion);
                EXPECT_TRUE(guion.Mostrados().empty()) << guion.Ultimo().texto.toStdString();
            }
            EXPECT_EQ(Comprobantes(*otra_), otra);
            EXPECT_EQ(Comprobantes(Primera()), primera);

            // The window's own company again, the window not yet deleted.
            ASSERT_TRUE(ventana);
            Elegir(1);
            {
                ui::Guion guion;
                accion.llamar();
                EXPECT_TRUE(guion.Mostrados().empty()) << guion.Ultimo().texto.toStdString();
            }
            EXPECT_TRUE(caso.actuo(primera, Comprobantes(Primera())));
            EXPECT_EQ(Comprobantes(*otra_), otra);
            CerrarVentanas();
            EXPECT_FALSE(ventana);
        }
    }
}

// With the window's own company current (also chosen again, renamed or
// given another period since it loaded), every way runs the action on it.
TEST_F(CaminosDeUnaVentana, ConSuEmpresaCadaCaminoActua) {
    enum class Cambio { Ninguno, ElegidaDeNuevo, Renombrada, OtroPeriodo };
    for (const CasoDeAccion& caso : Acciones()) {
        for (const Camino camino : caso.caminos) {
            for (const Cambio cambio : {Cambio::Ninguno, Cambio::ElegidaDeNuevo, Cambio::Renombrada, Cambio::OtroPeriodo}) {
                SCOPED_TRACE(std::string(caso.nombre) + ", " + NombreDe(camino) + ", cambio " + std::to_string(int(cambio)));
                VentanaEmpresas::EnOtroEscritorio(
                    QStringLiteral("UPDATE Empresas SET RazonSocial='Empresa de Prueba SA' WHERE IdEmpresa=1"));
                Elegir(1);
                prueba::EscribirPeriodoEnLaLista(Principal(), 1, QStringLiteral("03-2024"));
                DevolverLaPrimera();
                const QString primera = Comprobantes(Primera());
                const QString otra = Comprobantes(*otra_);
                const Accion accion = caso.preparar(*this);
                ASSERT_TRUE(accion.receptor);
                QWidget* ventana = qobject_cast<QWidget*>(accion.receptor.data())->window();
                if (cambio == Cambio::ElegidaDeNuevo) Elegir(1);
                if (cambio == Cambio::Renombrada) {
                    VentanaEmpresas::EnOtroEscritorio(
                        QStringLiteral("UPDATE Empresas SET RazonSocial='Empresa Renombrada SA' WHERE IdEmpresa=1"));
                    Principal().ReleerEmpresas();
                    ASSERT_EQ(Principal().RazonSocialEmpresa(), QStringLiteral("Empresa Renombrada SA"));
                }
                if (cambio == Cambio::OtroPeriodo) prueba::EscribirPeriodoEnLaLista(Principal(), 1, QStringLiteral("04-2024"));
                ASSERT_TRUE(ventana->isVisible());
                // The keys go where the window's focus is, the window active.
                ventana->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
                {
                    ui::Guion guion;
                    Recorrer(camino, accion);
                    EXPECT_TRUE(guion.Mostrados().empty()) << guion.Ultimo().texto.toStdString();
                }
                EXPECT_TRUE(caso.actuo(primera, Comprobantes(Primera())));
                EXPECT_EQ(Comprobantes(*otra_), otra);
                CerrarVentanas();
            }
        }
    }
}
