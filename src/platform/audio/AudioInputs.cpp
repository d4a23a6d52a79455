/*
 * Lists what a user can record from through ALSA. It walks each card's capture devices through the
 * control interface and finds the sound server's PCM among the configuration's name hints. It then
 * tries to open each PCM for capture to set its availability flag. During the listing ALSA's error
 * printing is silenced and JACK is kept from starting a server. The deleters hand ALSA handles to
 * unique_ptr, so each early return frees them.
 */
#include "platform/audio/AudioInputs.h"

#include <QByteArray>

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <memory>

namespace solvenar::audio {

namespace {

struct HintsDeleter
{
    void operator()(void **hints) const { snd_device_name_free_hint(hints); }
};
struct CStringDeleter
{
    void operator()(char *text) const { std::free(text); }
};
using HintText = std::unique_ptr<char, CStringDeleter>;
struct PcmDeleter
{
    void operator()(snd_pcm_t *pcm) const { snd_pcm_close(pcm); }
};

struct CtlDeleter
{
    void operator()(snd_ctl_t *ctl) const { snd_ctl_close(ctl); }
};
struct CardInfoDeleter
{
    void operator()(snd_ctl_card_info_t *info) const { snd_ctl_card_info_free(info); }
};
struct PcmInfoDeleter
{
    void operator()(snd_pcm_info_t *info) const { snd_pcm_info_free(info); }
};

QString hintField(const void *hint, const char *field)
{
    // The hint text is heap memory that std::free releases; a field the hint lacks gives null and
    // so an empty string.
    const HintText text(snd_device_name_get_hint(hint, field));
    return text ? QString::fromLocal8Bit(text.get()) : QString();
}

const QString SoundServerPcm = QStringLiteral("pulse");

// The description of the sound server's PCM where the configuration names it among its hints (the
// server's ALSA plugin is installed); empty where it does not.
QString soundServerDescription()
{
    void **raw = nullptr;
    // Card -1 asks for the hints of every card; a failed query lists no sound server.
    if (snd_device_name_hint(-1, "pcm", &raw) < 0 || !raw)
        return {};
    const std::unique_ptr<void *, HintsDeleter> hints(raw);
    for (void **hint = raw; *hint; ++hint) {
        if (hintField(*hint, "NAME") != SoundServerPcm)
            continue;
        // Only the first line of a multi-line description is kept; an empty one falls back to the
        // PCM name.
        const QString description = hintField(*hint, "DESC").section(QLatin1Char('\n'), 0, 0).trimmed();
        return description.isEmpty() ? SoundServerPcm : description;
    }
    return {};
}

// Trying every listed PCM makes ALSA's plugins complain on stderr about the ones that do not open;
// their failure is the availability flag, nothing to print.
void quietAlsa(const char *, int, const char *, int, const char *, ...) {}

struct QuietAlsa
{
    // The handler is set for the whole process. Copying is deleted, so it is reset to ALSA's
    // default only once.
    QuietAlsa() { snd_lib_error_set_handler(&quietAlsa); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
    QuietAlsa(const QuietAlsa &) = delete;
    QuietAlsa &operator=(const QuietAlsa &) = delete;
};

// Probing the JACK plugin must not start a JACK server that the user never asked for.
struct NoJackServerStart
{
    // Whether the variable was set is remembered apart from its value, so the destructor can tell
    // an unset variable from an empty one.
    NoJackServerStart()
        : m_had(qEnvironmentVariableIsSet("JACK_NO_START_SERVER"))
        , m_old(qgetenv("JACK_NO_START_SERVER"))
    {
        qputenv("JACK_NO_START_SERVER", "1");
    }
    ~NoJackServerStart()
    {
        if (m_had)
            qputenv("JACK_NO_START_SERVER", m_old);
        else
            qunsetenv("JACK_NO_START_SERVER");
    }
    NoJackServerStart(const NoJackServerStart &) = delete;
    NoJackServerStart &operator=(const NoJackServerStart &) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

QString deviceListName(const QString &name)
{
    QString safe = name;
    // Example: "Mic #1 100%" becomes "Mic _1 100_".
    safe.replace(QLatin1Char('#'), QLatin1Char('_'));
    safe.replace(QLatin1Char('%'), QLatin1Char('_'));
    return safe;
}

bool captureOpens(const QString &pcmName)
{
    snd_pcm_t *raw = nullptr;
    const QByteArray name = pcmName.toLocal8Bit();
    // The open does not block, so a busy device fails at once instead of waiting for it.
    if (snd_pcm_open(&raw, name.constData(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0 || !raw)
        return false;
    // Owning the handle closes the PCM as soon as it goes out of scope; only the success of the
    // open is kept.
    const std::unique_ptr<snd_pcm_t, PcmDeleter> pcm(raw);
    return true;
}

std::vector<CardCapture> cardCaptures()
{
    std::vector<CardCapture> captures;
    snd_ctl_card_info_t *rawCard = nullptr;
    snd_pcm_info_t *rawPcm = nullptr;
    // Both info structures are allocated once and reused for every card and device. A failed
    // allocation gives an empty list.
    if (snd_ctl_card_info_malloc(&rawCard) < 0)
        return captures;
    const std::unique_ptr<snd_ctl_card_info_t, CardInfoDeleter> cardInfo(rawCard);
    if (snd_pcm_info_malloc(&rawPcm) < 0)
        return captures;
    const std::unique_ptr<snd_pcm_info_t, PcmInfoDeleter> pcmInfo(rawPcm);

    // snd_card_next starts from -1 and sets the card to -1 after the last one.
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
        snd_ctl_t *rawCtl = nullptr;
        // A card whose control cannot be opened or queried is skipped; the rest are still listed.
        if (snd_ctl_open(&rawCtl, QByteArray("hw:" + QByteArray::number(card)).constData(), 0) < 0 || !rawCtl)
            continue;
        const std::unique_ptr<snd_ctl_t, CtlDeleter> ctl(rawCtl);
        if (snd_ctl_card_info(ctl.get(), cardInfo.get()) < 0)
            continue;
        const QString id = QString::fromLocal8Bit(snd_ctl_card_info_get_id(cardInfo.get()));
        const QString name = QString::fromLocal8Bit(snd_ctl_card_info_get_name(cardInfo.get())).trimmed();
        for (int device = -1; snd_ctl_pcm_next_device(ctl.get(), &device) == 0 && device >= 0;) {
            snd_pcm_info_set_device(pcmInfo.get(), static_cast<unsigned>(device));
            snd_pcm_info_set_subdevice(pcmInfo.get(), 0);
            snd_pcm_info_set_stream(pcmInfo.get(), SND_PCM_STREAM_CAPTURE);
            // A device without a capture side answers this with an error.
            if (snd_ctl_pcm_info(ctl.get(), pcmInfo.get()) < 0)
                continue;
            // A card with an empty name is shown by its id.
            captures.push_back({id, name.isEmpty() ? id : name, device,
                                QString::fromLocal8Bit(snd_pcm_info_get_name(pcmInfo.get())).trimmed()});
        }
    }
    return captures;
}

std::vector<AudioInput> inputsFrom(const std::vector<CardCapture> &cards, const QString &soundServer,
                                   const std::function<bool(const QString &pcmName)> &opens)
{
    std::vector<AudioInput> inputs;
    const auto add = [&](const QString &name, const QString &pcmName) {
        inputs.push_back({deviceListName(name), pcmName, opens(pcmName)});
    };
    // The default PCM is always entry 0, whatever cards exist.
    add(QStringLiteral("default"), QStringLiteral("default"));
    for (const CardCapture &c : cards) {
        // Example: card "HDA Intel PCH" with device "ALC892 Analog" gives "HDA Intel PCH: ALC892
        // Analog". A device named like its card, or unnamed, gives the card name alone.
        const QString name = c.deviceName.isEmpty() || c.deviceName == c.cardName
                                 ? c.cardName
                                 : c.cardName + QStringLiteral(": ") + c.deviceName;
        // Example: card id "PCH", device 0 gives "hw:CARD=PCH,DEV=0".
        add(name, QStringLiteral("hw:CARD=%1,DEV=%2").arg(c.cardId).arg(c.device));
    }
    if (!soundServer.isEmpty())
        add(soundServer, SoundServerPcm);
    return inputs;
}

std::vector<AudioInput> listAudioInputs()
{
    // Both guards are made before any probing and undone only after the list is built.
    const QuietAlsa quiet;
    const NoJackServerStart noJack;
    QString server = soundServerDescription();
    // The server is listed only when the configuration names it and its PCM opens now.
    if (!server.isEmpty() && !captureOpens(SoundServerPcm))
        server.clear(); // no server runs
    return inputsFrom(cardCaptures(), server, &captureOpens);
}

} // namespace solvenar::audio
