#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace settings {
namespace {

// QSettings keys are case-sensitive on this platform; the store the program
// was designed for is not. Find the stored spelling of a group or key.
QString StoredName(const QStringList& names, const QString& wanted) {
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return n;
    return wanted;
}

QString StoredKey(QSettings& s, const QString& section, const QString& key) {
    const QString group = StoredName(s.childGroups(), section);
    s.beginGroup(group);
    const QString k = StoredName(s.childKeys(), key);
    s.endGroup();
    return group + QLatin1Char('/') + k;
}

void RestrictToOwner(const QString& file) {
    const QFileInfo info(file);
    QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (info.exists()) QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

QString SettingsFile(const QString& app) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QStringLiteral("/qolta/") + app + QStringLiteral(".ini");
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
    const QString file = SettingsFile(app);
    if (!QFileInfo::exists(file)) return defaultValue;
    QSettings s(file, QSettings::IniFormat);
    const QVariant v = s.value(StoredKey(s, section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    const QString file = SettingsFile(app);
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue(StoredKey(s, section, key), value);
        s.sync();
    }
    RestrictToOwner(file);
}

void DeleteSetting(const QString& app, const QString& section, const QString& key) {
    const QString file = SettingsFile(app);
    if (!QFileInfo::exists(file)) return;
    {
        QSettings s(file, QSettings::IniFormat);
        s.remove(StoredKey(s, section, key));
        s.sync();
    }
    RestrictToOwner(file);
}

}  // namespace settings
