#pragma once

#include "recorder/CaptureRecord.h"

#include <QDateTime>
#include <QString>

namespace solvenar {

// What the naming of a song reads at the moment of the cut.
struct NamingInputs
{
    QString FilenameFormat; // the template as stored: "\" separates folders
    QString Artist;         // CurrentArtist
    QString Song;           // CurrentSong
    int Channel = 0;        // CurrentChannel
    QString Station;        // the tuned channel's row (empty when it has none)
    QString Genre;
    QDateTime SessionStart;
    int Recorded = 0;       // songs kept so far, before the song ending at this cut is counted
    QString FileDir;        // output root as stored; "\" or "/" separators; no separator is added after it
    QString FileFormat;     // "MP3", "WAV", ...
};

namespace naming {

// The 15 characters that never reach a file name.
inline constexpr char16_t ReplacedCharacters[] = u"|<>^+=?/\":;*$%@";

// The template expanded: tokens replaced, receiver texts cleaned, forbidden characters turned into
// "-"; folder separators are "\" as in the stored template.
QString ExpandTemplate(const NamingInputs &in);

// Names the song that begins now into `slot` (FullName, Ext, Song, Artist, Dir as real paths with "/")
// and creates its folders. Receiver texts can never place the song outside the output root: their
// control characters are dropped and a folder or file name "." or ".." becomes "-".
void NameSong(const NamingInputs &in, CaptureRecord &slot);

// The output root as a real path: "\" becomes "/"; an empty one is the default output folder.
QString OutputRoot(const QString &fileDir);

// The running capture file of slot k: Dir, "Capture", k, ".", Ext. Empty while the slot has no folder.
QString CaptureFileName(const CaptureRecord &slot, int k);

// The final name of a kept song: FullName, suffix, ".", Ext.
QString FinalName(const CaptureRecord &slot, const QString &suffix);

// One step of the duplicate numbering: a last digit 1-8 counts up, anything else gets "1" appended.
void CountUp(CaptureRecord &slot);

// A final name that is a capture file's name ("Capture0" or "Capture1" with the song's extension):
// a later capture into the same folder would overwrite the song kept under it.
bool IsCaptureName(const CaptureRecord &slot, const QString &suffix);

// Counts FullName up until no file of the final name exists and it is no capture file's name.
void FreeName(CaptureRecord &slot, const QString &suffix);

// The receiver's text without control characters.
QString WithoutControls(const QString &text);

} // namespace naming
} // namespace solvenar
