/*
 * An editor window that maps each preset button to a channel, with one combo box per preset,
 * filled from the channel listing's rows. fillLists selects each box's stored channel and keeps
 * the stored text. save writes back only the boxes the user touched and then has the main window
 * reload its presets. Closing with unsaved choices asks whether to save, unless the system is
 * closing the window.
 */
#include "channels/frmPresets.h"

#include "channels/EditorControls.h"
#include "channels/Questions.h"
#include "channels/WindowPosition.h"
#include "config/MainWindow.h"
#include "platform/ChannelGrid.h"
#include "platform/SettingsStore.h"
#include "platform/WholeEntryTip.h"
#include "platform/WindowPlacement.h"
#include "receiver/AppState.h"
#include "receiver/TextFields.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

namespace solvenar {

namespace {

const QString NoPreset = QStringLiteral("No Preset");

constexpr int ListWidthTwips = 2000;

// A list shows its widest entry whole: the highest channel number and a full station name.
int entryWidth(const QComboBox &list)
{
    // The style sizes a combo box for the text "255 - " plus a full station name, and the result
    // is never less than the ListWidthTwips width.
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = false;
    option.frame = true;
    const QString widest = QStringLiteral("255 - ") + textfields::full();
    const QSize text(list.fontMetrics().horizontalAdvance(widest), list.fontMetrics().height());
    const int width = list.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &list).width();
    return std::max(placement::twipsToPixels(ListWidthTwips), width);
}

} // namespace

frmPresets::frmPresets(AppState &state, MainWindow &main, const ChannelGrid *listing, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_main(main)
{
    setObjectName(QStringLiteral("frmPresets"));
    setWindowTitle(QStringLiteral("Preset Button Setup"));
    // The window is deleted once closed, and its destructor tells the main window it is gone.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    fillLists(listing);
    windowposition::restoreTopLeft(*this, m_main.Settings(), QStringLiteral("PresetTop"), QStringLiteral("PresetLeft"),
                                   m_main.window());
    m_main.windowLoaded(objectName(), this);
}

frmPresets::~frmPresets()
{
    m_main.windowUnloaded(this);
}

void frmPresets::buildControls()
{
    auto *instructions = new QLabel(QStringLiteral("Select the channel to be associated with each preset button:"), this);
    instructions->setObjectName(QStringLiteral("lblInstructions"));

    auto *grid = new QGridLayout;
    for (int i = 0; i < presets::Count; ++i) {
        auto *list = new QComboBox(this);
        list->setObjectName(QStringLiteral("cboPreset%1").arg(i));
        list->setToolTip(QStringLiteral("Select the channel to associate with this preset button"));
        list->setMinimumWidth(entryWidth(*list));
        // With this policy, long entries do not widen the box past the minimum width set above.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        tips::showWholeEntry(*list);
        // Only the user's choice is a change; the selections made while loading are not.
        connect(list, &QComboBox::activated, this, [this, i] {
            m_changed = true;
            m_touched[static_cast<size_t>(i)] = true;
        });
        // Preset i sits at row i % 4, column i / 4; for example, preset 5 goes to row 1, column 1.
        grid->addWidget(list, i % 4, i / 4); // numbered down each column, as the buttons
        m_lists[static_cast<size_t>(i)] = list;
    }

    const editorcontrols::SaveCancelRow row =
        editorcontrols::makeSaveCancelRow(*this, QStringLiteral("Exit without saving changes"), QStringLiteral("Save changes and Exit"), 1035);
    m_cancel = row.cancel;
    m_save = row.save;
    connect(m_cancel, &QPushButton::clicked, this, &frmPresets::cmdCancelClick);
    connect(m_save, &QPushButton::clicked, this, &frmPresets::cmdSaveClick);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(instructions);
    outer->addLayout(grid);
    outer->addLayout(row.layout);
    // SetFixedSize holds the window at its layout's size, so it cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void frmPresets::fillLists(const ChannelGrid *listing)
{
    for (QComboBox *list : m_lists)
        list->addItem(NoPreset, 0);
    for (int row = 1; listing && row < listing->Rows(); ++row) {
        const QString number = listing->TextMatrix(row, 0);
        const QString entry = number.trimmed() + QStringLiteral(" - ") + listing->TextMatrix(row, 1).trimmed();
        const int channel = presets::channelOf(number);
        for (QComboBox *list : m_lists)
            list->addItem(entry, channel);
    }
    const SettingsSection *settings = m_main.Settings();
    for (int i = 0; i < presets::Count; ++i) {
        const size_t k = static_cast<size_t>(i);
        m_stored[k] = settings ? settings->read(presets::keyName(i + 1), QString()) : QString();
        const int channel = presets::channelOf(m_stored[k]);
        // The box is matched by channel number; when the number is not found, index 0 (No Preset)
        // is shown.
        const int at = m_lists[k]->findData(channel);
        m_lists[k]->setCurrentIndex(at >= 0 ? at : 0);
    }
    // The selections above come through setCurrentIndex, which does not emit activated, so both
    // flags are cleared once the lists are loaded.
    m_changed = false;
    m_touched.fill(false);
}

void frmPresets::save()
{
    if (SettingsSection *settings = m_main.Settings()) {
        for (int i = 0; i < presets::Count; ++i) {
            const size_t k = static_cast<size_t>(i);
            // An untouched list keeps what was stored, also a preset whose channel the listing
            // does not (yet) show.
            QString text = m_stored[k];
            if (m_touched[k]) {
                text = m_lists[k]->currentText();
                // A touched box left on No Preset stores an empty text.
                if (text == NoPreset && m_lists[k]->currentIndex() == 0)
                    text.clear();
            }
            settings->write(presets::keyName(i + 1), text);
        }
    }
    m_changed = false;
    // The main window rereads the presets after the settings are written.
    m_main.LoadPresets();
}

void frmPresets::cmdSaveClick()
{
    save();
    editorcontrols::giveFocusTo(m_main.window());
    close();
}

void frmPresets::cmdCancelClick()
{
    editorcontrols::giveFocusTo(m_main.window());
    close();
}

void frmPresets::closeEvent(QCloseEvent *event)
{
    // Once the window has closed, a further close event is accepted without saving the position or
    // asking again.
    if (m_closed) {
        event->accept();
        return;
    }
    // The corner is saved on every close from the normal state, including a close that Cancel then
    // stops.
    if (windowposition::isNormal(*this))
        windowposition::saveTopLeft(*this, m_main.Settings(), QStringLiteral("PresetTop"), QStringLiteral("PresetLeft"));
    // A close by the system asks nothing: the edits are dropped.
    if (m_changed && !m_state.CloseBySystem) {
        switch (questions::askSaveChanges(this, QStringLiteral("Save Preset Changes"), m_state.AppQuitting)) {
        case questions::SaveAnswer::Yes:
            save();
            break;
        case questions::SaveAnswer::No:
            break;
        case questions::SaveAnswer::Cancel:
            event->ignore();
            return;
        }
    }
    // m_closed is set before the main window is told, so any later close event passes straight
    // through.
    m_closed = true;
    event->accept();
    m_main.windowUnloaded(this);
}

} // namespace solvenar
