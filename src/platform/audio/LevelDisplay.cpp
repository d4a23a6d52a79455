/*
 * A Qt widget that keeps the last block of interleaved stereo samples handed to draw(), measures
 * each channel's peak at once and schedules a repaint. paintEvent() clears to black, then picks
 * the painter by the display type: peak bars, overlaid or split wave forms, or spectrum bars. Type
 * 4 paints only the black panel and asks for no samples.
 */
#include "platform/audio/LevelDisplay.h"

#include "platform/audio/AudioTiming.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace solvenar::audio {

namespace {

// 2048 interleaved samples are 1024 frames, about 23 ms at 44100 Hz.
constexpr int wantedSamples = 2048; // about 23 ms of stereo input
constexpr double floorDb = -60.0;
constexpr int spectrumBands = 16;

// 0..1 on a dB scale from floorDb to full scale.
double meterFraction(int peak)
{
    if (peak <= 0)
        return 0.0;
    // For example peak 32768 is 0 dB and fills the meter; 3277 is about -20 dB, giving (-20 + 60)
    // / 60 ≈ 0.67; anything under -60 dB gives 0.
    const double db = 20.0 * std::log10(peak / 32768.0);
    return std::clamp((db - floorDb) / -floorDb, 0.0, 1.0);
}

} // namespace

LevelDisplay::LevelDisplay(QWidget *parent)
    : QWidget(parent)
{
    // paintEvent() fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize LevelDisplay::sizeHint() const
{
    return {200, 40};
}

int LevelDisplay::samplesWanted() const
{
    return m_type == 4 ? 0 : wantedSamples;
}

void LevelDisplay::setDisplayType(int type)
{
    // Choosing the type already shown does not repaint.
    if (type < 0 || type >= typeCount || type == m_type)
        return;
    m_type = type;
    update();
}

void LevelDisplay::draw(std::span<const std::int16_t> samples)
{
    draw(QList<qint16>(samples.begin(), samples.end()));
}

void LevelDisplay::draw(const QList<qint16> &samples)
{
    m_samples = samples;
    m_peakLeft = 0;
    m_peakRight = 0;
    // Walks whole left/right pairs, so an odd last sample is ignored. The absolute value of -32768
    // is 32768, which sets the peaks' upper bound.
    for (qsizetype i = 0; i + 1 < samples.size(); i += 2) {
        m_peakLeft = std::max(m_peakLeft, std::abs(static_cast<int>(samples[i])));
        m_peakRight = std::max(m_peakRight, std::abs(static_cast<int>(samples[i + 1])));
    }
    update();
}

void LevelDisplay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    switch (m_type) {
    case 0:
        paintBars(p);
        break;
    case 1:
        paintWave(p, false);
        break;
    case 2:
        paintWave(p, true);
        break;
    case 3:
        paintSpectrum(p);
        break;
    default:
        break;
    }
}

void LevelDisplay::paintBars(QPainter &p) const
{
    const int h = height() / 2;
    const int peaks[2] = {m_peakLeft, m_peakRight};
    for (int ch = 0; ch < 2; ++ch) {
        const int w = static_cast<int>(std::lround(width() * meterFraction(peaks[ch])));
        const QRect bar(0, ch * h + 1, w, h - 2);
        // The gradient spans the full width, not the bar, so each colour marks a fixed level: a
        // bar turns yellow only past three quarters.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0.0, Qt::darkGreen);
        g.setColorAt(0.75, Qt::yellow);
        g.setColorAt(1.0, Qt::red);
        p.fillRect(bar, g);
    }
}

void LevelDisplay::paintWave(QPainter &p, bool split) const
{
    const qsizetype frames = m_samples.size() / 2;
    // The mapping below divides by width - 1 and needs two frames to span.
    if (frames < 2 || width() < 2)
        return;
    const QColor colours[2] = {Qt::green, Qt::cyan};
    for (int ch = 0; ch < 2; ++ch) {
        const double top = split ? ch * height() / 2.0 : 0.0;
        const double span = split ? height() / 2.0 : height();
        QPainterPath path;
        for (int x = 0; x < width(); ++x) {
            // Spreads the frames over the width: with 1024 frames and 200 pixels, x 0 takes frame
            // 0 and x 199 takes frame 1023.
            const qsizetype f = x * (frames - 1) / (width() - 1);
            const double v = m_samples[f * 2 + ch] / 32768.0;
            const QPointF pt(x, top + span / 2.0 * (1.0 - v));
            if (x == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        p.setPen(colours[ch]);
        p.drawPath(path);
    }
}

void LevelDisplay::paintSpectrum(QPainter &p) const
{
    const qsizetype frames = m_samples.size() / 2;
    if (frames < 16)
        return;
    // Goertzel filters at log-spaced band centres from 60 Hz to 16 kHz over the mono mix.
    const double bandWidth = static_cast<double>(width()) / spectrumBands;
    for (int b = 0; b < spectrumBands; ++b) {
        // Band 0 is 60 Hz and band 15 is 16 kHz, each a fixed ratio above the one before.
        const double freq = 60.0 * std::pow(16000.0 / 60.0, b / double(spectrumBands - 1));
        // Uses the capture rate, so the band centres hold only for samples at that rate.
        const double coeff = 2.0 * std::cos(2.0 * std::numbers::pi * freq / timing::captureRate);
        double s1 = 0.0, s2 = 0.0;
        for (qsizetype i = 0; i < frames; ++i) {
            const double x = (m_samples[2 * i] + m_samples[2 * i + 1]) / 65536.0;
            const double s0 = x + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = std::max(s1 * s1 + s2 * s2 - coeff * s1 * s2, 0.0);
        // Scaled so that a full-scale sine at a band centre over the whole block gives about 1.
        const double amplitude = 2.0 * std::sqrt(power) / static_cast<double>(frames);
        // Turned into a 0..32768 peak so that the meter's dB scale sets the bar height.
        const int level = static_cast<int>(std::min(amplitude, 1.0) * 32768.0);
        const int h = static_cast<int>(std::lround(height() * meterFraction(level)));
        p.fillRect(QRectF(b * bandWidth + 1, height() - h, bandWidth - 2, h), Qt::green);
    }
}

} // namespace solvenar::audio
