#pragma once

#include <QString>

namespace solvenar {

// Plays the desktop's sound for an event name ("SystemAsterisk" for a refused request) without waiting.
// Windows take one by reference so that tests can hear what was played; the program uses systemSound().
class SystemSound
{
public:
    virtual ~SystemSound() = default;
    virtual void play(const QString &name) = 0;
};

SystemSound &systemSound();

} // namespace solvenar
