#pragma once

#include "platform/Http.h"

#include <QObject>
#include <QProgressBar>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <QMessageBox>

#include <functional>
#include <memory>

namespace solvenar {

class MainWindow;
class MessageBoxes;

// The program's own version as the update check compares it: "mmm.nnn.rrr".
struct ProgramVersion
{
    int major = 0;
    int minor = 0;
    int revision = 0;

    QString text() const;
    static ProgramVersion running();
};

// "Updating Solvenar": shown while the installer downloads; its bar runs only to show activity.
class frmUpdating : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BarIntervalMs = 5;

    explicit frmUpdating(QWidget *parent = nullptr);
    QProgressBar &pbrDownload() { return *m_bar; }
    QTimer &tmrUpdateBar() { return m_timer; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QProgressBar *m_bar;
    QTimer m_timer;
};

// The check for a newer version: the version file "NewVersion.txt" from the update server (setting
// "UpdateServer"), its first line compared as text with the program's own version, and on the
// user's consent the installer from the address on its second line, checked against its Ed25519
// signature (the address with ".sig" added; public key in the setting "UpdatePublicKey") before it
// is written, started and the program closed. Fetches run nested event loops: a second check while
// one runs is refused, and a close request of the main window waits until the check is over. A close
// that is held or under way (cancelFetches) ends the fetch in flight at once and sends no other.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    enum Result { Current = 0, Newer = 1, Unreadable = 2 };

    static constexpr int FetchInactivityMs = 10000;
    static constexpr int VersionFileTotalMs = 30000;
    static constexpr qint64 VersionFileMaxBytes = 64 * 1024;
    static constexpr int InstallerInactivityMs = 30000;
    static constexpr qint64 InstallerMaxBytes = 512LL * 1024 * 1024;
    static constexpr qint64 SignatureMaxBytes = 1024;

    UpdateCheck(MainWindow &main, MessageBoxes &boxes, ProgramVersion version = ProgramVersion::running());
    ~UpdateCheck() override;

    // The whole check. At start-up it is skipped silently while no update server is set.
    void mnuCheckUpdate_Click(bool atStartup = false);
    // The version file read and compared; `address` receives the installer's address on Newer.
    int CheckNewVersion(QString &address);
    // The installer downloaded, its signature checked, and saved; its path, or empty on any failure.
    QString UpdateEXE(const QString &address);

    // The version file's text judged against a version: line ends CR LF, LF or CR, blank lines at
    // the end ignored, the first line trimmed of blanks and compared as text. A first line that is
    // not a version (numbers joined by dots) is Unreadable.
    static int parseVersionFile(QString text, const QString &ownVersion, QString &address);
    // The installer's file name: the address's last path segment, empty unless a plain file name.
    static QString installerName(const QString &address);

    // Whether the program's close is held or under way (a signal, say): from then on the check shows
    // nothing and asks nothing. A close box clicked during a check still waits for its answer.
    void setClosing(std::function<bool()> closing) { m_closing = std::move(closing); }
    // The program is closing: the fetch in flight ends now with nothing, and no request follows, in
    // this check or any later one.
    void cancelFetches() { m_cancel.cancel(); }

    bool busy() const { return m_busy; }
    QString versionFileAddress() const;
    // Where the last installer was saved (a private folder that outlives the program).
    QString installerFolder() const { return m_installerFolder; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString setting(const char *key) const;
    void downloadError();
    bool closeComing() const { return m_closing && m_closing(); }
    void tell(const QString &title, const QString &text, QMessageBox::Icon icon);
    bool ask(const QString &title, const QString &text);

    MainWindow &m_main;
    MessageBoxes &m_boxes;
    ProgramVersion m_version;
    bool m_busy = false;
    bool m_closePending = false;
    std::function<bool()> m_closing;
    http::Cancel m_cancel;
    QString m_installerFolder;
};

} // namespace solvenar
