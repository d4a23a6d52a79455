// solvenar-emulator: the receiver emulator from a shell.
//   solvenar-emulator --dir <folder> [--com <n>] [--pace] [--rotate <seconds>] [--demo] [--wide] [--radio-id <id>]
//                     [--quiet]
// Links the emulated receiver as <folder>/COM<n>; run the program with SOLVENAR_SERIAL_DIR=<folder>.
// Prints every frame it receives with a time stamp; ends on SIGINT or SIGTERM.

#include "DemoPlaylist.h"
#include "ReceiverEmulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <ctime>
#include <cstdio>
#include <mutex>

#include <pthread.h>

using solvenar::emulator::ReceivedFrame;
using solvenar::emulator::ReceiverEmulator;

// Exit status 2 means bad arguments and 1 means the emulator could not start. A normal stop on a
// signal returns 0 after the emulator is stopped.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("solvenar-emulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Emulates the satellite radio receiver on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption dir(QStringLiteral("dir"), QStringLiteral("Folder for the COM<n> link."),
                                 QStringLiteral("folder"));
    const QCommandLineOption com(QStringLiteral("com"), QStringLiteral("Port number (default 1)."), QStringLiteral("n"),
                                 QStringLiteral("1"));
    const QCommandLineOption pace(QStringLiteral("pace"), QStringLiteral("Send at the pace of 9600 baud."));
    const QCommandLineOption rotate(QStringLiteral("rotate"),
                                    QStringLiteral("Every channel changes its song every <seconds>."),
                                    QStringLiteral("seconds"), QStringLiteral("0"));
    const QCommandLineOption radioId(QStringLiteral("radio-id"), QStringLiteral("The receiver's radio ID (8 characters)."),
                                     QStringLiteral("id"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Every channel plays made-up songs of 30 to 60 seconds."));
    const QCommandLineOption wide(QStringLiteral("wide"),
                                  QStringLiteral("Every text a full 16 characters of W and M: the widest a receiver sends."));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Do not print received frames."));
    parser.addOptions({dir, com, pace, rotate, demo, wide, radioId, quiet});
    parser.process(app);

    if (!parser.isSet(dir)) {
        std::fprintf(stderr, "solvenar-emulator: --dir is required\n");
        return 2;
    }
    bool ok = false;
    const int comNumber = parser.value(com).toInt(&ok);
    // toInt clears ok for text such as "abc", so non-numeric input and numbers outside 1 to 255
    // get the same message.
    if (!ok || comNumber < 1 || comNumber > 255) {
        std::fprintf(stderr, "solvenar-emulator: --com takes 1 to 255\n");
        return 2;
    }

    // The signals are taken by sigwait below, on this thread only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // The mask is set before the emulator is built or started. Any thread started after this
    // inherits it, so the stop signals stay pending for sigtimedwait below and do not end the
    // process in some other thread.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ReceiverEmulator emulator;
    if (parser.isSet(radioId))
        emulator.setRadioID(parser.value(radioId).toLatin1());
    emulator.setPacing(parser.isSet(pace));
    if (parser.isSet(wide))
        emulator.setLineup(ReceiverEmulator::widened(ReceiverEmulator::defaultLineup()));
    if (!parser.isSet(quiet)) {
        emulator.setFrameObserver([](const ReceivedFrame &frame) {
            // A function-local static lock is shared by every call of the lambda. This keeps each
            // time-stamped line whole if frames are reported from more than one thread.
            static std::mutex printing;
            std::lock_guard lock(printing);
            QByteArray line = frame.time.toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1() + " < ";
            line += frame.bytes.toHex(' ').toUpper();
            std::printf("%s\n", line.constData());
            std::fflush(stdout);
        });
    }
    // Resolving the folder to an absolute path means a relative --dir such as "tmp" is taken from
    // the current working directory.
    if (!emulator.start(QDir(parser.value(dir)).absolutePath(), comNumber)) {
        std::fprintf(stderr, "solvenar-emulator: cannot open a pseudo-terminal or link it\n");
        return 1;
    }
    // Rotation is set only after a successful start. Seconds become milliseconds, so --rotate 5
    // gives 5000. A non-numeric value gives 0, the option's default.
    emulator.setRotation(parser.value(rotate).toInt() * 1000);
    std::printf("solvenar-emulator: %s -> %s\n", emulator.linkPath().toLocal8Bit().constData(),
                emulator.devicePath().toLocal8Bit().constData());
    std::fflush(stdout);

    // The demonstration's timetable is made two hours ahead and renewed every hour.
    constexpr int demoSpanMs = 2 * 3600 * 1000;
    constexpr int demoRenewS = 3600;
    // The first two values are the 30000 to 60000 ms song lengths promised by the --demo help. The
    // third is the current time in seconds.
    solvenar::emulator::DemoPlaylist playlist(30000, 60000, static_cast<quint32>(std::time(nullptr)));
    for (;;) {
        if (parser.isSet(demo))
            emulator.setTimetable(playlist.next(emulator.lineup(), demoSpanMs));
        const timespec renew{demoRenewS, 0};
        // Returns the caught signal number, which is above 0, for SIGINT, SIGTERM or SIGHUP. After
        // the one-hour timeout it returns -1 and the loop renews the timetable. Without --demo
        // there is no timeout, so it waits for a signal and loops again only if the wait is
        // interrupted.
        if (sigtimedwait(&stopSignals, nullptr, parser.isSet(demo) ? &renew : nullptr) > 0)
            break;
    }
    emulator.stop();
    return 0;
}
