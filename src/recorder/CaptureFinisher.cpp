#include "recorder/CaptureFinisher.h"

#include "platform/AppLog.h"
#include "platform/FileOps.h"
#include "receiver/AppState.h"
#include "recorder/FileNaming.h"
#include "recorder/RecordingPorts.h"
#include "recorder/Restrictions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace solvenar {

namespace {

const QString Incomplete = QStringLiteral(" (Incomplete)");
const QString DuplicateReason = QStringLiteral(", duplicate song in output directory");
const QString NotSavedReason = QStringLiteral(", could not be saved");

// Why a song that is not whole is not kept with complete songs only.
QString CutShortReason(CaptureFault fault)
{
    switch (fault) {
    case CaptureFault::LateStart:
        return QStringLiteral(", beginning not recorded");
    case CaptureFault::AudioLost:
        return QStringLiteral(", audio was lost");
    default:
        return QStringLiteral(", could not be written");
    }
}

} // namespace

QString FormatMinSec(long long seconds)
{
    return QString::number(seconds / 60) + QLatin1Char(':')
           + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

CaptureFinisher::CaptureFinisher(AppState &state, CaptureSlots &captures, const RecordingSettings &settings,
                                 const Restrictions &lists, AppLog &log, RecordingView &view)
    : m_state(state), m_slots(captures), m_settings(settings), m_lists(lists), m_log(log), m_view(view),
      m_pendingEvents([] { QCoreApplication::processEvents(); })
{
}

void CaptureFinisher::DeleteCapture(int f)
{
    // A slot that was never named has no capture file; nothing outside the output folder is touched.
    const QString capture = naming::CaptureFileName(m_slots.CaptureSlot[static_cast<size_t>(f)], f);
    if (!capture.isEmpty())
        QFile::remove(capture);
}

void CaptureFinisher::LogOutcome(bool kept, int f, const QString &suffix, long long seconds, const QString &tail)
{
    const CaptureRecord &slot = m_slots.CaptureSlot[static_cast<size_t>(f)];
    m_log.doLog((kept ? QStringLiteral("Recorded: Channel ") : QStringLiteral("Not Recorded: Channel "))
                + QString::number(m_state.CurrentChannel) + QStringLiteral("  \"") + slot.Artist
                + QStringLiteral(" - ") + slot.Song + suffix + QStringLiteral("\"  Song length: ")
                + FormatMinSec(seconds) + tail);
}

QString CaptureFinisher::SaveCapture(int f, const QString &suffix)
{
    CaptureRecord &slot = m_slots.CaptureSlot[static_cast<size_t>(f)];
    const QString capture = naming::CaptureFileName(slot, f);
    if (capture.isEmpty())
        return NotSavedReason;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString target = naming::FinalName(slot, suffix);
        const fileops::RenameResult result = fileops::RenameNoReplace(capture, target);
        if (result == fileops::RenameResult::Done)
            return QString();
        if (result == fileops::RenameResult::Failed)
            break;
        // The name was taken after the duplicate test (or is a dangling link): count on.
        if (!m_settings.SaveDuplicates())
            return DuplicateReason;
        naming::CountUp(slot);
        naming::FreeName(slot, suffix);
    }
    return NotSavedReason;
}

void CaptureFinisher::Finish(int f)
{
    if (f != 0 && f != 1)
        return;
    AppState &st = m_state;
    CaptureRecord &slot = m_slots.CaptureSlot[static_cast<size_t>(f)];

    if (!st.StopPending && (!st.RecordOn1 || !st.RecordOn2)) {
        DeleteCapture(f);
        return;
    }

    m_pendingEvents();

    if (!st.StopPending) {
        m_view.setLblRecordingCaption(QStringLiteral("Recording"));
        m_view.TraySetTip(QStringLiteral("Solvenar: ") + m_view.lblRecordingCaption() + QStringLiteral("\r\n")
                          + st.CurrentArtist + QStringLiteral(" - ") + st.CurrentSong);
        m_view.setLblClockVisible(true);
    }

    // A mid-song start leaves its capture running and marked incomplete until the next song change.
    if (!(st.StartedMidSong && !st.StopPending)) {
        bool keep = true;
        // A capture cut short (a failed write, a lost input, audio lost on the way, a start after
        // the song's) is incomplete like a song joined late.
        const bool cutShort = isCutShort(slot.Fault);
        const QString suffix = st.CurrentIncomplete || cutShort ? Incomplete : QString();
        const bool judged = !(st.WaitingForNextSong && !st.StopPending);

        if (judged) {
            const long long seconds = slot.Length / 1000;
            if (slot.Fault == CaptureFault::NoFile) {
                keep = false;
                LogOutcome(false, f, suffix, seconds, NotSavedReason);
            } else if (cutShort && m_settings.CheckWholecut()) {
                keep = false;
                LogOutcome(false, f, suffix, seconds, CutShortReason(slot.Fault));
            }
            // A song that was not written is not judged by its length: both length rules run otherwise.
            const bool lengthJudged = keep;
            if (lengthJudged && seconds < m_settings.MinSongLength()) {
                keep = false;
                ++st.TooShort;
                LogOutcome(false, f, suffix, seconds,
                           QStringLiteral(", Minimum length: ") + FormatMinSec(m_settings.MinSongLength()));
            }
            if (lengthJudged && m_settings.MaxSongLength() > 0 && seconds > m_settings.MaxSongLength()) {
                keep = false;
                ++st.TooLong;
                LogOutcome(false, f, suffix, seconds,
                           QStringLiteral(", Maximum length: ") + FormatMinSec(m_settings.MaxSongLength()));
            }
            // The lists judge the song that just ended: the last artist and title seen before this cut.
            if (keep && m_settings.CheckGrab() && !m_lists.IsInGrabList(st.LastArtist, st.LastSong)) {
                keep = false;
                ++st.Restricted;
                LogOutcome(false, f, suffix, seconds, QStringLiteral(", not found in the grab list"));
            }
            if (keep && m_settings.CheckKill() && m_lists.IsInKillList(st.LastArtist, st.LastSong)) {
                keep = false;
                ++st.Restricted;
                LogOutcome(false, f, suffix, seconds, QStringLiteral(", found in the kill list"));
            }
            if (keep) {
                if (!m_settings.SaveDuplicates() && QFileInfo::exists(naming::FinalName(slot, suffix))) {
                    keep = false;
                    LogOutcome(false, f, suffix, seconds, DuplicateReason);
                } else {
                    // Without duplicates saved only a capture file's name is counted past.
                    naming::FreeName(slot, suffix);
                }
            }
            if (keep) {
                const QString failure = SaveCapture(f, suffix);
                if (failure.isEmpty()) {
                    ++st.Recorded;
                    LogOutcome(true, f, suffix, seconds, QLatin1Char(' ') + slot.Format);
                } else {
                    LogOutcome(false, f, suffix, seconds, failure);
                    if (failure == DuplicateReason)
                        DeleteCapture(f);
                }
            } else {
                DeleteCapture(f);
            }
        }

        m_pendingEvents();

        if (!judged)
            DeleteCapture(f);
        st.CurrentIncomplete = false;
    }

    if (st.StopPending) {
        st.SongStartSeen = false;
        st.StopPending = false;
    }
    st.WaitingForNextSong = false;
    st.StartedMidSong = false;
}

} // namespace solvenar
