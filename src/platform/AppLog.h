#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace solvenar {

class Clock;

// The application log: one text file per unit in the data folder, "Solvenar<unit>.log", one line per
// event stamped "mmm d, yyyy hh:nn:ss ", opened and closed for every line so that it is always on disk.
// In debug mode a trace file of the serial traffic stays open from start-up to the final close.
class AppLog : public QObject
{
    Q_OBJECT
public:
    explicit AppLog(Clock &clock, QObject *parent = nullptr);
    ~AppLog() override;

    void setMultiUnit(const QString &unit) { m_multiUnit = unit; }
    QString multiUnit() const { return m_multiUnit; }
    QString logFilePath() const;

    // Writes one stamped line; the message "Clear" (exactly) empties the log instead.
    // Never fails visibly: the line reaches lineLogged() even when the file cannot be written.
    void doLog(const QString &message);

    bool debugMode() const { return m_debugMode; }
    void setDebugMode(bool on) { m_debugMode = on; }
    // In debug mode: "Debug: " + message to the log, and message to the trace file.
    void debugPrint(const QString &message);

    // Opens the trace file "Solvenar<yyyy-mm-dd_hhnn>.txt" in the data folder (truncating one of the
    // same name, never following a link planted under that name). Does nothing when one is open.
    void openTrace();
    void closeTrace();
    bool traceOpen() const;
    QString tracePath() const;
    // Writes the seconds since midnight (single precision), then `text`, then CR LF, when the trace is open.
    void trace(const QString &text);

    // The trace stamp: seconds since midnight as a single-precision number, up to seven digits.
    static QString traceStamp(const QTime &time);
    // The log stamp, with its trailing blank.
    static QString logStamp(const QDateTime &time);

signals:
    // Every line written, stamp included, or "Clear" when the log was emptied.
    void lineLogged(const QString &line);

private:
    Clock &m_clock;
    QString m_multiUnit;
    bool m_debugMode = false;
    struct Trace;
    std::unique_ptr<Trace> m_trace;
};

} // namespace solvenar
