/*
 * Shows a modal picker built from a fixed table of eight file-name templates, one grid row per
 * template with its wrapped description and a Select button. Picking a row writes that template
 * straight into the caller's template box and accepts. Cancel, Escape or the close button reject
 * and leave the box untouched. The dialog reopens where the stored ConfigTop/ConfigLeft keys say,
 * and done() stores its place again on every exit.
 */
#include "config/frmFilenameFormatSelect.h"

#include "config/Conversions.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPlacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace solvenar {

namespace {

// Replaces "Select" as the caption on the row whose template matches the box's current text.
const QString SelectedCaption = QStringLiteral("== Selected ==");
// Wide enough for the longest description in three lines at the usual font.
constexpr int DescriptionWidthTwips = 5400;

} // namespace

// The table is a function-local static built on the first call. Its order is the grid row order
// and the index in the object names lblDescription0 to lblDescription7 and cmdSelect0 to
// cmdSelect7.
const std::array<frmFilenameFormatSelect::Row, frmFilenameFormatSelect::Rows> &frmFilenameFormatSelect::rows()
{
    static const std::array<Row, Rows> table{{
        {"%a - %s", "Everything in the main File Save folder, songs named \"Artist - Song Title.mp3\""},
        {"%c - %t\\%a - %s", "Separate folder for each channel, songs named \"Artist - Song Title.mp3\""},
        {"%a\\%a - %s", "Separate folder for each artist, songs named \"Artist - Song Title.mp3\""},
        {"%g\\%a - %s", "Separate folder for each genre, songs named \"Artist - Song Title.mp3\""},
        {"%c - %t\\%d\\%a - %s", "Separate folder for each channel, separate subfolder with timestamp of start "
                                 "of recording, songs named \"Artist - Song Title.mp3\""},
        {"%d\\%a - %s", "Separate folder with timestamp of start of recording, songs named \"Artist - Song "
                        "Title.mp3\""},
        {"%g\\%c - %t\\%a - %s", "Separate folder for each genre, separate subfolder for each station, songs "
                                 "named \"Artist - Song Title.mp3\""},
        {"%d\\%n - %a - %s", "Separate folder for each recording session, songs named \"Counter - Artist - Song "
                             "Title.mp3\""},
    }};
    return table;
}

frmFilenameFormatSelect::frmFilenameFormatSelect(QLineEdit &templateBox, SettingsSection *settings, QWidget *parent)
    : QDialog(parent), m_templateBox(templateBox), m_settings(settings)
{
    setObjectName(QStringLiteral("frmFilenameFormatSelect"));
    setWindowTitle(QStringLiteral("Filename Formats"));
    setModal(true);

    auto *grid = new QGridLayout(this);
    // The box text is trimmed, and the compare below ignores case. So " %A - %S " still marks the
    // first row as selected.
    const QString current = m_templateBox.text().trimmed();
    for (int i = 0; i < Rows; ++i) {
        const Row &row = rows()[static_cast<size_t>(i)];
        const QString format = QString::fromUtf8(row.format);
        auto *label = new QLabel(QString::fromUtf8(row.description), this);
        label->setObjectName(QStringLiteral("lblDescription%1").arg(i));
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setFixedWidth(placement::twipsToPixels(DescriptionWidthTwips));
        auto *button = new QPushButton(QStringLiteral("Select"), this);
        button->setObjectName(QStringLiteral("cmdSelect%1").arg(i));
        button->setToolTip(QStringLiteral("Click to select this file format"));
        // With auto-default off, a Select button that has focus does not become the default, so
        // Enter alone does not pick a template.
        button->setAutoDefault(false);
        if (current.compare(format, Qt::CaseInsensitive) == 0)
            button->setText(SelectedCaption);
        // The lambda captures format by value, so each button keeps its own template after the
        // loop moves on. accept() ends in done(), which stores the position.
        connect(button, &QPushButton::clicked, this, [this, format] {
            m_templateBox.setText(format);
            accept();
        });
        grid->addWidget(label, i, 0);
        grid->addWidget(button, i, 1, Qt::AlignTop);
        lblDescription[static_cast<size_t>(i)] = label;
        cmdSelect[static_cast<size_t>(i)] = button;
    }
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Exit without making any changes"));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel goes in the button column at grid row Rows (8), just under the last template row.
    grid->addWidget(cmdCancel, Rows, 1);
    grid->setVerticalSpacing(fontMetrics().height() / 2);
    // SetFixedSize makes the dialog exactly its layout's size, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // Runs after the layout is complete, so a restored position applies to the dialog's final
    // size.
    restorePosition();
}

void frmFilenameFormatSelect::restorePosition()
{
    if (!m_settings)
        return;
    // A stored position of 0 or less (or no number) leaves that coordinate as it is.
    const auto stored = [this](const char *key) -> std::optional<int> {
        const std::optional<int> v = conversions::toLong(m_settings->read(QLatin1String(key), QString()));
        return v && *v > 0 ? v : std::nullopt;
    };
    // For example, ConfigTop "1200" with no ConfigLeft restores top 1200 and takes left from the
    // current x(), converted to twips.
    const std::optional<int> top = stored("ConfigTop");
    const std::optional<int> left = stored("ConfigLeft");
    // Without a stored position the picker opens centred over the configuration dialog.
    if (top || left)
        placement::restorePosition(*this, top.value_or(placement::pixelsToTwips(y())),
                                   left.value_or(placement::pixelsToTwips(x())));
}

void frmFilenameFormatSelect::savePosition()
{
    // A minimized window's coordinates are not its normal place, so nothing is written then.
    // Without a settings section there is nowhere to write.
    if (!m_settings || (windowState() & Qt::WindowMinimized))
        return;
    const std::optional<placement::TopLeft> position = placement::savedPosition(*this);
    // When savedPosition yields nothing, the stored keys keep their earlier values.
    if (!position)
        return;
    // The values are written as decimal text, the form that stored() in restorePosition parses
    // back with toLong.
    m_settings->write(QStringLiteral("ConfigTop"), QString::number(position->top));
    m_settings->write(QStringLiteral("ConfigLeft"), QString::number(position->left));
}

void frmFilenameFormatSelect::done(int result)
{
    // Every way out (a row, Cancel, the close button, Escape) ends here.
    savePosition();
    QDialog::done(result);
}

} // namespace solvenar
