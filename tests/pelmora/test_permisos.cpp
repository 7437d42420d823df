// User permissions: a user's rights over a window's sections, read from
// secciones_sistema, permisos, perfiles and usuarios (which the test creates),
// applied to toolbars, labels, buttons, grids, panels and menus.
#include "ado/recordset.h"
#include "com/error.h"
#include "grid/grilla.h"
#include "pelmora/funcionesabm.h"
#include "support/fixtures.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

using pelmora::FuncionesABM;

namespace {

// A panel that records what the security method was told ("Null" for Null).
class PanelDePrueba : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    Q_INVOKABLE void MetodoGenericoDeSeguridad(const QString& propiedad, const QVariant& permiso) {
        llamadas << propiedad + QLatin1Char('=') + (permiso.isNull() ? QStringLiteral("Null") : permiso.toString());
    }
    QStringList llamadas;
};

// The window "frmClientes": a toolbar with a menu on button 2, two labels of
// an array, a button, a grid, two panels and a menu entry.
struct Ventana {
    Ventana() {
        w.setObjectName(QStringLiteral("frmClientes"));
        tlb = new QToolBar(&w);
        tlb->setObjectName(QStringLiteral("tlbHerramientas"));
        for (int i = 1; i <= 3; ++i) tlb->addAction(QStringLiteral("b%1").arg(i));
        auto* menu = new QMenu(&w);
        menu->addAction(QStringLiteral("m1"));
        menu->addAction(QStringLiteral("m2"));
        tlb->actions()[1]->setMenu(menu);
        for (int i = 0; i < 2; ++i) {
            lbl[i] = new QLabel(&w);
            lbl[i]->setObjectName(QStringLiteral("lblDato"));
            lbl[i]->setProperty("Index", i);
        }
        btn = new QPushButton(&w);
        btn->setObjectName(QStringLiteral("btnAceptar"));
        grd = new grid::Grilla(&w);
        grd->setObjectName(QStringLiteral("grdLista"));
        grd->SetAllowAddNew(true);
        grd->SetAllowEdit(false);
        grd->SetAllowDelete(true);
        pnl = new PanelDePrueba(&w);
        pnl->setObjectName(QStringLiteral("pnlDatos"));
        pnlSimple = new QWidget(&w);
        pnlSimple->setObjectName(QStringLiteral("pnlSimple"));
        auto* barra = new QMenuBar(&w);
        mnu = barra->addAction(QStringLiteral("Exportar"));
        mnu->setObjectName(QStringLiteral("mnuExportar"));
    }
    QAction* Boton(int n) const { return tlb->actions()[n - 1]; }
    QAction* Entrada(int n) const { return tlb->actions()[1]->menu()->actions()[n - 1]; }
    // Every state the rights govern, as one text.
    QString Estado() const {
        auto b = [](bool v) { return v ? QLatin1Char('1') : QLatin1Char('0'); };
        QString s;
        s += b(Boton(1)->isEnabled());
        s += b(Boton(3)->isEnabled());
        s += b(Entrada(2)->isEnabled());
        s += b(lbl[0]->isEnabled());
        s += b(lbl[1]->isEnabled());
        s += b(btn->isEnabled());
        s += b(grd->AllowAddNew());
        s += b(grd->AllowEdit());
        s += b(grd->AllowDelete());
        s += b(pnlSimple->isEnabled());
        s += b(mnu->isVisible());
        s += b(w.isEnabled());
        return s + QLatin1Char('|') + pnl->llamadas.join(QLatin1Char(','));
    }

    QWidget w;
    QToolBar* tlb;
    QLabel* lbl[2];
    QPushButton* btn;
    grid::Grilla* grd;
    PanelDePrueba* pnl;
    QWidget* pnlSimple;
    QAction* mnu;
};

