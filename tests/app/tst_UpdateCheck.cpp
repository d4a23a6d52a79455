/*
 * Runs the update check against a loopback HTTP server that the test routes path by path. The
 * tests cover reading the version file, the plain HTTP/1.0 fallback tried when the normal fetch
 * gets nothing, cancelling either fetch, and downloading, verifying and starting the installer.
 * Each test gets a fresh temporary folder, store, log, window and UpdateCheck. XDG_DATA_HOME and
 * TMPDIR point inside that folder, and the settings point the check at the server, a web site and
 * a public key made for this run. Message boxes are scripted: answers queue the replies, titles
 * and shown record what appeared. The window's stop handler and a close-event filter count whether
 * the program would stop and close. Installers are signed with Ed25519 over their bytes, and the
 * signature is served at the installer path plus ".sig".
 */
#include "LoopbackHttpServer.h"
#include "ScriptedMessageBoxes.h"

#include "app/ProgramInfo.h"
#include "app/UpdateCheck.h"
#include "app/frmSolvenar.h"
#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "platform/Http.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

#include <memory>

using namespace solvenar;
using solvenar::testing::LoopbackHttpServer;
using solvenar::testing::ScriptedMessageBoxes;

namespace {

// Turns a UTF-8 literal into a QString for short test rows.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A fresh Ed25519 key pair for this run only.
struct KeyPair
{
    // Sizes both arrays from the libsodium constants and fills them with a new key pair. This
    // needs sodium_init, which initTestCase calls before any test runs.
    KeyPair()
    {
        publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        secretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    // Makes a detached signature, which is always crypto_sign_BYTES long, so its length output is
    // not needed and gets nullptr.
    QByteArray sign(const QByteArray &message) const
    {
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(message.constData()),
                             static_cast<unsigned long long>(message.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return sig;
    }
    // The Base64 text written to the UpdatePublicKey setting.
    QString publicBase64() const { return QString::fromLatin1(publicKey.toBase64()); }

    QByteArray publicKey;
    QByteArray secretKey;
};

// Counts the close requests that reach the window.
class CloseCounter : public QObject
{
public:
    int closes = 0;

protected:
    // Counts close events and ignores them, returning true so the window never acts on one and
    // stays alive for later checks. Every other event passes through.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            ++closes;
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

// The update check against a loopback HTTP server started by the test.
class tst_UpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    // sodium_init returns a negative value only on failure; key generation and signing need it
    // first.
    void initTestCase() { QVERIFY(sodium_init() >= 0); }
    void init();
    void cleanup();
    void versionFile_data();
    void versionFile();
    void noServerGivesTheErrorOnlyWhenAsked();
    void fallbackSpeaksPlainHttp();
    void fallbackRefusesAnAnswerCutAtItsLimit_data();
    void fallbackRefusesAnAnswerCutAtItsLimit();
    void oversizedVersionFileIsAnError();
    void slowServerNeitherFreezesNorHoldsTheFallback();
    void anAnswerCutShortIsNothing_data();
    void anAnswerCutShortIsNothing();
    void aCancelEndsTheFetchInFlightAndSendsNoOther_data();
    void aCancelEndsTheFetchInFlightAndSendsNoOther();
    void aCloseDuringTheCheckEndsItAtOnceAndAsksNothing();
    void installerDownload_data();
    void installerDownload();
    void verifiedInstallerStartsAndTheProgramCloses();
    void unverifiedInstallerNeverStarts();
    void downloadErrorNamesTheWebSiteWhenNoneIsSet();
    void secondCheckIsRefusedAndACloseWaits();

private:
    // Routes only the mixed-case path the normal fetch asks for. The fallback asks for the
    // lower-cased /newversion.txt, which this leaves unrouted unless a test adds it.
    void serveVersion(const QByteArray &body, int status = 200)
    {
        m_server->route(S("/NewVersion.txt"), {status, body, 0});
    }
    QString installerScript() const
    {
        // The installer writes to the marker file, so the marker's existence proves the installer
        // ran.
        return S("#!/bin/sh\necho started > '%1'\n").arg(marker());
    }
    QString marker() const { return m_tmp->path() + S("/installer-ran"); }
    SettingsSection &settings() { return *m_window->Settings(); }

    std::unique_ptr<QTemporaryDir> m_tmp;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<AppLog> m_log;
    std::unique_ptr<frmSolvenar> m_window;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<UpdateCheck> m_check;
    ScriptedMessageBoxes m_boxes;
    CloseCounter m_closes;
    KeyPair m_keys;
    // Counts calls to the window's stop handler.
    int m_stops = 0;
};

void tst_UpdateCheck::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // Keeps the program's data files inside the temporary folder.
    qputenv("XDG_DATA_HOME", (m_tmp->path() + S("/data")).toUtf8());
    qputenv("TMPDIR", m_tmp->path().toUtf8()); // the installer's folder goes in here
    m_store = std::make_unique<SettingsStore>(m_tmp->path() + S("/config"));
    m_log = std::make_unique<AppLog>(systemClock());
    m_window = std::make_unique<frmSolvenar>(*m_store, *m_log);
    // The filter counts closes reaching the window; the count is reset for each test.
    m_window->installEventFilter(&m_closes);
    m_closes.closes = 0;
    m_stops = 0;
    m_window->setStopHandler([this] { ++m_stops; });
    m_server = std::make_unique<LoopbackHttpServer>();
    // Clears the scripted answers and the record of shown boxes from the previous test.
    m_boxes = {};
    // The check compares served versions against 3.0.29.
    m_check = std::make_unique<UpdateCheck>(*m_window, m_boxes, ProgramVersion{3, 0, 29});
    settings().write(S("UpdateServer"), m_server->base());
    settings().write(S("WebSite"), S("https://solvenar.example"));
    settings().write(S("UpdatePublicKey"), m_keys.publicBase64());
}

void tst_UpdateCheck::cleanup()
{
    // The check goes first because it works on the window and the boxes. The temporary folder goes
    // last, after everything that wrote into it.
    m_check.reset();
    m_server.reset();
    m_window.reset();
    m_log.reset();
    m_store.reset();
    m_tmp.reset();
}

void tst_UpdateCheck::versionFile_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    const QString current = S("Current Version");
    const QString newer = S("New Version Available");
    const QString error = S("Error");
    // The result column pairs 0 with "Current Version", 1 with "New Version Available" and 2 with
    // "Error".
    QTest::newRow("same version") << QByteArray("003.000.029\r\nhttp://h/setup.sh\r\n") << 200 << 0 << QString() << current;
    QTest::newRow("older version") << QByteArray("002.009.999\nhttp://h/setup.sh\n") << 200 << 0 << QString() << current;
    QTest::newRow("newer revision") << QByteArray("003.000.030\r\nhttp://h/setup.sh\r\n") << 200 << 1 << S("http://h/setup.sh") << newer;
    QTest::newRow("newer minor") << QByteArray("003.001.000\nhttp://h/setup.sh") << 200 << 1 << S("http://h/setup.sh") << newer;
    // As text, "3.1" beats "003.000.029" at the first character, since '3' comes after '0'.
    QTest::newRow("3.1 compares as text") << QByteArray("3.1\nhttp://h/setup.sh") << 200 << 1 << S("http://h/setup.sh") << newer;
    QTest::newRow("CR LF and trailing blank lines") << QByteArray("003.001.000\r\nhttp://h/a.sh\r\n\r\n\r\n") << 200 << 1 << S("http://h/a.sh") << newer;
    QTest::newRow("LF ends") << QByteArray("003.001.000\nhttp://h/a.sh\n\n") << 200 << 1 << S("http://h/a.sh") << newer;
    QTest::newRow("CR ends") << QByteArray("003.001.000\rhttp://h/a.sh\r\r") << 200 << 1 << S("http://h/a.sh") << newer;
    // A lone version line still counts as newer, but the address comes back empty.
    QTest::newRow("one line") << QByteArray("003.001.000") << 200 << 1 << QString() << newer;
    // The version is trimmed and matches 3.0.29, so no address is returned.
    QTest::newRow("version trimmed, address not") << QByteArray("  003.000.029  \n http://h/a.sh") << 200 << 0 << QString() << current;
    QTest::newRow("blank first line") << QByteArray("   \nhttp://h/a.sh") << 200 << 2 << QString() << error;
    QTest::newRow("empty file") << QByteArray() << 200 << 2 << QString() << error;
    // A 404 is an error even when its page holds something that looks like a version.
    QTest::newRow("404 with HTML") << QByteArray("<html>999.999.999</html>") << 404 << 2 << QString() << error;
    // A 2xx page that is no version file: a network's sign-in page, a "soft 404".
    QTest::newRow("sign-in page") << QByteArray("<!DOCTYPE html>\n<html><head><title>Sign in</title></head></html>\n")
                                  << 200 << 2 << QString() << error;
    QTest::newRow("soft 404") << QByteArray("Page not found\r\nhttp://h/a.sh\r\n") << 200 << 2 << QString() << error;
    // The version line must be digits and dots only: trailing words, letters, empty or
    // blank-padded numbers and bare dots are all errors.
    QTest::newRow("text after the version") << QByteArray("003.001.000 beta\nhttp://h/a.sh") << 200 << 2 << QString() << error;
    QTest::newRow("letters in the version") << QByteArray("003.0a1.000\nhttp://h/a.sh") << 200 << 2 << QString() << error;
    QTest::newRow("empty number") << QByteArray("003..000\nhttp://h/a.sh") << 200 << 2 << QString() << error;
    QTest::newRow("dots alone") << QByteArray(" . \nhttp://h/a.sh") << 200 << 2 << QString() << error;
    QTest::newRow("blank inside") << QByteArray("003. 001.000\nhttp://h/a.sh") << 200 << 2 << QString() << error;
}

void tst_UpdateCheck::versionFile()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, result);
    QFETCH(QString, address);
    QFETCH(QString, message);
    serveVersion(body, status);
    // Starts from a text CheckNewVersion would never return, proving it writes the address even
    // when it returns none.
    QString got = S("untouched");
    QCOMPARE(m_check->CheckNewVersion(got), result);
    QCOMPARE(got, address);

    // Declines any offer, so nothing is downloaded, stopped or closed.
    m_boxes.answers = {QMessageBox::No};
    m_check->mnuCheckUpdate_Click(false);
    QCOMPARE(m_boxes.titles(), QStringList{message});
    QCOMPARE(m_stops, 0);
    QCOMPARE(m_closes.closes, 0);
    if (status == 404) // the plain fallback asked too, for the lower-cased path
        QVERIFY(m_server->requests().contains(S("GET /newversion.txt HTTP/1.0")));
}

