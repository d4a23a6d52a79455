#include "recorder/Restrictions.h"

#include "platform/AnsiText.h"
#include "platform/Paths.h"

#include <QFile>

namespace solvenar {

namespace {

// A line is UTF-8; one that is not comes from an older release, which wrote the 8-bit code page.
QString DecodeLine(QByteArrayView bytes)
{
    return ansi::decodeUtf8OrAnsi(bytes);
}

bool OnlySpaces(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

} // namespace

QString Restrictions::ListFilePath(const QString &multiUnit)
{
    return paths::dataFolder() + QStringLiteral("/Restriction") + multiUnit + QStringLiteral(".txt");
}

void Restrictions::LoadRestrictions(const QString &multiUnit)
{
    paths::ensureDataFolder();
    LoadFrom(ListFilePath(multiUnit));
}

void Restrictions::LoadFrom(const QString &filePath)
{
    m_lists = ReadFile(filePath, MaxEntries);
}

Restrictions::Lists Restrictions::ReadFile(const QString &filePath, int maxEntries)
{
    Lists lists;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return lists;
    const QByteArray content = file.readAll();
    file.close();

    // Lines end in CR LF as the list editor writes them; a bare LF or a lone CR (a file from an
    // editor of another system) ends a line too, so that no CR ever stays in an entry.
    const char *const begin = content.constData();
    const char *const end = begin + content.size();
    for (const char *p = begin; p < end;) {
        const char *eol = p;
        while (eol < end && *eol != '\n' && *eol != '\r')
            ++eol;
        const QString line = DecodeLine(QByteArrayView(p, eol - p));
        p = eol < end && *eol == '\r' && eol + 1 < end && eol[1] == '\n' ? eol + 2 : eol + 1;
        if (line.isEmpty())
            continue;
        const QChar code = line.front();
        if (code < QLatin1Char('0') || code > QLatin1Char('3'))
            continue;
        QStringList &list = lists[static_cast<size_t>(code.unicode() - u'0')];
        if (list.size() < maxEntries)
            list.append(line.mid(1));
    }
    return lists;
}

bool Restrictions::Matches(const QStringList &entries, const QString &field)
{
    for (const QString &entry : entries) {
        // An empty entry is found in every text that is not empty, and in no empty one.
        const bool found = entry.isEmpty() ? !field.isEmpty() : field.contains(entry, Qt::CaseInsensitive);
        if (found)
            return true;
        if (entry == QLatin1String("{Blank}") && OnlySpaces(field))
            return true;
    }
    return false;
}

bool Restrictions::IsInGrabList(const QString &artist, const QString &song) const
{
    return Matches(m_lists[0], artist) || Matches(m_lists[1], song);
}

bool Restrictions::IsInKillList(const QString &artist, const QString &song) const
{
    return Matches(m_lists[2], artist) || Matches(m_lists[3], song);
}

} // namespace solvenar
