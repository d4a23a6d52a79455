/*
 * Joins the record mixer window to the recorder's mixer and builds that window. RecorderMixerLines
 * passes each call to the recorder's mixer through a QPointer and gives fixed answers once the
 * recorder is gone. frmMixer builds all StripCount strips up front and fills the ones in use in
 * LoadLines. Every user change selects the strip's line as current, writes the value, and reads
 * back what the mixer kept. m_showing marks values the window puts on controls itself, so their
 * change signals are not written back. The position comes from MixerTop and MixerLeft on
 * construction and is saved on close.
 */
#include "config/frmMixer.h"

#include "config/Conversions.h"
#include "config/MainWindow.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPlacement.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Recorder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace solvenar {

// ---- The recorder's mixer

RecorderMixerLines::RecorderMixerLines(audio::Recorder &recorder)
    : m_recorder(&recorder)
{
}

int RecorderMixerLines::lastLine() const
{
    // A gone recorder reports -1, so LoadLines shows no strip and hides the frame.
    return m_recorder ? m_recorder->mixer().lastLine() : -1;
}
int RecorderMixerLines::currentLine() const
{
    return m_recorder ? m_recorder->mixer().currentLine() : 0;
}
void RecorderMixerLines::setCurrentLine(int line)
{
    if (m_recorder)
        m_recorder->mixer().setCurrentLine(line);
}
QString RecorderMixerLines::lineName() const
{
    return m_recorder ? m_recorder->mixer().lineName() : QString();
}
bool RecorderMixerLines::hasVolume() const
{
    return m_recorder && m_recorder->mixer().hasVolume();
}
int RecorderMixerLines::volume() const
{
    return m_recorder ? m_recorder->mixer().volume() : 0;
}
void RecorderMixerLines::setVolume(int volume)
{
    if (m_recorder)
        m_recorder->mixer().setVolume(volume);
}
bool RecorderMixerLines::hasBalance() const
{
    return m_recorder && m_recorder->mixer().hasBalance();
}
int RecorderMixerLines::balance() const
{
    // A gone recorder reports 50, the middle of the 0 to 100 balance range.
    return m_recorder ? m_recorder->mixer().balance() : 50;
}
void RecorderMixerLines::setBalance(int balance)
{
    if (m_recorder)
        m_recorder->mixer().setBalance(balance);
}
bool RecorderMixerLines::canBeRecordingSource() const
{
    return m_recorder && m_recorder->mixer().canBeRecordingSource();
}
bool RecorderMixerLines::isRecordingSource() const
{
    return m_recorder && m_recorder->mixer().isRecordingSource();
}
void RecorderMixerLines::setRecordingSource(bool on)
{
    if (m_recorder)
        m_recorder->mixer().setRecordingSource(on);
}

// ---- The window

