#pragma once
// The main window: the program's first window. Its load step opens the master
// database and lists the companies; a double click on a company makes it the
// current company and opens its database; the toolbar opens the work windows.
// Every other window reads the current company from here and prints and
// chooses files through the report engine and the common dialog it hosts.

#include "shell/ayudantes.h"
#include "shell/empresaactual.h"
#include "ui/commondialog.h"
#include "ui/formulario.h"

#include <QString>
#include <cstdint>
#include <memory>

class QLabel;
class QStatusBar;
class QToolBar;

namespace grid {
class Grilla;
struct ValidateEditArgs;
struct EditKeyPressArgs;
}
namespace report {
class ReportEngine;
}
namespace ado {
class Connection;
}
namespace com {
class Error;
}

namespace qolta {

class frmPrincipal : public ui::Formulario {
    Q_OBJECT
public:
    frmPrincipal();
    ~frmPrincipal() override;

    // Refills the company grid and highlights the current company's row again.
    // Without companies the grid is emptied and the "Alta de clientes" notice
    // is shown, once until the list has companies again.
    void BuscarEmpresas();

    // The current company; 0 / "" while none is selected.
    std::int32_t CodigoEmpresa() const { return EmpresaActual().codigo; }
    QString RazonSocialEmpresa() const { return EmpresaActual().razonSocial; }
    QString PeriodoEmpresa() const { return EmpresaActual().periodo; }
    QString CuitEmpresa() const { return EmpresaActual().cuit; }
    QString NombreBDEmpresa() const { return EmpresaActual().nombreBD; }
    std::int16_t PosicionIVA() const { return EmpresaActual().posicionIVA; }
    QString CPEmpresa() const { return EmpresaActual().cp; }
    QString DireccionEmpresa() const { return EmpresaActual().direccion; }
    QString TelefonoEmpresa() const { return EmpresaActual().telefono; }

    // Reads the current company's record again (after the company window
    // changed or deleted it): a company whose record is gone is current no
    // more. Errors go to the error reporter.
    void ReleerEmpresaActual();
    // Closes the company connection (a transaction left open is rolled back);
    // one closed already is fine.
    void CerrarConexionEmpresa();
    // Compacts the current company's database through Pelmora: the company
    // connection is closed first and opened again afterwards, also when the
    // compaction failed (which leaves the file as it was); that failure then
    // reaches the caller.
    void CompactarBaseEmpresa();

    // Opens the master connection on the master database of the settings.
    void ConectarBDEmpresas();
    // Opens a closed connection on the company database of that file name in
    // the company folder, under the installation's database password; 53
    // when the file is missing.
    static void AbrirBDEmpresa(ado::Connection& destino, const QString& nombreBD);
    // Puts back the separators the program found at start.
    void ReestablecerConfiguracion();
    // True when the load step ended the program (the master database could
    // not be opened and the user was told why): nothing is to be shown.
    bool ProgramaTerminado() const { return terminado_; }

    // The controls other windows borrow.
    report::ReportEngine& reporte() { return *reporte_; }
    ui::CommonDialog& cmdImportar() { return cmdImportar_; }
    grid::Grilla& grdEmpresas() { return *grdEmpresas_; }

    // Toolbar button by index: 2 companies, 3 sales, 4 purchases, 5 reports,
    // 6 maintenance, 7 exit.
    void tlb_ButtonClick(int indice);
    // Makes the company of the grid's current row the current company.
    void grdEmpresas_DblClick();

signals:
    // The current company became another one (or none), or its name or
    // period changed.
    void EmpresaActualCambiada();

public:
    // The company-database steps that run after every company open.
    void ActualizarBaseVersion171();
    void ActualizarBaseVersion20();
    void AmpliarCampoNroComprobante();
    // Gives every company file its CUIT-based name (run at start).
    void ActualizarAVersion17212();

protected:
    void Load() override;
    void QueryUnload(bool& cancelar) override;
    void Unload(bool& cancelar) override;
    bool KeyDown(QKeyEvent& evento) override;
    bool KeyUp(QKeyEvent& evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    using Empresa = DatosEmpresa;

    QString CiudadDeCodigoPostal(const QString& codigoPostal);
    void GuardarPeriodo();
    void MostrarPeriodoGuardado(int fila, std::int32_t codigo);
    void ValidarPeriodo(grid::ValidateEditArgs& args);
    void FiltrarTeclaPeriodo(grid::EditKeyPressArgs& args);
    void Reubicar();
    bool LeerEmpresa(std::int32_t codigo, Empresa& empresa);
    void ResaltarFila(int fila, bool resaltada);
    void ResaltarEmpresaActual();
    int FilaDeCodigo(std::int32_t codigo);
    // Tells the windows that work on the current company when it changed.
    void AvisarSiCambio(const Empresa& antes);
    bool RelocalizarBaseEmpresas();
    void AvisarClaveIncorrecta();
    void AvisarBaseDanada(const QString& ruta, const com::Error& e);
    void TerminarPrograma();

    int filaResaltada_ = 0;
    bool avisoSinEmpresasDado_ = false;
    bool disenoHecho_ = false;
    bool terminado_ = false;
    TeclaAltAlSoltar teclaAlt_;
    QString decimalGuardado_;
    QString milesGuardado_;

    QToolBar* tlb_;
    QStatusBar* sta_;
    grid::Grilla* grdEmpresas_;
    QLabel* lblVersion_;
    QLabel* imgLogo_;
    QLabel* imgPie_;
    std::unique_ptr<report::ReportEngine> reporte_;
    ui::CommonDialog cmdImportar_;
};

// The main window, the one every other window reads the current company from.
frmPrincipal& Principal();

}  // namespace qolta
