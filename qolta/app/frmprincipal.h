#pragma once
// The main window: the program's first window. Its load step opens the master
// database and lists the companies; a double click on a company makes it the
// current company and opens its database; the toolbar opens the work windows.
// Every other window reads the current company from the record it fills
// (shell/empresaactual.h) and prints and chooses files through the report
// engine and the common dialog it hosts (shell/servicios.h).

#include "shell/ayudantes.h"
#include "shell/empresaactual.h"
#include "shell/empresaleida.h"
#include "shell/servicios.h"
#include "ui/commondialog.h"
#include "ui/formulario.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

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
namespace com {
class Error;
}

namespace qolta {

class frmPrincipal : public ui::Formulario, public ServiciosPrincipal {
    Q_OBJECT
public:
    frmPrincipal();
    ~frmPrincipal() override;

    // Refills the company grid and highlights the current company's row again.
    // Without companies the grid is emptied and the "Alta de clientes" notice
    // is shown, once for each refill.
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
    // more, and its database is closed. Errors go to the error reporter.
    void ReleerEmpresaActual();
    // After a company's record was changed or deleted, here or from another
    // desk: the current company is read again, then the list.
    void ReleerEmpresas();

    // Opens the master connection on the master database of the settings.
    void ConectarBDEmpresas();
    // Puts back the separators the program found at start.
    void ReestablecerConfiguracion();
    // True when the load step ended the program (the master database could
    // not be opened and the user was told why): nothing is to be shown.
    bool ProgramaTerminado() const { return terminado_; }

    // The controls other windows borrow.
    report::ReportEngine& reporte() override { return *reporte_; }
    ui::CommonDialog& cmdImportar() override { return cmdImportar_; }
    void Mostrar() override { ui::Formulario::Mostrar(); }
    grid::Grilla& grdEmpresas() { return *grdEmpresas_; }

    // Toolbar button by index: 2 companies, 3 sales, 4 purchases, 5 reports,
    // 6 maintenance, 7 exit.
    void tlb_ButtonClick(int indice);
    // Makes the company of the grid's current row the current company.
    void grdEmpresas_DblClick();

    // The company-database steps that run after every company open.
    void ActualizarBaseVersion171();
    void ActualizarBaseVersion20();
    void AmpliarCampoNroComprobante();
    void ActualizarClaveNroComprobante();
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
    // The period the cell showed before the edit being stored.
    QString periodoAntes_;
    void FiltrarTeclaPeriodo(grid::EditKeyPressArgs& args);
    void Reubicar();
    bool LeerEmpresa(std::int32_t codigo, Empresa& empresa);
    void ResaltarFila(int fila, bool resaltada);
    void ResaltarEmpresaActual();
    int FilaDeCodigo(std::int32_t codigo);
    // The row that lists the current company: its code, and its file or its
    // CUIT (another company given its code since is not it); 0 for none.
    int FilaDeEmpresaActual();
    // The company a row shows, as the list read it; nothing for a row the
    // list's read did not give.
    std::optional<EmpresaLeida> EmpresaDeFila(int fila);
    // Whether the company read is the current one (not another company that
    // took its code).
    static bool EsEmpresaActual(const EmpresaLeida& empresa);
    // Tells the windows that work on the current company when it changed
    // (Avisos::EmpresaActualCambiada).
    void AvisarSiCambio(const Empresa& antes);
    bool RelocalizarBaseEmpresas();
    void AvisarClaveIncorrecta();
    void AvisarBaseDanada(const QString& ruta, const com::Error& e);
    void OrdenarCarpetaDeBasesAlIniciar();
    void TerminarPrograma();

    int filaResaltada_ = 0;
    // The companies of the list as its last fill read them, by code: an
    // action on a row checks that the company is still the one shown.
    std::map<std::int32_t, EmpresaLeida> listadas_;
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

}  // namespace qolta
