/*
 * Drives the preset window frmSolvenarNow against a scripted main window and a two-channel table.
 * It checks button texts and colours, which widgets a refresh repaints, the layout and least size,
 * clamping of a stored size, how the artist font fits the width, how clicks and Ctrl-F keys reach
 * the main window's presets, and what closing does to the tick box and stored width. init builds a
 * fresh settings folder, main window and AppState before each test, and open() builds the window
 * from them, so any change to labels, presets or state meant for the first show goes before
 * open(). cleanup removes a surviving window before the main window it was built on.
 */
#include "channels/MainWindowForTests.h"

#include "channels/frmSolvenarNow.h"
#include "receiver/AppState.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <array>
#include <memory>

using namespace solvenar;

namespace {

// Answers the window's queries from plain fields: labels holds the channel, artist and song
// captions in that order, presets the twelve preset captions, box the tick box value (ticked as 1
// at start), and pressed each preset index the window presses, in order.
class Main : public test::MainWindowForTests
{
public:
    using MainWindowForTests::MainWindowForTests;
    QString lblChannelCaption() const override { return labels[0]; }
    QString lblArtistCaption() const override { return labels[1]; }
    QString lblSongCaption() const override { return labels[2]; }
    // Indices outside 0 to 11 give an empty caption instead of reading past the array.
    QString presetCaption(int index) const override { return index >= 0 && index < 12 ? presets[static_cast<size_t>(index)] : QString(); }
    int chkSolvenarNow() const override { return box; }
    void setChkSolvenarNow(int value) override { box = value; }
    void cmdPresetStation_Click(int index) override { pressed << index; }

    std::array<QString, 3> labels;
    std::array<QString, 12> presets;
    int box = 1;
    QList<int> pressed;
};

// Counts the paints of a widget.
class Paints : public QObject
{
public:
    // Counts only from construction on, so tests create it after the window has settled to leave
    // the first paints uncounted.
    explicit Paints(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        // Returning false lets every event, paints included, go on to the widget unchanged.
        return false;
    }
};

// Appends a record at the next row and maps the channel number to it; rows count from 1 because
// ChannelCount is incremented before use. For init's two calls, channel 20 lands in row 1 and 44
// in row 2, which is why a test edits Channels[1] to change channel 20's song.
void addChannel(AppState &state, int number, const QString &name, const QString &artist, const QString &song)
{
    ChannelTable &t = state.table;
    const int row = ++t.ChannelCount;
    t.Channels[static_cast<size_t>(row)] = ChannelRecord{number, name, QString(), artist, song, true};
    t.ChannelIndex[static_cast<size_t>(number)] = row;
}

} // namespace

class tst_frmSolvenarNow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buttonsShowEachPresetsSongAndTheTunedOneGreen();
    void anIdleRefreshWritesNothingAndAChangeOnlyItsButton();
    void theWindowKeepsItsLeastSizeAndTheButtonsHangFromTheBottom();
    void aDamagedStoredSizeStaysWithinTheDesktop();
    void theLeastSizeHoldsWhereTheWindowManagerIgnoresIt();
    void aLongArtistShrinksItsFontAndAWiderWindowGrowsIt();
    void buttonsAndPresetKeysPressTheMainWindowsPresets();
    void closingByHandUnticksTheBoxButTheShutdownDoesNot();

private:
    frmSolvenarNow &open();
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<Main> m_main;
    AppState m_state;
    QPointer<frmSolvenarNow> m_window;
};

