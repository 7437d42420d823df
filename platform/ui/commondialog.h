#pragma once
// The common dialog: file open, file save and printer set-up, shaped as the
// program uses its one shared instance:
//   dlg.SetDialogTitle("Base de datos de empresas");
//   dlg.SetFilter("Base de datos Access |*.mdb");
//   dlg.ShowOpen();
//   QString ruta = dlg.FileName();
// It keeps title, filter, default extension and file name from one use to
// the next. A cancelled dialog empties FileName and FileTitle and, with
// CancelError set, raises com::err::CancelError (32755).

#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace ui {

// Flags the program uses.
inline constexpr long cdlOFNOverwritePrompt = 0x2;
inline constexpr long cdlOFNHideReadOnly = 0x4;
inline constexpr long cdlOFNPathMustExist = 0x800;
inline constexpr long cdlOFNFileMustExist = 0x1000;

class CommonDialog {
public:
    CommonDialog();
    ~CommonDialog();
    CommonDialog(const CommonDialog&) = delete;
    CommonDialog& operator=(const CommonDialog&) = delete;

    QString DialogTitle() const { return titulo_; }
    void SetDialogTitle(const QString& titulo) { titulo_ = titulo; }
    // "Description|*.ext;*.ext2|Description|*.ext3"
    QString Filter() const { return filtro_; }
    void SetFilter(const QString& filtro) { filtro_ = filtro; }
    int FilterIndex() const { return indiceFiltro_; }
    void SetFilterIndex(int indice) { indiceFiltro_ = indice; }
    // Added to a chosen name that has no extension (with or without the dot).
    QString DefaultExt() const { return extension_; }
    void SetDefaultExt(const QString& extension) { extension_ = extension; }
    QString InitDir() const { return carpeta_; }
    void SetInitDir(const QString& carpeta) { carpeta_ = carpeta; }
    long Flags() const { return flags_; }
    void SetFlags(long flags) { flags_ = flags; }
    bool CancelError() const { return cancelError_; }
    void SetCancelError(bool activo) { cancelError_ = activo; }

    // The full path of the chosen file; it is offered again at the next use.
    QString FileName() const { return archivo_; }
    void SetFileName(const QString& archivo) { archivo_ = archivo; }
    // The file name proper, without its folder.
    QString FileTitle() const;

    void ShowOpen();
    void ShowSave();
    // Sets up the system printer (see SetImpresoraSistema).
    void ShowPrinter();

private:
    void MostrarArchivo(bool guardar);
    void Cancelado();

    QString titulo_;
    QString filtro_;
    int indiceFiltro_ = 1;
    QString extension_;
    QString carpeta_;
    long flags_ = 0;
    bool cancelError_ = false;
    QString archivo_;
    std::unique_ptr<QPrinter> propia_;
};

// The printer the program prints on, as the printer set-up dialog shows and
// changes it: `actual` gives a printer set up as the printouts go now (its
// printer or file, paper, orientation, copies); `elegir` takes what the user
// accepted, for the printouts that follow. The printer layer registers it;
// until then the dialog keeps a printer of its own.
struct ImpresoraSistema {
    std::function<std::unique_ptr<QPrinter>()> actual;
    std::function<void(const QPrinter&)> elegir;
};
void SetImpresoraSistema(ImpresoraSistema impresora);

}  // namespace ui
