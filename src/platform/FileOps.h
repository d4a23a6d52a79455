#pragma once

#include <QString>

namespace solvenar::fileops {

enum class RenameResult { Done, TargetExists, Failed };

// Renames a file without ever replacing (or writing through) whatever lies under the new name,
// a link included.
RenameResult RenameNoReplace(const QString &from, const QString &to);

// Appends `lines` (ended by CR LF) to a text file, creating it when missing. A last line without its
// line end (a crash in the middle of a write, a hand edit) is ended first, so that what is appended
// never runs on from it; one that ends in a lone CR has its end already.
bool AppendLines(const QString &path, const QByteArray &lines);

} // namespace solvenar::fileops
