#include "platform/SettingsStore.h"

#include "platform/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <sys/stat.h>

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

// Which file, of what size and from when: a file that another unit, window or editor changed (or
// replaced, as every write does) no longer matches what was read.
struct FileId
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileId of(const struct stat &st)
    {
        return {true, st.st_dev, st.st_ino, st.st_mode, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const FileId &o) const
    {
        const auto same = [](const timespec &a, const timespec &b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return exists == o.exists && device == o.device && inode == o.inode && mode == o.mode && size == o.size
            && same(modified, o.modified) && same(changed, o.changed);
    }
};

FileId identify(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return FileId::of(st);
}

// Key names compare without regard to case, character by character as QString compares them: the
// hash of a key is that of its case-folded characters, so that equal names always meet.
class KeyHash
{
public:
    void add(char32_t c)
    {
        m_value = (m_value ^ c) * 0x100000001b3ULL;
    }
    quint64 value() const { return m_value; }

private:
    quint64 m_value = 0xcbf29ce484222325ULL;
};

quint64 hashKey(QStringView key)
{
    KeyHash h;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c.isHighSurrogate() && i + 1 < key.size() && key.at(i + 1).isLowSurrogate()) {
            h.add(QChar::toCaseFolded(QChar::surrogateToUcs4(c, key.at(i + 1))));
            ++i;
        } else {
            h.add(QChar::toCaseFolded(char32_t(c.unicode())));
        }
    }
    return h.value();
}

bool isAsciiBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The key of a line, empty for lines that carry none (blank, comment, section header, no "=").
QString lineKey(QByteArrayView line)
{
    if (line.startsWith(';') || line.startsWith('['))
        return {};
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return {};
    return ansi::decodeUtf8OrAnsi(line.first(eq)).trimmed();
}

// The hash of a line's key, without building its text when the name is plain ASCII (almost always).
std::optional<quint64> lineKeyHash(QByteArrayView line)
{
    if (line.startsWith(';') || line.startsWith('['))
        return std::nullopt;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    QByteArrayView name = line.first(eq);
    if (std::any_of(name.begin(), name.end(), [](char c) { return uchar(c) >= 0x80; })) {
        const QString key = lineKey(line);
        return key.isEmpty() ? std::nullopt : std::optional<quint64>(hashKey(key));
    }
    while (!name.isEmpty() && isAsciiBlank(name.front()))
        name = name.sliced(1);
    while (!name.isEmpty() && isAsciiBlank(name.back()))
        name.chop(1);
    if (name.isEmpty())
        return std::nullopt;
    KeyHash h;
    for (const char c : name)
        h.add(char32_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    return h.value();
}

QString lineValue(QByteArrayView line)
{
    return ansi::decodeUtf8OrAnsi(line.sliced(line.indexOf('=') + 1));
}

// One settings file as last read or written: its text with every line ended by LF, where each line
// begins, and its keys by hash, so that a read costs a lookup however large the file is.
struct File
{
    struct Key
    {
        quint64 hash;
        qsizetype line;
        bool operator<(const Key &o) const { return hash != o.hash ? hash < o.hash : line < o.line; }
    };

    bool known = false; // `id` describes the file this holds
    FileId id;
    bool readable = true;
    QByteArray text;
    std::vector<qsizetype> starts{0}; // each line's first byte, then the text's end
    std::vector<Key> keys;

    qsizetype lineCount() const { return qsizetype(starts.size()) - 1; }
    QByteArrayView line(qsizetype i) const
    {
        return QByteArrayView(text).sliced(starts[size_t(i)], starts[size_t(i) + 1] - starts[size_t(i)] - 1);
    }

    // Takes the file's bytes: CR LF read as LF, a last line without its end given one.
    void parse(const QByteArray &bytes)
    {
        text.clear();
        starts.clear();
        keys.clear();
        const bool plain = !bytes.contains('\r') && (bytes.isEmpty() || bytes.endsWith('\n'));
        if (plain) {
            text = bytes;
        } else {
            text.reserve(bytes.size() + 1);
            for (qsizetype at = 0; at < bytes.size();) {
                qsizetype end = bytes.indexOf('\n', at);
                const qsizetype next = end < 0 ? bytes.size() : end + 1;
                if (end < 0)
                    end = bytes.size();
                const qsizetype length = end - at - (end > at && bytes.at(end - 1) == '\r' ? 1 : 0);
                text.append(bytes.constData() + at, length);
                text.append('\n');
                at = next;
            }
        }
        for (qsizetype at = 0; at < text.size();) {
            starts.push_back(at);
            const void *lf = std::memchr(text.constData() + at, '\n', size_t(text.size() - at));
            at = static_cast<const char *>(lf) - text.constData() + 1;
        }
        starts.push_back(text.size());
        for (qsizetype i = 0; i < lineCount(); ++i)
            if (const std::optional<quint64> h = lineKeyHash(line(i)))
                keys.push_back({*h, i});
        std::sort(keys.begin(), keys.end());
    }

    // The lines that hold the key, first to last; only the first when `all` is false.
    std::vector<qsizetype> find(const QString &key, bool all) const
    {
        std::vector<qsizetype> found;
        const QString wanted = key.trimmed();
        const quint64 h = hashKey(wanted);
        for (auto it = std::lower_bound(keys.begin(), keys.end(), Key{h, 0}); it != keys.end() && it->hash == h; ++it) {
            if (lineKey(line(it->line)).compare(wanted, Qt::CaseInsensitive) == 0) {
                found.push_back(it->line);
                if (!all)
                    break;
            }
        }
        return found;
    }
    qsizetype find(const QString &key) const
    {
        const std::vector<qsizetype> first = find(key, false);
        return first.empty() ? -1 : first.front();
    }

    // The text with line i replaced by `bytes`.
    QByteArray replaced(qsizetype i, const QByteArray &bytes) const
    {
        QByteArray out;
        out.reserve(text.size() + bytes.size());
        out.append(text.constData(), starts[size_t(i)]);
        out.append(bytes);
        out.append(QByteArrayView(text).sliced(starts[size_t(i) + 1] - 1));
        return out;
    }
    // Takes the text just written with line i replaced.
    void lineReplaced(QByteArray written, qsizetype i)
    {
        const qsizetype delta = written.size() - text.size();
        text = std::move(written);
        for (size_t j = size_t(i) + 1; j < starts.size(); ++j)
            starts[j] += delta;
    }
    // Takes the text just written, one line longer at its end.
    void lineAppended(QByteArray written)
    {
        text = std::move(written);
        const qsizetype i = lineCount();
        starts.push_back(text.size());
        if (const std::optional<quint64> h = lineKeyHash(line(i))) {
            const Key key{*h, i};
            keys.insert(std::upper_bound(keys.begin(), keys.end(), key), key);
        }
    }
};

} // namespace

