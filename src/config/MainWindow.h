#pragma once

#include <QString>

class QWidget;

namespace solvenar {

// The main window as the companion windows and dialogs see it: its public properties and operations.
// frmSolvenar implements it; the windows below the main window in the build reach it only through here.
// Properties follow one shape: Get is the name, Let is set<Name>.
class MainWindow
{
public:
    virtual ~MainWindow() = default;

    // The window itself: target of forwarded keys and of the focus given back by companion windows.
    virtual QWidget *window() = 0;

    // Tuning and recording state.
    virtual int ChannelNumber() const = 0;
    virtual void setChannelNumber(int channel) = 0;
    virtual bool GetRecordingStatus() const = 0;
    // Whether the main loop's timer tmrUpdate is running (it is off while a tick runs).
    virtual bool UpdateTimerEnabled() const = 0;

    // The companion windows' check boxes on the main window (value 0 or 1; setting runs their handler).
    virtual void setChkChannelListing(int value) = 0;

    virtual QString MultiUnit() const = 0;
    virtual void LoadRestrictions() = 0;
    virtual bool IsLoaded(const QString &formName) const = 0;
    virtual int GrabMode() const = 0;
    virtual void setGrabMode(int mode) = 0;
};

} // namespace solvenar
