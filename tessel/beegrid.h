#pragma once
// BeeGrid: fills a grid with the rows of a query run on the caller's
// connection, with the rows of an open recordset, or with a (field, row)
// array as GetRows gives it, and reports an empty result as its own error.
// One object serves one fill; the grid, the connection and the recordset stay
// the caller's. Created by class identifier (kClassId) or by ProgID.
//
//   auto bee = com::CreateObject<tessel::BeeGrid>(tessel::BeeGrid::kClassId);
//   bee->SetGrillaDestino(&grilla);
//   bee->LlenarGrilla(QStringLiteral("SELECT Codigo, Nombre FROM Provincias"), cn);
//
// Field f of row r goes into data row r + 1, data column f + 1 (values
// unchanged: Null stays Null), and the grid's DataRowCount becomes the number
// of rows, so the rows found replace the grid's rows. Rows the grid already
// had are written in place: their looks and the cells no field lands in stay.
// intSaltarColumna = n (n >= 1) leaves data column n untouched and moves
// field n - 1 and every later field one column to the right; the setting
// stays with the object for its later fills.
//
// Errors (com::Error):
//   LlenarGrilla, LlenarGrillaConRecordset: 3709 (closed or unusable
//   connection) returns quietly, the grid as it was; 3265 skips the step that
//   raised it and goes on; any other error leaves with its number and
//   description and the source replaced by the member's name ("LlenarGrilla",
//   "LlenarGrillaConRecordset"), SinRegistros included.
//   LlenarGrillaConMatriz passes every error on unchanged; its own
//   SinRegistros (an Empty argument) has the source "Grilla-LlenarGrillaConMatriz".
//   A target grid never set (or destroyed since) is the object-required
//   error (424), raised by LlenarGrillaConMatriz before it looks at its
//   argument, and so renamed by the two fills that call it.

#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/errors.h"
#include "com/registry.h"
#include "com/variant.h"
#include "grid/grilla.h"

#include <QPointer>
#include <QString>
#include <cstdint>

namespace tessel {

enum LlenarGrillaErr : std::int32_t {
    // The query or the array held no rows. Callers tell an empty result from
    // a failure by this number alone.
    SinRegistros = com::err::vbObjectError + 1512,  // 0x800405E8
};

class BeeGrid : public com::Object {
public:
    inline static const QString kClassId = QStringLiteral("{3B8E51D2-7C04-4A9F-8E21-5D6A0B7C1E01}");
    inline static const QString kProgId = QStringLiteral("Tessel.BeeGrid");

    // The grid the next fill writes into. The object does not own it.
    void SetGrillaDestino(grid::Grilla* grilla);

    // Runs a text only when it is not empty and its first six characters, in
    // any case, are "select" (a blank in front fails); any other text does
    // nothing and raises nothing. No rows: SinRegistros, the grid untouched.
    void LlenarGrilla(const QString& strConsultaSQL, ado::Connection& adocntConexion, std::int16_t intSaltarColumna = 0);

    // The rows from the recordset's current one to its end; the recordset is
    // left at its end, open. At its end already: nothing, no error.
    void LlenarGrillaConRecordset(ado::Recordset& rsRegistros);

    // vntMatrizDatos: a VariantMatrix (field, row) or Empty (SinRegistros).
    // The two fills above hand their rows to it through this virtual call.
    virtual void LlenarGrillaConMatriz(const com::Variant& vntMatrizDatos);

private:
    grid::Grilla& Destino() const;

    QPointer<grid::Grilla> grilla_;
    // Field index from which fields land one column further right; 225 is
    // never reached by any grid of the program.
    std::int16_t saltar_ = 225;
};

}  // namespace tessel
