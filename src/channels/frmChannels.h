#pragma once

#include "receiver/ChannelListing.h"

#include <QTimer>
#include <QWidget>

namespace solvenar {

struct AppState;
class ChannelGrid;
class KeyForwarder;
class MainWindow;
class SystemSound;

// "Solvenar Channels": every channel with what it plays. Choosing a row tunes the receiver 300 ms
// later unless a recording is on; a header click sorts by that column. It lives for the whole run:
// closing it only hides it, until the main window's close passes set QuitFlag.
class frmChannels : public QWidget, public ChannelListing
{
    Q_OBJECT
public:
    // Window geometry in twips. The window is wider than its default width only when the font
    // needs more room to show every column whole; it is narrower (its columns scrolling sideways)
    // where the screen beside the main window has no room for all of it.
    static constexpr int WidthTwips = 8565;
    static constexpr int MinHeightTwips = 2000;
    static constexpr int DefaultHeightTwips = 7000;

    frmChannels(AppState &state, MainWindow &main, SystemSound &sound, QWidget *parent = nullptr);
    ~frmChannels() override;

    // ChannelListing
    bool ListingEnabled() const override { return isEnabled(); }
    void setListingEnabled(bool enabled) override { setEnabled(enabled); }
    bool IgnoreMove() const override { return m_ignoreMove; }
    void setIgnoreMove(bool ignore) override { m_ignoreMove = ignore; }
    void FormSetup() override;
    ChannelGrid &grdChannels() override { return *m_grid; }

    // Sorts the rows by a column, ascending or descending in turn (always ascending when forced),
    // and moves the header's sort marker ("> " ascending, "< " descending) to it.
    void SortByColumn(int column, bool forceAscending);

    bool QuitFlag() const { return m_quitFlag; }
    void setQuitFlag(bool quit) { m_quitFlag = quit; }

    // The close request: the main window calls it too. Returns true (cancel) while the program is not
    // quitting: the window is then only hidden through the main window's channel-listing box.
    bool Form_QueryUnload(int unloadMode = 0);

    // The tuning delay; the main window's first close pass stops it.
    QTimer &tmrChannelChange() { return m_tmrChannelChange; }
    int PendingChannel() const { return m_pendingChannel; }

    // Puts the selection back on the tuned channel's row (a row's move, not the user's choice).
    void SelectCurrentChannel();

signals:
    // A double-click on a non-empty artist (column 2) or song (column 3) cell of a channel row, with
    // the cell's trimmed text: where the artist or the song is offered for the grab and kill lists.
    void artistOrSongDoubleClicked(int column, const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void gridMouseDown();
    void gridClick();
    void gridDblClick();
    void gridRowColChange();
    void gridSelChange();
    void tmrChannelChangeTimer();
    void refuse();
    void markColumn(int column, bool ascending);
    // Column widths and the window's full width from the font: three-digit channels, every title with
    // its sort marker, and all five columns beside the vertical scroll bar; the least width shows the
    // channel and its station name.
    void fitColumns();
    void restorePosition();
    void savePosition();

    AppState &m_state;
    MainWindow &m_main;
    SystemSound &m_sound;
    ChannelGrid *m_grid;
    KeyForwarder *m_keys;
    QTimer m_tmrChannelChange;

    bool m_quitFlag = false;
    bool m_ignoreMove = false;
    int m_pendingChannel = 0;
    int m_markedColumn = -1;
    int m_sortColumn = -1;
    bool m_sortAscending = false;
    int m_headerColumn = 0;
    bool m_headerAscending = false;
    // Set while the window puts the selection back on the tuned channel, whose own moves are not
    // the user's; and once a refusal has sounded for the current mouse press.
    bool m_reselecting = false;
    bool m_inPress = false;
    bool m_refusedThisPress = false;
};

} // namespace solvenar