struct SettingsStore::Cache
{
    QMutex mutex;
    QHash<QString, File> files;
    int loads = 0;

    // The file as it is on disk now: read again only when it changed since it was last read or written.
    File &current(const QString &path)
    {
        File &file = files[path];
        const FileId now = identify(path);
        if (file.known && file.id == now)
            return file;
        file = File();
        file.known = true;
        file.id = now;
        if (!now.exists)
            return file;
        ++loads;
        QFile in(path);
        if (!S_ISREG(now.mode) || !in.open(QIODevice::ReadOnly)) {
            file.readable = false;
            return file;
        }
        // What is read belongs to the file it is read from, even if another replaces it meanwhile.
        struct stat st{};
        if (::fstat(in.handle(), &st) == 0)
            file.id = FileId::of(st);
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            file.readable = false;
            return file;
        }
        file.parse(bytes);
        return file;
    }

    // Writes the text whole and atomically; on success the file's new identity is kept with it.
    bool save(const QString &path, File &file, const QByteArray &text)
    {
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
            file.known = false;
            return false;
        }
        file.id = identify(path);
        return true;
    }
};

SettingsStore::SettingsStore(const QString &baseFolder)
    : m_base(baseFolder.isEmpty() ? defaultBaseFolder() : baseFolder), m_cache(std::make_unique<Cache>())
{
}

SettingsStore::~SettingsStore() = default;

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

int SettingsStore::fileLoads() const
{
    QMutexLocker lock(&m_cache->mutex);
    return m_cache->loads;
}

std::optional<QString> SettingsStore::value(const QString &application, const QString &section,
                                            const QString &key) const
{
    if (!validName(application) || !validName(section) || !validKey(key))
        return std::nullopt;
    QMutexLocker lock(&m_cache->mutex);
    const File &file = m_cache->current(filePath(application, section));
    const qsizetype i = file.find(key);
    if (i < 0)
        return std::nullopt;
    return lineValue(file.line(i));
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
    QMutexLocker cacheLock(&m_cache->mutex);
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        return false;
    File &file = m_cache->current(path);
    if (!file.readable)
        return false;
    if (file.lineCount() == 0) {
        const QByteArray header = (QLatin1Char('[') + section + QLatin1Char(']')).toUtf8() + '\n';
        file.parse(header);
    }
    const qsizetype i = file.find(key);
    if (i >= 0) {
        // The stored spelling of the key stays.
        const QByteArrayView line = file.line(i);
        const QByteArray bytes = line.first(line.indexOf('=') + 1).toByteArray() + value.toUtf8();
        QByteArray text = file.replaced(i, bytes);
        if (!m_cache->save(path, file, text))
            return false;
        file.lineReplaced(std::move(text), i);
        return true;
    }
    QByteArray text = file.text + (key.trimmed() + QLatin1Char('=') + value).toUtf8() + '\n';
    if (!m_cache->save(path, file, text))
        return false;
    file.lineAppended(std::move(text));
    return true;
}

bool SettingsStore::remove(const QString &application, const QString &section, const QString &key)
{
    if (!validName(application) || !validName(section) || !validKey(key))
        return false;
    const QString path = filePath(application, section);
    if (!QFileInfo::exists(path))
        return true;
    QMutexLocker cacheLock(&m_cache->mutex);
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        return false;
    File &file = m_cache->current(path);
    if (!file.readable)
        return false;
    const std::vector<qsizetype> gone = file.find(key, true);
    if (gone.empty())
        return true;
    QByteArray text;
    text.reserve(file.text.size());
    qsizetype from = 0;
    for (const qsizetype i : gone) {
        text.append(QByteArrayView(file.text).sliced(from, file.starts[size_t(i)] - from));
        from = file.starts[size_t(i) + 1];
    }
    text.append(QByteArrayView(file.text).sliced(from));
    if (!m_cache->save(path, file, text))
        return false;
    file.parse(text);
    return true;
}

} // namespace solvenar
