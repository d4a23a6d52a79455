// The program itself on a display with a window manager: frames, their gravity and the placement
// of new windows show only there. Each case starts its own Xvfb (on a display it picks itself) and
// openbox, runs the program as a user starts it and reads the frames from the X server.
#include "app/ProgramRig.h"
#include "platform/SettingsStore.h"
#include "support/TestSoundCard.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <map>
#include <tuple>

using namespace solvenar;
using namespace Qt::StringLiterals;

namespace {

constexpr int Port = 4;
constexpr int StartTimeoutMs = 90000;
constexpr int WindowTimeoutMs = 15000;
const QSize Screen(1280, 800);
const QStringList Tools{u"Xvfb"_s, u"openbox"_s, u"xwininfo"_s, u"xdotool"_s, u"xprop"_s};

QString missingTool()
{
    for (const QString &tool : Tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return tool;
    return {};
}

// An X display of its own with openbox on it; both end with it.
class Desktop
{
public:
    ~Desktop()
    {
        for (QProcess *p : {&m_wm, &m_server}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    bool start()
    {
        // -displayfd: the server takes a free display and names it, so that runs never collide.
        m_server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s,
                                  u"%1x%2x24"_s.arg(Screen.width()).arg(Screen.height()), u"-nolisten"_s, u"tcp"_s});
        if (!m_server.waitForStarted()
            || !QTest::qWaitFor([&] { return m_server.canReadLine() || m_server.state() != QProcess::Running; }, 60000)
            || !m_server.canReadLine())
            return false;
        m_display = u":"_s + QString::fromLatin1(m_server.readLine()).trimmed();
        m_wm.setProcessEnvironment(environment());
        m_wm.setStandardOutputFile(QProcess::nullDevice());
        m_wm.setStandardErrorFile(QProcess::nullDevice());
        m_wm.start(u"openbox"_s, {});
        return m_wm.waitForStarted() && QTest::qWaitFor([&] {
                   return tool(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s}).contains(u"window id"_s);
               }, 60000);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, m_display);
        env.insert(u"HOME"_s, m_home.path());
        env.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        return env;
    }

    QString tool(const QString &program, const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, arguments);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
        }
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

    QString display() const { return m_display; }

    // The frame around a window, as the window manager drew it.
    QRect frame(const QString &window) const
    {
        const QString info = tool(u"xwininfo"_s, {u"-id"_s, window});
        const QString wm = tool(u"xwininfo"_s, {u"-wm"_s, u"-id"_s, window});
        const auto number = [&info](const QString &label) {
            const QRegularExpressionMatch m = QRegularExpression(label + u":\\s*(-?\\d+)"_s).match(info);
            return m.hasMatch() ? m.captured(1).toInt() : 0;
        };
        const QRegularExpressionMatch extents =
            QRegularExpression(u"Frame extents:\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"_s).match(wm);
        const QMargins margins = extents.hasMatch() ? QMargins(extents.captured(1).toInt(), extents.captured(3).toInt(),
                                                               extents.captured(2).toInt(), extents.captured(4).toInt())
                                                    : QMargins();
        const QRect client(number(u"Absolute upper-left X"_s), number(u"Absolute upper-left Y"_s), number(u"Width"_s),
                           number(u"Height"_s));
        return client.marginsAdded(margins);
    }

    // The shown windows of a process by their titles.
    std::map<QString, QString> windows(qint64 pid) const
    {
        std::map<QString, QString> byTitle;
        const QStringList ids = tool(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)})
                                    .split(u'\n', Qt::SkipEmptyParts);
        for (const QString &id : ids)
            byTitle[tool(u"xdotool"_s, {u"getwindowname"_s, id}).trimmed()] = id;
        return byTitle;
    }

    bool keyTo(const QString &window, const QString &keys) const
    {
        // Typed on the keyboard, as a user does: into the active window, once it has the focus.
        const bool active = QTest::qWaitFor([&] {
            tool(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, window});
            return tool(u"xdotool"_s, {u"getactivewindow"_s}).trimmed() == window;
        }, WindowTimeoutMs);
        QTest::qWait(200);
        tool(u"xdotool"_s, {u"key"_s, u"--clearmodifiers"_s, keys});
        return active;
    }

    // A look at the screen for a person, when asked for by SOLVENAR_SCREENSHOTS (a folder).
    void screenshot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("SOLVENAR_SCREENSHOTS");
        if (!folder.isEmpty())
            tool(u"import"_s, {u"-window"_s, u"root"_s, u"-display"_s, m_display, folder + u"/"_s + name + u".png"_s});
    }

