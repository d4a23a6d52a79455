/*
 * Picks the encoder dialog for an output format name and shows it modally. Names are matched
 * exactly, in upper case, so a stored name has to be brought to the fileFormats spelling first; an
 * unknown name builds nothing.
 */
#include "config/EncoderDialogs.h"

#include "config/FormatOptionDialogs.h"
#include "config/GuardedDialog.h"
#include "config/frmFormatMP3.h"
#include "config/frmFormatOgg.h"

#include <memory>

namespace solvenar {

std::unique_ptr<QDialog> MakeEncoderDialog(const QString &format, MainWindow &main, QWidget *parent)
{
    if (format == QLatin1String("G726"))
        return std::make_unique<frmFormatG726>(main, parent);
    if (format == QLatin1String("MP3"))
        return std::make_unique<frmFormatMP3>(main, parent);
    if (format == QLatin1String("OGG"))
        return std::make_unique<frmFormatOgg>(main, parent);
    if (format == QLatin1String("RAW"))
        return std::make_unique<frmFormatRAW>(main, parent);
    if (format == QLatin1String("VOX"))
        return std::make_unique<frmFormatVOX>(main, parent);
    if (format == QLatin1String("WAV"))
        return std::make_unique<frmFormatWAV>(main, parent);
    return nullptr;
}

bool ShowEncoderDialog(const QString &format, MainWindow &main, QWidget *parent)
{
    std::unique_ptr<QDialog> made = MakeEncoderDialog(format, main, parent);
    if (!made)
        return false;
    // release() empties the unique_ptr, so only the GuardedDialog holds the dialog while exec
    // runs.
    const GuardedDialog<QDialog> dialog(made.release());
    dialog->exec();
    return true;
}

} // namespace solvenar
