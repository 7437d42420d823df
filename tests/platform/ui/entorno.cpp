#include "entorno.h"

#include <gtest/gtest.h>

#include "ui/guion.h"

namespace prueba {

void FallosDelGuionAGtest() {
    ui::Guion::AlFallar([](const QString& mensaje) { ADD_FAILURE() << mensaje.toStdString(); });
}

CapturaFallos::CapturaFallos() {
    ui::Guion::AlFallar([this](const QString& mensaje) { fallos_ << mensaje; });
}

CapturaFallos::~CapturaFallos() {
    FallosDelGuionAGtest();
}

namespace {

class Entorno : public ::testing::Environment {
public:
    // These tests drive the real dialogs: they run on the Qt presenter, not on
    // the guard script the shared test main puts under every test.
    void SetUp() override {
        FallosDelGuionAGtest();
        ui::InstalarPresentador(nullptr);
    }
};

[[maybe_unused]] const ::testing::Environment* const entorno = ::testing::AddGlobalTestEnvironment(new Entorno);

}  // namespace

}  // namespace prueba
