// The imputation account panel hosted in both VAT windows, driven through
// their toolbars: the proposed codes, the accounts added and changed as
// stored, the entry panel's account list after each write, every refusal of
// the save, the delete of an account in use, the searches, the rate shown
// for an account, the listing and the import window.
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "masterdata/frmimportcuenta.h"
#include "masterdata/panelcliente.h"
#include "masterdata/panelimputaciones.h"
#include "masterdata/paneltasas.h"
#include "qolta/vouchers/panel_prueba.h"
#include "report/reportengine.h"
#include "shell/consultasql.h"
#include "shell/frmbuscardesc.h"
#include "shell/variables.h"
#include "support/teclado.h"
#include "ui/guion.h"
#include "ui/mensajes.h"
#include "ui/ventana.h"
#include "vouchers/panelivacompras.h"
#include "vouchers/ventanaiva.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

using qolta::PanelImputaciones;
using qolta::PanelIVACompras;
using qolta::VentanaIVA;

using prueba::Pedir;

namespace {

// Toolbar buttons of the host.
enum { kNuevo = 2, kGuardar = 3, kModificar = 4, kEliminar = 5, kCancelar = 6, kBuscar = 7, kImprimir = 8 };

class PanelImputacionesPrueba : public prueba::EmpresaEnVentana {
protected:
    void SetUp() override {
        VentanaEmpresas::SetUp();
        QFile::copy(QStringLiteral(QOLTA_REPORTES_DIR "/imputaciones.rep"), carpeta.Ruta(QStringLiteral("prog/reportes/imputaciones.rep")));
        // The template's accounts: purchases 1 "Mercaderías", 2 "Servicios", 3 "Bienes de uso"
        // (rate 1 "IVA 21%"), 4 "Gastos exentos" (rate 6 "Exento"); sales 5 "Ventas gravadas", 6 "Ventas exentas".
        ElegirEmpresa();
    }
    void TearDown() override {
        CerrarVentanasIVA();
        ui::Ventana<qolta::frmImportCuenta>::Descargar();
        VentanaEmpresas::TearDown();
    }

    // The window of the book opened from the main window, with the panel shown.
    VentanaIVA& Abrir(bool compras) { return AbrirLibro(compras, 4); }
    static PanelImputaciones& Panel(const VentanaIVA& v) {
        auto* p = v.findChild<PanelImputaciones*>(QStringLiteral("pnlImputacion"));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // The entry panel's list of accounts as "code=name".
    static QStringList CuentasDeEntrada(const VentanaIVA& v) {
        const grid::ValueList& l = v.PanelEntrada().grdImporte->Columns().At(PanelIVACompras::kCuenta).ValueItems();
        QStringList s;
        for (int i = 0; i < l.Count(); ++i) s << l.Value(i).ToText() + QLatin1Char('=') + l.Text(i);
        return s;
    }
    // The stored account as "name|type|rate id"; "" when there is none.
    QString Cuenta(const QString& codigo) {
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT NombreCuenta, Tipo, idtasa FROM cuentasimputacion WHERE idcuenta = ") + qolta::TextoSQL(codigo),
                qolta::adocntEmpresaActual(), ado::adOpenStatic);
        if (rs.Eof()) return {};
        return rs(0).Value().ToText() + QLatin1Char('|') + rs(1).Value().ToText() + QLatin1Char('|') + rs(2).Value().ToText();
    }
    static void Buscar(VentanaIVA& v, ui::Guion& guion, const QString& texto, int tipo) {
        guion.Modal(Pedir(texto, tipo));
        v.tlb_ButtonClick(kBuscar);
    }
    // The grid's rows as "code|name|rate id".
    static QStringList Filas(const PanelImputaciones& p) {
        QStringList filas;
        grid::Grilla& g = *p.grdImputacion;
        for (int f = 1; f <= g.DataRowCount(); ++f)
            filas << QStringList{g.CellAt(f, 1).Value().ToText(), g.CellAt(f, 2).Value().ToText(), g.CellAt(f, 3).Value().ToText()}.join(
                QLatin1Char('|'));
        return filas;
    }
    static void Elegir(PanelImputaciones& p, int fila) {
        p.grdImputacion->SetRow(fila);
        p.grdImputacion_DblClick();
    }
    static void ElegirTasa(PanelImputaciones& p, const QString& tasa) { p.cbo->setCurrentIndex(p.cbo->findText(tasa)); }
    // A box's text replaced as a user does: into the box, which selects its
    // text, then the keys.
    static void Escribir(QLineEdit& caja, const QString& texto) {
        caja.setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();  // the box selects its text as it gets the focus
        QTRY_COMPARE(caja.selectedText(), caja.text());
        prueba::TeclearEn(&caja, texto);
    }
};

// A name of 50 characters stands whole in its box, and every rate whole in
// the rate box, also one added while the panel is open.
TEST_F(PanelImputacionesPrueba, ElNombreYLasTasasSeVenEnteros) {
    VentanaIVA& v = Abrir(true);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    PanelImputaciones& p = Panel(v);
    QLineEdit& nombre = *p.txtImputacion[1];
    nombre.setText(QStringLiteral("Honorarios por servicios de gestión administrativa"));
    ASSERT_EQ(nombre.text().size(), 50);
    // Shown from its start, the box's right edge is past the name's end.
    nombre.setCursorPosition(0);
    nombre.repaint();
    EXPECT_EQ(nombre.cursorPositionAt(QPoint(nombre.width() - 4, nombre.height() / 2)), 50);

    // A rate added after the list was filled comes in with the account that has it.
    Sembrar("Tasas (IdTasa,Descripcion,Alicuota)", {"7,'IVA 10,5% bienes de capital',10.5"});
    Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)", {"'20','Maquinarias','Compra',7"});
    ui::Guion guion;
    Buscar(v, guion, QStringLiteral("Maquinarias"), qolta::frmBuscarDesc::QueContenga);
    Elegir(p, 1);
    ASSERT_EQ(p.cbo->currentText(), QStringLiteral("IVA 10,5% bienes de capital"));
    QCoreApplication::processEvents();
    QStyleOptionComboBox opcion;
    opcion.initFrom(p.cbo);
    opcion.editable = false;
    const int campo = p.cbo->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, p.cbo).width();
    ASSERT_GT(p.cbo->count(), 0);
    for (int i = 0; i < p.cbo->count(); ++i)
        EXPECT_GE(campo, p.cbo->fontMetrics().horizontalAdvance(p.cbo->itemText(i))) << p.cbo->itemText(i).toStdString();
}

