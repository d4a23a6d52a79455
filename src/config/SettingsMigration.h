#pragma once

#include <QString>
#include <QStringList>

namespace solvenar {

class SettingsStore;

// The older release's settings: application "Ketterby", section "Solvenar".
QString olderSettingsApplication();

// The keys the older release kept that this release reads, in the order they are moved.
const QStringList &migratedKeys();

// The key of this release's settings that remembers an older settings file which could not be read
// and was reported; it holds the file's path.
QString unreadableOlderSettingsKey();

// Moves what the older release left (its settings and its data folder's files) to this release's
// homes, once; the first step of start-up, before the unit suffix is read. It runs only while the
// older store still holds "MainTop" (and deletes it), so later starts cost one read. A file that this
// release already has is never replaced: the user's file wins, and the older one stays where it is.
//
// An older settings file that exists but cannot be read starts the move once: the result is then the
// line to log, which names the file, and the file is remembered so that later starts neither move
// nor log again while it stays unreadable. Once it can be read, the usual rule applies again. Every
// other failure is silent: it leaves that item where it was and the next step runs.
QString TransferSettings(SettingsStore &store);

} // namespace solvenar
