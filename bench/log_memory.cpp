// What the log window's lines cost in resident memory, and that the cost stops at its line limit:
// a long recording session logs a line or two a cut, which is the growth the soak sees.
#include "app/frmLog.h"
#include "app/frmSolvenar.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace solvenar;

namespace {

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toUtf8());
    SettingsStore store(folder.path() + QStringLiteral("/config"));
    AppLog log(systemClock());
    frmSolvenar main(store, log);
    frmLog window(main, main.state(), log, messageBoxes());

    // A "Recorded:" line of the usual length.
    const QString line = QStringLiteral("3/14/2026 7:05:09 PM Recorded: Some Artist Name - A Song Title of Some "
                                        "Length (Ch 20) Song length: 3:42, MPEG Layer-3, 128 kbit/s, %1");
    const int step = frmLog::MaxLines / 2;
    long before = residentKiB();
    long atLimit = 0;
    for (int lines = step; lines <= 4 * frmLog::MaxLines; lines += step) {
        for (int i = 0; i < step; ++i)
            window.DoLog(line.arg(lines - step + i));
        QCoreApplication::processEvents();
        if (lines == frmLog::MaxLines) {
            const long now = residentKiB();
            std::printf("log_window_bytes_per_line: %ld\n", (now - before) * 1024 / frmLog::MaxLines);
            std::printf("log_window_kib_at_limit: %ld\n", now - before);
            atLimit = now;
        }
    }
    std::printf("log_window_lines_kept: %d\n", int(window.lstLog().count()));
    std::printf("log_window_kib_growth_over_next_%d_lines: %ld\n", 3 * frmLog::MaxLines, residentKiB() - atLimit);
    return 0;
}
