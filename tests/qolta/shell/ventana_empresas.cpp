/*
 * Builds a throwaway program folder for the company-window tests and drives the main and company
 * windows over it. SetUp makes "prog" with its bases and reportes folders, copies the company list
 * report, points the settings and the program folder at it, and creates the master database and
 * the template. Empresa adds master rows and company files. Abrir, Elegir and
 * EscribirPeriodoEnLaLista act through the windows. Contar, Fila and EnOtroEscritorio each open a
 * connection of their own to the master. TearDown unloads the windows before OlvidarInstalacion
 * closes the shared connections and clears what SetUp set.
 */
#include "ventana_empresas.h"

#include "app/frmprincipal.h"
#include "app/registrarventanas.h"
#include "grid/grilla.h"
#include "locale/separadores.h"
#include "settings/settings.h"
#include "shell/esquema.h"
#include "shell/variables.h"
#include "support/teclado.h"
#include "ui/guion.h"
#include "ui/ventana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace prueba {

void GuardarAjuste(const char* clave, const QString& valor) {
    settings::SaveSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QLatin1String(clave), valor);
}

void OlvidarInstalacion() {
    // Each shared connection is closed only when open, so this also runs after a test that never
    // opened one.
    for (ado::Connection* cn : {&qolta::adocntEmpresaActual(), &qolta::adocntEmpresas()})
        if (cn->State() == ado::adStateOpen) cn->Close();
    for (const char* clave : {"CaminoEmpresa", "CaminoCliente", "NombreBDEmpresa"})
        settings::DeleteSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QLatin1String(clave));
    qolta::SetCarpetaPrograma(QString());
    qolta::OlvidarUbicacionEnUso();
    loc::ResetFromSystem();
}

void EscribirPeriodoEnLaLista(qolta::frmPrincipal& p, int codigo, const QString& periodo) {
    grid::Grilla& g = p.grdEmpresas();
    int fila = 1;
    while (fila <= g.DataRowCount() && g.CellAt(fila, 1).Value().ToText() != QString::number(codigo)) ++fila;
    ASSERT_LE(fila, g.DataRowCount()) << "no company " << codigo << " in the main window's list";
    p.Mostrar();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    auto* vista = g.findChild<QTableView*>();
    ASSERT_NE(vista, nullptr);
    // The view's model is 0-based, so grid row fila is model row fila-1; column 3 is the period
    // cell that gets the click.
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(vista->model()->index(fila - 1, 3)).center());
    QCoreApplication::processEvents();
    Teclear(periodo);
    Tecla(Qt::Key_Return);
    // Returns only once the grid has left editing, so the typed period has been taken when the
    // caller goes on.
    ASSERT_TRUE(QTest::qWaitFor([&g] { return !g.IsEditing(); }));
}

QString CuitValido(const QString& diezDigitos) {
    // Check digit: each of the ten digits times its weight, summed, modulo 11; a remainder above 1
    // becomes 11 minus it. Example: "2012345678" sums to 148, 148 % 11 = 5, 11 - 5 = 6, giving
    // "20123456786".
    const int pesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (int i = 0; i < 10; ++i) suma += diezDigitos.at(i).digitValue() * pesos[i];
    int resto = suma % 11;
    if (resto > 1) resto = 11 - resto;
    return diezDigitos + QString::number(resto);
}

// The program folder is "prog" inside the test's folder, so that a path that
// climbs out of the company folder still lands where Archivos() sees it.
void VentanaEmpresas::SetUp() {
    loc::ResetFromSystem();
    qolta::RegistrarVentanas();
    const QString programa = carpeta.Ruta(QStringLiteral("prog"));
    QDir().mkpath(programa + QStringLiteral("/bases"));
    QDir().mkpath(programa + QStringLiteral("/reportes"));
    QFile::copy(QStringLiteral(QOLTA_REPORTES_DIR "/empresas.rep"), programa + QStringLiteral("/reportes/empresas.rep"));
    qolta::SetCarpetaPrograma(programa);
    GuardarAjuste("CaminoEmpresa", programa);
    // The company folder is the bases folder, stored with a trailing backslash; Base() builds
    // company file paths inside it.
    GuardarAjuste("CaminoCliente", programa + QStringLiteral("/bases\\"));
    GuardarAjuste("NombreBDEmpresa", QStringLiteral("empresas.mdb"));
    qolta::esquema::CrearMaestra(programa + QStringLiteral("/empresas.mdb"), QString());
    qolta::esquema::CrearPlantilla(programa + QStringLiteral("/QOLTA.mdb"), QString());
}

void VentanaEmpresas::TearDown() {
    if (ui::Ventana<qolta::frmPrincipal>::Cargada()) {
        ui::Guion salir;
        // Closing the company window refills the main window's list, which
        // says so when it is empty; then the main window asks before it goes.
        if (ui::Ventana<qolta::frmABMEmpresa>::Cargada() && Contar(QStringLiteral("SELECT count(*) FROM Empresas")) == 0)
            salir.Aceptar();
        // The answers are set before anything is unloaded, the company window first, so the
        // prompts raised while unloading find their replies.
        salir.Responder(ui::vbYes);
        ui::Ventana<qolta::frmABMEmpresa>::Descargar();
        ui::Ventana<qolta::frmPrincipal>::Descargar();
    }
    // Deletes deferred by the unloads are carried out here, before OlvidarInstalacion closes the
    // connections.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OlvidarInstalacion();
}

