#include "platform/SystemSound.h"

#include <QApplication>

namespace solvenar {

namespace {

// The desktop offers one alert sound to every program: each named event plays it.
class DesktopSound final : public SystemSound
{
public:
    void play(const QString &) override { QApplication::beep(); }
};

} // namespace

SystemSound &systemSound()
{
    static DesktopSound sound;
    return sound;
}

} // namespace solvenar
