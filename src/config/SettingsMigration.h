#pragma once

#include <QString>
#include <QStringList>

namespace solvenar {

class SettingsStore;

// The older release's settings: application "Ketterby", section "Solvenar".
QString olderSettingsApplication();

// The keys the older release kept that this release reads, in the order they are moved.
const QStringList &migratedKeys();

// Moves what the older release left (its settings and its data folder's files) to this release's
// homes, once; the first step of start-up, before the unit suffix is read. It runs only while the
// older store still holds "MainTop" (and deletes it), so later starts cost one read. Silent: every
// failure leaves that item where it was and the next step runs.
void TransferSettings(SettingsStore &store);

} // namespace solvenar
