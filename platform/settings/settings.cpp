#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>
#include <time.h>

#include <cstdint>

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

namespace {

// What a file held when it was last read, found by section and key without
// regard to case as StoredKey finds them: the first group that matches, then
// its first key that matches.
struct Leido {
    struct stat estado {};
    QHash<QString, QHash<QString, QVariant>> valores;  // lower-case section, key
};

// What was read, by file. Never destroyed: a setting may be read or saved
// while the program's other static objects are going away.
struct Leidos {
    QMutex mutex;
    QHash<QString, Leido> porArchivo;
};
Leidos& LosLeidos() {
    static Leidos* const l = new Leidos;
    return *l;
}

bool MismoArchivo(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Changed less than a few ticks of the file system's clock ago (a tick is
// 1 to 10 milliseconds): a second change in the same tick would carry the
// same times. The change time counts, as no program can set it back.
bool CambioReciente(const struct stat& estado) {
    constexpr std::int64_t kNanosegundos = 25'000'000;
    timespec ahora{};
    clock_gettime(CLOCK_REALTIME, &ahora);
    const std::int64_t desde = (std::int64_t(ahora.tv_sec) - std::int64_t(estado.st_ctim.tv_sec)) * 1'000'000'000 +
                               (std::int64_t(ahora.tv_nsec) - std::int64_t(estado.st_ctim.tv_nsec));
    return desde < kNanosegundos;
}

Leido Leer(const QString& file, const struct stat& estado) {
    Leido l{estado, {}};
    QSettings s(file, QSettings::IniFormat);
    for (const QString& grupo : s.childGroups()) {
        const QString g = grupo.toLower();
        if (l.valores.contains(g)) continue;
        QHash<QString, QVariant>& valores = l.valores[g];
        s.beginGroup(grupo);
        for (const QString& clave : s.childKeys()) {
            const QString k = clave.toLower();
            if (!valores.contains(k)) valores.insert(k, s.value(clave));
        }
        s.endGroup();
    }
    return l;
}

QString Buscar(const Leido& l, const QString& section, const QString& key, const QString& defaultValue) {
    const auto grupo = l.valores.constFind(section.toLower());
    const QVariant v = grupo == l.valores.cend() ? QVariant() : grupo->value(key.toLower());
    return v.isValid() ? v.toString() : defaultValue;
}

void Olvidar(const QString& file) {
    Leidos& l = LosLeidos();
    const QMutexLocker bloqueo(&l.mutex);
    l.porArchivo.remove(file);
}

}  // namespace

// The settings are read at every selection and every window: the file is
// parsed again only when it changed (its identity, size or times differ), and
// what was read is not kept when the file has just changed.
QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue) {
    const QString file = SettingsFile(app);
    struct stat estado {};
    if (::stat(QFile::encodeName(file).constData(), &estado) != 0) return defaultValue;
    Leidos& leidos = LosLeidos();
    const QMutexLocker bloqueo(&leidos.mutex);
    if (const auto l = leidos.porArchivo.constFind(file); l != leidos.porArchivo.cend() && MismoArchivo(l->estado, estado))
        return Buscar(*l, section, key, defaultValue);
    Leido nuevo = Leer(file, estado);
    const QString valor = Buscar(nuevo, section, key, defaultValue);
    if (CambioReciente(estado)) {
        leidos.porArchivo.remove(file);
    } else {
        leidos.porArchivo.insert(file, std::move(nuevo));
    }
    return valor;
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    const QString file = SettingsFile(app);
    Olvidar(file);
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
    Olvidar(file);
    if (!QFileInfo::exists(file)) return;
    {
        QSettings s(file, QSettings::IniFormat);
        s.remove(StoredKey(s, section, key));
        s.sync();
    }
    RestrictToOwner(file);
}

}  // namespace settings
