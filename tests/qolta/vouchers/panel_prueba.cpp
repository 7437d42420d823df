/*
 * Test helpers for the voucher entry panel and the company windows around it. They drive the panel
 * and its amount grid with real clicks and keystrokes, and check the boxes shown through a
 * `ui::Guion` script. They also put a company's database into a condition: a full disk on a
 * private tmpfs mount, a folder without write access, or another connection holding the write
 * lock. The stored headers and amount rows can then be read back for comparison. Keyboard helpers
 * rely on the window being active, so `Abrir` waits for that before any key is sent.
 */
#include "qolta/vouchers/panel_prueba.h"

#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "shell/frmbuscardesc.h"
#include "shell/variables.h"
#include "support/sinescritura.h"
#include "support/teclado.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/frmivacompras.h"
#include "vouchers/frmivaventas.h"
#include "vouchers/panelivacompras.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <sys/mount.h>

namespace prueba {

std::function<void(QWidget&)> Pedir(const QString& texto, int tipo) {
    // The returned handler answers the search dialog: an empty text closes it with Escape; any
    // other text is put in the search box, option button `tipo` is chosen and the search is run.
    return [texto, tipo](QWidget& w) {
        auto& b = static_cast<qolta::frmBuscarDesc&>(w);
        if (texto.isEmpty()) {
            QTest::keyClick(b.txtBuscar, Qt::Key_Escape);
            return;
        }
        b.txtBuscar->setText(texto);
        b.optBuscar[tipo]->click();
        b.cmdBuscar->click();
    };
}

void ClicEnCelda(grid::Grilla& g, int fila, int col) {
    QTableView* v = g.findChild<QTableView*>();
    // Rows count from 1 here, as in the grid helpers, and the model counts from 0: row 1 is model
    // row 0.
    const QModelIndex celda = v->model()->index(fila - 1, col);
    v->scrollTo(celda);  // a row below the grid's height is scrolled to first
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(celda).center());
    // Events are processed so that the click has placed the cell before the next key is sent.
    QCoreApplication::processEvents();
}

void EscribirEnCelda(grid::Grilla& g, int fila, int col, const QString& texto) {
    ClicEnCelda(g, fila, col);
    Teclear(texto);
    Tecla(Qt::Key_Return);
    // Enter accepts once the editor has seen it.
    EXPECT_TRUE(QTest::qWaitFor([&g] { return !g.IsEditing(); })) << texto.toStdString();
}

void UnAviso(const ui::Guion& guion, const QString& texto, const QString& titulo) {
    // ASSERT returns at once on a wrong count, so `Ultimo` is only read when exactly one box was
    // shown.
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    EXPECT_EQ(guion.Ultimo().texto, texto);
    EXPECT_EQ(guion.Ultimo().titulo, titulo);
    EXPECT_EQ(guion.Ultimo().icono, ui::vbInformation);
}

QString EmpresaEnUso() {
    // The whole "company in use" text, its two sentences joined by CR LF as the box shows them.
    return QStringLiteral("Otro programa está usando la empresa Empresa de Prueba SA.\r\n"
                          "Ciérrela en ese programa y vuelva a intentarlo. No se ha modificado nada.");
}

QStringList FilasDeBusqueda(grid::Grilla& grilla) {
    QStringList filas;
    // Each data row becomes "cell 1|cell 2", the form that `CasoDeBusqueda::filas` is compared in.
    for (int f = 1; f <= grilla.DataRowCount(); ++f)
        filas << grilla.CellAt(f, 1).Value().ToText() + QLatin1Char('|') + grilla.CellAt(f, 2).Value().ToText();
    return filas;
}

void ComprobarBusquedas(std::initializer_list<CasoDeBusqueda> casos, const QString& titulo, const QString& inexistente,
                        const std::function<void()>& buscar, const std::function<QStringList()>& filas) {
    // Holds the rows the last case left; with no cases it stays empty, and the final search must
    // then leave an empty list.
    QStringList ultimas;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // A fresh script for each case, so that `De(Modal).at(0)` is that case's search dialog and
        // not an earlier one.
        ui::Guion guion;
        guion.Modal(Pedir(QString::fromUtf8(c.texto), c.tipo));
        buscar();
        EXPECT_EQ(filas(), c.filas);
        EXPECT_EQ(guion.De(ui::Clase::Modal).at(0).titulo, titulo);
        ultimas = c.filas;
    }
    ui::Guion guion;
    // A text that finds nothing: the notice is accepted, and the rows must stay as the last
    // successful search left them.
    guion.Modal(Pedir(inexistente, 0)).Aceptar();
    buscar();
    EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Sin registros a visualizar"));
    EXPECT_EQ(filas(), ultimas);
}

