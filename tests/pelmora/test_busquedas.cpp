// FuncionesABM's searches: the description and code dialogs, the result
// window, the conditions they append and the condition builder, driven
// offscreen through the script of the user-interface seam.
#include "com/error.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "pelmora/funcionesabm.h"
#include "pelmora/ventanasbusqueda.h"
#include "printer/printer.h"
#include "report/reportengine.h"
#include "settings/settings.h"
#include "support/fixtures.h"
#include "ui/guion.h"
#include "ui/puntero.h"
#include "ui/ventana.h"

#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "plantilla_prueba.h"

#include <gtest/gtest.h>

using pelmora::frmBuscarCodigo;
using pelmora::frmBuscarDesc;
using pelmora::frmResultadoBusqueda;
using pelmora::FuncionesABM;

namespace {

// The statement every search test starts from. It ends in "WHERE ", so a search appends its
// condition straight after it, then " ORDER BY " and the searched field. A search that ends
// without querying leaves it exactly as it was.
const QString kBase = QStringLiteral("SELECT codigo, nombre, id FROM clientes WHERE ");

// Fixture for the search tests. Each test gets a fresh file database with a five-row clientes
// table and a FuncionesABM bound to its connection. It starts with no search window loaded and no
// saved last search or default kind.
class Busquedas : public ::testing::Test {
protected:
    void SetUp() override {
        // Unloading the windows first makes each dialog reopen from its initial state, rather than
        // with the text, kind or rows an earlier test left in it.
        ui::DescargarFormularios();
        // With both settings gone, the description dialog opens empty and with its default kind,
        // 3, as EscEnElDialogo checks.
        settings::DeleteSetting(pelmora::kAplicacion, pelmora::kSeccion, pelmora::kUltimaBusqueda);
        settings::DeleteSetting(pelmora::kAplicacion, pelmora::kSeccion, pelmora::kBusquedaPorDefecto);
        conexion = prueba::NuevaBase(carpeta.Ruta(QStringLiteral("b.mdb")));
        // The id column is a COUNTER, so the rows below get ids 1 to 5 in insert order. The tests
        // rely on this: code 12 has id 1, code 20 has id 3 and code 33 has id 5.
        conexion->Execute(QStringLiteral("CREATE TABLE clientes (id COUNTER PRIMARY KEY, codigo INTEGER, nombre TEXT(50))"));
        // The doubled quote in O''Higgins is the SQL literal's escape. The accented names check
        // that matching ignores case beyond ASCII, since "zárate srl" finds "Zárate SRL".
        for (const char* fila : {"(12,'Álvarez Hnos')", "(15,'Banco Sur')", "(20,'Bar O''Higgins')", "(31,'Zárate SRL')",
                                 "(33,'Banquina SA')"})
            conexion->Execute(QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES ") + QString::fromUtf8(fila));
        // Both searches run their query on this connection; a FuncionesABM without one fails, as
        // OtrosErroresLlevanElNombreDeLaBusqueda shows.
        abm.SetConexionBase(*conexion);
    }
    void TearDown() override {
        // The pointer is reset because AbrirVentanaBusqDescripcion leaves the hourglass showing,
        // as CondicionParaLaConsultaDelCliente checks.
        ui::DescargarFormularios();
        ui::SetMousePointer(ui::vbDefault);
    }

    // Dialog steps.
    static std::function<void(QWidget&)> Describir(const QString& texto, int tipo) {
        // The kinds, as CondicionesPorTipoDeCoincidencia shows, are 0 equal, 1 starts with, 2 ends
        // with and 3 contains. The dynamic_cast throws std::bad_cast if the modal window shown is
        // not the description dialog, so a script whose steps are out of order fails instead of
        // driving the wrong window.
        return [=](QWidget& w) {
            auto& d = dynamic_cast<frmBuscarDesc&>(w);
            d.txtBuscar->setText(texto);
            d.optBuscar[tipo]->click();
            d.cmdBuscar->click();
        };
    }
    static std::function<void(QWidget&)> Codigos(const QString& desde, const QString& hasta = {}) {
        // An empty upper bound picks option 0, an exact code. Any other picks option 1, a range,
        // and only then is the second box filled.
        return [=](QWidget& w) {
            auto& d = dynamic_cast<frmBuscarCodigo&>(w);
            d.optBuscar[hasta.isEmpty() ? 0 : 1]->click();
            d.txtBuscar[0]->setText(desde);
            if (!hasta.isEmpty()) d.txtBuscar[1]->setText(hasta);
            d.cmdBuscar->click();
        };
    }
    // Escape goes to the focused widget when there is one, as a user's key press would, so the
    // window's own handling of the key decides what closing returns.
    static void Esc(QWidget& w) { QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_Escape); }
    // Result window steps.
    static std::function<void(QWidget&)> Elegir(int fila) {
        // Data rows count from 1. With "ban" starts-with the rows by name are Banco Sur then
        // Banquina SA, so Elegir(1) answers code 15 and Elegir(2) answers 33. The double click is
        // what makes the choice.
        return [=](QWidget& w) {
            grid::Grilla& g = dynamic_cast<frmResultadoBusqueda&>(w).Grilla();
            g.SetRow(fila);
            emit g.DblClick();
        };
    }
    static void EscEnLaGrilla(QWidget& w) {
        // 27 is the Escape key code, sent through the grid's key-up event. The window then closes
        // with nothing picked, so the search answers "0".
        grid::KeyArgs a{27, 0};
        emit dynamic_cast<frmResultadoBusqueda&>(w).Grilla().KeyUp(a);
    }
    // Counts only modal windows, so message boxes answered with Aceptar are left out.
    static int Modales(const ui::Guion& g) { return int(g.De(ui::Clase::Modal).size()); }