private:
    QProcess m_server;
    QProcess m_wm;
    QString m_display;
    QTemporaryDir m_home;
};

// One user's folders and settings, and the program run on the desktop as often as a case needs.
struct User
{
    User()
    {
        for (const char *sub : {"config", "data", "tmp", "serial", "out", "runtime"})
            QDir().mkpath(dir.filePath(QLatin1String(sub)));
        QFile::setPermissions(dir.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const auto &[key, value] : test::configuredUser(dir.filePath(u"out"_s) + u"/"_s))
            write(key, value);
        write(u"PortNum"_s, QString::number(Port));
        receiver.setLineup(test::lineup());
    }
    ~User()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        receiver.stop();
    }

    void write(const QString &key, const QString &value)
    {
        SettingsStore(dir.filePath(u"config"_s)).write(u"Halvering"_s, u"Solvenar"_s, key, value);
    }
    void remove(const QString &key)
    {
        SettingsStore(dir.filePath(u"config"_s)).remove(u"Halvering"_s, u"Solvenar"_s, key);
    }
    QString setting(const QString &key) const
    {
        return SettingsStore(dir.filePath(u"config"_s)).read(u"Halvering"_s, u"Solvenar"_s, key, u"<none>"_s);
    }
    QPoint stored(const QString &name) const
    {
        return QPoint(setting(name + u"Left"_s).toInt() / 15, setting(name + u"Top"_s).toInt() / 15);
    }
    QString logFile() const { return dir.filePath(u"data/Solvenar/Solvenar.log"_s); }

    bool start(const Desktop &desktop)
    {
        receiver.stop();
        if (!receiver.start(dir.filePath(u"serial"_s), Port))
            return false;
        QProcessEnvironment env = desktop.environment();
        env.insert(u"HOME"_s, QProcessEnvironment::systemEnvironment().value(u"HOME"_s)); // the sound card's
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
        env.insert(u"XDG_DATA_HOME"_s, dir.filePath(u"data"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, dir.filePath(u"runtime"_s));
        env.insert(u"TMPDIR"_s, dir.filePath(u"tmp"_s));
        env.insert(u"SOLVENAR_SERIAL_DIR"_s, dir.filePath(u"serial"_s));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        QFile::remove(logFile());
        process.start(qEnvironmentVariable("SOLVENAR_BINARY_DIR") + u"/solvenar"_s, {});
        return process.waitForStarted();
    }
    // Started up: the channel list loaded and the main window taking input.
    bool running()
    {
        return QTest::qWaitFor(
            [&] {
                return process.state() == QProcess::Running
                       && !test::logMessages(logFile()).filter(u"Channels loaded: "_s).isEmpty();
            },
            StartTimeoutMs);
    }
    bool end()
    {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        return process.waitForFinished(30000) && process.exitCode() == 0;
    }

    // The window of that title once shown ("" when it is not).
    QString window(const Desktop &desktop, const QString &title)
    {
        QString id;
        (void)QTest::qWaitFor(
            [&] {
                const auto windows = desktop.windows(process.processId());
                const auto it = windows.find(title);
                id = it == windows.end() ? QString() : it->second;
                return !id.isEmpty();
            },
            WindowTimeoutMs);
        return id;
    }
    bool gone(const Desktop &desktop, const QString &title)
    {
        return QTest::qWaitFor([&] { return !desktop.windows(process.processId()).contains(title); }, WindowTimeoutMs);
    }
    // The main window's title follows the tuned song: it is the one shown window not named here.
    QString mainWindow(const Desktop &desktop, const QStringList &others)
    {
        QString id;
        (void)QTest::qWaitFor(
            [&] {
                for (const auto &[title, window] : desktop.windows(process.processId()))
                    if (!others.contains(title) && title.startsWith(u"Solvenar"_s))
                        id = window;
                return !id.isEmpty();
            },
            WindowTimeoutMs);
        return id;
    }

    QTemporaryDir dir;
    emulator::ReceiverEmulator receiver;
    QProcess process;
};

