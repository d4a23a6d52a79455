/*
 * Checks an update server for a newer version, then downloads, verifies and starts its installer.
 * mnuCheckUpdate_Click drives it: CheckNewVersion fetches the version file and parseVersionFile
 * compares its first line with the running version. A newer one is offered, and after the user
 * agrees UpdateEXE downloads it and checks its Ed25519 signature before saving it to a private
 * temporary folder. While a check runs, an event filter on the main window holds any close request
 * until the check ends. Message boxes go through tell and ask, which stay silent once a close is
 * coming.
 */
#include "app/UpdateCheck.h"

#include "app/ProgramInfo.h"
#include "config/MainWindow.h"
#include "platform/Http.h"
#include "platform/MessageBoxes.h"
#include "platform/Processes.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"
#include "platform/Signature.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace solvenar {

namespace {

// Strips spaces only; tabs and other blanks stay and then fail the version test.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// Numbers of digits joined by single dots, as versions are written: a web page that came back
// instead of the version file (a network's sign-in page, a "soft 404") has no such first line.
bool hasVersionForm(QStringView text)
{
    // "1.2.3" passes; "", ".1", "1." and "1..2" fail, because every dot must follow a digit and
    // the text must end on a digit.
    bool digitBefore = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitBefore = true;
        else if (c == QLatin1Char('.') && digitBefore)
            digitBefore = false;
        else
            return false;
    }
    return digitBefore;
}

bool isWebAddress(const QUrl &url)
{
    // Only http or https addresses with a host pass.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString ProgramVersion::text() const
{
    // Each part is padded to three digits, so 1, 2, 3 gives "001.002.003"; this is what lets
    // parseVersionFile compare versions as plain strings for parts up to 999.
    const auto three = [](int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); };
    return three(major) + QLatin1Char('.') + three(minor) + QLatin1Char('.') + three(revision);
}

ProgramVersion ProgramVersion::running()
{
    return {SOLVENAR_VERSION_MAJOR, SOLVENAR_VERSION_MINOR, SOLVENAR_VERSION_REVISION};
}

// ---------------------------------------------------------------------------------------------

frmUpdating::frmUpdating(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmUpdating"));
    setWindowTitle(QStringLiteral("Updating Solvenar"));
    auto *label = new QLabel(QStringLiteral("Solvenar is currently downloading the most recent version. This may take "
                                            "several minutes depending on the speed of your connection."),
                             this);
    label->setObjectName(QStringLiteral("lblUpdating"));
    label->setWordWrap(true);
    m_bar->setObjectName(QStringLiteral("pbrDownload"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_bar);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 60);

    m_timer.setInterval(BarIntervalMs);
    // The bar climbs by one each interval and wraps from 100 back to 0, so it shows activity, not
    // download progress.
    connect(&m_timer, &QTimer::timeout, this, [this] { m_bar->setValue((m_bar->value() + 1) % 101); });
}

void frmUpdating::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The bar's timer runs only while the window is shown.
    m_timer.start();
}

void frmUpdating::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

// ---------------------------------------------------------------------------------------------

UpdateCheck::UpdateCheck(MainWindow &main, MessageBoxes &boxes, ProgramVersion version)
    : m_main(main), m_boxes(boxes), m_version(version)
{
}

UpdateCheck::~UpdateCheck() = default;

QString UpdateCheck::setting(const char *key) const
{
    const SettingsSection *settings = m_main.Settings();
    // With no settings section, every setting reads as empty.
    return settings ? settings->read(QLatin1String(key), QString()) : QString();
}

QString UpdateCheck::versionFileAddress() const
{
    QString server = setting("UpdateServer").trimmed();
    if (server.isEmpty())
        return {};
    // Trailing slashes are dropped, so a server ending in "//" still gets exactly one slash before
    // NewVersion.txt.
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server + QStringLiteral("/NewVersion.txt");
}

void UpdateCheck::mnuCheckUpdate_Click(bool atStartup)
{
    // A check already running, which nested event loops could re-enter, is not started again.
    if (m_busy)
        return;
    // This build knows no update server of its own: an error box at every start would only teach
    // the user to ignore it.
    if (atStartup && versionFileAddress().isEmpty())
        return;

    bool started = false;
    {
        QWidget *owner = m_main.window();
        // m_busy falls back when this block ends, before the close below, so the filter lets that
        // close through.
        QScopedValueRollback<bool> busy(m_busy, true);
        if (owner)
            owner->installEventFilter(this);

        QString address;
        switch (CheckNewVersion(address)) {
        case Current:
            tell(QStringLiteral("Current Version"),
                 QStringLiteral("You are running the current, most up-to-date version of Solvenar."),
                 QMessageBox::Information);
            break;
        case Unreadable:
            tell(QStringLiteral("Error"), QStringLiteral("Unable to retrieve current version number from the web."),
                 QMessageBox::Information);
            break;
        default:
            if (!ask(QStringLiteral("New Version Available"),
                     QStringLiteral("There is an updated version of Solvenar available. Do you want to install it?")))
                break;
            // The running recording is stopped before the download starts.
            m_main.cmdStop_Click();
            const QString path = UpdateEXE(address);
            if (path.isEmpty()) {
                downloadError();
                break;
            }
            if (!QFile::exists(path))
                break;
            started = StartProgram(path, {});
            if (!started)
                downloadError();
            break;
        }
        if (owner)
            owner->removeEventFilter(this);
    }

    // The main window closes when the installer started, or when a close was asked for during the
    // check.
    const bool closeNow = started || m_closePending;
    m_closePending = false;
    if (closeNow)
        if (QWidget *owner = m_main.window())
            owner->close();
}

