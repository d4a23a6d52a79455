/*
 * Opens the control device of the input's card through ALSA's simple mixer and builds the list of
 * recording lines. It first takes every active element with a capture volume or switch, then the
 * items of enumerated capture sources; each item is attached to a line of the same name or added
 * as a line of its own. Per-line members look up the current line and answer defaults when the
 * index is out of range. Volumes are scaled between each element's range and 0..65535, and the
 * balance is the ratio of the two sides.
 */
#include "platform/audio/Mixer.h"

#include <alsa/asoundlib.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace solvenar::audio {

namespace {

struct MixerCloser
{
    void operator()(snd_mixer_t *m) const { snd_mixer_close(m); }
};

constexpr int fullVolume = 65535;

bool isSourceChooser(snd_mixer_elem_t *e)
{
    return snd_mixer_selem_is_enumerated(e) && snd_mixer_selem_is_enum_capture(e);
}

} // namespace

struct Mixer::Line
{
    QString name;
    snd_mixer_elem_t *elem = nullptr;    // the element of a volume/switch line (owned by the mixer)
    snd_mixer_elem_t *chooser = nullptr; // the enumerated source that can choose this line
    unsigned item = 0;                   // its item for this line
};

struct Mixer::Impl
{
    std::unique_ptr<snd_mixer_t, MixerCloser> mixer;
    std::vector<Line> lines;
};

QString Mixer::controlFor(const QString &pcm)
{
    static const QRegularExpression card(QStringLiteral("CARD=([^,]+)"));
    // For example "sysdefault:CARD=PCH" gives "hw:CARD=PCH" and "plughw:1,0" gives "hw:1"; a name
    // matching neither, such as "default", is used as it stands.
    static const QRegularExpression hw(QStringLiteral("^(?:plug)?hw:([^,]+)"));
    if (const auto m = card.match(pcm); m.hasMatch())
        return QStringLiteral("hw:CARD=") + m.captured(1);
    if (const auto m = hw.match(pcm); m.hasMatch())
        return QStringLiteral("hw:") + m.captured(1);
    return pcm;
}

