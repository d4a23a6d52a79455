#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QObject;

namespace solvenar {

// The program's loaded windows by their design names, in the order they were loaded (the shutdown
// hides and unloads them in that order). A window enters when it is created and leaves when it is
// unloaded or destroyed; asking never loads one.
class LoadedWindows
{
public:
    void loaded(const QString &formName, QObject *window);
    void unloaded(const QObject *window);

    // Whether a window of that name is loaded; the name compares exactly, case counts.
    bool isLoaded(const QString &formName) const;
    QObject *find(const QString &formName) const;
    QStringList names() const;
    QList<QObject *> windows() const;

private:
    struct Entry
    {
        QString name;
        QPointer<QObject> window;
    };
    QList<Entry> m_entries;
};

} // namespace solvenar