namespace {

// Sizes are in twips and px converts them to pixels; each strip is at least StripTwips wide, or
// wider if its contents need it.
constexpr int StripTwips = 1260;
constexpr int VolumeHeightTwips = 1500;
constexpr int BalanceWidthTwips = 690;

int px(int twips)
{
    return placement::twipsToPixels(twips);
}

QFrame *line(QFrame::Shape shape, QWidget *parent)
{
    auto *l = new QFrame(parent);
    l->setFrameShape(shape);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

frmMixer::frmMixer(MainWindow &main, std::unique_ptr<MixerLines> mixer, QWidget *parent)
    : QWidget(parent, Qt::Window), m_main(main), m_mixer(std::move(mixer))
{
    setObjectName(QStringLiteral("frmMixer"));
    setWindowTitle(QStringLiteral("Solvenar Record Mixer"));
    // Closing deletes the window, and with it the owned MixerLines, after closeEvent has saved the
    // position.
    setAttribute(Qt::WA_DeleteOnClose);

    Frame14 = new QFrame(this);
    Frame14->setObjectName(QStringLiteral("Frame14"));
    Frame14->setFrameShape(QFrame::StyledPanel);
    Frame14->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *strips = new QHBoxLayout(Frame14);
    strips->setSpacing(0);

    // All eight strips are built whatever the mixer has, and LoadLines hides the unused ones. Each
    // handler gets its strip's index k, which is also the mixer line it selects.
    for (int k = 0; k < StripCount; ++k) {
        Strip &s = m_strips[static_cast<size_t>(k)];
        s.area = new QWidget(Frame14);
        s.Label = new QLabel(s.area);
        s.Label->setObjectName(QStringLiteral("Label_%1").arg(k));
        s.Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        s.Label->setWordWrap(true);
        // Two lines of height are reserved, so a name that wraps does not push the sliders down.
        s.Label->setMinimumHeight(2 * s.Label->fontMetrics().lineSpacing());

        s.slBalance = new QSlider(Qt::Horizontal, s.area);
        s.slBalance->setObjectName(QStringLiteral("slBalance_%1").arg(k));
        s.slBalance->setRange(0, 100);
        s.slBalance->setPageStep(10);
        s.slBalance->setMinimumWidth(px(BalanceWidthTwips));
        auto *balance = new QHBoxLayout;
        auto *left = new QLabel(QStringLiteral("L"), s.area);
        left->setObjectName(QStringLiteral("Image2_%1").arg(k));
        auto *right = new QLabel(QStringLiteral("R"), s.area);
        right->setObjectName(QStringLiteral("Image1_%1").arg(k));
        balance->addWidget(left);
        balance->addWidget(s.slBalance, 1);
        balance->addWidget(right);

        // Loud at the top: the slider's value is the full volume less the line's, and the up key and
        // the wheel turned up make the line louder.
        s.slVolume = new QSlider(Qt::Vertical, s.area);
        s.slVolume->setObjectName(QStringLiteral("slVolume_%1").arg(k));
        // For example, a line at volume 65535 gives slider value 0, drawn at the top, and volume 0
        // gives 65535 at the bottom. Integer division makes the steps 655 and 6553.
        s.slVolume->setRange(0, FullVolume);
        s.slVolume->setSingleStep(FullVolume / 100);
        s.slVolume->setPageStep(FullVolume / 10);
        s.slVolume->setInvertedAppearance(true);
        s.slVolume->setInvertedControls(true);
        s.slVolume->setMinimumHeight(px(VolumeHeightTwips));

        s.chSelect = new QCheckBox(k == 0 ? QStringLiteral("Select All") : QStringLiteral("Select"), s.area);
        s.chSelect->setObjectName(QStringLiteral("chSelect_%1").arg(k));

        auto *column = new QVBoxLayout(s.area);
        column->setContentsMargins(6, 4, 6, 4);
        column->addWidget(s.Label);
        column->addWidget(new QLabel(QStringLiteral("Balance:"), s.area));
        column->addLayout(balance);
        column->addWidget(line(QFrame::HLine, s.area));
        column->addWidget(new QLabel(QStringLiteral("Volume:"), s.area));
        column->addWidget(s.slVolume, 1, Qt::AlignHCenter);
        column->addWidget(s.chSelect);
        s.area->setFixedWidth(std::max(px(StripTwips), s.area->sizeHint().width()));

        // A separator goes before each strip after the first. Strip k is therefore item 2k of the
        // frame's layout and its separator is item 2k-1, which LoadLines relies on.
        if (k > 0)
            strips->addWidget(line(QFrame::VLine, Frame14));
        strips->addWidget(s.area);

        // valueChanged also fires when the window sets a value itself, which is why the handlers
        // check m_showing.
        connect(s.slVolume, &QSlider::valueChanged, this, [this, k] { slVolume_Changed(k); });
        connect(s.slBalance, &QSlider::valueChanged, this, [this, k] { slBalance_Changed(k); });
        connect(s.chSelect, &QCheckBox::clicked, this, [this, k] { chSelect_Clicked(k); });
    }

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Frame14);
    layout->addStretch();

    m_main.windowLoaded(objectName(), this);
    // Clamped to the last strip, so a mixer with more lines shows only its first eight.
    LoadLines(std::min(m_mixer->lastLine(), StripCount - 1));
    // Placed once sized to its strips: the whole window goes on the screen.
    restorePosition();
}

frmMixer::~frmMixer() = default;

void frmMixer::LoadLines(int last)
{
    m_showing = true;
    for (int i = 0; i <= last && i < StripCount; ++i) {
        const Strip &s = m_strips[static_cast<size_t>(i)];
        // Each line is made current before it is read, since every per-line member of MixerLines
        // acts on the current line.
        m_mixer->setCurrentLine(i);
        s.Label->setText(m_mixer->lineName());
        s.slVolume->setEnabled(m_mixer->hasVolume());
        s.slVolume->setValue(FullVolume - m_mixer->volume());
        s.slBalance->setEnabled(m_mixer->hasBalance());
        s.slBalance->setValue(m_mixer->balance());
        s.chSelect->setEnabled(m_mixer->canBeRecordingSource());
        s.chSelect->setChecked(m_mixer->isRecordingSource());
    }
    m_showing = false;
    // The strips after the last loaded one stay out of sight, the window keeps its size.
    const auto layout = Frame14->layout();
    for (int k = 0; k < StripCount; ++k) {
        m_strips[static_cast<size_t>(k)].area->setVisible(k <= last);
        if (k > 0)
            layout->itemAt(2 * k - 1)->widget()->setVisible(k <= last);
    }
    Frame14->setVisible(last >= 0);
    m_last = last;
    // The window is as wide as the strips it shows (one strip's room when there is none), and wide
    // enough for its caption beside the title bar's buttons.
    this->layout()->activate();
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    // For example, a 200 px title and a 20 px title bar give 240 + 80 = 320 px.
    const int caption = fontMetrics().horizontalAdvance(windowTitle()) * 6 / 5 + 4 * titleBar;
    const QSize strip(std::max(m_strips[0].area->width(), caption), m_strips[0].area->sizeHint().height());
    setFixedSize(sizeHint().expandedTo(strip));
}

// Reads the mixer's current line, so the caller must have made line k current first.
void frmMixer::showVolume(int k)
{
    m_showing = true;
    m_strips[static_cast<size_t>(k)].slVolume->setValue(FullVolume - m_mixer->volume());
    m_showing = false;
}

void frmMixer::showBalance(int k)
{
    m_showing = true;
    m_strips[static_cast<size_t>(k)].slBalance->setValue(m_mixer->balance());
    m_showing = false;
}

void frmMixer::slVolume_Changed(int k)
{
    if (m_showing)
        return;
    m_mixer->setCurrentLine(k);
    m_mixer->setVolume(FullVolume - m_strips[static_cast<size_t>(k)].slVolume->value());
    // The slider then shows what the mixer kept, which may differ from what was written.
    showVolume(k);
}

void frmMixer::slBalance_Changed(int k)
{
    if (m_showing)
        return;
    m_mixer->setCurrentLine(k);
    m_mixer->setBalance(m_strips[static_cast<size_t>(k)].slBalance->value());
    showBalance(k);
}

void frmMixer::chSelect_Clicked(int k)
{
    // The current line is put back at the end, so a click leaves the mixer's selection as it found
    // it.
    const int remembered = m_mixer->currentLine();
    m_mixer->setCurrentLine(k);
    m_mixer->setRecordingSource(m_strips[static_cast<size_t>(k)].chSelect->isChecked());
    m_showing = true;
    // Every loaded strip is refreshed, because selecting one source may deselect others.
    for (int j = 0; j <= m_last; ++j) {
        m_mixer->setCurrentLine(j);
        m_strips[static_cast<size_t>(j)].chSelect->setChecked(m_mixer->isRecordingSource());
    }
    m_showing = false;
    m_mixer->setCurrentLine(remembered);
}

void frmMixer::restorePosition()
{
    const SettingsSection *settings = m_main.Settings();
    if (!settings)
        return;
    // With neither key stored, placeUnstored places the window relative to the main window.
    if (!settings->value(QStringLiteral("MixerTop")) && !settings->value(QStringLiteral("MixerLeft"))) {
        placement::placeUnstored(*this, m_main.window());
        return;
    }
    // The current position, in twips, stays as the value of any key that cannot be read.
    int top = placement::pixelsToTwips(y());
    int left = placement::pixelsToTwips(x());
    conversions::readLong(*settings, QStringLiteral("MixerTop"), top, top);
    conversions::readLong(*settings, QStringLiteral("MixerLeft"), left, left);
    placement::restorePosition(*this, top, left);
}

void frmMixer::savePosition()
{
    SettingsSection *settings = m_main.Settings();
    // Nothing is saved while the window is minimized or maximized, or when savedPosition has no
    // position.
    if (!settings || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    const std::optional<placement::TopLeft> position = placement::savedPosition(*this);
    if (!position)
        return;
    settings->write(QStringLiteral("MixerTop"), QString::number(position->top));
    settings->write(QStringLiteral("MixerLeft"), QString::number(position->left));
}

void frmMixer::closeEvent(QCloseEvent *event)
{
    savePosition();
    event->accept();
}

} // namespace solvenar