    // Declared first, so it is destroyed after the connection and the object that use its file.
    prueba::Carpeta carpeta;
    std::unique_ptr<ado::Connection> conexion;
    FuncionesABM abm;
};

}  // namespace

// A single matching row is taken at once: only the description dialog is shown, with the title
// passed in. The typed text is saved as the last search.
TEST_F(Busquedas, UnaSolaCoincidenciaSeEligeSinMostrarLaVentanaDeResultado) {
    ui::Guion guion;
    guion.Modal(Describir(QStringLiteral("bar o'hig"), 1));
    QString sql = kBase;
    EXPECT_EQ(abm.BuscarPorDescripcion(QStringLiteral("Buscar clientes"), sql, QStringLiteral("nombre")), QStringLiteral("20"));
    // The text is upper-cased and its quote doubled in the literal, while the setting checked
    // below keeps "bar o'hig" as the user wrote it.
    EXPECT_EQ(sql, kBase + QStringLiteral("UPPER(nombre) LIKE 'BAR O''HIG%' ORDER BY nombre"));
    EXPECT_EQ(abm.DescripcionSeleccionada(), QStringLiteral("Bar O'Higgins"));
    // Code 20 was the third row inserted, so its id is 3.
    EXPECT_EQ(abm.IdSeleccionada(), QStringLiteral("3"));
    ASSERT_EQ(Modales(guion), 1);
    EXPECT_EQ(guion.Mostrados()[0].texto, QStringLiteral("Pelmora.frmBuscarDesc"));
    EXPECT_EQ(guion.Mostrados()[0].titulo, QStringLiteral("Buscar clientes"));
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
    EXPECT_EQ(settings::GetSetting(pelmora::kAplicacion, pelmora::kSeccion, pelmora::kUltimaBusqueda), QStringLiteral("bar o'hig"));
}

// One case per kind. Kind 0 compares with "=" and the others with LIKE, with % placed by kind.
// Kinds 1 and 3 match two rows each and need the result window. Kind 2, "sa", matches only
// Banquina SA, since Zárate SRL ends in SRL.
TEST_F(Busquedas, CondicionesPorTipoDeCoincidencia) {
    struct Caso {
        int tipo;
        const char* texto;
        const char* condicion;
        bool varias;          // several rows: the first one is picked in the result window
        const char* elegido;
    };
    const Caso casos[] = {
        {0, "banco sur", "UPPER(nombre)= 'BANCO SUR'", false, "15"},
        {1, "ban", "UPPER(nombre) LIKE 'BAN%'", true, "15"},
        {2, "sa", "UPPER(nombre) LIKE '%SA'", false, "33"},
        {3, "ar", "UPPER(nombre) LIKE '%AR%'", true, "12"},
    };
    for (const Caso& c : casos) {
        ui::Guion guion;
        guion.Modal(Describir(QString::fromUtf8(c.texto), c.tipo));
        // The result window appears only when more than one row matches, so only those cases
        // script a choice in it. Row 1 is the first by name: Banco Sur for "ban" and Álvarez Hnos
        // for "ar".
        if (c.varias) guion.Modal(Elegir(1));
        QString sql = kBase;
        const QString codigo = abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre"));
        EXPECT_EQ(sql, kBase + QString::fromUtf8(c.condicion) + QStringLiteral(" ORDER BY nombre")) << c.tipo;
        EXPECT_EQ(codigo, QString::fromUtf8(c.elegido)) << c.tipo;
    }
}