TEST_F(PanelImputacionesPrueba, AgregaYModificaYLaEntradaDeSuVentanaListaLaCuentaAlInstante) {
    VentanaIVA& compras = Abrir(true);
    VentanaIVA& ventas = Abrir(false);
    const struct {
        VentanaIVA* v;
        VentanaIVA* otra;
        const char* ultima;  // the last account of the type, shown at start
        const char* tasaUltima;
        const char* codigo;  // proposed: both types count
        const char* tipo;
    } libros[] = {
        {&compras, &ventas, "4|Gastos exentos", "Exento", "7", "Compra"},
        {&ventas, &compras, "6|Ventas exentas", "Exento", "8", "Venta"},
    };
    for (const auto& l : libros) {
        SCOPED_TRACE(l.tipo);
        VentanaIVA& v = *l.v;
        v.lstbar_ItemClick(4);
        PanelImputaciones& p = Panel(v);
        EXPECT_EQ(v.PanelActivo(), &p);
        EXPECT_EQ(p.txtImputacion[0]->text() + QLatin1Char('|') + p.txtImputacion[1]->text(), QString::fromUtf8(l.ultima));
        EXPECT_EQ(p.cbo->currentText(), QString::fromUtf8(l.tasaUltima));
        EXPECT_FALSE(p.fraImputacion[0]->isEnabled());
        const QStringList otrasAntes = CuentasDeEntrada(*l.otra);

        ui::Guion guion;
        Buscar(v, guion, QStringLiteral("a"), qolta::frmBuscarDesc::QueContenga);
        const QStringList buscadas = Filas(p);
        v.tlb_ButtonClick(kNuevo);
        EXPECT_TRUE(p.fraImputacion[0]->isEnabled());
        EXPECT_TRUE(p.txtImputacion[0]->isEnabled());
        EXPECT_EQ(p.txtImputacion[0]->text(), QString::fromUtf8(l.codigo));
        EXPECT_EQ(p.txtImputacion[1]->text(), QString());
        // An apostrophe is stored as typed.
        p.txtImputacion[1]->setText(QStringLiteral("Fletes D'Amico"));
        ElegirTasa(p, QStringLiteral("IVA 10,5%"));
        v.tlb_ButtonClick(kGuardar);
        const QString codigo = QString::fromUtf8(l.codigo);
        EXPECT_TRUE(p.DatosCorrectos());
        EXPECT_FALSE(p.fraImputacion[0]->isEnabled());
        EXPECT_EQ(Cuenta(codigo), QStringLiteral("Fletes D'Amico|%1|2").arg(QString::fromUtf8(l.tipo)));
        EXPECT_TRUE(CuentasDeEntrada(v).contains(codigo + QStringLiteral("=Fletes D'Amico")));
        EXPECT_EQ(CuentasDeEntrada(*l.otra), otrasAntes);
        EXPECT_EQ(Filas(p), buscadas);  // no search after an insert
        EXPECT_EQ(p.txtImputacion[1]->text(), QStringLiteral("Fletes D'Amico"));

        // A modify right after changes the new account; the silent search finds it.
        v.tlb_ButtonClick(kModificar);
        EXPECT_FALSE(p.txtImputacion[0]->isEnabled());
        p.txtImputacion[1]->setText(QStringLiteral("Fletes y acarreos"));
        ElegirTasa(p, QStringLiteral("IVA 21%"));
        v.tlb_ButtonClick(kGuardar);
        EXPECT_TRUE(p.DatosCorrectos());
        EXPECT_TRUE(p.txtImputacion[0]->isEnabledTo(p.fraImputacion[0]));
        EXPECT_EQ(Cuenta(codigo), QStringLiteral("Fletes y acarreos|%1|1").arg(QString::fromUtf8(l.tipo)));
        EXPECT_TRUE(CuentasDeEntrada(v).contains(codigo + QStringLiteral("=Fletes y acarreos")));
        EXPECT_FALSE(CuentasDeEntrada(v).contains(codigo + QStringLiteral("=Fletes D'Amico")));
        EXPECT_TRUE(Filas(p).contains(codigo + QStringLiteral("|Fletes y acarreos|1")));
        EXPECT_EQ(guion.Mostrados().size(), 1u);  // the prompt only

        // Cancel shows the type's last account.
        v.tlb_ButtonClick(kModificar);
        v.tlb_ButtonClick(kCancelar);
        EXPECT_EQ(p.txtImputacion[0]->text(), codigo);
        EXPECT_FALSE(p.fraImputacion[0]->isEnabled());
    }
}