const QString Listing = u"Solvenar Channels"_s;
const QString Log = u"Solvenar Recording Log"_s;
const QString Now = u"Solvenar Now"_s;
const QString Scheduler = u"Solvenar Scheduler"_s;
const QString Presets = u"Preset Button Setup"_s;
const QString Lists = u"Solvenar Grab/Kill Lists"_s;
const QString Configuration = u"Solvenar Configuration"_s;
const QStringList Companions{Listing, Log, Now, Scheduler, Presets, Lists, Configuration};

// The keys in which a window that saves its place keeps it.
const QStringList PlaceKeys{u"ChannelTop"_s,       u"ChannelLeft"_s,    u"ChannelHeight"_s,   u"LogTop"_s,
                            u"LogLeft"_s,          u"LogHeight"_s,      u"LogWidth"_s,        u"BigFormTop"_s,
                            u"BigFormLeft"_s,      u"BigFormHeight"_s,  u"BigFormWidth"_s,    u"ScheduleTop"_s,
                            u"ScheduleLeft"_s,     u"DateSelectTop"_s,  u"DateSelectLeft"_s,  u"PresetTop"_s,
                            u"PresetLeft"_s,       u"RestrictListTop"_s, u"RestrictListLeft"_s, u"ConfigTop"_s,
                            u"ConfigLeft"_s,       u"MixerTop"_s,       u"MixerLeft"_s};

// A frame larger than the screen cannot lie on it whole: its top-left corner does, and the window
// manager may nudge it.
bool fits(const QRect &frame)
{
    return frame.width() <= Screen.width() && frame.height() <= Screen.height();
}
bool onScreen(const QRect &frame)
{
    const QRect screen(QPoint(0, 0), Screen);
    return fits(frame) ? screen.contains(frame) : screen.contains(frame.topLeft());
}

QString text(const QRect &r)
{
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString titles(const Desktop &desktop, const QProcess &process)
{
    QStringList names;
    for (const auto &[title, window] : desktop.windows(process.processId()))
        names << title;
    return names.join(u", "_s);
}

// A new user: no window has a place of its own yet; the listing and the log are to be shown.
void asNewUser(User &user)
{
    user.remove(u"MainTop"_s);
    user.remove(u"MainLeft"_s);
    user.write(u"ChannelListing"_s, u"1"_s);
    user.write(u"RecordLog"_s, u"1"_s);
}

// Starts the program and closes the first run's configuration dialog, which comes before the main
// window's companions are shown. Failures are the calling test's (QTest::currentTestFailed()).
void startPastTheConfiguration(Desktop &desktop, User &user)
{
    QVERIFY(user.start(desktop));
    const QString config = user.window(desktop, Configuration);
    QVERIFY(!config.isEmpty());
    QVERIFY(desktop.keyTo(config, u"alt+F4"_s));
    QVERIFY2(user.running(), qPrintable(test::logMessages(user.logFile()).join(u'\n')));
}

} // namespace

class tst_WindowsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyWindowReopensWhereItWasClosed();
    void theFirstScreenShowsTheWholeMainWindow();
    void aRestoredFrameLiesWhollyOnTheScreen();
    void aWindowNeverShownKeepsItsKeys();
    void aWindowStoredFlushAgainstAnEdgeReopensThere();
    void atALargerFontTheListingLeavesTheMainWindowFree();

private:
    test::TestSoundCard m_card;
};

void tst_WindowsOnScreen::initTestCase()
{
    if (const QString tool = missingTool(); !tool.isEmpty())
        QSKIP(qPrintable(u"%1 is not installed: windows are judged only under Xvfb with openbox"_s.arg(tool)));
    QVERIFY2(m_card.start(600), qPrintable(m_card.error()));
    QVERIFY(QFile::exists(qEnvironmentVariable("SOLVENAR_BINARY_DIR") + u"/solvenar"_s));
}

