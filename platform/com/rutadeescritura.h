#pragma once
// Where a write to a path lands, as the system resolves it.

#include <QString>

namespace com {

// The file that opening `ruta` for writing reaches: the real path of its
// folder (every link followed, each ".." taken after the link before it, as
// the system walks a path), plus its name; when the name is itself a link,
// the file it leads to, a link to nothing giving the file it would create.
// A relative path is taken from the current folder. When the folder cannot
// be reached (it does not exist, a link leads nowhere or loops) the path is
// given back as named, never cleaned by its text: a write there fails as the
// system makes it fail, and lands nowhere else.
QString RutaDeEscritura(const QString& ruta);

}  // namespace com
