#pragma once

// A receiver link wired to the receiver emulator over a pseudo-terminal, in a fresh folder:
// <dir>/serial holds the COM<n> links (SOLVENAR_SERIAL_DIR), <dir>/data is the data folder
// (XDG_DATA_HOME). The link's waits run `factor` times faster than the program's.

#include "emulator/ReceiverEmulator.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "receiver/ReceiverLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace solvenar::testing {

class ReceiverRig
{
public:
    explicit ReceiverRig(int factor = 10) : clock(factor)
    {
        QDir().mkpath(serialDir());
        QDir().mkpath(dataHome());
        qputenv("SOLVENAR_SERIAL_DIR", QFile::encodeName(serialDir()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
        link = std::make_unique<ReceiverLink>(state, log, clock);
    }
    ~ReceiverRig()
    {
        link.reset();
        receiver.stop();
    }

    QString serialDir() const { return dir.path() + QStringLiteral("/serial"); }
    QString dataHome() const { return dir.path() + QStringLiteral("/data"); }

    // Starts the emulator on COM<com> and opens the link's port there.
    bool connect(int com = 1)
    {
        if (!receiver.start(serialDir(), com))
            return false;
        link->setPcrCOMPort(com);
        link->setPcrPortOpen(true);
        return link->pcrPortOpen();
    }

    // The commands the emulator received, as bytes.
    QList<QByteArray> sent() const
    {
        QList<QByteArray> out;
        for (const auto &f : receiver.receivedFrames())
            out.append(f.bytes);
        return out;
    }

    // The trace file's lines without their time stamps (each keeps its leading blank).
    QStringList traceLines() const
    {
        QFile file(log.tracePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.mid(line.indexOf(QLatin1Char(' ')));
        return lines;
    }

    QTemporaryDir dir;
    FastClock clock;
    AppState state;
    AppLog log{clock};
    std::unique_ptr<ReceiverLink> link;
    emulator::ReceiverEmulator receiver;
};

} // namespace solvenar::testing
