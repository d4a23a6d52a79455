// The record mixer: strips read from the mixer, every user change written at once and shown as read
// back; against a small fake for the strip logic and against the test sound card's capture element.
#include "EncoderMainWindow.h"
#include "config/frmMixer.h"
#include "platform/WindowPlacement.h"
#include "platform/audio/Recorder.h"
#include "support/TestSoundCard.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace solvenar;
using solvenar::test::MainWindowForTests;
using solvenar::test::TestSoundCard;

namespace {

// A mixer of lines held in memory. It keeps volumes in steps of `volumeStep` and balances in steps
// of 10, as a card with coarse controls would; with `exclusive` only one line can be the source.
class FakeMixer final : public MixerLines
{
public:
    // One line of the fake; the has/can flags only say whether a control is offered, and the
    // values are kept and returned either way, which lets the window show greyed controls with
    // real values.
    struct Line
    {
        QString name;
        bool hasVolume = true;
        int volume = 0;
        bool hasBalance = true;
        int balance = 50;
        bool canSelect = true;
        bool selected = false;
    };
    // A line's index here is the number the window passes to setCurrentLine; an empty vector makes
    // lastLine return -1.
    std::vector<Line> lines;
    // Every getter and setter acts on this line; at() throws std::out_of_range when it lies
    // outside lines.
    int current = 0;
    bool exclusive = false;
    // Must not be zero, since setVolume divides by it.
    int volumeStep = 1;
    // One entry per setter call, as "kind line value"; the tests compare it to prove exactly what
    // the window wrote, and that showing alone writes nothing.
    QStringList writes;