void tst_UpdateCheck::noServerGivesTheErrorOnlyWhenAsked()
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    settings().write(S("UpdateServer"), S("http://127.0.0.1:%1").arg(closedPort));
    // An unreachable server shows the error box even with true passed.
    m_check->mnuCheckUpdate_Click(true);
    QCOMPARE(m_boxes.titles(), QStringList{S("Error")});
    QCOMPARE(m_boxes.shown.first().text, S("Unable to retrieve current version number from the web."));

    m_boxes = {};
    settings().write(S("UpdateServer"), QString());
    // With no server set, true shows nothing, while false below still shows the error.
    m_check->mnuCheckUpdate_Click(true);
    QCOMPARE(m_boxes.titles(), QStringList());
    m_check->mnuCheckUpdate_Click(false);
    QCOMPARE(m_boxes.titles(), QStringList{S("Error")});
}

void tst_UpdateCheck::fallbackSpeaksPlainHttp()
{
    // The address is trimmed and its scheme, host and path are lower-cased. The request is
    // HTTP/1.0 and the Host header keeps the port.
    const http::PlainRequest request = http::plainRequest(S(" HTTP://Updates.Example:8080/NewVersion.txt "));
    QCOMPARE(request.text, QByteArray("GET /newversion.txt HTTP/1.0\r\nHost: updates.example:8080\r\n"
                                      "Accept: text/*\r\n\r\n"));
    QCOMPARE(request.connectHost, S("updates.example"));
    QCOMPARE(request.port, quint16(8080));
    // An address without a port, even without a scheme, connects to port 80.
    QCOMPARE(http::plainRequest(S("host")).port, quint16(80));

    m_server->route(S("/newversion.txt"), {200, QByteArray("003.000.031\r\nhttp://h/x.sh\r\n"), 0});
    QCOMPARE(http::plainGet(m_server->base() + S("/NewVersion.txt"), 5000), QByteArray("003.000.031\r\nhttp://h/x.sh\r\n"));
    // An unrouted file gives an empty result.
    QCOMPARE(http::plainGet(m_server->base() + S("/missing.txt"), 5000), QByteArray());
}

