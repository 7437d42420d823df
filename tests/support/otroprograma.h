#pragma once
// Another program on the same folder, in a process of its own: it holds a
// database file open, or for itself, until it is told to let go or killed.

#include <QProcess>
#include <QString>

namespace prueba {

class OtroPrograma {
public:
    OtroPrograma() = default;
    // Ends it, if it still runs, by closing its input.
    ~OtroPrograma();
    OtroPrograma(const OtroPrograma&) = delete;
    OtroPrograma& operator=(const OtroPrograma&) = delete;

    // Starts it with the file open ("abierta") or taken for itself
    // ("exclusiva"); its answer once it holds it: "listo", or "en uso" when
    // the file was refused (it then ends). "" when it failed or went silent.
    QString Tener(const QString& modo, const QString& ruta);
    // It closes the file or lets go; true once it says so.
    bool Soltar();
    // SIGKILL: nothing of it runs any more, nothing is closed; waits for its end.
    void Matar();

private:
    QString Linea();
    QProcess proceso_;
};

// What another program answers when it tries to take that file for itself:
// "listo" or "en uso".
QString IntentoExclusivo(const QString& ruta);

}  // namespace prueba
