#pragma once
// Database files hold the clients' tax data: every file made for one (a new
// database, a copy, a compacted or restored file) is readable and writable by
// its owner only (0600), and every folder made to hold them by its owner only
// (0700). Copies and renames here never replace a file that is there.

#include <QString>

namespace ado {

// Creates the folder (one level) for its owner only; a folder that is there
// already stays as it is. False when it cannot be made.
bool MakePrivateFolder(const QString& path);

// Restricts an existing file to its owner; false when that fails.
bool MakePrivateFile(const QString& path);

// Copies source into a new file target (0600), written whole and flushed to
// the disk before it returns. Raises 58 when target exists, 75 when source
// does not, and else the machine's condition (com/sistema.h) naming source
// when it cannot be read or the target's folder when the copy cannot be
// written there; a failed copy leaves no target behind.
void CopyPrivateFile(const QString& source, const QString& target);

// Renames a file without ever replacing one: false, with nothing changed,
// when target exists or the rename fails.
bool RenameNoReplace(const QString& from, const QString& to);

// Opens a new file in the folder that has no name, for reading and writing,
// its owner's alone: nothing of it is left once its descriptors close,
// whichever way the program ends, a kill included. Where the file system
// makes no such files, a file of a new hidden name is made and its name
// removed at once. The descriptor, or -1 with errno set.
int OpenUnnamedFile(const QString& folder);
// A path that opens the file of one of this process's descriptors, whether
// it has a name or not, for as long as the descriptor stays open.
QString DescriptorPath(int fd);

// True when a write of that many bytes into a file of that folder failed for
// want of room: the system said so (`systemError`, errno taken right after
// the failure, is ENOSPC or EDQUOT) or the disk has less room left than that.
bool NoRoomFor(const QString& folder, long long bytes, int systemError);

}  // namespace ado
