#pragma once

#include "config/EncoderOptions.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace solvenar {

class SettingsSection;
namespace audio {
struct AudioInput;
}

// The settings store's address of the main settings.
inline QString settingsApplication()
{
    return QStringLiteral("Halvering");
}
inline QString settingsSectionName(const QString &multiUnit)
{
    return QStringLiteral("Solvenar") + multiUnit;
}

// The main window's option fields and what start-up reads for its controls, window and state.
// Every field starts at its zero value; load() fills them from the store with their defaults.
// Integer fields hold 16-bit values, Long fields 32-bit values.
struct MainSettings
{
    // --- The main window's option fields.
    int MinSongLength = 0;
    int MaxSongLength = 0;
    int SongDelay = 0;
    QString FileDir;
    QString FileFormat; // always one of the six formats, under its own name
    QString FilenameFormat;
    bool RadioOnAtExit = false;
    bool SaveDuplicates = false;
    bool TaskBarMinimized = false;
    bool Wholecut = false;
    int InputDevice = 0;
    bool AGCEnabled = false;
    int AGCLowLevel = 0;
    int AGCHighLevel = 0;
    int AGCAttackTime = 0;
    bool Cueslice = false;
    bool CheckUpdatesAtStartup = false;
    int PortNum = 0; // the saved port; 0 = search at once
    QString Devices;
    QString MultiUnit;
    bool DebugMode = false;

    // --- Fields of the main window that no setting fills.
    QString Bitrate; // never assigned by the program
    QString Stereo;  // never assigned by the program
    QString FileFormatString;
    QString RadioID;
    int GrabMode = 0;

    // --- Read at start-up for the window, its controls and the shared state.
    int MainTop = 0;  // twips, never negative after load()
    int MainLeft = 0; // twips, never negative after load()
    int Channel = 0;  // the tuned channel to restore
    int TunesiftGrab = 0; // check-box states, 0 or 1
    int TunesiftKill = 0;
    bool LegalAgreement = false;
    bool FirstRun = false; // "MainTop" never saved yet
    int ChannelListing = 0;
    int RecordLog = 0;
    int SolvenarNow = 0;
    // The stored "FileFormat" when it was none of the six and the default format was taken instead.
    std::optional<QString> UnknownFileFormat;

    // --- The encoder option records.
    G726Options G726;
    MP3Options MP3;
    OggOptions Ogg;
    RAWOptions RAW;
    VOXOptions VOX;
    WAVOptions WAV;

    // Reads every main setting in start-up's order. The window's current position (twips) is the
    // default of "MainTop"/"MainLeft"; defaultOutputFolder stands for an empty or missing "FileDir".
    void load(const SettingsSection &settings, int currentTop, int currentLeft,
              const QString &defaultOutputFolder);
};

// The device list and the report on unusable inputs that start-up builds from the recorder's inputs.
struct InputReport
{
    int available = 0;      // usable inputs; start-up stops below 1
    QString devices;        // "<name>#<number>%" per usable input, in number order
    QString report;         // shown when no input is usable
    QString configuredName; // name of the input numbered InputDevice, empty when there is none
};

// log receives "Using input device: <name>" for the input numbered inputDevice.
InputReport buildInputReport(const std::vector<audio::AudioInput> &inputs, int inputDevice,
                             const std::function<void(const QString &)> &log);

} // namespace solvenar
