#pragma once

#include <QString>

namespace solvenar::paths {

// The per-user data folder: $XDG_DATA_HOME/Solvenar (default ~/.local/share/Solvenar), without a
// trailing separator. Computed afresh at every use.
QString dataFolder();

// The data folder of the older release, beside the data folder ("Ketterby Solvenar"); empty when
// the user has no home folder, so that nothing is looked for in a folder of nobody's.
QString olderDataFolder();

// Creates the data folder with its parents; failure is ignored (it usually exists already).
void ensureDataFolder();

// A private folder of ours (mode 0700) inside the temporary folder, for files that are later opened
// or run; created on first use. Empty when it cannot be created.
QString privateTempFolder();

// The default output folder: the user's music folder followed by "/".
QString defaultOutputFolder();

// The folder of the running program (documents installed beside it are looked up here first).
QString programFolder();

} // namespace solvenar::paths
