#pragma once
// "Importar cuentas de imputaciones": copies imputation accounts of one type
// from another client company's database into the current company's. The
// account panel sets the type and shows the window modally.
//
// The right list (destination) holds the current company's own accounts of
// the type, then the accounts moved over (red); the left list (source) the
// chosen company's accounts not moved yet. The company is chosen by its code:
// companies of the same name are listed with their codes. An account moves
// only when no account of the type, stored or moved, has its name (letter
// case and the blanks around aside). "Salir" renumbers moved accounts whose
// code is taken, refuses a name another account already holds, and writes
// them all in one transaction, checks included: each keeps a VAT rate only
// when the current company has one with the same description and
// percentage. Closing the window any other way writes nothing.

#include "ui/formulario.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;

namespace ado {
class Connection;
}
namespace grid {
class Grilla;
}

namespace qolta {

class frmImportCuenta : public ui::Formulario {
    Q_OBJECT
public:
    frmImportCuenta();
    ~frmImportCuenta() override;

    // "Compra" or "Venta", set before the window is shown.
    void TipoDeCuenta(const QString& tipo);
    QString TipoDeCuenta() const { return tipoDeCuenta_; }

    // The lists' data columns: code, name, the rate id, and (hidden, carried
    // with the row) the source rate's description and percentage, by which
    // the rate is found again in the current company, and where the row was
    // read ("company code|account code"), by which a company chosen again
    // lists only the accounts not moved.
    enum Columna { kCodigo = 1, kNombre = 2, kTasa = 3, kTasaDescripcion = 4, kTasaAlicuota = 5, kProcedencia = 6 };
    enum Lista { kDestino = 0, kOrigen = 1 };
    // The frames count the other way: 0 the source, 1 the destination.
    enum Marco { kMarcoOrigen = 0, kMarcoDestino = 1 };
    enum Boton { kTodas = 0, kUna = 1, kQuitarUna = 2, kQuitarTodas = 3 };

    // The company choice, as a click in the company list does. A company
    // gone since the list was read is told, and the list read again.
    void cboImportar_Click();
    // The buttons ">>", ">", "<", "<<".
    void cmdImportar_Click(int indice);
    // "Salir": checks, writes and closes; a refusal keeps the window open.
    void Salir();

    // Rows of the destination list that are the current company's own.
    int CuentasPropias() const { return cuentasPropias_; }

    QToolBar* tlb;
    QAction* btnSalir;
    QGroupBox* fraImportar[2];
    QComboBox* cboImportar;
    QLabel* lblImportar;
    grid::Grilla* grdImportar[2];
    QPushButton* cmdImportar[4];
    QStatusBar* stbarImportar;
    // The status bar's first panel.
    QLabel* staAviso;

protected:
    void Load() override;
    // The lists are filled at the first showing, once the caller has set the
    // type.
    void Paint() override;
    void Unload(bool& cancelar) override;
    bool KeyUp(QKeyEvent& evento) override;

private:
    void LlenarEmpresas();
    void LlenarDestino();
    void ConectarDB(const QString& nombreBd);
    void BuscarCuentas();
    void ImportarCuenta(int fila);
    void QuitarCuentaImportada(int fila);
    bool EsImportada(int fila) const;
    // The first moved row before `antesDe` whose cell in that column is the
    // text, compared as TextoComparable; 0 when none.
    int FilaMovidaCon(int columna, const QString& texto, int antesDe);
    // Inside the save's transaction, showing nothing: renumbers taken codes
    // and gives the first moved row whose name is taken; 0 when none.
    int ValidarCuentasImportadas();
    void GuardarCuentasImportadas(QStringList& sinTasa);
    long long MayorCodigo();

    QString tipoDeCuenta_;
    int cuentasPropias_ = 0;
    // Set by a name refused on "Salir": one cell of a moved account (its code
    // or its name) may then be changed.
    bool edicionHabilitada_ = false;
    std::unique_ptr<ado::Connection> cnOrigen_;
    // The code of the company whose accounts the source list shows.
    std::int32_t empresaOrigen_ = 0;
};

// The refusal of an account name that another account, of either type,
// already holds: the entry finds an account by its name.
void AvisarDescripcionDeCuentaDuplicada(const QString& nombre);

}  // namespace qolta