void UpdateCheck::downloadError()
{
    // Unless the user set another, the product's own web site, as the splash shows it.
    QString site = setting("WebSite").trimmed();
    if (site.isEmpty())
        site = program::webSite();
    tell(QStringLiteral("Download Error"),
         QStringLiteral("An error occurred downloading the update.\nPlease visit Solvenar at ") + site, QMessageBox::NoIcon);
}

// Once the program's close is held or under way nobody may be kept waiting: the boxes stay away and a
// question counts as No.
void UpdateCheck::tell(const QString &title, const QString &text, QMessageBox::Icon icon)
{
    // No box is shown while a close is coming.
    if (!closeComing())
        m_boxes.tell(m_main.window(), title, text, icon);
}

bool UpdateCheck::ask(const QString &title, const QString &text)
{
    // A question counts as No once a close is coming.
    return !closeComing() && m_boxes.ask(m_main.window(), title, text, QMessageBox::Information);
}

int UpdateCheck::CheckNewVersion(QString &address)
{
    QByteArray body;
    {
        // The hourglass covers only the fetch and is gone before the result's box shows.
        WaitCursor hourglass;
        const QString file = versionFileAddress();
        if (!file.isEmpty()) {
            body = http::fetch(QUrl(file), {FetchInactivityMs, VersionFileTotalMs, VersionFileMaxBytes}, &m_cancel)
                       .value_or(QByteArray());
            // A plain GET is tried only when the address is http and the first fetch brought
            // nothing back.
            if (body.isEmpty() && QUrl(file).scheme().toLower() == QLatin1String("http"))
                body = http::plainGet(file, FetchInactivityMs, &m_cancel);
        }
    }
    // An empty body fails the version form and comes back Unreadable.
    return parseVersionFile(QString::fromUtf8(body), m_version.text(), address);
}

int UpdateCheck::parseVersionFile(QString text, const QString &ownVersion, QString &address)
{
    // Cleared so that the Current and Unreadable results leave no address.
    address.clear();
    // Line ends are normalised to single CRs: "002.000.001\r\nX\r\n" becomes "002.000.001\rX" once
    // trailing CRs are dropped, which splits into the version line and the address X.
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    text.replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
    while (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    QString rest;
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    if (cr >= 0) {
        rest = text.mid(cr + 1);
        text = text.left(cr);
    }
    text = trimBlanks(text);
    if (!hasVersionForm(text))
        return Unreadable;
    // Compared as strings, so "002.000.001" beats "001.009.009"; equal or lower means Current.
    if (QString::compare(text, ownVersion, Qt::CaseSensitive) <= 0)
        return Current;
    // Everything after the first line becomes the address.
    address = rest;
    return Newer;
}

QString UpdateCheck::installerName(const QString &address)
{
    // Takes the part after the last slash, so "a/b/Setup.exe" gives "Setup.exe"; an empty name, or
    // one with a backslash, a colon or "..", is refused.
    const QString name = address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')) ||
        name.contains(QStringLiteral("..")))
        return {};
    return name;
}

QString UpdateCheck::UpdateEXE(const QString &address)
{
    // The waiting window lives until this method returns, whichever way it returns.
    frmUpdating waiting(m_main.window());
    m_main.windowLoaded(waiting.objectName(), &waiting);
    waiting.show();

    const QUrl url(address);
    const QString name = installerName(address);
    // Only a web address with a usable file name is fetched; an empty return leads the caller to
    // downloadError.
    if (!isWebAddress(url) || name.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = http::fetch(url, {InstallerInactivityMs, 0, InstallerMaxBytes}, &m_cancel);
    if (!bytes || bytes->isEmpty())
        return {};
    // Nothing is written before the bytes are known to come from us.
    const std::optional<QByteArray> sig =
        http::fetch(QUrl(address + QStringLiteral(".sig")), {FetchInactivityMs, VersionFileTotalMs, SignatureMaxBytes},
                    &m_cancel);
    // Both the signature fetch and the check against the UpdatePublicKey setting must succeed
    // before anything is written.
    if (!sig || !signature::verifyEd25519(*bytes, *sig, setting("UpdatePublicKey")))
        return {};

    // A folder of its own (mode 0700) that outlives the program, which closes while the installer runs.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/solvenar-update-XXXXXX"));
    if (!folder.isValid())
        return {};
    // Kept on disk, and its path remembered, because the program closes while the installer runs.
    folder.setAutoRemove(false);
    m_installerFolder = folder.path();
    const QString path = folder.path() + QLatin1Char('/') + name;
    QFile file(path);
    // NewOnly never overwrites an existing file; a failed or short write removes the partial file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(*bytes) != bytes->size() || !file.flush()) {
        file.remove();
        return {};
    }
    file.close();
    // Read, write and run for the owner only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// A close request during a check waits until the check is over.
bool UpdateCheck::eventFilter(QObject *watched, QEvent *event)
{
    // Only the main window's close is held, and only while a check runs; it is marked pending and
    // ignored for now.
    if (m_busy && event->type() == QEvent::Close && watched == m_main.window()) {
        m_closePending = true;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace solvenar
