#pragma once

#include <QString>

class QWidget;

namespace solvenar::questions {

enum class SaveAnswer { Yes, No, Cancel };

// "You have made changes, do you want to save your changes first?" under the editor's own title,
// with Yes, No and Cancel; while the program is quitting only Yes and No, so that the shutdown
// never waits on an editor that stays open.
SaveAnswer askSaveChanges(QWidget *parent, const QString &title, bool quitting);

// A Yes/No question with the information icon; true for Yes.
bool askYesNo(QWidget *parent, const QString &title, const QString &text);

// A failure the user must know about (the warning icon, OK).
void tellFailure(QWidget *parent, const QString &title, const QString &text);

} // namespace solvenar::questions
