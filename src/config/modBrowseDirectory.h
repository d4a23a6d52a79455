#pragma once

#include <QString>

class QWidget;

namespace solvenar {

// The folder picker behind the configuration dialog's Browse button, with the helpers that tidy the
// folder it starts in. A folder text may end in "/" or, as stored folder settings do, in "\".
namespace modBrowseDirectory {

// The folder the picker starts in: the default output folder for an empty text; else the text with
// one trailing separator removed, except the file-system root, which keeps (or gets) its "/".
QString FixPath(const QString &path);

// Whether the path is the root of the file system: "/" exactly.
bool IsDriveRoot(const QString &path);

// Appends "/" unless the path is empty or already ends in a separator.
QString AddBackslash(const QString &path);
// Removes one trailing separator.
QString RemoveBackslash(const QString &path);

// Shows the folder dialog over owner, opened on start; the chosen folder (without a trailing
// separator, except the root), or "" when the user cancelled or the owner was destroyed meanwhile.
QString BrowseForFolder(const QString &start, QWidget *owner);

} // namespace modBrowseDirectory
} // namespace solvenar
