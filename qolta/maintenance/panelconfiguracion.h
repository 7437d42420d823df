#pragma once
// "PanelConfiguracion": the maintenance panel. The database location, the
// backup of every database (or of one company's) into a dated folder and
// their restore, compaction of the company database and the way into the
// deletion of a period's vouchers.
//
// The database folder is the master database's folder; the company databases
// lie in its "bases" subfolder. After a location change the box shows the
// chosen file, but the panel goes on working on the folder it holds: the
// whole system's runs work there, one company's where the program opens that
// company (the location in force until the next start, shell/variables.h).
//
// A run (backup or restore) closes both process-wide connections and opens
// them again at its end, whatever its outcome. While it runs the panel's
// controls are disabled and its window refuses to close. A file that fails
// does not stop the run, and the final message names every file that failed.
// A restore writes only plain names ending ".mdb.zip", each through a
// complete temporary file renamed over the old one together with the old
// one's journal (respaldo.h), and only into the database folder or its
// "bases" subfolder, both made when missing. A backup folder is written under
// a name that says it is unfinished and renamed when its run ends; a restore
// from a folder under that name is refused. A restore with no backup file
// listed says that no backup folder is chosen, and asks nothing. Two listed
// backups that would restore into one database are refused before anything
// is asked.
//
// "Una única empresa" names, lists and acts on one company: the one of the
// CUIT combo, whose item keeps the company's code. Choosing the type fills
// the combo again (companies made since the window opened are there) and
// chooses the current company. Every listing reads the company's record: a
// backup lists the company's database file as the program opens it (the
// company folder in force and the record's file name), a restore the backup
// files named after that file (letter case aside). As a run starts the
// record is read again, and again inside the run once the company's file is
// held (for a backup, as open; for a restore, for this program alone): a
// company that is gone, or whose code now names another company (its CUIT
// and its file both other than listed), is refused naming the change,
// nothing is touched and the CUIT list is read again; otherwise the backup
// copies, and the restore replaces, exactly the file the record names now,
// and the restore's message says which.

#include "shell/maestroempresas.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace grid {
class Grilla;
}
namespace ui {
class DirListBox;
class DriveListBox;
}  // namespace ui

namespace qolta {

class PanelConfiguracion : public QWidget {
    Q_OBJECT
public:
    explicit PanelConfiguracion(QWidget* parent = nullptr);

    // Toolbar buttons: 2 compact, 3 delete vouchers, 4 help, 5 exit.
    enum BotonBarra { kCompactar = 2, kEliminar = 3, kAyuda = 4, kSalir = 5 };
    // The panel's buttons: 0 restore, 1 backup, 5 location.
    enum Boton { kRestaurar = 0, kRespaldar = 1, kUbicacion = 5 };
    // Mode options: 0 restore, 1 backup.
    enum Modo { kModoRestaurar = 0, kModoRespaldar = 1 };
    // Type combo items.
    enum Tipo { kSinTipo = 0, kTodoElSistema = 1, kUnaEmpresa = 2 };

    void tlbConfiguracion_ButtonClick(int indice);
    void btnConfiguracion_Click(int indice);
    void optConfiguracion_Click(int indice);
    void cboConfiguracion_Click(int indice);
    void dirConfiguracion_Change();

    // The folder the panel works on (the master database's).
    QString CarpetaBaseDatos() const { return carpetaDatos_; }
    // True while a backup or restore run is under way.
    bool EnCurso() const { return enCurso_; }

    // The grid's data columns.
    enum Columna { kColMarca = 1, kColNombre = 2, kColTamano = 3, kColFecha = 4, kColRuta = 5 };

