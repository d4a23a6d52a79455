#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;

namespace solvenar {

class MessageBoxes;
class SystemSound;
class frmSolvenar;

// What the main window's menus, option check boxes and small buttons do. Each Options item with a
// check-box twin only flips its box; the box's handler does the work and keeps the item's tick equal
// to the box, so a refused change puts the tick back. Boxes run their handler whenever their value
// changes, from the user or from code; setting the value a box already has runs nothing.
class MainMenus : public QObject
{
    Q_OBJECT
public:
    explicit MainMenus(frmSolvenar &window);

    void setMessageBoxes(MessageBoxes &boxes) { m_boxes = &boxes; }
    void setSystemSound(SystemSound &sound) { m_sound = &sound; }
    // How the help document is opened (the desktop's opener unless a test sets another).
    void setDocumentOpener(std::function<void(const QString &path)> opener) { m_openDocument = std::move(opener); }
    // The help document's path.
    static QString helpDocument();

    // ---- Companion-window boxes.
    void chkChannelListing_Click();
    void chkRecordLog_Click();
    void chkSolvenarNow_Click();
    void chkRestrictList_Click();
    void chkSchedule_Click();
    // ---- Option boxes.
    void chkTunesiftGrab_Click();
    void chkTunesiftKill_Click();
    void chkWholecut_Click();
    void chkRadioOnAtExit_Click();

    // ---- Menu items and buttons without a twin box.
    void mnuRecord_Click();
    void mnuStop_Click();
    void mnuExit_Click();
    void mnuReload_Click();
    void mnuCueslice_Click();
    void mnuCheckUpdatesAtStartup_Click();
    void mnuMute_Click();
    void mnuPresets_Click();
    void mnuPreferences_Click();
    void mnuAbout_Click();
    void mnuRadioID_Click();
    void mnuHelpWith_Click();
    void mnuIntent_Click();
    void mnuCheckUpdate_Click();
    void cmdMixer_Click();
    void cmdVUType_Click();

private:
    void connectBoxes();
    void connectItems();
    void writeSetting(const QString &key, const QString &value);
    void writeBox(const QString &key, const QCheckBox *box);
    void writeFlag(const QString &key, bool on);

    frmSolvenar &m_window;
    MessageBoxes *m_boxes;
    SystemSound *m_sound;
    std::function<void(const QString &)> m_openDocument;
};

} // namespace solvenar
