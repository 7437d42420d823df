#pragma once
// Before the company schema steps run on a database just opened: which of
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
    bool version20 = true;       // tpo_documento, NroDespachoImportacion
    bool nroComprobante = true;  // the sales voucher number at 18 characters
};
PasosPendientes PasosPendientesEmpresa(ado::Connection& cn);

}  // namespace qolta