// The fallback's answer is whole only when the server closes within its 32767 bytes.
void tst_UpdateCheck::fallbackRefusesAnAnswerCutAtItsLimit_data()
{
    QTest::addColumn<int>("extra"); // bytes beyond the limit
    QTest::addColumn<bool>("whole");
    QTest::newRow("one byte short of the limit") << -1 << true;
    QTest::newRow("exactly the limit") << 0 << true;
    QTest::newRow("one byte over") << 1 << false;
    QTest::newRow("a megabyte over") << (1 << 20) << false;
}

void tst_UpdateCheck::fallbackRefusesAnAnswerCutAtItsLimit()
{
    QFETCH(int, extra);
    QFETCH(bool, whole);
    constexpr int Limit = 32767;
    // The loopback server's headers for a body of this size; the body fills the answer to the size.
    const auto headers = [](qsizetype body) {
        return "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
               + QByteArray::number(body) + "\r\nConnection: close\r\n\r\n";
    };
    const qsizetype answer = Limit + extra;
    // The first guess sizes the headers for the whole answer; the second sizes them for that
    // guess. For 32767 the headers are 101 bytes and the body 32666, both five-digit numbers, so
    // the compare below holds.
    qsizetype body = answer - headers(answer).size();
    body = answer - headers(body).size();
    QCOMPARE(headers(body).size() + body, answer);
    QByteArray text = "003.001.000\r\nhttp://h/a.sh\r\n";
    // Pads the version text with newlines up to the body size; trailing blank lines are accepted,
    // as in the version file rows.
    text += QByteArray(body - text.size(), '\n');
    m_server->route(S("/newversion.txt"), {200, text, 0});
    // Up to the limit the whole body comes back; past it the fallback returns nothing rather than
    // a cut body.
    QCOMPARE(http::plainGet(m_server->base() + S("/NewVersion.txt"), 5000), whole ? text : QByteArray());
}

