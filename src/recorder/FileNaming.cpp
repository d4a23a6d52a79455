#include "recorder/FileNaming.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace solvenar::naming {

namespace {

const QChar Tab = QLatin1Char('\t');
const QChar Backslash = QLatin1Char('\\');

// A folder or file name that would climb out of (or stay on) its folder is not a name.
QString SafePart(const QString &part)
{
    if (part == QLatin1String(".") || part == QLatin1String(".."))
        return QStringLiteral("-");
    return part;
}

// Every run of "/" shrinks to one.
QString CollapseSeparators(QString path)
{
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

} // namespace

QString WithoutControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control)
            out.append(c);
    }
    return out;
}

QString ExpandTemplate(const NamingInputs &in)
{
    QString t = in.FilenameFormat;
    // The template's own separators hide as tabs while the values go in, so that a "\" inside a
    // value can never start a folder.
    t.replace(Backslash, Tab);

    // Tokens are read from the template alone: a receiver text such as "100%Natural" goes in as it
    // stands and is never taken for a token itself.
    const auto value = [&in](QChar letter) -> std::optional<QString> {
        switch (letter.toLower().unicode()) {
        case u'a': return WithoutControls(in.Artist);
        case u's': return WithoutControls(in.Song);
        case u'c': return QString::number(in.Channel);
        case u't': return WithoutControls(in.Station);
        case u'g': return WithoutControls(in.Genre);
        case u'd': return in.SessionStart.toString(QStringLiteral("yyyyMMdd_HHmm"));
        case u'n': return QStringLiteral("%1").arg(in.Recorded, 3, 10, QLatin1Char('0'));
        default: return std::nullopt;
        }
    };
    QString expanded;
    expanded.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('%') && i + 1 < t.size()) {
            if (std::optional<QString> v = value(t[i + 1])) {
                expanded += v->replace(Backslash, QLatin1Char('-'));
                ++i;
                continue;
            }
        }
        expanded += t[i];
    }
    t = expanded;

    t.replace(Tab, Backslash);
    for (const char16_t c : std::u16string_view(ReplacedCharacters))
        t.replace(QChar(c), QLatin1Char('-'));
    return t;
}

QString OutputRoot(const QString &fileDir)
{
    // An empty output folder would put the songs at the top of the file system.
    if (fileDir.trimmed().isEmpty())
        return paths::defaultOutputFolder();
    QString root = fileDir;
    root.replace(Backslash, QLatin1Char('/'));
    return root;
}

void NameSong(const NamingInputs &in, CaptureRecord &slot)
{
    const QString t = ExpandTemplate(in);
    const qsizetype cut = t.lastIndexOf(Backslash);
    const QString folderPart = cut >= 0 ? t.left(cut + 1) : QString();
    QString name = SafePart(cut >= 0 ? t.mid(cut + 1) : t);
    // An empty name would leave a file of the extension alone: hidden, and taken by every such song.
    if (name.isEmpty())
        name = QStringLiteral("1");

    // The folders are created without the blanks around their names, and the song goes into
    // exactly the folders that were created.
    QString folders;
    const QStringList parts = folderPart.split(Backslash, Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        folders += SafePart(trimmed) + QLatin1Char('/');
    }

    const QString dir = CollapseSeparators(OutputRoot(in.FileDir) + folders + QLatin1Char('/'));
    QDir().mkpath(dir);

    slot.Dir = dir;
    slot.FullName = dir + name;
    slot.Ext = in.FileFormat.toLower();
    slot.Song = in.Song;
    slot.Artist = in.Artist;
}

QString CaptureFileName(const CaptureRecord &slot, int k)
{
    if (slot.Dir.isEmpty())
        return QString();
    return slot.Dir + QStringLiteral("Capture") + QString::number(k) + QLatin1Char('.') + slot.Ext;
}

QString FinalName(const CaptureRecord &slot, const QString &suffix)
{
    return slot.FullName + suffix + QLatin1Char('.') + slot.Ext;
}

void CountUp(CaptureRecord &slot)
{
    QString &name = slot.FullName;
    if (!name.isEmpty() && name.back() >= QLatin1Char('1') && name.back() <= QLatin1Char('8'))
        name.back() = QChar(name.back().unicode() + 1);
    else
        name.append(QLatin1Char('1'));
}

bool IsCaptureName(const CaptureRecord &slot, const QString &suffix)
{
    const QString name = QFileInfo(FinalName(slot, suffix)).fileName();
    const QString ext = QLatin1Char('.') + slot.Ext;
    return name == QStringLiteral("Capture0") + ext || name == QStringLiteral("Capture1") + ext;
}

void FreeName(CaptureRecord &slot, const QString &suffix)
{
    // Bounded so that a folder gone strange cannot hold the main loop for ever.
    for (int i = 0; i < 100000 && (QFileInfo::exists(FinalName(slot, suffix)) || IsCaptureName(slot, suffix)); ++i)
        CountUp(slot);
}

} // namespace solvenar::naming