TEST_F(Busquedas, VariasFilasSeEligeEnLaVentanaYEscNoEligeNada) {
    ui::Guion guion;
    // Two rows match "ban". The second modal window is the result window, and picking its row 2
    // answers Banquina SA's code 33 and id 5.
    guion.Modal(Describir(QStringLiteral("ban"), 1)).Modal(Elegir(2));
    QString sql = kBase;
    EXPECT_EQ(abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre")), QStringLiteral("33"));
    ASSERT_EQ(Modales(guion), 2);
    EXPECT_EQ(guion.Mostrados()[1].texto, QStringLiteral("Pelmora.frmResultadoBusqueda"));
    EXPECT_EQ(guion.Mostrados()[1].titulo, QStringLiteral("Resultado de búsqueda"));
    EXPECT_EQ(abm.DescripcionSeleccionada(), QStringLiteral("Banquina SA"));
    EXPECT_EQ(abm.IdSeleccionada(), QStringLiteral("5"));

    // The dialog opens again as it was left; Esc in the result window picks nothing.
    ui::Guion otra;
    // The step checks the kept text and kind, then searches with them unchanged.
    otra.Modal([](QWidget& w) {
            auto& d = dynamic_cast<frmBuscarDesc&>(w);
            EXPECT_EQ(d.txtBuscar->text(), QStringLiteral("ban"));
            EXPECT_TRUE(d.optBuscar[1]->isChecked());
            d.cmdBuscar->click();
        })
        .Modal(EscEnLaGrilla);
    sql = kBase;
    // Besides answering "0", Esc in the result window clears the picked description and id. Esc in
    // the dialog, in the next test, keeps the previous description instead.
    EXPECT_EQ(abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre")), QStringLiteral("0"));
    EXPECT_EQ(abm.DescripcionSeleccionada(), QString());
    EXPECT_EQ(abm.IdSeleccionada(), QString());
}

// A found search runs first, so the setting holds a last search and the object a description. Esc
// in the dialog then answers "0" without touching sql, clears the saved last search and keeps the
// earlier description.
TEST_F(Busquedas, EscEnElDialogoDevuelveCeroYOlvidaLaUltimaBusqueda) {
    {
        ui::Guion guion;
        guion.Modal(Describir(QStringLiteral("zárate srl"), 0));
        QString sql = kBase;
        EXPECT_EQ(abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre")), QStringLiteral("31"));
    }
    ui::Guion guion;
    guion.Modal(Esc);
    QString sql = kBase;
    EXPECT_EQ(abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre")), QStringLiteral("0"));
    EXPECT_EQ(sql, kBase);
    EXPECT_EQ(abm.DescripcionSeleccionada(), QStringLiteral("Zárate SRL"));
    EXPECT_EQ(settings::GetSetting(pelmora::kAplicacion, pelmora::kSeccion, pelmora::kUltimaBusqueda), QString());
    EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
    // Next time: an empty box and the default kind.
    frmBuscarDesc& d = ui::Ventana<frmBuscarDesc>::Instancia();
    EXPECT_EQ(d.txtBuscar->text(), QString());
    EXPECT_TRUE(d.optBuscar[3]->isChecked());
    EXPECT_EQ(d.TipoConsulta(), 3);
}

// Nothing contains "NADIE", so a message is answered and the dialog comes back holding the first
// text. The second attempt, "sur", finds Banco Sur alone. The sql still holds the first attempt's
// condition, because a retry does not rewrite it.
TEST_F(Busquedas, SinFilasAvisaYRepiteConElTextoDelPrimerIntento) {
    ui::Guion guion;
    guion.Modal(Describir(QStringLiteral("nadie"), 3))
        .Aceptar()
        .Modal([](QWidget& w) {
            auto& d = dynamic_cast<frmBuscarDesc&>(w);
            EXPECT_EQ(d.txtBuscar->text(), QStringLiteral("nadie"));
            d.txtBuscar->setText(QStringLiteral("sur"));
            d.cmdBuscar->click();
        });
    QString sql = kBase;
    EXPECT_EQ(abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre")), QStringLiteral("15"));
    EXPECT_EQ(sql, kBase + QStringLiteral("UPPER(nombre) LIKE '%NADIE%' ORDER BY nombre"));
    EXPECT_EQ(abm.DescripcionSeleccionada(), QStringLiteral("Banco Sur"));
    const auto avisos = guion.De(ui::Clase::Mensaje);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].texto, QStringLiteral("No se ha encontrado la información buscada."));
    EXPECT_EQ(avisos[0].titulo, QStringLiteral("Información no encontrada"));
    EXPECT_EQ(avisos[0].icono, ui::vbInformation);
}

// An empty box gives a "Sin parámetros" message and leaves the dialog open, which the step checks
// before closing it with Esc; the answer is then "0".
TEST_F(Busquedas, UnTextoVacioPideUnParametroYElDialogoSigueAbierto) {
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
             auto& d = dynamic_cast<frmBuscarDesc&>(w);
             d.txtBuscar->clear();
             d.cmdBuscar->click();
             EXPECT_TRUE(d.isVisible());
             Esc(w);
         })
        .Aceptar();
    QString sql = kBase;
    EXPECT_EQ(abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre")), QStringLiteral("0"));
    ASSERT_EQ(guion.De(ui::Clase::Mensaje).size(), 1u);
    EXPECT_EQ(guion.De(ui::Clase::Mensaje)[0].texto, QStringLiteral("Para realizar la búsqueda debe ingresar algún parámetro"));
    EXPECT_EQ(guion.De(ui::Clase::Mensaje)[0].titulo, QStringLiteral("Sin parámetros"));
}

// The default kind is read from the setting when the dialog loads. A missing, empty or non-numeric
// value gives 3, a number is rounded to a kind, and 7 lies outside the four kinds.
TEST_F(Busquedas, TipoPorDefectoDeLaConfiguracion) {
    struct Caso {
        const char* guardado;
        int tipo;  // -1: the dialog fails to load
    };
    // The halves are written with the locale's decimal separator so they read as numbers. 2.5 and
    // 1.5 both give kind 2, so a half goes to the even kind.
    const QString coma = loc::DecimalSeparator();
    const QByteArray dosYMedio = (QStringLiteral("2") + coma + QStringLiteral("5")).toUtf8();
    const QByteArray unoYMedio = (QStringLiteral("1") + coma + QStringLiteral("5")).toUtf8();
    for (const Caso& c : {Caso{nullptr, 3}, Caso{"", 3}, Caso{"x", 3}, Caso{"0", 0}, Caso{dosYMedio.constData(), 2},
                          Caso{unoYMedio.constData(), 2}, Caso{"7", -1}}) {
        // Unloaded each round, so the dialog loads again and reads the setting just saved.
        ui::DescargarFormularios();
        if (c.guardado)
            settings::SaveSetting(pelmora::kAplicacion, pelmora::kSeccion, pelmora::kBusquedaPorDefecto,
                                  QString::fromUtf8(c.guardado));
        else
            settings::DeleteSetting(pelmora::kAplicacion, pelmora::kSeccion, pelmora::kBusquedaPorDefecto);
        // With a kind outside 0 to 3 the dialog fails to load. The search throws with its own name
        // as source and still restores the pointer.
        if (c.tipo < 0) {
            QString sql = kBase;
            try {
                abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre"));
                ADD_FAILURE() << c.guardado;
            } catch (const com::Error& e) {
                EXPECT_EQ(e.Source(), QStringLiteral("BuscarPorDescripcion"));
            }
            EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
            continue;
        }
        // Instancia loads the dialog, which checks the option of the kind read from the setting.
        frmBuscarDesc& d = ui::Ventana<frmBuscarDesc>::Instancia();
        EXPECT_EQ(d.TipoConsulta(), c.tipo) << (c.guardado ? c.guardado : "(none)");
        EXPECT_TRUE(d.optBuscar[c.tipo]->isChecked());
    }
}

// "0012" is sent as 12, with its leading zeros gone. The range 13 to 31 matches codes 15, 20 and
// 31 in code order, so row 3 is 31. A fila of 0 marks a single match, taken without the result
// window.
TEST_F(Busquedas, PorCodigoExactoYPorRango) {
    struct Caso {
        const char* desde;
        const char* hasta;
        const char* condicion;
        int fila;
        const char* elegido;
    };
    const Caso casos[] = {
        {"15", "", "codigo = 15", 0, "15"},
        {"0012", "", "codigo = 12", 0, "12"},
        {"13", "31", "codigo BETWEEN 13 AND 31", 3, "31"},
    };
    for (const Caso& c : casos) {
        // Unloaded each case, because the code dialog reopens as it was left, as RangoInvertido
        // shows, and the previous case's option and boxes would carry over.
        ui::DescargarFormularios();
        ui::Guion guion;
        guion.Modal(Codigos(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta)));
        if (c.fila) guion.Modal(Elegir(c.fila));
        QString sql = kBase;
        EXPECT_EQ(abm.BuscarPorCodigo(QStringLiteral("Buscar por código"), sql, QStringLiteral("codigo")),
                  QString::fromUtf8(c.elegido));
        EXPECT_EQ(sql, kBase + QString::fromUtf8(c.condicion) + QStringLiteral(" ORDER BY codigo"));
    }
}

// An empty exact code runs no query and shows no message: the answer is "0" and sql is unchanged.
TEST_F(Busquedas, CodigoExactoVacioNoConsultaYRangoIncompletoAvisa) {
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        auto& d = dynamic_cast<frmBuscarCodigo&>(w);
        d.cmdBuscar->click();
    });
    QString sql = kBase;
    EXPECT_EQ(abm.BuscarPorCodigo(QStringLiteral("Buscar"), sql, QStringLiteral("codigo")), QStringLiteral("0"));
    EXPECT_EQ(sql, kBase);

    ui::Guion rango;
    rango
        .Modal([](QWidget& w) {
            auto& d = dynamic_cast<frmBuscarCodigo&>(w);
            // Choosing the range relabels the first box "Desde:" and shows the second. Searching
            // with the first box empty warns about DESDE, and with only the first box filled it
            // warns about HASTA; the dialog stays open through both.
            d.optBuscar[1]->click();
            EXPECT_EQ(d.lblBuscar[0]->text(), QStringLiteral("Desde:"));
            EXPECT_FALSE(d.txtBuscar[1]->isHidden());
            d.cmdBuscar->click();
            d.txtBuscar[0]->setText(QStringLiteral("20"));
            d.cmdBuscar->click();
            EXPECT_TRUE(d.isVisible());
            Esc(w);
        })
        .Aceptar()
        .Aceptar();
    EXPECT_EQ(abm.BuscarPorCodigo(QStringLiteral("Buscar"), sql, QStringLiteral("codigo")), QStringLiteral("0"));
    const auto avisos = rango.De(ui::Clase::Mensaje);
    ASSERT_EQ(avisos.size(), 2u);
    EXPECT_EQ(avisos[0].texto, QStringLiteral("Por favor ingrese el valor DESDE del rango de búsqueda."));
    EXPECT_EQ(avisos[1].texto, QStringLiteral("Por favor ingrese el valor HASTA del rango de búsqueda."));
    EXPECT_EQ(avisos[1].titulo, QStringLiteral("Rango incompleto"));
    // Closed with Esc in range mode, the dialog comes back exact.
    frmBuscarCodigo& d = ui::Ventana<frmBuscarCodigo>::Instancia();
    EXPECT_TRUE(d.optBuscar[0]->isChecked());
    EXPECT_EQ(d.TipoConsulta(), 0);
    EXPECT_TRUE(d.txtBuscar[1]->isHidden());
}

