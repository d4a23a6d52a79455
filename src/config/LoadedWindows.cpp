/*
 * Keeps windows by design name in load order, holding guarded pointers so a destroyed window drops
 * out of every query without being unregistered.
 */
#include "config/LoadedWindows.h"

#include <QObject>

namespace solvenar {

void LoadedWindows::loaded(const QString &formName, QObject *window)
{
    if (!window)
        return;
    // Removing first moves a reloaded window to the end and keeps it listed once; it also prunes
    // entries whose window was destroyed.
    unloaded(window);
    m_entries.append({formName, window});
}

void LoadedWindows::unloaded(const QObject *window)
{
    m_entries.removeIf([window](const Entry &e) { return e.window.isNull() || e.window == window; });
}

bool LoadedWindows::isLoaded(const QString &formName) const
{
    return find(formName) != nullptr;
}

QObject *LoadedWindows::find(const QString &formName) const
{
    // When two windows share a name, the first live one in load order wins.
    for (const Entry &e : m_entries)
        if (!e.window.isNull() && e.name == formName)
            return e.window.data();
    return nullptr;
}

QStringList LoadedWindows::names() const
{
    QStringList list;
    for (const Entry &e : m_entries)
        if (!e.window.isNull())
            list << e.name;
    return list;
}

QList<QObject *> LoadedWindows::windows() const
{
    QList<QObject *> list;
    for (const Entry &e : m_entries)
        if (!e.window.isNull())
            list << e.window.data();
    return list;
}

} // namespace solvenar