void EscribirRechazadoEnCelda(grid::Grilla& g, int fila, int col, const QString& texto) {
    ClicEnCelda(g, fila, col);
    Teclear(texto);
    Tecla(Qt::Key_Return);
    // Refused means the editor is still open after Enter; Escape then drops the typed text and
    // must close it.
    EXPECT_TRUE(g.IsEditing()) << "the cell took " << texto.toStdString();
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(g.IsEditing());
}

namespace {

// The entry picked in the cell's list as ElegirEnCelda says; a choice that
// waits in the editor is accepted with Enter (`aceptar`: whenever the cell
// is still open; otherwise only while the list's editor has the focus, so
// that a cell that refused the choice is not asked twice). Whether the cell
// took it is the caller's to see.
void ElegirConLasTeclas(grid::Grilla& g, int fila, int col, const QString& texto, bool aceptar) {
    ClicEnCelda(g, fila, col);
    Tecla(Qt::Key_F2);  // the cell's editor, its list closed
    auto* lista = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(lista, nullptr);
    // The list's order is taken as the order of its entries, so Home and then `indice` presses of
    // Down reach the entry.
    const int indice = lista->findText(texto);
    ASSERT_GE(indice, 0) << texto.toStdString();
    Tecla(Qt::Key_Down, Qt::AltModifier);  // drops the list down
    // Alt+Down must have moved the focus into the dropped list; otherwise the arrow keys would
    // move within the closed combo box.
    ASSERT_EQ(QApplication::focusWidget(), lista->view());
    Tecla(Qt::Key_Home);
    for (int i = 0; i < indice; ++i) Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Return);  // the choice closes the list
    // A list whose choice waits for the cell to be accepted.
    if (g.IsEditing() && (aceptar || QApplication::focusWidget() == lista)) Tecla(Qt::Key_Return);
}

}  // namespace

void ElegirRechazadoEnCelda(grid::Grilla& g, int fila, int col, const QString& texto) {
    // `aceptar` is false so that a cell that refused the choice is not sent a second Enter.
    ElegirConLasTeclas(g, fila, col, texto, false);
    EXPECT_TRUE(g.IsEditing()) << "the cell took " << texto.toStdString();
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(g.IsEditing());
    ListaCerrada(&g);
}

bool EscribirOSoltarEnCelda(grid::Grilla& g, int fila, int col, const QString& texto) {
    // Unlike `EscribirRechazadoEnCelda`, a refusal does not fail the test: the caller learns of it
    // from the result, with the edit cancelled.
    ClicEnCelda(g, fila, col);
    Teclear(texto);
    Tecla(Qt::Key_Return);
    if (!g.IsEditing()) return true;
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(g.IsEditing());
    return false;
}

bool ElegirOSoltarEnCelda(grid::Grilla& g, int fila, int col, const QString& texto) {
    ElegirConLasTeclas(g, fila, col, texto, false);
    // Taken means the editor closed on its own after the choice; otherwise Escape cancels it.
    const bool tomada = !g.IsEditing();
    if (!tomada) Tecla(Qt::Key_Escape);
    EXPECT_FALSE(g.IsEditing());
    ListaCerrada(&g);
    return tomada;
}

void ElegirEnCelda(grid::Grilla& g, int fila, int col, const QString& texto) {
    // With `aceptar` true, a choice still waiting in an open cell gets Enter, and the call waits
    // for the editor to close.
    ElegirConLasTeclas(g, fila, col, texto, true);
    ASSERT_TRUE(QTest::qWaitFor([&g] { return !g.IsEditing(); })) << texto.toStdString();
    ListaCerrada(&g);
}

QStringList FilasComoTexto(grid::Grilla& g, int columnas) {
    QStringList filas;
    for (int f = 1; f <= g.DataRowCount(); ++f) {
        QStringList celdas;
        // Columns 1 to `columnas` of each data row are joined with '|'; row order is the grid's
        // order.
        for (int c = 1; c <= columnas; ++c) celdas << g.CellAt(f, c).Value().ToText();
        filas << celdas.join(QLatin1Char('|'));
    }
    return filas;
}

