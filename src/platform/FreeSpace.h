#pragma once

#include <QString>

namespace solvenar {

// The bytes free to this user on the file system that holds path (after reserved blocks), or -1
// when that cannot be read (an empty or missing path included).
double GetFreeSpace(const QString &path);

} // namespace solvenar
