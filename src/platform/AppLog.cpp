/*
 * Keeps the application log, a file reopened and appended to for each line, and an optional trace
 * file held open on a raw descriptor. doLog stamps each message with the injected clock and
 * reports it through lineLogged. debugPrint sends one message to both files, and it reaches the
 * trace only between openTrace and closeTrace. The Trace record owns the descriptor, so destroying
 * AppLog closes a trace that is still open.
 */
#include "platform/AppLog.h"

#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <QFile>
#include <QLocale>

#include <fcntl.h>
#include <unistd.h>

namespace solvenar {

struct AppLog::Trace
{
    // -1 while no trace is open; every trace call tests it first.
    int fd = -1;
    // Keeps the last opened name after closeTrace, so tracePath still reports it.
    QString path;
    ~Trace()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

AppLog::AppLog(Clock &clock, QObject *parent) : QObject(parent), m_clock(clock), m_trace(std::make_unique<Trace>()) {}

AppLog::~AppLog() = default;

QString AppLog::logFilePath() const
{
    return paths::dataFolder() + QStringLiteral("/Solvenar") + m_multiUnit + QStringLiteral(".log");
}

QString AppLog::logStamp(const QDateTime &time)
{
    return QLocale().toString(time, QStringLiteral("MMM d, yyyy HH:mm:ss "));
}

QString AppLog::traceStamp(const QTime &time)
{
    // The seconds rounded once to single precision: the milliseconds of a day do not all fit a float.
    const auto seconds = static_cast<float>(time.msecsSinceStartOfDay() / 1000.0);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // For 12:34:56.789 the seconds are 45296.789, shown with seven significant digits as 45296.79.
    // The locale picks the decimal mark, and the thousands mark is dropped.
    return locale.toString(seconds, 'g', 7);
}

void AppLog::doLog(const QString &message)
{
    paths::ensureDataFolder();
    QFile file(logFilePath());
    // Only the exact text "Clear" empties the file; it is reported to lineLogged unstamped.
    if (message == QLatin1String("Clear")) {
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.close();
        emit lineLogged(message);
        return;
    }
    const QString line = logStamp(m_clock.now()) + message;
    fileops::AppendLines(file.fileName(), (line + QStringLiteral("\r\n")).toUtf8());
    emit lineLogged(line);
}

void AppLog::debugPrint(const QString &message)
{
    if (!m_debugMode)
        return;
    doLog(QStringLiteral("Debug: ") + message);
    trace(QLatin1Char(' ') + message);
}

void AppLog::openTrace()
{
    if (m_trace->fd >= 0)
        return;
    paths::ensureDataFolder();
    // The name has minute precision, so a second trace opened within the same minute truncates the
    // first.
    const QString path = paths::dataFolder() + QStringLiteral("/Solvenar")
                         + m_clock.now().toString(QStringLiteral("yyyy-MM-dd_HHmm")) + QStringLiteral(".txt");
    const QByteArray native = QFile::encodeName(path);
    // Created readable and writable by the owner only. A failed open leaves no trace open and
    // keeps the previous path.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        m_trace->fd = fd;
        m_trace->path = path;
    }
}

void AppLog::closeTrace()
{
    if (m_trace->fd >= 0) {
        ::close(m_trace->fd);
        m_trace->fd = -1;
    }
}

bool AppLog::traceOpen() const
{
    return m_trace->fd >= 0;
}

QString AppLog::tracePath() const
{
    return m_trace->path;
}

void AppLog::trace(const QString &text)
{
    if (m_trace->fd < 0)
        return;
    const QByteArray bytes = (traceStamp(m_clock.now().time()) + text + QStringLiteral("\r\n")).toUtf8();
    // Unbuffered: every line is on disk when the call returns. A failed write is ignored.
    qsizetype done = 0;
    // write may take fewer bytes than asked, so the loop resumes at the remainder; a zero or
    // failed result leaves the line short.
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_trace->fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
}

} // namespace solvenar
