// CentrarFrm moves a normal window only; optButton finds the selected option.
#include "pelmora/centrarfrm.h"

#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using pelmora::CentrarFrm;
using pelmora::optButton;

TEST(CentrarFrm, SoloUnaVentanaNormalSeMueve) {
    // The screen's available area is asserted first, so an empty area fails here instead of
    // letting every case pass with an unmoved window.
    ASSERT_FALSE(QGuiApplication::primaryScreen()->availableGeometry().isEmpty());
    struct Caso {
        Qt::WindowStates estado;
        bool seMueve;
    };
    const Caso casos[] = {
        {Qt::WindowNoState, true},
        {Qt::WindowMaximized, false},
        {Qt::WindowMinimized, false},
    };
    for (const Caso& c : casos) {
        QWidget ventana;
        ventana.resize(200, 100);
        // Any position other than (3, 4) afterwards counts as a move.
        ventana.move(3, 4);
        ventana.setWindowState(c.estado);
        const com::Variant resultado = com::CreateObject<CentrarFrm>(QStringLiteral("Pelmora.CentrarFrm"))->Centrar(ventana);
        EXPECT_TRUE(resultado.IsEmpty()) << int(c.estado);
        EXPECT_EQ(ventana.pos() != QPoint(3, 4), c.seMueve) << int(c.estado);
    }
}

TEST(optButton, ElIndiceDeLaOpcionElegidaOMenosUno) {
    QWidget grupo;
    QList<QAbstractButton*> opciones;
    // Each button is parented to grupo, so Qt deletes all three when grupo goes out of scope.
    for (int i = 0; i < 3; ++i) opciones << new QRadioButton(&grupo);
    auto opt = com::CreateObject<optButton>(QStringLiteral("Pelmora.optButton"));
    EXPECT_EQ(opt->CualOpt(opciones), -1);
    opciones[1]->setChecked(true);
    EXPECT_EQ(opt->CualOpt(opciones), 1);
    // The second argument shifts the returned index: with option 1 checked, passing 1 gives 2.
    EXPECT_EQ(opt->CualOpt(opciones, 1), 2);
    // An empty list gives -1, the same as when no option is checked.
    EXPECT_EQ(opt->CualOpt({}), -1);
}
