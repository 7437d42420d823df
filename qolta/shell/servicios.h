#pragma once
// What the windows at the top of the program lend to the windows below them,
// which may not know them: the layer that holds those windows registers here
// how each is reached, before any window below can ask. Asking for one that
// was never registered is error 429 ("cannot create object").

#include <QString>
#include <cstdint>
#include <functional>

namespace ado {
class Recordset;
}
namespace report {
class ReportEngine;
}
namespace ui {
class CommonDialog;
}

namespace qolta {

// The main window's services: the report engine and the common dialog it
// hosts for every window, and showing it.
class ServiciosPrincipal {
public:
    virtual report::ReportEngine& reporte() = 0;
    virtual ui::CommonDialog& cmdImportar() = 0;
    virtual void Mostrar() = 0;

protected:
    ~ServiciosPrincipal() = default;
};

// How the main window is reached: loading it when it is not, as reading any
// property of a window that is not loaded does.
void RegistrarPrincipal(std::function<ServiciosPrincipal&()> acceso);
ServiciosPrincipal& Principal();

// One counterpart's vouchers of a range of periods, as the customer or
// supplier panel found them, for the VAT book window.
struct ComprobantesDeContraparte {
    bool proveedores = false;  // a supplier's purchases; otherwise a customer's sales
    std::int32_t idContraparte = 0;
    QString nombre;
    QString desde;  // "mm-aaaa"
    QString hasta;  // "mm-aaaa"
    ado::Recordset* comprobantes = nullptr;
    ado::Recordset* importes = nullptr;
};

// Shows them in the VAT book window, modal; returns when it closes.
void RegistrarLibroDeContraparte(std::function<void(const ComprobantesDeContraparte&)> mostrar);
void MostrarLibroDeContraparte(const ComprobantesDeContraparte& comprobantes);

}  // namespace qolta