PanelDePrueba::PanelDePrueba() = default;
PanelDePrueba::~PanelDePrueba() = default;

qolta::PanelIVACompras& PanelDePrueba::Abrir(bool compra) {
    // A second call replaces the earlier panel, which the unique_ptr destroys. The book is set
    // before `show` so that the panel opens as that book.
    panel = std::make_unique<qolta::PanelIVACompras>();
    panel->SetCompra(compra);
    panel->resize(1000, 640);
    panel->show();
    // Keystrokes go to the focused widget, so the window must be active before `RealizarAccion(0)`
    // and any typing.
    EXPECT_TRUE(QTest::qWaitForWindowActive(panel.get()));
    panel->RealizarAccion(0);
    return *panel;
}

QWidget* PanelDePrueba::Foco() const { return panel->focusWidget(); }

void PanelDePrueba::Teclear(const QString& texto) { prueba::Teclear(texto); }

void PanelDePrueba::Tecla(Qt::Key tecla, Qt::KeyboardModifiers mods) { prueba::Tecla(tecla, mods); }

void PanelDePrueba::Reemplazar(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    // One Backspace goes in before the new text, and Tab leaves the box so that its leave handling
    // runs.
    Tecla(Qt::Key_Backspace);
    Teclear(texto);
    Tecla(Qt::Key_Tab);
}

void PanelDePrueba::Poner(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), caja) << "the window does not have the keyboard: leaving the box would run nothing";
    // The text is set directly, not typed. Moving the focus to `txtIVA[13]` is what runs the box's
    // leave handling.
    caja->setText(texto);
    panel->txtIVA[13]->setFocus();
}

void PanelDePrueba::ElegirTipo(const QString& comienzo) {
    // The combo box is focused coming from `txtIVA[11]`, so its focus-in runs as it does when the
    // user tabs into it.
    panel->txtIVA[11]->setFocus();
    panel->cboIvaCompras->setFocus();
    Teclear(comienzo);
}

void PanelDePrueba::ElegirTipoExistente(const QString& comienzo, bool desdeLaLetra) {
    // With `desdeLaLetra` false, the combo box is focused from wherever the focus already is.
    if (desdeLaLetra) panel->txtIVA[11]->setFocus();
    panel->cboIvaCompras->setFocus();
    Teclear(comienzo);
    ASSERT_TRUE(panel->cboIvaCompras->currentText().startsWith(comienzo));
}

QTableView* PanelDePrueba::Vista() const { return panel->grdImporte->findChild<QTableView*>(); }

grid::Grilla& PanelDePrueba::Grilla() const { return *panel->grdImporte; }

void PanelDePrueba::ClicEnCelda(int fila, int col) { prueba::ClicEnCelda(Grilla(), fila, col); }

void PanelDePrueba::EscribirCelda(int fila, int col, const QString& texto) { EscribirEnCelda(Grilla(), fila, col, texto); }

void PanelDePrueba::ElegirEnCelda(int fila, int col, const QString& texto) { prueba::ElegirEnCelda(Grilla(), fila, col, texto); }

com::Variant PanelDePrueba::Valor(int fila, int col) const { return Grilla().CellAt(fila, col).Value(); }

QStringList PanelDePrueba::FilasComoTexto(int columnas) const { return prueba::FilasComoTexto(Grilla(), columnas); }

// Space-separated fields, so that gtest can print a mismatched stored amount row.
std::ostream& operator<<(std::ostream& os, const ImporteGuardado& i) {
    return os << i.importe << " " << i.cuenta.toStdString() << " " << i.ivaInscripto << " " << i.ivaNoInscripto << " "
              << i.tipo.toStdString() << " " << i.factura;
}

std::ostream& operator<<(std::ostream& os, const CabeceraGuardada& c) {
    return os << c.tipo << " " << c.fecha.toString(Qt::ISODate).toStdString() << " " << c.numero.toStdString() << " "
              << c.contraparte << " " << c.impuestoInterno << " " << c.cuentaInterno.toStdString() << " " << c.ivaPercepcion
              << " " << c.cuentaPercepcion.toStdString() << " " << c.periodo.toStdString() << " " << c.despacho.toStdString()
              << " " << c.id;
}

