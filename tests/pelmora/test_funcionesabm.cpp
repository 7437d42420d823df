// FuncionesABM's toolkit: toolbar icons and states, the SQL utilities, the
// entry checks, the image dialog and printing through the report engine.
#include "ado/recordset.h"
#include "com/error.h"
#include "pelmora/funcionesabm.h"
#include "pelmora/recursos.h"
#include "printer/printer.h"
#include "report/reportengine.h"
#include "settings/settings.h"
#include "support/fixtures.h"
#include "ui/commondialog.h"
#include "ui/guion.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QToolBar>
#include "plantilla_prueba.h"

#include <gtest/gtest.h>

using pelmora::FuncionesABM;

namespace {

class Toolkit : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own Jet database in a temporary folder. The fixture's members are
        // rebuilt for every test, so rows inserted or dropped in one test never reach another.
        ruta = carpeta.Ruta(QStringLiteral("t.mdb"));
        auto cn = prueba::NuevaBase(ruta);
        cn->Execute(QStringLiteral("CREATE TABLE rubros (codigo INTEGER PRIMARY KEY, nombre TEXT(30))"));
        cn->Execute(QStringLiteral("CREATE TABLE vacia (codigo INTEGER, nombre TEXT(30))"));
        cn->Execute(QStringLiteral("INSERT INTO rubros VALUES (41,'Alquileres')"));
        cn->Execute(QStringLiteral("INSERT INTO rubros VALUES (3,'Bienes de uso')"));
        // Code 7 has a Null name on purpose. DescripcionDeTabla must raise InvalidUseOfNull on it
        // rather than return an empty string.
        cn->Execute(QStringLiteral("INSERT INTO rubros VALUES (7,NULL)"));
        // The connection that created the tables is closed. The object under test then works only
        // through the separately opened conexion.
        cn->Close();
        conexion = prueba::AbrirBase(ruta);
        // Creating the object through its registered name also checks that the name resolves to
        // FuncionesABM.
        abm = com::CreateObject<FuncionesABM>(QStringLiteral("Pelmora.FuncionesABM"));
        abm->SetConexionBase(*conexion);
    }

    prueba::Carpeta carpeta;
    QString ruta;
    std::unique_ptr<ado::Connection> conexion;
    // Members are destroyed in reverse order, so abm goes before conexion and never outlives the
    // connection it was handed.
    std::unique_ptr<FuncionesABM> abm;
};

// A toolbar with the window's own button 1 and the nine standard ones.
struct Barra {
    Barra() {
        for (int i = 1; i <= 10; ++i) tlb.addAction(QStringLiteral("b%1").arg(i));
    }
    // The button number n is 1-based, matching the IndiceBtn values, so Activo(2) reads the action
    // at index 1.
    bool Activo(int n) const { return tlb.actions()[n - 1]->isEnabled(); }
    QToolBar tlb;
};

}  // namespace

// Each name must offer exactly the listed square side lengths. Names differ only in case from
// other lookups (VOLVER, Lupa16). An empty name gives a null icon, while an unknown name raises
// ErrRecursoNoEncontrado.
TEST(Iconos, LosDiezRecursosConSusTamanosYUnNombreDesconocidoFalla) {
    struct Caso {
        const char* nombre;
        QList<int> lados;
    };
    const Caso casos[] = {{"nuevo", {32}},    {"guardar", {32}},       {"modificar", {32}}, {"eliminar", {32, 256}},
                          {"imprimir", {32}}, {"lupa", {32, 256}},     {"cancelar", {32}},  {"ayuda", {32}},
                          {"VOLVER", {48}},   {"Lupa16", {16}}};
    FuncionesABM abm;
    for (const Caso& c : casos) {
        const QIcon icono = abm.ObtenerIcono(QString::fromUtf8(c.nombre));
        QList<int> lados;
        // Only widths are compared, sorted, so the order of availableSizes does not matter.
        for (const QSize& s : icono.availableSizes()) lados << s.width();
        std::sort(lados.begin(), lados.end());
        EXPECT_EQ(lados, c.lados) << c.nombre;
    }
    EXPECT_TRUE(abm.ObtenerIcono(QString()).isNull());
    try {
        abm.ObtenerIcono(QStringLiteral("salir"));
        // This is reached only if no error was raised for the unknown name.
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), pelmora::ErrRecursoNoEncontrado);
    }
}

