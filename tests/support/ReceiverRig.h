#pragma once

// A receiver link wired to the receiver emulator over a pseudo-terminal, in a fresh folder:
// <dir>/serial holds the COM<n> links (SOLVENAR_SERIAL_DIR), <dir>/data is the data folder
// (XDG_DATA_HOME). The link's waits run `factor` times faster than the program's: keep the factor
// low where the receiver must answer within a wait (a loaded machine answers late), raise it where
// a wait is meant to run out.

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

// A FastClock that can also write each sleep into the trace (" sleep <ms>"), between the lines of the
// frames sent and received, so that a test reads the pauses in their order without timing anything.
class RigClock final : public Clock
{
public:
    explicit RigClock(int factor) : m_inner(factor) {}
    QDateTime now() const override { return m_inner.now(); }
    qint64 elapsedMs() const override { return m_inner.elapsedMs(); }
    void sleep(int ms) override
    {
        if (traceSleeps && log)
            log->trace(QStringLiteral(" sleep %1").arg(ms));
        m_inner.sleep(ms);
    }
    bool traceSleeps = false;
    AppLog *log = nullptr;

private:
    FastClock m_inner;
};

class ReceiverRig
{
public:
    explicit ReceiverRig(int factor = 1) : clock(factor)
    {
        clock.log = &log;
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
    RigClock clock;
    AppState state;
    AppLog log{clock};
    std::unique_ptr<ReceiverLink> link;
    emulator::ReceiverEmulator receiver;
};

} // namespace solvenar::testing
