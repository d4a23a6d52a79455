// What the log window's start-up load of a large log costs, and what each newly logged line costs
// afterwards while the window is shown: a normal log, a 200 MB log of one line, a 200 MB log of
// normal lines. Usage: log_window_load [normal|one-line|many-lines] (all three when none is named).
#include "BenchUsage.h"

#include "app/frmLog.h"
#include "app/frmSolvenar.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace solvenar;

namespace {

constexpr qint64 LargeBytes = 200LL * 1024 * 1024;
constexpr int LinesLogged = 50;

const QByteArray usualLine = "Mar 14, 2026 19:05:09 Recorded: Some Artist Name - A Song Title of Some Length (Ch 20) "
                             "Song length: 3:42\r\n";

// Written in pieces, so that making the file does not raise the measured process's memory.
void writeLog(const QString &path, const QString &kind)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    if (kind == QLatin1String("one-line")) {
        const QByteArray piece(1 << 20, 'x');
        for (qint64 written = 0; written < LargeBytes; written += piece.size())
            file.write(piece);
        file.write("\r\n");
        return;
    }
    const qint64 size = kind == QLatin1String("many-lines") ? LargeBytes : 1 << 20;
    QByteArray chunk;
    for (qint64 written = 0; written < size;) {
        chunk += usualLine;
        if (chunk.size() > (1 << 20)) {
            written += file.write(chunk);
            chunk.clear();
        }
    }
}

void run(const QString &kind)
{
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toUtf8());
    SettingsStore store(folder.path() + QStringLiteral("/config"));
    AppLog log(systemClock());
    frmSolvenar main(store, log);
    paths::ensureDataFolder();
    writeLog(log.logFilePath(), kind);
    const QByteArray name = kind.toUtf8();
    std::printf("log_%s_file_mib: %.1f\n", name.constData(), double(QFileInfo(log.logFilePath()).size()) / (1 << 20));

    frmLog window(main, main.state(), log, messageBoxes());
    {
        bench::Step step;
        window.DoLog(QStringLiteral("Load"));
        QCoreApplication::processEvents();
        std::printf("log_%s_load_ms: %lld\n", name.constData(), step.wallMs());
        std::printf("log_%s_load_peak_growth_kib: %ld\n", name.constData(), step.peakGrowthKiB());
        std::printf("log_%s_lines_kept: %d\n", name.constData(), int(window.lstLog().count()));
    }
    {
        bench::Step step;
        window.show();
        QCoreApplication::processEvents();
        std::printf("log_%s_first_show_ms: %lld\n", name.constData(), step.wallMs());
        std::printf("log_%s_first_show_peak_growth_kib: %ld\n", name.constData(), step.peakGrowthKiB());
    }
    {
        // A recording logs a line or two a song: each one appended and painted.
        bench::Step step;
        for (int i = 0; i < LinesLogged; ++i) {
            window.DoLog(QString::fromUtf8(usualLine.trimmed()) + QString::number(i));
            window.repaint();
            QCoreApplication::processEvents();
        }
        std::printf("log_%s_cpu_ms_per_logged_line: %.2f\n", name.constData(), step.cpuMs() / LinesLogged);
    }
    std::printf("log_%s_resident_kib: %ld\n", name.constData(), bench::statusKiB("VmRSS"));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList kinds =
        bench::cases(argc, argv, {QStringLiteral("normal"), QStringLiteral("one-line"), QStringLiteral("many-lines")});
    for (const QString &kind : kinds)
        run(kind);
    return 0;
}
