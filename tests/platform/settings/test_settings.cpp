/*
 * Tests the per-application settings store: values saved by application, section and key are read
 * back regardless of the capitals of section and key, kept apart between applications, and removed
 * by DeleteSetting. The store's file lies under XDG_CONFIG_HOME with no group or other
 * permissions. The last test changes that file behind the store's back, through another QSettings
 * object and by overwriting it in place, and expects each change on the next read. Envejecer and
 * Sobrescribir serve that test.
 */
#include "settings/settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

TEST(Configuracion, ClaveNuncaEscritaLeeVacioOPredeterminado) {
    // A key never written reads as an empty string, or as the default when one is passed.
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
    // Each application has its own file, so Pelmora does not see the key that QOLTA saved.
    EXPECT_EQ(settings::GetSetting(QStringLiteral("Pelmora"), QStringLiteral("Base"), QStringLiteral("CaminoEmpresa")), QString());
    // Overwriting with another spelling keeps one key.
    settings::SaveSetting(QStringLiteral("QOLTA"), QStringLiteral("BASE"), QStringLiteral("CAMINOEMPRESA"), QStringLiteral("/otra/"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("CaminoEmpresa")), QStringLiteral("/otra/"));

    const QString file = settings::SettingsFile(QStringLiteral("QOLTA"));
    EXPECT_TRUE(file.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    // Masking out the group and other read and write bits must leave no bits at all.
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                          QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // Deletion also ignores capitals, so "caminoEmpresa" removes the key saved as "CAMINOEMPRESA".
    settings::DeleteSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("caminoEmpresa"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("QOLTA"), QStringLiteral("Base"), QStringLiteral("CaminoEmpresa")), QString());
}

namespace {

// The file's times put back by `segundos`, as an installation's settings
// written long before they are read.
void Envejecer(const QString& file, int segundos) {
    QFile f(file);
    // setFileTime works only on an open file, so the file is opened before its time is set.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
}

// The whole file written over in place, without a new file taking its name.
void Sobrescribir(const QString& file, const QByteArray& texto) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(texto), texto.size());
    // Truncating to the text's length drops any older bytes past it.
    ASSERT_TRUE(f.resize(texto.size()));
}

}  // namespace

TEST(Configuracion, LoQueOtroProgramaCambiaSeLeeEnLaLecturaSiguiente) {
    const QString app = QStringLiteral("Cambios");
    const QString file = settings::SettingsFile(app);
    settings::SaveSetting(app, QStringLiteral("Base"), QStringLiteral("CaminoEmpresa"), QStringLiteral("/uno/"));
    // Each aging uses a different offset (3600, 3000, then 2400 seconds), so every change leaves a
    // distinct modification time.
    Envejecer(file, 3600);
    EXPECT_EQ(settings::GetSetting(app, QStringLiteral("base"), QStringLiteral("CAMINOEMPRESA")), QStringLiteral("/uno/"));
    EXPECT_EQ(settings::GetSetting(app, QStringLiteral("Base"), QStringLiteral("CaminoEmpresa")), QStringLiteral("/uno/"));

    // Another program saves through its own settings object (a new file
    // takes the name).
    {
        // The block scope destroys this object, which writes the file, before the next read.
        QSettings otro(file, QSettings::IniFormat);
        otro.setValue(QStringLiteral("Base/CaminoEmpresa"), QStringLiteral("/dos/"));
    }
    Envejecer(file, 3000);
    EXPECT_EQ(settings::GetSetting(app, QStringLiteral("Base"), QStringLiteral("CaminoEmpresa")), QStringLiteral("/dos/"));

    // An editor writes the same number of bytes over it in place.
    Sobrescribir(file, QByteArrayLiteral("[Base]\nCaminoEmpresa=/tre/\n"));
    Envejecer(file, 2400);
    EXPECT_EQ(settings::GetSetting(app, QStringLiteral("Base"), QStringLiteral("CaminoEmpresa")), QStringLiteral("/tre/"));

    ASSERT_TRUE(QFile::remove(file));
    // Once the file is removed, the read falls back to the default "-".
    EXPECT_EQ(settings::GetSetting(app, QStringLiteral("Base"), QStringLiteral("CaminoEmpresa"), QStringLiteral("-")), QStringLiteral("-"));
}
