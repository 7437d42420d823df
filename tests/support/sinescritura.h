#pragma once
// A folder that takes no new file while the object lives, made for real: its
// write permission taken away (the test's own thread then checks
// permissions as any user, root included), or the folder mounted again
// read-only over itself, as a disk that turned read-only. Files open in it
// stay open. Undone when the object ends (or by Deshacer).

#include <QString>

namespace prueba {

class CarpetaSinEscritura {
public:
    enum class Modo {
        SinPermiso,  // chmod 0555
        SoloLectura  // a read-only mount; only in a mount namespace of the test's own (CorrerEnMontajePropio)
    };
    CarpetaSinEscritura(const QString& carpeta, Modo modo);
    ~CarpetaSinEscritura();
    CarpetaSinEscritura(const CarpetaSinEscritura&) = delete;
    CarpetaSinEscritura& operator=(const CarpetaSinEscritura&) = delete;

    // Empty when the condition holds; else why it could not be made here.
    const QString& PorQueNo() const { return porQueNo_; }
    void Deshacer();

private:
    QString carpeta_;
    Modo modo_;
    QString porQueNo_;
    bool hecha_ = false;
    int permisos_ = 0;
};

// The name of a mode, for the tables of cases.
const char* NombreDe(CarpetaSinEscritura::Modo modo);

}  // namespace prueba
