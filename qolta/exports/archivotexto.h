#pragma once
// What the tax files have in common: single-byte Windows-1252 text with every
// line ended by CR LF, written through a temporary file so that a failed or
// refused export never leaves half a file behind.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <span>

namespace qolta {

// The Windows-1252 bytes of a text, one byte per character. Nothing when a
// character has no byte in that code page; *noRepresentable then holds the
// first such character (a surrogate pair stays whole). Nothing is replaced or
// dropped: either would shift the fixed columns of a tax file.
std::optional<QByteArray> AWindows1252(const QString& texto, QString* noRepresentable = nullptr);

// A text file that comes into existence only when it is confirmed: lines go to
// a temporary file in the same folder, which replaces the target on Confirmar.
// Destroying or discarding it unconfirmed leaves an earlier file of that name
// as it was. A target that is a symbolic link stays one: the file it leads to
// is replaced.
class ArchivoTexto {
public:
    ArchivoTexto();
    ~ArchivoTexto();
    ArchivoTexto(const ArchivoTexto&) = delete;
    ArchivoTexto& operator=(const ArchivoTexto&) = delete;

    // Starts a new file at ruta ("\" taken as a folder separator), discarding
    // one not yet confirmed. Raises the machine's condition (com/sistema.h)
    // naming the folder when it is missing, and naming the file when it
    // cannot be made there (a read-only disk: PermissionDenied); 70 too for
    // a folder or a file the user may not write at that name.
    void Crear(const QString& ruta);
    bool Abierto() const;
    // Appends the bytes and CR LF. Raises ObjectVariableNotSet when no file is
    // open.
    void EscribirRenglon(const QByteArray& renglon);
    // Puts the file in place and closes it. Raises ObjectVariableNotSet when
    // no file is open, and the machine's condition naming the file when it
    // could not be written (DiskFull, DeviceIOError) or take its name.
    void Confirmar();
    // Confirmar for files that make one whole: every one is written to the
    // disk first, and only then do they take their names, one after the
    // other. A failure at any step leaves every target as it was (those
    // already replaced get their earlier file back) and no file of this run
    // behind. Raises as Confirmar; the files are closed either way.
    static void ConfirmarJuntos(std::span<ArchivoTexto* const> archivos);
    // Closes without touching the target.
    void Descartar();
    const QString& Ruta() const { return ruta_; }

private:
    struct Temporal;
    // Writes what is left to the disk and closes the temporary file; its
    // name. Raises (the temporary then gone) when that fails.
    QString Terminar();

    std::unique_ptr<Temporal> archivo_;
    QString ruta_;
    QString destino_;  // ruta_, or the file a link there leads to
};

// The same conversion for writers that need no culprit character.
std::optional<QByteArray> EnWindows1252(const QString& texto);
// Appends the text's Windows-1252 bytes to the line; false, and the line as
// it was, when a character has no byte in that code page.
bool AgregarEnWindows1252(QByteArray& linea, const QString& texto);

// Lines written to a file as they are made, through an ArchivoTexto, with the
// errors that GuardarArchivoTexto raises, `origen` as their source: 52 for a
// name that cannot be a file, else ArchivoTexto's (the machine's conditions,
// naming the folder or the file).
class ArchivoDeRenglones {
public:
    explicit ArchivoDeRenglones(const QString& origen) : origen_(origen) {}
    void Crear(const QString& ruta);
    // The bytes and CR LF; nothing when the file was not made or was
    // discarded.
    void Escribir(const QByteArray& renglon) {
        if (archivo_.Abierto()) archivo_.EscribirRenglon(renglon);
    }
    void Confirmar();
    // Nothing is written; an earlier file of that name stays as it was.
    void Descartar() { archivo_.Descartar(); }

private:
    ArchivoTexto archivo_;
    QString origen_;
};

// Writes the lines into the file, each followed by CR LF, through a
// temporary file that replaces the old one only when everything was written:
// a failure leaves the old file (or none) in place. No lines give an empty
// file. Raises 52 for a name that cannot be a file, the machine's condition
// naming the folder or the file when it cannot be made or written (76 a
// missing folder, 70 a read-only one, 61 a full disk), and 5 for a line
// with a character that Windows-1252 cannot hold; `origen` is the source of
// those errors.
void GuardarArchivoTexto(const QString& ruta, const QStringList& lineas, const QString& origen);

}  // namespace qolta