// A version file over the size limit is refused by the normal fetch; the fallback's first 32767
// bytes of it are no version file either.
void tst_UpdateCheck::oversizedVersionFileIsAnError()
{
    // 2 << 20 is 2 MiB of spaces after a valid version text.
    const QByteArray text = "003.001.000\r\nhttp://h/a.sh\r\n" + QByteArray(2 << 20, ' ');
    serveVersion(text);
    // Serves the same text to the fallback, so both fetches see it.
    m_server->route(S("/newversion.txt"), {200, text, 0});
    QString address = S("untouched");
    QCOMPARE(m_check->CheckNewVersion(address), int(UpdateCheck::Unreadable));
    QCOMPARE(address, QString());
    // The fallback was tried after the normal fetch refused the file.
    QVERIFY(m_server->requests().contains(S("GET /newversion.txt HTTP/1.0")));
    // The Yes queued here goes unused: only the error box appears and nothing is stopped.
    m_boxes.answers = {QMessageBox::Yes};
    m_check->mnuCheckUpdate_Click(false);
    QCOMPARE(m_boxes.titles(), QStringList{S("Error")});
    QCOMPARE(m_stops, 0);
}

void tst_UpdateCheck::slowServerNeitherFreezesNorHoldsTheFallback()
{
    // An answer that comes a byte every 50 ms would take 10 s.
    m_server->route(S("/newversion.txt"), {200, QByteArray(200, '0'), 0, 50});
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
    tick.start(20);
    QElapsedTimer took;
    took.start();
    // A 1000 ms timeout gives up with an empty result long before the answer ends.
    QCOMPARE(http::plainGet(m_server->base() + S("/NewVersion.txt"), 1000), QByteArray());
    QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
    // At 20 ms a tick, ten or more ticks in about a second show that plainGet keeps the event loop
    // running while it waits.
    QVERIFY(ticks >= 10); // the window's events ran meanwhile
}

