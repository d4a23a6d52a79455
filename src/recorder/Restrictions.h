#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace solvenar {

// The grab and kill lists as read from the list file "Restriction<unit>.txt" in the data folder:
// lines of a list digit (0 grab artist, 1 grab song, 2 kill artist, 3 kill song) and the text to match.
class Restrictions
{
public:
    static constexpr int ListCount = 4;
    static constexpr int MaxEntries = 1000;

    // The list file of a unit.
    static QString ListFilePath(const QString &multiUnit);

    // Reloads the four lists from the unit's list file (creating the data folder when it is missing).
    void LoadRestrictions(const QString &multiUnit);
    // Reloads the four lists from the given file; a missing or unreadable file leaves them empty
    // (or with what was read up to the failure).
    void LoadFrom(const QString &filePath);

    using Lists = std::array<QStringList, ListCount>;
    // The four lists of a list file, in file order, each cut at maxEntries (further lines of a full
    // list are ignored). The file is UTF-8 (a line that is not is read in the 8-bit code page of an
    // older release); a line ends in CR LF, LF or a lone CR. A line whose first character is
    // "0" to "3" is an entry of that list, its text the rest of the line, untrimmed; every other
    // line is ignored. A missing or unreadable file gives empty lists.
    static Lists ReadFile(const QString &filePath, int maxEntries);

    // The artist matches an entry of list 0, or the song one of list 1.
    bool IsInGrabList(const QString &artist, const QString &song) const;
    // The same with lists 2 and 3.
    bool IsInKillList(const QString &artist, const QString &song) const;

    const QStringList &List(int code) const { return m_lists[static_cast<size_t>(code)]; }

private:
    static bool Matches(const QStringList &entries, const QString &field);

    Lists m_lists;
};

} // namespace solvenar
