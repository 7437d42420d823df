/*
 * Keeps one process-wide table that maps trimmed, lower-cased ProgIDs and class ids to shared
 * factories, guarded by one mutex. RegisterClass files one factory under both names. CreateObject
 * looks the name up under the lock and calls the factory after the lock is released, so a factory
 * may itself create or register classes without deadlocking on the mutex.
 */
#include "com/registry.h"

#include <QHash>
#include <QMutex>

namespace com {
namespace {

struct Registry {
    QMutex mutex;
    QHash<QString, std::shared_ptr<Factory>> byName;  // lower-case ProgID or class id
};

Registry& TheRegistry() {
    static Registry r;
    return r;
}

QString KeyOf(const QString& name) { return name.trimmed().toLower(); }

}  // namespace

void RegisterClass(const QString& progId, const QString& classId, Factory factory) {
    auto f = std::make_shared<Factory>(std::move(factory));
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    // An empty name is skipped; registering a name again replaces its earlier factory.
    if (!progId.isEmpty()) r.byName.insert(KeyOf(progId), f);
    if (!classId.isEmpty()) r.byName.insert(KeyOf(classId), f);
}

bool IsRegistered(const QString& progIdOrClassId) {
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.mutex);
    return r.byName.contains(KeyOf(progIdOrClassId));
}

std::unique_ptr<Object> CreateObject(const QString& progIdOrClassId) {
    std::shared_ptr<Factory> f;
    {
        Registry& r = TheRegistry();
        QMutexLocker lock(&r.mutex);
        f = r.byName.value(KeyOf(progIdOrClassId));
    }
    // An unknown name yields a null pointer from value().
    if (!f) Raise(err::CantCreateObject, progIdOrClassId);
    std::unique_ptr<Object> o = (*f)();
    // A factory that returns nothing also counts as not creatable.
    if (!o) Raise(err::CantCreateObject, progIdOrClassId);
    return o;
}

}  // namespace com
