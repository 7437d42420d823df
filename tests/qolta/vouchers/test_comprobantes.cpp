// The voucher rules: the letter allowed by the two VAT positions, the date
// against the company's open period, duplicate numbers in any period, the
// voucher type lookup and the amount rows as they are stored.
#include "ado/connection.h"
#include "ado/jetsql.h"
#include "ado/motor.h"
#include "ado/recordset.h"
#include "app/frmprincipal.h"
#include "com/error.h"
#include "com/errors.h"
#include "locale/separadores.h"
#include "support/error_de.h"
#include "qolta/shell/ventana_empresas.h"
#include "qolta/vouchers/panel_prueba.h"
#include "shell/consultasql.h"
#include "shell/pasosesquema.h"
#include "shell/variables.h"
#include "ui/guion.h"
#include "ui/ventana.h"
#include "vouchers/comprobantes.h"

#include <sqlite3.h>

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using prueba::ErrorDe;
using Importe = prueba::ImporteGuardado;
using qolta::Comprobantes;

namespace {

// Source expected on the errors DatosComprobanteCorrecto raises itself: the period notice, the
// type mismatch and the duplicate notice. When a database call underneath fails instead, the lower
// layer's source comes through unchanged, as the last test checks.
const QString kFuenteDatos = QStringLiteral("Comprobantes_DatosComprobanteCorrecto");

// Purchase wording: purchases may be dated in earlier months, so only a later date is refused.
// Descriptions are compared exactly, so the \r\n breaks are part of the text.
const QString kPosteriorAlPeriodo = QStringLiteral(
    "La fecha del comprobante es posterior al período\r\n"
    "en que se encuentra la empresa. Cambie la fecha del\r\n"
    "comprobante o el período de la empresa.");
// Sales wording: a sale must fall in the period's own month and year, so a date on either side
// gets this text.
const QString kNoCoincideConElPeriodo = QStringLiteral(
    "La fecha del comprobante no coincide con el período\r\n"
    "en que se encuentra la empresa. Cambie la fecha del\r\n"
    "comprobante o el período de la empresa.");

// Builds a checker for one book; compra picks the purchase or the sales tables. idComprobante is
// the voucher being modified. With 0 the duplicate lookup below still finds the seeded rows, so 0
// acts as a new voucher.
Comprobantes De(bool compra, std::int32_t idComprobante = 0) {
    Comprobantes c;
    c.SetCompra(compra);
    c.SetIdComprobante(idComprobante);
    return c;
}

// What the letter rule showed: nothing for an accepted letter (""), else
// that one notice with the rule's title, icon and button.
void AvisoDeLaLetra(const ui::Guion& guion, const QString& mensaje, const std::string& caso) {
    // An accepted letter must show no box at all. A refusal must show exactly one box, and its
    // size is checked first so that Ultimo is only read when there is a single box.
    if (mensaje.isEmpty()) {
        EXPECT_TRUE(guion.Mostrados().empty()) << caso;
    } else if (guion.Mostrados().size() == 1) {
        const ui::Mostrado& m = guion.Ultimo();
        EXPECT_EQ(m.texto, mensaje) << caso;
        EXPECT_EQ(m.titulo, QStringLiteral("Letra comprobante incorrecta")) << caso;
        EXPECT_EQ(m.icono, ui::vbInformation) << caso;
        EXPECT_EQ(m.botones, ui::vbOKOnly) << caso;
    } else {
        // Zero or several boxes for a refusal is reported with the count rather than compared
        // field by field.
        ADD_FAILURE() << caso << ": " << guion.Mostrados().size() << " boxes";
    }
}

// A company (position 4, open period 03-2024) made current in the main
// window, with vouchers of both books in several periods.
class ReglasComprobantes : public prueba::EmpresaEnVentana {
protected:
    // The checks below take the period from the main window and the rows from the company
    // connection, so both are asserted before any row is seeded.
    void SetUp() override {
        VentanaEmpresas::SetUp();
        ElegirEmpresa();
        ASSERT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().PeriodoEmpresa(), QStringLiteral("03-2024"));
        ASSERT_EQ(qolta::adocntEmpresaActual().State(), ado::adStateOpen);

        // Purchase rows in three periods. Row 13 doubles the apostrophe only to write it as an SQL
        // literal, so the stored number is A0001000'0125. Row 12 is type 66, and row 14 keeps a
        // trailing blank. Dates use the Jet #yyyy/mm/dd# form.
        Sembrar("FacturasCompras (IdFacturaCompra,IdComprobante,Fecha,NroComprobante,IdProveedor,Periodo)",
                {"10,1,#2024/03/05#,'A000100000123',5,'03-2024'",
                 "11,1,#2024/01/20#,'A000100000124',5,'01-2024'",
                 "12,66,#2024/02/10#,'24001IC04000123X',5,'02-2024'",
                 "13,1,#2024/03/06#,'A0001000''0125',5,'03-2024'",
                 // Stored with a blank by an earlier version.
                 "14,1,#2024/03/07#,'A000100000127 ',5,'03-2024'"});
        // Sales rows: 57 is a B voucher for another customer. Rows 58 and 59 are type 8 Z
        // closings, one written in lower case with a dash and no point of sale, the other with
        // point 0002; the duplicate cases lean on that difference.
        Sembrar("FacturasVentas (IdFacturaVenta,IdComprobante,Fecha,NroComprobante,IdCliente,Periodo)",
                {"20,1,#2024/03/01#,'A000200000050',7,'03-2024'",
                 "21,2,#2024/02/14#,'A000200000051',7,'02-2024'",
                 "57,1,#2024/03/09#,'B000200000099',8,'03-2024'",
                 "58,8,#2024/02/28#,'z-000045',7,'02-2024'",
                 "59,8,#2024/03/02#,'Z0002000046',7,'03-2024'"});
    }