// BETWEEN 31 AND 12 matches nothing, since the bounds are not swapped. After the message the
// dialog returns with both codes and the range kind. The corrected 12 to 12 finds code 12 with id
// 1, while sql keeps the first attempt's condition.
TEST_F(Busquedas, RangoInvertidoNoEncuentraYElDialogoVuelveConLosCodigos) {
    ui::Guion guion;
    guion.Modal(Codigos(QStringLiteral("31"), QStringLiteral("12")))
        .Aceptar()
        .Modal([](QWidget& w) {
            auto& d = dynamic_cast<frmBuscarCodigo&>(w);
            EXPECT_EQ(d.CodigoDesde(), QStringLiteral("31"));
            EXPECT_EQ(d.CodigoHasta(), QStringLiteral("12"));
            EXPECT_EQ(d.TipoConsulta(), 1);
            d.txtBuscar[0]->setText(QStringLiteral("12"));
            d.txtBuscar[1]->setText(QStringLiteral("12"));
            d.cmdBuscar->click();
        });
    QString sql = kBase;
    EXPECT_EQ(abm.BuscarPorCodigo(QStringLiteral("Buscar"), sql, QStringLiteral("codigo")), QStringLiteral("12"));
    EXPECT_EQ(sql, kBase + QStringLiteral("codigo BETWEEN 31 AND 12 ORDER BY codigo"));
    EXPECT_EQ(abm.IdSeleccionada(), QStringLiteral("1"));
}

