#include "ado/bloqueos.h"

#include "ado/motor.h"
#include "com/error.h"
#include "com/errors.h"
#include "com/sistema.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace ado {
namespace detail {

// One lock file held by this process: one descriptor, whose lock is shared
// or exclusive, and the count of holds of either kind.
struct LockEntry {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray path;
    int shared = 0;
    int exclusive = 0;
};

}  // namespace detail

namespace {

using detail::LockEntry;

// The process's lock files by identity, so that two spellings of one path
// (a relative one, a short name) meet in one entry.
struct Registry {
    std::mutex mutex;
    std::map<std::pair<dev_t, ino_t>, std::unique_ptr<LockEntry>> entries;
};

// Never destroyed: a connection that a static object owns lets go of its
// lock at the program's end, whenever that object's turn comes.
Registry& TheRegistry() {
    static Registry* const registry = new Registry;
    return *registry;
}

enum class Outcome { Held, Busy, NoLock };

// Open file description locks: they belong to the descriptor, not to the
// process, so the database engine's own locks on other files are never
// disturbed; a change from shared to exclusive is atomic (a refused upgrade
// keeps the shared lock), and they end when the descriptor closes or the
// process dies.
int SetLock(int fd, short type) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

bool Conflict(int error) { return error == EAGAIN || error == EACCES; }
// The file system keeps no advisory locks.
bool Unsupported(int error) { return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

bool SameFile(const QByteArray& path, const struct stat& held) {
    struct stat now;
    return ::stat(path.constData(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino;
}

// The lock file is the program's own: the user is told of its folder, where
// it could not be made or locked (a read-only disk, a folder gone).
com::Error LockFileError(const QByteArray& path, int error) {
    return com::ErrorDeSistema(error, QFileInfo(QFile::decodeName(path)).absolutePath(), com::Operacion::EscribirEnCarpeta,
                               detail::kEngineSource);
}

// One non-blocking attempt, under the registry's mutex.
Outcome TryAcquire(const QByteArray& path, bool exclusive, LockEntry*& entry) {
    // The path may name a lock file that its last holder removes while this
    // one opens it: then the lock taken is on a file gone, and it is taken
    // again on the one that the path names now.
    for (;;) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            const int error = errno;
            if (exclusive) {
                // No folder: nobody can have a database open in it.
                if (error == ENOENT) return Outcome::NoLock;
                throw LockFileError(path, error);
            }
            // A folder this user cannot write in: a lock file there may
            // still be read; without one there is nothing to hold.
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0) return Outcome::NoLock;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return Outcome::NoLock;
        }
        auto& registry = TheRegistry().entries;
        const auto found = registry.find({st.st_dev, st.st_ino});
        if (found != registry.end()) {
            ::close(fd);
            LockEntry& e = *found->second;
            if (exclusive && e.exclusive == 0) {
                const int error = SetLock(e.fd, F_WRLCK);
                if (Conflict(error)) return Outcome::Busy;
                if (error != 0 && !Unsupported(error)) throw LockFileError(path, error);
            }
            ++(exclusive ? e.exclusive : e.shared);
            entry = &e;
            return Outcome::Held;
        }
        const int error = SetLock(fd, exclusive ? F_WRLCK : F_RDLCK);
        if (error != 0) {
            ::close(fd);
            if (Conflict(error)) return Outcome::Busy;
            if (Unsupported(error) || !exclusive) return Outcome::NoLock;
            throw LockFileError(path, error);
        }
        if (!SameFile(path, st)) {
            ::close(fd);
            continue;
        }
        auto e = std::make_unique<LockEntry>();
        e->fd = fd;
        e->device = st.st_dev;
        e->inode = st.st_ino;
        e->path = path;
        ++(exclusive ? e->exclusive : e->shared);
        entry = e.get();
        registry.emplace(std::make_pair(st.st_dev, st.st_ino), std::move(e));
        return Outcome::Held;
    }
}

com::Error InUse(const QString& databasePath) {
    return com::Error(kFileInUse,
                      QStringLiteral("No se pudo usar '%1': otro programa tiene abierto el archivo.").arg(databasePath),
                      detail::kEngineSource);
}

}  // namespace

QString LockFilePath(const QString& databasePath) { return databasePath + QStringLiteral(".lock"); }

DatabaseLock DatabaseLock::Shared(const QString& databasePath, int waitSeconds) {
    const QByteArray path = QFile::encodeName(LockFilePath(databasePath));
    const QDeadlineTimer deadline(std::chrono::seconds(std::max(waitSeconds, 0)));
    // Another program's exclusive hold is a compaction or a restore: short.
    // The wait backs off as the engine's busy wait does.
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        LockEntry* entry = nullptr;
        Outcome outcome;
        {
            std::lock_guard<std::mutex> guard(TheRegistry().mutex);
            outcome = TryAcquire(path, false, entry);
        }
        if (outcome == Outcome::Held) return DatabaseLock(entry, false);
        if (outcome == Outcome::NoLock) return DatabaseLock();
        if (deadline.hasExpired()) throw InUse(databasePath);
        std::this_thread::sleep_for(std::min(pause, std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 1))));
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

DatabaseLock DatabaseLock::Exclusive(const QString& databasePath) {
    const QByteArray path = QFile::encodeName(LockFilePath(databasePath));
    LockEntry* entry = nullptr;
    std::lock_guard<std::mutex> guard(TheRegistry().mutex);
    switch (TryAcquire(path, true, entry)) {
        case Outcome::Held: return DatabaseLock(entry, true);
        case Outcome::NoLock: return DatabaseLock();
        case Outcome::Busy: break;
    }
    throw InUse(databasePath);
}

DatabaseLock::~DatabaseLock() { Release(); }

DatabaseLock::DatabaseLock(DatabaseLock&& other) noexcept
    : entry_(std::exchange(other.entry_, nullptr)), exclusive_(other.exclusive_) {}

DatabaseLock& DatabaseLock::operator=(DatabaseLock&& other) noexcept {
    if (this != &other) {
        Release();
        entry_ = std::exchange(other.entry_, nullptr);
        exclusive_ = other.exclusive_;
    }
    return *this;
}

void DatabaseLock::Release() {
    LockEntry* e = std::exchange(entry_, nullptr);
    if (!e) return;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    --(exclusive_ ? e->exclusive : e->shared);
    if (e->exclusive > 0) return;
    if (e->shared > 0) {
        // Back to shared for the holds that stay: never refused.
        if (exclusive_) SetLock(e->fd, F_RDLCK);
        return;
    }
    // The last hold of the process. When it is the last anywhere, the lock
    // file goes: whoever opened it meanwhile finds it gone and takes the
    // path's new one.
    if (SetLock(e->fd, F_WRLCK) == 0) {
        struct stat held;
        held.st_dev = e->device;
        held.st_ino = e->inode;
        if (SameFile(e->path, held)) ::unlink(e->path.constData());
    }
    ::close(e->fd);
    registry.entries.erase({e->device, e->inode});
}

}  // namespace ado
