/*
 * Tests LevelDisplay, a widget that draws interleaved 16-bit stereo samples in one of five display
 * types, and reports each channel's peak and how many samples it wants per draw. The helpers build
 * sample lists and count the non-black pixels that render() paints into an image the size of the
 * widget. The last test connects a running Recorder to the display: each Recorder::timer signal
 * pulls the newest samples, sized by samplesWanted(), into draw().
 */
#include "platform/audio/LevelDisplay.h"
#include "platform/audio/Recorder.h"
#include "support/TestSoundCard.h"

#include <QImage>
#include <QTest>

using namespace solvenar::audio;
using solvenar::test::TestSoundCard;

namespace {

// Builds an interleaved stereo list of `frames` frames, each holding the same left and right
// value, so the list has 2 × frames entries.
QList<qint16> stereo(qint16 left, qint16 right, int frames)
{
    QList<qint16> s;
    for (int i = 0; i < frames; ++i)
        s << left << right;
    return s;
}

// Pixels that are not the black background.
int litPixels(LevelDisplay &d)
{
    // The image is the widget's current size, so a widget never resized renders into a
    // correspondingly small image.
    QImage img(d.size(), QImage::Format_RGB32);
    d.render(&img);
    int lit = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            lit += img.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
    return lit;
}

} // namespace

class tst_LevelDisplay : public QObject
{
    Q_OBJECT

private slots:
    // Types 0 to 3 all light pixels for a loud signal, while type 4 ("off") draws nothing.
    void drawsEachDisplayType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("lit");
        QTest::newRow("level bars") << 0 << true;
        QTest::newRow("wave overlaid") << 1 << true;
        QTest::newRow("wave split") << 2 << true;
        QTest::newRow("spectrum") << 3 << true;
        QTest::newRow("off") << 4 << false;
    }

    void drawsEachDisplayType()
    {
        QFETCH(int, type);
        QFETCH(bool, lit);
        LevelDisplay d;
        d.resize(160, 40);
        d.setDisplayType(type);
        QCOMPARE(d.displayType(), type);
        // Every drawing type asks for 2048 samples, which is 1024 interleaved stereo frames, and
        // "off" asks for none, so a timer-driven caller fetches nothing while the display is off.
        QCOMPARE(d.samplesWanted(), type == 4 ? 0 : 2048);
        QList<qint16> s;
        // A sine of amplitude 20000 on the left with half of it on the right, 1024 frames, fills
        // exactly the 2048 samples the drawing types want.
        for (int i = 0; i < 1024; ++i) {
            const auto v = static_cast<qint16>(20000 * std::sin(i * 0.05));
            s << v << static_cast<qint16>(v / 2);
        }
        d.draw(s);
        QCOMPARE(litPixels(d) > 0, lit);
    }

    // With the default display type, an all-zero input must leave every pixel black.
    void silenceDrawsNoBars()
    {
        LevelDisplay d;
        d.resize(160, 40);
        d.draw(stereo(0, 0, 1024));
        QCOMPARE(litPixels(d), 0);
    }

    void peaksFollowEachChannel_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("left loud") << 30000 << 100;
        // -32768 has no positive qint16, so the peak is compared as an int: std::abs(-32768) gives
        // 32768.
        QTest::newRow("right full scale") << 0 << -32768;
    }

    void peaksFollowEachChannel()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        LevelDisplay d;
        d.draw(stereo(static_cast<qint16>(left), static_cast<qint16>(right), 100));
        QCOMPARE(d.peakLeft(), std::abs(left));
        QCOMPARE(d.peakRight(), std::abs(right));
        // A second, quieter draw replaces the peaks instead of keeping the earlier maximum, so
        // each peak reflects only the latest buffer; 200 samples of 7 are 100 frames at 7 per
        // side.
        const std::vector<std::int16_t> quiet(200, 7);
        d.draw(std::span<const std::int16_t>(quiet));
        QCOMPARE(d.peakLeft(), 7);
        QCOMPARE(d.peakRight(), 7);
    }

    // Values just below and above the valid range 0 to 4.
    void typeOutsideTheFiveIsIgnored_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("negative") << -1;
        QTest::newRow("five") << 5;
    }

    void typeOutsideTheFiveIsIgnored()
    {
        QFETCH(int, type);
        LevelDisplay d;
        // A valid type is set first, so the test can see that the out-of-range call leaves it
        // unchanged rather than resetting it.
        d.setDisplayType(2);
        d.setDisplayType(type);
        QCOMPARE(d.displayType(), 2);
    }

    // The recorder's Timer event feeds the display with the newest input.
    void recorderTimerFeedsTheDisplay()
    {
        // The test card must be running before the Recorder starts, or there is no input to
        // capture.
        TestSoundCard card;
        QVERIFY2(card.start(30), qPrintable(card.error()));
        Recorder rec;
        LevelDisplay d;
        int draws = 0;
        // The slot is connected before start() so no timer tick is missed, and it captures the
        // display and counter by reference, which is only valid while this function runs.
        connect(&rec, &Recorder::timer, this, [&] {
            d.draw(rec.latestSamples(d.samplesWanted()));
            ++draws;
        });
        QCOMPARE(rec.start(), 0);
        // Polls the event loop for up to 60 seconds, until at least three draws have happened and
        // some non-silent input has reached a peak.
        QTRY_VERIFY_WITH_TIMEOUT(draws >= 3 && d.peakLeft() + d.peakRight() > 0, 60000);
        // Stopping before the locals go out of scope keeps the timer from firing into the
        // destroyed lambda captures.
        rec.stop();
    }
};

QTEST_MAIN(tst_LevelDisplay)
#include "tst_LevelDisplay.moc"
