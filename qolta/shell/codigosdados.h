#pragma once
// A code names one record for good. The program numbers companies,
// customers, suppliers, voucher types and imputation accounts; the next code
// is one more than the highest code ever given in that table, not the
// highest there now. The file keeps that mark beside the tables (table
// CodigosDados) and raises it itself on every insert or change of code (a
// trigger), whichever program or desk writes. So a code another desk deleted
// is never given again, and a list read before the deletion can never reach
// a record it did not show.

#include <QString>
#include <cstdint>
#include <optional>

namespace ado {
class Connection;
}

namespace qolta {

enum class TablaNumerada { Empresas, Clientes, Proveedores, TiposDeComprobantes, Cuentas };

// One more than the highest code ever given in that table: the larger of
// the kept mark and the highest code there now (a file that could not take
// the mark yet numbers as before). Accounts count their codes made only of
// digits.
std::int64_t CodigoSiguiente(TablaNumerada tabla, ado::Connection& cn);

// An account code made only of digits (blanks around it aside), as a
// number; nothing for "A1", "4.1" or a code of more than 18 digits.
std::optional<qulonglong> CodigoNumerico(const QString& codigo);

// Whether the file on `cn` lacks the mark's table or a trigger of the
// tables it holds (`maestra`: the companies; otherwise the company tables).
bool FaltanCodigosDados(ado::Connection& cn, bool maestra);

// The mark's table and triggers where missing, in one transaction: a file
// found half done (a power cut) is completed, and the mark starts at the
// highest code there. Raises what the file refuses (held, read-only).
void AgregarCodigosDados(ado::Connection& cn, bool maestra);

}  // namespace qolta
