#pragma once
// A database file copied as one state of it, and the whole check of a file.
//
// Another program may commit to the file while it is copied. The bytes are
// read inside one read of the database: the engine's shared lock is held from
// the first page to the last, so a commit of another program waits for the
// copy (within its busy time) and the copy never holds half of one. The copy
// is the database as it was at that moment; its journal is never needed.

#include <QString>

#include <exception>
#include <memory>
#include <thread>

namespace ado {

namespace detail {
class Database;
}

// Copies the database at `source`, opened under the password, into a new
// file `target` (its owner's alone), as one state of the database. The read
// ends before this returns, so the copy can be worked on at leisure.
// Raises what opening the source raises (missing, wrong password, damaged,
// another program holding it for itself past busySeconds), 58 when target
// exists, 61 when the disk has no room for the copy and 75 for any other
// failed write; a failed copy leaves no target behind.
void CopyDatabaseFile(const QString& source, const QString& password, const QString& target, int busySeconds);
// The same into the caller's empty file open for writing (a file without a
// name, archivos.h), from its start; `folder` is where it lies, to name in a
// failure. The file stays the caller's, with what was written on a failure.
void CopyDatabaseFile(const QString& source, const QString& password, int targetFd, const QString& folder, int busySeconds);

// Checks every page of the file and every index entry against its table
// (the engine's integrity check): DatabaseDamaged naming the file unless it
// is intact. Raises what opening the file raises. A descriptor's path
// (archivos.h, DescriptorPath) is checked as well, a file without a name
// included.
void CheckDatabaseFile(const QString& path, const QString& password);

// The same check, run on a thread of its own while the caller goes on (the
// copy of a backup is checked while it is compressed). The file is opened
// on the caller's thread, which raises what opening it raises; Wait gives
// the check's outcome. The file is closed on the caller's thread again.
class DatabaseCheck {
public:
    DatabaseCheck(const QString& path, const QString& password);
    // Waits for the check; its outcome is dropped.
    ~DatabaseCheck();
    DatabaseCheck(const DatabaseCheck&) = delete;
    DatabaseCheck& operator=(const DatabaseCheck&) = delete;

    // Waits for the check and closes the file; raises DatabaseDamaged (or
    // the engine's error that stopped the check) unless the file is intact.
    // A second call does nothing.
    void Wait();

private:
    std::shared_ptr<detail::Database> db_;
    std::exception_ptr outcome_;
    std::thread worker_;
};

}  // namespace ado
