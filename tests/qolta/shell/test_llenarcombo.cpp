// The program's combo fillers: order, positions, codes, the first item
// selected with the combo's click, and what they pass over.
#include "ado/connection.h"
#include "ado/recordset.h"
#include "com/errors.h"
#include "empresa_prueba.h"
#include "support/error_de.h"
#include "shell/esquema.h"
#include "shell/llenarcombo.h"
#include "shell/variables.h"

#include <QComboBox>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using prueba::ErrorDe;

namespace {

// Gathers the item texts in index order, so a test can compare a whole fill, or a slice of it,
// against one list.
QStringList Textos(const QComboBox& cbo) {
    QStringList t;
    for (int i = 0; i < cbo.count(); ++i) t << cbo.itemText(i);
    return t;
}

// A combo that counts its clicks as a window listening to them would.
struct Combo {
    QComboBox cbo;
    // Declared after cbo, so the combo already exists when the spy connects to it. Each entry
    // holds one activated emission's arguments, and the first argument is the index clicked.
    // QComboBox emits activated only on a user's choice or an explicit emission, never on
    // setCurrentIndex.
    QSignalSpy clics{&cbo, &QComboBox::activated};
};

class Combos : public prueba::EmpresaDePrueba {
protected:
    // gtest builds a new fixture for each test, so every test starts with its own filler object.
    qolta::LlenarCombo llenar;
};

}  // namespace

TEST_F(Combos, ProvinciasEnOrdenDeNombreConLaPrimeraElegida) {
    Combo c;
    // The click comes once the fill is complete, with item 0 selected.
    QList<std::pair<int, int>> alHacerClic;
    // Records the item count and the current index at the moment of each click. The single
    // expected pair {24, 0} shows the click came once, after all 24 rows were added and item 0 was
    // selected.
    QObject::connect(&c.cbo, &QComboBox::activated, [&] { alHacerClic << std::pair{c.cbo.count(), c.cbo.currentIndex()}; });
    llenar.LlenarConProvincias(c.cbo);
    EXPECT_EQ(alHacerClic, (QList<std::pair<int, int>>{{24, 0}}));
    ASSERT_EQ(c.cbo.count(), 24);
    // Córdoba comes before Corrientes, so the expected order compares ó as o at the first
    // difference. A plain code-point order would put ó after every unaccented letter.
    EXPECT_EQ(Textos(c.cbo).mid(0, 7), (QStringList{QStringLiteral("Buenos Aires"), QStringLiteral("Catamarca"), QStringLiteral("Chaco"),
                                                    QStringLiteral("Chubut"), QStringLiteral("Ciudad Autónoma de Buenos Aires"),
                                                    QStringLiteral("Córdoba"), QStringLiteral("Corrientes")}));
    EXPECT_EQ(c.cbo.currentIndex(), 0);
    ASSERT_EQ(c.clics.count(), 1);
    // The first argument of the first click is the index activated, here item 0.
    EXPECT_EQ(c.clics.at(0).at(0).toInt(), 0);
    // A text fill carries no codes.
    EXPECT_EQ(llenar.CodigoElementoSeleccionadoCBO(c.cbo), 0);
}

TEST_F(Combos, TiposDeComprobanteEnOrdenDeCodigoYPosicionesDeIVA) {
    Combo c;
    llenar.LlenarConTiposComprobantes(c.cbo);
    EXPECT_EQ(Textos(c.cbo).mid(0, 3), (QStringList{QStringLiteral("Factura"), QStringLiteral("Nota de Débito"), QStringLiteral("Nota de Crédito")}));
    EXPECT_EQ(Textos(c.cbo).last(), QStringLiteral("Despacho de importación"));
    EXPECT_EQ(c.clics.count(), 1);

    // The VAT positions come from the connection handed over.
    const QString ruta = carpeta.Ruta(QStringLiteral("empresas.mdb"));
    qolta::esquema::CrearMaestra(ruta, QString());
    auto maestra = prueba::AbrirBase(ruta);
    // Renaming idIVA 1 to "Zeta exento" moves it to the end of a name order. That shows the fill
    // sorts by description and reads from the connection passed in, not from the company's.
    maestra->Execute(QStringLiteral("UPDATE TiposDeIVA SET descripcion='Zeta exento' WHERE idIVA=1"));
    Combo iva;
    llenar.LlenarConTiposDeIVA(iva.cbo, *maestra);
    EXPECT_EQ(Textos(iva.cbo), (QStringList{QStringLiteral("Consumidor Final"), QStringLiteral("Monotributista"), QStringLiteral("No Responsable"),
                                            QStringLiteral("Responsable Inscripto"), QStringLiteral("Responsable No Inscripto"),
                                            QStringLiteral("Zeta exento")}));
    EXPECT_EQ(iva.clics.count(), 1);
}