// An answer shorter than its Content-Length, or chunked and broken off before its last chunk, is
// nothing through either fetch: the check says "Error" and offers nothing. A whole answer is taken.
void tst_UpdateCheck::anAnswerCutShortIsNothing_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("body"); // what the answer carries; empty when it was cut short
    const QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n";
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    QTest::newRow("30 bytes of 4000") << head + "Content-Length: 4000\r\n\r\n999.000.000\r\nhttp://127.0.0.1/"
                                      << QByteArray();
    QTest::newRow("999.0 of 4000") << head + "Content-Length: 4000\r\n\r\n999.0" << QByteArray();
    QTest::newRow("one byte short") << head + "Content-Length: 17\r\n\r\n999.000.000\r\nhtt" << QByteArray();
    // A chunk of 0x10 bytes: its size line alone reads like a version.
    QTest::newRow("chunked without its last chunk") << chunked + "10\r\n999.000.000\r\nhtt\r\n" << QByteArray();
    QTest::newRow("chunked, cut inside a chunk") << chunked + "20\r\n999.000.000\r\nhtt" << QByteArray();
    QTest::newRow("chunked, cut in a size line") << chunked + "10\r\n999.000.000\r\nhtt\r\n5" << QByteArray();
    QTest::newRow("whole by its length") << head + "Content-Length: 16\r\n\r\n999.000.000\r\nhtt"
                                         << QByteArray("999.000.000\r\nhtt");
    // The chunk extension ";x=y" is skipped, and the 16-byte and 5-byte chunks join into the body.
    QTest::newRow("whole, chunked") << chunked + "10\r\n999.000.000\r\nhtt\r\n5;x=y\r\np://h\r\n0\r\n\r\n"
                                    << QByteArray("999.000.000\r\nhttp://h");
}

void tst_UpdateCheck::anAnswerCutShortIsNothing()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, body);
    for (const QString &path : {S("/NewVersion.txt"), S("/newversion.txt")})
        m_server->route(path, {200, {}, 0, 0, answer});
    const QString file = m_server->base() + S("/NewVersion.txt");
    const bool chunked = answer.contains("chunked");

    m_boxes.answers = {QMessageBox::No};
    m_check->mnuCheckUpdate_Click(false);
    // A whole answer offers version 999, which the scripted No declines.
    QCOMPARE(m_boxes.titles(), QStringList{body.isEmpty() ? S("Error") : S("New Version Available")});
    QCOMPARE(m_stops, 0);
    // The fallback asked again whenever the normal fetch took nothing.
    QCOMPARE(m_server->requests().count(S("GET /newversion.txt HTTP/1.0")), body.isEmpty() || chunked ? 1 : 0);

    // Each fetch on its own. The normal fetch cannot tell a whole chunked answer from a cut one: it
    // takes neither.
    const QByteArray nothing("<nothing>");
    QCOMPARE(http::fetch(QUrl(file), {5000, 10000, 65536}).value_or(nothing), body.isEmpty() || chunked ? nothing : body);
    // The fallback returns the body exactly when the answer is whole, chunked or not.
    QCOMPARE(http::plainGet(file, 5000), body);
}

// A cancelled fetch ends at once, whichever fetch it is and however long the server would take, and
// a fetch begun after the cancel sends nothing.
void tst_UpdateCheck::aCancelEndsTheFetchInFlightAndSendsNoOther_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<int>("trickleMs"); // 0: the server never answers
    QTest::newRow("normal fetch, no answer") << false << 0;
    QTest::newRow("normal fetch, a byte now and then") << false << 500;
    QTest::newRow("fallback, no answer") << true << 0;
    QTest::newRow("fallback, a byte now and then") << true << 500;
}

void tst_UpdateCheck::aCancelEndsTheFetchInFlightAndSendsNoOther()
{
    QFETCH(bool, plain);
    QFETCH(int, trickleMs);
    const QByteArray text = "003.001.000\r\nhttp://h/a.sh\r\n";
    for (const QString &path : {S("/NewVersion.txt"), S("/newversion.txt")})
        m_server->route(path, {200, text, trickleMs ? 0 : LoopbackHttpServer::NeverMs, trickleMs});
    const QString file = m_server->base() + S("/NewVersion.txt");
    const auto get = [&](const http::Cancel &cancel) {
        // Both fetches get 60 s timeouts, so only the cancel can end them within the time checked
        // below.
        return plain ? http::plainGet(file, 60000, &cancel)
                     : http::fetch(QUrl(file), {60000, 0, 65536}, &cancel).value_or(QByteArray());
    };

    http::Cancel cancel;
    // The cancel fires from the event loop after 300 ms, so the fetch must keep running events to
    // see it.
    QTimer::singleShot(300, &cancel, &http::Cancel::cancel);
    QElapsedTimer took;
    took.start();
    QCOMPARE(get(cancel), QByteArray());
    QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
    QVERIFY(cancel.isCancelled());
    // One request only: the cancelled normal fetch did not fall back.
    QCOMPARE(m_server->requests().size(), 1);

    // Reuses the token that is already cancelled: the fetch returns at once, and the wait gives
    // any late request time to show up.
    QCOMPARE(get(cancel), QByteArray());
    QTest::qWait(200);
    QCOMPARE(m_server->requests().size(), 1);
}