    int lastLine() const override { return static_cast<int>(lines.size()) - 1; }
    int currentLine() const override { return current; }
    void setCurrentLine(int line) override { current = line; }
    QString lineName() const override { return at().name; }
    bool hasVolume() const override { return at().hasVolume; }
    int volume() const override { return at().volume; }
    void setVolume(int v) override
    {
        writes << QStringLiteral("volume %1 %2").arg(current).arg(v);
        // Integer division rounds down to the step: with a step of 1000, a write of 40500 keeps
        // 40000.
        at().volume = v / volumeStep * volumeStep;
    }
    bool hasBalance() const override { return at().hasBalance; }
    int balance() const override { return at().balance; }
    void setBalance(int b) override
    {
        writes << QStringLiteral("balance %1 %2").arg(current).arg(b);
        // Balance keeps multiples of 10: 37 becomes 30, while 100 stays 100.
        at().balance = b / 10 * 10;
    }
    bool canBeRecordingSource() const override { return at().canSelect; }
    bool isRecordingSource() const override { return at().selected; }
    void setRecordingSource(bool on) override
    {
        writes << QStringLiteral("source %1 %2").arg(current).arg(on);
        // Only a selection clears the other lines; unticking a line leaves the rest as they were.
        if (exclusive && on)
            for (Line &l : lines)
                l.selected = false;
        at().selected = on;
    }

private:
    Line &at() { return lines.at(static_cast<size_t>(current)); }
    const Line &at() const { return lines.at(static_cast<size_t>(current)); }
};

// The card's PulseAudio daemon, asked from outside the program.
QString pactl(const TestSoundCard &card, const QStringList &args)
{
    // PULSE_SERVER points pactl at the test card's own socket rather than the desktop's daemon;
    // the call waits up to 10 s and only standard output is returned.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + card.folder() + QStringLiteral("/pa.sock"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("pactl"), args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The default source's volume (of the first side) in PulseAudio's units, 65536 for 100 %.
int sourceVolume(const TestSoundCard &card)
{
    const QString out = pactl(card, {QStringLiteral("get-source-volume"), QStringLiteral("@DEFAULT_SOURCE@")});
    // Takes the first number between a colon and a slash, which in pactl's volume line is the raw
    // value of the first channel; -1 when nothing matches.
    const auto m = QRegularExpression(QStringLiteral(":\\s*(\\d+)\\s*/")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool sourceMuted(const TestSoundCard &card)
{
    // True when the reply holds "yes", as in "Mute: yes".
    return pactl(card, {QStringLiteral("get-source-mute"), QStringLiteral("@DEFAULT_SOURCE@")})
        .contains(QLatin1String("yes"));
}

} // namespace

// Runs the window checks against FakeMixer first, then three checks against the test sound card
// through RecorderMixerLines.
class tst_frmMixer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void stripsShowTheLinesAsTheMixerHasThem();
    void stripCountFollowsTheLastLine_data();
    void stripCountFollowsTheLastLine();
    void userMovesWriteAndShowWhatTheMixerKept();
    void sourceChoiceShowsEveryLineAsReadBack_data();
    void sourceChoiceShowsEveryLineAsReadBack();
    void positionIsKeptInNormalStateOnly();

    void cardVolumeSetElsewhereShowsOnOpen();
    void cardSourceUntickedIsMuted();
    void cardKeyboardMoveWrites();

private:
    frmMixer *open(FakeMixer *&fake, int lines);
    int captureStrip(const frmMixer &w);

    // Started once in initTestCase and shared by all card tests, so a volume or mute set by one
    // lasts into the next; each card test therefore sets what it relies on first.
    TestSoundCard m_card;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Rebuilt before every test over a new temporary folder, so the loaded-forms list and the
    // stored settings start empty.
    std::unique_ptr<MainWindowForTests> m_main;
};

void tst_frmMixer::initTestCase()
{
    // On failure the card's own error text is the message.
    QVERIFY2(m_card.start(5), qPrintable(m_card.error()));
}

void tst_frmMixer::init()
{
    // A new folder each test keeps the position one test stores from reaching the next.
    m_dir = std::make_unique<QTemporaryDir>();
    m_main = std::make_unique<MainWindowForTests>(m_dir->path());
}

frmMixer *tst_frmMixer::open(FakeMixer *&fake, int lines)
{
    auto mixer = std::make_unique<FakeMixer>();
    for (int i = 0; i < lines; ++i)
        mixer->lines.push_back({QStringLiteral("Line %1").arg(i), true, 1000 * i, true, 50, true, i == 0});
    fake = mixer.get();
    return new frmMixer(*m_main, std::move(mixer));
}

void tst_frmMixer::stripsShowTheLinesAsTheMixerHasThem()
{
    auto mixer = std::make_unique<FakeMixer>();
    mixer->lines = {{QStringLiteral("Mic"), true, 65535, true, 20, true, true},
                    {QStringLiteral("Line In"), false, 0, false, 70, false, false},
                    {QStringLiteral("CD"), true, 0, true, 50, true, false}};
    FakeMixer *fake = mixer.get();
    std::unique_ptr<frmMixer> w(new frmMixer(*m_main, std::move(mixer)));

    QCOMPARE(w->windowTitle(), QStringLiteral("Solvenar Record Mixer"));
    QCOMPARE(m_main->loaded, QStringList{QStringLiteral("frmMixer")});
    QCOMPARE(w->strip(0).Label->text(), QStringLiteral("Mic"));
    // The volume slider is upside down, value = 65535 − volume, so 65535 shows as 0 at the top.
    QCOMPARE(w->strip(0).slVolume->value(), 0); // full volume at the top
    QCOMPARE(w->strip(0).slBalance->value(), 20);
    QVERIFY(w->strip(0).chSelect->isChecked());
    QCOMPARE(w->strip(0).chSelect->text(), QStringLiteral("Select All"));
    QCOMPARE(w->strip(1).chSelect->text(), QStringLiteral("Select"));
    // A line without controls shows its values on greyed ones.
    QVERIFY(!w->strip(1).slVolume->isEnabled());
    // Line In has volume 0, so its slider shows 65535 − 0 even while greyed.
    QCOMPARE(w->strip(1).slVolume->value(), 65535);
    QVERIFY(!w->strip(1).slBalance->isEnabled());
    QCOMPARE(w->strip(1).slBalance->value(), 70);
    QVERIFY(!w->strip(1).chSelect->isEnabled());
    QVERIFY(w->strip(2).slVolume->isEnabled());
    QCOMPARE(w->strip(2).slVolume->value(), 65535); // silent at the bottom
    // What the window shows by itself writes nothing.
    QCOMPARE(fake->writes, QStringList());
    // Loading stepped the mixer through every line and left it on the last one, 2.
    QCOMPARE(fake->current, 2); // left at the last loaded line
}

void tst_frmMixer::stripCountFollowsTheLastLine_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("shown");
    // More lines than StripCount show only the first eight, and lastLoaded is shown − 1, so -1
    // when there are none.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("eight") << 8 << 8;
    QTest::newRow("eleven: the first eight") << 11 << 8;
}

void tst_frmMixer::stripCountFollowsTheLastLine()
{
    QFETCH(int, lines);
    QFETCH(int, shown);
    FakeMixer *fake = nullptr;
    std::unique_ptr<frmMixer> w(open(fake, lines));
    w->show();
    // Taken right after show, before the reference window below exists.
    const QSize size = w->size();
    QCOMPARE(w->lastLoaded(), shown - 1);
    for (int k = 0; k < frmMixer::StripCount; ++k)
        QCOMPARE(w->strip(k).area->isVisible(), k < shown);
    QCOMPARE(w->Frame14->isVisible(), shown > 0);
    if (shown > 0)
        QCOMPARE(w->strip(shown - 1).Label->text(), QStringLiteral("Line %1").arg(shown - 1));
    // The window is as wide as the strips it shows, with the style's margins and no empty room.
    if (shown > 0) {
        const QMargins margins = w->layout()->contentsMargins();
        QVERIFY(w->width() >= margins.left() + w->Frame14->width() + margins.right());
        QVERIFY(w->width() >= w->fontMetrics().horizontalAdvance(w->windowTitle()));
        // A single strip can be narrower than the title, which the check above requires, so the
        // exact width is only required from two strips up.
        if (shown > 1)
            QCOMPARE(w->width(), margins.left() + w->Frame14->width() + margins.right());
        QCOMPARE(w->Frame14->geometry().left(), margins.left());
    }
    FakeMixer *other = nullptr;
    // An eight-line window gives the reference: the same height for any count that shows strips,
    // and more width than any smaller count.
    std::unique_ptr<frmMixer> full(open(other, 8));
    if (shown > 0)
        QCOMPARE(size.height(), full->size().height());
    if (shown < 8)
        QVERIFY2(size.width() < full->size().width(),
                 qPrintable(QStringLiteral("%1 of %2").arg(size.width()).arg(full->size().width())));
}

void tst_frmMixer::userMovesWriteAndShowWhatTheMixerKept()
{
    FakeMixer *fake = nullptr;
    std::unique_ptr<frmMixer> w(open(fake, 3));
    fake->volumeStep = 1000;
    QSlider *volume = w->strip(1).slVolume;

    // A click or drag on the slider: the mixer keeps 1000 steps.
    volume->setValue(65535 - 40500);
    QCOMPARE(fake->writes, QStringList{QStringLiteral("volume 1 40500")});
    QCOMPARE(fake->lines[1].volume, 40000);
    QCOMPARE(volume->value(), 65535 - 40000);

    // The keyboard writes too; the up key makes the line louder.
    fake->writes.clear();
    // PageUp lowers the slider by its page step and so raises the volume: 40000 + 6553 = 46553 is
    // written and 46000 kept.
    QTest::keyClick(volume, Qt::Key_PageUp);
    QCOMPARE(fake->writes, QStringList{QStringLiteral("volume 1 46553")});
    QCOMPARE(fake->lines[1].volume, 46000);
    QCOMPARE(volume->value(), 65535 - fake->lines[1].volume);

    fake->writes.clear();
    // End moves the balance slider to its maximum, 100.
    QTest::keyClick(w->strip(2).slBalance, Qt::Key_End);
    QCOMPARE(fake->writes, QStringList{QStringLiteral("balance 2 100")});
    // 37 is written and kept as 30, and the slider is put back on 30.
    w->strip(2).slBalance->setValue(37);
    QCOMPARE(fake->lines[2].balance, 30);
    QCOMPARE(w->strip(2).slBalance->value(), 30);
}

void tst_frmMixer::sourceChoiceShowsEveryLineAsReadBack_data()
{
    QTest::addColumn<bool>("exclusive");
    QTest::newRow("one source at a time") << true;
    QTest::newRow("several sources") << false;
}

void tst_frmMixer::sourceChoiceShowsEveryLineAsReadBack()
{
    QFETCH(bool, exclusive);
    FakeMixer *fake = nullptr;
    std::unique_ptr<frmMixer> w(open(fake, 4));
    fake->exclusive = exclusive;
    // Moved off the clicked line, to show that the window returns the mixer to its own line after
    // writing.
    fake->current = 3;
    QVERIFY(w->strip(0).chSelect->isChecked());

    QTest::mouseClick(w->strip(2).chSelect, Qt::LeftButton);
    QCOMPARE(fake->writes, QStringList{QStringLiteral("source 2 1")});
    QVERIFY(w->strip(2).chSelect->isChecked());
    QCOMPARE(w->strip(0).chSelect->isChecked(), !exclusive);
    QCOMPARE(fake->current, 3); // the mixer's line as it was

    // "Select All" and the space key: line 0 only.
    fake->writes.clear();
    w->strip(0).chSelect->setFocus();
    QTest::keyClick(w->strip(0).chSelect, Qt::Key_Space);
    QCOMPARE(fake->writes, QStringList{QStringLiteral("source 0 %1").arg(!w->strip(0).chSelect->isChecked() ? 0 : 1)});
    QVERIFY(w->strip(0).chSelect->isChecked() == fake->lines[0].selected);
    QVERIFY(w->strip(2).chSelect->isChecked() == fake->lines[2].selected);
    QVERIFY(!fake->lines[1].selected && !fake->lines[3].selected);
}

void tst_frmMixer::positionIsKeptInNormalStateOnly()
{
    FakeMixer *fake = nullptr;
    // Stored values are 15 times the pixel position: 1500 is y 100 and 3000 is x 200, and a move
    // to (300, 150) must store 4500 and 2250.
    m_main->settings.write(QStringLiteral("MixerTop"), QStringLiteral("1500"));
    m_main->settings.write(QStringLiteral("MixerLeft"), QStringLiteral("3000"));
    frmMixer *w = open(fake, 2);
    // Closing deletes the window; the guard turns null when that happens.
    QPointer<frmMixer> guard(w);
    // There, or moved in the least that puts the whole window on the screen.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored place is only moved as far as placement::fitted needs to bring the whole frame
    // onto the available screen area.
    QCOMPARE(w->pos(), placement::fitted(QRect(QPoint(200, 100), w->frameGeometry().size()), available).topLeft());
    w->show();
    w->move(300, 150);
    w->close();
    // QTRY_VERIFY keeps the event loop turning, so a deletion that waits for it can still happen.
    QTRY_VERIFY(guard.isNull()); // closing destroys it
    QCOMPARE(m_main->settings.read(QStringLiteral("MixerTop"), QString()), QStringLiteral("2250"));
    QCOMPARE(m_main->settings.read(QStringLiteral("MixerLeft"), QString()), QStringLiteral("4500"));

    w = open(fake, 2);
    w->show();
    // Minimised, the move must not be stored, so MixerTop keeps 2250.
    w->setWindowState(Qt::WindowMinimized);
    w->move(0, 0);
    w->close();
    QCOMPARE(m_main->settings.read(QStringLiteral("MixerTop"), QString()), QStringLiteral("2250"));
}

int tst_frmMixer::captureStrip(const frmMixer &w)
{
    // Looks only at loaded strips for the card element's label; -1 if none, which each caller
    // fails on.
    for (int k = 0; k <= w.lastLoaded(); ++k)
        if (w.strip(k).Label->text() == QLatin1String("Capture"))
            return k;
    return -1;
}

void tst_frmMixer::cardVolumeSetElsewhereShowsOnOpen()
{
    // Declared before the window, so the window and its RecorderMixerLines, which hold the
    // recorder, are destroyed first.
    audio::Recorder recorder;
    // 32768 is half of 65536, so the strip should show about 65535 − 32768 = 32767; a rounding
    // error of 2 is allowed.
    pactl(m_card, {QStringLiteral("set-source-volume"), QStringLiteral("@DEFAULT_SOURCE@"), QStringLiteral("32768")});
    pactl(m_card, {QStringLiteral("set-source-mute"), QStringLiteral("@DEFAULT_SOURCE@"), QStringLiteral("0")});
    QCOMPARE(sourceVolume(m_card), 32768);

    std::unique_ptr<frmMixer> w(new frmMixer(*m_main, std::make_unique<RecorderMixerLines>(recorder)));
    const int k = captureStrip(*w);
    QVERIFY(k >= 0);
    QVERIFY2(std::abs(w->strip(k).slVolume->value() - (65535 - 32768)) <= 2,
             qPrintable(QString::number(w->strip(k).slVolume->value())));
    QVERIFY(w->strip(k).chSelect->isChecked());
    QVERIFY(w->strip(k).slBalance->isEnabled());
    QCOMPARE(w->strip(k).slBalance->value(), 50);
    QCOMPARE(sourceVolume(m_card), 32768); // opening wrote nothing
}

void tst_frmMixer::cardSourceUntickedIsMuted()
{
    audio::Recorder recorder;
    // Unmuted first, because an earlier test may have left the shared card muted.
    pactl(m_card, {QStringLiteral("set-source-mute"), QStringLiteral("@DEFAULT_SOURCE@"), QStringLiteral("0")});
    std::unique_ptr<frmMixer> w(new frmMixer(*m_main, std::make_unique<RecorderMixerLines>(recorder)));
    const int k = captureStrip(*w);
    QVERIFY(k >= 0);
    QTest::mouseClick(w->strip(k).chSelect, Qt::LeftButton);
    QVERIFY(!w->strip(k).chSelect->isChecked());
    // The daemon sees the change some time after the click, so the check is retried.
    QTRY_VERIFY(sourceMuted(m_card));
    QTest::mouseClick(w->strip(k).chSelect, Qt::LeftButton);
    QVERIFY(w->strip(k).chSelect->isChecked());
    QTRY_VERIFY(!sourceMuted(m_card));
}

void tst_frmMixer::cardKeyboardMoveWrites()
{
    audio::Recorder recorder;
    pactl(m_card, {QStringLiteral("set-source-volume"), QStringLiteral("@DEFAULT_SOURCE@"), QStringLiteral("32768")});
    std::unique_ptr<frmMixer> w(new frmMixer(*m_main, std::make_unique<RecorderMixerLines>(recorder)));
    const int k = captureStrip(*w);
    QVERIFY(k >= 0);
    QTest::keyClick(w->strip(k).slVolume, Qt::Key_PageUp);
    // One page step must raise the card's volume by clearly more than 5000 of its units.
    QTRY_VERIFY2(sourceVolume(m_card) > 32768 + 5000, qPrintable(QString::number(sourceVolume(m_card))));
    // The strip shows what the card kept.
    const auto kept = static_cast<int>((qint64(sourceVolume(m_card)) * 65535 + 32768) / 65536);
    QVERIFY2(std::abs(w->strip(k).slVolume->value() - (65535 - kept)) <= 2,
             qPrintable(QStringLiteral("%1 %2").arg(w->strip(k).slVolume->value()).arg(sourceVolume(m_card))));
}

QTEST_MAIN(tst_frmMixer)
#include "tst_frmMixer.moc"
