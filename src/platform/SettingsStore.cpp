#include "platform/SettingsStore.h"

#include "platform/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QList>

namespace solvenar {

namespace {

// Long enough for another unit's write to finish on a loaded machine.
constexpr int LockWaitMs = 10000;

// A name that would step out of the store's folder is no address in the store.
bool validName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

bool validKey(const QString &key)
{
    return !key.trimmed().isEmpty() && !key.contains(QLatin1Char('=')) && !key.contains(QLatin1Char('\n'))
        && !key.contains(QLatin1Char('\r'));
}

// The file's lines as bytes, so that a write leaves every line it does not address exactly as it
// was, also one that is not valid UTF-8.
struct Contents
{
    bool readable = true;
    QList<QByteArray> lines; // without line ends
};

Contents load(const QString &path)
{
    Contents c;
    QFile file(path);
    if (!file.exists())
        return c;
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        c.readable = false;
        return c;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        c.readable = false;
        return c;
    }
    c.lines = data.split('\n');
    if (!c.lines.isEmpty() && c.lines.last().isEmpty())
        c.lines.removeLast();
    for (QByteArray &line : c.lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return c;
}

// The key of a line, empty for lines that carry none (blank, comment, section header, no "=").
QString lineKey(const QByteArray &line)
{
    if (line.startsWith(';') || line.startsWith('['))
        return {};
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return {};
    return ansi::decodeUtf8OrAnsi(line.left(eq)).trimmed();
}

QString lineValue(const QByteArray &line)
{
    return ansi::decodeUtf8OrAnsi(line.mid(line.indexOf('=') + 1));
}

qsizetype findKey(const QList<QByteArray> &lines, const QString &key)
{
    const QString wanted = key.trimmed();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString k = lineKey(lines[i]);
        if (!k.isEmpty() && k.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool save(const QString &path, const QList<QByteArray> &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray data;
    for (const QByteArray &line : lines) {
        data += line;
        data += '\n';
    }
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

} // namespace

SettingsStore::SettingsStore(const QString &baseFolder)
    : m_base(baseFolder.isEmpty() ? defaultBaseFolder() : baseFolder)
{
}

QString SettingsStore::defaultBaseFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base);
}

QString SettingsStore::filePath(const QString &application, const QString &section) const
{
    return m_base + QLatin1Char('/') + application + QLatin1Char('/') + section + QStringLiteral(".ini");
}

std::optional<QString> SettingsStore::value(const QString &application, const QString &section,
                                            const QString &key) const
{
    if (!validName(application) || !validName(section) || !validKey(key))
        return std::nullopt;
    const Contents c = load(filePath(application, section));
    const qsizetype i = findKey(c.lines, key);
    if (i < 0)
        return std::nullopt;
    return lineValue(c.lines[i]);
}

QString SettingsStore::read(const QString &application, const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    return value(application, section, key).value_or(defaultValue);
}

bool SettingsStore::write(const QString &application, const QString &section, const QString &key,
                          const QString &value)
{
    if (!validName(application) || !validName(section) || !validKey(key)
        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return false;
    const QString path = filePath(application, section);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        return false;
    Contents c = load(path);
    if (!c.readable)
        return false;
    if (c.lines.isEmpty())
        c.lines << (QLatin1Char('[') + section + QLatin1Char(']')).toUtf8();
    const qsizetype i = findKey(c.lines, key);
    if (i >= 0) {
        // The stored spelling of the key stays.
        const QByteArray &line = c.lines[i];
        c.lines[i] = line.left(line.indexOf('=') + 1) + value.toUtf8();
    } else {
        c.lines << (key.trimmed() + QLatin1Char('=') + value).toUtf8();
    }
    return save(path, c.lines);
}

bool SettingsStore::remove(const QString &application, const QString &section, const QString &key)
{
    if (!validName(application) || !validName(section) || !validKey(key))
        return false;
    const QString path = filePath(application, section);
    if (!QFileInfo::exists(path))
        return true;
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        return false;
    Contents c = load(path);
    if (!c.readable)
        return false;
    bool found = false;
    for (qsizetype i = findKey(c.lines, key); i >= 0; i = findKey(c.lines, key)) {
        c.lines.removeAt(i);
        found = true;
    }
    return !found || save(path, c.lines);
}

} // namespace solvenar
