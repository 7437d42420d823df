#pragma once
// The VAT book window on a company made current in the main window (open
// period 03-2024), with suppliers, a customer and imputation accounts at
// every rate seeded, and the steps that store voucher headers and amount
// rows of either book.

#include "qolta/vouchers/panel_prueba.h"

#include <QString>
#include <initializer_list>
#include <memory>

namespace qolta {
class frmLibroIva;
}

namespace prueba {

qolta::frmLibroIva& Libro();

class LibroIva : public EmpresaEnVentana {
protected:
    void SetUp() override;
    void TearDown() override;

    // A voucher header (id, type, date, number, counterpart, internal tax,
    // VAT perception, period) or amount rows of the purchase or sales book.
    void Cabecera(bool compra, const char* valores);
    void FilasDeImportes(bool compra, std::initializer_list<const char*> filas);
    void Compra(const char* valores) { Cabecera(true, valores); }
    void ImportesDeCompra(std::initializer_list<const char*> filas) { FilasDeImportes(true, filas); }
    void Venta(const char* valores) { Cabecera(false, valores); }
    void ImportesDeVenta(std::initializer_list<const char*> filas) { FilasDeImportes(false, filas); }

    // The book of a kind as the hub asks for it; no box may appear.
    void Mostrar(int tipo, bool discriminar = false);
    // The listing by imputation account over 03/2024 for that account, its
    // grid filled with the period's purchases as the window fills it.
    void ListadoPorCuenta(const QString& imputacion);
    // Another desk in the middle of a save of the company file, through a
    // connection of its own: while the result lives, every read of the
    // program fails at once (its wait for the file cut to nothing) as a read
    // does that waited its time.
    std::shared_ptr<void> ArchivoBloqueado();
};

}  // namespace prueba