// A close held during the check (a signal at start-up) ends the fetch in flight: no fallback asks
// again, no box is shown.
void tst_UpdateCheck::aCloseDuringTheCheckEndsItAtOnceAndAsksNothing()
{
    for (const QString &path : {S("/NewVersion.txt"), S("/newversion.txt")})
        m_server->route(path, {200, QByteArray("003.001.000\r\n"), LoopbackHttpServer::NeverMs});
    bool closing = false;
    // The check consults this predicate to learn whether the program is closing.
    m_check->setClosing([&] { return closing; });
    // Fires inside the running check, which proves the check is still busy, then marks closing and
    // cancels its fetches.
    QTimer::singleShot(300, this, [&] {
        QVERIFY(m_check->busy());
        closing = true;
        m_check->cancelFetches();
    });
    QElapsedTimer took;
    took.start();
    m_check->mnuCheckUpdate_Click(true);
    QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
    QCOMPARE(m_boxes.titles(), QStringList());
    // Only the normal fetch's HTTP/1.1 request was made; the fallback never asked.
    QCOMPARE(m_server->requests(), QStringList{S("GET /NewVersion.txt HTTP/1.1")});
    QCOMPARE(m_closes.closes, 0);
}

void tst_UpdateCheck::installerDownload_data()
{
    QTest::addColumn<QString>("address"); // "<base>" stands for the server's address
    QTest::addColumn<QString>("signature"); // valid, wrong, missing
    QTest::addColumn<QString>("key");       // valid, empty, malformed
    QTest::addColumn<bool>("served");
    QTest::addColumn<QString>("saved");     // the file name, empty when refused
    QTest::newRow("valid") << S("<base>/dl/setup.sh") << S("valid") << S("valid") << true << S("setup.sh");
    // A name with a backslash, a colon or leading dots, or no name at all, is refused even with a
    // valid signature.
    QTest::newRow("backslash in name") << S("<base>/dl/a\\setup.sh") << S("valid") << S("valid") << true << QString();
    QTest::newRow("colon in name") << S("<base>/dl/c:setup.sh") << S("valid") << S("valid") << true << QString();
    QTest::newRow("dots in name") << S("<base>/dl/..setup.sh") << S("valid") << S("valid") << true << QString();
    QTest::newRow("no name") << S("<base>/dl/") << S("valid") << S("valid") << true << QString();
    QTest::newRow("missing signature") << S("<base>/dl/setup.sh") << S("missing") << S("valid") << true << QString();
    QTest::newRow("wrong signature") << S("<base>/dl/setup.sh") << S("wrong") << S("valid") << true << QString();
    QTest::newRow("empty key") << S("<base>/dl/setup.sh") << S("valid") << S("empty") << true << QString();
    QTest::newRow("malformed key") << S("<base>/dl/setup.sh") << S("valid") << S("malformed") << true << QString();
    QTest::newRow("not http") << S("ftp://127.0.0.1/dl/setup.sh") << S("valid") << S("valid") << true << QString();
    QTest::newRow("installer missing") << S("<base>/dl/setup.sh") << S("valid") << S("valid") << false << QString();
}

