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
    void SetUp() override { FallosDelGuionAGtest(); }
};

[[maybe_unused]] const ::testing::Environment* const entorno = ::testing::AddGlobalTestEnvironment(new Entorno);

}  // namespace

}  // namespace prueba