    // The company's open period, changed in the master database and read
    // again by the main window.
    void Periodo(const QString& periodo) {
        // Writes the period for company 1 straight into the master database. ReleerEmpresaActual
        // makes the window see it, and the assertion proves it did before any check runs.
        auto cn = prueba::AbrirBase(carpeta.Ruta(QStringLiteral("prog/empresas.mdb")));
        cn->Execute(QStringLiteral("UPDATE Empresas SET Periodo='%1' WHERE IdEmpresa=1").arg(periodo));
        ui::Ventana<qolta::frmPrincipal>::Instancia().ReleerEmpresaActual();
        ASSERT_EQ(ui::Ventana<qolta::frmPrincipal>::Instancia().PeriodoEmpresa(), periodo);
    }
};

// ---- the letter rule -------------------------------------------------------

TEST_F(ReglasComprobantes, LaLetraSegunLasPosicionesDeIVADeLaEmpresaYDeLaContraparte) {
    // The texts are compared exactly, including the blank before \r\n in the two "no son ambos"
    // messages.
    const QString compraSoloB = QStringLiteral(
        "La letra del comprobante ingresada es incorrecta.\r\n"
        "Debido a que el proveedor es responsable inscripto\r\n"
        "y la empresa es monotributista o exenta, la letra\r\n"
        "del comprobante solo puede ser B.");
    const QString compraNoInscripto = QStringLiteral(
        "La letra del comprobante ingresada es incorrecta.\r\n"
        "Debido a que el proveedor es responsable inscripto\r\n"
        "y la empresa es responsable no inscripto, la letra\r\n"
        "del comprobante solo puede ser A.");
    const QString compraInscriptos = QStringLiteral(
        "La letra del comprobante ingresada es incorrecta.\r\n"
        "Debido a que la empresa y el proveedor son responsables inscriptos\r\n"
        "la letra del comprobante solo puede ser A.");
    const QString compraSoloC = QStringLiteral(
        "La letra del comprobante ingresada es incorrecta.\r\n"
        "Debido a que la empresa y el proveedor no son ambos\r\n"
        "responsables inscriptos, la letra del comprobante \r\n"
        "solo puede ser C.");
    const QString ventaInscriptos = QStringLiteral(
        "La letra del comprobante ingresada es incorrecta.\r\n"
        "Debido a que la empresa y el cliente son responsables inscriptos\r\n"
        "la letra del comprobante solo puede ser A.");
    const QString ventaSoloB = QStringLiteral(
        "La letra del comprobante ingresada es incorrecta.\r\n"
        "Debido a que la empresa y el cliente no son ambos\r\n"
        "responsables inscriptos, la letra del comprobante \r\n"
        "solo puede ser B.");
    const QString ventaSoloC = QStringLiteral(
        "La letra del comprobante ingresada es incorrecta.\r\n"
        "Debido a que la empresa no es responsable inscripta\r\n"
        "la letra del comprobante solo puede ser C.");

    // 99 stands for a position that no table names.
    const std::set<int> todas{1, 2, 3, 4, 5, 6, 99};
    // Every position in the set except 4. In the purchase rows, 4 against any other supplier
    // position is what splits A and B from C.
    const std::set<int> noInscriptas{1, 2, 3, 5, 6, 99};
    // One expected row per book. Letters are looked up by contains on the upper-cased input, so
    // "b" is judged as "B".
    struct Regla {
        bool compra;
        std::set<int> empresas, contrapartes;
        QString permitidas;  // upper case; every letter for "any letter"
        QString mensaje;
    };
    // Each book, company and counterpart triple must match exactly one row; the loop asserts this.
    // Worked rows: a company in position 3 buying from a supplier in position 4 may use A or M, so
    // "B" is refused with compraNoInscripto. A company in position 4 selling to a customer in
    // position 3 or 4 may use A, B, E or M.
    const Regla reglas[] = {
        {true, {1, 6}, {4}, QStringLiteral("B"), compraSoloB},
        {true, {1, 6}, noInscriptas, QStringLiteral("C"), compraSoloC},
        {true, {3}, {4}, QStringLiteral("AM"), compraNoInscripto},
        {true, {3}, noInscriptas, QStringLiteral("C"), compraSoloC},
        {true, {4}, {4}, QStringLiteral("ABM"), compraInscriptos},
        {true, {4}, noInscriptas, QStringLiteral("C"), compraSoloC},
        // Any letter the positions allow, but an invoice has no AFIP code for an X.
        {true, {2, 5, 99}, todas, QStringLiteral("ABCEM"),
         QStringLiteral("La letra del comprobante ingresada es incorrecta.\r\n"
                        "El tipo de comprobante Factura solo lleva las letras A, B, C, E o M.")},
        {false, {4}, {3, 4}, QStringLiteral("ABEM"), ventaInscriptos},
        {false, {4}, {1, 2, 5, 6, 99}, QStringLiteral("B"), ventaSoloB},
        {false, {1, 2, 3, 5, 6, 99}, todas, QStringLiteral("C"), ventaSoloC},
    };

    // 2 books × 7 company positions × 7 counterpart positions × 12 letters gives 1176 calls, each
    // with its own script and checker.
    for (const bool compra : {true, false}) {
        for (const int empresa : todas) {
            for (const int contraparte : todas) {
                const Regla* regla = nullptr;
                for (const Regla& r : reglas)
                    if (r.compra == compra && r.empresas.count(empresa) && r.contrapartes.count(contraparte)) {
                        ASSERT_EQ(regla, nullptr) << "two rows of the table for " << empresa << "/" << contraparte;
                        regla = &r;
                    }
                // A pair matching no row, or two rows, stops the test before any call, so the
                // table itself is checked as well.
                ASSERT_NE(regla, nullptr) << "no row of the table for " << empresa << "/" << contraparte;

                // Each letter is put in front of 000900000001. No seeded voucher has that number,
                // so the duplicate check never decides these cases.
                for (const QString& letra : QStringList{"A", "B", "C", "E", "M", "X", "a", "b", "c", "e", "m", "x"}) {
                    const std::string caso = (compra ? "compra" : "venta") + std::string(" empresa ") + std::to_string(empresa) +
                                             " contraparte " + std::to_string(contraparte) + " letra " + letra.toStdString();
                    // Worked case: row "AM" with letter "b" upper-cases to "B", which is not
                    // found, so the call must return false and show the row's message.
                    const bool permitida = regla->permitidas.contains(letra.toUpper());
                    ui::Guion guion;
                    // An answer is queued only for the notice a refusal is expected to show.
                    if (!permitida) guion.Aceptar();
                    Comprobantes c = De(compra);
                    // Type 1 with a date inside the open 03-2024 period, so only the letter can
                    // make the call fail.
                    const bool correcto = c.DatosComprobanteCorrecto(letra + QStringLiteral("000900000001"), 1, empresa, contraparte,
                                                                     QDate(2024, 3, 15), 5);
                    // A refused letter returns false and shows a box, without raising; the period
                    // and duplicate rules instead raise errors.
                    EXPECT_EQ(correcto, permitida) << caso;
                    AvisoDeLaLetra(guion, permitida ? QString() : regla->mensaje, caso);
                }
            }
        }
    }
}

