#pragma once
// A company database made from the template in a temporary folder and opened
// as the program's company connection for the length of one test.

#include "ado/connection.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace prueba {

class EmpresaDePrueba : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement on the company connection.
    void Ejecutar(const QString& jet);
    // Closes the company connection (no company open).
    void CerrarEmpresa();

    Carpeta carpeta;
};

}  // namespace prueba
