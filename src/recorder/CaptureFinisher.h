#pragma once

#include "recorder/CaptureRecord.h"

#include <QString>

#include <functional>

namespace solvenar {

struct AppState;
class AppLog;
class Restrictions;
class RecordingSettings;
class RecordingView;

// "m:ss": whole minutes without leading zeros, then two-digit seconds.
QString FormatMinSec(long long seconds);

// Decides about the capture that a cut has just ended: deleted while nobody records, otherwise
// judged by the recording rules, given its final name or deleted, counted and logged; and moves the
// recording flags on after a Record or Stop.
class CaptureFinisher
{
public:
    CaptureFinisher(AppState &state, CaptureSlots &captures, const RecordingSettings &settings,
                    const Restrictions &lists, AppLog &log, RecordingView &view);

    // Pending window events are let run at two points; the default runs Qt's.
    void setPendingEvents(std::function<void()> run) { m_pendingEvents = std::move(run); }

    void Finish(int f);

private:
    void LogOutcome(bool kept, int f, const QString &suffix, long long seconds, const QString &tail);
    void DeleteCapture(int f);
    // The rename that never replaces a file; a name taken meanwhile is counted on again (or, with
    // duplicates not saved, drops the song). Returns the reason of a failure, empty on success.
    QString SaveCapture(int f, const QString &suffix);

    AppState &m_state;
    CaptureSlots &m_slots;
    const RecordingSettings &m_settings;
    const Restrictions &m_lists;
    AppLog &m_log;
    RecordingView &m_view;
    std::function<void()> m_pendingEvents;
};

} // namespace solvenar
