#pragma once

namespace solvenar {

// Keeps the system from taking the receiver's serial port for a serial mouse. Linux enumerates no
// mouse on a serial line by itself (a serial mouse needs inputattach started by hand), so there is
// nothing to find or disable: this writes nothing and starts nothing. The Linux hazard of the same
// kind, a modem manager probing the port, is kept off by a udev rule (see the README).
void DisableSerialMouse();

} // namespace solvenar
