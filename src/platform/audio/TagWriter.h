#pragma once

#include <QString>

namespace solvenar::audio {

// Stores the tags of a finished capture into its file: MP3 (ID3v2), Ogg Vorbis (Vorbis comment) and
// WAV (RIFF INFO and ID3v2). Files of other formats carry no tags and are left alone.
class TagWriter
{
public:
    QString Artist;
    QString Title;
    QString Comment;  // first further text: "Radio ID: " and the ID
    QString Software; // second further text: the program's name and version
    // 1 writes ID3v2.3, the version that most players read; any other value ID3v2.4.
    int Option = 1;

    // 0 when the tags were stored or the format carries none; negative when the file could not be
    // read or written.
    int write(const QString &path) const;
};

} // namespace solvenar::audio