void tst_frmSolvenarNow::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_main = std::make_unique<Main>(m_tmp->path());
    // Resetting the whole state keeps AppQuitting or CurrentChannel set by an earlier test from
    // carrying over.
    m_state = AppState();
    addChannel(m_state, 20, QStringLiteral("R&B Hits"), QStringLiteral("Sam & Dave"), QStringLiteral("Hold On"));
    addChannel(m_state, 44, QStringLiteral("Hits"), QStringLiteral("Band"), QStringLiteral("Tune"));
    m_main->labels = {QStringLiteral("44: Hits"), QStringLiteral("Band"), QStringLiteral("Tune")};
    // Presets 0 and 5 both name channel 44, the tuned one, while preset 11 names channel 300,
    // which has no row in the table.
    m_main->presets[0] = QStringLiteral("44 - Hits");
    m_main->presets[1] = QStringLiteral("20 - R&B Hits");
    m_main->presets[5] = QStringLiteral("44 - Hits");
    m_main->presets[11] = QStringLiteral("300 - Gone");
    m_state.CurrentChannel = 44;
}

void tst_frmSolvenarNow::cleanup()
{
    // Deleting through the QPointer is a no-op when the window already deleted itself on close; it
    // goes before m_main because the window was built on *m_main.
    delete m_window.data();
    m_main.reset();
    m_tmp.reset();
}

frmSolvenarNow &tst_frmSolvenarNow::open()
{
    m_window = new frmSolvenarNow(m_state, *m_main);
    m_window->show();
    // The short wait lets the show and first layout settle before geometry or texts are read.
    QTest::qWait(20);
    return *m_window;
}

void tst_frmSolvenarNow::buttonsShowEachPresetsSongAndTheTunedOneGreen()
{
    frmSolvenarNow &w = open();
    const QColor face = QApplication::palette().color(QPalette::Button);
    // Each text is the preset caption, then the named channel's artist and song, on three lines.
    QCOMPARE(w.cmdPresetStation(0)->text(), QStringLiteral("44 - Hits\nBand\nTune"));
    // Ampersands are doubled so the button shows them instead of taking them as shortcut marks.
    QCOMPARE(w.cmdPresetStation(1)->text(), QStringLiteral("20 - R&&B Hits\nSam && Dave\nHold On"));
    QCOMPARE(w.cmdPresetStation(2)->text(), QString());
    // A channel with no row keeps the "300 - " prefix but loses the name, and its artist and song
    // lines stay empty.
    QCOMPARE(w.cmdPresetStation(11)->text(), QStringLiteral("300 - \n\n"));
    // Every preset naming the current channel 44 gets Tuned; the others keep the palette's button
    // face.
    QCOMPARE(w.cmdPresetStation(0)->palette().color(QPalette::Button), frmSolvenarNow::Tuned);
    QCOMPARE(w.cmdPresetStation(5)->palette().color(QPalette::Button), frmSolvenarNow::Tuned);
    QCOMPARE(w.cmdPresetStation(1)->palette().color(QPalette::Button), face);
    // Tool tips count from 1, so index 2 is Preset 3 with CTRL-F3.
    QCOMPARE(w.cmdPresetStation(2)->toolTip(), QStringLiteral("Preset 3 (CTRL-F3)"));
    QCOMPARE(w.lblArtist()->text(), QStringLiteral("Band"));

    // Tuning elsewhere turns both back on the next refresh; a preset cleared keeps its colour.
    m_state.CurrentChannel = 20;
    m_main->presets[5].clear();
    w.refresh();
    QCOMPARE(w.cmdPresetStation(0)->palette().color(QPalette::Button), face);
    QCOMPARE(w.cmdPresetStation(1)->palette().color(QPalette::Button), frmSolvenarNow::Tuned);
    QCOMPARE(w.cmdPresetStation(5)->palette().color(QPalette::Button), frmSolvenarNow::Tuned);
    QCOMPARE(w.cmdPresetStation(5)->text(), QString());
}

