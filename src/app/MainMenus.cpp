/*
 * Wires the main window's option check boxes, menu items and small buttons to the handlers below.
 * An item that has a box twin only flips its box. The box's toggled signal then runs the handler,
 * which does the work, sets the item's tick to match the box and, for most boxes, stores the box
 * in settings. Three items with no box keep their state in their own tick. Handlers that reach
 * companion windows go through hooks using call, so they do nothing until something fills those
 * hooks. Settings are written only when the window has a settings section.
 */
#include "app/MainMenus.h"

#include "app/frmSolvenar.h"
#include "config/Conversions.h"
#include "platform/MessageBoxes.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/SystemSound.h"
#include "platform/audio/LevelDisplay.h"
#include "receiver/ReceiverLink.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

namespace solvenar {

namespace {

// Boxes are stored as the integers 1 and 0 through conversions::fromInteger.
int boxValue(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

// An empty hook is skipped silently. A hook is empty before Companions fills it and again after
// Companions' destructor clears it.
template <typename Hook, typename... Args>
void call(const Hook &hook, Args... args)
{
    if (hook)
        hook(args...);
}

} // namespace

// Message boxes and the system sound start as the shared ones; the setters can replace them, for
// example in a test.
MainMenus::MainMenus(frmSolvenar &window)
    : m_window(window), m_boxes(&messageBoxes()), m_sound(&systemSound()),
      m_openDocument([](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{
    connectBoxes();
    connectItems();
}

QString MainMenus::helpDocument()
{
    return paths::programFolder() + QStringLiteral("/Documentation/Solvenar.html");
}

void MainMenus::connectBoxes()
{
    frmSolvenar &w = m_window;
    const std::array<std::pair<QCheckBox *, void (MainMenus::*)()>, 9> handlers{{
        {w.chkChannelListingBox, &MainMenus::chkChannelListing_Click},
        {w.chkRecordLogBox, &MainMenus::chkRecordLog_Click},
        {w.chkSolvenarNowBox, &MainMenus::chkSolvenarNow_Click},
        {w.chkRestrictListBox, &MainMenus::chkRestrictList_Click},
        {w.chkScheduleBox, &MainMenus::chkSchedule_Click},
        {w.chkTunesiftGrab, &MainMenus::chkTunesiftGrab_Click},
        {w.chkTunesiftKill, &MainMenus::chkTunesiftKill_Click},
        {w.chkWholecut, &MainMenus::chkWholecut_Click},
        {w.chkRadioOnAtExit, &MainMenus::chkRadioOnAtExit_Click},
    }};
    // toggled fires on every change of value, whether it comes from the user or from code.
    for (const auto &[box, handler] : handlers)
        connect(box, &QCheckBox::toggled, this, handler);

    // Each twin item only flips its box.
    const std::array<std::pair<QAction *, QCheckBox *>, 9> twins{{
        {w.mnuChannels, w.chkChannelListingBox},
        {w.mnuLog, w.chkRecordLogBox},
        {w.mnuSolvenarNow, w.chkSolvenarNowBox},
        {w.mnuRestrictList, w.chkRestrictListBox},
        {w.mnuSchedule, w.chkScheduleBox},
        {w.mnuTunesiftGrab, w.chkTunesiftGrab},
        {w.mnuTunesiftKill, w.chkTunesiftKill},
        {w.mnuWholecut, w.chkWholecut},
        {w.mnuRadioOnAtExit, w.chkRadioOnAtExit},
    }};
    for (const auto &[item, box] : twins) {
        // If the item is checkable, Qt has already flipped its tick. The tick goes back to the
        // box's current value, then the box flips and its handler sets the tick. Example: box
        // unticked, item clicked; the tick is reset to off, the box becomes ticked, and the
        // handler ticks the item. A refused change leaves the tick off.
        connect(item, &QAction::triggered, this, [item = item, box = box] {
            // The tick is the box's to set.
            item->setChecked(box->isChecked());
            box->setChecked(!box->isChecked());
        });
    }
}

void MainMenus::connectItems()
{
    frmSolvenar &w = m_window;
    const std::array<std::pair<QAction *, void (MainMenus::*)()>, 11> plain{{
        {w.mnuRecord, &MainMenus::mnuRecord_Click},
        {w.mnuStop, &MainMenus::mnuStop_Click},
        {w.mnuExit, &MainMenus::mnuExit_Click},
        {w.mnuReload, &MainMenus::mnuReload_Click},
        {w.mnuPresets, &MainMenus::mnuPresets_Click},
        {w.mnuPreferences, &MainMenus::mnuPreferences_Click},
        {w.mnuHelpWith, &MainMenus::mnuHelpWith_Click},
        {w.mnuAbout, &MainMenus::mnuAbout_Click},
        {w.mnuIntent, &MainMenus::mnuIntent_Click},
        {w.mnuCheckUpdate, &MainMenus::mnuCheckUpdate_Click},
        {w.mnuRadioID, &MainMenus::mnuRadioID_Click},
    }};
    for (const auto &[item, handler] : plain)
        connect(item, &QAction::triggered, this, handler);

    // These ticks are the state itself: the handler reads the tick as it was before the click.
    const std::array<std::pair<QAction *, void (MainMenus::*)()>, 3> toggles{{
        {w.mnuCueslice, &MainMenus::mnuCueslice_Click},
        {w.mnuCheckUpdatesAtStartup, &MainMenus::mnuCheckUpdatesAtStartup_Click},
        {w.mnuMute, &MainMenus::mnuMute_Click},
    }};
    for (const auto &[item, handler] : toggles) {
        // checked is the tick after Qt flipped it, so setting !checked restores the pre-click tick
        // for the handler to invert. Example: tick off, click; checked is true and is set back to
        // false; the handler reads false and sets true.
        connect(item, &QAction::triggered, this, [this, item = item, handler = handler](bool checked) {
            item->setChecked(!checked);
            (this->*handler)();
        });
    }

    connect(w.cmdMixer, &QPushButton::clicked, this, &MainMenus::cmdMixer_Click);
    connect(w.cmdVUType, &QPushButton::clicked, this, &MainMenus::cmdVUType_Click);
}

void MainMenus::writeSetting(const QString &key, const QString &value)
{
    // With no settings section, nothing is written.
    if (SettingsSection *settings = m_window.Settings())
        settings->write(key, value);
}

void MainMenus::writeBox(const QString &key, const QCheckBox *box)
{
    writeSetting(key, conversions::fromInteger(boxValue(box)));
}

void MainMenus::writeFlag(const QString &key, bool on)
{
    writeSetting(key, conversions::fromBoolean(on));
}

// ---------------------------------------------------------------------------------------------
// Companion-window boxes: read the box, act, then write the setting from the box read again.

void MainMenus::chkChannelListing_Click()
{
    frmSolvenar &w = m_window;
    frmChannels *listing = w.channelListing();
    if (boxValue(w.chkChannelListingBox) == 1) {
        if (listing)
            listing->setVisible(true);
        w.mnuChannels->setChecked(true);
    } else {
        if (listing) {
            // Hiding the listing also asks it to unload through Form_QueryUnload.
            listing->setVisible(false);
            listing->Form_QueryUnload();
        }
        w.mnuChannels->setChecked(false);
    }
    // writeBox reads the box again, so the stored value is the box's value after the handler has
    // run.
    writeBox(QStringLiteral("ChannelListing"), w.chkChannelListingBox);
}

void MainMenus::chkRecordLog_Click()
{
    frmSolvenar &w = m_window;
    const bool shown = boxValue(w.chkRecordLogBox) == 1;
    // The recordLog hook returns without acting while the log window has not been loaded, but the
    // item tick and setting still follow the box.
    call(w.hooks().recordLog, shown);
    w.mnuLog->setChecked(shown);
    writeBox(QStringLiteral("RecordLog"), w.chkRecordLogBox);
}

void MainMenus::chkSolvenarNow_Click()
{
    frmSolvenar &w = m_window;
    if (boxValue(w.chkSolvenarNowBox) == 1) {
        call(w.hooks().solvenarNow, true);
        w.mnuSolvenarNow->setChecked(true);
    } else {
        // When unticking, the item's tick is cleared before the hook closes the window.
        w.mnuSolvenarNow->setChecked(false);
        call(w.hooks().solvenarNow, false);
    }
    writeBox(QStringLiteral("SolvenarNow"), w.chkSolvenarNowBox);
}

// An editor asked to unload may keep itself open (its save question was cancelled): it then sets
// the box back, whose nested run shows it and ticks the item again.
void MainMenus::chkRestrictList_Click()
{
    frmSolvenar &w = m_window;
    // Unlike the boxes above, this handler and chkSchedule_Click store no setting.
    if (boxValue(w.chkRestrictListBox) == 1) {
        call(w.hooks().restrictList, true);
        w.mnuRestrictList->setChecked(true);
    } else {
        w.mnuRestrictList->setChecked(false);
        call(w.hooks().restrictList, false);
    }
}

void MainMenus::chkSchedule_Click()
{
    frmSolvenar &w = m_window;
    if (boxValue(w.chkScheduleBox) == 1) {
        call(w.hooks().schedule, true);
        w.mnuSchedule->setChecked(true);
    } else {
        w.mnuSchedule->setChecked(false);
        call(w.hooks().schedule, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Option boxes

void MainMenus::chkTunesiftGrab_Click()
{
    m_window.mnuTunesiftGrab->setChecked(m_window.chkTunesiftGrab->isChecked());
}

void MainMenus::chkTunesiftKill_Click()
{
    m_window.mnuTunesiftKill->setChecked(m_window.chkTunesiftKill->isChecked());
}

void MainMenus::chkWholecut_Click()
{
    frmSolvenar &w = m_window;
    // While state().Loading is set, box changes do nothing here: no question, no change to the
    // window, no setting written.
    if (w.state().Loading)
        return;
    // Only unticking asks for confirmation; ticking goes straight through.
    if (boxValue(w.chkWholecut) == 0) {
        const bool sure = m_boxes->ask(
            &w, QStringLiteral("Disable Wholecut"),
            QStringLiteral("Unchecking this option will allow Solvenar to record songs that are not complete - "
                           "starting when the record button is pressed and ending when the stop button is pressed, "
                           "instead of waiting for a song change to begin. Are you sure you want to do this?"),
            QMessageBox::Warning, QMessageBox::Yes);
        if (!sure)
            w.chkWholecut->setChecked(true);
    }
    // The value is read from the box again, so a refused change ends with Wholecut on.
    w.setWholecut(boxValue(w.chkWholecut) != 0);
    w.mnuWholecut->setChecked(w.Wholecut());
    writeFlag(QStringLiteral("Wholecut"), w.Wholecut());
}

void MainMenus::chkRadioOnAtExit_Click()
{
    frmSolvenar &w = m_window;
    if (w.state().Loading)
        return;
    w.setRadioOnAtExit(boxValue(w.chkRadioOnAtExit) != 0);
    w.mnuRadioOnAtExit->setChecked(w.RadioOnAtExit());
    // Stored as a boolean through conversions::fromBoolean, unlike the boxes stored by writeBox.
    writeFlag(QStringLiteral("RadioOnAtExit"), w.RadioOnAtExit());
}

// ---------------------------------------------------------------------------------------------
// Other items and buttons

void MainMenus::mnuRecord_Click()
{
    // The menu item follows the button's enabled state, so it cannot record when the button would
    // not.
    if (m_window.cmdRecord->isEnabled())
        m_window.cmdRecord_Click();
}

void MainMenus::mnuStop_Click()
{
    if (m_window.cmdStop->isEnabled())
        m_window.cmdStop_Click();
}

void MainMenus::mnuExit_Click()
{
    m_window.close();
}

void MainMenus::mnuReload_Click()
{
    // Only the flag is set; nothing is reloaded now, as the message tells the user.
    m_window.state().ReloadChannels = true;
    m_boxes->tell(&m_window, QStringLiteral("Reload Fresh Listing"),
                  QStringLiteral("Channel listing will be reloaded next time Solvenar is started."), QMessageBox::NoIcon);
}

void MainMenus::mnuCueslice_Click()
{
    frmSolvenar &w = m_window;
    // The tick read here is the one from before the click, restored in connectItems, so inverting
    // it gives the new state.
    const bool on = !w.mnuCueslice->isChecked();
    w.mnuCueslice->setChecked(on);
    w.setCueslice(on);
    writeFlag(QStringLiteral("Cueslice"), on);
}

void MainMenus::mnuCheckUpdatesAtStartup_Click()
{
    frmSolvenar &w = m_window;
    const bool on = !w.mnuCheckUpdatesAtStartup->isChecked();
    w.mnuCheckUpdatesAtStartup->setChecked(on);
    w.setCheckUpdatesAtStartup(on);
    writeFlag(QStringLiteral("CheckUpdatesAtStartup"), on);
}

void MainMenus::mnuMute_Click()
{
    frmSolvenar &w = m_window;
    // While recording, mute is refused: the system sound plays and the tick stays as it was.
    if (w.GetRecordingStatus()) {
        m_sound->play(QStringLiteral("SystemAsterisk"));
        return;
    }
    const bool mute = !w.mnuMute->isChecked();
    w.mnuMute->setChecked(mute);
    // The tick changes even when no receiver link exists; only the receiver call is skipped.
    if (ReceiverLink *link = w.receiverLink())
        link->pcrMute(mute);
}

void MainMenus::mnuPresets_Click()
{
    call(m_window.hooks().presets);
}

void MainMenus::mnuPreferences_Click()
{
    call(m_window.hooks().configuration);
}

void MainMenus::mnuAbout_Click()
{
    call(m_window.hooks().about);
}

void MainMenus::mnuRadioID_Click()
{
    call(m_window.hooks().radioID);
}

void MainMenus::mnuHelpWith_Click()
{
    // The opener is the desktop's by default and can be replaced through setDocumentOpener.
    m_openDocument(helpDocument());
}

void MainMenus::mnuIntent_Click()
{
    m_boxes->tell(&m_window, QStringLiteral("Solvenar Statement of Intent"),
                  QStringLiteral("Solvenar is intended for use as a timeshifting utility for personal use only.\n"
                                 "Distributing or otherwise making available MP3 files created by Solvenar is a crime."),
                  QMessageBox::NoIcon);
}

void MainMenus::mnuCheckUpdate_Click()
{
    call(m_window.hooks().updateCheck, false);
}

void MainMenus::cmdMixer_Click()
{
    call(m_window.hooks().mixer);
}

void MainMenus::cmdVUType_Click()
{
    auto *display = m_window.AudioDisplayHost->findChild<audio::LevelDisplay *>();
    if (display)
        display->setDisplayType((display->displayType() + 1) % audio::LevelDisplay::typeCount);
}

} // namespace solvenar
