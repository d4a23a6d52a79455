#pragma once

#include "config/MainWindow.h"
#include "platform/SettingsStore.h"

#include <QString>

namespace solvenar::test {

// A main window with nothing behind it: tuned to channel 1, not recording, its main loop running, no
// companion window loaded, and a settings section in a folder of the test's. Each test's stand-in
// derives from it and overrides what the window under test reaches.
class MainWindowStandIn : public MainWindow
{
public:
    explicit MainWindowStandIn(const QString &settingsFolder,
                               const QString &application = QStringLiteral("Halvering"),
                               const QString &section = QStringLiteral("Solvenar"))
        : store(settingsFolder), settings(store, application, section)
    {
    }

    QWidget *window() override { return nullptr; }
    int ChannelNumber() const override { return 1; }
    void setChannelNumber(int) override {}
    bool GetRecordingStatus() const override { return false; }
    bool UpdateTimerEnabled() const override { return true; }
    void setChkChannelListing(int) override {}
    QString MultiUnit() const override { return {}; }
    void LoadRestrictions() override {}
    bool IsLoaded(const QString &) const override { return false; }
    int GrabMode() const override { return 0; }
    void setGrabMode(int) override {}
    SettingsSection *Settings() override { return &settings; }

    SettingsStore store;
    SettingsSection settings;
};

} // namespace solvenar::test
