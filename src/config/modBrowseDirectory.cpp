/*
 * Normalises folder paths and lets the user pick a folder. FixPath maps an empty path to the
 * default output folder, keeps a trailing separator only on the root "/", and strips one from any
 * other path. BrowseForFolder runs a directory-only file dialog, returns the chosen folder in that
 * same form, and returns an empty string on cancel.
 */
#include "config/modBrowseDirectory.h"

#include "config/GuardedDialog.h"
#include "platform/Paths.h"

#include <QFileDialog>

namespace solvenar::modBrowseDirectory {

namespace {

bool endsInSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

} // namespace

QString FixPath(const QString &path)
{
    if (path.isEmpty())
        return paths::defaultOutputFolder();
    return IsDriveRoot(path) ? AddBackslash(path) : RemoveBackslash(path);
}

bool IsDriveRoot(const QString &path)
{
    // Only the single "/" counts as a root; a path like "C:\" does not.
    return path == QLatin1String("/");
}

QString AddBackslash(const QString &path)
{
    if (path.isEmpty() || endsInSeparator(path))
        return path;
    return path + QLatin1Char('/');
}

QString RemoveBackslash(const QString &path)
{
    // Strips one separator only; for example, "a//" becomes "a/".
    return endsInSeparator(path) ? path.left(path.size() - 1) : path;
}

QString BrowseForFolder(const QString &start, QWidget *owner)
{
    // Stored folders separate their levels with "\"; the file system wants "/".
    QString dir = start;
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const GuardedDialog<QFileDialog> dialog(
        new QFileDialog(owner, QStringLiteral("Pre-selecting folder using the folder's string."), dir));
    dialog->setObjectName(QStringLiteral("BrowseForFolder"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    // A dialog that went with its owner ends as cancelled.
    if (dialog->exec() != QDialog::Accepted || dialog.gone())
        return {};
    const QStringList chosen = dialog->selectedFiles();
    // An empty selection counts as a cancel.
    if (chosen.isEmpty())
        return {};
    const QString folder = chosen.first();
    return IsDriveRoot(folder) ? folder : RemoveBackslash(folder);
}

} // namespace modBrowseDirectory
