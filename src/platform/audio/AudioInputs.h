#pragma once

#include <QString>

#include <functional>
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

// One capture device of a sound card, as the card's driver names it.
struct CardCapture
{
    QString cardId;   // the card's stable id ("PCH", "U0x46d0x825")
    QString cardName; // the card's name ("HDA Intel PCH")
    int device = 0;
    QString deviceName; // the device's name on the card ("ALC892 Analog")
};

// The capture devices of the sound cards present, card by card in ALSA's order.
std::vector<CardCapture> cardCaptures();

// What a user can record from, numbered by place: input 0 is ALSA's "default" PCM; then each capture
// device of each card, named "<card>: <device>" and opened as "hw:CARD=<id>,DEV=<n>"; last the sound
// server's own device ("pulse"), named `soundServer`, unless that is empty (no server runs). ALSA's other PCMs (rate converters, up-
// and down-mixers, JACK, OSS and the like) are plugins in front of these, and are not offered.
// `opens` says whether a PCM can be opened for capture now (the availability flag).
std::vector<AudioInput> inputsFrom(const std::vector<CardCapture> &cards, const QString &soundServer,
                                   const std::function<bool(const QString &pcmName)> &opens);

// The inputs of this computer, as inputsFrom() lists them from the cards present and the ALSA
// configuration in force ($ALSA_CONFIG_PATH, ~/.asoundrc): the sound server's device is listed when
// the configuration defines "pulse" and a server answers there.
std::vector<AudioInput> listAudioInputs();

// Whether the PCM opens for capture right now (opened without blocking, closed at once).
bool captureOpens(const QString &pcmName);

// The name made safe for the device list: "#" and "%" become "_".
QString deviceListName(const QString &name);

} // namespace solvenar::audio