TEST_F(Combos, TasasConSuCodigoEnCadaElemento) {
    Ejecutar(QStringLiteral("DELETE * FROM Tasas"));
    // B is inserted before A, so a fill in table order would put B first. The check expects A,
    // code 1, at item 0.
    Ejecutar(QStringLiteral("INSERT INTO Tasas (IdTasa,Descripcion,Alicuota) VALUES (2,'B',10)"));
    Ejecutar(QStringLiteral("INSERT INTO Tasas (IdTasa,Descripcion,Alicuota) VALUES (1,'A',21)"));
    Combo c;
    llenar.LlenarConTasas(c.cbo);
    EXPECT_EQ(Textos(c.cbo), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(c.cbo.itemData(0).toInt(), 1);
    EXPECT_EQ(c.cbo.itemData(1).toInt(), 2);
    // The code is stored as an Int, not as a string or some other numeric type.
    EXPECT_EQ(c.cbo.itemData(1).typeId(), QMetaType::Int);
    EXPECT_EQ(c.cbo.currentIndex(), 0);
    EXPECT_EQ(llenar.CodigoElementoSeleccionadoCBO(c.cbo), 1);
    c.cbo.setCurrentIndex(1);
    EXPECT_EQ(llenar.CodigoElementoSeleccionadoCBO(c.cbo), 2);
    // With no item selected the code reads as 0, the same value a text-only fill gives.
    c.cbo.setCurrentIndex(-1);
    EXPECT_EQ(llenar.CodigoElementoSeleccionadoCBO(c.cbo), 0);
}

TEST_F(Combos, VolverALlenarSinVaciarDejaLosViejosDetrasYEligeElPrimeroNuevo) {
    Combo c;
    c.cbo.addItems({QStringLiteral("viejo 1"), QStringLiteral("viejo 2")});
    c.cbo.setCurrentIndex(1);
    // Ids 3 and 4 sorted by name give Catamarca and Chaco. They are inserted above the two old
    // items, which stay below, and the selection moves from 1 to 0.
    llenar.LlenarComboSQL(c.cbo, QStringLiteral("SELECT nombre FROM provincias WHERE idprovincia IN (3,4) ORDER BY nombre"),
                          qolta::adocntEmpresaActual());
    EXPECT_EQ(Textos(c.cbo),
              (QStringList{QStringLiteral("Catamarca"), QStringLiteral("Chaco"), QStringLiteral("viejo 1"), QStringLiteral("viejo 2")}));
    EXPECT_EQ(c.cbo.currentIndex(), 0);
    EXPECT_EQ(c.clics.count(), 1);

    // Already on item 0, a refill still clicks.
    llenar.LlenarComboSQL(c.cbo, QStringLiteral("SELECT nombre FROM provincias WHERE idprovincia=5"), qolta::adocntEmpresaActual());
    EXPECT_EQ(c.cbo.itemText(0), QStringLiteral("Chubut"));
    EXPECT_EQ(c.clics.count(), 2);
}

TEST_F(Combos, SinFilasElComboQuedaComoEstaba) {
    // All three source tables are emptied, so each filler below gets no rows.
    Ejecutar(QStringLiteral("DELETE * FROM Provincias"));
    Ejecutar(QStringLiteral("DELETE * FROM Tasas"));
    Ejecutar(QStringLiteral("DELETE * FROM tpo_documento"));
    Combo c;
    EXPECT_EQ(llenar.CodigoElementoSeleccionadoCBO(c.cbo), 0);
    llenar.LlenarConProvincias(c.cbo);
    llenar.LlenarConTasas(c.cbo);
    llenar.LlenarConDocumentosIDComprador(c.cbo);
    EXPECT_EQ(c.cbo.count(), 0);
    EXPECT_EQ(llenar.CodigoElementoSeleccionadoCBO(c.cbo), 0);

    // These items are added by code, so they emit no click. clics stays at 0 unless a filler
    // clicks.
    c.cbo.addItem(QStringLiteral("uno"), 1);
    c.cbo.addItem(QStringLiteral("dos"), 2);
    c.cbo.setCurrentIndex(1);
    llenar.LlenarConProvincias(c.cbo);
    // With no rows, neither filler adds, reselects or clicks. The old items and the selection at
    // index 1 survive.
    llenar.LlenarComboSQL(c.cbo, QStringLiteral("SELECT nombre FROM provincias"), qolta::adocntEmpresaActual());
    EXPECT_EQ(c.cbo.count(), 2);
    EXPECT_EQ(c.cbo.currentIndex(), 1);
    EXPECT_EQ(c.clics.count(), 0);
}

TEST_F(Combos, ConLaEmpresaCerradaLosLlenadoresDeTablaNoDicenNada) {
    // The company connection is closed. Every filler in this list must swallow the failure: no
    // error, no items and no click.
    CerrarEmpresa();
    ado::Connection& cn = qolta::adocntEmpresaActual();
    const std::function<void(QComboBox&)> llenadores[] = {
        [&](QComboBox& c) { llenar.LlenarConProvincias(c); },
        [&](QComboBox& c) { llenar.LlenarConTiposComprobantes(c); },
        [&](QComboBox& c) { llenar.LlenarConTasas(c); },
        [&](QComboBox& c) { llenar.LlenarConTiposDeIVA(c, cn); },
        [&](QComboBox& c) { llenar.LlenarComboSQL(c, QStringLiteral("SELECT nombre FROM provincias"), cn); },
        // An empty text runs nothing.
        [&](QComboBox& c) { llenar.LlenarComboSQL(c, QString(), cn); },
    };
    for (const auto& llenador : llenadores) {
        Combo c;
        EXPECT_FALSE(ErrorDe([&] { llenador(c.cbo); }));
        EXPECT_EQ(c.cbo.count(), 0);
        EXPECT_EQ(c.clics.count(), 0);
    }
    // The buyers' document types pass nothing over.
    Combo c;
    // This filler is the exception: a closed connection surfaces as ConnectionInvalid. Its Source
    // ends with the name of the inner step followed by the filler's name.
    const auto e = ErrorDe([&] { llenar.LlenarConDocumentosIDComprador(c.cbo); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::ConnectionInvalid);
    EXPECT_TRUE(e->Source().endsWith(QStringLiteral("-DocumentosIDCompradorExistentes- LlenarConDocumentosIDComprador")))
        << e->Source().toStdString();
}

TEST_F(Combos, LosDemasErroresLlevanElNombreDelLlenador) {
    // Without the table the error is not ConnectionInvalid, and it propagates.
    Ejecutar(QStringLiteral("DROP TABLE Provincias"));
    Combo c;
    auto e = ErrorDe([&] { llenar.LlenarConProvincias(c.cbo); });
    ASSERT_TRUE(e);
    EXPECT_NE(e->Number(), com::err::ConnectionInvalid);
    EXPECT_TRUE(e->Source().endsWith(QStringLiteral("- LlenarConProvincias"))) << e->Source().toStdString();
    // This filler's separator has no leading space, while LlenarComboSQL's below has " - ".
    EXPECT_FALSE(e->Source().endsWith(QStringLiteral(" - LlenarConProvincias")));

    e = ErrorDe([&] { llenar.LlenarComboSQL(c.cbo, QStringLiteral("SELECT nada FROM ningunlado"), qolta::adocntEmpresaActual()); });
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->Source().endsWith(QStringLiteral(" - LlenarComboSQL"))) << e->Source().toStdString();
}

TEST_F(Combos, UnNuloOUnCodigoQueNoEsNumeroCortanElLlenadoYLoAgregadoQueda) {
    Ejecutar(QStringLiteral("CREATE TABLE Filas (o INTEGER, cod TEXT(5), txt TEXT(20))"));
    Ejecutar(QStringLiteral("INSERT INTO Filas (o,cod,txt) VALUES (1,'7','Siete')"));
    Ejecutar(QStringLiteral("INSERT INTO Filas (o,cod,txt) VALUES (2,'X',NULL)"));
    Combo c;
    // Row 1 adds "Siete", then row 2's Null text stops the fill with InvalidUseOfNull. The item
    // already added stays in the combo.
    auto e = ErrorDe([&] { llenar.LlenarComboSQL(c.cbo, QStringLiteral("SELECT txt FROM Filas ORDER BY o"), qolta::adocntEmpresaActual()); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::InvalidUseOfNull);
    // The Source is exactly the separator and the filler name, with nothing before it.
    EXPECT_EQ(e->Source(), QStringLiteral(" - LlenarComboSQL"));
    EXPECT_EQ(Textos(c.cbo), QStringList{QStringLiteral("Siete")});

    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    // This filler takes the code from the first column and the text from the second. So row 1
    // becomes item "1" with code 7.
    rs.Open(QStringLiteral("SELECT cod,o FROM Filas ORDER BY o"), qolta::adocntEmpresaActual());
    Combo d;
    // Row 2's code 'X' is not a number, so the fill stops with TypeMismatch and keeps row 1's
    // item.
    e = ErrorDe([&] { llenar.LlenarConDocumentosID(d.cbo, rs); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Number(), com::err::TypeMismatch);
    EXPECT_EQ(e->Source(), QStringLiteral("- LlenarConDocumentosID"));
    EXPECT_EQ(Textos(d.cbo), QStringList{QStringLiteral("1")});
    EXPECT_EQ(d.cbo.itemData(0).toInt(), 7);
}

TEST_F(Combos, DocumentosDeCompradoresYDeUnRecordsetPropio) {
    Combo c;
    llenar.LlenarConDocumentosIDComprador(c.cbo);
    const auto& tipos = qolta::esquema::TiposDeDocumento();
    // The counts must match, and each item's text must equal the description paired with its code.
    // The order is not checked here.
    ASSERT_EQ(c.cbo.count(), int(tipos.size()));
    for (int i = 0; i < c.cbo.count(); ++i) {
        const int codigo = c.cbo.itemData(i).toInt();
        const auto it = std::find_if(tipos.begin(), tipos.end(), [&](const auto& t) { return t.first == codigo; });
        ASSERT_NE(it, tipos.end()) << codigo;
        EXPECT_EQ(c.cbo.itemText(i), it->second);
    }
    EXPECT_EQ(c.clics.count(), 1);

    // A caller's recordset, read from its first row whatever its position.
    ado::Recordset rs;
    rs.SetCursorLocation(ado::adUseClient);
    rs.Open(QStringLiteral("SELECT id,descripcion FROM tpo_documento WHERE id IN (80,86,96) ORDER BY id"), qolta::adocntEmpresaActual(),
            ado::adOpenStatic, ado::adLockReadOnly);
    // The cursor is left on the last row. The fill below still lists CUIT, CUIL and DNI in id
    // order (80, 86, 96), starting from the first row.
    rs.MoveLast();
    Combo d;
    llenar.LlenarConDocumentosID(d.cbo, rs);
    EXPECT_EQ(Textos(d.cbo), (QStringList{QStringLiteral("CUIT"), QStringLiteral("CUIL"), QStringLiteral("DNI")}));
    EXPECT_EQ(llenar.CodigoElementoSeleccionadoCBO(d.cbo), 80);

    ado::Recordset vacio;
    vacio.SetCursorLocation(ado::adUseClient);
    vacio.Open(QStringLiteral("SELECT id,descripcion FROM tpo_documento WHERE id=-1"), qolta::adocntEmpresaActual());
    Combo e;
    // An empty recordset adds nothing, leaves no selection (index -1) and emits no click.
    llenar.LlenarConDocumentosID(e.cbo, vacio);
    EXPECT_EQ(e.cbo.count(), 0);
    EXPECT_EQ(e.cbo.currentIndex(), -1);
    EXPECT_EQ(e.clics.count(), 0);
}
