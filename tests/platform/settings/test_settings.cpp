#include "settings/settings.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(Configuracion, ClaveNuncaEscritaLeeVacioOPredeterminado) {
    EXPECT_EQ(settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("Nada")), QString());
    EXPECT_EQ(settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("Nada"), QStringLiteral("x")),
              QStringLiteral("x"));
}

TEST(Configuracion, GuardaPorAplicacionSinImportarMayusculas) {
    settings::SaveSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("CaminoEmpresa"), QStringLiteral("/datos/"));
    settings::SaveSetting(QStringLiteral("Pelmora"), QStringLiteral("Configuracion"), QStringLiteral("Ultima búsqueda"), QStringLiteral("2"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("base"), QStringLiteral("caminoempresa")), QStringLiteral("/datos/"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("Pelmora"), QStringLiteral("Configuracion"), QStringLiteral("Ultima búsqueda")),
              QStringLiteral("2"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("Pelmora"), QStringLiteral("Base"), QStringLiteral("CaminoEmpresa")), QString());
    // Overwriting with another spelling keeps one key.
    settings::SaveSetting(QStringLiteral("QOLTA"), QStringLiteral("BASE"), QStringLiteral("CAMINOEMPRESA"), QStringLiteral("/otra/"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("CaminoEmpresa")), QStringLiteral("/otra/"));

    const QString file = settings::SettingsFile(QStringLiteral("QOLTA"));
    EXPECT_TRUE(file.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                          QFileDevice::WriteOther),
              QFileDevice::Permissions());

    settings::DeleteSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("caminoEmpresa"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("CaminoEmpresa")), QString());
}
