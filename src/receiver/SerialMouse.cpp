#include "receiver/SerialMouse.h"

namespace solvenar {

void DisableSerialMouse() {}

} // namespace solvenar
