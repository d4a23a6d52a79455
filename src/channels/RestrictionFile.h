#pragma once

#include "recorder/Restrictions.h"

#include <QString>

namespace solvenar::restrictionfile {

// A text from the receiver or the user as one list line: an embedded line break would start a line
// of its own (and so add an entry nobody asked for), so CR and LF become blanks; then blanks around
// the text are removed.
QString entryText(const QString &text);

// Writes the four lists whole, list 0 to 3, each in its order, one line per entry (the list digit,
// the text, CR LF), skipping an entry equal to the one just before it in its list without regard to
// case. The file is written under a temporary name and renamed over the old one, so that a failure
// leaves the old file whole; it then returns false and says why in `error`.
bool writeLists(const QString &filePath, const Restrictions::Lists &lists, QString *error = nullptr);

// Appends one entry of list 0 to 3 at the end of the file, creating it (and the data folder) when
// missing. False when the line could not be written.
bool appendEntry(const QString &filePath, int list, const QString &text);

} // namespace solvenar::restrictionfile