TEST(BarraDeHerramientas, IconosEnSusPosicionesYEstadosDeConsultaYEdicion) {
    FuncionesABM abm;
    // The nine standard buttons sit at 2 to 10, which leaves position 1 for the window's own
    // button.
    EXPECT_EQ((std::vector<int>{abm.IndiceBtnNuevo(), abm.IndiceBtnGuardar(), abm.IndiceBtnModificar(), abm.IndiceBtnEliminar(),
                                abm.IndiceBtnImprimir(), abm.IndiceBtnBuscar(), abm.IndiceBtnCancelar(), abm.IndiceBtnAyuda(),
                                abm.IndiceBtnVolver()}),
              (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    Barra b;
    pelmora::ListaImagenes lista;
    abm.CargarIconos(lista, b.tlb);
    // CargarIconos adds nine images and fills buttons 2 to 10 only; the window's button 1 stays
    // without an icon.
    EXPECT_EQ(lista.Count(), 9);
    EXPECT_TRUE(b.tlb.actions()[0]->icon().isNull());
    for (int i = 2; i <= 10; ++i) EXPECT_FALSE(b.tlb.actions()[i - 1]->icon().isNull()) << i;
    // The upper-case LUPA16 still resolves, and the list grows from 9 to 10 images.
    abm.CargarIconoIndividual(lista, b.tlb, 1, QStringLiteral("LUPA16"));
    EXPECT_EQ(lista.Count(), 10);
    EXPECT_FALSE(b.tlb.actions()[0]->icon().isNull());

    // actions()[8] is button 9, IndiceBtnAyuda.
    b.tlb.actions()[8]->setEnabled(false);  // help keeps its state in both
    abm.DeshabilitarNuevo(b.tlb);
    // In edit mode only Guardar (3) and Cancelar (8) are on among buttons 2 to 10. Help stays off
    // because it was already off.
    for (int i = 2; i <= 10; ++i) EXPECT_EQ(b.Activo(i), i == 3 || i == 8) << i;
    abm.HabilitarNuevo(b.tlb);
    // Browsing mode is the inverse for 3 and 8. Help (9) still keeps the disabled state it was
    // given, so neither call touches it.
    for (int i = 2; i <= 10; ++i) EXPECT_EQ(b.Activo(i), i != 3 && i != 8 && i != 9) << i;
}

TEST_F(Toolkit, CodigoNuevoDescripcionYConsulta) {
    // The highest code in rubros is 41, so the next one is 42. The empty table vacia gives 1. The
    // Firebird variant returns the same values on this Jet database.
    EXPECT_EQ(abm->CodigoNuevoRegistro(QStringLiteral("codigo"), QStringLiteral("rubros")), 42);
    EXPECT_EQ(abm->CodigoNuevoRegistro(QStringLiteral("codigo"), QStringLiteral("vacia")), 1);
    EXPECT_EQ(abm->CodigoNuevoRegistroFirebird(QStringLiteral("codigo"), QStringLiteral("rubros")), 42);
    EXPECT_EQ(abm->CodigoNuevoRegistroFirebird(QStringLiteral("codigo"), QStringLiteral("vacia")), 1);

    // The first column of the first row is returned as text.
    EXPECT_EQ(abm->DescripcionDeTabla(QStringLiteral("select nombre from rubros where codigo=3")), QStringLiteral("Bienes de uso"));
    // The test expects an empty result for this statement, even though rubros has rows.
    EXPECT_EQ(abm->DescripcionDeTabla(QStringLiteral(" SELECT nombre FROM rubros")), QString());
    // A query with no rows gives an empty string rather than an error.
    EXPECT_EQ(abm->DescripcionDeTabla(QStringLiteral("SELECT nombre FROM rubros WHERE codigo=99")), QString());
    try {
        abm->DescripcionDeTabla(QStringLiteral("SELECT nombre FROM rubros WHERE codigo=7"));
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::InvalidUseOfNull);
    }

    // The arguments are fields, condition, table and order. codigo > 5 keeps 41 and 7, and DESC
    // puts 41 first.
    ado::Recordset rs = abm->EjecutarConsultaSQL(QStringLiteral("codigo, nombre"), QStringLiteral("codigo > 5"),
                                                 QStringLiteral("rubros"), QStringLiteral("codigo DESC"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs(0).Value().CLng(), 41);
    rs.MoveNext();
    EXPECT_EQ(rs(0).Value().CLng(), 7);
    // With an empty condition, table and order, the built statement fails and the error
    // propagates.
    EXPECT_THROW(abm->EjecutarConsultaSQL(QStringLiteral("codigo"), {}, {}, {}), com::Error);
}

namespace {
// The provider decides the dialect; our engine gives both spellings their meaning.
class ConProveedor : public FuncionesABM {
public:
    // This is the provider text that UltimoIdAlta_MySQL consults in place of the connection's own.
    QString proveedor;

protected:
    QString ProveedorDeLaConexion() const override { return proveedor; }
};
}  // namespace

TEST_F(Toolkit, UltimoIdSegunElProveedor) {
    ConProveedor f;
    f.SetConexionBase(*conexion);
    // The table is created through conexion, which is the same connection f was given.
    conexion->Execute(QStringLiteral("CREATE TABLE altas (id COUNTER PRIMARY KEY, n TEXT(5))"));
    conexion->Execute(QStringLiteral("INSERT INTO altas (n) VALUES ('a')"));
    conexion->Execute(QStringLiteral("INSERT INTO altas (n) VALUES ('b')"));
    // Two rows went into the COUNTER column, so the last id is 2 under both provider spellings.
    for (const char* p : {"MSDASQL.1", "SQLOLEDB.1"}) {
        f.proveedor = QString::fromLatin1(p);
        EXPECT_EQ(f.UltimoIdAlta_MySQL(), 2) << p;
    }
    // A Jet connection has neither dialect: the empty statement fails.
    EXPECT_THROW(abm->UltimoIdAlta_MySQL(), com::Error);
}

TEST_F(Toolkit, UnaConexionAbiertaAquiSeCierraAlFinalYOtraAbiertaQueda) {
    auto cn = prueba::AbrirBase(ruta);
    // The connection is closed first, so SetConexionBase has to open it. Destroying the object
    // then closes it again.
    cn->Close();
    {
        FuncionesABM f;
        f.SetConexionBase(*cn);
        EXPECT_EQ(cn->State(), ado::adStateOpen);
    }
    EXPECT_EQ(cn->State(), ado::adStateClosed);
    // A connection that is already open when handed over is left open when the object is
    // destroyed.
    cn->Open();
    {
        FuncionesABM f;
        f.SetConexionBase(*cn);
    }
    EXPECT_EQ(cn->State(), ado::adStateOpen);
}

// The client destroys its connection first and another one takes its place,
// at the same address: the object neither reads from it nor closes it.
TEST_F(Toolkit, UnaConexionDestruidaAntesQueElObjetoNoSeVuelveATocar) {
    // Reemplazar puts a new connection at the same address. The object must raise
    // ObjectVariableNotSet instead of using it, and must leave the new one open.
    prueba::ConexionReemplazable cn(ruta);
    cn->Close();
    {
        FuncionesABM f;
        f.SetConexionBase(*cn);
        ASSERT_EQ(cn->State(), ado::adStateOpen);
        cn.Reemplazar();
        EXPECT_EQ(prueba::NumeroDeError([&] { f.DescripcionDeTabla(QStringLiteral("SELECT nombre FROM rubros")); }),
                  com::err::ObjectVariableNotSet);
    }
    EXPECT_EQ(cn->State(), ado::adStateOpen);
}

TEST(Entradas, NumeroIngresadoCorrecto) {
    struct Caso {
        const char* valor;
        bool mayorACero, obligatorio, permitir0;
        bool resultado;
        const char* mensaje;  // nullptr: no message
        const char* titulo;
    };
    // Columns are input, mayorACero, obligatorio, permitir0, expected result, message and title.
    // Cases: "abc" and an optional blank fail silently; -1 and 0 fail with different messages; 0
    // passes with permitir0; -5 passes when mayorACero is off; "12,5" with a decimal comma is
    // accepted.
    const Caso casos[] = {
        {"", false, true, false, false, "El valor numérico ingresado no puede estar en blanco ya que es obligatorio.",
         "Valor numérico obligatorio"},
        {"", false, false, false, false, nullptr, nullptr},
        {"abc", true, true, true, false, nullptr, nullptr},
        {"-1", true, false, false, false, "El valor numérico ingresado no puede ser menor a 0.", "Valor numérico incorrecto"},
        {"0", true, false, false, false, "El valor numérico ingresado debe ser un valor mayor a 0.", "Valor numérico incorrecto"},
        {"0", true, false, true, true, nullptr, nullptr},
        {"-5", false, true, false, true, nullptr, nullptr},
        {"12,5", true, true, false, true, nullptr, nullptr},
    };
    FuncionesABM abm;
    for (const Caso& c : casos) {
        // A fresh script per case means Mostrados counts only this case's messages. An answer is
        // scripted only where a message is expected.
        ui::Guion guion;
        if (c.mensaje) guion.Aceptar();
        EXPECT_EQ(abm.NumeroIngresadoCorrecto(QString::fromUtf8(c.valor), c.mayorACero, c.obligatorio, c.permitir0), c.resultado)
            << c.valor;
        if (c.mensaje) {
            ASSERT_EQ(guion.Mostrados().size(), 1u) << c.valor;
            EXPECT_EQ(guion.Ultimo().texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
            EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        } else {
            EXPECT_TRUE(guion.Mostrados().empty()) << c.valor;
        }
    }
}

TEST(Entradas, CadenaIngresadaCorrecta) {
    FuncionesABM abm;
    ui::Guion guion;
    guion.Aceptar();
    // A Null string counts as blank. A single space, checked next, counts as entered, and an
    // optional blank passes. Only the first call shows a message.
    EXPECT_FALSE(abm.CadenaIngresadaCorrecta(QString(), true));
    EXPECT_EQ(guion.Ultimo().texto,
              QStringLiteral("La cadena de texto ingresada no puede estar en blanco ya que es obligatorio su ingreso."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Cadena de texto incorrecta"));
    EXPECT_TRUE(abm.CadenaIngresadaCorrecta(QStringLiteral(" "), true));
    EXPECT_TRUE(abm.CadenaIngresadaCorrecta(QString(), false));
    EXPECT_EQ(guion.Mostrados().size(), 1u);
}

TEST(Imagen, ElArchivoElegidoVaAlDestinoYSinEleccionQuedaComoEstaba) {
    FuncionesABM abm;
    ui::CommonDialog dlg;
    QString destino = QStringLiteral("antes.gif");
    {
        ui::Guion guion;
        guion.CancelarArchivo();
        // The dialog is cancelled, yet the filter is still checked. The flags are set before the
        // dialog is shown, so cdlOFNHideReadOnly holds even without a choice.
        abm.AbrirVentanaComunImagen(dlg, destino);
        EXPECT_EQ(guion.Ultimo().filtro, QStringLiteral("Imágenes (*.GIF,*.JPG,*.BMP)|*.gif;*.jpg;*.bmp"));
    }
    EXPECT_EQ(destino, QStringLiteral("antes.gif"));
    EXPECT_EQ(dlg.Flags(), ui::cdlOFNHideReadOnly);
    ui::Guion guion;
    guion.ElegirArchivo(QStringLiteral("/tmp/logo.jpg"));
    abm.AbrirVentanaComunImagen(dlg, destino);
    // The chosen path replaces the previous value of destino as given.
    EXPECT_EQ(destino, QStringLiteral("/tmp/logo.jpg"));
}

namespace {

// A listing template over the table rubros, printed into a record only.
class Impresion : public Toolkit {
protected:
    // The template lists rubros with a title "Rubros {TITULO}". Its TITULO parameter defaults to
    // empty, so the rendered title shows which value the call passed.
    void SetUp() override {
        Toolkit::SetUp();
        plantilla = carpeta.Ruta(QStringLiteral("rubros.rep"));
        QJsonObject rep = prueba::PlantillaCodigoNombre(QStringLiteral("rubros"));
        rep[QStringLiteral("nombre")] = QStringLiteral("Rubros");
        rep[QStringLiteral("parametros")] = QJsonObject{{QStringLiteral("TITULO"), QStringLiteral("")}};
        rep[QStringLiteral("titulo")] = QJsonArray{QJsonObject{{QStringLiteral("texto"), QStringLiteral("Rubros {TITULO}")}}};
        ASSERT_TRUE(prueba::EscribirPlantilla(plantilla, rep));
        // Record-only printing keeps the pages in motor.LastDocument instead of sending them to a
        // device. TearDown restores the default because Printer::Instance is shared by every test.
        printer::Printer::Instance().SetDestinationRecordOnly();
    }
    void TearDown() override { printer::Printer::Instance().SetDestinationDefault(); }
    // This joins the text of every item on every page with '|' so the checks can search the whole
    // document.
    QString Texto() const {
        QString t;
        for (const auto& pagina : motor.LastDocument().pages)
            for (const auto& item : pagina.items) t += item.text + QLatin1Char('|');
        return t;
    }

    QString plantilla;
    report::ReportEngine motor;
};

}  // namespace

TEST_F(Impresion, ImprimirReportManPasaLosParametrosDeAPares) {
    abm->SetNombreConexionReportman(QStringLiteral("GESTION"));
    abm->SetCadenaConexionReportman(conexion->ConnectionString());
    // An empty template path loads nothing, and FileName stays empty.
    abm->ImprimirReportMan(motor, QString(), false, {});
    EXPECT_TRUE(motor.FileName().isEmpty());
    // Parameters come as name/value pairs: TITULO gets "de prueba". The unpaired third value
    // SOBRANTE is ignored without an error.
    abm->ImprimirReportMan(motor, plantilla, false,
                           {com::Variant("TITULO"), com::Variant("de prueba"), com::Variant("SOBRANTE")});
    EXPECT_EQ(motor.FileName(), plantilla);
    EXPECT_FALSE(motor.Preview());
    // The title proves the parameter reached the report, and "Bienes de uso" proves the data rows
    // were read through the connection set above.
    EXPECT_TRUE(Texto().contains(QStringLiteral("Rubros de prueba"))) << Texto().toStdString();
    EXPECT_TRUE(Texto().contains(QStringLiteral("Bienes de uso")));
}