void tst_frmSolvenarNow::anIdleRefreshWritesNothingAndAChangeOnlyItsButton()
{
    frmSolvenarNow &w = open();
    // The extra wait lets the paints from showing finish before the counters are installed.
    QTest::qWait(50);
    std::vector<std::unique_ptr<Paints>> paints;
    for (int i = 0; i < 12; ++i)
        paints.push_back(std::make_unique<Paints>(w.cmdPresetStation(i)));
    Paints labelPaints(w.lblArtist());
    w.refresh();
    QTest::qWait(50);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(paints[static_cast<size_t>(i)]->count, 0);
    QCOMPARE(labelPaints.count, 0);

    // Row 1 is channel 20, shown only by preset 1, so only that button may repaint.
    m_state.table.Channels[1].Song = QStringLiteral("Soul Man");
    w.refresh();
    // QTRY waits for the queued paint; the following wait lets any stray repaint of other buttons
    // arrive before they are checked.
    QTRY_VERIFY(paints[1]->count > 0);
    QTest::qWait(50);
    for (int i = 0; i < 12; ++i) {
        if (i != 1)
            QCOMPARE(paints[static_cast<size_t>(i)]->count, 0);
    }
    QCOMPARE(w.cmdPresetStation(1)->text(), QStringLiteral("20 - R&&B Hits\nSam && Dave\nSoul Man"));
}

void tst_frmSolvenarNow::theWindowKeepsItsLeastSizeAndTheButtonsHangFromTheBottom()
{
    frmSolvenarNow &w = open();
    // Sizes kept in twips divide by 15 to give pixels, so for instance 1500 twips is 100 pixels.
    const QSize least(frmSolvenarNow::MinWidthTwips / 15, frmSolvenarNow::MinHeightTwips / 15);
    w.resize(100, 100);
    // A resize below the least size snaps back to it.
    QTRY_COMPARE(w.size(), least);
    w.resize(least.width() + 200, least.height() + 150);
    QTRY_COMPARE(w.height(), least.height() + 150);
    for (int i : {3, 7, 11})
        QCOMPARE(w.cmdPresetStation(i)->y(), w.height() - frmSolvenarNow::BottomRowFromBottomTwips / 15);
    // Buttons fill columns of four from top to bottom: button 0 is three row pitches above button
    // 3, and 4 and 5 share a column.
    QCOMPARE(w.cmdPresetStation(0)->y(), w.cmdPresetStation(3)->y() - 3 * (frmSolvenarNow::RowPitchTwips / 15));
    QCOMPARE(w.cmdPresetStation(4)->x(), w.cmdPresetStation(5)->x());
    QVERIFY(w.cmdPresetStation(11)->geometry().bottom() < w.height());
    // LabelMaxHeight is a third of the space above the first row, less 3; with button 0 at y 150
    // it is 150 / 3 - 3 = 47.
    QCOMPARE(w.LabelMaxHeight(), w.cmdPresetStation(0)->y() / 3 - 3);
}

// Without a window manager (or with one that ignores the hint) the platform window can be made
// smaller than the least size; the window then grows back, and no button is cut.
void tst_frmSolvenarNow::theLeastSizeHoldsWhereTheWindowManagerIgnoresIt()
{
    frmSolvenarNow &w = open();
    const QSize least(frmSolvenarNow::MinWidthTwips / 15, frmSolvenarNow::MinHeightTwips / 15);
    w.windowHandle()->resize(200, 100);
    QTRY_COMPARE(w.size(), least);
    // Both the widget and its platform window must come back to the least size.
    QTRY_COMPARE(w.windowHandle()->size(), least);
    for (int i = 0; i < 12; ++i)
        QVERIFY2(w.rect().contains(w.cmdPresetStation(i)->geometry()), qPrintable(QString::number(i)));
}

void tst_frmSolvenarNow::aDamagedStoredSizeStaysWithinTheDesktop()
{
    // A height far past any screen and a width that is no integer must still give a window within
    // the virtual desktop.
    m_main->settings.write(QStringLiteral("BigFormHeight"), QStringLiteral("999999999"));
    m_main->settings.write(QStringLiteral("BigFormWidth"), QStringLiteral("1e300"));
    frmSolvenarNow &w = open();
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    QVERIFY(w.width() <= desktop.width());
    QVERIFY(w.height() <= desktop.height());
}