// The boxes drop each non-digit, whether set as text or typed. "1' OR 1=1 --" keeps "111" and the
// keys "4a5-" keep "45", so no quote reaches the statement.
TEST_F(Busquedas, LasCajasDeCodigoSoloTomanDigitos) {
    frmBuscarCodigo& d = ui::Ventana<frmBuscarCodigo>::Instancia();
    d.txtBuscar[0]->setText(QStringLiteral("1' OR 1=1 --"));
    EXPECT_EQ(d.CodigoDesde(), QStringLiteral("111"));
    d.txtBuscar[0]->clear();
    QTest::keyClicks(d.txtBuscar[0], QStringLiteral("4a5-"));
    EXPECT_EQ(d.CodigoDesde(), QStringLiteral("45"));
    // A code too long for a number matches nothing: not found, and the dialog comes back.
    ui::Guion guion;
    // The steps answer the message and close the reopened dialog, so the search ends with "0" and
    // sql as it was.
    guion.Modal(Codigos(QString(40, QLatin1Char('9')))).Aceptar().Modal(Esc);
    QString sql = kBase;
    EXPECT_EQ(abm.BuscarPorCodigo(QStringLiteral("Buscar"), sql, QStringLiteral("codigo")), QStringLiteral("0"));
    EXPECT_EQ(sql, kBase);
}