// The positions say which letters may be used; a type whose AFIP code comes
// from its letter must also have a code for it, or the voucher could not be
// filed. Types whose code needs no letter are not held to it.
TEST_F(ReglasComprobantes, UnaLetraSinCodigoDeAFIPParaElTipoSeRehusa) {
    // Each type message is the shared first line plus a second line naming the type and the
    // letters it carries.
    const QString primera = QStringLiteral("La letra del comprobante ingresada es incorrecta.\r\n");
    const QString recibo = primera + QStringLiteral("El tipo de comprobante Recibo solo lleva las letras A, B, C o M.");
    const QString cuentaDeVenta =
        primera + QStringLiteral("El tipo de comprobante Cuenta de venta y líquido producto solo lleva las letras A, B o M.");
    const QString factura = primera + QStringLiteral("El tipo de comprobante Factura solo lleva las letras A, B, C, E o M.");
    const QString debito = primera + QStringLiteral("El tipo de comprobante Nota de Débito solo lleva las letras A, B, C, E o M.");
    const QString credito = primera + QStringLiteral("El tipo de comprobante Nota de Crédito solo lleva las letras A, B, C, E o M.");
    const QString compraSoloC = primera + QStringLiteral(
                                              "Debido a que la empresa y el proveedor no son ambos\r\n"
                                              "responsables inscriptos, la letra del comprobante \r\n"
                                              "solo puede ser C.");
    // Type 1 is Factura, 2 Nota de Débito, 3 Nota de Crédito, 4 Recibo and 12 Cuenta de venta, as
    // the expected texts name them. Worked case: a sale from company 4 to customer 3 with "E"
    // passes the positions (A, B, E or M) but Recibo carries only A, B, C or M, so it is refused
    // with the recibo text. In the last row the positions allow only C, so their message is shown
    // and the type's list is never reached.
    const struct {
        bool compra;
        int empresa, contraparte, tipo;
        const char* letra;
        QString mensaje;  // "" when accepted
    } casos[] = {
        // The pairs the positions allow and AFIP has no code for.
        {true, 1, 3, 12, "C", cuentaDeVenta},
        {true, 6, 6, 12, "c", cuentaDeVenta},
        {false, 4, 4, 12, "E", cuentaDeVenta},
        {false, 4, 3, 4, "E", recibo},
        {false, 4, 3, 4, "e", recibo},
        // "Any letter" positions: only the table's letters for its types.
        {true, 2, 4, 4, "E", recibo},
        {true, 5, 6, 12, "C", cuentaDeVenta},
        {true, 99, 4, 1, "X", factura},
        {true, 2, 4, 2, "Z", debito},
        {true, 5, 4, 3, "0", credito},
        {true, 2, 4, 12, "M", QString()},
        {true, 5, 4, 4, "c", QString()},
        {true, 2, 4, 3, "E", QString()},
        // The same types with letters the table has.
        {false, 4, 4, 4, "A", QString()},
        {false, 4, 4, 12, "M", QString()},
        {false, 6, 4, 4, "C", QString()},
        {false, 4, 4, 1, "E", QString()},
        {false, 4, 4, 3, "E", QString()},
        {true, 4, 4, 12, "B", QString()},
        // Types whose code any letter gives, or that are not tested.
        {true, 2, 4, 7, "X", QString()},
        {true, 2, 4, 9, "X", QString()},
        {true, 2, 4, 10, "X", QString()},
        {true, 2, 4, 11, "Q", QString()},
        {false, 4, 4, 66, "E", QString()},
        // The positions' rule speaks first.
        {true, 4, 6, 12, "A", compraSoloC},
    };
    for (const auto& c : casos) {
        const std::string caso = std::string(c.compra ? "compra" : "venta") + " empresa " + std::to_string(c.empresa) +
                                 " contraparte " + std::to_string(c.contraparte) + " tipo " + std::to_string(c.tipo) + " letra " +
                                 c.letra;
        ui::Guion guion;
        // A script answer is queued only when a box is expected.
        if (!c.mensaje.isEmpty()) guion.Aceptar();
        const bool correcto = De(c.compra).DatosComprobanteCorrecto(QLatin1String(c.letra) + QStringLiteral("000900000001"), c.tipo,
                                                                    c.empresa, c.contraparte, QDate(2024, 3, 15), 5);
        // An empty mensaje means the call must be accepted with no box shown.
        EXPECT_EQ(correcto, c.mensaje.isEmpty()) << caso;
        AvisoDeLaLetra(guion, c.mensaje, caso);
    }
}

