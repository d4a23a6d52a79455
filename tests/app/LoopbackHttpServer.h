#pragma once

#include <QHostAddress>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <memory>

namespace solvenar::testing {

// A small HTTP server on 127.0.0.1 (a port the system picks), on a thread of its own so that the
// program's blocking socket calls and nested event loops can reach it. It answers the routes it was
// given and 404 with an HTML page otherwise, and keeps every request line it received.
class LoopbackHttpServer
{
public:
    struct Route
    {
        int status = 200;
        QByteArray body;
        int delayMs = 0;
        int trickleMs = 0; // the body one byte at a time, this far apart
        QByteArray raw{};  // when set, the whole answer as it stands (status line and headers too), then the close
    };
    // Longer than any test waits: a server that never answers.
    static constexpr int NeverMs = 600000;

    LoopbackHttpServer()
    {
        m_thread.start();
        m_server = new QTcpServer;
        m_server->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_server,
            [this] {
                QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
                    while (QTcpSocket *socket = m_server->nextPendingConnection())
                        serve(socket);
                });
                m_server->listen(QHostAddress::LocalHost, 0);
                m_port = m_server->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~LoopbackHttpServer()
    {
        QMetaObject::invokeMethod(m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    quint16 port() const { return m_port; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    void route(const QString &path, const Route &route)
    {
        QMutexLocker lock(&m_mutex);
        m_routes.insert(path, route);
    }
    QStringList requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

private:
    static QByteArray reason(int status) { return status / 100 == 2 ? "OK" : "Not Found"; }

    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            if (!buffer->contains("\r\n\r\n"))
                return;
            const QString line = QString::fromLatin1(buffer->left(buffer->indexOf("\r\n")));
            buffer->clear();
            const QString path = line.section(QLatin1Char(' '), 1, 1);
            Route route{404, QByteArrayLiteral("<html><body>003.999.999 Not Found</body></html>"), 0};
            {
                QMutexLocker lock(&m_mutex);
                m_requests << line;
                route = m_routes.value(path, route);
            }
            QTimer::singleShot(route.delayMs, socket, [socket, route] {
                if (!route.raw.isEmpty()) {
                    socket->write(route.raw);
                    socket->disconnectFromHost();
                    return;
                }
                socket->write("HTTP/1.0 " + QByteArray::number(route.status) + ' ' + reason(route.status) + "\r\n");
                socket->write("Content-Type: " + QByteArray(route.status == 404 ? "text/html" : "application/octet-stream") + "\r\n");
                socket->write("Content-Length: " + QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n");
                if (route.trickleMs <= 0) {
                    socket->write(route.body);
                    socket->disconnectFromHost();
                    return;
                }
                auto *trickle = new QTimer(socket);
                auto sent = std::make_shared<qsizetype>(0);
                QObject::connect(trickle, &QTimer::timeout, socket, [socket, route, sent] {
                    if (*sent < route.body.size())
                        socket->write(route.body.mid((*sent)++, 1));
                    else
                        socket->disconnectFromHost();
                });
                trickle->start(route.trickleMs);
            });
        });
    }

    QThread m_thread;
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QMap<QString, Route> m_routes;
    QStringList m_requests;
};

} // namespace solvenar::testing