class Permisos : public ::testing::Test {
protected:
    void SetUp() override {
        conexion = prueba::NuevaBase(carpeta.Ruta(QStringLiteral("p.mdb")));
        for (const char* sql : {
                 "CREATE TABLE secciones_sistema (idseccion INTEGER PRIMARY KEY, nombre TEXT(50), ventana TEXT(100), "
                 "indice INTEGER, subcontrol TEXT(50), subindice INTEGER, propiedad_ctl TEXT(50))",
                 "CREATE TABLE perfiles (idperfil INTEGER PRIMARY KEY, descripcion TEXT(30))",
                 "CREATE TABLE usuarios (idusuario INTEGER PRIMARY KEY, idperfil INTEGER)",
                 "INSERT INTO perfiles VALUES (1,'Operador')",
                 "INSERT INTO perfiles VALUES (2,'Supervisor')",
                 "INSERT INTO usuarios VALUES (10,1)",
                 "INSERT INTO usuarios VALUES (20,2)",
                 // Sections of frmClientes, stored in mixed case.
                 "INSERT INTO secciones_sistema VALUES (1,'tlbHerramientas','FrmClientes',1,NULL,NULL,NULL)",
                 "INSERT INTO secciones_sistema VALUES (2,'tlbHerramientas','frmclientes',3,NULL,NULL,NULL)",
                 "INSERT INTO secciones_sistema VALUES (3,'tlbHerramientas','frmClientes',2,'menu',2,NULL)",
                 "INSERT INTO secciones_sistema VALUES (4,'lblDato','frmClientes',1,NULL,NULL,NULL)",
                 "INSERT INTO secciones_sistema VALUES (5,'btnAceptar','frmClientes',NULL,NULL,NULL,NULL)",
                 "INSERT INTO secciones_sistema VALUES (6,'grdLista','frmClientes',NULL,NULL,NULL,'AllowDelete')",
                 "INSERT INTO secciones_sistema VALUES (7,'grdLista','frmClientes',NULL,NULL,NULL,'allowaddnew')",
                 "INSERT INTO secciones_sistema VALUES (8,'pnlDatos','frmClientes',NULL,NULL,NULL,'Ver importes')",
                 "INSERT INTO secciones_sistema VALUES (9,'pnlSimple','frmClientes',NULL,NULL,NULL,'')",
                 "INSERT INTO secciones_sistema VALUES (10,'mnuExportar','frmClientes',NULL,NULL,NULL,NULL)",
                 "INSERT INTO secciones_sistema VALUES (11,'Btnotro','frmClientes',NULL,NULL,NULL,NULL)",
                 "INSERT INTO secciones_sistema VALUES (12,'lblNoExiste','frmClientes',NULL,NULL,NULL,NULL)",
                 // A panel's own sections.
                 "INSERT INTO secciones_sistema VALUES (13,'btnAceptar','frmClientes-PanelCompras',NULL,NULL,NULL,NULL)",
             })
            conexion->Execute(QString::fromUtf8(sql));
        CrearPermisos();
        abm.SetConexionBase(*conexion);
        abm.SetUsuarioSysDBA(QStringLiteral("1"));
    }
    void CrearPermisos() {
        for (const char* sql : {
                 "CREATE TABLE permisos (idseccion INTEGER, idperfil INTEGER, permiso INTEGER)",
                 // Operador: button 1 and the grid's add on, the rest off or unregistered.
                 "INSERT INTO permisos VALUES (1,1,1)",
                 "INSERT INTO permisos VALUES (2,1,0)",
                 "INSERT INTO permisos VALUES (6,1,0)",
                 "INSERT INTO permisos VALUES (7,1,1)",
                 "INSERT INTO permisos VALUES (8,1,5)",
                 "INSERT INTO permisos VALUES (10,1,0)",
                 "INSERT INTO permisos VALUES (5,1,0)",
                 // Supervisor: the button of the panel's key only.
                 "INSERT INTO permisos VALUES (13,2,1)",
             })
            conexion->Execute(QString::fromUtf8(sql));
    }

