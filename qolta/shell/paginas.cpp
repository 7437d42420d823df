/*
 * Breaks only when the block's bottom would reach the floor; the footer, the new page and the
 * header run in that order.
 */
#include "shell/paginas.h"

#include "printer/printer.h"

namespace qolta {

bool SaltarPaginaSiNoCabe(printer::Printer& pr, double alto, double piso, const std::function<void()>& pie,
                          const std::function<void()>& encabezado) {
    if (pr.CurrentY() + alto < piso) return false;
    pie();
    pr.NewPage();
    encabezado();
    return true;
}

}  // namespace qolta
