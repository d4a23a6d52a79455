/*
 * Joins the grab/kill list editor, the preset editor and the now-playing window to the main
 * window. The constructor fills the main window's hooks, watches the artist and song labels for
 * double-clicks, and follows whichever channel listing the main window currently holds. Each
 * window is kept in a QPointer, so a window destroyed elsewhere reads as null and is built again
 * the next time it opens. Double-clicks on the labels and on listing cells both end in addToLists,
 * which passes the open restrict-list editor, or null, to grabkill::addToLists.
 */
#include "app/ChannelWindows.h"

#include "app/frmSolvenar.h"
#include "channels/GrabKillAddition.h"
#include "channels/Presets.h"
#include "channels/frmChannels.h"
#include "channels/frmPresets.h"
#include "channels/frmRestrictList.h"
#include "channels/frmSolvenarNow.h"
#include "platform/SystemSound.h"

#include <QEvent>
#include <QLabel>

namespace solvenar {

namespace {

// Showing first makes a closed window visible; raising and activating then put it above the main
// window and give it focus.
void bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

ChannelWindows::ChannelWindows(frmSolvenar &main) : m_main(main)
{
    WindowHooks &hooks = m_main.hooks();
    hooks.restrictList = [this](bool ticked) { restrictListBox(ticked); };
    hooks.solvenarNow = [this](bool ticked) { solvenarNowBox(ticked); };
    hooks.presets = [this] { showPresets(); };
    hooks.presetPressed = [this](int index) {
        // presets::press is given showPresets as a callback, so it can open the editor on its own.
        presets::press(m_main, systemSound(), index, [this] { showPresets(); });
    };
    presets::installKeys(m_main, [this](int index) { m_main.cmdPresetStation_Click(index); });

    m_main.lblArtist->setToolTip(QStringLiteral("Click to add this artist to the Grab/Kill list"));
    m_main.lblSong->setToolTip(QStringLiteral("Click to add this song to the Grab or Kill list"));
    // Without these filters, eventFilter would never see double-clicks on the two labels.
    m_main.lblArtist->installEventFilter(this);
    m_main.lblSong->installEventFilter(this);

    // The listing that exists now is joined first; after that, each change the main window reports
    // joins the new listing, which may be null.
    joinListing(m_main.channelListing());
    connect(&m_main, &frmSolvenar::channelListingChanged, this, &ChannelWindows::joinListing);
}

ChannelWindows::~ChannelWindows()
{
    // Deleting through data() is a no-op for a window already gone, because its QPointer has
    // turned null.
    delete m_now.data();
    delete m_presets.data();
    delete m_restrictList.data();
}

frmRestrictList *ChannelWindows::restrictList() const
{
    return m_restrictList;
}

frmPresets *ChannelWindows::presetEditor() const
{
    return m_presets;
}

frmSolvenarNow *ChannelWindows::solvenarNow() const
{
    return m_now;
}

void ChannelWindows::joinListing(frmChannels *listing)
{
    // The old connection is dropped first, so only one listing's double-clicks reach addToLists.
    disconnect(m_listingConnection);
    if (!listing)
        return;
    m_listingConnection = connect(listing, &frmChannels::artistOrSongDoubleClicked, this,
                                  [this, listing = QPointer<frmChannels>(listing)](int column, const QString &text) {
                                      if (const auto addition = grabkill::fromListingCell(column, text); addition && listing)
                                          addToLists(*addition, listing, listing);
                                  });
}

bool ChannelWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == m_main.lblArtist || watched == m_main.lblSong)) {
        const bool song = watched == m_main.lblSong;
        if (const auto addition = grabkill::fromLabel(song ? m_main.lblSong->text() : m_main.lblArtist->text(), song))
            addToLists(*addition, &m_main);
        // A double-click on either label is consumed even when fromLabel yields nothing; every
        // other event goes to the base filter.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ChannelWindows::addToLists(const Addition &addition, QWidget *parent, frmChannels *fromListing)
{
    // The reselect runs after the user answers, so the listing is guarded by a QPointer; when
    // fromListing is null or has been closed, nothing is reselected.
    QPointer<frmChannels> listing(fromListing);
    grabkill::addToLists(m_main, parent, addition, m_restrictList, [listing] {
        if (listing)
            listing->SelectCurrentChannel();
    });
}

void ChannelWindows::restrictListBox(bool ticked)
{
    if (!ticked) {
        if (m_restrictList)
            m_restrictList->close();
        return;
    }
    // The editor is built on first use, or after it was destroyed, and then brought to the front.
    if (!m_restrictList)
        m_restrictList = new frmRestrictList(m_main.state(), m_main);
    bringToFront(m_restrictList);
}

void ChannelWindows::solvenarNowBox(bool ticked)
{
    // The tick is stored before the window is opened or closed; with no settings section, nothing
    // is written.
    if (SettingsSection *settings = m_main.Settings())
        settings->write(QStringLiteral("SolvenarNow"), ticked ? QStringLiteral("1") : QStringLiteral("0"));
    if (!ticked) {
        if (m_now)
            m_now->close();
        return;
    }
    if (!m_now)
        m_now = new frmSolvenarNow(m_main.state(), m_main);
    m_now->show();
}

void ChannelWindows::showPresets()
{
    if (!m_presets) {
        frmChannels *listing = m_main.channelListing();
        // Without a channel listing, the preset editor gets a null grid.
        m_presets = new frmPresets(m_main.state(), m_main, listing ? &listing->grdChannels() : nullptr);
    }
    bringToFront(m_presets);
}

} // namespace solvenar
