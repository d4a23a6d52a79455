#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace solvenar {

class MainWindow;
class frmRestrictList;

// An artist or a song offered for the grab and kill lists.
struct Addition
{
    bool song = false;  // the song rather than the artist
    QString shown;      // as the question shows it
    QString entry;      // as the list line holds it
};

namespace grabkill {

// What a double-click on the main window's artist or song label offers: nothing for a caption
// that is empty after trimming.
std::optional<Addition> fromLabel(const QString &caption, bool song);
// What a double-click on an artist (column 2) or song (column 3) cell of the listing offers.
std::optional<Addition> fromListingCell(int column, const QString &text);

// The list an answer puts an entry on: 0 grab artist, 1 grab song, 2 kill artist, 3 kill song;
// -1 for no answer.
int listFor(int grabMode, bool song);

// Asks (modal over parent) which list the text goes on; on Grab or Kill runs `answered`, appends
// the entry to the unit's list file, has the recording engine read the lists again and shows the
// entry in the list editor when one is open. Returns the list added to, or -1.
int addToLists(MainWindow &main, QWidget *parent, const Addition &addition, frmRestrictList *openEditor,
               const std::function<void()> &answered = {});

} // namespace grabkill
} // namespace solvenar
