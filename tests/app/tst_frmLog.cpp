/*
 * Drives the log window offscreen against a real log file. init gives each test a fresh temporary
 * folder holding settings, a ManualClock fixed at one instant, an AppLog on that clock and a main
 * window. Each test then builds a frmLog over these objects, with scripted message boxes. Helpers
 * write raw bytes into the log file, so loading, line limits, the cutting of long lines and mixed
 * 8-bit and UTF-8 text can be checked entry by entry. Other tests show the window and check its
 * placement, size limits, scrolling, clearing, the copy handed to a viewer and the forwarding of
 * keys to the main menu.
 */
#include "ScriptedMessageBoxes.h"

#include "app/Companions.h"
#include "app/frmLog.h"
#include "app/frmSolvenar.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace solvenar;
using solvenar::testing::ScriptedMessageBoxes;

namespace {

// Decodes as UTF-8, so literals with non-ASCII letters compare equal to what the window shows.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

QByteArray numberedLines(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "line " + QByteArray::number(i) + "\r\n";
    return bytes;
}

// A line of the file as the program would have logged it.
QString ansiOrUtf8(const QByteArray &line)
{
    // A stateless decoder flags any invalid sequence; then the whole line is read as Latin-1
    // instead, so a lone E9 byte and the UTF-8 pair C3 A9 both give é.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(line);
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

} // namespace

// The log window, offscreen, on a log file in a per-test folder.
class tst_frmLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lineLimits_data();
    void lineLimits();
    void anOlderReleasesEightBitLinesKeepTheirLetters();
    void anOverLongLineIsCutWithAMark_data();
    void anOverLongLineIsCutWithAMark();
    void aLargeLogLoadsItsLastLines();
    void clearAsksThenEmptiesListAndFile();
    void closeBoxHidesUntickesAndSavesThePosition();
    void theBoxShowsTheWindowLoadedAtStartUp();
    void copyForTheViewerIsTheLogInAPrivateFolder();
    void neverMaximisedNeverTooSmall();
    void aRecordedLineIsWholeAndLongerLinesScroll();
    void damagedStoredSizeStaysWithinTheDesktop_data();
    void damagedStoredSizeStaysWithinTheDesktop();
    void ctrlKeysReachTheMainWindowsMenu();
    void theDefaultWidthShowsARecordedLineWithFullFields();

private:
    // Truncates and rewrites the file at the path AppLog reports. The data folder is made first
    // because it lies under the fresh temporary folder. A failed open marks the test failed and
    // returns from this helper only.
    void writeLog(const QByteArray &bytes)
    {
        QDir().mkpath(paths::dataFolder());
        QFile file(m_log->logFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Returns "(missing)" when the file cannot be opened, so an absent file never compares equal
    // to an emptied one.
    QByteArray readLog() const
    {
        QFile file(m_log->logFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // Builds a log window over the main window, its state, the shared AppLog and the scripted
    // boxes; each call makes a separate window.
    std::unique_ptr<frmLog> makeLog() { return std::make_unique<frmLog>(*m_window, m_window->state(), *m_log, m_boxes); }

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<AppLog> m_log;
    std::unique_ptr<frmSolvenar> m_window;
    // Holds the scripted answers and records each box shown; init resets it so neither carries
    // across tests.
    ScriptedMessageBoxes m_boxes;
};

void tst_frmLog::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // Points XDG_DATA_HOME into the temporary folder, so the data folder and the log file in it
    // differ per test and start absent.
    qputenv("XDG_DATA_HOME", (m_tmp->path() + S("/data")).toUtf8());
    m_store = std::make_unique<SettingsStore>(m_tmp->path() + S("/config"));
    // A fixed instant, so every line AppLog stamps carries the same time prefix and the file's
    // bytes can be compared exactly.
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 1), QTime(7, 5, 9)));
    m_log = std::make_unique<AppLog>(*m_clock);
    m_window = std::make_unique<frmSolvenar>(*m_store, *m_log);
    m_boxes = {};
}

void tst_frmLog::cleanup()
{
    // Destroyed in reverse order of construction: the window refers to the store and the log, and
    // the log refers to the clock, so each object goes before what it points to.
    m_window.reset();
    m_log.reset();
    m_clock.reset();
    m_store.reset();
    m_tmp.reset();
}

