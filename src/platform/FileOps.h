#pragma once

#include <QString>

namespace solvenar::fileops {

enum class RenameResult { Done, TargetExists, Failed };

// Renames a file without ever replacing (or writing through) whatever lies under the new name,
// a link included.
RenameResult RenameNoReplace(const QString &from, const QString &to);

} // namespace solvenar::fileops