void EmpresaEnVentana::ElegirEmpresa(const QString& nombre) {
    // Company 1 gets a database file named after the CUIT that `CuitValido` gives; the other
    // helpers build the same path from the same argument.
    const QString cuit = CuitValido(QStringLiteral("3071234567"));
    Empresa(1, nombre, cuit, cuit + QStringLiteral(".mdb"));
    Elegir(1);
}

void EmpresaEnVentana::ElegirEmpresaConComaDecimal() {
    // The separators are set before the company is chosen, so the windows opened next read amounts
    // with a decimal comma.
    loc::SetDecimalSeparator(QStringLiteral(","));
    loc::SetThousandsSeparator(QStringLiteral("."));
    ElegirEmpresa();
}

void EmpresaEnVentana::PosicionDeLaEmpresa(int posicion, double inscripto, double noInscripto) {
    {
        auto cn = AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
        cn->Execute(QStringLiteral("UPDATE Empresas SET PosicionIVA=%1,TasaIVAInscr=%2,TasaIVANoInscr=%3 WHERE IdEmpresa=1")
                        .arg(posicion)
                        .arg(inscripto)
                        .arg(noInscripto));
    }
    ui::Ventana<qolta::frmPrincipal>::Instancia().ReleerEmpresaActual();
    ASSERT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().PosicionIVA(), posicion);
}

namespace {
// Set by CorrerEnMontajePropio for its child alone.
constexpr char kMontajePropio[] = "QOLTA_PRUEBA_EN_MONTAJE_PROPIO";
}  // namespace

bool EmpresaEnVentana::EmpresaEnDiscoLleno() {
    // Runs only in the child that `CorrerEnMontajePropio` starts; anywhere else it returns false
    // and mounts nothing.
    if (qgetenv(kMontajePropio) != "1") return false;
    const QString bases = carpeta.Ruta(QStringLiteral("prog/bases"));
    ado::Connection& cn = qolta::adocntEmpresaActual();
    // The company's connection is closed so that its database can be copied and then reopened on
    // the new mount.
    cn.Close();
    QMap<QString, QByteArray> archivos;
    // Every file is held in memory, because the tmpfs mounted over the folder hides the files that
    // were there.
    for (const QString& nombre : QDir(bases).entryList(QDir::Files)) {
        QFile f(QDir(bases).filePath(nombre));
        if (f.open(QIODevice::ReadOnly)) archivos.insert(nombre, f.readAll());
    }
    // The mount is 2048 KiB, so the copied bases plus the filler reach its limit.
    const bool montado = ::mount("tmpfs", QFile::encodeName(bases).constData(), "tmpfs", 0, "size=2048k") == 0;
    if (montado) {
        for (auto it = archivos.cbegin(); it != archivos.cend(); ++it) {
            QFile f(QDir(bases).filePath(it.key()));
            if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size()) return false;
        }
    }
    // Reopened whether or not the mount succeeded, so a false result still leaves the company
    // usable on its own disk.
    cn.Open();
    if (!montado) return false;
    montado_ = bases;
    relleno_ = QDir(bases).filePath(QStringLiteral("relleno"));
    QFile relleno(relleno_);
    if (!relleno.open(QIODevice::WriteOnly)) return false;
    // Blocks of 4096 bytes fill most of the space, then single bytes take what is left, until a
    // write or a flush falls short.
    for (const qint64 bloque : {qint64(4096), qint64(1)}) {
        const QByteArray bytes(bloque, 'x');
        while (relleno.write(bytes) == bloque && relleno.flush()) {
        }
    }
    return true;
}

// Removing the filler gives its space back, so later saves on the mount can succeed.
void EmpresaEnVentana::LiberarDisco() { QFile::remove(relleno_); }

EmpresaEnVentana::~EmpresaEnVentana() {
    // Detached even while a file on it is still open, so that the test's
    // folder can go.
    if (!montado_.isEmpty()) ::umount2(QFile::encodeName(montado_).constData(), MNT_DETACH);
}

void CorrerEnMontajePropio(const QString& filtro) {
    // The test binary is run again under `unshare -rm`, in its own user and mount namespace, so
    // that the child may mount tmpfs.
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QLatin1String(kMontajePropio), QStringLiteral("1"));
    hijo.setProcessEnvironment(entorno);
    // Disabled tests are also run, so the filter can name tests that are disabled in an ordinary
    // run.
    hijo.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QCoreApplication::applicationFilePath(),
                                           QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + filtro});
    ASSERT_TRUE(hijo.waitForFinished(120000));
    const QString salida = QString::fromUtf8(hijo.readAll());
    // Output starting with "unshare:" means the namespace could not be made; a SKIPPED child could
    // not mount. Either way the test is skipped instead of failed.
    if (salida.startsWith(QLatin1String("unshare:")) || salida.contains(QLatin1String("[  SKIPPED ]")))
        GTEST_SKIP() << "no mount namespace here: " << salida.toStdString();
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << salida.toStdString();
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    // A filter that matched no test would pass silently; this makes it a failure.
    EXPECT_FALSE(salida.contains(QLatin1String("[==========] 0 tests"))) << salida.toStdString();
}

