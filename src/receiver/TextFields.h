#pragma once

#include <QString>

namespace solvenar::textfields {

// The receiver's station name, genre, artist and song are each at most this many characters.
inline constexpr int Length = 16;

// A full field as the receiver sends it at its widest usual: capitals (many stations send nothing
// else) of average width. Columns and lists that show a field are made this wide at their font.
inline QString full()
{
    return QStringLiteral("ABCDEFGHIJKLMNOP");
}

} // namespace solvenar::textfields