void VentanaEmpresas::Empresa(int codigo, const QString& nombre, const QString& cuit, const QString& archivo) {
    auto cn = AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
    // Positional insert, so it depends on the column order of Empresas; only the name has its
    // quotes doubled, which keeps a name such as D'Amico valid.
    cn->Execute(QStringLiteral("INSERT INTO Empresas VALUES (%1,'%2','Calle 1','5000',21,10.5,3,4,'03-2024','%3','',False,7,9,'','','%4')")
                    .arg(codigo)
                    .arg(QString(nombre).replace(QLatin1Char('\''), QLatin1String("''")), cuit, archivo));
    // The company file is made only when named and not already there, so two companies sharing one
    // file reuse it.
    if (!archivo.isEmpty() && !QFile::exists(Base(archivo))) qolta::esquema::CrearPlantilla(Base(archivo), QString());
}

qolta::frmABMEmpresa& VentanaEmpresas::Abrir() {
    {
        ui::Guion carga;
        // Counted before the main window loads: with no companies its loading shows a notice,
        // which the script accepts; the script's scope ends before the toolbar click.
        const bool sinEmpresas = Contar(QStringLiteral("SELECT count(*) FROM Empresas")) == 0;
        if (sinEmpresas) carga.Aceptar();
        ui::Ventana<qolta::frmPrincipal>::Instancia();
    }
    // Toolbar button 2 opens the company window; SiCargada then gives null if it did not load.
    ui::Ventana<qolta::frmPrincipal>::Instancia().tlb_ButtonClick(2);
    auto* f = ui::Ventana<qolta::frmABMEmpresa>::SiCargada();
    EXPECT_NE(f, nullptr);
    QCoreApplication::processEvents();
    return *f;
}

void VentanaEmpresas::Elegir(int codigo) {
    qolta::frmPrincipal& p = ui::Ventana<qolta::frmPrincipal>::Instancia();
    for (int fila = 1; fila <= p.grdEmpresas().DataRowCount(); ++fila) {
        if (p.grdEmpresas().CellAt(fila, 1).Value().ToText() == QString::number(codigo)) {
            p.grdEmpresas().SetRow(fila);
            p.grdEmpresas_DblClick();
            return;
        }
    }
    ADD_FAILURE() << "no company " << codigo << " in the main window's grid";
}

void VentanaEmpresas::LlenarValida(qolta::frmABMEmpresa& f, const QString& cuit) {
    f.txtEmpresa[1]->setText(QStringLiteral("D'Amico Hnos. SA"));
    f.txtEmpresa[2]->setText(QStringLiteral("San Martín 120"));
    f.txtEmpresa[3]->setText(QStringLiteral("5000"));
    f.txtEmpresa[4]->setText(QStringLiteral("0351-4221100"));
    f.txtEmpresa[5]->setText(QStringLiteral("info@damico.com.ar"));
    f.txtEmpresa[13]->setText(cuit);
    f.txtEmpresa[9]->setText(QStringLiteral("904-123456-7"));
    f.cboEmpresa[0]->setCurrentIndex(f.cboEmpresa[0]->findText(QStringLiteral("Responsable Inscripto")));
    f.chkEmpresa->setChecked(true);
    f.txtEmpresa[10]->setText(QStringLiteral("21,5"));
    f.txtEmpresa[11]->setText(QStringLiteral("10.5"));
    f.txtEmpresa[12]->setText(QStringLiteral("3"));
    f.txtEmpresa[6]->setText(QStringLiteral("04-2024"));
    f.txtEmpresa[7]->setText(QStringLiteral("0"));
    f.txtEmpresa[8]->setText(QStringLiteral("12"));
}

void VentanaEmpresas::EnOtroEscritorio(const QString& jet) { AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")))->Execute(jet); }

std::vector<com::Variant> VentanaEmpresas::Fila(int codigo) {
    auto cn = AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM Empresas WHERE IdEmpresa=%1").arg(codigo), *cn);
    std::vector<com::Variant> fila;
    // No matching company gives an empty vector rather than a failure.
    if (rs.Eof()) return fila;
    for (int i = 0; i < rs.Fields().Count(); ++i) fila.push_back(rs(i).Value());
    return fila;
}

long VentanaEmpresas::Contar(const QString& sql) {
    auto cn = AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
    ado::Recordset rs;
    rs.Open(sql, *cn);
    return rs(0).Value().CLng();
}

QStringList VentanaEmpresas::Archivos() const {
    QStringList archivos;
    // Hidden files are listed too; each path is made relative by cutting off the root's length.
    QDirIterator it(carpeta.Raiz(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        if (!ruta.endsWith(QLatin1String("Error.log"))) archivos << ruta.mid(carpeta.Raiz().size());
    }
    archivos.sort();
    return archivos;
}

}  // namespace prueba