void tst_WindowsOnScreen::everyWindowReopensWhereItWasClosed()
{
    Desktop desktop;
    QVERIFY2(desktop.start(), "Xvfb with openbox did not start");
    User user;
    user.write(u"MainTop"_s, u"1500"_s);
    user.write(u"MainLeft"_s, u"1500"_s);
    user.write(u"ChannelListing"_s, u"1"_s);
    user.write(u"ChannelTop"_s, u"1800"_s);
    user.write(u"ChannelLeft"_s, u"12000"_s);
    user.write(u"RecordLog"_s, u"1"_s);
    user.write(u"LogTop"_s, u"8250"_s);
    user.write(u"LogLeft"_s, u"150"_s);
    user.write(u"ScheduleTop"_s, u"1950"_s);
    user.write(u"ScheduleLeft"_s, u"3000"_s);
    user.write(u"PresetTop"_s, u"2400"_s);
    user.write(u"PresetLeft"_s, u"4500"_s);
    user.write(u"RestrictListTop"_s, u"1500"_s);
    user.write(u"RestrictListLeft"_s, u"6000"_s);
    user.write(u"ConfigTop"_s, u"3000"_s);
    user.write(u"ConfigLeft"_s, u"2250"_s);

    const QStringList names{u"Main"_s,   u"Channel"_s,      u"Log"_s,   u"Schedule"_s,
                            u"Preset"_s, u"RestrictList"_s, u"Config"_s};
    std::map<QString, QPoint> first;
    for (int run = 0; run < 3; ++run) {
        QVERIFY(user.start(desktop));
        QVERIFY2(user.running(), qPrintable(test::logMessages(user.logFile()).join(u'\n')));
        const QString main = user.mainWindow(desktop, Companions);
        QVERIFY(!main.isEmpty());
        for (const auto &[title, name] : {std::pair{Listing, u"Channel"_s}, std::pair{Log, u"Log"_s}}) {
            const QString window = user.window(desktop, title);
            QVERIFY2(!window.isEmpty(), qPrintable(title));
            if (run > 0)
                QCOMPARE(desktop.frame(window).topLeft(), user.stored(name));
        }
        if (run > 0)
            QCOMPARE(desktop.frame(main).topLeft(), user.stored(u"Main"_s));

        // Opened and closed through the main window's menu, three times each.
        for (const auto &[title, name, keys] :
             {std::tuple{Scheduler, u"Schedule"_s, u"ctrl+t"_s}, std::tuple{Presets, u"Preset"_s, u"ctrl+b"_s},
              std::tuple{Lists, u"RestrictList"_s, u"ctrl+q"_s}, std::tuple{Configuration, u"Config"_s, u"ctrl+g"_s}}) {
            for (int opening = 0; opening < 3; ++opening) {
                QVERIFY(desktop.keyTo(main, keys));
                const QString window = user.window(desktop, title);
                QVERIFY2(!window.isEmpty(), qPrintable(title + u" not among: "_s + titles(desktop, user.process)));
                if ((run > 0 || opening > 0) && fits(desktop.frame(window)))
                    QCOMPARE(desktop.frame(window).topLeft(), user.stored(name));
                desktop.screenshot(u"reopen-%1-%2"_s.arg(name).arg(opening));
                QVERIFY(desktop.keyTo(window, u"alt+F4"_s));
                QVERIFY2(user.gone(desktop, title), qPrintable(title));
                QTest::qWait(500); // the close handler's own events run after the window is gone
            }
        }
        QVERIFY(user.end());
        if (run == 0) {
            for (const QString &name : names)
                first[name] = user.stored(name);
        }
        for (const QString &name : names)
            QCOMPARE(user.stored(name), first[name]);
    }
}

