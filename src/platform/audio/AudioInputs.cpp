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

QString hintField(const void *hint, const char *field)
{
    const HintText text(snd_device_name_get_hint(hint, field));
    return text ? QString::fromLocal8Bit(text.get()) : QString();
}

// "default" is input 0 already; "null" captures silence at no pace and is no sound card.
bool listed(const QString &pcmName)
{
    return !pcmName.isEmpty() && pcmName != QLatin1String("default") && pcmName != QLatin1String("null");
}

// Trying every listed PCM makes ALSA's plugins complain on stderr about the ones that do not open;
// their failure is the availability flag, nothing to print.
void quietAlsa(const char *, int, const char *, int, const char *, ...) {}

struct QuietAlsa
{
    QuietAlsa() { snd_lib_error_set_handler(&quietAlsa); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
    QuietAlsa(const QuietAlsa &) = delete;
    QuietAlsa &operator=(const QuietAlsa &) = delete;
};

// Probing the JACK plugin must not start a JACK server that the user never asked for.
struct NoJackServerStart
{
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
    safe.replace(QLatin1Char('#'), QLatin1Char('_'));
    safe.replace(QLatin1Char('%'), QLatin1Char('_'));
    return safe;
}

bool captureOpens(const QString &pcmName)
{
    snd_pcm_t *raw = nullptr;
    const QByteArray name = pcmName.toLocal8Bit();
    if (snd_pcm_open(&raw, name.constData(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0 || !raw)
        return false;
    const std::unique_ptr<snd_pcm_t, PcmDeleter> pcm(raw);
    return true;
}

std::vector<AudioInput> listAudioInputs()
{
    const QuietAlsa quiet;
    const NoJackServerStart noJack;
    std::vector<AudioInput> inputs;
    const QString def = QStringLiteral("default");
    inputs.push_back({def, def, captureOpens(def)});

    void **raw = nullptr;
    if (snd_device_name_hint(-1, "pcm", &raw) < 0 || !raw)
        return inputs;
    const std::unique_ptr<void *, HintsDeleter> hints(raw);
    for (void **hint = raw; *hint; ++hint) {
        const QString pcmName = hintField(*hint, "NAME");
        const QString ioid = hintField(*hint, "IOID");
        // No IOID means the PCM does both directions.
        if (!listed(pcmName) || (!ioid.isEmpty() && ioid != QLatin1String("Input")))
            continue;
        const QString description = hintField(*hint, "DESC").section(QLatin1Char('\n'), 0, 0).trimmed();
        const QString shown = description.isEmpty() ? pcmName : description + QStringLiteral(" (") + pcmName + QLatin1Char(')');
        inputs.push_back({deviceListName(shown), pcmName, captureOpens(pcmName)});
    }
    return inputs;
}

} // namespace solvenar::audio
