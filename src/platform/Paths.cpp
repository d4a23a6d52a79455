/*
 * Derives the per-user folders from environment variables and Qt's standard locations. dataFolder
 * and olderDataFolder share dataHome, but only dataFolder falls back to QDir::homePath, so only
 * the older folder can come back empty. privateTempFolder holds one temporary folder for the run.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace solvenar::paths {

namespace {

// $XDG_DATA_HOME, else ~/.local/share; empty when neither it nor the home folder is set.
QString dataHome()
{
    const QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base-directory rules require.
    if (!base.isEmpty() && QDir::isAbsolutePath(base))
        return base;
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/share");
}

} // namespace

QString dataFolder()
{
    QString base = dataHome();
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Solvenar"));
}

QString olderDataFolder()
{
    const QString base = dataHome();
    return base.isEmpty() ? QString() : QDir::cleanPath(base + QStringLiteral("/Ketterby Solvenar"));
}

void ensureDataFolder()
{
    QDir().mkpath(dataFolder());
}

QString privateTempFolder()
{
    // QTemporaryDir creates the folder with mode 0700 under a name nobody can predict.
    static std::unique_ptr<QTemporaryDir> dir;
    // A creation that failed is tried again on the next call.
    if (!dir || !dir->isValid())
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/solvenar-XXXXXX"));
    return dir->isValid() ? dir->path() : QString();
}

QString defaultOutputFolder()
{
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty())
        music = QDir::homePath();
    return music + QLatin1Char('/');
}

QString programFolder()
{
    // Before an application object exists, the working folder stands in.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

} // namespace solvenar::paths
