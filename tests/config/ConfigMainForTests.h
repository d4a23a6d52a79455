/*
 * Gives the configuration dialog a main window to work on in tests: option accessors read and
 * write the opt record, settings live in a section in the test's folder, and stops, SetFileSpecs
 * slots and loaded window names are recorded. The constructor fills opt with chosen values so a
 * dialog showing them can be checked. whenModal polls every 20 ms for the next active modal widget
 * of a given type and runs a handler on it, so a test can answer a dialog opened with exec()
 * before that call returns. stopModalWatchers belongs in cleanup, to delete watchers that never
 * fired.
 */
#pragma once

#include "config/MainSettings.h"
#include "support/MainWindowStandIn.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace solvenar::test {

// The main window as the configuration dialog sees it: its option fields, a settings section in a
// folder of the test's, and a record of what the dialog asked of it (stops, encoder configurations).
class ConfigMainForTests : public MainWindowStandIn
{
public:
    explicit ConfigMainForTests(const QString &settingsFolder)
        : MainWindowStandIn(settingsFolder, settingsApplication(), settingsSectionName(QString()))
    {
        // SongDelay 600 is one of the song delay choices; a dialog can show it as selected.
        opt.MinSongLength = 45;
        opt.MaxSongLength = 0;
        opt.SongDelay = 600;
        opt.FileDir = QStringLiteral("/srv/music/");
        opt.FileFormat = QStringLiteral("MP3");
        opt.FilenameFormat = QStringLiteral("%g\\%c - %t\\%a - %s");
        opt.SaveDuplicates = true;
        opt.TaskBarMinimized = true;
        opt.AGCLowLevel = -10;
        opt.AGCHighLevel = -40;
        opt.AGCAttackTime = 4;
        opt.InputDevice = 1;
        // Devices uses the name#number% form, listing numbers 0, 1 and 2, and InputDevice 1 picks
        // the second entry.
        opt.Devices = QStringLiteral("default#0%Radio Card#1%USB Audio#2%");
        opt.MP3 = MP3Options::defaults();
        opt.Ogg = OggOptions::defaults();
    }

    // Dialogs get target as their main window, so tests can show it and see what reaches it.
    QWidget *window() override { return &target; }
    bool IsLoaded(const QString &name) const override { return loaded.contains(name); }
    void windowLoaded(const QString &name, QObject *) override { loaded << name; }

    // The idle slot takes the format in force; the description names the format it was made for.
    void SetFileSpecs(int slot) override
    {
        specs << slot;
        // The description is rebuilt from the format and MP3 frequency in force at the call, so
        // with MP3 at 44100 it reads "MP3 encoder, 44100 Hz".
        opt.FileFormatString = QStringLiteral("%1 encoder, %2 Hz").arg(opt.FileFormat).arg(opt.MP3.Frequency);
    }
    void cmdStop_Click() override { ++stops; }

    int MinSongLength() const override { return opt.MinSongLength; }
    void setMinSongLength(int v) override { opt.MinSongLength = v; }
    int MaxSongLength() const override { return opt.MaxSongLength; }
    void setMaxSongLength(int v) override { opt.MaxSongLength = v; }
    int SongDelay() const override { return opt.SongDelay; }
    void setSongDelay(int v) override { opt.SongDelay = v; }
    QString FileDir() const override { return opt.FileDir; }
    void setFileDir(const QString &v) override
    {
        // A backslash is added unless the folder already ends in either separator: "/srv/music"
        // gains one, "/srv/music/" stays.
        opt.FileDir = v.endsWith(QLatin1Char('\\')) || v.endsWith(QLatin1Char('/')) ? v : v + QLatin1Char('\\');
    }
    QString FileFormat() const override { return opt.FileFormat; }
    void setFileFormat(const QString &v) override
    {
        // Only a real change of format counts as a stop, and the stop comes before the new format
        // is stored.
        if (v != opt.FileFormat)
            cmdStop_Click();
        opt.FileFormat = v;
    }
    QString FileFormatString() const override { return opt.FileFormatString; }
    int InputDevice() const override { return opt.InputDevice; }
    void setInputDevice(int v) override { opt.InputDevice = v; }
    QString FilenameFormat() const override { return opt.FilenameFormat; }
    void setFilenameFormat(const QString &v) override { opt.FilenameFormat = v; }
    bool SaveDuplicates() const override { return opt.SaveDuplicates; }
    void setSaveDuplicates(bool v) override { opt.SaveDuplicates = v; }
    bool TaskBarMinimized() const override { return opt.TaskBarMinimized; }
    void setTaskBarMinimized(bool v) override { opt.TaskBarMinimized = v; }
    bool AGCEnabled() const override { return opt.AGCEnabled; }
    void setAGCEnabled(bool v) override { opt.AGCEnabled = v; }
    int AGCLowLevel() const override { return opt.AGCLowLevel; }
    void setAGCLowLevel(int v) override { opt.AGCLowLevel = v; }
    int AGCHighLevel() const override { return opt.AGCHighLevel; }
    void setAGCHighLevel(int v) override { opt.AGCHighLevel = v; }
    int AGCAttackTime() const override { return opt.AGCAttackTime; }
    void setAGCAttackTime(int v) override { opt.AGCAttackTime = v; }
    QString Devices() const override { return opt.Devices; }

    G726Options G726Format() const override { return opt.G726; }
    void setG726Format(const G726Options &o) override { opt.G726 = o; }
    MP3Options MP3Format() const override { return opt.MP3; }
    void setMP3Format(const MP3Options &o) override { opt.MP3 = o; }
    OggOptions OggFormat() const override { return opt.Ogg; }
    void setOggFormat(const OggOptions &o) override { opt.Ogg = o; }
    RAWOptions RAWFormat() const override { return opt.RAW; }
    void setRAWFormat(const RAWOptions &o) override { opt.RAW = o; }
    VOXOptions VOXFormat() const override { return opt.VOX; }
    void setVOXFormat(const VOXOptions &o) override { opt.VOX = o; }
    WAVOptions WAVFormat() const override { return opt.WAV; }
    void setWAVFormat(const WAVOptions &o) override { opt.WAV = o; }

    QWidget target;
    MainSettings opt;
    QList<int> specs;
    int stops = 0;
    QStringList loaded;
};

// The watchers of whenModal still waiting; a test's cleanup stops them so none outlives its test.
inline QList<QPointer<QTimer>> &modalWatchers()
{
    // One list shared by every test in the process; its entries turn null once a timer has fired
    // and been deleted.
    static QList<QPointer<QTimer>> timers;
    return timers;
}
inline void stopModalWatchers()
{
    for (const QPointer<QTimer> &t : modalWatchers())
        delete t.data();
    modalWatchers().clear();
}

// Runs handler on the next modal window of type W that becomes active (a message box, the folder
// dialog, a dialog under test run with exec()). Returns a flag that turns true once it has run.
template <typename W>
std::shared_ptr<bool> whenModal(std::function<void(W *)> handler)
{
    auto done = std::make_shared<bool>(false);
    // The timer has no parent, so it lives until it fires or stopModalWatchers deletes it.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, handler, done] {
        W *w = qobject_cast<W *>(QApplication::activeModalWidget());
        // No modal widget of type W is active yet, so polling goes on.
        if (!w)
            return;
        // Stopping before the handler runs keeps the timer from firing again on the same dialog
        // while a handler runs a nested event loop.
        timer->stop();
        timer->deleteLater();
        *done = true;
        handler(w);
    });
    timer->start();
    modalWatchers().append(timer);
    // Callers wait on *done to know the handler has run.
    return done;
}

} // namespace solvenar::test
