/*
 * Writes artist, title, comment and the encoding program into a finished audio file with TagLib,
 * choosing the tag kind from the file's suffix. write checks for a regular file and hands off to
 * one writer per format. The MP3 and WAV writers share fillId3 for their ID3v2 tag, and id3Version
 * turns Option into the version saved. Each writer returns 0, -EINVAL when TagLib cannot parse the
 * file, or -EIO when saving fails.
 */
#include "platform/audio/TagWriter.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <cerrno>
#include <memory>

namespace solvenar::audio {

namespace {

TagLib::String text(const QString &value)
{
    // TagLib strings are built from the UTF-8 bytes, so non-ASCII text keeps its characters.
    return TagLib::String(value.toStdString(), TagLib::String::UTF8);
}

void fillId3(TagLib::ID3v2::Tag *tag, const TagWriter &w)
{
    tag->setArtist(text(w.Artist));
    tag->setTitle(text(w.Title));
    tag->setComment(text(w.Comment));
    // Existing TSSE frames go first, so a file tagged before still ends up with one software
    // frame.
    tag->removeFrames("TSSE");
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>("TSSE", TagLib::String::UTF8);
    frame->setText(text(w.Software));
    tag->addFrame(frame.release()); // the tag takes the frame over
}

TagLib::ID3v2::Version id3Version(int option)
{
    // Only 1 selects ID3v2.3; 0, 2 or any other value saves ID3v2.4.
    return option == 1 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4;
}

int writeMp3(const QString &path, const TagWriter &w)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    if (!file.isValid())
        return -EINVAL;
    // The true argument creates an ID3v2 tag when the file has none.
    fillId3(file.ID3v2Tag(true), w);
    // ID3v2 goes in front of the stream, so the Xing/Info frame stays the first audio frame.
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, id3Version(w.Option),
                     TagLib::File::DoNotDuplicate)
        ? 0
        : -EIO;
}

int writeOgg(const QString &path, const TagWriter &w)
{
    TagLib::Ogg::Vorbis::File file(QFile::encodeName(path).constData(), false);
    if (!file.isValid() || !file.tag())
        return -EINVAL;
    TagLib::Ogg::XiphComment *tag = file.tag();
    tag->setArtist(text(w.Artist));
    tag->setTitle(text(w.Title));
    tag->setComment(text(w.Comment));
    // The true argument replaces an ENCODER field already present instead of adding a second one.
    tag->addField("ENCODER", text(w.Software), true);
    return file.save() ? 0 : -EIO;
}

int writeWav(const QString &path, const TagWriter &w)
{
    TagLib::RIFF::WAV::File file(QFile::encodeName(path).constData(), false);
    if (!file.isValid())
        return -EINVAL;
    TagLib::RIFF::Info::Tag *info = file.InfoTag();
    info->setArtist(text(w.Artist));
    info->setTitle(text(w.Title));
    info->setComment(text(w.Comment));
    info->setFieldText("ISFT", text(w.Software));
    // The same texts also go into an ID3v2 chunk, and AllTags saves both kinds.
    fillId3(file.ID3v2Tag(), w);
    return file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone, id3Version(w.Option)) ? 0 : -EIO;
}

} // namespace

int TagWriter::write(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.isFile())
        return -ENOENT;
    // Lower-casing makes a suffix of MP3 and one of mp3 equal.
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("mp3"))
        return writeMp3(path, *this);
    if (suffix == QLatin1String("ogg"))
        return writeOgg(path, *this);
    if (suffix == QLatin1String("wav"))
        return writeWav(path, *this);
    // Any other suffix counts as success, and the file is not opened.
    return 0;
}

} // namespace solvenar::audio
