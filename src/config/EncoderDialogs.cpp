#include "config/EncoderDialogs.h"

namespace solvenar {

bool ShowEncoderDialog(const QString & /*format*/, MainWindow & /*main*/, QWidget * /*parent*/)
{
    return false;
}

} // namespace solvenar
