#pragma once
// A company made current in the main window (open period 03-2024) with two
// suppliers, a customer and imputation accounts at every rate of the
// template, and the seeding of voucher headers and amount rows of either
// book. The VAT book and the reports hub are unloaded after each test.

#include "qolta/vouchers/panel_prueba.h"

#include <initializer_list>

namespace prueba {

class LibroEnVentana : public EmpresaEnVentana {
protected:
    void SetUp() override;
    void TearDown() override;

    // A voucher header (id, type, date, number, counterpart, internal tax,
    // VAT perception, period) or amount rows (amount, account, VAT, VAT of an
    // unregistered counterpart, amount type, voucher) of either book.
    void Cabecera(bool compra, const char* valores);
    void FilasDeImportes(bool compra, std::initializer_list<const char*> filas);
    void Compra(const char* valores) { Cabecera(true, valores); }
    void ImportesDeCompra(std::initializer_list<const char*> filas) { FilasDeImportes(true, filas); }
    void Venta(const char* valores) { Cabecera(false, valores); }
    void ImportesDeVenta(std::initializer_list<const char*> filas) { FilasDeImportes(false, filas); }
};

}  // namespace prueba
