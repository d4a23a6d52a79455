// Every window of the program on a 1280x800 screen at a larger font (QT_FONT_DPI=144, no scaling),
// with the receiver's widest texts: the program runs in this process on a display of its own with a
// window manager (openbox), so that frames and placement are real, and each window is opened as the
// user opens it and judged whole: its frame on the screen and every one of its controls in reach.
#include "app/Companions.h"
#include "app/InProcessProgram.h"
#include "app/Startup.h"
#include "app/frmLegal.h"
#include "app/frmPleaseWait.h"
#include "app/frmSolvenar.h"
#include "app/frmSplash.h"
#include "channels/frmChannels.h"
#include "platform/ChannelGrid.h"
#include "support/TestSoundCard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace solvenar;
using namespace Qt::StringLiterals;

namespace {

const QSize Screen(1280, 800);
constexpr int Port = 4;
constexpr int WindowTimeoutMs = 15000;

// Xvfb and openbox, started before the application connects to the display; both end with it.
class OwnDisplay
{
public:
    ~OwnDisplay()
    {
        for (pid_t pid : {m_wm, m_server}) {
            if (pid <= 0)
                continue;
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }

    bool start()
    {
        for (const char *tool : {"Xvfb", "openbox", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                m_missing = QString::fromLatin1(tool);
                return false;
            }
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const QByteArray fd = QByteArray::number(fds[1]);
        const QByteArray size = QByteArray::number(Screen.width()) + 'x' + QByteArray::number(Screen.height()) + "x24";
        const char *serverArgs[] = {"Xvfb", "-displayfd", fd.constData(), "-screen", "0", size.constData(),
                                    "-nolisten", "tcp", nullptr};
        if (::posix_spawnp(&m_server, "Xvfb", nullptr, nullptr, const_cast<char **>(serverArgs), environ) != 0)
            return false;
        ::close(fds[1]);
        QByteArray number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.isEmpty())
            return false;
        qputenv("DISPLAY", ":" + number);
        const char *wmArgs[] = {"openbox", nullptr};
        posix_spawn_file_actions_t quiet;
        ::posix_spawn_file_actions_init(&quiet);
        ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const int spawned = ::posix_spawnp(&m_wm, "openbox", &quiet, nullptr, const_cast<char **>(wmArgs), environ);
        ::posix_spawn_file_actions_destroy(&quiet);
        return spawned == 0;
    }

    // Once the application runs: the window manager has taken the display.
    static bool managed()
    {
        return QTest::qWaitFor([] {
            QProcess p;
            p.start(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s});
            p.waitForFinished(10000);
            return p.readAllStandardOutput().contains("window id");
        }, 60000);
    }

    QString missing() const { return m_missing; }
    bool started() const { return m_wm > 0; }

private:
    pid_t m_server = 0;
    pid_t m_wm = 0;
    QString m_missing;
};

OwnDisplay &display()
{
    static OwnDisplay d;
    return d;
}

bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractItemView *>(w)
           || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// Inside a scrolling area a control is reached by scrolling: the area itself is judged.
bool scrolled(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

QString text(const QRect &r)
{
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window shown, framed by the window manager (a frameless one: mapped) and laid out.
bool framed(QWidget *window)
{
    const bool frameless = window->windowFlags() & Qt::FramelessWindowHint;
    return QTest::qWaitFor([&] {
        const QWindow *handle = window->windowHandle();
        return window->isVisible() && handle && handle->isExposed()
               && (frameless || !handle->frameMargins().isNull());
    }, WindowTimeoutMs);
}

// A look at the screen for a person, when asked for by SOLVENAR_SCREENSHOTS (a folder).
void screenshot(const QString &name)
{
    const QString folder = qEnvironmentVariable("SOLVENAR_SCREENSHOTS");
    if (!folder.isEmpty())
        QProcess::execute(u"import"_s, {u"-window"_s, u"root"_s, folder + u"/fit-"_s + name + u".png"_s});
}

// What keeps the window or any of its controls from the user: empty when nothing does.
QString outOfReach(QWidget *window)
{
    if (!framed(window))
        return window->objectName() + u" was not shown"_s;
    QTest::qWait(300); // the window manager's last move
    screenshot(window->objectName().isEmpty() ? window->windowTitle() : window->objectName());
    const QRect screen(QPoint(0, 0), Screen);
    QStringList faults;
    const QRect frame = window->frameGeometry();
    if (!screen.contains(frame))
        faults << u"frame %1 not on the screen"_s.arg(text(frame));
    const QRect client(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (const QWidget *w : children) {
        if (!isControl(w) || !w->isVisibleTo(window) || w->window() != window || scrolled(w, window))
            continue;
        const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!screen.contains(at) || !client.contains(at))
            faults << u"%1 \"%2\" at %3"_s.arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                              text(at));
    }
    return faults.isEmpty() ? QString() : window->objectName() + u": "_s + faults.join(u"; "_s);
}

QWidget *topLevel(const QString &name)
{
    QWidget *found = nullptr;
    (void)QTest::qWaitFor([&] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w->objectName() == name && w->isVisible())
                found = w;
        return found != nullptr;
    }, WindowTimeoutMs);
    return found;
}

