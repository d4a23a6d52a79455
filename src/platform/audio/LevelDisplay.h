#pragma once

#include <QList>
#include <QWidget>

#include <cstdint>
#include <span>

namespace solvenar::audio {

// The level display: draws the latest samples of the input (interleaved stereo 16-bit) in one of
// five display types:
//   0 level bars (peak of each channel, in dB),
//   1 wave form of both channels overlaid,
//   2 wave form, left above right,
//   3 spectrum bars,
//   4 off (an empty panel).
class LevelDisplay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int typeCount = 5;

    explicit LevelDisplay(QWidget *parent = nullptr);

    // The number of samples it wants for its next drawing (interleaved, both channels).
    int samplesWanted() const;
    // Draws these samples (taken from the recorder's latest samples).
    void draw(const QList<qint16> &samples);
    void draw(std::span<const std::int16_t> samples);

    int displayType() const { return m_type; }
    // Values outside 0..4 are ignored.
    void setDisplayType(int type);

    // What was drawn last: the peak of each channel, 0 to 32768.
    int peakLeft() const { return m_peakLeft; }
    int peakRight() const { return m_peakRight; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintBars(class QPainter &p) const;
    void paintWave(class QPainter &p, bool split) const;
    void paintSpectrum(class QPainter &p) const;

    QList<qint16> m_samples;
    int m_type = 0;
    int m_peakLeft = 0;
    int m_peakRight = 0;
};

} // namespace solvenar::audio