// A type the company renamed is named as the company names it; one it
// deleted, without a name.
TEST_F(ReglasComprobantes, ElAvisoNombraElTipoComoLaEmpresaLoLlama) {
    // The type table is edited before the calls, so the message reads the description as it stands
    // at call time.
    Ejecutar(QStringLiteral("UPDATE TiposDeComprobantes SET Descripcion='Recibo oficial' WHERE IdComprobante=4"));
    Ejecutar(QStringLiteral("DELETE FROM TiposDeComprobantes WHERE IdComprobante=12"));
    const struct {
        int tipo;
        QString segunda;
    } casos[] = {
        {4, QStringLiteral("El tipo de comprobante Recibo oficial solo lleva las letras A, B, C o M.")},
        {12, QStringLiteral("Este tipo de comprobante solo lleva las letras A, B o M.")},
    };
    for (const auto& c : casos) {
        ui::Guion guion;
        guion.Aceptar();
        // A sale between two position 4 parties allows E; the type is what refuses it in both
        // cases.
        EXPECT_FALSE(De(false).DatosComprobanteCorrecto(QStringLiteral("E000900000001"), c.tipo, 4, 4, QDate(2024, 3, 15), 7));
        ASSERT_EQ(guion.Mostrados().size(), 1u) << c.tipo;
        EXPECT_EQ(guion.Ultimo().texto, QStringLiteral("La letra del comprobante ingresada es incorrecta.\r\n") + c.segunda);
    }
}

TEST_F(ReglasComprobantes, TiquesCierresPlanillasYDespachosNoPasanPorLaRegladeLaLetra) {
    // Company and counterpart registered: a "C" is refused for an invoice...
    for (const bool compra : {true, false}) {
        ui::Guion guion;
        guion.Aceptar();
        // Positions 4 and 4 allow no C for type 1 in either book, so one notice is shown and the
        // call returns false.
        EXPECT_FALSE(De(compra).DatosComprobanteCorrecto(QStringLiteral("C000100000777"), 1, 4, 4, QDate(2024, 3, 15), 5));
        EXPECT_EQ(guion.Mostrados().size(), 1u);
    }
    // ...and passes for the types that carry no letter to test; the period
    // still counts for them.
    for (const bool compra : {true, false}) {
        // Types 7, 8, 9 and 66 accept the same C number without a box. A date of 2024-04-01, after
        // the 03-2024 period, still raises the period error in both books.
        for (const int tipo : {7, 8, 9, 66}) {
            ui::Guion guion;
            EXPECT_TRUE(De(compra).DatosComprobanteCorrecto(QStringLiteral("C000100000777"), tipo, 4, 4, QDate(2024, 3, 15), 5))
                << tipo;
            // ErrorDe runs the call and gives back the raised error, tested as a bool and read
            // through ->.
            const auto e = ErrorDe([&] {
                De(compra).DatosComprobanteCorrecto(QStringLiteral("C000100000777"), tipo, 4, 4, QDate(2024, 4, 1), 5);
            });
            ASSERT_TRUE(e) << tipo;
            EXPECT_EQ(e->Number(), com::err::FechaFueraDePeriodo);
            // Neither the accepted call nor the refused date showed a box.
            EXPECT_TRUE(guion.Mostrados().empty()) << tipo;
        }
    }
}

TEST_F(ReglasComprobantes, UnNumeroVacioPasaLaLetraYElDuplicado) {
    // For purchases, company 4 with counterpart 2 allows only C. An empty number carries no
    // letter, so nothing is refused and no box appears.
    ui::Guion guion;
    for (const bool compra : {true, false})
        EXPECT_TRUE(De(compra).DatosComprobanteCorrecto(QString(), 1, 4, 2, QDate(2024, 3, 15), 5));
    EXPECT_TRUE(guion.Mostrados().empty());
}

// ---- the period rule -------------------------------------------------------

TEST_F(ReglasComprobantes, LaFechaContraElPeriodoDeLaEmpresaEnLosBordesDelMes) {
    struct Caso {
        const char* periodo;
        bool compra;
        QDate fecha;
        bool pasa;
    };
    // Worked boundaries: with period 12-2023 a purchase dated 2023-12-31 passes and 2024-01-01
    // fails. A sale passes only inside December 2023, so 2023-11-30 fails as well.
    const Caso casos[] = {
        // Purchases: the period's month or any earlier one.
        {"03-2024", true, QDate(2024, 3, 31), true},
        {"03-2024", true, QDate(2024, 3, 1), true},
        {"03-2024", true, QDate(2024, 2, 29), true},
        {"03-2024", true, QDate(2023, 1, 15), true},
        {"03-2024", true, QDate(2024, 4, 1), false},
        {"03-2024", true, QDate(2025, 1, 10), false},
        {"12-2023", true, QDate(2023, 12, 31), true},
        {"12-2023", true, QDate(2024, 1, 1), false},
        // Sales: the period's month only, of the period's year.
        {"03-2024", false, QDate(2024, 3, 1), true},
        {"03-2024", false, QDate(2024, 3, 31), true},
        {"03-2024", false, QDate(2024, 2, 29), false},
        {"03-2024", false, QDate(2024, 4, 1), false},
        {"03-2024", false, QDate(2023, 3, 15), false},
        {"03-2024", false, QDate(2025, 3, 15), false},
        {"12-2023", false, QDate(2023, 12, 15), true},
        {"12-2023", false, QDate(2024, 1, 1), false},
        {"12-2023", false, QDate(2023, 11, 30), false},
    };
    // One script serves every case, and the final check proves that no case, failing or passing,
    // showed a box.
    ui::Guion guion;
    for (const Caso& c : casos) {
        // Each case rewrites the period in the master database before calling, so the cases do not
        // depend on one another.
        Periodo(QLatin1String(c.periodo));
        const std::string caso = std::string(c.compra ? "compra " : "venta ") + c.periodo + " " + c.fecha.toString(Qt::ISODate).toStdString();
        // Stays false when the call raises, so a raised error cannot pass as accepted.
        bool correcto = false;
        const auto e = ErrorDe([&] {
            correcto = De(c.compra).DatosComprobanteCorrecto(QStringLiteral("A000900000001"), 1, 4, 4, c.fecha, 5);
        });
        if (c.pasa) {
            EXPECT_FALSE(e) << caso << ": " << (e ? e->what() : "");
            EXPECT_TRUE(correcto) << caso;
        } else {
            ASSERT_TRUE(e) << caso;
            EXPECT_EQ(e->Number(), com::err::FechaFueraDePeriodo) << caso;
            // Also pins the constant's numeric value, so changing that value fails here.
            EXPECT_EQ(e->Number(), static_cast<std::int32_t>(0x800405EAu)) << caso;
            EXPECT_EQ(e->Description(), c.compra ? kPosteriorAlPeriodo : kNoCoincideConElPeriodo) << caso;
            EXPECT_EQ(e->Source(), kFuenteDatos) << caso;
        }
    }
    EXPECT_TRUE(guion.Mostrados().empty());
}

