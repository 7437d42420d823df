#pragma once
// "Informe de Compras y Ventas": the five CITI RG 3685 files of the current
// company for one period (header, sales vouchers and rates, purchase vouchers
// and rates) written into the folder chosen in the window. Before the files,
// customers and suppliers with missing identity data are listed in
// frmDatosCompletos for the user to complete. One instance, reached through
// ui::Ventana<frmExportCiti>; the reports hub sets the period and shows it
// modally.
//
// The period must read "mm-aaaa". A run whose writers refuse lines writes
// none of the five files (an earlier file of that name stays), lists each
// refused line in the warnings list and tells in a notice which file, line,
// voucher and field the first one is and what to correct.

#include "shell/empresaleida.h"
#include "ui/formulario.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolBar;

namespace ui {
class DirListBox;
class DriveListBox;
}  // namespace ui

namespace qolta {

class TiposDeComprobantesAFIP;
struct ProblemaCITI;

class frmExportCiti : public ui::Formulario {
    Q_OBJECT
public:
    frmExportCiti();
    ~frmExportCiti() override;

    // Puts the period text ("mm-aaaa") into the period box.
    void PeriodoVentas(const QString& periodo);

    // Toolbar buttons: 2 "Exportar" starts the run, any other closes.
    void tlb_ButtonClick(int indice);

    // The path prefix of the five files: the open folder, "/", the period as
    // "yyyymm", "_" and the company's CUIT (during a run, as the run read it
    // from the master database).
    QString UbicacionArchivos() const;

    QToolBar* tlb = nullptr;
    QLabel* lblExport[1] = {};
    QLineEdit* txtExport[1] = {};
    QGroupBox* fraExport = nullptr;
    ui::DriveListBox* drvExport = nullptr;
    ui::DirListBox* dirExport = nullptr;
    // 0 "Credito Fiscal Computable", 1 "Presentación".
    QGroupBox* fraExportNota[2] = {};
    // 0 "Original", 1 "Rectificativa".
    QRadioButton* opt[2] = {};
    // The sequence of a rectification, "01" to "10".
    QComboBox* cbo = nullptr;
    QCheckBox* chk = nullptr;
    QGroupBox* Frame1 = nullptr;
    QListWidget* lst = nullptr;

protected:
    void Load() override;

private:
    struct Registros;

    void opt_Click(int indice);
    bool DatosCorrectos();
    // The current company as stored now, read for the run: a CUIT corrected
    // from another desk names and heads the files. False, told, when its
    // record is gone or its code names another company.
    bool LeerEmpresaDeLaCorrida();
    // The CUIT the files carry.
    QString Cuit() const;
    bool DatosClientesCompletos();
    bool DatosProveedoresCompletos();
    // The shared check of both: the query, the warning and the completion
    // window; true when no record misses data.
    bool DatosCompletos(bool clientes);
    void GestionarExportacionComprasYVentas();
    void GenerarCabecera();
    // "mm-aaaa" as "yyyymm".
    QString PeriodoAAAAMM() const;
    // The faults of the run's refused lines.
    QList<ProblemaCITI> Problemas() const;

    QAction* botones_[4] = {};
    std::unique_ptr<Registros> registros_;
    std::unique_ptr<TiposDeComprobantesAFIP> tipos_;
    // The company of the run under way; nothing between runs.
    std::optional<EmpresaLeida> empresa_;
};

}  // namespace qolta
