#pragma once
// Per-user settings store: one INI file per application name under the user's
// configuration folder ($XDG_CONFIG_HOME/qolta/<app>.ini), readable by its owner
// only. Sections and keys are found without regard to case; a key never
// written reads as the default ("" unless given).

#include <QString>

namespace settings {

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue = {});
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& app, const QString& section, const QString& key);

// Where the application's settings file lives.
QString SettingsFile(const QString& app);

}  // namespace settings