TEST_F(PanelImputacionesPrueba, ElCodigoPropuestoEsElMayorNumericoMasUno) {
    VentanaIVA& v = Abrir(true);
    PanelImputaciones& p = Panel(v);
    const struct {
        const char* sentencia;
        const char* codigo;
    } casos[] = {
        {"", "7"},
        // Numbers, not texts: "10" is above "9"; sales accounts count too; codes that are no whole number do not.
        {"INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('10','Diez','Venta',1)", "11"},
        {"INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('A99','Letra','Compra',1)", "11"},
        {"INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('45.5','Decimal','Compra',1)", "11"},
        {"INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('0099','Ceros','Compra',1)", "100"},
        // Deleted accounts leave their codes given: none is proposed again.
        {"DELETE FROM cuentasimputacion", "100"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        if (*c.sentencia) Ejecutar(QString::fromUtf8(c.sentencia));
        ui::Guion guion;
        v.tlb_ButtonClick(kNuevo);
        EXPECT_EQ(p.txtImputacion[0]->text(), QString::fromUtf8(c.codigo));
        EXPECT_TRUE(guion.Mostrados().empty());
        v.tlb_ButtonClick(kCancelar);
    }
}

TEST_F(PanelImputacionesPrueba, CadaRechazoDelGuardadoConSuMensajeSinGuardarNada) {
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('A1','Combustibles','Compra',1)"));
    VentanaIVA& v = Abrir(true);
    PanelImputaciones& p = Panel(v);
    const QString enBlanco = QStringLiteral(
        "El código de la Cuenta de Imputación no puede estar en blanco.\nIngrese un código para la Cuenta de Imputación.");
    const QString asignado = QStringLiteral("El código de la Cuenta de Imputación ya fue asignado a otra cuenta.\n"
                                            "Por favor ingrese un nuevo código para la Cuenta de Imputación.");
    const QString sinNombre = QStringLiteral("La descripción de la Cuenta de Imputación no puede estar en blanco.\n"
                                             "Ingrese una descripción para la Cuenta de Imputación.");
    const struct {
        int boton;  // Nuevo or Modificar
        const char* codigo;
        const char* nombre;
        const QString& texto;
        const char* titulo;
        int caja;  // the box that gets the focus; -1: none can (the code box is locked while modifying)
    } casos[] = {
        {kNuevo, "", "Fletes", enBlanco, "Código incorrecto", 0},
        {kNuevo, "   ", "Fletes", enBlanco, "Código incorrecto", 0},
        {kModificar, "", "Fletes", enBlanco, "Código incorrecto", -1},
        {kNuevo, "5", "Fletes", asignado, "Código incorrecto", 0},  // a sales account's code
        {kNuevo, "a1", "Fletes", asignado, "Código incorrecto", 0},
        {kNuevo, "8", "", sinNombre, "Descripción incorrecta", 1},
        {kNuevo, "8", "   ", sinNombre, "Descripción incorrecta", 1},
        {kModificar, "4", "", sinNombre, "Descripción incorrecta", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " / " + c.nombre);
        ui::Guion guion;
        guion.Aceptar();
        v.tlb_ButtonClick(c.boton);
        p.txtImputacion[0]->setText(QString::fromUtf8(c.codigo));
        p.txtImputacion[1]->setText(QString::fromUtf8(c.nombre));
        v.tlb_ButtonClick(kGuardar);
        ASSERT_EQ(guion.Mostrados().size(), 1u);
        EXPECT_EQ(guion.Ultimo().texto, c.texto);
        EXPECT_EQ(guion.Ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        if (c.caja >= 0) {
            EXPECT_EQ(v.focusWidget(), p.txtImputacion[c.caja]);
        }
        EXPECT_FALSE(p.DatosCorrectos());
        EXPECT_TRUE(p.fraImputacion[0]->isEnabled());
        EXPECT_TRUE(v.Boton(kGuardar)->isEnabled());  // the host stays in its edit state
        EXPECT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT count(*) FROM cuentasimputacion"), qolta::adocntEmpresaActual()).CLng(), 7);
        EXPECT_EQ(Cuenta(QStringLiteral("4")), QStringLiteral("Gastos exentos|Compra|6"));
        EXPECT_EQ(Cuenta(QStringLiteral("8")), QString());
        v.tlb_ButtonClick(kCancelar);
    }
}

// The entry finds an account of its type by its name: a name another
// account of the type holds, in any letter case and with blanks around or
// not, is refused; an account keeps its own name in capitals.
TEST_F(PanelImputacionesPrueba, UnNombreDeOtraCuentaSeRechazaSinImportarMayusculasNiBlancos) {
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('A1',' Combustibles ','Compra',1)"));
    VentanaIVA& v = Abrir(true);
    PanelImputaciones& p = Panel(v);
    const struct {
        int boton;
        const char* codigo;
        const char* nombre;
        bool rechazado;
    } casos[] = {
        {kNuevo, "8", "mercaderías", true},
        {kNuevo, "8", " SERVICIOS ", true},
        {kNuevo, "8", "combustibles", true},
        {kModificar, "4", "bienes de uso", true},
        {kModificar, "4", "GASTOS EXENTOS", false},
        {kNuevo, "8", "Mercaderias de reventa", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " / " + c.nombre);
        ui::Guion guion;
        if (c.rechazado) guion.Aceptar();
        v.tlb_ButtonClick(c.boton);
        if (c.boton == kNuevo) Escribir(*p.txtImputacion[0], QString::fromUtf8(c.codigo));
        else p.txtImputacion[0]->setText(QString::fromUtf8(c.codigo));  // as a chosen account shows it
        Escribir(*p.txtImputacion[1], QString::fromUtf8(c.nombre));
        v.tlb_ButtonClick(kGuardar);
        if (c.rechazado) {
            prueba::UnAviso(guion,
                            QStringLiteral("La descripción de la cuenta de imputación '") + QString::fromUtf8(c.nombre) +
                                QStringLiteral("' ya ha sido\r\nasignado a otra cuenta. Por favor ingrese un nueva descripción "
                                               "para la cuenta de imputación."),
                            QStringLiteral("Descripción duplicada"));
            EXPECT_EQ(v.focusWidget(), p.txtImputacion[1]);
            EXPECT_FALSE(p.DatosCorrectos());
            EXPECT_EQ(Cuenta(QStringLiteral("8")), QString());
            EXPECT_EQ(Cuenta(QStringLiteral("4")), QStringLiteral("Gastos exentos|Compra|6"));
            v.tlb_ButtonClick(kCancelar);
        } else {
            EXPECT_TRUE(guion.Mostrados().empty());
            EXPECT_TRUE(p.DatosCorrectos());
            EXPECT_TRUE(Cuenta(QString::fromUtf8(c.codigo)).startsWith(QString::fromUtf8(c.nombre) + QLatin1Char('|')));
        }
    }
}

// A save or a delete while another desk writes to the company's file is told
// as that: neither a fault of the name nor an account in use.
TEST_F(PanelImputacionesPrueba, OtroEscritorioEscribiendoNoEsCuentaEnUsoNiNombreRepetido) {
    VentanaIVA& v = Abrir(true);
    PanelImputaciones& p = Panel(v);
    {
        ui::Guion guion;
        Buscar(v, guion, QStringLiteral("Bienes de uso"), qolta::frmBuscarDesc::Exacta);
        Elegir(p, 1);
        guion.Responder(ui::vbYes).Aceptar();
        const auto escritura = OtroEscritorioEscribiendo();
        v.tlb_ButtonClick(kEliminar);
        ASSERT_EQ(guion.Mostrados().size(), 3u);  // the prompt, the question, the notice
        EXPECT_EQ(guion.Ultimo().texto, prueba::EmpresaEnUso());
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa en uso"));
    }
    EXPECT_EQ(Cuenta(QStringLiteral("3")), QStringLiteral("Bienes de uso|Compra|1"));

    ui::Guion guion;
    v.tlb_ButtonClick(kNuevo);
    Escribir(*p.txtImputacion[0], QStringLiteral("8"));
    Escribir(*p.txtImputacion[1], QStringLiteral("Fletes"));
    {
        const auto escritura = OtroEscritorioEscribiendo();
        guion.Aceptar();
        v.tlb_ButtonClick(kGuardar);
        prueba::UnAviso(guion, prueba::EmpresaEnUso(), QStringLiteral("Empresa en uso"));
        EXPECT_FALSE(p.DatosCorrectos());
    }
    EXPECT_EQ(Cuenta(QStringLiteral("8")), QString());
    v.tlb_ButtonClick(kGuardar);
    EXPECT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(Cuenta(QStringLiteral("8")), QStringLiteral("Fletes|Compra|1"));
}

// Codes are stored and compared without the blanks around them (and without
// regard to case): "12 " is stored as "12" and the bare code is then refused,
// and a code typed with blanks finds the stored one at the update. A code
// stored with a blank before keeps it: it still refuses the bare code and is
// found, changed and deleted as it stands.
TEST_F(PanelImputacionesPrueba, LosCodigosSeGuardanYSeComparanSinBlancos) {
    Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)", {"'40 ','Legado','Compra',1", "'A7','Letras','Compra',1"});
    VentanaIVA& v = Abrir(true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    PanelImputaciones& p = Panel(v);
    enum Accion {
        Agregar,    // new, the code and the name typed, save
        Modificar,  // new, the code typed, then modify, the name typed, save
        Cambiar,    // the account searched by name and chosen, modify, the name typed, save
        Borrar,     // the account searched by name and chosen, delete
    };
    const QStringList antes{"[12] Fletes", "[40 ] Legado", "[A7] Letras"};
    const struct {
        Accion accion;
        const char* texto;  // the code typed, or the name searched
        const char* nombre;
        const char* codigoMostrado;  // the code box after the step
        bool rechazado;
        QStringList guardadas;  // "[code] name" of the accounts beyond the template's
    } pasos[] = {
        {Agregar, "12 ", "Fletes", "12", false, antes},
        {Agregar, "12", "Otra", "12", true, antes},
        {Agregar, " 12", "Otra", " 12", true, antes},
        {Agregar, "40", "Otra", "40", true, antes},
        {Agregar, "a7 ", "Otra", "a7 ", true, antes},
        {Modificar, "12 ", "Fletes y acarreos", "12 ", false, {"[12] Fletes y acarreos", "[40 ] Legado", "[A7] Letras"}},
        {Cambiar, "Legado", "Legado nuevo", "40 ", false, {"[12] Fletes y acarreos", "[40 ] Legado nuevo", "[A7] Letras"}},
        {Borrar, "Legado nuevo", "", "12", false, {"[12] Fletes y acarreos", "[A7] Letras"}},
    };
    for (const auto& paso : pasos) {
        SCOPED_TRACE(std::string(paso.texto) + " / " + paso.nombre);
        ui::Guion guion;
        const QString texto = QString::fromLatin1(paso.texto);
        if (paso.accion == Agregar || paso.accion == Modificar) {
            v.tlb_ButtonClick(kNuevo);
            Escribir(*p.txtImputacion[0], texto);
        } else {
            Buscar(v, guion, texto, qolta::frmBuscarDesc::Exacta);
            Elegir(p, 1);
        }
        if (paso.accion == Borrar) {
            guion.Responder(ui::vbYes);
            v.tlb_ButtonClick(kEliminar);
        } else {
            if (paso.accion != Agregar) v.tlb_ButtonClick(kModificar);
            Escribir(*p.txtImputacion[1], QString::fromLatin1(paso.nombre));
            if (paso.rechazado) guion.Aceptar();
            v.tlb_ButtonClick(kGuardar);
            EXPECT_EQ(p.DatosCorrectos(), !paso.rechazado);
        }
        const auto mensajes = guion.De(ui::Clase::Mensaje);
        if (paso.rechazado) {
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_EQ(mensajes[0].texto, QStringLiteral("El código de la Cuenta de Imputación ya fue asignado a otra cuenta.\n"
                                                        "Por favor ingrese un nuevo código para la Cuenta de Imputación."));
        } else {
            EXPECT_EQ(mensajes.size(), paso.accion == Borrar ? 1u : 0u);  // the delete's question
        }
        EXPECT_EQ(p.txtImputacion[0]->text(), QString::fromLatin1(paso.codigoMostrado));
        QStringList guardadas;
        ado::Recordset rs;
        rs.SetCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT idcuenta, NombreCuenta FROM cuentasimputacion WHERE idcuenta NOT IN ('1','2','3','4','5','6') "
                               "ORDER BY idcuenta"),
                qolta::adocntEmpresaActual(), ado::adOpenStatic);
        for (; !rs.Eof(); rs.MoveNext()) guardadas << QStringLiteral("[%1] %2").arg(rs(0).Value().ToText(), rs(1).Value().ToText());
        EXPECT_EQ(guardadas, paso.guardadas);
        if (paso.rechazado) v.tlb_ButtonClick(kCancelar);
    }
}