void tst_frmSolvenarNow::aLongArtistShrinksItsFontAndAWiderWindowGrowsIt()
{
    frmSolvenarNow &w = open();
    // Eight pixels of the width are left as margin the artist label must not reach.
    const int room = w.width() - 8;
    QVERIFY(w.lblArtist()->width() <= room);
    QVERIFY(w.lblArtist()->height() <= w.LabelMaxHeight());
    const double shortSize = w.lblArtist()->font().pointSizeF();
    // A short artist has its font grown above LabelPointSize to fill the room.
    QVERIFY(shortSize > frmSolvenarNow::LabelPointSize);

    // Long enough to pass the edge at the short artist's size, whatever the font.
    QString longArtist = QStringLiteral("The Extraordinarily Long Named Orchestra And Choir Of Everywhere At Once");
    // Lengthen the text until at the current font it passes the room, which forces a smaller font
    // on refresh.
    while (QFontMetrics(w.lblArtist()->font()).horizontalAdvance(longArtist) <= room)
        longArtist += QStringLiteral(" Again");
    m_main->labels[1] = longArtist;
    w.refresh();
    // Either the label fits or the font has reached MinPointSize, below which it may still
    // overflow.
    QVERIFY2(w.lblArtist()->width() <= room || w.lblArtist()->font().pointSizeF() <= frmSolvenarNow::MinPointSize,
             qPrintable(QString::number(w.lblArtist()->width())));
    const double longSize = w.lblArtist()->font().pointSizeF();
    QVERIFY(longSize < shortSize);
    // The song label sits directly under the artist, so it follows any change in the artist
    // label's height.
    QCOMPARE(w.lblSong()->y(), w.lblArtist()->y() + w.lblArtist()->height());

    w.resize(w.width() * 2, w.height());
    // Doubling the width gives room back, so the font grows again after the resize.
    QTRY_VERIFY(w.lblArtist()->font().pointSizeF() > longSize);
    QVERIFY(w.lblArtist()->width() <= w.width() - 8);
    QVERIFY(w.lblArtist()->height() <= w.LabelMaxHeight());
}

void tst_frmSolvenarNow::buttonsAndPresetKeysPressTheMainWindowsPresets()
{
    frmSolvenarNow &w = open();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A click presses preset 6, Ctrl-F3 presses index 2, and Ctrl-Shift-F4 presses nothing, giving
    // the list 6, 2.
    w.cmdPresetStation(6)->click();
    w.cmdPresetStation(6)->setFocus();
    QTest::keyClick(w.cmdPresetStation(6), Qt::Key_F3, Qt::ControlModifier);
    QTest::keyClick(w.cmdPresetStation(6), Qt::Key_F4, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_main->pressed, (QList<int>{6, 2}));
    QVERIFY(w.isActiveWindow());

    // A menu letter goes to the main window.
    m_main->target.show();
    // Ctrl-R is no preset key, so it goes on to the main window's target, where two events are
    // expected, the first carrying Key_R.
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE(m_main->target.keys.size(), 2);
    QCOMPARE(m_main->target.keys.first().key, int(Qt::Key_R));
}

void tst_frmSolvenarNow::closingByHandUnticksTheBoxButTheShutdownDoesNot()
{
    // Closing by hand clears the main window's tick box, stores the width, and the window deletes
    // itself, which nulls m_window.
    open().close();
    QCOMPARE(m_main->box, 0);
    QVERIFY(m_main->settings.value(QStringLiteral("BigFormWidth")).has_value());
    QTRY_VERIFY(!m_window);

    m_main->box = 1;
    // With AppQuitting set, closing leaves the box ticked and stops tmrUpdate, yet still stores
    // the resized width as pixels times 15.
    m_state.AppQuitting = true;
    frmSolvenarNow &again = open();
    again.resize(again.width() + 30, again.height());
    again.close();
    QVERIFY(!again.tmrUpdate().isActive());
    QCOMPARE(m_main->box, 1);
    QCOMPARE(m_main->settings.value(QStringLiteral("BigFormWidth")), std::optional<QString>(QString::number((again.width()) * 15)));
}

QTEST_MAIN(tst_frmSolvenarNow)
#include "tst_frmSolvenarNow.moc"