void tst_UpdateCheck::installerDownload()
{
    QFETCH(QString, address);
    QFETCH(QString, signature);
    QFETCH(QString, key);
    QFETCH(bool, served);
    QFETCH(QString, saved);
    // Fills in the live server's address so the installer and its signature are served by the test
    // server.
    address.replace(S("<base>"), m_server->base());
    const QString path = QUrl(address).path();
    const QByteArray script = installerScript().toUtf8();
    if (served)
        m_server->route(path, {200, script, 0});
    if (signature == S("valid"))
        m_server->route(path + S(".sig"), {200, m_keys.sign(script), 0});
    else if (signature == S("wrong"))
        m_server->route(path + S(".sig"), {200, KeyPair().sign(script), 0});
    if (key == S("empty"))
        settings().write(S("UpdatePublicKey"), QString());
    else if (key == S("malformed"))
        settings().write(S("UpdatePublicKey"), S("bm90IGEga2V5"));

    // Returns the saved installer's path, or an empty string when the download is refused.
    const QString got = m_check->UpdateEXE(address);
    if (saved.isEmpty()) {
        QCOMPARE(got, QString());
        return;
    }
    const QFileInfo file(got);
    QCOMPARE(file.fileName(), saved);
    QFile bytes(got);
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    QCOMPARE(bytes.readAll(), script);
    // The 0x0777 mask keeps QFileDevice's user, group and other flags and drops the owner flags.
    // Only user read, write and execute may be set, so group and others get nothing.
    QCOMPARE(file.permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    const QFileInfo folder(file.absolutePath());
    QCOMPARE(folder.permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

void tst_UpdateCheck::verifiedInstallerStartsAndTheProgramCloses()
{
    const QByteArray script = installerScript().toUtf8();
    // 3.0.30 is newer, and the second line gives the installer address on the test server.
    serveVersion("003.000.030\r\n" + m_server->base().toUtf8() + "/dl/setup.sh\r\n");
    m_server->route(S("/dl/setup.sh"), {200, script, 0});
    m_server->route(S("/dl/setup.sh.sig"), {200, m_keys.sign(script), 0});
    m_boxes.answers = {QMessageBox::Yes};
    m_check->mnuCheckUpdate_Click(false);
    QCOMPARE(m_boxes.titles(), QStringList{S("New Version Available")});
    // The program was stopped once before the installer started.
    QCOMPARE(m_stops, 1);
    // Polls because the installer runs as its own process.
    QTRY_VERIFY(QFile::exists(marker()));
    // The window was asked to close once, after the installer started.
    QCOMPARE(m_closes.closes, 1);
    // The installer's folder lies under the TMPDIR set in init.
    QVERIFY(m_check->installerFolder().startsWith(m_tmp->path()));
}

void tst_UpdateCheck::unverifiedInstallerNeverStarts()
{
    const QByteArray script = installerScript().toUtf8();
    serveVersion("003.000.030\r\n" + m_server->base().toUtf8() + "/dl/setup.sh\r\n");
    m_server->route(S("/dl/setup.sh"), {200, script, 0});
    m_server->route(S("/dl/setup.sh.sig"), {200, KeyPair().sign(script), 0});
    m_boxes.answers = {QMessageBox::Yes};
    m_check->mnuCheckUpdate_Click(false);
    QCOMPARE(m_boxes.titles(), (QStringList{S("New Version Available"), S("Download Error")}));
    QCOMPARE(m_boxes.shown.last().text,
             S("An error occurred downloading the update.\nPlease visit Solvenar at https://solvenar.example"));
    // The stop comes after Yes and before the download's outcome, so it happens here too.
    QCOMPARE(m_stops, 1);
    // Gives a wrongly started installer time to write its marker before checking that none did.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(marker()));
    QCOMPARE(m_closes.closes, 0);
}

void tst_UpdateCheck::downloadErrorNamesTheWebSiteWhenNoneIsSet()
{
    settings().write(S("WebSite"), QString());
    // With no installer address the download fails, and the empty WebSite setting falls back to
    // program::webSite().
    serveVersion("003.000.030"); // no installer address
    m_boxes.answers = {QMessageBox::Yes};
    m_check->mnuCheckUpdate_Click(false);
    QCOMPARE(m_boxes.titles(), (QStringList{S("New Version Available"), S("Download Error")}));
    QCOMPARE(m_boxes.shown.last().text,
             S("An error occurred downloading the update.\nPlease visit Solvenar at ") + program::webSite());
}

void tst_UpdateCheck::secondCheckIsRefusedAndACloseWaits()
{
    // The answer is held back 400 ms, so the timer below fires while the check is still running.
    m_server->route(S("/NewVersion.txt"), {200, QByteArray("003.000.029\n"), 400});
    int closesDuring = -1;
    QTimer::singleShot(100, this, [&] {
        QVERIFY(m_check->busy());
        // A second check while busy is refused without a box, and the close is held until the
        // check ends.
        m_check->mnuCheckUpdate_Click(false);
        m_window->close();
        closesDuring = m_closes.closes;
    });
    m_check->mnuCheckUpdate_Click(false);
    QCOMPARE(closesDuring, 0);
    QCOMPARE(m_boxes.titles(), QStringList{S("Current Version")});
    // The held close reaches the window once, after the check has finished.
    QCOMPARE(m_closes.closes, 1);
    // The refused second check sent no request.
    QCOMPARE(m_server->requests().size(), 1);
}

QTEST_MAIN(tst_UpdateCheck)
#include "tst_UpdateCheck.moc"