void tst_WindowsOnScreen::theFirstScreenShowsTheWholeMainWindow()
{
    Desktop desktop;
    QVERIFY2(desktop.start(), "Xvfb with openbox did not start");
    User user;
    asNewUser(user);
    startPastTheConfiguration(desktop, user);
    if (QTest::currentTestFailed())
        return;

    const QString listing = user.window(desktop, Listing);
    const QString log = user.window(desktop, Log);
    const QString main = user.mainWindow(desktop, Companions);
    QVERIFY(!listing.isEmpty() && !log.isEmpty() && !main.isEmpty());
    QTest::qWait(500);
    desktop.screenshot(u"first-screen"_s);
    const QRect mainFrame = desktop.frame(main);
    // Beside or below the main window wherever the screen has room for both.
    const auto room = [&mainFrame](const QRect &frame) {
        return mainFrame.width() + frame.width() <= Screen.width() || mainFrame.height() + frame.height() <= Screen.height();
    };
    for (const QString &window : {main, listing, log}) {
        const QRect frame = desktop.frame(window);
        QVERIFY2(onScreen(frame), qPrintable(text(frame)));
        if (window != main && room(frame))
            QVERIFY2(!frame.intersects(mainFrame), qPrintable(text(frame) + u" over "_s + text(mainFrame)));
    }
    if (room(desktop.frame(listing).united(desktop.frame(log))))
        QVERIFY(!desktop.frame(listing).intersects(desktop.frame(log)));
    QVERIFY(user.end());
}

void tst_WindowsOnScreen::aRestoredFrameLiesWhollyOnTheScreen()
{
    Desktop desktop;
    QVERIFY2(desktop.start(), "Xvfb with openbox did not start");
    User user;
    // Saved at a larger font or on a larger screen: partly or wholly off this one.
    user.write(u"MainTop"_s, u"11250"_s);
    user.write(u"MainLeft"_s, u"18000"_s);
    user.write(u"ChannelListing"_s, u"1"_s);
    user.write(u"ChannelTop"_s, u"-600"_s);
    user.write(u"ChannelLeft"_s, u"30000"_s);
    user.write(u"RecordLog"_s, u"1"_s);
    user.write(u"LogTop"_s, u"60000"_s);
    user.write(u"LogLeft"_s, u"-3000"_s);
    user.write(u"ScheduleTop"_s, u"10500"_s);
    user.write(u"ScheduleLeft"_s, u"15000"_s);

    for (int run = 0; run < 2; ++run) {
        QVERIFY(user.start(desktop));
        QVERIFY2(user.running(), qPrintable(test::logMessages(user.logFile()).join(u'\n')));
        const QString main = user.mainWindow(desktop, Companions);
        QVERIFY(!main.isEmpty());
        QVERIFY(desktop.keyTo(main, u"ctrl+t"_s));
        QStringList windows{main};
        for (const QString &title : {Listing, Log, Scheduler}) {
            windows << user.window(desktop, title);
            QVERIFY2(!windows.last().isEmpty(), qPrintable(title));
        }
        QTest::qWait(500);
        desktop.screenshot(u"restored-on-screen-%1"_s.arg(run));
        for (const QString &window : windows) {
            const QRect frame = desktop.frame(window);
            QVERIFY2(onScreen(frame), qPrintable(text(frame)));
        }
        QVERIFY(user.end());
    }
}

// A new user: the listing and the log are off, so the first runs never show them. Their keys stay
// absent, and the run that first shows them places them as windows with nothing stored: beside the
// main window, not over its buttons.
void tst_WindowsOnScreen::aWindowNeverShownKeepsItsKeys()
{
    Desktop desktop;
    QVERIFY2(desktop.start(), "Xvfb with openbox did not start");
    User user;
    user.write(u"ChannelListing"_s, u"0"_s);
    user.write(u"RecordLog"_s, u"0"_s);
    for (const QString &key : PlaceKeys)
        QCOMPARE(user.setting(key), u"<none>"_s);

    QVERIFY(user.start(desktop));
    QVERIFY2(user.running(), qPrintable(test::logMessages(user.logFile()).join(u'\n')));
    QVERIFY(!user.mainWindow(desktop, Companions).isEmpty());
    QVERIFY(user.end());
    for (const QString &key : PlaceKeys)
        QVERIFY2(user.setting(key) == u"<none>"_s, qPrintable(key + u"="_s + user.setting(key)));
    QCOMPARE(user.stored(u"Main"_s), QPoint(100, 100));

    user.write(u"ChannelListing"_s, u"1"_s);
    user.write(u"RecordLog"_s, u"1"_s);
    QVERIFY(user.start(desktop));
    QVERIFY2(user.running(), qPrintable(test::logMessages(user.logFile()).join(u'\n')));
    const QString main = user.mainWindow(desktop, Companions);
    const QString listing = user.window(desktop, Listing);
    const QString log = user.window(desktop, Log);
    QVERIFY(!main.isEmpty() && !listing.isEmpty() && !log.isEmpty());
    QTest::qWait(500);
    desktop.screenshot(u"never-shown-then-shown"_s);
    const QRect mainFrame = desktop.frame(main);
    QCOMPARE(mainFrame.topLeft(), QPoint(100, 100));
    std::map<QString, QRect> frames;
    for (const auto &[window, name] : {std::pair{listing, u"Channel"_s}, std::pair{log, u"Log"_s}}) {
        frames[name] = desktop.frame(window);
        QVERIFY2(onScreen(frames[name]), qPrintable(name + u" "_s + text(frames[name])));
        QVERIFY2(!frames[name].intersects(mainFrame),
                 qPrintable(name + u" "_s + text(frames[name]) + u" over "_s + text(mainFrame)));
    }
    QVERIFY(user.end());
    // Shown now, so kept where they were; the windows still never shown keep nothing.
    QCOMPARE(user.stored(u"Channel"_s), frames[u"Channel"_s].topLeft());
    QCOMPARE(user.stored(u"Log"_s), frames[u"Log"_s].topLeft());
    for (const QString &key : PlaceKeys)
        if (!key.startsWith(u"Channel"_s) && !key.startsWith(u"Log"_s))
            QVERIFY2(user.setting(key) == u"<none>"_s, qPrintable(key + u"="_s + user.setting(key)));
}