TEST_F(PanelImputacionesPrueba, UnaCuentaQueUsanLosComprobantesNoSeBorra) {
    Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,IdImpInterno,Periodo)",
            {"10,1,#2024/03/05#,'A000100000123',5,12.5,'2','03-2024'"});
    Sembrar("ImportesCompras (Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra)", {"100,'1',21,0,'NG',10"});
    VentanaIVA& v = Abrir(true);
    PanelImputaciones& p = Panel(v);
    const QStringList cuentasAntes = CuentasDeEntrada(v);
    for (const char* nombre : {"Mercaderías", "Servicios"}) {  // an amount row's account, a header's internal tax account
        SCOPED_TRACE(nombre);
        ui::Guion guion;
        Buscar(v, guion, QString::fromUtf8(nombre), qolta::frmBuscarDesc::Exacta);
        Elegir(p, 1);
        const QString codigo = p.txtImputacion[0]->text();
        guion.Responder(ui::vbYes).Aceptar();
        v.tlb_ButtonClick(kEliminar);
        ASSERT_EQ(guion.Mostrados().size(), 3u);  // the prompt, the question, then the refusal
        EXPECT_EQ(guion.Ultimo().texto,
                  QStringLiteral("La cuenta de imputación no se puede eliminar o cambiar porque está asignada a algún comprobante.\n"
                                 "Para eliminarla, primero deberá eliminar los comprobantes que la utilicen"));
        EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Imposible eliminar cuenta"));
        EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
        EXPECT_EQ(Cuenta(codigo), QString::fromUtf8(nombre) + QStringLiteral("|Compra|1"));
        EXPECT_EQ(p.txtImputacion[1]->text(), QString::fromUtf8(nombre));
        EXPECT_EQ(Filas(p).size(), 1);
        EXPECT_EQ(CuentasDeEntrada(v), cuentasAntes);
    }

    // A free account asks first; whatever the answer the boxes show the last account.
    ui::Guion guion;
    Buscar(v, guion, QStringLiteral("Bienes de uso"), qolta::frmBuscarDesc::Exacta);
    Elegir(p, 1);
    guion.Responder(ui::vbNo);
    v.tlb_ButtonClick(kEliminar);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("¿Está seguro de querer borrar el registro?"));
    EXPECT_EQ(Cuenta(QStringLiteral("3")), QStringLiteral("Bienes de uso|Compra|1"));
    EXPECT_EQ(p.txtImputacion[0]->text(), QStringLiteral("4"));
    Elegir(p, 1);
    guion.Responder(ui::vbYes);
    v.tlb_ButtonClick(kEliminar);
    EXPECT_EQ(Cuenta(QStringLiteral("3")), QString());
    EXPECT_EQ(Filas(p), QStringList{QStringLiteral("||")});  // the silent search found nothing
    EXPECT_EQ(p.txtImputacion[0]->text(), QStringLiteral("4"));
    EXPECT_FALSE(CuentasDeEntrada(v).contains(QStringLiteral("3=Bienes de uso")));
    EXPECT_EQ(CuentasDeEntrada(v).size(), cuentasAntes.size() - 1);
}

