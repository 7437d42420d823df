#pragma once
// The one instance of a window class, reached by its class:
//   ui::Ventana<frmBuscarDesc>::Instancia().SetWindowTitle(...);
//   ui::MostrarModal(ui::Ventana<frmBuscarDesc>::Instancia());
//   QString texto = ui::Ventana<frmBuscarDesc>::Instancia().Descripcion();
// The first use creates the window and runs its load step without showing
// it; hiding keeps it and its state; unloading (close box, Descargar) discards
// it, and the next use creates and loads it afresh. An error in the load step
// reaches the first user and leaves no window behind.

#include "ui/formulario.h"

#include <QPointer>
#include <memory>
#include <type_traits>

namespace ui {

template <class T>
class Ventana {
    static_assert(std::is_base_of_v<Formulario, T>, "a single-instance window is a ui::Formulario");

public:
    static T& Instancia() {
        if (!Cargada()) {
            auto nueva = std::make_unique<T>();
            instancia_ = nueva.get();
            nueva->Cargar();
            instancia_ = nueva.release();
        }
        return *instancia_;
    }
    static bool Cargada() { return instancia_ && !instancia_->Descargada(); }
    // The loaded instance, nullptr when there is none (never loads it).
    static T* SiCargada() { return Cargada() ? instancia_.data() : nullptr; }
    // Unloads the window when loaded; false when it refused.
    static bool Descargar() { return !Cargada() || instancia_->Descargar(); }

private:
    static inline QPointer<T> instancia_;
};

}  // namespace ui
