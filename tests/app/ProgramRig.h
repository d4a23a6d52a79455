#pragma once

// Shared by the whole-program tests: the program's folders in one fresh folder, the settings seeded
// as a configured user's would be, the log read back without its time stamps, and the receiver
// emulator's frames named by their command.

#include "emulator/ReceiverEmulator.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>

namespace solvenar::test {

// The settings of a user who has accepted the agreement, done the first-run configuration and
// records WAV into the rig's folder.
inline QList<std::pair<QString, QString>> configuredUser(const QString &outFolder)
{
    return {{QStringLiteral("LegalAgreement"), QStringLiteral("True")},
            {QStringLiteral("MainTop"), QStringLiteral("1500")},
            {QStringLiteral("MainLeft"), QStringLiteral("1500")},
            {QStringLiteral("CheckUpdatesAtStartup"), QStringLiteral("False")},
            {QStringLiteral("FileFormat"), QStringLiteral("WAV")},
            {QStringLiteral("FileDir"), outFolder},
            {QStringLiteral("FilenameFormat"), QStringLiteral("%a - %s")},
            {QStringLiteral("MinSongLength"), QStringLiteral("2")},
            {QStringLiteral("SongDelay"), QStringLiteral("0")},
            {QStringLiteral("Channel"), QStringLiteral("20")},
            {QStringLiteral("ChannelListing"), QStringLiteral("0")}};
}

// A whole line-up (enough channels that the program keeps it), with the stored channel 20 in it.
inline QList<emulator::Channel> lineup()
{
    QList<emulator::Channel> channels;
    for (int n = 1; n <= 12; ++n)
        channels.append({n, QStringLiteral("Station %1").arg(n), n == 1 ? QString() : QStringLiteral("Genre %1").arg(n),
                         QStringLiteral("Artist %1").arg(n), QStringLiteral("Title %1").arg(n)});
    channels.append({20, QStringLiteral("Radio Twenty"), QStringLiteral("Rock"), QStringLiteral("Intro"),
                     QStringLiteral("Song")});
    return channels;
}

// The log file's messages, without their time stamps.
inline QStringList logMessages(const QString &logFile)
{
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression stamp(QStringLiteral("^\\S+ \\d{1,2}, \\d{4} \\d\\d:\\d\\d:\\d\\d "));
    QStringList out;
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (QString line : lines)
        out << line.remove(stamp);
    return out;
}

// A frame the program sent, by its command: "power on", "power off", "radio id", "signal",
// "tune <n>", "mute", "unmute", "enumerate <n>", "info <n>"; "other" for the power-on's extra frames.
inline QString commandName(const QByteArray &frame)
{
    if (frame.size() < 5)
        return QStringLiteral("other");
    const auto byte = [&](int i) { return i < frame.size() ? static_cast<unsigned char>(frame[i]) : 0u; };
    switch (byte(4)) {
    case 0x00:
        return QStringLiteral("power on");
    case 0x01:
        return QStringLiteral("power off");
    case 0x31:
        return QStringLiteral("radio id");
    case 0x43:
        return QStringLiteral("signal");
    case 0x10:
        return QStringLiteral("tune %1").arg(byte(6));
    case 0x13:
        return byte(5) ? QStringLiteral("mute") : QStringLiteral("unmute");
    case 0x25:
        return (byte(5) == 0x09 ? QStringLiteral("enumerate %1") : QStringLiteral("info %1")).arg(byte(6));
    default:
        return QStringLiteral("other");
    }
}

inline QStringList commandNames(const emulator::ReceiverEmulator &receiver)
{
    QStringList names;
    for (const auto &frame : receiver.receivedFrames()) {
        const QString name = commandName(frame.bytes);
        if (name != QStringLiteral("other"))
            names << name;
    }
    return names;
}

// What the program sent from its first mute on: the close's own frames (a guide request sent just
// before the close began is no part of it).
inline QStringList closingCommands(const emulator::ReceiverEmulator &receiver)
{
    const QStringList names = commandNames(receiver);
    const qsizetype mute = names.indexOf(QStringLiteral("mute"));
    return mute < 0 ? names.mid(names.size()) : names.mid(mute);
}

} // namespace solvenar::test
