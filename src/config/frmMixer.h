#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QSlider;

namespace solvenar {

namespace audio {
class Recorder;
}
class MainWindow;

// The recorder's mixer as the record mixer uses it: recording lines numbered from 0, every per-line
// member acting on the current line. The mixer may keep other values than those it is given, and
// selecting one line as the source may deselect others: the window shows what it reads back.
class MixerLines
{
public:
    virtual ~MixerLines() = default;
    virtual int lastLine() const = 0;
    virtual int currentLine() const = 0;
    virtual void setCurrentLine(int line) = 0;
    virtual QString lineName() const = 0;
    virtual bool hasVolume() const = 0;
    virtual int volume() const = 0; // 0 to 65535
    virtual void setVolume(int volume) = 0;
    virtual bool hasBalance() const = 0;
    virtual int balance() const = 0; // 0 to 100
    virtual void setBalance(int balance) = 0;
    virtual bool canBeRecordingSource() const = 0;
    virtual bool isRecordingSource() const = 0;
    virtual void setRecordingSource(bool on) = 0;
};

// The mixer of the recorder's selected input. A recorder that is gone answers as a card without lines.
class RecorderMixerLines final : public MixerLines
{
public:
    explicit RecorderMixerLines(audio::Recorder &recorder);
    int lastLine() const override;
    int currentLine() const override;
    void setCurrentLine(int line) override;
    QString lineName() const override;
    bool hasVolume() const override;
    int volume() const override;
    void setVolume(int volume) override;
    bool hasBalance() const override;
    int balance() const override;
    void setBalance(int balance) override;
    bool canBeRecordingSource() const override;
    bool isRecordingSource() const override;
    void setRecordingSource(bool on) override;

private:
    QPointer<audio::Recorder> m_recorder;
};

// "Solvenar Record Mixer": up to eight strips, one per recording line, each with the line's name,
// its balance, its volume (loud at the top) and whether it is a recording source. Every value is read
// from the mixer when the window opens; each change the user makes, by mouse or keyboard, is written
// at once and the strip then shows what the mixer reports back. Modeless; closing it destroys it.
class frmMixer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int StripCount = 8;
    static constexpr int FullVolume = 65535;

    frmMixer(MainWindow &main, std::unique_ptr<MixerLines> mixer, QWidget *parent = nullptr);
    ~frmMixer() override;

    // Fills strips 0 to `last` from the mixer; the strips after it are not shown.
    void LoadLines(int last);
    int lastLoaded() const { return m_last; }

    struct Strip
    {
        QWidget *area;
        QLabel *Label;
        QSlider *slBalance;
        QSlider *slVolume;
        QCheckBox *chSelect;
    };
    const Strip &strip(int k) const { return m_strips[static_cast<size_t>(k)]; }
    QFrame *Frame14;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void slVolume_Changed(int k);
    void slBalance_Changed(int k);
    void chSelect_Clicked(int k);
    void showVolume(int k);
    void showBalance(int k);
    void restorePosition();
    void savePosition();

    MainWindow &m_main;
    std::unique_ptr<MixerLines> m_mixer;
    std::array<Strip, StripCount> m_strips{};
    int m_last = -1;
    // Set while the window itself puts a value on a control: such values are not written back.
    bool m_showing = false;
};

} // namespace solvenar
