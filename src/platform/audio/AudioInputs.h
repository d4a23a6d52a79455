#pragma once

#include <QString>

#include <vector>

namespace solvenar::audio {

// One recorder input: the text shown to the user, the ALSA PCM it captures from, and whether
// opening it for capture succeeded when the list was made.
struct AudioInput
{
    QString name;    // never contains "#" or "%", which separate the entries of the device list
    QString pcmName; // what snd_pcm_open takes
    bool available = false;
};

// The recorder's inputs, numbered by their place in the list: input 0 is ALSA's "default" PCM,
// the further inputs are the capture-capable PCMs that ALSA's device hints name.
std::vector<AudioInput> listAudioInputs();

// Whether the PCM opens for capture right now (opened without blocking, closed at once).
bool captureOpens(const QString &pcmName);

// The name made safe for the device list: "#" and "%" become "_".
QString deviceListName(const QString &name);

} // namespace solvenar::audio
