#include "platform/Http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace solvenar::http {

namespace {

constexpr int PlainReadLimit = 32767;
constexpr int MaxRedirects = 5;

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

} // namespace

std::optional<QByteArray> fetch(const QUrl &url, const Limits &limits)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(limits.inactivityMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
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
    if (!reply->isFinished())
        loop.exec();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooBig || reply->error() != QNetworkReply::NoError || !isSuccess(status))
        return std::nullopt;
    QByteArray body = reply->readAll();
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

QByteArray plainGet(const QString &url, int timeoutMs)
{
    const PlainRequest request = plainRequest(url);
    if (request.connectHost.isEmpty())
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
    limit.start(timeoutMs);
    socket.connectToHost(request.connectHost, request.port);
    if (socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    if (!failed)
        readSome();
    socket.abort();
    if (failed)
        return {};

    if (response.startsWith("HTTP/")) {
        const QList<QByteArray> statusLine = response.left(response.indexOf('\n')).split(' ');
        if (statusLine.size() < 2 || !isSuccess(statusLine.at(1).trimmed().toInt()))
            return {};
    }
    const qsizetype blank = response.indexOf("\r\n\r\n");
    if (blank >= 0)
        response = response.mid(blank + 4);
    return response;
}

} // namespace solvenar::http
