#pragma once

#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace solvenar {

class MainWindow;

// Opens the encoder dialog of an output format ("G726", "MP3", "OGG", "RAW", "VOX" or "WAV") modally
// over parent; the dialog edits the main window's record of that format and stores its keys on OK.
// Returns false when the format has no dialog (nothing opened). A parent destroyed while the dialog
// runs takes the dialog with it.
bool ShowEncoderDialog(const QString &format, MainWindow &main, QWidget *parent);

// The dialog of a format, loaded and not yet shown; null when the format has none.
std::unique_ptr<QDialog> MakeEncoderDialog(const QString &format, MainWindow &main, QWidget *parent);

} // namespace solvenar