void tst_frmLog::lineLimits_data()
{
    QTest::addColumn<int>("inFile");
    QTest::addColumn<int>("logged");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("no file") << -1 << 0 << 0 << QString() << QString();
    // The "Load" call adds no entry of its own: 3 lines read plus 2 logged make 5.
    QTest::newRow("short log") << 3 << 2 << 5 << S("line 1") << S("new 2");
    QTest::newRow("4999 lines stay whole") << 4999 << 0 << 4999 << S("line 1") << S("line 4999");
    QTest::newRow("5000 lines load as 4999") << 5000 << 0 << 4999 << S("line 2") << S("line 5000");
    QTest::newRow("long log loads its last 4999") << 10000 << 0 << 4999 << S("line 5002") << S("line 10000");
    QTest::newRow("the next line makes 5000") << 10000 << 1 << 5000 << S("line 5002") << S("new 1");
    QTest::newRow("further lines keep 5000") << 10000 << 3 << 5000 << S("line 5004") << S("new 3");
}

void tst_frmLog::lineLimits()
{
    QFETCH(int, inFile);
    QFETCH(int, logged);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    if (inFile >= 0)
        writeLog(numberedLines(inFile));
    auto log = makeLog();
    // A "Load" message reads the file into the list instead of appending a line.
    log->DoLog(S("Load"));
    for (int i = 1; i <= logged; ++i)
        log->DoLog(S("new %1").arg(i));
    QListWidget &list = log->lstLog();
    QCOMPARE(list.count(), count);
    // An empty list has no current row; otherwise the last entry is current and selected.
    if (count == 0) {
        QCOMPARE(list.currentRow(), -1);
        return;
    }
    QCOMPARE(list.item(0)->text(), first);
    QCOMPARE(list.item(count - 1)->text(), last);
    QCOMPARE(list.currentRow(), count - 1);
    QVERIFY(list.item(count - 1)->isSelected());
}

// A log moved over from an older release holds 8-bit lines before this release's UTF-8 ones.
void tst_frmLog::anOlderReleasesEightBitLinesKeepTheirLetters()
{
    // The first line is Latin-1 bytes, which are invalid as UTF-8, and the second line is UTF-8;
    // each line is decoded on its own, so both keep their accented letters.
    writeLog("Dec 3, 2004 07:05:09 Recorded: Beyonc\xe9 - Caf\xe9\r\nMar 1, 2026 07:05:09 Recorded: Bj\xc3\xb6rk\r\n");
    auto log = makeLog();
    log->DoLog(S("Load"));
    QCOMPARE(log->lstLog().count(), 2);
    QCOMPARE(log->lstLog().item(0)->text(), S("Dec 3, 2004 07:05:09 Recorded: Beyonc\u00e9 - Caf\u00e9"));
    QCOMPARE(log->lstLog().item(1)->text(), S("Mar 1, 2026 07:05:09 Recorded: Bj\u00f6rk"));
}

void tst_frmLog::anOverLongLineIsCutWithAMark_data()
{
    // CutMark is the one character added to a cut line; MaxLineLength counts UTF-16 units of the
    // shown text, as the emoji row bears out.
    const QString mark(QChar(frmLog::CutMark));
    const int max = frmLog::MaxLineLength;
    const QString emoji = S("\U0001F600");
    QTest::addColumn<QByteArray>("line"); // as the file holds it, without its end
    QTest::addColumn<QString>("entry");
    // A line of exactly the limit stays whole with no mark; one more character cuts it back to the
    // limit and adds the mark.
    QTest::newRow("as long as the list takes") << QByteArray(max, 'x') << QString(max, QLatin1Char('x'));
    QTest::newRow("one character more") << QByteArray(max + 1, 'x') << QString(max, QLatin1Char('x')) + mark;
    QTest::newRow("megabytes of one line") << QByteArray(3 << 20, 'x') << QString(max, QLatin1Char('x')) + mark;
    // é takes two bytes in UTF-8 and one in Latin-1, yet both rows cut at max characters, so the
    // limit applies after decoding.
    QTest::newRow("UTF-8 letters") << QByteArray("\xc3\xa9").repeated(3 << 16) << S("\u00e9").repeated(max) + mark;
    QTest::newRow("8-bit letters") << QByteArray("\xe9").repeated(3 << 16) << S("\u00e9").repeated(max) + mark;
    // Each emoji is two UTF-16 units, so the entry holds 1 + 2 × (max/2 − 1) units. For an even
    // limit that is one unit short of it, and the cut never ends on half a surrogate pair.
    QTest::newRow("no half character at the cut") << "a" + emoji.toUtf8().repeated(3 << 14)
                                                   << S("a") + emoji.repeated(max / 2 - 1) + mark;
}