    prueba::Carpeta carpeta;
    std::unique_ptr<ado::Connection> conexion;
    FuncionesABM abm;
};

}  // namespace

TEST_F(Permisos, LosDerechosDelPerfilSeAplicanYAplicarDosVecesEsAplicarUna) {
    Ventana v;
    EXPECT_EQ(v.Estado(), QStringLiteral("111111101111|"));
    abm.DefinirPermisosUsuario(10, v.w);
    // Button 1 on, button 3 off, menu entry 2 off (no right), label element 1
    // off, button off, grid: add and edit on, delete off; panel told its right;
    // panel without text off; menu hidden.
    const QString unaVez = v.Estado();
    EXPECT_EQ(unaVez, QStringLiteral("100100110001|Ver importes=5"));
    abm.DefinirPermisosUsuario(10, v.w);
    const QString dosVeces = v.Estado();
    // The panel is told twice, with the same right.
    EXPECT_EQ(dosVeces.section(QLatin1Char('|'), 0, 0), unaVez.section(QLatin1Char('|'), 0, 0));
    EXPECT_EQ(v.pnl->llamadas, QStringList({"Ver importes=5", "Ver importes=5"}));
}

TEST_F(Permisos, SinFilaDePermisoUnaSeccionQuedaApagadaYElAdministradorNoSeToca) {
    Ventana v;
    abm.SetUsuarioSysDBA(QStringLiteral("20"));
    abm.DefinirPermisosUsuario(20, v.w);
    EXPECT_EQ(v.Estado(), QStringLiteral("111111101111|"));
    abm.SetUsuarioSysDBA(QStringLiteral("1"));
    // The supervisor has no right on the window's own sections.
    abm.DefinirPermisosUsuario(20, v.w);
    EXPECT_EQ(v.Estado(), QStringLiteral("000100000001|Ver importes=0"));
}

TEST_F(Permisos, SoloElControlPedidoYSoloLasSeccionesDelPanel) {
    Ventana v;
    abm.DefinirPermisosUsuario(10, v.w, {}, QStringLiteral("BTNACEPTAR"));
    EXPECT_EQ(v.Estado(), QStringLiteral("111110101111|"));
    Ventana otra;
    abm.DefinirPermisosUsuario(20, otra.w, QStringLiteral("PanelCompras"));
    EXPECT_EQ(otra.Estado(), QStringLiteral("111111101111|"));
    abm.DefinirPermisosUsuario(10, otra.w, QStringLiteral("PanelCompras"));
    EXPECT_EQ(otra.Estado(), QStringLiteral("111110101111|"));
}

TEST_F(Permisos, HabilitarTodoEnciendeLasSeccionesDeLaVentanaSola) {
    Ventana v;
    abm.DefinirPermisosUsuario(10, v.w);
    v.btn->setEnabled(false);
    abm.HabilitarTodosPermisoVentana(v.w);
    EXPECT_EQ(v.Estado(), QStringLiteral("111111111111|Ver importes=5,Ver importes=-1"));
}

