#include "config/SettingsMigration.h"

namespace solvenar {

void TransferSettings(SettingsStore & /*store*/)
{
}

} // namespace solvenar