TEST_F(PanelImputacionesPrueba, LaBusquedaExactaComparaSinComodinesYSoloEnSuTipo) {
    Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)",
            {"'20','Gastos_A','Compra',1", "'21','GastosBA','Compra',1", "'22','Gastos_A','Venta',1"});
    VentanaIVA& v = Abrir(true);
    PanelImputaciones& p = Panel(v);
    // The last search finds a sales account's name from purchases: nothing.
    prueba::ComprobarBusquedas(
        {
            {"gastos_a", 0, {QStringLiteral("20|Gastos_A|1")}},
            {"Gastos", 1, {QStringLiteral("4|Gastos exentos|6"), QStringLiteral("20|Gastos_A|1"), QStringLiteral("21|GastosBA|1")}},
            {"s_a", 2, {QStringLiteral("20|Gastos_A|1")}},
            {"CADERÍ", 3, {QStringLiteral("1|Mercaderías|1")}},
        },
        QStringLiteral("Buscar por descripción"), QStringLiteral("Ventas gravadas"), [&v] { v.tlb_ButtonClick(kBuscar); },
        [&p] { return Filas(p); });
}

TEST_F(PanelImputacionesPrueba, LaTasaDeLaCuentaSeEligePorSuCodigo) {
    VentanaIVA& v = Abrir(true);
    PanelImputaciones& p = Panel(v);
    // A rate added after the panel filled its list, no rate, and a rate that no longer exists.
    Ejecutar(QStringLiteral("INSERT INTO Tasas (Descripcion,Alicuota) VALUES ('IVA 2',2)"));
    Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)",
            {"'30','Tasa nueva','Compra',7", "'32','Sin tasa','Compra',0", "'33','Tasa borrada','Compra',99"});
    ui::Guion guion;
    Buscar(v, guion, QStringLiteral("Tasa nueva"), qolta::frmBuscarDesc::Exacta);
    Elegir(p, 1);
    EXPECT_EQ(p.cbo->currentText(), QStringLiteral("IVA 2"));
    // Saved again as it stands, it keeps its rate.
    v.tlb_ButtonClick(kModificar);
    v.tlb_ButtonClick(kGuardar);
    EXPECT_EQ(Cuenta(QStringLiteral("30")), QStringLiteral("Tasa nueva|Compra|7"));

    const struct {
        const char* nombre;
        int indice;  // -1: no rate chosen
        const char* guardada;
    } casos[] = {{"Sin tasa", -1, "Sin tasa|Compra|0"}, {"Tasa borrada", -1, "Tasa borrada|Compra|0"}, {"Mercaderías", 0, nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Buscar(v, guion, QString::fromUtf8(c.nombre), qolta::frmBuscarDesc::Exacta);
        Elegir(p, 1);
        if (c.indice < 0) {
            EXPECT_EQ(p.cbo->currentIndex(), -1);
            v.tlb_ButtonClick(kModificar);
            v.tlb_ButtonClick(kGuardar);
            EXPECT_EQ(Cuenta(p.txtImputacion[0]->text()), QString::fromUtf8(c.guardada));
        } else {
            EXPECT_EQ(p.cbo->currentText(), QStringLiteral("IVA 21%"));
        }
    }
}

