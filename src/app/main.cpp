#include "app/Companions.h"
#include "app/frmSolvenar.h"
#include "config/CommandLine.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "platform/audio/AudioInputs.h"

#include <QApplication>

using namespace solvenar;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Solvenar"));

    AppLog log(systemClock());
    SettingsStore store;
    frmSolvenar window(store, log);
    Companions companions(window);

    // The part of start-up there is so far: switches, tray icon, settings, inputs.
    window.state().Loading = true;
    window.applyCommandLine(CommandLine::parse(app.arguments().mid(1)));
    window.tray().add(&window);
    window.tray().setTip(QStringLiteral("Solvenar"));
    window.LoadSettings();
    window.ListInputs(audio::listAudioInputs());
    window.LoadPresets();
    window.state().Loading = false;
    window.show();
    window.RestoreCompanionBoxes();

    return app.exec();
}