TEST_F(ReglasComprobantes, UnPeriodoQueNoSeLeeComoFechaEsUnErrorDeTipos) {
    // An empty period cannot be read as a month and year. The check raises a type mismatch, still
    // with the checker's own source, instead of deciding the date.
    Periodo(QString());
    const auto e = ErrorDe([&] { De(true).DatosComprobanteCorrecto(QStringLiteral("A000900000001"), 1, 4, 4, QDate(2024, 3, 1), 5); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::TypeMismatch);
    EXPECT_EQ(e->Source(), kFuenteDatos);
}

// ---- duplicates ------------------------------------------------------------

TEST_F(ReglasComprobantes, DuplicadosEnCualquierPeriodo) {
    struct Caso {
        bool compra;
        // The checker's voucher id; that voucher is left out of the lookup.
        std::int32_t idComprobante;  // the voucher being modified
        QString numero;
        std::int32_t tipo, proveedor;
        bool duplicado;
        // The period written back on a match, or for type 66; otherwise the sentinel passed in.
        QString periodo;  // what the period variable holds after the test
    };
    // Sentinel value: the lookup writes the out-parameter only in the cases that set periodo in
    // the table, so an unchanged sentinel shows nothing was written.
    const QString antes = QStringLiteral("sin cambio");
    // Purchases match on number, supplier and type; sales on number and type only. Blanks are
    // trimmed at both ends, so "   " counts as no number, while an inner blank stays part of it.
    // Apostrophes and the OR text are matched as plain text. By parts, "A-1-124" reads as point of
    // sale 1, number 124 and finds A000100000124. A stored Z with no point of sale, 'z-000045',
    // matches Z0001000045 and Z0003000045. Z0003000046 misses because row 59 stores point 0002.
    const Caso casos[] = {
        // Purchases: number, supplier and type.
        {true, 0, QStringLiteral("A000100000123"), 1, 5, true, QStringLiteral("03-2024")},
        {true, 0, QStringLiteral("A000100000123"), 1, 6, false, antes},
        {true, 0, QStringLiteral("A000100000123"), 2, 5, false, antes},
        {true, 0, QStringLiteral("A000100000124"), 1, 5, true, QStringLiteral("01-2024")},
        {true, 0, QStringLiteral("A0001000'0125"), 1, 5, true, QStringLiteral("03-2024")},
        {true, 0, QStringLiteral("A0001000'0126"), 1, 5, false, antes},
        {true, 0, QStringLiteral("x' OR '1'='1"), 1, 5, false, antes},
        // Blanks around a number are no part of it, typed or stored.
        {true, 0, QStringLiteral("A000100000123 "), 1, 5, true, QStringLiteral("03-2024")},
        {true, 0, QStringLiteral("\tA000100000124  "), 1, 5, true, QStringLiteral("01-2024")},
        {true, 0, QStringLiteral("A000100000127"), 1, 5, true, QStringLiteral("03-2024")},
        {true, 14, QStringLiteral(" A000100000127"), 1, 5, false, antes},
        {true, 0, QStringLiteral("A00010000 0123"), 1, 5, false, antes},
        {true, 0, QStringLiteral("   "), 1, 5, false, antes},
        // An import dispatch is never a duplicate, but its period is given.
        {true, 0, QStringLiteral("24001IC04000123X"), 66, 5, false, QStringLiteral("02-2024")},
        // The voucher being modified does not count; another one does.
        {true, 10, QStringLiteral("A000100000123"), 1, 5, false, antes},
        {true, 11, QStringLiteral("A000100000123"), 1, 5, true, QStringLiteral("03-2024")},
        // Sales: number and type, whatever the customer.
        {false, 0, QStringLiteral("A000200000050"), 1, 999, true, QStringLiteral("03-2024")},
        {false, 0, QStringLiteral("A000200000050"), 2, 7, false, antes},
        {false, 0, QStringLiteral("A000200000051"), 2, 7, true, QStringLiteral("02-2024")},
        {false, 0, QStringLiteral("B000200000099"), 1, 8, true, QStringLiteral("03-2024")},
        {false, 57, QStringLiteral("B000200000099"), 1, 8, false, antes},
        // A purchase number is no sales duplicate and the other way round.
        {false, 0, QStringLiteral("A000100000123"), 1, 5, false, antes},
        {true, 0, QStringLiteral("A000200000050"), 1, 7, false, antes},
        // No number: nothing to compare.
        {true, 0, QString(), 1, 5, false, antes},
        {false, 0, QString(), 1, 5, false, antes},
        // By its parts: letter case, dashes and padding aside.
        {true, 0, QStringLiteral("a-0001-00000123"), 1, 5, true, QStringLiteral("03-2024")},
        {true, 0, QStringLiteral("A-1-124"), 1, 5, true, QStringLiteral("01-2024")},
        {true, 0, QStringLiteral("A-0002-00000123"), 1, 5, false, antes},
        {false, 0, QStringLiteral("b0002-99"), 1, 999, true, QStringLiteral("03-2024")},
        // A Z closing written without its point of sale is that of any.
        {false, 0, QStringLiteral("Z0001000045"), 8, 7, true, QStringLiteral("02-2024")},
        {false, 0, QStringLiteral("Z0003000045"), 8, 7, true, QStringLiteral("02-2024")},
        {false, 0, QStringLiteral("Z-000046"), 8, 7, true, QStringLiteral("03-2024")},
        {false, 0, QStringLiteral("Z0003000046"), 8, 7, false, antes},
        {false, 0, QStringLiteral("Z0002000046"), 1, 7, false, antes},
    };
    // The vouchers as an older program left them (no key: the same index
    // finds them), then with the keys the schema step writes.
    for (const bool conClave : {false, true}) {
        if (conClave) {
            // Runs only on the second pass, after every case has been checked against the keyless
            // rows. The assertion proves the step left no key missing, so both passes see the same
            // rows and must give the same answers.
            qolta::AplicarPasoClaveDelNumero();
            ASSERT_FALSE(qolta::PasosPendientesEmpresa(qolta::adocntEmpresaActual()).clavesFaltantes);
        }
        for (const Caso& c : casos) {
            const std::string caso = (c.compra ? "compra " : "venta ") + c.numero.toStdString() + " tipo " + std::to_string(c.tipo) +
                                     " proveedor " + std::to_string(c.proveedor) + " id " + std::to_string(c.idComprobante) +
                                     (conClave ? " con clave" : " sin clave");
            // Reset for each case so that a period written by one case cannot pass as the next
            // case's result.
            QString periodo = antes;
            EXPECT_EQ(De(c.compra, c.idComprobante).ComprobanteDuplicado(c.numero, c.tipo, c.proveedor, periodo), c.duplicado) << caso;
            EXPECT_EQ(periodo, c.periodo) << caso;
        }
    }
}

// A save's duplicate test costs an index lookup whatever the size of the
// book: its query reads the vouchers through the index on the key, in both
// books, when modifying too.
TEST_F(ReglasComprobantes, ElDuplicadoSeBuscaPorElIndiceDeLaClave) {
    for (const bool compra : {true, false}) {
        for (const std::int32_t modificado : {0, 10}) {
            SCOPED_TRACE(testing::Message() << compra << " " << modificado);
            // ConsultaDuplicado returns the Jet query; Translate turns it into the SQL that SQLite
            // runs. The number is not seeded, but the plan does not depend on the rows.
            const QString sql =
                ado::jet::Translate(De(compra, modificado).ConsultaDuplicado(QStringLiteral("a-0001-00000833"), 1, 5)).sql;
            QString plan;
            // EXPLAIN QUERY PLAN rows carry the step text in column 3. Each row is joined with a
            // newline so the whole plan can be searched.
            ado::detail::Prepared explicado(*qolta::adocntEmpresaActual().Database(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            while (explicado.Step() == SQLITE_ROW)
                plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(explicado.get(), 3))) + QLatin1Char('\n');
            const QString indice = compra ? QStringLiteral("FacturasComprasClave") : QStringLiteral("FacturasVentasClave");
            // An equality probe on NroComprobanteClave through the book's key index; any SCAN
            // would mean a whole table is read, for new and for modified vouchers alike.
            EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX %1 (NroComprobanteClave=?)").arg(indice))) << plan.toStdString();
            EXPECT_FALSE(plan.contains(QLatin1String("SCAN"))) << plan.toStdString();
        }
    }
}

TEST_F(ReglasComprobantes, UnDuplicadoSeInformaConElPeriodoEnQueQuedoAntesQueLaLetra) {
    // Company exempt, supplier registered: an "A" would be refused, but the
    // stored number is told first, with the period it was entered in.
    ui::Guion guion;
    // Company 1 with supplier 4 allows only B, so the A would be refused. The stored number is
    // raised first as an error with period 01-2024, and no letter box is shown.
    const auto e = ErrorDe(
        [&] { De(true).DatosComprobanteCorrecto(QStringLiteral("A000100000124"), 1, 1, 4, QDate(2024, 3, 15), 5); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::SinRegistros);
    // Pins the numeric value of SinRegistros.
    EXPECT_EQ(e->Number(), -2147219992);
    EXPECT_EQ(e->Description(), QStringLiteral("El número de comprobante ya fue ingresado en el período 01-2024.\r\n"
                                               "El comprobante no se guardará hasta que lo cambie."));
    EXPECT_EQ(e->Source(), kFuenteDatos);
    EXPECT_TRUE(guion.Mostrados().empty());

    // Sales: any customer's voucher of the type.
    const auto v = ErrorDe(
        [&] { De(false).DatosComprobanteCorrecto(QStringLiteral("A000200000051"), 2, 4, 4, QDate(2024, 3, 15), 123); });
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Number(), com::err::SinRegistros);
    EXPECT_TRUE(v->Description().startsWith(QStringLiteral("El número de comprobante ya fue ingresado en el período 02-2024.")));

    // Modifying that very voucher: no duplicate, and a date in the period passes.
    EXPECT_TRUE(De(false, 21).DatosComprobanteCorrecto(QStringLiteral("A000200000051"), 2, 4, 4, QDate(2024, 3, 15), 7));

    // A dispatch stored with the same number is not in the way.
    EXPECT_TRUE(De(true).DatosComprobanteCorrecto(QStringLiteral("24001IC04000123X"), 66, 4, 4, QDate(2024, 3, 15), 5));
}

// ---- voucher types ---------------------------------------------------------

TEST_F(ReglasComprobantes, CodigoDelTipoDeComprobantePorSuDescripcion) {
    // The doubled apostrophe is only SQL quoting; the stored description is Nota d'ajuste.
    Ejecutar(QStringLiteral("INSERT INTO TiposDeComprobantes (IdComprobante,Descripcion,formato) VALUES (20,'Nota d''ajuste','')"));
    Comprobantes c = De(true);
    EXPECT_EQ(c.CodigoTipoComprobante(QStringLiteral("Factura")), 1);
    EXPECT_EQ(c.CodigoTipoComprobante(QStringLiteral("Despacho de importación")), 66);
    EXPECT_EQ(c.CodigoTipoComprobante(QStringLiteral("Nota d'ajuste")), 20);
    // An unknown description, an empty one and the OR text all give 0, the same result as no
    // match.
    EXPECT_EQ(c.CodigoTipoComprobante(QStringLiteral("Remito")), 0);
    EXPECT_EQ(c.CodigoTipoComprobante(QString()), 0);
    EXPECT_EQ(c.CodigoTipoComprobante(QStringLiteral("x' OR '1'='1")), 0);
}

// ---- amount rows -----------------------------------------------------------

TEST_F(ReglasComprobantes, LosTiposDeImporteConSusTextos) {
    namespace ti = qolta::tipoimporte;
    // Codes 3 and 5 have a text but no stored form. Codes 7 and -1 have neither, and both
    // functions give empty strings for them.
    struct Caso {
        std::int32_t codigo;
        const char* texto;
        const char* guardado;
    };
    const Caso casos[] = {
        {0, "Neto Gravado", "NG"},  {1, "Exento", "EX"},         {2, "Retención", "RET"}, {3, "Impuesto Interno", ""},
        {4, "Percepción IB", "PER"}, {5, "Total comprobante", ""}, {6, "Percepción IVA", "PIV"}, {7, "", ""},
        {-1, "", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ti::Texto(c.codigo), QString::fromUtf8(c.texto)) << c.codigo;
        EXPECT_EQ(ti::Guardado(c.codigo), QLatin1String(c.guardado)) << c.codigo;
        // The round trip back from the stored form is checked only for codes that have one.
        if (*c.guardado) {
            EXPECT_EQ(ti::DeGuardado(QLatin1String(c.guardado)), c.codigo) << c.codigo;
        }
    }
    // The stored forms are compared case-sensitively: "ng", the empty string and "IVA" all give a
    // result that tests false.
    EXPECT_FALSE(ti::DeGuardado(QStringLiteral("ng")));
    EXPECT_FALSE(ti::DeGuardado(QString()));
    EXPECT_FALSE(ti::DeGuardado(QStringLiteral("IVA")));
}

TEST_F(ReglasComprobantes, CadaTipoDeImporteGuardaSuFilaConSuCodigo) {
    struct Caso {
        std::int32_t tipo;
        const char* guardado;  // nullptr: no row
        double ivaInscripto, ivaNoInscripto;
    };
    // The call always passes 21 and 10.5. Only type 0 (NG) keeps them; the other stored types are
    // saved with 0 and 0. Types 3, 5, 7 and -1 add no row and raise nothing.
    const Caso casos[] = {
        {0, "NG", 21, 10.5}, {1, "EX", 0, 0},         {2, "RET", 0, 0},         {3, nullptr, 0, 0}, {4, "PER", 0, 0},
        {5, nullptr, 0, 0},  {6, "PIV", 0, 0},        {7, nullptr, 0, 0},       {-1, nullptr, 0, 0},
    };
    for (const bool compra : {true, false}) {
        // Empties the book's table first so that the counts before and after each call reflect
        // that call alone.
        Ejecutar(compra ? QStringLiteral("DELETE * FROM ImportesCompras") : QStringLiteral("DELETE * FROM ImportesVentas"));
        // Vouchers 10 and 20 are seeded, one per book.
        const long factura = compra ? 10 : 20;
        for (const Caso& c : casos) {
            const auto antes = Importes(compra).size();
            De(compra).GuardarImporteComprobante(factura, 100, compra ? QStringLiteral("1") : QStringLiteral("5"), c.tipo, 21, 10.5);
            const auto filas = Importes(compra);
            if (!c.guardado) {
                EXPECT_EQ(filas.size(), antes) << c.tipo;
                continue;
            }
            ASSERT_EQ(filas.size(), antes + 1) << c.tipo;
            const Importe& f = filas.back();
            EXPECT_EQ(f.importe, 100) << c.tipo;
            EXPECT_EQ(f.cuenta, compra ? QStringLiteral("1") : QStringLiteral("5")) << c.tipo;
            EXPECT_EQ(f.ivaInscripto, c.ivaInscripto) << c.tipo;
            EXPECT_EQ(f.ivaNoInscripto, c.ivaNoInscripto) << c.tipo;
            EXPECT_EQ(f.tipo, QLatin1String(c.guardado)) << c.tipo;
            EXPECT_EQ(f.factura, factura) << c.tipo;
        }
        // The other book's table is not touched.
        EXPECT_EQ(Importes(!compra).size(), compra ? 0u : 5u);
    }
}

TEST_F(ReglasComprobantes, LosImportesSeGuardanAlCentavoConTodosSusDigitos) {
    // Under the separators the office works with, SQL still gets a point.
    loc::SetDecimalSeparator(QStringLiteral(","));
    loc::SetThousandsSeparator(QStringLiteral("."));
    // The result uses a point, no thousands separator and two decimals, whatever the locale:
    // 1234567.891 gives 1234567.89. A tiny negative rounds to 0.00 with no minus sign.
    EXPECT_EQ(qolta::ImporteSQL(1234567.891), QStringLiteral("1234567.89"));
    EXPECT_EQ(qolta::ImporteSQL(-100), QStringLiteral("-100.00"));
    EXPECT_EQ(qolta::ImporteSQL(-0.001), QStringLiteral("0.00"));

    struct Caso {
        double importe, ivaInscripto, ivaNoInscripto;
        double guardado, ivaGuardado, recargoGuardado;
    };
    // Halves round away from zero as written in decimal, even where the double sits just under the
    // half: 1.005 gives 1.01, 2.675 gives 2.68 and -0.005 gives -0.01. Large values keep every
    // digit, so 98765432.1 is stored as is.
    const Caso casos[] = {
        {1234567.89, 259259.26, 129629.63, 1234567.89, 259259.26, 129629.63},
        {-1234567.89, -259259.26, -129629.63, -1234567.89, -259259.26, -129629.63},
        {98765432.1, 20740740.74, 0, 98765432.1, 20740740.74, 0},
        {0.1 + 0.2, 1.005, 2.675, 0.3, 1.01, 2.68},
        {1234567.891, 100.004, -0.005, 1234567.89, 100, -0.01},
    };
    // All rows are type 0, so both VAT values are stored and the rounding of each column shows.
    for (const Caso& c : casos) De(true).GuardarImporteComprobante(10, c.importe, QStringLiteral("1"), 0, c.ivaInscripto, c.ivaNoInscripto);
    const auto filas = Importes(true);
    // Rows are compared in the order saved, one for each case.
    ASSERT_EQ(filas.size(), std::size(casos));
    for (std::size_t i = 0; i < filas.size(); ++i) {
        EXPECT_DOUBLE_EQ(filas[i].importe, casos[i].guardado) << i;
        EXPECT_DOUBLE_EQ(filas[i].ivaInscripto, casos[i].ivaGuardado) << i;
        EXPECT_DOUBLE_EQ(filas[i].ivaNoInscripto, casos[i].recargoGuardado) << i;
    }
}

TEST_F(ReglasComprobantes, LaCuentaEntraComoTextoTalComoEs) {
    // Both '007' and '7' exist, so reading the account as a number could not tell them apart.
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('007','Fletes','Compra',1)"));
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('7','Siete','Compra',1)"));
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('A1','Alquileres','Venta',1)"));
    Ejecutar(QStringLiteral("INSERT INTO cuentasimputacion (idcuenta,NombreCuenta,Tipo,idtasa) VALUES ('D''1','D''Angelo','Compra',1)"));
    De(true).GuardarImporteComprobante(10, 50, QStringLiteral("007"), 1, 0, 0);
    De(true).GuardarImporteComprobante(10, 60, QStringLiteral("D'1"), 1, 0, 0);
    De(false).GuardarImporteComprobante(20, 70, QStringLiteral("A1"), 0, 14.7, 0);
    const auto compras = Importes(true);
    ASSERT_EQ(compras.size(), 2u);
    // The saved accounts keep their leading zeros and the apostrophe exactly as given.
    EXPECT_EQ(compras[0].cuenta, QStringLiteral("007"));
    EXPECT_EQ(compras[1].cuenta, QStringLiteral("D'1"));
    const auto ventas = Importes(false);
    ASSERT_EQ(ventas.size(), 1u);
    EXPECT_EQ(ventas[0].cuenta, QStringLiteral("A1"));
    // A sales row of type 0 keeps the VAT passed in, here 14.7.
    EXPECT_EQ(ventas[0].ivaInscripto, 14.7);
}

TEST_F(ReglasComprobantes, ElImporteEntraEnLaTransaccionDelQueLlama) {
    ado::Connection& cn = qolta::adocntEmpresaActual();
    // The save joins the caller's open transaction: the row can be seen inside it and is gone
    // after the rollback.
    cn.BeginTrans();
    De(true).GuardarImporteComprobante(10, 100, QStringLiteral("1"), 0, 21, 0);
    EXPECT_EQ(Importes(true).size(), 1u);
    cn.RollbackTrans();
    EXPECT_TRUE(Importes(true).empty());
}

// ---- failures --------------------------------------------------------------

TEST_F(ReglasComprobantes, CadaMiembroPasaElErrorConSuFuente) {
    // A database refusal: an account that does not exist.
    const auto cuenta = ErrorDe([&] { De(true).GuardarImporteComprobante(10, 100, QStringLiteral("ZZ"), 0, 21, 0); });
    // ZZ is not an account in cuentasimputacion, so the database refuses the row. The error keeps
    // a non-empty description, its source ends with the member's tag, and no row is left behind.
    ASSERT_TRUE(cuenta);
    EXPECT_EQ(cuenta->Number(), com::err::E_FAIL);
    EXPECT_TRUE(cuenta->Source().endsWith(QStringLiteral("- Comprobantes_GuardarImporteComprobante"))) << cuenta->Source().toStdString();
    EXPECT_FALSE(cuenta->Description().isEmpty());
    EXPECT_TRUE(Importes(true).empty());

    // The company connection closed.
    qolta::adocntEmpresaActual().Close();
    // Each member is called on the closed connection; fuente is the whole expected source string.
    struct Caso {
        const char* miembro;
        std::function<void()> llamada;
        QString fuente;  // the layer's own, then the member's tag
    };
    // Shared by reference with the duplicate lambda, and reused in the final check.
    QString periodo;
    // For the combined check the error that comes out is the duplicate lookup's, with that source,
    // not kFuenteDatos.
    const Caso casos[] = {
        {"CodigoTipoComprobante", [] { De(true).CodigoTipoComprobante(QStringLiteral("Factura")); },
         QStringLiteral("ADODB.Recordset CodigoTipoComprobante")},
        {"GuardarImporteComprobante", [] { De(false).GuardarImporteComprobante(20, 1, QStringLiteral("5"), 0, 0, 0); },
         QStringLiteral("ADODB.Command- Comprobantes_GuardarImporteComprobante")},
        {"ComprobanteDuplicado", [&] { De(true).ComprobanteDuplicado(QStringLiteral("A000100000123"), 1, 5, periodo); },
         QStringLiteral("ADODB.Recordset- Comprobantes_ComprobantesDuplicado")},
        // The combined check passes its parts' errors on as they come.
        {"DatosComprobanteCorrecto",
         [] { De(false).DatosComprobanteCorrecto(QStringLiteral("A000200000050"), 1, 4, 4, QDate(2024, 3, 1), 0); },
         QStringLiteral("ADODB.Recordset- Comprobantes_ComprobantesDuplicado")},
    };
    for (const Caso& c : casos) {
        const auto e = ErrorDe(c.llamada);
        ASSERT_TRUE(e) << c.miembro;
        // Each member raises ConnectionInvalid with that error's default description rather than a
        // text of its own.
        EXPECT_EQ(e->Number(), com::err::ConnectionInvalid) << c.miembro;
        EXPECT_EQ(e->Description(), com::DefaultDescription(com::err::ConnectionInvalid)) << c.miembro;
        EXPECT_EQ(e->Source(), c.fuente) << c.miembro;
    }
    // Without a number there is nothing to look up, so nothing fails.
    EXPECT_FALSE(De(true).ComprobanteDuplicado(QString(), 1, 5, periodo));
}

}  // namespace
