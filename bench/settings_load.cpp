// What start-up's reads of the settings store cost with a normal settings file and with a 50 MB one
// (a million extra keys, or one value of 50 MB), and what a write costs then.
// Usage: settings_load [normal|many-keys|long-value] (all three when none is named).
#include "BenchUsage.h"

#include "config/MainSettings.h"
#include "platform/SettingsStore.h"
#include "recorder/ScheduleFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace solvenar;

namespace {

// 50 × 1024 × 1024 = 52428800 bytes.
constexpr qint64 LargeBytes = 50LL * 1024 * 1024;

const QByteArray &normalKeys()
{
    // Appended after the padding in every kind, so the keys that start-up reads exist even in the
    // large files.
    static const QByteArray keys = "MainTop=1200\nMainLeft=2400\nChannel=20\nMinSongLength=45\nSongDelay=600\n"
                                   "FileDir=/home/user/Music/\nFileFormat=OGG\nFilenameFormat=%g\\%c - %t\\%a - %s\n"
                                   "LegalAgreement=True\nChannelListing=1\nRecordLog=1\nPreset1=20 - Twenties\n"
                                   "ScheduleEnabled1=True\nScheduleChannel1=20\nLogTop=1500\nLogLeft=3000\n";
    return keys;
}

// The file is written in pieces, so that making it does not raise the measured process's memory.
void writeSettings(const QString &path, const QString &kind)
{
    // Open failure returns silently; run makes the folder first so this does not happen.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write("[Solvenar]\n");
    if (kind == QLatin1String("many-keys")) {
        QByteArray chunk;
        qint64 written = 0;
        // The loop ends once 50 MiB has been flushed; lines such as "Leftover123456=…" run to
        // about 52 bytes, so roughly a million keys.
        for (int n = 0; written < LargeBytes; ++n) {
            chunk += "Leftover" + QByteArray::number(n) + "=some value a damaged file might hold\n";
            // Flushing whenever the chunk passes 1 MiB keeps no more than about a MiB of it in
            // memory.
            if (chunk.size() > (1 << 20)) {
                written += file.write(chunk);
                chunk.clear();
            }
        }
        file.write(chunk);
    } else if (kind == QLatin1String("long-value")) {
        // Fifty pieces of 1 MiB make one value of 52428800 bytes on a single line.
        file.write("Notes=");
        const QByteArray piece(1 << 20, 'x');
        for (qint64 written = 0; written < LargeBytes; written += piece.size())
            file.write(piece);
        file.write("\n");
    }
    // For "normal", the file is just the section header and these keys.
    file.write(normalKeys());
}

// Every key start-up reads: the main settings, the schedule, the presets and the windows' positions.
int startUpReads(const SettingsSection &settings)
{
    MainSettings options;
    // Loads the main options the way start-up does, with zero window offsets and a default music
    // folder.
    options.load(settings, 0, 0, QStringLiteral("/home/user/Music/"));
    int found = 0;
    for (int n = 1; n <= 10; ++n)
        found += schedule::readStoredEntry(settings, n).any() ? 1 : 0;
    for (int n = 1; n <= 12; ++n)
        found += settings.value(QStringLiteral("Preset%1").arg(n)) ? 1 : 0;
    for (const char *key : {"ChannelTop", "ChannelLeft", "ChannelHeight", "LogTop", "LogLeft", "LogHeight", "LogWidth",
                            "BigFormTop", "BigFormLeft", "BigFormHeight", "BigFormWidth", "UpdateServer"})
        found += settings.value(QLatin1String(key)) ? 1 : 0;
    // Adding Channel ties the result to what the load read, so 0 means nothing start-up needs was
    // found.
    return found + options.Channel;
}

void run(const QString &kind)
{
    QTemporaryDir folder;
    SettingsStore store(folder.path());
    // The path of the default section's file; its folder must exist before the file is written.
    const QString path = store.filePath(settingsApplication(), settingsSectionName(QString()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeSettings(path, kind);
    // Opened only after the file is in place, so it sees the large content.
    SettingsSection settings(store, settingsApplication(), settingsSectionName(QString()));
    const QByteArray name = kind.toUtf8();

    {
        // Each Step resets the peak, so the growth reported is what these reads alone added.
        bench::Step step;
        const int found = startUpReads(settings);
        std::printf("settings_%s_file_mib: %.1f\n", name.constData(), double(QFileInfo(path).size()) / (1 << 20));
        std::printf("settings_%s_startup_reads_ms: %lld\n", name.constData(), step.wallMs());
        std::printf("settings_%s_startup_reads_peak_growth_kib: %ld\n", name.constData(), step.peakGrowthKiB());
        if (found == 0)
            std::printf("settings_%s_keys_missing\n", name.constData());
    }
    {
        bench::Step step;
        // One write into the large file, timed on its own.
        settings.write(QStringLiteral("MainTop"), QStringLiteral("1215"));
        std::printf("settings_%s_one_write_ms: %lld\n", name.constData(), step.wallMs());
    }
    {
        bench::Step step;
        // The same reads again, showing whether the write changed their cost.
        startUpReads(settings);
        std::printf("settings_%s_reads_after_write_ms: %lld\n", name.constData(), step.wallMs());
    }
    std::printf("settings_%s_resident_after_kib: %ld\n", name.constData(), bench::statusKiB("VmRSS"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A kind named on the command line runs alone; otherwise all three run in turn, each in its
    // own temporary folder.
    const QStringList kinds =
        bench::cases(argc, argv, {QStringLiteral("normal"), QStringLiteral("many-keys"), QStringLiteral("long-value")});
    for (const QString &kind : kinds)
        run(kind);
    return 0;
}
