#include "platform/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>

#include <cctype>
#include <memory>
#include <utility>

namespace solvenar::http {

namespace {

constexpr int PlainReadLimit = 32767;
constexpr int MaxRedirects = 5;

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

bool isCancelled(const Cancel *cancel)
{
    return cancel && cancel->isCancelled();
}

// A chunked body decoded, or nothing when it breaks off before its last chunk or is not chunked
// after all. Trailers after the last chunk carry nothing the fetch needs.
std::optional<QByteArray> dechunk(const QByteArray &data)
{
    QByteArray body;
    qsizetype at = 0;
    for (;;) {
        const qsizetype lineEnd = data.indexOf("\r\n", at);
        if (lineEnd < 0)
            return std::nullopt;
        QByteArray sizeText = data.mid(at, lineEnd - at);
        if (const qsizetype extension = sizeText.indexOf(';'); extension >= 0)
            sizeText.truncate(extension);
        sizeText = sizeText.trimmed();
        bool ok = !sizeText.isEmpty();
        for (const char c : std::as_const(sizeText))
            ok = ok && std::isxdigit(static_cast<unsigned char>(c));
        const qint64 size = ok ? sizeText.toLongLong(&ok, 16) : -1;
        if (!ok || size < 0)
            return std::nullopt;
        at = lineEnd + 2;
        if (size == 0)
            return body;
        if (size > data.size() - at - 2 || data.mid(at + size, 2) != "\r\n")
            return std::nullopt;
        body += data.mid(at, size);
        at += size + 2;
    }
}

// The body of a whole plain answer (headers, blank line, body), or nothing when its headers say that
// more was to come than came before the server closed.
std::optional<QByteArray> plainBody(const QByteArray &response)
{
    const qsizetype blank = response.indexOf("\r\n\r\n");
    if (blank < 0)
        return std::nullopt;
    const QByteArray body = response.mid(blank + 4);
    const QList<QByteArray> lines = response.left(blank).split('\n');
    const QList<QByteArray> statusLine = lines.first().split(' ');
    if (statusLine.size() < 2 || !isSuccess(statusLine.at(1).trimmed().toInt()))
        return std::nullopt;

    bool chunked = false;
    std::optional<qint64> length;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding") {
            // Only a chunked coding applied last frames the body; any other is read until the close.
            chunked = value.split(',').last().trimmed().toLower() == "chunked";
        } else if (name == "content-length") {
            bool ok = !value.isEmpty();
            for (const char c : value)
                ok = ok && c >= '0' && c <= '9';
            const qint64 n = ok ? value.toLongLong(&ok) : -1;
            // Two lengths that disagree leave nothing to trust.
            if (!ok || (length && *length != n))
                return std::nullopt;
            length = n;
        }
    }
    if (chunked)
        return dechunk(body);
    if (length) {
        if (body.size() < *length)
            return std::nullopt;
        return body.left(*length);
    }
    return body;
}

} // namespace

void Cancel::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    emit cancelled();
}

std::optional<QByteArray> fetch(const QUrl &url, const Limits &limits, const Cancel *cancel)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    if (isCancelled(cancel))
        return std::nullopt;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(limits.inactivityMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // The bytes as sent, so that they can be held against the Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    std::unique_ptr<QNetworkReply> reply(manager.get(request));

    bool tooBig = false;
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (limits.maxBytes > 0 && (received > limits.maxBytes || total > limits.maxBytes) && !tooBig) {
            tooBig = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer total;
    total.setSingleShot(true);
    if (limits.totalMs > 0) {
        QObject::connect(&total, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
        total.start(limits.totalMs);
    }
    if (cancel)
        QObject::connect(cancel, &Cancel::cancelled, reply.get(), &QNetworkReply::abort);
    if (!reply->isFinished())
        loop.exec();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (isCancelled(cancel) || tooBig || reply->error() != QNetworkReply::NoError || !isSuccess(status))
        return std::nullopt;
    // The network layer takes an answer that the server's close cut short as whole: shorter than its
    // Content-Length, or chunked without its last chunk. A chunked answer shows no trace of where it
    // ended, so it is nothing here (the plain fallback, asking as HTTP/1.0, gets no chunks).
    if (reply->rawHeader("Transfer-Encoding").toLower().contains("chunked"))
        return std::nullopt;
    QByteArray body = reply->readAll();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && body.size() < length.toLongLong())
        return std::nullopt;
    if (limits.maxBytes > 0 && body.size() > limits.maxBytes)
        return std::nullopt;
    return body;
}

PlainRequest plainRequest(const QString &url)
{
    QString address = url.trimmed().toLower();
    if (address.startsWith(QLatin1String("http://")))
        address = address.mid(7);
    PlainRequest out;
    QString path;
    const qsizetype slash = address.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        out.host = address.left(slash);
        path = address.mid(slash);
    } else {
        out.host = address;
    }
    // A port written after the host is the one to connect to; the Host line keeps it, as HTTP wants.
    out.connectHost = out.host;
    const qsizetype colon = out.host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && !out.host.endsWith(QLatin1Char(']'))) {
        bool ok = false;
        const uint port = out.host.mid(colon + 1).toUInt(&ok);
        if (ok && port > 0 && port <= 65535) {
            out.port = static_cast<quint16>(port);
            out.connectHost = out.host.left(colon);
        }
    }
    out.text = QStringLiteral("GET %1 HTTP/1.0\r\nHost: %2\r\nAccept: text/*\r\n\r\n").arg(path, out.host).toLatin1();
    return out;
}

QByteArray plainGet(const QString &url, int timeoutMs, const Cancel *cancel)
{
    const PlainRequest request = plainRequest(url);
    if (request.connectHost.isEmpty() || isCancelled(cancel))
        return {};
    // The whole exchange runs in a nested event loop within the time-out: a server that answers a
    // byte now and then neither freezes the window nor holds the check.
    QTcpSocket socket;
    QEventLoop loop;
    QByteArray response;
    bool failed = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        failed = true;
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        // One write per line, the blank line last.
        for (const QByteArray &line : request.text.split('\n')) {
            if (!line.isEmpty())
                socket.write(line + '\n');
        }
    });
    // An answer is whole only when the server closes within the limit: one byte more than the
    // limit holds means the rest was never read.
    const auto readSome = [&] {
        response += socket.read(PlainReadLimit + 1 - response.size());
        if (response.size() > PlainReadLimit) {
            failed = true;
            loop.quit();
        }
    };
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, readSome);
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        // The server closing after its answer is the normal end.
        if (error != QAbstractSocket::RemoteHostClosedError)
            failed = true;
        loop.quit();
    });
    if (cancel)
        QObject::connect(cancel, &Cancel::cancelled, &loop, [&] {
            failed = true;
            loop.quit();
        });
    limit.start(timeoutMs);
    socket.connectToHost(request.connectHost, request.port);
    if (socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    if (!failed)
        readSome();
    socket.abort();
    if (failed || isCancelled(cancel))
        return {};
    if (response.startsWith("HTTP/"))
        return plainBody(response).value_or(QByteArray());
    // Without a status line nothing tells how long the body is: all up to the close.
    const qsizetype blank = response.indexOf("\r\n\r\n");
    return blank >= 0 ? response.mid(blank + 4) : response;
}

} // namespace solvenar::http
