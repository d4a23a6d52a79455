#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace solvenar {

// The per-user settings store: text values addressed by application, section and key, kept in
// <base>/<application>/<section>.ini (base $XDG_CONFIG_HOME, default ~/.config).
// The file holds "[<section>]" and one "Key=Value" per line. Key names compare without regard to
// case and keep the spelling they were first stored under; values are stored verbatim, in UTF-8 (a
// line that is not UTF-8, as an older release wrote them, reads in the 8-bit code page). Every write
// reaches the file at once, atomically and under a lock beside it, so that several units and windows
// writing at the same time never lose each other's keys. A file that exists but cannot be read
// behaves as empty and refuses writes, so that it is never overwritten with a partial copy.
// A file is read once and kept, with what this store writes to it, until it changes on disk: a large
// file costs one read, not one per key.
class SettingsStore
{
public:
    // An empty base folder means the default of the current environment.
    explicit SettingsStore(const QString &baseFolder = QString());
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    static QString defaultBaseFolder();
    QString baseFolder() const { return m_base; }
    QString filePath(const QString &application, const QString &section) const;

    // The stored text, or nothing when the key is missing or the file cannot be read.
    std::optional<QString> value(const QString &application, const QString &section,
                                 const QString &key) const;
    // The stored text, or defaultValue when the key is missing.
    QString read(const QString &application, const QString &section, const QString &key,
                 const QString &defaultValue) const;
    // False when nothing was written: unreadable file, lock not taken, folder or file not writable,
    // or a key/value that the line format cannot hold (a line break, "=" or an empty key).
    bool write(const QString &application, const QString &section, const QString &key,
               const QString &value);
    // Removes the key; true also when it was not there.
    bool remove(const QString &application, const QString &section, const QString &key);

    // How often a settings file was read from disk.
    int fileLoads() const;

private:
    struct Cache;
    QString m_base;
    std::unique_ptr<Cache> m_cache;
};

// One section of the store, the way the program addresses its settings: key, value.
class SettingsSection
{
public:
    SettingsSection(SettingsStore &store, const QString &application, const QString &section)
        : m_store(&store), m_application(application), m_section(section)
    {
    }

    QString application() const { return m_application; }
    QString section() const { return m_section; }
    SettingsStore &store() const { return *m_store; }

    std::optional<QString> value(const QString &key) const
    {
        return m_store->value(m_application, m_section, key);
    }
    QString read(const QString &key, const QString &defaultValue) const
    {
        return m_store->read(m_application, m_section, key, defaultValue);
    }
    bool write(const QString &key, const QString &value)
    {
        return m_store->write(m_application, m_section, key, value);
    }
    bool remove(const QString &key) { return m_store->remove(m_application, m_section, key); }

private:
    SettingsStore *m_store;
    QString m_application;
    QString m_section;
};

} // namespace solvenar