// The rate is typed as any combo is: each key chooses the first rate that
// begins with what was typed (a space opens no list), a key that begins none
// is dropped, and the rate shown is the one stored.
TEST_F(PanelImputacionesPrueba, LaTasaSeEscribePorSuComienzoYSeGuardaLaQueSeVe) {
    VentanaIVA& v = Abrir(true);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    // The template's rates, in the combo's order: Exento (6), IVA 10,5% (2),
    // IVA 2,5% (5), IVA 21% (1), IVA 27% (3), IVA 5% (4). "\b" is Backspace.
    const struct {
        const char* tecleado;
        const char* mostrado;
        int guardada;
    } casos[] = {
        {"IVA 21", "IVA 21%", 1},     {"iva 27", "IVA 27%", 3},  {"IVA 10", "IVA 10,5%", 2}, {"ex", "Exento", 6},
        {"IVA 2", "IVA 2,5%", 5},     {"IVA 21x", "IVA 21%", 1}, {"IVA 21\b7", "IVA 27%", 3}, {"IVA 5 %", "IVA 5%", 4},
        {"\b", "", 0},                {"IVA 9", "IVA 10,5%", 2},  // "9" begins no rate
    };
    PanelImputaciones& p = Panel(v);
    ui::Guion guion;
    const auto teclear = [&](const QString& tecleado) {
        v.tlb_ButtonClick(kNuevo);
        const QString codigo = p.txtImputacion[0]->text();
        ASSERT_EQ(QApplication::focusWidget(), p.txtImputacion[1]);
        QCoreApplication::processEvents();  // the box selects its text as it gets the focus
        prueba::Teclear(QStringLiteral("Cuenta ") + codigo);
        prueba::Tecla(Qt::Key_Return);  // Enter moves on to the rate
        ASSERT_EQ(QApplication::focusWidget(), p.cbo);
        QTRY_COMPARE(p.cbo->lineEdit()->selectedText(), p.cbo->currentText());
        prueba::Teclear(tecleado);
        EXPECT_FALSE(p.cbo->view()->isVisible());
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        teclear(QString::fromUtf8(c.tecleado));
        const QString codigo = p.txtImputacion[0]->text();
        EXPECT_EQ(p.cbo->currentText(), QString::fromUtf8(c.mostrado));
        prueba::Tecla(Qt::Key_Tab);
        EXPECT_EQ(p.cbo->currentText(), QString::fromUtf8(c.mostrado));
        v.tlb_ButtonClick(kGuardar);
        EXPECT_TRUE(p.DatosCorrectos());
        EXPECT_EQ(Cuenta(codigo), QStringLiteral("Cuenta %1|Compra|%2").arg(codigo).arg(c.guardada));
    }

    // A text pasted into the box that names no rate goes back to the rate chosen.
    teclear(QStringLiteral("IVA 27"));
    const QString codigo = p.txtImputacion[0]->text();
    p.cbo->lineEdit()->setText(QStringLiteral("IVA 99%"));
    v.tlb_ButtonClick(kGuardar);
    EXPECT_EQ(p.cbo->currentText(), QStringLiteral("IVA 27%"));
    EXPECT_EQ(Cuenta(codigo), QStringLiteral("Cuenta %1|Compra|3").arg(codigo));

    EXPECT_EQ(guion.Mostrados().size(), 0u);
}

