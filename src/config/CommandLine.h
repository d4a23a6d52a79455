#pragma once

#include <QString>
#include <QStringList>

namespace solvenar {

// The switches of the program's argument text, each found anywhere without regard to case; the
// first occurrence counts.
struct CommandLine
{
    QString MultiUnit;     // "/multi": unit suffix, empty or one lower-case letter, digit, "_" or "-"
    bool DebugMode = false; // "/debug"
    bool PortGiven = false; // "/port" is present
    int ForcedPort = 0;     // "/port": 1..255, 0 when absent or out of range

    // The argument text: the command line after the program's name.
    static CommandLine parse(const QString &arguments);
    // The program's arguments (without the program's name) joined by blanks into that text.
    static CommandLine parse(const QStringList &arguments);
};

} // namespace solvenar