// What a failing call switches off is what a successful call sets: the next
// call that reads the rights, and HabilitarTodosPermisoVentana, leave nothing
// dead; a name that matches nothing never takes the window down with it.
TEST_F(Permisos, UnaFallaPasajeraApagaSoloLoQueGobiernaYLaSiguienteLlamadaLoRestablece) {
    enum class Falla { SinPermisos, ConexionCerrada };
    struct Caso {
        Falla falla;
        const char* panel;
        const char* control;
        const char* trasLaFalla;
    };
    const Caso casos[] = {
        // The rights cannot be read: every section of the call goes off.
        {Falla::SinPermisos, "", "", "000100000001|Ver importes=0"},
        {Falla::SinPermisos, "", "btnAceptar", "111110101111|"},
        {Falla::SinPermisos, "PanelCompras", "", "111110101111|"},
        {Falla::SinPermisos, "PanelNoExiste", "", "111111101111|"},
        {Falla::SinPermisos, "", "btnNoExiste", "111111101111|"},
        // Not even the sections can be read: what the call governs is unknown.
        {Falla::ConexionCerrada, "", "", "111111101111|"},
        {Falla::ConexionCerrada, "PanelNoExiste", "", "111111101111|"},
        {Falla::ConexionCerrada, "", "btnNoExiste", "111111101111|"},
        {Falla::ConexionCerrada, "", "btnAceptar", "111111101111|"},
    };
    for (const Caso& c : casos) {
        const QString panel = QString::fromUtf8(c.panel);
        const QString control = QString::fromUtf8(c.control);
        const std::string caso = std::string(c.panel) + "/" + c.control + (c.falla == Falla::SinPermisos ? " sin permisos" : " cerrada");
        auto romper = [&] {
            if (c.falla == Falla::SinPermisos)
                conexion->Execute(QStringLiteral("DROP TABLE permisos"));
            else
                conexion->Close();
        };
        auto reparar = [&] {
            if (c.falla == Falla::SinPermisos)
                CrearPermisos();
            else
                conexion->Open();
        };
        Ventana v;
        romper();
        EXPECT_NE(prueba::NumeroDeError([&] { abm.DefinirPermisosUsuario(10, v.w, panel, control); }), 0) << caso;
        EXPECT_EQ(v.Estado(), QString::fromUtf8(c.trasLaFalla)) << caso;
        reparar();
        abm.HabilitarTodosPermisoVentana(v.w);
        EXPECT_EQ(v.Estado().left(12), QStringLiteral("111111111111")) << caso;

        romper();
        EXPECT_NE(prueba::NumeroDeError([&] { abm.DefinirPermisosUsuario(10, v.w, panel, control); }), 0) << caso;
        reparar();
        abm.DefinirPermisosUsuario(10, v.w, panel, control);
        Ventana sinFalla;
        abm.HabilitarTodosPermisoVentana(sinFalla.w);
        abm.DefinirPermisosUsuario(10, sinFalla.w, panel, control);
        EXPECT_EQ(v.Estado().left(12), sinFalla.Estado().left(12)) << caso;
    }
}

TEST_F(Permisos, UnAdministradorQueNoEsNumeroFallaAntesDeLeerYSinApagarNada) {
    struct Caso {
        const char* usuario;
        bool cerrada;
        std::int32_t numero;
    };
    // With the connection closed, anything read would fail with 3709 instead.
    const Caso casos[] = {
        {"", false, com::err::TypeMismatch},
        {"x", false, com::err::TypeMismatch},
        {"", true, com::err::TypeMismatch},
        {"x", true, com::err::TypeMismatch},
        {"10", true, 0},  // the administrator: nothing is read
    };
    for (const Caso& c : casos) {
        Ventana v;
        abm.SetUsuarioSysDBA(QString::fromUtf8(c.usuario));
        if (c.cerrada) conexion->Close();
        EXPECT_EQ(prueba::NumeroDeError([&] { abm.DefinirPermisosUsuario(10, v.w); }), c.numero) << c.usuario << c.cerrada;
        EXPECT_EQ(v.Estado(), QStringLiteral("111111101111|")) << c.usuario << c.cerrada;
        if (c.cerrada) conexion->Open();
    }
}

