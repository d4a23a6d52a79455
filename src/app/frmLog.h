#pragma once

#include <QWidget>

#include <functional>

class QListWidget;
class QPushButton;

namespace solvenar {

class AppLog;
struct AppState;
class KeyForwarder;
class MainWindow;
class MessageBoxes;

// "Solvenar Recording Log": the application log as a list, newest line last, at most 5000 lines.
// Loaded hidden at start-up and filled from the log file once, it then receives every logged line.
// Closing it only hides it and unticks the main window's box, until the program quits. A double-click
// opens a copy of the log in the user's text viewer; Ctrl shortcuts go on to the main window.
class frmLog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MaxLines = 5000;
    // Characters of a line the list shows; a longer line is cut and ends in CutMark.
    static constexpr int MaxLineLength = 4096;
    static constexpr char16_t CutMark = u'\u2026';
    // Window geometry in twips.
    // The least default width; the window opens wide enough for a usual "Recorded:" line.
    static constexpr int DefaultWidthTwips = 7200;
    static constexpr int DefaultHeightTwips = 3600;
    static constexpr int MinWidthTwips = 2000;
    static constexpr int MinHeightTwips = 1000;

    frmLog(MainWindow &main, AppState &state, AppLog &log, MessageBoxes &boxes, QWidget *parent = nullptr);
    ~frmLog() override;

    // "Load" fills the list from the log file, "Clear" empties the list and the file, anything else
    // is appended. The last line is then selected.
    void DoLog(const QString &text);

    bool QuitFlag() const { return m_quitFlag; }
    void setQuitFlag(bool quit) { m_quitFlag = quit; }
    // The close request, also run by the main window when its box hides the window: saves the
    // position (normal state only); returns true (cancel) unless QuitFlag is set.
    bool Form_QueryUnload(int unloadMode = 0);

    QString LogFile() const { return m_logFile; }
    QListWidget &lstLog() { return *m_list; }
    QPushButton &cmdClear() { return *m_clear; }

    // Clear button: asks, then clears.
    void cmdClear_Click();
    // Double-click on the list: a copy of the log, CR LF ended, in the private temporary folder,
    // handed to the opener. Returns the copy's path, empty when there was no log to copy.
    QString lstLog_DblClick();
    // Where the copy goes (the desktop's opener unless a test sets another).
    void setOpener(std::function<void(const QString &path)> opener) { m_opener = std::move(opener); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class WholeLines;

    int defaultWidth() const;
    // Widens every line to the widest of the lines from `from` on, where one is wider.
    void fitLines(int from);
    void restorePosition();
    void savePosition();
    void selectLast();

    MainWindow &m_main;
    AppState &m_state;
    MessageBoxes &m_boxes;
    QListWidget *m_list;
    QPushButton *m_clear;
    WholeLines *m_wholeLines;
    KeyForwarder *m_keys;
    QString m_logFile;
    bool m_quitFlag = false;
    std::function<void(const QString &)> m_opener;
};

} // namespace solvenar
