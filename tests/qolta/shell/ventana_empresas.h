#pragma once
// A program folder of the tests' own (template, master database, company
// folder, the company list template) with the main window loaded on it, and
// the company window opened from it.

#include "ado/connection.h"
#include "ado/recordset.h"
#include "app/frmabmempresa.h"
#include "com/variant.h"
#include "support/fixtures.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace qolta {
class frmPrincipal;
}

namespace prueba {

// Ten digits followed by their check digit.
QString CuitValido(const QString& diezDigitos);

// Writes one of the settings that point the program at its folder and its
// master database.
void GuardarAjuste(const char* clave, const QString& valor);
// The period typed into the main window's list in the row of that company,
// as a user does: the window shown and active, a click on the cell, the
// keys, Enter. On return the edit has ended.
void EscribirPeriodoEnLaLista(qolta::frmPrincipal& p, int codigo, const QString& periodo);
// Closes both databases and forgets the program folder, its settings and the
// number separators a test set: what a test's installation leaves behind.
void OlvidarInstalacion();

class VentanaEmpresas : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A company in the master database, with a file made from the template
    // unless the name is empty.
    void Empresa(int codigo, const QString& nombre, const QString& cuit, const QString& archivo);
    // Loads the main window (acknowledging its notice when there are no
    // companies) and opens the company window on the current company.
    qolta::frmABMEmpresa& Abrir();
    // Makes the company of that code the main window's current one.
    void Elegir(int codigo);

    // Fills every field of the window with a valid company (new state).
    void LlenarValida(qolta::frmABMEmpresa& f, const QString& cuit);

    // A statement of another desk on the master database, through a
    // connection of its own.
    void EnOtroEscritorio(const QString& jet);
    // The master row of the company, by position; empty when there is none.
    std::vector<com::Variant> Fila(int codigo);
    long Contar(const QString& sql);
    QString Base(const QString& nombre) const { return carpeta.Ruta(QStringLiteral("prog/bases/") + nombre); }
    // Every file under the test's folder but the error log, relative to it:
    // the program folder is "prog" inside it, so a path that climbs out of
    // the company folder still lands here.
    QStringList Archivos() const;

    Carpeta carpeta;
};

}  // namespace prueba
