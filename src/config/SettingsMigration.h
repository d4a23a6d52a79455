#pragma once

namespace solvenar {

class SettingsStore;

// Moves what the older release left (its settings and its data folder's files) to this release's
// homes, once; the first step of start-up, before the unit suffix is read.
void TransferSettings(SettingsStore &store);

} // namespace solvenar