void EmpresaEnVentana::Ejecutar(const QString& jet) { qolta::adocntEmpresaActual().Execute(jet); }

void EmpresaEnVentana::EnOtroEscritorio(const QString& jet) {
    // A connection separate from the company's own, on the same database file.
    AbrirBase(Base(CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb")))->Execute(jet);
}

std::shared_ptr<void> EmpresaEnVentana::OtroEscritorioEscribiendo() {
    struct Escritura {
        std::unique_ptr<ado::Connection> otro;
        int espera = qolta::adocntEmpresaActual().CommandTimeout();
        ~Escritura() {
            otro->RollbackTrans();
            qolta::adocntEmpresaActual().SetCommandTimeout(espera);
        }
    };
    // The result keeps the transaction and its lock alive. Releasing it rolls the write back and
    // restores the company connection's timeout.
    auto escritura = std::make_shared<Escritura>();
    escritura->otro = AbrirBase(Base(CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb")));
    escritura->otro->BeginTrans();
    // A statement that writes, even nothing, takes the file's write lock.
    escritura->otro->Execute(QStringLiteral("UPDATE Tasas SET Descripcion = Descripcion WHERE 1 = 0"));
    // The company connection's command timeout is set to 0 while the other connection holds the
    // lock.
    qolta::adocntEmpresaActual().SetCommandTimeout(0);
    return escritura;
}

std::shared_ptr<void> EmpresaEnVentana::Hacer(CondicionDeOficina condicion, QString* porQueNo) {
    if (condicion == CondicionDeOficina::OtroPrograma) return OtroEscritorioEscribiendo();
    // The returned object keeps the folder without write access while it lives.
    auto sin = std::make_shared<CarpetaSinEscritura>(carpeta.Ruta(QStringLiteral("prog/bases")),
                                                     condicion == CondicionDeOficina::SinPermiso ? CarpetaSinEscritura::Modo::SinPermiso
                                                                                        : CarpetaSinEscritura::Modo::SoloLectura);
    // A non-empty `PorQueNo` means the condition could not be set up. The reason goes to
    // `porQueNo`, which must then be non-null, and the result is null.
    if (sin->PorQueNo().isEmpty()) return sin;
    *porQueNo = sin->PorQueNo();
    return nullptr;
}

const char* NombreDe(CondicionDeOficina condicion) {
    // Indexed by the enumerator's value, so this order must follow the enum's.
    static const char* const nombres[] = {"SinPermiso", "SoloLectura", "OtroPrograma"};
    return nombres[int(condicion)];
}

void EmpresaEnVentana::ComprobarAviso(const ui::Guion& guion, CondicionDeOficina condicion) {
    ASSERT_EQ(guion.Mostrados().size(), 1u);
    const QString& texto = guion.Ultimo().texto;
    const QString bases = carpeta.Ruta(QStringLiteral("prog/bases"));
    // Every condition's notice must name the company database's full path.
    EXPECT_TRUE(texto.contains(Base(CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb")))) << texto.toStdString();
    switch (condicion) {
        case CondicionDeOficina::SinPermiso:
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Sin permiso de escritura"));
            EXPECT_TRUE(texto.contains(QStringLiteral("no tiene permiso de escritura en la carpeta '%1'").arg(bases))) << texto.toStdString();
            break;
        case CondicionDeOficina::SoloLectura:
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Sin permiso de escritura"));
            EXPECT_TRUE(texto.contains(QStringLiteral("la carpeta '%1' es de sólo lectura").arg(bases))) << texto.toStdString();
            break;
        case CondicionDeOficina::OtroPrograma:
            EXPECT_EQ(guion.Ultimo().titulo, QStringLiteral("Empresa en uso"));
            EXPECT_TRUE(texto.startsWith(QStringLiteral("Otro programa está usando la empresa Empresa de Prueba SA.")))
                << texto.toStdString();
            break;
    }
    // Whatever the condition, the notice must not be worded as an unexpected error.
    EXPECT_FALSE(texto.contains(QStringLiteral("inesperado"), Qt::CaseInsensitive)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("servicio t"), Qt::CaseInsensitive)) << texto.toStdString();
}

void EmpresaEnVentana::Sembrar(const char* columnas, std::initializer_list<const char*> filas) {
    for (const char* valores : filas)
        Ejecutar(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QString::fromUtf8(columnas), QString::fromUtf8(valores)));
}

qolta::VentanaIVA& EmpresaEnVentana::AbrirLibro(bool compras, int item) {
    // The toolbar buttons used here are 4 for the purchase book and 3 for the sales book.
    ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(compras ? 4 : 3);
    qolta::VentanaIVA* v = compras ? static_cast<qolta::VentanaIVA*>(ui::Ventana<qolta::frmIvaCompras>::SiCargada())
                                   : static_cast<qolta::VentanaIVA*>(ui::Ventana<qolta::frmIVAVentas>::SiCargada());
    EXPECT_NE(v, nullptr);
    v->lstbar_ItemClick(item);
    return *v;
}

void EmpresaEnVentana::CerrarVentanasIVA() {
    ui::Ventana<qolta::frmIvaCompras>::Descargar();
    ui::Ventana<qolta::frmIVAVentas>::Descargar();
    ui::Ventana<qolta::frmBuscarDesc>::Descargar();
}

std::vector<ImporteGuardado> EmpresaEnVentana::Importes(bool compra) {
    ado::Recordset rs;
    // Stored rows are read in id order, so the vector follows the order of insertion.
    rs.Open(compra ? QStringLiteral("SELECT Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaCompra "
                                    "FROM ImportesCompras ORDER BY IdImporteCompra")
                   : QStringLiteral("SELECT Importe,IdImputacion,ValorIvaInscr,ValorIvaNoInscr,TipoImporte,IdFacturaVenta "
                                    "FROM ImportesVentas ORDER BY IdImporteVenta"),
            qolta::adocntEmpresaActual());
    std::vector<ImporteGuardado> filas;
    for (; !rs.Eof(); rs.MoveNext())
        filas.push_back({rs(0).Value().CDbl(), rs(1).Value().ToText(), rs(2).Value().CDbl(), rs(3).Value().CDbl(),
                         rs(4).Value().ToText(), rs(5).Value().CLng()});
    return filas;
}

void PanelEnVentana::TearDown() {
    // The panel is destroyed before the base teardown runs.
    panel.reset();
    VentanaEmpresas::TearDown();
}

std::vector<CabeceraGuardada> EmpresaEnVentana::Cabeceras(bool compra) {
    ado::Recordset rs;
    // The sales query puts '' in the dispatch column, so both books give the same eleven columns
    // in the same order.
    rs.Open(compra ? QStringLiteral("SELECT IdComprobante,Fecha,NroComprobante,IdProveedor,ImpuestoInterno,IdImpInterno,"
                                    "IvaPercepcion,IdImpIvaPercepcion,Periodo,NroDespachoImportacion,IdFacturaCompra "
                                    "FROM FacturasCompras ORDER BY IdFacturaCompra")
                   : QStringLiteral("SELECT IdComprobante,Fecha,NroComprobante,IdCliente,ImpuestoInterno,IdImpInterno,"
                                    "IvaPercepcion,IdImpIvaPercepcion,Periodo,'',IdFacturaVenta "
                                    "FROM FacturasVentas ORDER BY IdFacturaVenta"),
            qolta::adocntEmpresaActual());
    // A null amount field reads as 0, so a header stored without an internal tax or perception
    // compares as 0.
    const auto numero = [&rs](int campo) { return rs(campo).Value().IsNull() ? 0.0 : rs(campo).Value().CDbl(); };
    std::vector<CabeceraGuardada> filas;
    for (; !rs.Eof(); rs.MoveNext())
        filas.push_back({rs(0).Value().CLng(), rs(1).Value().CDate().Date(), rs(2).Value().ToText(), rs(3).Value().CLng(), numero(4),
                         rs(5).Value().ToText(), numero(6), rs(7).Value().ToText(), rs(8).Value().ToText(), rs(9).Value().ToText(),
                         rs(10).Value().CLng()});
    return filas;
}

}  // namespace prueba