    QToolBar* tlbConfiguracion;
    QAction* botonesBarra[kSalir + 1] = {};
    QGroupBox* fraConfiguracion[4] = {};
    QLabel* lblConfiguracion[5] = {};
    QLineEdit* txtConfiguracion;
    QComboBox* cboConfiguracion[2] = {};
    QRadioButton* optConfiguracion[2] = {};
    ui::DriveListBox* drvConfiguracion;
    ui::DirListBox* dirConfiguracion;
    QPlainTextEdit* txtInstrucciones[2] = {};
    grid::Grilla* grdConfiguracion;
    // 0 "Restaurar", 1 "Respal&dar", 5 the location button; others unused.
    QPushButton* btnConfiguracion[6] = {};
    QProgressBar* pgbConfiguracion;
    QStatusBar* staConfiguracion;

signals:
    // Toolbar "Salir": the host unloads.
    void Salir();

private:
    int ModoSeleccionado() const;
    void ElegirModo(int modo);
    void OcultarEmpresa(bool oculta);
    void VaciarGrilla();
    void ListarSegunTipo();
    // One row per file of the folders whose name passes the filter; false,
    // the user told, when a folder's contents cannot be read.
    bool Listar(const QStringList& carpetas, const std::function<bool(const QString& nombre)>& pasa);
    void LlenarNombreArchivos();
    void LlenarNombreArchivosEmpresa();
    void LlenarNombreBasesDeDatos();
    void LlenarNombreBDEmpresa();
    // The named company's database file, alone in the list.
    void ListarBaseDeEmpresa();
    // Fills the CUIT combo again from the master database and chooses the
    // company of that code; when it is not there, the one chosen before, else
    // the first. The combo's click is not raised.
    void LlenarCuits(std::int32_t codigo);
    // The code the CUIT combo's chosen item keeps; 0 when none.
    std::int32_t CodigoElegido() const;
    // Names the company the CUIT combo has chosen, as its record is now.
    void NombrarEmpresaElegida();
    // As a run starts: the named company's record read again and named; when
    // it is gone the user is told, the list emptied, and the answer is false.
    bool ReleerEmpresa();
    // Inside a run's step, with the listed file held: the named company's
    // record is still that company's (CondicionEmpresaLeida) and names that
    // file; the panel then names the record as it is now.
    bool EmpresaSigue(const QString& ruta);
    // A run refused because EmpresaSigue was false: the change is named,
    // nothing is touched and the list is read again.
    void AvisarEmpresaCambiada();
    // Where a restore writes a listed backup file; "" when nowhere.
    QString DestinoDe(const QString& nombre) const;
    void CambiarUbicacion();
    void CompactarBDEmpresa();
    void AbrirEliminacionComprobantes();
    bool HayEmpresa();

    // The runs (panelconfiguracion_respaldo.cpp).
    void RealizarRespaldo();
    void RestaurarDatos();
    bool RespaldoValido();
    // Disables (or enables again) every control a user could act on.
    void Bloquear(bool bloquear);
    // The rows' names and full paths, in grid order.
    struct Archivo {
        QString nombre, ruta;
    };
    QList<Archivo> Archivos();
    QStringList RutasListadas();
    // Each file in turn under the progress bar, the event loop let run
    // before each; the names of those `procesar` said failed.
    QStringList Recorrer(const QList<Archivo>& archivos, const std::function<bool(const Archivo&)>& procesar);

    QString carpetaDatos_;
    bool enCurso_ = false;
    // The company "Una única empresa" names and lists.
    std::optional<RegistroEmpresa> empresa_;
};

// The name of a backup folder for a run at that moment: "QOLTA-yyyymmdd-HHmm".
QString NombreCarpetaRespaldo(const class QDateTime& momento);
// Where a restore may write a backup file: the master database's backup
// ("empresas.mdb.zip", exactly) into the database folder, any other plain name
// ending ".mdb.zip" (any case) into "bases", as the name less ".zip" with
// ".mdb" as the program writes it: the letter case of the ending says nothing
// where backups come from, and "X.MDB.ZIP" is the backup of "X.mdb". ""
// for any other name (a folder part, NUL, "..", another ending).
QString DestinoDeRestauracion(const QString& carpetaDatos, const QString& nombre);
// A folder and a name joined with exactly one separator, as a local path.
QString UnirRuta(const QString& carpeta, const QString& nombre);

}  // namespace qolta