// A log of one huge line costs the window no more than the characters it shows.
void tst_frmLog::anOverLongLineIsCutWithAMark()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, entry);
    // The long line sits between two ordinary lines, so the cut must not swallow or spill into its
    // neighbours.
    writeLog("Mar 1, 2026 07:05:09 Started\r\n" + line + "\r\nMar 1, 2026 07:05:10 Recorded\r\n");
    auto log = makeLog();
    log->DoLog(S("Load"));
    QCOMPARE(log->lstLog().count(), 3);
    QCOMPARE(log->lstLog().item(0)->text(), S("Mar 1, 2026 07:05:09 Started"));
    QCOMPARE(log->lstLog().item(1)->text(), entry);
    QCOMPARE(log->lstLog().item(2)->text(), S("Mar 1, 2026 07:05:10 Recorded"));

    // A line logged while the program runs is cut the same way.
    const QString logged = ansiOrUtf8(line);
    // The same bytes, decoded as the loader would decode them, are passed as a live line; the
    // entry must match the loaded one and become current.
    log->DoLog(logged);
    QCOMPARE(log->lstLog().count(), 4);
    QCOMPARE(log->lstLog().item(3)->text(), entry);
    QCOMPARE(log->lstLog().currentRow(), 3);
}

// A large log of ordinary lines: the window keeps its last 4999, whatever lies before them.
void tst_frmLog::aLargeLogLoadsItsLastLines()
{
    // One first line of 4 MiB of 'y' ended by a bare LF, followed by 200000 CR LF lines; the last
    // 4999 of these push the huge line out.
    QByteArray bytes = "Mar 1, 2026 07:05:09 " + QByteArray(4 << 20, 'y') + "\n";
    bytes += numberedLines(200000);
    writeLog(bytes);
    auto log = makeLog();
    log->DoLog(S("Load"));
    QListWidget &list = log->lstLog();
    QCOMPARE(list.count(), 4999);
    QCOMPARE(list.item(0)->text(), S("line 195002"));
    QCOMPARE(list.item(4998)->text(), S("line 200000"));
    QCOMPARE(list.currentRow(), 4998);

    // Fewer lines than that: the huge first line comes too, cut.
    writeLog(bytes.left(bytes.indexOf("line 11\r\n")));
    auto shorter = makeLog();
    shorter->DoLog(S("Load"));
    QCOMPARE(shorter->lstLog().count(), 11);
    // The 21-character time prefix counts toward the limit, so only MaxLineLength − 21 letters 'y'
    // remain before the mark.
    QCOMPARE(shorter->lstLog().item(0)->text(),
             S("Mar 1, 2026 07:05:09 ") + QString(frmLog::MaxLineLength - 21, QLatin1Char('y')) + QChar(frmLog::CutMark));
    QCOMPARE(shorter->lstLog().item(10)->text(), S("line 10"));
}

void tst_frmLog::clearAsksThenEmptiesListAndFile()
{
    writeLog(numberedLines(3));
    auto log = makeLog();
    log->DoLog(S("Load"));
    // Only one answer is scripted. The No keeps both the list and the file; the second click, with
    // no answer left, clears both.
    m_boxes.answers = {QMessageBox::No};
    log->cmdClear().click();
    QCOMPARE(m_boxes.titles(), QStringList{S("Clear Log")});
    QCOMPARE(m_boxes.shown.first().text, S("Are you sure you want to clear your log?"));
    QCOMPARE(m_boxes.shown.first().icon, QMessageBox::Question);
    QCOMPARE(log->lstLog().count(), 3);

    log->cmdClear().click();
    QCOMPARE(log->lstLog().count(), 0);
    // readLog returns empty bytes rather than "(missing)", so the file is kept but emptied.
    QCOMPARE(readLog(), QByteArray());

    // The next logged line is the first of the file, and no line tells of the clearing.
    QObject::connect(m_log.get(), &AppLog::lineLogged, log.get(), &frmLog::DoLog);
    m_log->doLog(S("Recorded: Channel 8"));
    QCOMPARE(log->lstLog().count(), 1);
    // The manual clock fixes the stamp; the file holds only this line, ended by CR LF.
    QCOMPARE(readLog(), QByteArray("Mar 1, 2026 07:05:09 Recorded: Channel 8\r\n"));
    QCOMPARE(log->lstLog().item(0)->text(), S("Mar 1, 2026 07:05:09 Recorded: Channel 8"));
}

