#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace solvenar::audio {

// The recording lines of one sound card, over ALSA's simple mixer: each element with a capture
// volume or a capture switch is a line, and so is each item of an enumerated capture source
// ("Capture Source", "Input Source") that no element of its name stands for. All per-line members act
// on the current line. A card without a mixer (or without recording lines) has no lines: lastLine()
// is -1 and the per-line members answer "no", 0 and the empty text.
class Mixer
{
public:
    // `pcm` is the ALSA PCM of the input; its card's control device is opened.
    explicit Mixer(const QString &pcm);
    ~Mixer();
    Mixer(const Mixer &) = delete;
    Mixer &operator=(const Mixer &) = delete;

    // The ALSA control device the PCM name leads to ("hw:1" for "plughw:1,0").
    static QString controlFor(const QString &pcm);

    // Index of the last line, lines numbered from 0; -1 when there is none.
    int lastLine() const;
    int currentLine() const { return m_current; }
    void setCurrentLine(int line);

    QString lineName() const;
    bool hasVolume() const;
    // 0 to 65535; the louder of the two sides of a stereo line.
    int volume() const;
    void setVolume(int volume);
    bool hasBalance() const;
    // 0 (left only) to 100 (right only), 50 in the middle; derived from the left and right volumes.
    int balance() const;
    void setBalance(int balance);
    bool canBeRecordingSource() const;
    bool isRecordingSource() const;
    // Selecting one line may deselect others (the card decides); an enumerated source cannot be
    // deselected, only another item chosen.
    void setRecordingSource(bool on);

private:
    struct Impl;
    struct Line;
    const Line *line() const;

    std::unique_ptr<Impl> m_impl;
    int m_current = 0;
};

} // namespace solvenar::audio
