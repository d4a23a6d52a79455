/*
 * Offers an artist or song from a label or a listing cell for the grab and kill lists. A caption
 * becomes an Addition holding its shown text and its list-file entry. addToLists asks the user,
 * maps the main window's grab mode to one of four lists, appends the entry, reloads the
 * restrictions and mirrors the entry into an open list editor.
 */
#include "channels/GrabKillAddition.h"

#include "channels/RestrictionFile.h"
#include "channels/frmGrabKill.h"
#include "channels/frmRestrictList.h"
#include "config/MainWindow.h"
#include "platform/Paths.h"
#include "recorder/Restrictions.h"

namespace solvenar::grabkill {

std::optional<Addition> fromLabel(const QString &caption, bool song)
{
    if (caption.trimmed().isEmpty())
        return std::nullopt;
    return Addition{song, caption, restrictionfile::entryText(caption)};
}

std::optional<Addition> fromListingCell(int column, const QString &text)
{
    const QString trimmed = text.trimmed();
    // Only column 2 (artist) and column 3 (song) offer anything; other columns and blank cells
    // give nothing.
    if ((column != 2 && column != 3) || trimmed.isEmpty())
        return std::nullopt;
    return Addition{column == 3, trimmed, restrictionfile::entryText(trimmed)};
}

int listFor(int grabMode, bool song)
{
    if (grabMode != 1 && grabMode != 2)
        return -1;
    // Mode 1 picks a grab list (0 or 1) and mode 2 a kill list (2 or 3); the song adds 1. For
    // example, mode 2 with a song gives 3.
    return (grabMode == 2 ? 2 : 0) + (song ? 1 : 0);
}

int addToLists(MainWindow &main, QWidget *parent, const Addition &addition, frmRestrictList *openEditor,
               const std::function<void()> &answered)
{
    {
        frmGrabKill question(main, parent);
        question.setQuestion(addition.song ? QStringLiteral("Song") : QStringLiteral("Artist"), addition.shown);
        question.exec();
    }
    const int list = listFor(main.GrabMode(), addition.song);
    if (list < 0)
        return -1;
    // The callback runs only once a list was chosen, and before the file is written.
    if (answered)
        answered();
    // The data folder must exist before the entry is appended to the list file in it.
    paths::ensureDataFolder();
    restrictionfile::appendEntry(Restrictions::ListFilePath(main.MultiUnit()), list, addition.entry);
    // Reloads after the append, so the engine sees the new entry.
    main.LoadRestrictions();
    // The editor is updated only when the main window reports it as loaded.
    if (openEditor && main.IsLoaded(QStringLiteral("frmRestrictList")))
        openEditor->addEntry(list, addition.entry);
    return list;
}

} // namespace solvenar::grabkill
