#include "config/SettingsMigration.h"

#include "config/Conversions.h"
#include "config/MainSettings.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace solvenar {

namespace {

// The older release read numbered families in text order: 1, 10, 2, ..., 9 and 1, 10, 11, 12, 2, ..., 9.
void addFamily(QStringList &keys, const QString &stem, int count)
{
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names << stem + QString::number(n);
    std::sort(names.begin(), names.end());
    keys << names;
}

QStringList buildKeys()
{
    QStringList keys{
        QStringLiteral("AdsVisible"), QStringLiteral("BigFormHeight"), QStringLiteral("BigFormLeft"),
        QStringLiteral("BigFormTop"), QStringLiteral("BigFormWidth"), QStringLiteral("BitRate"),
        QStringLiteral("Channel"), QStringLiteral("ChannelHeight"), QStringLiteral("ChannelLeft"),
        QStringLiteral("ChannelTop"), QStringLiteral("ConfigLeft"), QStringLiteral("ConfigTop"),
        QStringLiteral("DateSelectLeft"), QStringLiteral("DateSelectTop"), QStringLiteral("FileDir"),
        QStringLiteral("FileFormat"), QStringLiteral("FilenameFormat"), QStringLiteral("InputDevice"),
        QStringLiteral("LegalAgreement"), QStringLiteral("LogHeight"), QStringLiteral("LogLeft"),
        QStringLiteral("LogTop"), QStringLiteral("LogWidth"), QStringLiteral("MainLeft"),
        QStringLiteral("MainTop"), QStringLiteral("TunesiftGrab"), QStringLiteral("TunesiftKill"),
        QStringLiteral("MaxSongLength"), QStringLiteral("MinSongLength"), QStringLiteral("Wholecut"),
        QStringLiteral("PortNum"),
    };
    addFamily(keys, QStringLiteral("Preset"), 12);
    keys << QStringLiteral("PresetLeft") << QStringLiteral("PresetTop") << QStringLiteral("RestrictListLeft")
         << QStringLiteral("RestrictListTop") << QStringLiteral("SaveDuplicates");
    for (const char *stem : {"ScheduleChannel", "ScheduleDuration", "ScheduleEnabled"})
        addFamily(keys, QLatin1String(stem), 10);
    keys << QStringLiteral("ScheduleLeft");
    for (const char *stem : {"ScheduleMatchGrab", "ScheduleMatchKill", "ScheduleWholecut", "ScheduleRestrict",
                             "ScheduleStartDate"})
        addFamily(keys, QLatin1String(stem), 10);
    keys << QStringLiteral("ScheduleTop") << QStringLiteral("SongDelay") << QStringLiteral("Stereo")
         << QStringLiteral("TaskBarMinimized") << QStringLiteral("UseRestrictions");
    return keys;
}

// A complete copy or none: Qt copies into a temporary file beside the target and renames it to the
// target's name only while that name is free.
bool copyNotReplacing(const QString &from, const QString &to)
{
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
        return false;
    return QFile::copy(from, to);
}

// An older store that is there but cannot be read reads as if it held nothing, yet a failed read of
// the marker starts the move like any marker other than -1.
bool unreadable(const SettingsStore &store, const QString &application, const QString &section)
{
    const QString path = store.filePath(application, section);
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    QFile file(path);
    return !info.isFile() || !file.open(QIODevice::ReadOnly);
}

void moveDataFiles()
{
    const QString older = paths::olderDataFolder();
    if (older.isEmpty())
        return;
    const QDir olderDir(older);
    if (!olderDir.exists())
        return;
    // The data folder usually does not exist yet at the first start of this release.
    paths::ensureDataFolder();
    const QString data = paths::dataFolder();
    // Plain files only: hidden files, devices and folders stay, and keep the older folder.
    const QStringList names = olderDir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString from = olderDir.filePath(name);
        // The user's own file of that name wins; the older one stays, and so does its folder.
        if (copyNotReplacing(from, data + QLatin1Char('/') + name))
            QFile::remove(from);
    }
    QDir().rmdir(older);
}

} // namespace

QString olderSettingsApplication()
{
    return QStringLiteral("Ketterby");
}

const QStringList &migratedKeys()
{
    static const QStringList keys = buildKeys();
    return keys;
}

QString unreadableOlderSettingsKey()
{
    return QStringLiteral("UnreadableOlderSettings");
}

QString TransferSettings(SettingsStore &store)
{
    const QString oldApp = olderSettingsApplication();
    const QString newApp = settingsApplication();
    // Both releases kept their settings in the section of the unit without a suffix.
    const QString section = settingsSectionName(QString());
    const std::optional<double> marker =
        conversions::toNumber(store.read(oldApp, section, QStringLiteral("MainTop"), QStringLiteral("-1")));
    const bool cannotRead = unreadable(store, oldApp, section);
    const QString olderFile = store.filePath(oldApp, section);
    // An older store that could not be read is tried and told once; one that can be read again makes
    // a later failure news again.
    const std::optional<QString> noted = store.value(newApp, section, unreadableOlderSettingsKey());
    if (cannotRead && noted == olderFile)
        return {};
    if (!cannotRead && noted)
        store.remove(newApp, section, unreadableOlderSettingsKey());
    if (marker && *marker == -1.0 && !cannotRead)
        return {};

    moveDataFiles();

    const QStringList &keys = migratedKeys();
    std::vector<bool> written(static_cast<size_t>(keys.size()), true);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString value = store.read(oldApp, section, keys[i], QString());
        if (!value.isEmpty())
            written[static_cast<size_t>(i)] = store.write(newApp, section, keys[i], value);
    }
    // A key whose write failed stays at the older place, so a later start moves it again.
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (written[static_cast<size_t>(i)])
            store.remove(oldApp, section, keys[i]);

    if (!cannotRead)
        return {};
    store.write(newApp, section, unreadableOlderSettingsKey(), olderFile);
    return QStringLiteral("Could not read the older settings file ") + olderFile
           + QStringLiteral("; its settings were not moved");
}

} // namespace solvenar