// With a grid passed in, the matching rows fill that grid and no result window opens. "ban" gives
// Banco Sur and Banquina SA in rows 0 and 1, with the code in column 0 and the name in column 1.
// The answer is "0" and nothing counts as picked.
TEST_F(Busquedas, ConGrillaDelClienteSeLlenaEsaYDevuelveCero) {
    grid::Grilla grilla;
    // Three columns, for the three fields kBase selects.
    grilla.SetDataColCount(3);
    ui::Guion guion;
    guion.Modal(Describir(QStringLiteral("ban"), 1));
    QString sql = kBase;
    EXPECT_EQ(abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre"), &grilla), QStringLiteral("0"));
    EXPECT_EQ(Modales(guion), 1);
    ASSERT_EQ(grilla.DataRowCount(), 2);
    EXPECT_EQ(grilla.Array().Value(0, 1).ToText(), QStringLiteral("Banco Sur"));
    EXPECT_EQ(grilla.Array().Value(1, 0).ToText(), QStringLiteral("33"));
    EXPECT_EQ(abm.DescripcionSeleccionada(), QString());
}

// A FuncionesABM never given a connection. Each search throws with its own name as source and
// leaves the default pointer.
TEST_F(Busquedas, OtrosErroresLlevanElNombreDeLaBusqueda) {
    FuncionesABM sinConexion;
    ui::Guion guion;
    // The first dialog step drives the description search and the second drives the code search,
    // in the order the loop runs them.
    guion.Modal(Describir(QStringLiteral("ban"), 1)).Modal(Codigos(QStringLiteral("1")));
    QString sql = kBase;
    for (bool porCodigo : {false, true}) {
        try {
            if (porCodigo)
                sinConexion.BuscarPorCodigo(QStringLiteral("Buscar"), sql, QStringLiteral("codigo"));
            else
                sinConexion.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre"));
            ADD_FAILURE();
        } catch (const com::Error& e) {
            EXPECT_EQ(e.Source(), porCodigo ? QStringLiteral("BuscarPorCodigo") : QStringLiteral("BuscarPorDescripcion"));
        }
        EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
        sql = kBase;
    }
}

// A % or _ typed in the dialog matches only itself, in every kind; the
// statement escapes it only when the text holds one.
TEST_F(Busquedas, LosComodinesEscritosSeBuscanComoTexto) {
    // Rows with code 90 whose names hold a wildcard or sit next to one. Unescaped, "A\_%" written
    // as "A_%" would also match "a;b", 'a"b' and "a\b", and "%50%%" would also match "500 off".
    for (const char* nombre : {"'A_B'", "'a;b'", "'a\"b'", "'a\\b'", "'50% off'", "'500 off'"})
        conexion->Execute(QStringLiteral("INSERT INTO clientes (codigo, nombre) VALUES (90, %1)").arg(QString::fromUtf8(nombre)));
    struct Caso {
        int tipo;
        const char* texto;
        const char* condicion;
        const char* filas;
    };
    // Only a text holding % or _ gets the ESCAPE clause, with each wildcard prefixed by a
    // backslash. "a\" holds neither, so its backslash goes in as it is and matches "a\b"
    // literally. The exact kind uses "=", where wildcards mean nothing, and is not escaped.
    const Caso casos[] = {
        {0, "a_b", "UPPER(nombre)= 'A_B'", "A_B"},
        {1, "a_", "UPPER(nombre) LIKE 'A\\_%' ESCAPE '\\'", "A_B"},
        {2, "_b", "UPPER(nombre) LIKE '%\\_B' ESCAPE '\\'", "A_B"},
        {3, "50%", "UPPER(nombre) LIKE '%50\\%%' ESCAPE '\\'", "50% off"},
        {3, "a\\", "UPPER(nombre) LIKE '%A\\%'", "a\\b"},
    };
    for (const Caso& c : casos) {
        grid::Grilla grilla;
        grilla.SetDataColCount(3);
        ui::Guion guion;
        guion.Modal(Describir(QString::fromUtf8(c.texto), c.tipo));
        QString sql = kBase;
        // Each case passes a grid so that all matches can be listed and compared.
        EXPECT_EQ(abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre"), &grilla), QStringLiteral("0"));
        EXPECT_EQ(sql, kBase + QString::fromUtf8(c.condicion) + QStringLiteral(" ORDER BY nombre")) << c.texto;
        QStringList filas;
        for (int f = 0; f < grilla.DataRowCount(); ++f) filas << grilla.Array().Value(f, 1).ToText();
        EXPECT_EQ(filas.join(QLatin1Char(';')), QString::fromUtf8(c.filas)) << c.texto;
    }
    ui::Guion guion;
    // The client condition escapes the same way, on the field as stored and without UPPER.
    guion.Modal(Describir(QStringLiteral("50%"), 3));
    EXPECT_EQ(abm.AbrirVentanaBusqDescripcion(QStringLiteral("Filtrar"), QStringLiteral("nombre")),
              QStringLiteral(" AND nombre LIKE '%50\\%%' ESCAPE '\\'"));
}

// With the connection closed a search fails as any other failure of its
// own; it never answers with the rows of the search before it.
TEST_F(Busquedas, ConLaConexionCerradaLaBusquedaFallaSinLasFilasDeLaAnterior) {
    // Each pass first runs a search that finds code 12, so the object holds a description; then
    // the connection is closed.
    for (bool porCodigo : {false, true}) {
        {
            ui::Guion guion;
            guion.Modal(porCodigo ? Codigos(QStringLiteral("12")) : Describir(QStringLiteral("álvarez hnos"), 0));
            QString sql = kBase;
            const QString codigo = porCodigo ? abm.BuscarPorCodigo(QStringLiteral("Buscar"), sql, QStringLiteral("codigo"))
                                             : abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre"));
            ASSERT_EQ(codigo, QStringLiteral("12"));
        }
        conexion->Close();
        ui::Guion guion;
        guion.Modal(porCodigo ? Codigos(QStringLiteral("15")) : Describir(QStringLiteral("beta"), 3));
        QString sql = kBase;
        try {
            const QString codigo = porCodigo ? abm.BuscarPorCodigo(QStringLiteral("Buscar"), sql, QStringLiteral("codigo"))
                                             : abm.BuscarPorDescripcion(QStringLiteral("Buscar"), sql, QStringLiteral("nombre"));
            ADD_FAILURE() << "answered " << codigo.toStdString();
        } catch (const com::Error& e) {
            // The closed connection's own error comes through with the search's name as source,
            // and no message is shown.
            EXPECT_EQ(e.Number(), com::err::ConnectionInvalid);
            EXPECT_EQ(e.Source(), porCodigo ? QStringLiteral("BuscarPorCodigo") : QStringLiteral("BuscarPorDescripcion"));
        }
        EXPECT_EQ(guion.De(ui::Clase::Mensaje).size(), 0u);
        // The result window's grid is empty, so no row of the earlier search can be answered.
        EXPECT_EQ(ui::Ventana<frmResultadoBusqueda>::Instancia().Grilla().DataRowCount(), 0);
        EXPECT_EQ(ui::MousePointer(), ui::vbDefault);
        // The description from the earlier successful search is kept.
        EXPECT_EQ(abm.DescripcionSeleccionada(), QStringLiteral("Álvarez Hnos"));
        // Reopened so the next pass can search again.
        conexion->Open();
    }
}

// The client condition uses the text as typed, quote doubled and without UPPER. Kind 3 gives LIKE
// with % on both sides, kind 0 gives "=", and Esc gives an empty string.
TEST_F(Busquedas, CondicionParaLaConsultaDelCliente) {
    ui::Guion guion;
    guion.Modal(Describir(QStringLiteral("Bar O'Hig"), 3)).Modal(Describir(QStringLiteral("Sur"), 0)).Modal(Esc);
    EXPECT_EQ(abm.AbrirVentanaBusqDescripcion(QStringLiteral("Filtrar"), QStringLiteral("nombre")),
              QStringLiteral(" AND nombre LIKE '%Bar O''Hig%'"));
    // The pointer is left as an hourglass after this call; TearDown resets it.
    EXPECT_EQ(ui::MousePointer(), ui::vbHourglass);
    EXPECT_EQ(abm.AbrirVentanaBusqDescripcion(QStringLiteral("Filtrar"), QStringLiteral("nombre")),
              QStringLiteral(" AND nombre = 'Sur'"));
    EXPECT_EQ(abm.AbrirVentanaBusqDescripcion(QStringLiteral("Filtrar"), QStringLiteral("nombre")), QString());
}

// The result window starts with four columns, the fourth a hidden Long. AgregarColumna widens the
// window by the new column's width, 1440 converted by Twips for this window, and EliminarColumna
// narrows it back.
TEST_F(Busquedas, ColumnasAgregadasYQuitadasDeLaVentanaDeResultado) {
    frmResultadoBusqueda& r = ui::Ventana<frmResultadoBusqueda>::Instancia();
    const int ancho = r.width();
    const grid::Columns& cols = r.Grilla().Columns();
    ASSERT_EQ(cols.Count(), 4);
    EXPECT_EQ(cols.At(2).Key(), QStringLiteral("DEscripcion"));
    EXPECT_EQ(cols.At(2).Caption(), QStringLiteral("Descripción"));
    EXPECT_TRUE(cols.At(3).Hidden());
    EXPECT_EQ(cols.At(3).DataType(), com::VarType::Long);
    r.AgregarColumna(QStringLiteral("CUIT"), 1440);
    EXPECT_EQ(cols.Count(), 5);
    EXPECT_EQ(cols.At(4).Caption(), QStringLiteral("CUIT"));
    EXPECT_EQ(r.width(), ancho + pelmora::Twips(r, 1440));
    r.EliminarColumna(4);
    r.EliminarColumna(9);  // no such column: nothing fails
    EXPECT_EQ(cols.Count(), 4);
    EXPECT_EQ(r.width(), ancho);
}

namespace {

// Fixture for printing. It adds a code-and-name template over clientes in the test folder, and
// sets the printer to keep what is printed so that pages can be read from the engine's last
// document.
class Listado : public Busquedas {
protected:
    void SetUp() override {
        Busquedas::SetUp();
        plantilla = carpeta.Ruta(QStringLiteral("clientes.rep"));
        ASSERT_TRUE(prueba::EscribirPlantilla(plantilla, prueba::PlantillaCodigoNombre(QStringLiteral("clientes"))));
        printer::Printer::Instance().SetDestinationRecordOnly();
    }
    void TearDown() override {
        // The printer goes back to its default before the base teardown unloads the windows.
        printer::Printer::Instance().SetDestinationDefault();
        Busquedas::TearDown();
    }
    QStringList Lineas() const {
        // Every text of every page of the last printed document, in page order.
        QStringList r;
        for (const auto& pagina : motor.LastDocument().pages) r += pagina.Texts();
        return r;
    }

    QString plantilla;
    report::ReportEngine motor;
};

}  // namespace

// Esc in the dialog prints nothing, though the engine already holds the template's file name.
// Contains "bar o'hig" prints only Bar O'Higgins, and the typed quote does not break the filter.
// The third call, with no alias or connection string and its fifth argument true, prints the
// starts-with "banco" rows: Banco Sur without Banquina SA.
TEST_F(Listado, ElDialogoCerradoNoImprimeYElFiltroLlevaElTextoSeguro) {
    ui::Guion guion;
    guion.Modal(Esc).Modal(Describir(QStringLiteral("bar o'hig"), 3)).Modal(Describir(QStringLiteral("banco"), 1));
    abm.ImprimirListadoABMReportMan(QStringLiteral("GESTION"), conexion->ConnectionString(), QStringLiteral("nombre"),
                                    QStringLiteral("Listado"), false, motor, false, plantilla);
    EXPECT_EQ(motor.FileName(), plantilla);
    EXPECT_TRUE(motor.LastDocument().IsEmpty());

    abm.ImprimirListadoABMReportMan(QStringLiteral("GESTION"), conexion->ConnectionString(), QStringLiteral("nombre"),
                                    QStringLiteral("Listado"), false, motor, false, plantilla);
    EXPECT_TRUE(Lineas().contains(QStringLiteral("Bar O'Higgins"))) << Lineas().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Lineas().contains(QStringLiteral("Banco Sur")));

    abm.ImprimirListadoABMReportMan(QString(), QString(), QStringLiteral("nombre"), QStringLiteral("Listado"), true, motor,
                                    false, plantilla);
    EXPECT_TRUE(Lineas().contains(QStringLiteral("Banco Sur")));
    EXPECT_FALSE(Lineas().contains(QStringLiteral("Banquina SA")));
}

// Shown with a single row, the result window stays hidden and picks that row. With two rows it is
// shown, and Enter on row 2 picks code 8. The id comes from column 2, here 44, and the description
// from column 1, which was never set.
TEST_F(Busquedas, LaVentanaDeResultadoSeOcultaSolaConUnaFilaYEnterElige) {
    frmResultadoBusqueda& r = ui::Ventana<frmResultadoBusqueda>::Instancia();
    grid::Grilla& g = r.Grilla();
    g.SetDataRowCount(1);
    g.Array().SetValue(0, 0, QStringLiteral("7"));
    g.Array().SetValue(0, 1, QStringLiteral("Única"));
    {
        ui::Guion guion;
        guion.Modal([](QWidget& w) { EXPECT_FALSE(w.isVisible()); });
        ui::MostrarModal(r);
    }
    EXPECT_EQ(r.CodigoSeleccionado(), QStringLiteral("7"));
    g.SetDataRowCount(2);
    g.Array().SetValue(1, 0, QStringLiteral("8"));
    g.Array().SetValue(1, 2, 44);
    ui::Guion guion;
    guion.Modal([](QWidget& w) {
        grid::Grilla& grilla = dynamic_cast<frmResultadoBusqueda&>(w).Grilla();
        EXPECT_TRUE(w.isVisible());
        grilla.SetRow(2);
        // 13 is the Enter key code, sent as a key press.
        grid::KeyPressArgs enter{13};
        emit grilla.KeyPress(enter);
    });
    ui::MostrarModal(r);
    EXPECT_EQ(r.CodigoSeleccionado(), QStringLiteral("8"));
    EXPECT_EQ(r.IdSeleccionado(), QStringLiteral("44"));
    EXPECT_EQ(r.DescripcionSeleccionada(), QString());
}

// FuncionesABM can be created both by its class id and by its ProgId.
TEST(Registro, LasClasesSeCreanPorProgIdYPorIdentificador) {
    EXPECT_NE(com::CreateObject<FuncionesABM>(FuncionesABM::kClassId), nullptr);
    EXPECT_NE(com::CreateObject<FuncionesABM>(QStringLiteral("Pelmora.FuncionesABM")), nullptr);
}