// Every window stored flush against an edge of the screen (its frame touching the edge) opens there
// exactly, run after run: fitted by its own frame and size, not by another window's.
void tst_WindowsOnScreen::aWindowStoredFlushAgainstAnEdgeReopensThere()
{
    Desktop desktop;
    QVERIFY2(desktop.start(), "Xvfb with openbox did not start");
    User user;
    // Each window has room there at its full size: the listing's width is not stored, so a listing made
    // narrower to fit at its first place would come back wider when flush against an edge.
    const std::map<QString, QPoint> middle{{u"Main"_s, {100, 100}},    {u"Channel"_s, {600, 60}},
                                           {u"Log"_s, {40, 500}},      {u"BigForm"_s, {500, 300}},
                                           {u"Schedule"_s, {60, 80}},  {u"Preset"_s, {300, 120}},
                                           {u"RestrictList"_s, {100, 150}}, {u"Config"_s, {200, 100}}};
    for (const auto &[name, point] : middle) {
        user.write(name + u"Top"_s, QString::number(point.y() * 15));
        user.write(name + u"Left"_s, QString::number(point.x() * 15));
    }
    user.write(u"ChannelListing"_s, u"1"_s);
    user.write(u"RecordLog"_s, u"1"_s);
    user.write(u"SolvenarNow"_s, u"1"_s);
    const std::map<QString, QString> shownAtStart{{u"Channel"_s, Listing}, {u"Log"_s, Log}, {u"BigForm"_s, Now}};
    // Opened through the main window's menu; the scheduler after the now-playing window was shown.
    const QList<std::tuple<QString, QString, QString>> opened{{Scheduler, u"Schedule"_s, u"ctrl+t"_s},
                                                             {Lists, u"RestrictList"_s, u"ctrl+q"_s},
                                                             {Presets, u"Preset"_s, u"ctrl+b"_s},
                                                             {Configuration, u"Config"_s, u"ctrl+g"_s}};
    // Which edges each window's frame is put against: right, bottom, left, top.
    const std::map<QString, std::pair<Qt::Edges, Qt::Edges>> edges{
        {u"Main"_s, {Qt::RightEdge, Qt::TopEdge}},         {u"Channel"_s, {Qt::LeftEdge, Qt::BottomEdge}},
        {u"Log"_s, {Qt::RightEdge, Qt::BottomEdge}},       {u"BigForm"_s, {Qt::RightEdge, Qt::TopEdge}},
        {u"Schedule"_s, {Qt::LeftEdge, Qt::BottomEdge}},   {u"Preset"_s, {Qt::LeftEdge, Qt::TopEdge}},
        {u"RestrictList"_s, {Qt::RightEdge, Qt::BottomEdge}}, {u"Config"_s, {Qt::RightEdge, Qt::BottomEdge}}};

    std::map<QString, QSize> sizes;
    std::map<QString, QPoint> flush;
    for (int run = 0; run < 4; ++run) {
        QVERIFY(user.start(desktop));
        QVERIFY2(user.running(), qPrintable(test::logMessages(user.logFile()).join(u'\n')));
        const QString main = user.mainWindow(desktop, Companions);
        QVERIFY(!main.isEmpty());
        std::map<QString, QRect> frames{{u"Main"_s, desktop.frame(main)}};
        for (const auto &[name, title] : shownAtStart) {
            const QString window = user.window(desktop, title);
            QVERIFY2(!window.isEmpty(), qPrintable(title));
            frames[name] = desktop.frame(window);
        }
        for (const auto &[title, name, keys] : opened) {
            QVERIFY(desktop.keyTo(main, keys));
            const QString window = user.window(desktop, title);
            QVERIFY2(!window.isEmpty(), qPrintable(title + u" not among: "_s + titles(desktop, user.process)));
            QTest::qWait(300);
            frames[name] = desktop.frame(window);
            desktop.screenshot(u"flush-%1-%2"_s.arg(name).arg(run));
            QVERIFY(desktop.keyTo(window, u"alt+F4"_s));
            QVERIFY2(user.gone(desktop, title), qPrintable(title));
            QTest::qWait(500);
        }
        for (const auto &[name, frame] : frames) {
            if (run == 0) {
                sizes[name] = frame.size();
                QVERIFY2(fits(frame), qPrintable(name + u" "_s + text(frame)));
            } else {
                QCOMPARE(frame.size(), sizes[name]);
                const QString stored = text(QRect(flush[name], frame.size()));
                QVERIFY2(frame.topLeft() == flush[name], qPrintable(name + u" at "_s + text(frame) + u", stored "_s + stored));
            }
        }
        QVERIFY(user.end());
        if (run == 0) {
            for (const auto &[name, size] : sizes) {
                const auto [horizontal, vertical] = edges.at(name);
                flush[name] = QPoint(horizontal == Qt::LeftEdge ? 0 : Screen.width() - size.width(),
                                     vertical == Qt::TopEdge ? 0 : Screen.height() - size.height());
                user.write(name + u"Top"_s, QString::number(flush[name].y() * 15));
                user.write(name + u"Left"_s, QString::number(flush[name].x() * 15));
            }
        } else {
            for (const auto &[name, point] : flush)
                QCOMPARE(user.stored(name), point);
        }
    }
}