// A Null right: toolbar, menu and plain panel rows end the call (and their
// control goes off); a panel with a text is told Null as it is; a grid takes
// it as not 0; labels and buttons pass over it.
TEST_F(Permisos, UnPermisoNuloSegunLaClaseDeControl) {
    struct Caso {
        int seccion;
        std::int32_t numero;
        int posicion;        // the control's place in Estado() when the call fails
        const char* estado;  // the whole state when it does not
    };
    const Caso casos[] = {
        {1, com::err::InvalidUseOfNull, 0, nullptr},
        {10, com::err::InvalidUseOfNull, 10, nullptr},
        {9, com::err::InvalidUseOfNull, 9, nullptr},
        {8, 0, -1, "100100110001|Ver importes=Null"},
        {6, 0, -1, "100100111001|Ver importes=5"},
        {5, 0, -1, "100101110001|Ver importes=5"},
    };
    for (const Caso& c : casos) {
        conexion->Execute(QStringLiteral("DELETE * FROM permisos WHERE idseccion=%1 AND idperfil=1").arg(c.seccion));
        conexion->Execute(QStringLiteral("INSERT INTO permisos VALUES (%1,1,NULL)").arg(c.seccion));
        Ventana v;
        EXPECT_EQ(prueba::NumeroDeError([&] { abm.DefinirPermisosUsuario(10, v.w); }), c.numero) << c.seccion;
        const QString estado = v.Estado();
        if (c.estado) {
            EXPECT_EQ(estado, QString::fromUtf8(c.estado)) << c.seccion;
        } else {
            EXPECT_EQ(estado[c.posicion], QLatin1Char('0')) << c.seccion << " " << estado.toStdString();
            EXPECT_TRUE(v.w.isEnabled()) << c.seccion;
        }
        conexion->Execute(QStringLiteral("DROP TABLE permisos"));
        CrearPermisos();
    }
}

TEST_F(Permisos, UnaFilaQueNombraUnControlAusenteDetieneLaLlamadaYApagaLoQueSigue) {
    conexion->Execute(QStringLiteral("INSERT INTO secciones_sistema VALUES (14,'grdNoExiste','frmClientes',NULL,NULL,NULL,'allowedit')"));
    conexion->Execute(QStringLiteral("INSERT INTO permisos VALUES (14,1,1)"));
    Ventana v;
    EXPECT_THROW(abm.DefinirPermisosUsuario(10, v.w), com::Error);
    // Whatever the order of the rows, nothing the user has no right to stays
    // on, and the window itself is left alone.
    const QString estado = v.Estado();
    for (int i : {1, 2, 4, 5, 8, 9, 10}) EXPECT_EQ(estado[i], QLatin1Char('0')) << i << " " << estado.toStdString();
    EXPECT_TRUE(v.w.isEnabled());
}

// A window's controls are its own: a panel's inner control of the same name
// is the panel's, wherever the window keeps its own (directly, in a frame, or
// not at all).
TEST_F(Permisos, ElControlDeLaVentanaNoElDeSuPanel) {
    conexion->Execute(QStringLiteral("INSERT INTO secciones_sistema VALUES (20,'btnBorrar','frmBorrado',NULL,NULL,NULL,NULL)"));
    enum class Donde { Ventana, Marco, Ninguno };
    for (Donde donde : {Donde::Ventana, Donde::Marco, Donde::Ninguno}) {
        QWidget w;
        w.setObjectName(QStringLiteral("frmBorrado"));
        // The panel comes first, so its inner button is met first.
        auto* pnl = new QWidget(&w);
        pnl->setObjectName(QStringLiteral("pnlDetalle"));
        auto* interno = new QPushButton(pnl);
        interno->setObjectName(QStringLiteral("btnBorrar"));
        QPushButton* propio = nullptr;
        if (donde != Donde::Ninguno) {
            QWidget* padre = &w;
            if (donde == Donde::Marco) {
                padre = new QGroupBox(&w);
                padre->setObjectName(QStringLiteral("fraAcciones"));
            }
            propio = new QPushButton(padre);
            propio->setObjectName(QStringLiteral("btnBorrar"));
        }
        abm.DefinirPermisosUsuario(10, w);
        EXPECT_TRUE(interno->isEnabled()) << int(donde);
        if (propio) EXPECT_FALSE(propio->isEnabled()) << int(donde);
        abm.HabilitarTodosPermisoVentana(w);
        if (propio) EXPECT_TRUE(propio->isEnabled()) << int(donde);
    }
}

#include "test_permisos.moc"