// Judges the modal window that opens next, then closes it; the faults go to `faults`.
void judgeNextModal(QStringList &faults, const QString &name)
{
    QTimer::singleShot(0, [&faults, name] {
        QWidget *modal = nullptr;
        if (!QTest::qWaitFor([&] { return (modal = QApplication::activeModalWidget()) != nullptr; }, WindowTimeoutMs)) {
            faults << name + u" did not open"_s;
            return;
        }
        QPointer<QWidget> guard(modal);
        if (const QString fault = outOfReach(modal); !fault.isEmpty())
            faults << fault;
        if (guard)
            guard->close();
    });
}

} // namespace

class tst_WindowsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyWindowFitsTheScreenAtALargerFont();

private:
    test::TestSoundCard m_card;
};

void tst_WindowsFit::initTestCase()
{
    if (!display().started())
        QSKIP(qPrintable(u"%1 is not installed: windows are judged only under Xvfb with openbox"_s.arg(display().missing())));
    QVERIFY2(QGuiApplication::platformName() == u"xcb"_s, qPrintable(QGuiApplication::platformName()));
    QVERIFY(OwnDisplay::managed());
    QCOMPARE(QGuiApplication::primaryScreen()->size(), Screen);
    QVERIFY2(m_card.start(600), qPrintable(m_card.error()));
}

void tst_WindowsFit::everyWindowFitsTheScreenAtALargerFont()
{
    test::Run run;
    run.seed(test::configuredUser(run.out()));
    run.seed({{u"PortNum"_s, QString::number(Port)}, {u"ChannelListing"_s, u"1"_s}, {u"RecordLog"_s, u"1"_s},
              {u"SolvenarNow"_s, u"1"_s}});
    run.receiver.setLineup(emulator::ReceiverEmulator::widened(test::lineup()));
    QVERIFY(run.receiver.start(run.serial(), Port));
    QCOMPARE(run.program->startup().run(), Startup::Result::Done);
    frmSolvenar &w = run.program->window();
    QVERIFY(QTest::qWaitFor([&] { return !w.state().ChannelsLoading; }, test::PeerTimeoutMs));

    QStringList faults;
    const auto judge = [&faults](QWidget *window, const QString &name) {
        if (!window)
            faults << name + u" did not open"_s;
        else if (const QString fault = outOfReach(window); !fault.isEmpty())
            faults << fault;
    };
    judge(&w, u"main window"_s);
    judge(topLevel(u"frmChannels"_s), u"listing"_s);
    judge(topLevel(u"frmLog"_s), u"log"_s);
    judge(topLevel(u"frmSolvenarNow"_s), u"now playing"_s);

    // The schedule editor, and its date picker.
    w.chkScheduleBox->setChecked(true);
    frmSchedule *schedule = run.program->companions().schedule();
    judge(schedule, u"schedule editor"_s);
    if (schedule) {
        judgeNextModal(faults, u"date picker"_s);
        schedule->row(0).cmdStartDate->click();
        schedule->cmdCancel->click();
    }

    w.hooks().presets();
    QWidget *presets = topLevel(u"frmPresets"_s);
    judge(presets, u"presets"_s);
    if (presets)
        presets->close();

    w.chkRestrictListBox->setChecked(true);
    QWidget *lists = topLevel(u"frmRestrictList"_s);
    judge(lists, u"grab/kill editor"_s);
    // An artist of the listing offered for the lists.
    judgeNextModal(faults, u"addition question"_s);
    emit run.program->listing()->artistOrSongDoubleClicked(2, run.program->listing()->grdChannels().TextMatrix(1, 2).trimmed());
    w.chkRestrictListBox->setChecked(false);

    // The configuration dialog, its template picker and every encoder dialog.
    w.hooks().configuration();
    auto *config = qobject_cast<frmConfig *>(topLevel(u"frmConfig"_s));
    judge(config, u"configuration"_s);
    if (config) {
        judgeNextModal(faults, u"template picker"_s);
        config->cmdFilenameFormat->click();
        for (int i = 0; i < config->cboFileFormat->count(); ++i) {
            config->cboFileFormat->setCurrentIndex(i);
            judgeNextModal(faults, config->cboFileFormat->itemText(i) + u" dialog"_s);
            config->cmdChangeFormatSpecs->click();
        }
        config->cmdCancel->click();
    }

    w.hooks().mixer();
    judge(topLevel(u"frmMixer"_s), u"mixer"_s);
    w.hooks().mixer();

    w.hooks().about();
    judge(topLevel(u"frmSplash"_s), u"About box"_s);

    judgeNextModal(faults, u"radio ID"_s);
    w.hooks().radioID();

    // The start-up's own windows, as start-up shows them.
    {
        frmLegal agreement(&w);
        agreement.show();
        judge(&agreement, u"agreement"_s);
    }
    {
        frmPleaseWait wait;
        wait.show();
        judge(&wait, u"please-wait"_s);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY(run.close());
}

int main(int argc, char *argv[])
{
    // The application connects to its display when it is made: the display comes first.
    if (display().start()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QT_FONT_DPI", "144");
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    QApplication app(argc, argv);
    tst_WindowsFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowsFit.moc"