// The rate panel tells no other panel of a new or renamed rate: the account
// and supplier rate lists show it when they are next filled, and meanwhile
// a rate chosen by its old name is still that rate. A deleted rate leaves
// both lists at once, each keeping the rate it showed: a list that still
// offered it would store a rate that no longer exists, whose VAT the
// vouchers would then read as 0.
TEST_F(PanelImputacionesPrueba, SoloUnaTasaBorradaDejaEnseguidaLasListasDeTasas) {
    VentanaIVA& v = Abrir(true);
    PanelImputaciones& p = Panel(v);
    auto* proveedores = v.findChild<qolta::PanelCliente*>(QStringLiteral("pnlProveedor"));
    auto* tasas = v.findChild<qolta::PanelTasas*>(QStringLiteral("pnlTasas"));
    ASSERT_NE(proveedores, nullptr);
    ASSERT_NE(tasas, nullptr);
    const std::vector<QComboBox*> listas = {p.cbo, proveedores->cboCliente[2], proveedores->cboCliente[3], proveedores->cboCliente[4]};
    // How many of the lists offer the rate of that name.
    const auto ofrecen = [&](const char* nombre) {
        return std::count_if(listas.begin(), listas.end(), [&](QComboBox* c) { return c->findText(QString::fromUtf8(nombre)) >= 0; });
    };
    // The ids of the rates the lists show chosen.
    const auto elegidas = [&] {
        std::vector<int> ids;
        for (QComboBox* c : listas) ids.push_back(c->currentData().toInt());
        return ids;
    };
    const std::vector<int> antes = elegidas();
    ui::Guion guion;
    v.lstbar_ItemClick(3);
    const auto guardar = [&](const QString& descripcion, const QString& alicuota) {
        tasas->txtTasas[1]->setText(descripcion);
        tasas->txtTasas[2]->setText(alicuota);
        v.tlb_ButtonClick(kGuardar);
        ASSERT_TRUE(tasas->DatosCorrectos());
    };
    const auto mostrar = [&](const QString& descripcion) {
        Buscar(v, guion, descripcion, qolta::frmBuscarDesc::Exacta);
        tasas->grdTasas->SetRow(1);
        tasas->grdTasas_DblClick();
        ASSERT_EQ(tasas->txtTasas[1]->text(), descripcion);
    };

    v.tlb_ButtonClick(kNuevo);
    guardar(QStringLiteral("IVA 9%"), QStringLiteral("9"));
    EXPECT_EQ(ofrecen("IVA 9%"), 0);
    mostrar(QStringLiteral("IVA 5%"));
    v.tlb_ButtonClick(kModificar);
    guardar(QStringLiteral("IVA 5% reducido"), QStringLiteral("5"));
    EXPECT_EQ(ofrecen("IVA 5%"), 4);
    EXPECT_EQ(ofrecen("IVA 5% reducido"), 0);
    EXPECT_EQ(elegidas(), antes);
    // Chosen by its old name, an account stores the renamed rate.
    v.lstbar_ItemClick(4);
    v.tlb_ButtonClick(kNuevo);
    const QString codigo = p.txtImputacion[0]->text();
    p.txtImputacion[1]->setText(QStringLiteral("Alimentos"));
    ElegirTasa(p, QStringLiteral("IVA 5%"));
    v.tlb_ButtonClick(kGuardar);
    EXPECT_EQ(Cuenta(codigo), QStringLiteral("Alimentos|Compra|4"));

    v.lstbar_ItemClick(3);
    const std::vector<int> antesDeBorrar = elegidas();
    mostrar(QStringLiteral("IVA 2,5%"));
    guion.Responder(ui::vbYes);
    v.tlb_ButtonClick(kEliminar);
    ASSERT_EQ(qolta::PrimerCampo(QStringLiteral("SELECT count(*) FROM Tasas WHERE IdTasa = 5"), qolta::adocntEmpresaActual()).CLng(), 0);
    EXPECT_EQ(ofrecen("IVA 2,5%"), 0);
    // Filled again, the lists show the new rate and the new name as well.
    EXPECT_EQ(ofrecen("IVA 9%"), 4);
    EXPECT_EQ(ofrecen("IVA 5% reducido"), 4);
    EXPECT_EQ(elegidas(), antesDeBorrar);
}

