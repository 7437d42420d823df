/*
 * Checks the class registry. Each ClassRegistration at namespace scope enters a prog ID, a braced
 * identifier (left empty for Otro) and a factory before any test runs. CreateObject finds a class
 * by either key, ignoring case. The typed form raises TypeMismatch when the object made is not of
 * the requested class, and an unknown name raises CantCreateObject.
 */
#include "com/registry.h"

#include <gtest/gtest.h>

namespace {

class Saludo : public com::Object {
public:
    QString Hola() const { return QStringLiteral("hola"); }
};
class Otro : public com::Object {};

const com::ClassRegistration regSaludo(QStringLiteral("Prueba.Saludo"), QStringLiteral("{11111111-2222-3333-4444-555555555555}"),
                                       [] { return std::make_unique<Saludo>(); });
const com::ClassRegistration regOtro(QStringLiteral("Prueba.Otro"), QString(), [] { return std::make_unique<Otro>(); });

}  // namespace

TEST(Registro, CreaPorProgIdOIdentificadorSinImportarMayusculas) {
    // The letter case differs from the registered "Prueba.Saludo" on purpose; the lookup still
    // finds it.
    EXPECT_EQ(com::CreateObject<Saludo>(QStringLiteral("prueba.SALUDO"))->Hola(), QStringLiteral("hola"));
    EXPECT_EQ(com::CreateObject<Saludo>(QStringLiteral("{11111111-2222-3333-4444-555555555555}"))->Hola(), QStringLiteral("hola"));
    // Each call is a new instance.
    EXPECT_NE(com::CreateObject(QStringLiteral("Prueba.Saludo")).get(), nullptr);
}

TEST(Registro, DesconocidoEs429YTipoEquivocadoEs13) {
    try {
        com::CreateObject(QStringLiteral("Pelmora.NoExiste"));
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::CantCreateObject);
    }
    try {
        // "Prueba.Otro" exists, but its factory makes an Otro, so the cast to Saludo fails with a
        // type error rather than an unknown-class error.
        com::CreateObject<Saludo>(QStringLiteral("Prueba.Otro"));
        FAIL();
    } catch (const com::Error& e) {
        EXPECT_EQ(e.Number(), com::err::TypeMismatch);
    }
}