void tst_frmLog::closeBoxHidesUntickesAndSavesThePosition()
{
    // The load hook builds the log window that Companions hands back. setChkRecordLog(1) then
    // shows it and ticks the menu item.
    Companions companions(*m_window);
    m_window->hooks().loadLogWindow();
    frmLog *log = companions.logWindow();
    QVERIFY(log);
    log->DoLog(S("kept"));
    m_window->setChkRecordLog(1);
    QVERIFY(log->isVisible());
    QCOMPARE(m_window->mnuLog->isChecked(), true);
    log->move(60, 45);
    log->resize(300, 150);

    // Closing by the box hides the window rather than destroying it: the same pointer stays usable
    // and keeps its one entry. The size is stored in twips at 15 per pixel, so 300 × 150 pixels
    // becomes 4500 × 2250.
    log->close();
    QVERIFY(!log->isVisible());
    QCOMPARE(m_window->chkRecordLog(), 0);
    QCOMPARE(m_window->mnuLog->isChecked(), false);
    SettingsSection &s = *m_window->Settings();
    QCOMPARE(s.value(S("RecordLog")), std::optional<QString>(S("0")));
    // LogLeft follows the window's x as it stands after the move, scaled by TwipsPerPixel.
    QCOMPARE(s.value(S("LogLeft")), std::optional<QString>(QString::number(log->x() * placement::TwipsPerPixel)));
    QCOMPARE(s.value(S("LogWidth")), std::optional<QString>(S("4500")));
    QCOMPARE(s.value(S("LogHeight")), std::optional<QString>(S("2250")));
    QCOMPARE(log->lstLog().count(), 1);

    // Minimised, the window saves no position.
    s.write(S("LogWidth"), S("9999"));
    // Ticked again so the window shows before the second close.
    m_window->setChkRecordLog(1);
    log->setWindowState(Qt::WindowMinimized);
    log->close();
    QCOMPARE(s.value(S("LogWidth")), std::optional<QString>(S("9999")));

    // Once the program quits, the close goes through.
    log->setQuitFlag(true);
    // With the quit flag set, Form_QueryUnload returns false, so the close is not held back.
    QCOMPARE(log->Form_QueryUnload(), false);
}

void tst_frmLog::theBoxShowsTheWindowLoadedAtStartUp()
{
    writeLog(numberedLines(2));
    SettingsSection &s = *m_window->Settings();
    // Stored in twips: a top of 1500 and a left of 3000 give (200, 100), and 3000 high by 6000
    // wide gives 400 × 200 pixels.
    s.write(S("LogTop"), S("1500"));
    s.write(S("LogLeft"), S("3000"));
    s.write(S("LogHeight"), S("3000"));
    s.write(S("LogWidth"), S("6000"));
    Companions companions(*m_window);
    m_window->hooks().loadLogWindow();
    frmLog *log = companions.logWindow();
    // Loaded at start-up but hidden, the window has already read the file's 2 lines and keeps
    // taking new ones; AppLog's next line makes 3.
    QVERIFY(!log->isVisible());
    QCOMPARE(log->pos(), QPoint(200, 100));
    QCOMPARE(log->size(), QSize(400, 200));
    QCOMPARE(log->lstLog().count(), 2);
    QCOMPARE(m_window->IsLoaded(S("frmLog")), true);
    m_log->doLog(S("Shutting Down"));
    QCOMPARE(log->lstLog().count(), 3);
    // The menu item shows this same window rather than building another.
    m_window->mnuLog->trigger();
    QVERIFY(log->isVisible());
    QCOMPARE(log->windowTitle(), S("Solvenar Recording Log"));
    QCOMPARE(log->cmdClear().toolTip(), S("Clear recording log"));
}