TEST_F(PanelImputacionesPrueba, ElListadoSaleConLasCuentasDeSuTipoOAvisaQueNoHayDatos) {
    Sembrar("cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa)", {"'9','Fletes D''Amico','Compra',0"});
    VentanaIVA& v = Abrir(true);
    const QString pdf = carpeta.Ruta(QStringLiteral("imputaciones.pdf"));
    ui::Guion guion;
    guion.Modal(Pedir(QStringLiteral("e"), qolta::frmBuscarDesc::QueContenga)).VistaPrevia(prueba::ImprimirEnPdf(pdf));
    v.tlb_ButtonClick(kImprimir);
    ASSERT_EQ(guion.De(ui::Clase::VistaPrevia).size(), 1u);
    EXPECT_EQ(guion.De(ui::Clase::Modal).at(0).titulo, QStringLiteral("Imprimir imputaciones por su nombre"));
    const QString texto = prueba::TextoDePdf(pdf);
    SCOPED_TRACE(texto.toStdString());
    for (const char* t : {"Empresa de Prueba SA", "Listado de imputaciones de compra", "Emitido el", "Código", "Descripción",
                          "Tasa IVA asociada", "Cantidad de cuentas: 5", "Página N° 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(texto.contains(QStringLiteral("Ventas")));
    // By name, each with its rate.
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    QStringList cuentas;
    for (const QString& linea : lineas) {
        const QStringList campos = linea.simplified().split(QLatin1Char(' '));
        if (campos.size() >= 2 && campos[0].size() == 1 && campos[0].at(0).isDigit()) cuentas << linea.simplified();
    }
    EXPECT_EQ(cuentas, (QStringList{QStringLiteral("3 Bienes de uso IVA 21% 21,00"), QStringLiteral("9 Fletes D'Amico"),
                                    QStringLiteral("4 Gastos exentos Exento 0,00"), QStringLiteral("1 Mercaderías IVA 21% 21,00"),
                                    QStringLiteral("2 Servicios IVA 21% 21,00")}));

    // The sales book lists its own accounts under its own title.
    VentanaIVA& ventas = Abrir(false);
    guion.Modal(Pedir(QStringLiteral("ventas"), qolta::frmBuscarDesc::EmpiezaCon)).VistaPrevia();
    ventas.tlb_ButtonClick(kImprimir);
    const QStringList textos = ui::Ventana<qolta::frmPrincipal>::Instancia().reporte().LastDocument().pages.at(0).Texts();
    EXPECT_TRUE(textos.contains(QStringLiteral("Listado de imputaciones de venta")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Ventas gravadas")));
    EXPECT_FALSE(textos.contains(QStringLiteral("Mercaderías")));

    // A name that no account has, apostrophe included: the notice, no preview.
    guion.Modal(Pedir(QStringLiteral("Fletes d'Amico SA"), qolta::frmBuscarDesc::Exacta)).Aceptar();
    v.tlb_ButtonClick(kImprimir);
    EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("No hay datos para imprimir en el informe."));
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Imprimir informe"));
    // The prompt left empty prints nothing.
    guion.Modal(Pedir(QString(), 0));
    v.tlb_ButtonClick(kImprimir);
    EXPECT_EQ(guion.De(ui::Clase::VistaPrevia).size(), 2u);
    EXPECT_EQ(guion.Ultimo().clase, ui::Clase::Modal);
}

TEST_F(PanelImputacionesPrueba, ImportarCuentasAbreLaVentanaConElTipoDelLibro) {
    for (const bool compras : {true, false}) {
        SCOPED_TRACE(compras ? "compras" : "ventas");
        VentanaIVA& v = Abrir(compras);
        const QStringList cuentasAntes = CuentasDeEntrada(v);
        QString tipo;
        ui::Guion guion;
        guion.Modal([&](QWidget& w) {
            auto& f = static_cast<qolta::frmImportCuenta&>(w);
            tipo = f.TipoDeCuenta();
            // What an import writes: an account of the book.
            Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion VALUES ('%1','Importada','%2',1)")
                         .arg(compras ? QStringLiteral("80") : QStringLiteral("81"), tipo));
            f.Descargar();
        });
        Panel(v).cmdImputacion->click();
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("frmImportCuenta"));
        EXPECT_EQ(tipo, compras ? QStringLiteral("Compra") : QStringLiteral("Venta"));
        // The voucher entry offers the imported account without reopening.
        QStringList esperadas = cuentasAntes;
        esperadas << (compras ? QStringLiteral("80=Importada") : QStringLiteral("81=Importada"));
        QStringList despues = CuentasDeEntrada(v);
        despues.sort();
        esperadas.sort();
        EXPECT_EQ(despues, esperadas);
    }
}

}  // namespace

namespace {

// An account another desk deleted while it is modified here: the save
// stores nothing, says the data is gone, and the list is read again.
TEST_F(PanelImputacionesPrueba, UnaCuentaBorradaPorOtroNoSeGuardaYSeDice) {
    VentanaIVA& v = Abrir(true);
    PanelImputaciones& p = Panel(v);
    ui::Guion guion;
    Buscar(v, guion, QStringLiteral("Bienes de uso"), qolta::frmBuscarDesc::Exacta);
    ASSERT_EQ(Filas(p), QStringList{QStringLiteral("3|Bienes de uso|1")});
    Elegir(p, 1);
    v.tlb_ButtonClick(kModificar);
    p.txtImputacion[1]->setText(QStringLiteral("Rodados"));
    EnOtroEscritorio(QStringLiteral("DELETE FROM cuentasimputacion WHERE idcuenta = '3'"));
    guion.Aceptar();
    v.tlb_ButtonClick(kGuardar);
    ASSERT_EQ(guion.Mostrados().size(), 2u);
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Registro inexistente"));
    EXPECT_FALSE(p.DatosCorrectos());
    EXPECT_EQ(Cuenta(QStringLiteral("3")), QString());
    EXPECT_EQ(Filas(p), QStringList{QStringLiteral("||")});
}

}  // namespace
