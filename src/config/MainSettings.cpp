/*
 * Fills the main settings from the settings store at start-up, each key with its own default. It
 * then corrects the window position, output folder and file format, and loads the six encoder
 * records from the same section. buildInputReport turns the recorder's input list into the device
 * string, the count of usable inputs and the report on unusable ones.
 */
#include "config/MainSettings.h"

#include "config/ConfigChoices.h"
#include "config/Conversions.h"
#include "platform/SettingsStore.h"
#include "platform/audio/AudioInputs.h"

#include <algorithm>

namespace solvenar {

using namespace conversions;

namespace {
const QLatin1String CrLf("\r\n");
}

void MainSettings::load(const SettingsSection &s, int currentTop, int currentLeft,
                        const QString &defaultOutputFolder)
{
    // The position keeps the window's own when the stored text is no number; a negative one is 0.
    MainTop = currentTop;
    readLong(s, QStringLiteral("MainTop"), currentTop, MainTop);
    MainTop = std::max(MainTop, 0);
    MainLeft = currentLeft;
    readLong(s, QStringLiteral("MainLeft"), currentLeft, MainLeft);
    MainLeft = std::max(MainLeft, 0);

    readInteger(s, QStringLiteral("Channel"), 44, Channel);
    readCheckState(s, QStringLiteral("TunesiftGrab"), 0, TunesiftGrab);
    readCheckState(s, QStringLiteral("TunesiftKill"), 0, TunesiftKill);
    readInteger(s, QStringLiteral("MinSongLength"), 45, MinSongLength);
    readInteger(s, QStringLiteral("MaxSongLength"), 0, MaxSongLength);
    readInteger(s, QStringLiteral("SongDelay"), 600, SongDelay);
    // An empty folder would put every song at the root of the file system.
    readText(s, QStringLiteral("FileDir"), defaultOutputFolder, FileDir);
    // A folder made only of blanks counts as empty too.
    if (FileDir.trimmed().isEmpty())
        FileDir = defaultOutputFolder;
    // The format is known by any letter case; one that is none of the six would record one format's
    // data under another's name, so the default stands in for it.
    QString format;
    readText(s, QStringLiteral("FileFormat"), configchoices::defaultFileFormat(), format);
    // A stored name in another letter case is known and replaced by its own spelling; an unknown
    // one leaves FileFormat at the default and keeps the stored text in UnknownFileFormat.
    const std::optional<QString> known = configchoices::knownFileFormat(format);
    FileFormat = known.value_or(configchoices::defaultFileFormat());
    UnknownFileFormat = known ? std::nullopt : std::optional<QString>(format);
    readBoolean(s, QStringLiteral("RadioOnAtExit"), false, RadioOnAtExit);
    readText(s, QStringLiteral("FilenameFormat"), QStringLiteral("%g\\%c - %t\\%a - %s"), FilenameFormat);
    readBoolean(s, QStringLiteral("SaveDuplicates"), true, SaveDuplicates);
    readBoolean(s, QStringLiteral("TaskBarMinimized"), true, TaskBarMinimized);
    readBoolean(s, QStringLiteral("Wholecut"), true, Wholecut);
    readInteger(s, QStringLiteral("InputDevice"), 0, InputDevice);
    readBoolean(s, QStringLiteral("AGCEnabled"), false, AGCEnabled);
    readInteger(s, QStringLiteral("AGCLowLevel"), -10, AGCLowLevel);
    readInteger(s, QStringLiteral("AGCHighLevel"), -40, AGCHighLevel);
    readInteger(s, QStringLiteral("AGCAttackTime"), 4, AGCAttackTime);
    readInteger(s, QStringLiteral("PortNum"), 0, PortNum);
    readBoolean(s, QStringLiteral("Cueslice"), true, Cueslice);
    readBoolean(s, QStringLiteral("CheckUpdatesAtStartup"), true, CheckUpdatesAtStartup);

    // Each encoder record reads its own keys from the same section.
    G726.load(s);
    MP3.load(s);
    Ogg.load(s);
    RAW.load(s);
    VOX.load(s);
    WAV.load(s);

    readBoolean(s, QStringLiteral("LegalAgreement"), false, LegalAgreement);
    // Reads "MainTop" raw with "-1" as default, so a missing key makes FirstRun true; a stored -1
    // does too, while text that is no number leaves it false.
    const auto top = toNumber(s.read(QStringLiteral("MainTop"), QStringLiteral("-1")));
    FirstRun = top && *top == -1.0;
    readCheckState(s, QStringLiteral("ChannelListing"), 1, ChannelListing);
    readCheckState(s, QStringLiteral("RecordLog"), 0, RecordLog);
    readCheckState(s, QStringLiteral("SolvenarNow"), 0, SolvenarNow);
}

InputReport buildInputReport(const std::vector<audio::AudioInput> &inputs, int inputDevice,
                             const std::function<void(const QString &)> &log)
{
    InputReport r;
    // "default" is a usable input of its own here, so every listed input counts.
    r.available = static_cast<int>(inputs.size());
    r.report = CrLf + QStringLiteral("The following sound cards are capable, but unavailable:") + CrLf + CrLf;
    // Numbers are indexes into the full list, so an unusable input leaves a gap: inputs A, B
    // (unusable), C give devices "A#0%C#2%", available 2 and B in the report.
    for (int i = 0; i < static_cast<int>(inputs.size()); ++i) {
        const audio::AudioInput &input = inputs[static_cast<size_t>(i)];
        const QString name = audio::deviceListName(input.name);
        // An unusable input is counted off and listed in the report; a usable one whose name
        // contains "Sound Mapper" in any case stays counted but is left out of the device list.
        if (!input.available) {
            --r.available;
            r.report += name + CrLf;
        } else if (!name.contains(QLatin1String("Sound Mapper"), Qt::CaseInsensitive)) {
            r.devices += name + QLatin1Char('#') + QString::number(i) + QLatin1Char('%');
        }
        // The configured input is named even when it is unusable; an inputDevice outside the list
        // leaves configuredName empty.
        if (i == inputDevice) {
            r.configuredName = name;
            // log may be an empty function, so it is called only when set.
            if (log)
                log(QStringLiteral("Using input device: ") + name);
        }
    }
    // Drops the line break after the last listed name so one blank line precedes "Configured to
    // use:"; with nothing listed it drops one of the header's two breaks.
    if (r.report.endsWith(CrLf))
        r.report.chop(2);
    r.report += CrLf + CrLf + QStringLiteral("Configured to use: ") + r.configuredName;
    return r;
}

} // namespace solvenar