// At a larger font the listing (and the log) have no room beside the main window at full width: they
// are made narrower into the room there is, on the first screen and again when restored there.
void tst_WindowsOnScreen::atALargerFontTheListingLeavesTheMainWindowFree()
{
    Desktop desktop;
    QVERIFY2(desktop.start(), "Xvfb with openbox did not start");
    qputenv("QT_FONT_DPI", "144");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    const auto usualFont = qScopeGuard([] {
        qunsetenv("QT_FONT_DPI");
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
    });
    User user;
    user.receiver.setLineup(emulator::ReceiverEmulator::widened(test::lineup()));
    asNewUser(user);
    for (int run = 0; run < 2; ++run) {
        // Not saved, the first run's configuration comes again.
        startPastTheConfiguration(desktop, user);
        if (QTest::currentTestFailed())
            return;
        const QString listing = user.window(desktop, Listing);
        const QString log = user.window(desktop, Log);
        const QString main = user.mainWindow(desktop, Companions);
        QVERIFY(!listing.isEmpty() && !log.isEmpty() && !main.isEmpty());
        QTest::qWait(1000);
        desktop.screenshot(u"larger-font-listing-%1"_s.arg(run));
        const QRect mainFrame = desktop.frame(main);
        for (const QString &window : {main, listing, log}) {
            const QRect frame = desktop.frame(window);
            QVERIFY2(onScreen(frame), qPrintable(text(frame)));
            if (window != main)
                QVERIFY2(!frame.intersects(mainFrame), qPrintable(text(frame) + u" over "_s + text(mainFrame)));
        }
        QVERIFY(user.end());
    }
}

QTEST_MAIN(tst_WindowsOnScreen)
#include "tst_WindowsOnScreen.moc"
