#pragma once
// The book tests' company, current in the main window, with the vouchers of
// its open period written straight through SQLite; the run ends when it
// cannot be made. For the benchmarks of the book's printout and preview.

#include "qolta/books/libro_prueba.h"
#include "sembrado.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

class EmpresaDelLibro : public prueba::LibroIva {
public:
    explicit EmpresaDelLibro(int comprobantes) {
        SetUp();
        if (::testing::Test::HasFatalFailure()) Fallar("no company");
        const QString error =
            SembrarComprasDeMarzo(Base(prueba::CuitValido(QStringLiteral("3071234567")) + QStringLiteral(".mdb")), comprobantes);
        if (!error.isEmpty()) Fallar(qPrintable(error));
    }
    ~EmpresaDelLibro() override { TearDown(); }

private:
    [[noreturn]] static void Fallar(const char* que) {
        std::fprintf(stderr, "the book's company: %s\n", que);
        std::exit(1);
    }
    void TestBody() override {}
};

}  // namespace bench
