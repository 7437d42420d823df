#pragma once
// The company schema steps that run on a database just opened, and which of
// them still have something to change there.

namespace ado {
class Connection;
}

namespace qolta {

// Which of the company schema steps that run at every selection still have
// something to change in the database open on `cn`: the columns and the table
// from the schema the engine holds, and one read of the voucher type. A step
// whose changes are all there would change nothing, so it need not run. When
// the read fails every step counts as pending (the steps then meet and report
// the failure themselves).
struct PasosPendientes {
    bool version171 = true;      // idtasa, nroagenteret, voucher type 11
    bool version20 = true;       // tpo_documento with its 38 types, idDocumento, NroDespachoImportacion
    bool nroComprobante = true;  // the sales voucher number at 18 characters
    bool claveNumero = true;     // the number key's column and index in both books
    bool clavesFaltantes = true;  // with those there, a voucher without its key
};
PasosPendientes PasosPendientesEmpresa(ado::Connection& cn);

// The first two company steps on the company connection, each whole or not
// at all: its statements run in one transaction, so a power cut or a kill
// leaves the file as it was before the step, and the step runs again at the
// next opening. What a step tolerates (a column or a row that is there) it
// passes over; anything else rolls the step back and reaches the caller.
// Step 1: idtasa, nroagenteret and voucher types 10 and 11 while 11 is missing.
void AplicarPasoVersion171();
// Step 2: the identity-document types (DocumentoID::TablaExistente) and the
// import dispatch number (COMPRAS::AgregarCampoNroDespacho).
void AplicarPasoVersion20();
// The number key of both books (esquema::kClavesDeLibros): the column and its
// index where missing, then the key of every voucher that has none (written
// before the column existed, or by a program that does not keep it).
void AplicarPasoClaveDelNumero();
// The keys of the vouchers that another program wrote without one, in a file
// that has the column and its index. Never waits for another program writing
// to the file and never raises: keys it cannot write now are written at a
// later selection, and the duplicate test finds those vouchers meanwhile.
void EscribirClavesFaltantes(ado::Connection& cn);

}  // namespace qolta
