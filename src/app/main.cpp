/*
 * Starts the program. It builds the log, settings store, prompts and Program on the stack, ties
 * Program::ended to quitting the event loop, and routes system close requests to
 * Program::requestClose. Program::start is deferred until the event loop is running.
 */
#include "app/Program.h"
#include "app/Prompts.h"
#include "app/frmSolvenar.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/CloseSignals.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QTimer>

using namespace solvenar;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Solvenar"));
    // Only the close passes end the program, never the last window going.
    QApplication::setQuitOnLastWindowClosed(false);

    AppLog log(systemClock());
    SettingsStore store;
    DesktopPrompts prompts;
    Program program(store, log, systemClock(), prompts, app.arguments().mid(1));
    prompts.setParent(&program.window());
    // Queued, so the quit takes effect from inside the running event loop, even when ended is
    // emitted during the call that emits it.
    QObject::connect(&program, &Program::ended, &app, &QApplication::quit, Qt::QueuedConnection);

    CloseSignals closeSignals;
    QObject::connect(&closeSignals, &CloseSignals::closeRequested, &program,
                     [&program] { program.requestClose(CloseOrigin::System); });

    // A zero-delay single shot runs start only once exec has entered the event loop.
    QTimer::singleShot(0, &program, &Program::start);
    return app.exec();
}
