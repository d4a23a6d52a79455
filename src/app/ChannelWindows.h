#pragma once

#include <QObject>
#include <QPointer>

namespace solvenar {

struct Addition;
class frmChannels;
class frmPresets;
class frmRestrictList;
class frmSolvenar;
class frmSolvenarNow;

// The grab/kill list editor, the preset editor and the now-playing window joined to the main
// window: its boxes, menu item and preset buttons open them, Ctrl+F1..F12 press the presets, and a
// double-click on the artist or song (its labels, or a cell of the channel listing) offers that
// text for the grab and kill lists. Each window is made afresh when it opens.
class ChannelWindows : public QObject
{
    Q_OBJECT
public:
    explicit ChannelWindows(frmSolvenar &main);
    ~ChannelWindows() override;

    // The open windows (null when closed).
    frmRestrictList *restrictList() const;
    frmPresets *presetEditor() const;
    frmSolvenarNow *solvenarNow() const;

    // Shows the preset editor, or brings the open one to the front.
    void showPresets();
    // Asks which list the text goes on and adds it; from the listing, the tuned channel's row is
    // selected again once the user has answered.
    void addToLists(const Addition &addition, QWidget *parent, frmChannels *fromListing = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restrictListBox(bool ticked);
    void solvenarNowBox(bool ticked);
    void joinListing(frmChannels *listing);

    frmSolvenar &m_main;
    QPointer<frmRestrictList> m_restrictList;
    QPointer<frmPresets> m_presets;
    QPointer<frmSolvenarNow> m_now;
    QMetaObject::Connection m_listingConnection;
};

} // namespace solvenar
