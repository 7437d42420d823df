#pragma once
// Several programs on one folder. Every open database holds a shared lock on
// a lock file of its own beside it ("<file>.lock", its owner's alone): an OS
// advisory lock, which ends with the process that held it, a killed one too.
// Work that replaces a database file or must see it unchanged (compaction,
// restore, a change of location) holds it exclusively, and is refused while
// another program has the file open.
//
// The locks are the process's, not a connection's: the program keeps several
// connections to one file, and its own exclusive request is granted over its
// own shared holds (the lock is upgraded), never over another process's.
// Within the process nothing is refused: the program runs on one thread and
// closes what it must before it replaces a file.
//
// The last holder of a lock file removes it when it lets go, so a folder
// keeps no lock files of databases nobody has open (a killed program leaves
// its file, which the next one reuses and removes).
//
// Where the file system keeps no advisory locks (some network file systems,
// or one mounted without them) nothing can be locked: the files open and
// nothing is refused.

#include <QString>
#include <cstdint>

namespace ado {

// The error of a database file that another program has open or has taken
// for itself (the engine's "file already in use").
inline constexpr std::int32_t kFileInUse = 3045;

namespace detail {
struct LockEntry;
}

class DatabaseLock {
public:
    // Holds nothing.
    DatabaseLock() = default;
    ~DatabaseLock();
    DatabaseLock(DatabaseLock&& other) noexcept;
    DatabaseLock& operator=(DatabaseLock&& other) noexcept;
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // A shared hold on the database file of that path. While another program
    // holds it exclusively it waits up to waitSeconds for it to let go, then
    // raises kFileInUse. A lock file that cannot be made or read (a
    // read-only folder) gives a hold on nothing: such a file cannot be
    // replaced either.
    static DatabaseLock Shared(const QString& databasePath, int waitSeconds);
    // The file for this process alone: kFileInUse at once while
    // another program holds it. A folder that does not exist holds nothing
    // anyone could have open: the hold is on nothing. When the lock file
    // cannot be made (a read-only disk), the machine's condition naming its
    // folder (com/sistema.h).
    static DatabaseLock Exclusive(const QString& databasePath);

    // Lets go (a shared hold of the process stays, downgraded); a second
    // call does nothing.
    void Release();
    bool Holds() const { return entry_ != nullptr; }

private:
    DatabaseLock(detail::LockEntry* entry, bool exclusive) : entry_(entry), exclusive_(exclusive) {}
    detail::LockEntry* entry_ = nullptr;
    bool exclusive_ = false;
};

// The lock file of a database file: beside it, its name with ".lock".
QString LockFilePath(const QString& databasePath);

}  // namespace ado