void tst_frmLog::copyForTheViewerIsTheLogInAPrivateFolder()
{
    auto log = makeLog();
    QString opened;
    log->setOpener([&](const QString &path) { opened = path; });
    // With no log file there is nothing to copy: the double-click returns an empty string and the
    // opener receives no path.
    QCOMPARE(log->lstLog_DblClick(), QString());
    QCOMPARE(opened, QString());

    const QByteArray bytes = "Mar 1, 2026 07:05:09 Recorded: Channel 8 - Caf\xc3\xa9\r\n" + numberedLines(50);
    writeLog(bytes);
    log->DoLog(S("Load"));
    log->show();
    QVERIFY(QTest::qWaitForWindowExposed(log.get()));
    // A real double-click on the first row, so the list's own event path reaches the opener.
    QTest::mouseDClick(log->lstLog().viewport(), Qt::LeftButton, {},
                       log->lstLog().visualItemRect(log->lstLog().item(0)).center());
    QVERIFY(!opened.isEmpty());
    QCOMPARE(QFileInfo(opened).fileName(), S("SolvenarLog.txt"));
    QFile copy(opened);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The copy matches the log byte for byte, including UTF-8 letters and CR LF endings.
    QCOMPARE(copy.readAll(), bytes);
    const QFileInfo folder(QFileInfo(opened).absolutePath());
    QCOMPARE(folder.absoluteFilePath(), QFileInfo(paths::privateTempFolder()).absoluteFilePath());
    // The 0x0777 mask keeps the user, group and other bits; only user read, write and execute may
    // be set, so group and others get no access.
    QCOMPARE(folder.permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    // No busy cursor is left behind once the copy is handed over.
    QVERIFY(!QApplication::overrideCursor());
}

void tst_frmLog::neverMaximisedNeverTooSmall()
{
    auto log = makeLog();
    log->show();
    log->setWindowState(Qt::WindowMaximized);
    // A request to maximise is refused, and the window offers no maximise button.
    QCOMPARE(log->windowState() & Qt::WindowMaximized, Qt::WindowNoState);
    QVERIFY(!(log->windowFlags() & Qt::WindowMaximizeButtonHint));
    log->resize(10, 10);
    // The minimum is 2000 × 1000 twips, which is 133 × 66 pixels after integer division by 15,
    // however small the resize asks for.
    QVERIFY(log->width() >= 2000 / placement::TwipsPerPixel);
    QVERIFY(log->height() >= 1000 / placement::TwipsPerPixel);
}

// At its default size the window shows a usual kept song's line whole; a longer line is never cut
// short with an ellipsis but scrolls sideways.
void tst_frmLog::aRecordedLineIsWholeAndLongerLinesScroll()
{
    auto log = makeLog();
    const QString longLine = S("Mar 1, 2026 07:05:09 Not Recorded: Channel 247  \"The Vienna Strings Orchestra - "
                               "Spring Allegro In A Major, Second Movement (Incomplete)\"  Song length: 12:45, "
                               "song length is shorter than minimum song length");
    // (Short names: the test's screen is only 800 pixels wide.)
    const QString recorded = S("Mar 1, 2026 07:05:09 Recorded: Channel 8  \"Ivy Moss - Wild Sky\"  "
                               "Song length: 3:12 MP3 160 kbps 44100 Hz Joint Stereo");
    log->DoLog(longLine);
    log->DoLog(recorded);
    log->show();
    QVERIFY(QTest::qWaitForWindowExposed(log.get()));
    QListWidget &list = log->lstLog();
    // Scrolled to the top, with events processed, so the item rectangles reflect the settled
    // layout.
    list.scrollToTop();
    QCoreApplication::processEvents();

    const QFontMetrics metrics = list.fontMetrics();
    const QRect line = list.visualItemRect(list.item(1));
    // Each item's rectangle spans at least its text's advance, so no text is cut off, and the
    // recorded line ends inside the viewport.
    QVERIFY2(line.width() >= metrics.horizontalAdvance(recorded),
             qPrintable(QStringLiteral("%1 < %2").arg(line.width()).arg(metrics.horizontalAdvance(recorded))));
    QVERIFY2(line.left() + metrics.horizontalAdvance(recorded) <= list.viewport()->width(),
             qPrintable(QStringLiteral("%1 + %2 > %3").arg(line.left()).arg(metrics.horizontalAdvance(recorded))
                            .arg(list.viewport()->width())));

    const QRect longer = list.visualItemRect(list.item(0));
    QVERIFY2(longer.width() >= metrics.horizontalAdvance(longLine),
             qPrintable(QStringLiteral("%1 < %2").arg(longer.width()).arg(metrics.horizontalAdvance(longLine))));
    // No eliding: the too-long line widens the content, and the horizontal scroll bar gains range
    // instead.
    QCOMPARE(list.textElideMode(), Qt::ElideNone);
    QVERIFY(list.horizontalScrollBar()->maximum() > 0);

    // A line longer still, logged while the window shows, is whole too.
    const QString longest = longLine + S(" and more words at its end");
    log->DoLog(longest);
    QCoreApplication::processEvents();
    const QRect last = list.visualItemRect(list.item(2));
    QVERIFY2(last.width() >= metrics.horizontalAdvance(longest),
             qPrintable(QStringLiteral("%1 < %2").arg(last.width()).arg(metrics.horizontalAdvance(longest))));
}

void tst_frmLog::damagedStoredSizeStaysWithinTheDesktop_data()
{
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    // Heights and widths far beyond the desktop: one at the int limit and one that is not an
    // integer at all. Each must end up between the minimum size and the virtual desktop.
    QTest::newRow("both huge") << S("999999999") << S("999999999");
    QTest::newRow("wide") << S("3000") << S("2147483647");
    QTest::newRow("tall") << S("1e300") << S("6000");
}

// A hand-edited or damaged size never makes a window larger than the desktop.
void tst_frmLog::damagedStoredSizeStaysWithinTheDesktop()
{
    QFETCH(QString, height);
    QFETCH(QString, width);
    SettingsSection &s = *m_window->Settings();
    s.write(S("LogHeight"), height);
    s.write(S("LogWidth"), width);
    auto log = makeLog();
    log->show();
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    QVERIFY2(log->width() <= desktop.width() && log->height() <= desktop.height(),
             qPrintable(QStringLiteral("%1x%2").arg(log->width()).arg(log->height())));
    QVERIFY(log->width() >= 2000 / placement::TwipsPerPixel);
    QVERIFY(log->height() >= 1000 / placement::TwipsPerPixel);
}

void tst_frmLog::ctrlKeysReachTheMainWindowsMenu()
{
    auto log = makeLog();
    m_window->show();
    log->show();
    log->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(log.get()));
    // Ctrl+R typed into the log's list must trigger the main window's Record item once and hand
    // activation back to the main window.
    QSignalSpy record(m_window->mnuRecord, &QAction::triggered);
    log->lstLog().setFocus();
    QTest::keyClick(&log->lstLog(), Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE(record.count(), 1);
    QVERIFY(m_window->isActiveWindow());
}

void tst_frmLog::theDefaultWidthShowsARecordedLineWithFullFields()
{
    // A font at which the line fits the test's screen (800 pixels) but not the design width.
    const QFont usual = QApplication::font();
    QFont small = usual;
    small.setPointSizeF(usual.pointSizeF() * 0.75);
    QApplication::setFont(small);
    // Restores the application font on every exit from this test, including a failed check that
    // returns early.
    const auto restore = qScopeGuard([&usual] { QApplication::setFont(usual); });
    const QString recorded = S("Dec 15, 2026 21:48:05 Recorded: Channel 245  \"ABCDEFGHIJKLMNOP - ABCDEFGHIJKLMNOP\"  "
                               "Song length: 3:45 MP3 160 kbps 44100 Hz Joint Stereo");
    auto log = makeLog();
    log->DoLog(recorded);
    log->show();
    QVERIFY(QTest::qWaitForWindowExposed(log.get()));
    QCoreApplication::processEvents();
    QListWidget &list = log->lstLog();
    // 7200 twips is 480 pixels; the line must be wider than that, or the scroll check below proves
    // nothing.
    QVERIFY2(list.fontMetrics().horizontalAdvance(recorded) > 7200 / 15, "the line fits the design width anyway");
    // A scroll range of zero means the default width already shows the whole line at this font.
    QVERIFY2(list.horizontalScrollBar()->maximum() == 0,
             qPrintable(QStringLiteral("%1 wide, scrolls by %2").arg(log->width()).arg(list.horizontalScrollBar()->maximum())));
    log.reset();

    // A stored width still wins.
    m_window->Settings()->write(S("LogWidth"), S("7500"));
    auto stored = makeLog();
    QCOMPARE(stored->width(), 500);
}

QTEST_MAIN(tst_frmLog)
#include "tst_frmLog.moc"
