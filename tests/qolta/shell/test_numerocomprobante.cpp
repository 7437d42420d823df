// Stored voucher numbers as offices store them, read by their parts.
#include "shell/numerocomprobante.h"

#include <gtest/gtest.h>

namespace qolta {
namespace {

// Stored forms and the parts they read as.
const struct Forma {
    const char* texto;
    const char* letra;
    const char* punto;
    const char* numero;
    const char* hasta;
    const char* completo;  // "" when it cannot be read
} kFormas[] = {
    // the entry panel's forms
    {"A000100000123", "A", "0001", "00000123", "", "A000100000123"},
    {"B0001000123", "B", "0001", "000123", "", "B000100000123"},        // daily close, six digits
    {"B00011000000", "B", "0001", "1000000", "", "B000101000000"},      // its counter past six digits
    {"0001000123", "", "0001", "000123", "", "000100000123"},           // no letter typed
    {"000100001234", "", "0001", "00001234", "", "000100001234"},
    {"00000123", "", "", "00000123", "", "000000000123"},               // no letter, no point of sale
    {"B000100001234/1240", "B", "0001", "00001234", "1240", "B000100001234/1240"},
    // the modification window's: letter case, padding, dashes, blanks
    {"a000100000002", "A", "0001", "00000002", "", "A000100000002"},
    {"A00015", "A", "0001", "5", "", "A000100000005"},
    {"A-0001-00000004", "A", "0001", "00000004", "", "A000100000004"},
    {"a-1-6", "A", "1", "6", "", "A000100000006"},
    {" b 0001 00000010 ", "B", "0001", "00000010", "", "B000100000010"},
    {"B0001-00000010", "B", "0001", "00000010", "", "B000100000010"},
    {"0001-123", "", "0001", "123", "", "000100000123"},
    {"A–0001–00000007", "A", "0001", "00000007", "", "A000100000007"},  // en dashes
    {"B000357/59", "B", "0003", "57", "59", "B000300000057/59"},
    {"A-0001-00000001/50", "A", "0001", "00000001", "50", "A000100000001/50"},
    // a running number alone
    {"Z45", "Z", "", "45", "", "Z000000000045"},
    {"T-10", "T", "", "10", "", "T000000000010"},
    // a letter set apart: the digits after it read as they would alone
    {"B-000123", "B", "", "000123", "", "B000000000123"},
    {"A-00012345", "A", "", "00012345", "", "A000000012345"},
    {"Z-000045", "Z", "", "000045", "", "Z000000000045"},
    {"B 000123", "B", "", "000123", "", "B000000000123"},
    {"B–000123", "B", "", "000123", "", "B000000000123"},  // en dash
    {"b-000123", "B", "", "000123", "", "B000000000123"},
    {"B--000123", "B", "", "000123", "", "B000000000123"},
    {"B-000123-", "B", "", "000123", "", "B000000000123"},
    {"B-12345678", "B", "", "12345678", "", "B000012345678"},
    {"B-000100000123", "B", "0001", "00000123", "", "B000100000123"},  // the entry's form after a dash
    {"a 000100000833", "A", "0001", "00000833", "", "A000100000833"},
    {"100", "", "", "100", "", "000000000100"},
    // a customs dispatch number stored as the number
    {"24001IC04000123X", "", "", "", "", "24001IC04000123X"},
    {"24001-ic04-000123-x", "", "", "", "", "24001IC04000123X"},
    // unreadable
    {"", "", "", "", "", ""},
    {"A0001ABCDEFGH", "A", "0001", "ABCDEFGH", "", ""},
    {"A000100000003x", "A", "0001", "00000003x", "", ""},
    {"T-x1", "T", "", "x1", "", ""},
    {"A-0001-0002-3", "A", "", "0001-0002-3", "", ""},
    {"A", "A", "", "", "", ""},
    {"A00X1000123", "A", "00X1", "000123", "", ""},
    {"A000100000001/", "A", "0001", "00000001", "", ""},
};

TEST(NumeroComprobante, LeeCadaFormaGuardadaPorSusPartes) {
    for (const Forma& c : kFormas) {
        SCOPED_TRACE(c.texto);
        const PartesDelNumero p = LeerNumeroComprobante(QString::fromUtf8(c.texto));
        EXPECT_EQ(p.letra, QLatin1String(c.letra));
        EXPECT_EQ(p.puntoVenta, QLatin1String(c.punto));
        EXPECT_EQ(p.numero, QLatin1String(c.numero));
        EXPECT_EQ(p.hasta, QLatin1String(c.hasta));
        EXPECT_EQ(p.Completo(), QLatin1String(c.completo));
        EXPECT_EQ(p.legible, *c.completo != '\0');
    }
}

// The glued forms read in place give the parts the whole reading gives;
// every other form is left to it. The letter alone is the one it reads.
TEST(NumeroComprobante, LaLecturaEnElTextoDaLasMismasPartes) {
    int pegadas = 0;
    for (const Forma& c : kFormas) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        const PartesDelNumero p = LeerNumeroComprobante(texto);
        EXPECT_EQ(LetraDelNumero(texto), p.letra.isEmpty() ? QChar() : p.letra.front());
        // A text already written whole is taken as it is.
        if (EscritoComoCompleto(texto)) EXPECT_EQ(p.Completo(), texto);
        PartesEnTexto enTexto;
        if (!LeerNumeroPegado(texto, enTexto)) {
            // Separators, blanks, a dispatch number or an unreadable text.
            EXPECT_TRUE(!p.legible || !p.despacho.isEmpty() || texto.contains(u'-') || texto.contains(u' ') ||
                        texto.contains(QChar(0x2013)));
            continue;
        }
        ++pegadas;
        EXPECT_TRUE(p.legible);
        EXPECT_EQ(enTexto.letra.isNull() ? QString() : QString(enTexto.letra), p.letra);
        EXPECT_EQ(enTexto.puntoVenta, p.puntoVenta);
        EXPECT_EQ(enTexto.numero, p.numero);
        EXPECT_EQ(enTexto.hasta, p.hasta);
    }
    // The entry panel's forms, with and without a letter, a range among them.
    EXPECT_GE(pegadas, 10);
}

// Only the forms Completo() writes are taken as written: a lower-case
// letter, a six-digit Z closing, dashes or a longer number are read.
TEST(NumeroComprobante, EscritoComoCompleto) {
    const struct {
        const char* texto;
        bool escrito;
    } casos[] = {
        {"B000100000123", true},       {"000100000123", true},      {"B000357/59", false},
        {"B000300000057/59", true},    {"b000100000123", false},    {"B0001000123", false},
        {"B-0001-00000123", false},    {"B0001000001234", false},   {"B000100000123/", false},
        {"Ñ000100000123", false},      {"", false},                 {" B000100000123", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(EscritoComoCompleto(texto), c.escrito);
        if (c.escrito) EXPECT_EQ(LeerNumeroComprobante(texto).Completo(), texto);
    }
}

// Pairs of number texts: whether they name one voucher, as stored numbers
// are compared for duplicates, and the key they are looked up by.
TEST(NumeroComprobante, MismoNumeroPorSusPartes) {
    const struct {
        const char* a;
        const char* b;
        bool mismo;
        bool mismoZ;  // with the point of sale optional, as for a Z closing
    } casos[] = {
        {"A000100000833", "a-0001-00000833", true, true},
        {"A000100000833", " A-0001-00000833 ", true, true},
        {"a000100000833", "A000100000833", true, true},
        {"A-0001-00000124", "a-1-124", true, true},
        {"A0001-00000124", "A 0001 00000124", true, true},
        {"A000100000833", "A000200000833", false, false},   // another point of sale
        {"A000100000833", "B000100000833", false, false},   // another letter
        {"A000100000833", "A000100000834", false, false},
        {"A000100000833", "000100000833", false, false},    // no letter
        // a Z closing: six digits, with the point of sale or without it
        {"Z0001000045", "z-0001-000045", true, true},
        {"Z0001000045", "Z-000045", false, true},
        {"Z-000045", "Z000045", true, true},                // a point of sale of zeros is none
        {"Z0001000045", "Z0002000045", false, false},
        {"Z0001000045", "Z-000046", false, false},
        // sales ranges
        {"B000357/59", "b-0003-00000057/59", true, true},
        {"B000357/59", "B000357/60", false, false},
        {"B000357/59", "B000300000057", false, false},
        // dispatch numbers, and texts that do not read: as texts
        {"24001IC04000123X", "24001-ic04-000123-x", true, true},
        {"A-0001-0002-3", " a-0001-0002-3", true, true},
        {"A-0001-0002-3", "A000100023", false, false},
        {"123", " 123\t", true, true},
        {"A-0001-00000124\t", "A000100000124", true, true},
        {"", "", false, false},
        {"  ", "", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(MismoNumero(a, b, false), c.mismo);
        EXPECT_EQ(MismoNumero(b, a, false), c.mismo);
        EXPECT_EQ(MismoNumero(a, b, true), c.mismoZ);
        EXPECT_EQ(MismoNumero(b, a, true), c.mismoZ);
        if (c.mismoZ) EXPECT_EQ(ClaveDelNumero(a), ClaveDelNumero(b));
    }
    EXPECT_EQ(ClaveDelNumero(u"a-0001-00000833"), QStringLiteral("A833"));
    EXPECT_EQ(ClaveDelNumero(u"B000357/59"), QStringLiteral("B57/59"));
    EXPECT_EQ(ClaveDelNumero(u" a-0001-0002-3 "), QStringLiteral("A-0001-0002-3"));
}

TEST(NumeroComprobante, ValorDeDigitos) {
    qint64 valor = -1;
    EXPECT_TRUE(ValorDeDigitos(u"0000000000000000000000001", valor));
    EXPECT_EQ(valor, 1);
    EXPECT_TRUE(ValorDeDigitos(u"999999999999999999", valor));
    EXPECT_FALSE(ValorDeDigitos(u"1000000000000000000", valor));
    EXPECT_FALSE(ValorDeDigitos(u"", valor));
    EXPECT_FALSE(ValorDeDigitos(u"12a", valor));
    EXPECT_FALSE(ValorDeDigitos(u"١٢", valor));
}

}  // namespace
}  // namespace qolta