Mixer::Mixer(const QString &pcm)
    : m_impl(std::make_unique<Impl>())
{
    snd_mixer_t *raw = nullptr;
    // On an empty name or a failed open the object still has its Impl, with no lines, so
    // lastLine() is -1.
    if (pcm.isEmpty() || snd_mixer_open(&raw, 0) < 0)
        return;
    std::unique_ptr<snd_mixer_t, MixerCloser> mixer(raw);
    const QByteArray ctl = controlFor(pcm).toLocal8Bit();
    if (snd_mixer_attach(mixer.get(), ctl.constData()) < 0 || snd_mixer_selem_register(mixer.get(), nullptr, nullptr) < 0
        || snd_mixer_load(mixer.get()) < 0)
        return; // a card without a mixer: no lines
    // Kept only once loaded. The element pointers stored in the lines belong to this handle and
    // stay valid while it lives.
    m_impl->mixer = std::move(mixer);

    std::vector<snd_mixer_elem_t *> choosers;
    for (snd_mixer_elem_t *e = snd_mixer_first_elem(m_impl->mixer.get()); e; e = snd_mixer_elem_next(e)) {
        if (!snd_mixer_selem_is_active(e))
            continue;
        // Sources are set aside and matched after the loop, so an item can find an element listed
        // after its source.
        if (isSourceChooser(e)) {
            choosers.push_back(e);
            continue;
        }
        if (snd_mixer_selem_has_capture_volume(e) || snd_mixer_selem_has_capture_switch(e))
            m_impl->lines.push_back(Line{QString::fromLocal8Bit(snd_mixer_selem_get_name(e)), e, nullptr, 0});
    }
    // The items of an enumerated source: an item named like a line chooses that line, the others are
    // lines of their own.
    for (snd_mixer_elem_t *c : choosers) {
        const int items = snd_mixer_selem_get_enum_items(c);
        for (int i = 0; i < items; ++i) {
            char buf[128] = {};
            if (snd_mixer_selem_get_enum_item_name(c, static_cast<unsigned>(i), sizeof buf - 1, buf) < 0)
                continue;
            const QString name = QString::fromLocal8Bit(buf);
            auto it = std::find_if(m_impl->lines.begin(), m_impl->lines.end(), [&](const Line &l) {
                // Only a line that no source has claimed yet can match, so when two sources carry
                // the same item name the second adds a new line.
                return l.chooser == nullptr && l.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (it != m_impl->lines.end()) {
                it->chooser = c;
                it->item = static_cast<unsigned>(i);
            } else {
                // A line of this kind has no element: it has no volume and becomes the source only
                // through its item.
                m_impl->lines.push_back(Line{name, nullptr, c, static_cast<unsigned>(i)});
            }
        }
    }
}

Mixer::~Mixer() = default;

int Mixer::lastLine() const
{
    return static_cast<int>(m_impl->lines.size()) - 1;
}

void Mixer::setCurrentLine(int line)
{
    // Not checked here; an index out of range makes line() null, and the members answer their
    // defaults.
    m_current = line;
}

const Mixer::Line *Mixer::line() const
{
    if (m_current < 0 || m_current >= static_cast<int>(m_impl->lines.size()))
        return nullptr;
    return &m_impl->lines[static_cast<size_t>(m_current)];
}

QString Mixer::lineName() const
{
    const Line *l = line();
    return l ? l->name : QString();
}

bool Mixer::hasVolume() const
{
    const Line *l = line();
    return l && l->elem && snd_mixer_selem_has_capture_volume(l->elem);
}

namespace {

// One side's volume scaled to 0..65535.
int sideVolume(snd_mixer_elem_t *e, snd_mixer_selem_channel_id_t ch)
{
    long min = 0, max = 0, v = 0;
    snd_mixer_selem_get_capture_volume_range(e, &min, &max);
    if (max <= min || snd_mixer_selem_get_capture_volume(e, ch, &v) < 0)
        return 0;
    // For example, with a range of 0..31, 31 gives 65535 and 16 gives about 33825; an empty range
    // or a failed read gives 0.
    return static_cast<int>(std::lround(static_cast<double>(v - min) * fullVolume / static_cast<double>(max - min)));
}

void setSideVolume(snd_mixer_elem_t *e, snd_mixer_selem_channel_id_t ch, int volume)
{
    long min = 0, max = 0;
    snd_mixer_selem_get_capture_volume_range(e, &min, &max);
    if (max <= min)
        return;
    const long v = min + std::lround(static_cast<double>(std::clamp(volume, 0, fullVolume)) * static_cast<double>(max - min) / fullVolume);
    snd_mixer_selem_set_capture_volume(e, ch, v);
}

bool stereo(snd_mixer_elem_t *e)
{
    return !snd_mixer_selem_is_capture_mono(e) && snd_mixer_selem_has_capture_channel(e, SND_MIXER_SCHN_FRONT_RIGHT);
}

} // namespace

int Mixer::volume() const
{
    if (!hasVolume())
        return 0;
    snd_mixer_elem_t *e = line()->elem;
    const int left = sideVolume(e, SND_MIXER_SCHN_FRONT_LEFT);
    return stereo(e) ? std::max(left, sideVolume(e, SND_MIXER_SCHN_FRONT_RIGHT)) : left;
}

bool Mixer::hasBalance() const
{
    return hasVolume() && stereo(line()->elem);
}

int Mixer::balance() const
{
    if (!hasBalance())
        return 50;
    snd_mixer_elem_t *e = line()->elem;
    const double left = sideVolume(e, SND_MIXER_SCHN_FRONT_LEFT);
    const double right = sideVolume(e, SND_MIXER_SCHN_FRONT_RIGHT);
    if (left == right)
        return 50;
    // For example left 65535 and right 32768 give about 25, and the same the other way round give
    // about 75; equal sides, both zero included, give 50.
    if (left > right)
        return static_cast<int>(std::lround(50.0 * right / left));
    return static_cast<int>(std::lround(100.0 - 50.0 * left / right));
}

namespace {

// The sides for a volume and a balance: the louder side takes the volume, the other falls off
// towards the balance's end.
void applyVolume(snd_mixer_elem_t *e, int volume, int balance)
{
    balance = std::clamp(balance, 0, 100);
    // For example volume 60000 at balance 25: left gets 60000 * min(1, 75/50) = 60000, and right
    // gets 60000 * 25/50 = 30000.
    const double left = volume * std::min(1.0, (100 - balance) / 50.0);
    const double right = volume * std::min(1.0, balance / 50.0);
    setSideVolume(e, SND_MIXER_SCHN_FRONT_LEFT, static_cast<int>(std::lround(left)));
    setSideVolume(e, SND_MIXER_SCHN_FRONT_RIGHT, static_cast<int>(std::lround(right)));
}

} // namespace

void Mixer::setVolume(int volume)
{
    if (!hasVolume())
        return;
    snd_mixer_elem_t *e = line()->elem;
    volume = std::clamp(volume, 0, fullVolume);
    // A mono line has no balance, so every channel gets the same scaled value.
    if (!stereo(e)) {
        long min = 0, max = 0;
        snd_mixer_selem_get_capture_volume_range(e, &min, &max);
        if (max > min)
            snd_mixer_selem_set_capture_volume_all(
                e, min + std::lround(static_cast<double>(volume) * static_cast<double>(max - min) / fullVolume));
        return;
    }
    // The present balance is read back first so that the ratio of the sides stays; once both sides
    // are 0 it reads 50.
    applyVolume(e, volume, balance());
}

void Mixer::setBalance(int balance)
{
    if (!hasBalance())
        return;
    // Keeps the louder side's volume and moves only the other side.
    applyVolume(line()->elem, volume(), balance);
}

bool Mixer::canBeRecordingSource() const
{
    const Line *l = line();
    return l && (l->chooser || (l->elem && snd_mixer_selem_has_capture_switch(l->elem)));
}

bool Mixer::isRecordingSource() const
{
    const Line *l = line();
    if (!l)
        return false;
    if (l->chooser) {
        unsigned item = 0;
        // The item is read on the left channel. A source set to another item makes the line not a
        // source, whatever its switch says.
        if (snd_mixer_selem_get_enum_item(l->chooser, SND_MIXER_SCHN_FRONT_LEFT, &item) < 0 || item != l->item)
            return false;
        // A line chosen only by its item is a source as soon as the item is selected; a line with
        // a switch must also have it on.
        if (!l->elem || !snd_mixer_selem_has_capture_switch(l->elem))
            return true;
    }
    if (!l->elem || !snd_mixer_selem_has_capture_switch(l->elem))
        return false;
    int on = 0;
    snd_mixer_selem_get_capture_switch(l->elem, SND_MIXER_SCHN_FRONT_LEFT, &on);
    return on != 0;
}

void Mixer::setRecordingSource(bool on)
{
    const Line *l = line();
    if (!l)
        return;
    if (l->elem && snd_mixer_selem_has_capture_switch(l->elem))
        snd_mixer_selem_set_capture_switch_all(l->elem, on ? 1 : 0);
    // Turning off leaves the source's item as it is.
    if (l->chooser && on)
        snd_mixer_selem_set_enum_item(l->chooser, SND_MIXER_SCHN_FRONT_LEFT, l->item);
    // The card may have changed other lines (an exclusive source); read back what it holds now.
    if (m_impl->mixer)
        snd_mixer_handle_events(m_impl->mixer.get());
}

} // namespace solvenar::audio
