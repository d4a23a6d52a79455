#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace solvenar::http {

// Ends fetches for good: once cancelled, a fetch in flight ends at once with nothing, and a fetch
// begun later sends nothing. A program that is closing waits on no network answer.
class Cancel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool isCancelled() const { return m_cancelled; }
    void cancel();

signals:
    void cancelled();

private:
    bool m_cancelled = false;
};

struct Limits
{
    int inactivityMs = 10000; // no byte for this long ends the fetch
    int totalMs = 0;          // the whole fetch, 0 for no bound
    qint64 maxBytes = 0;      // a longer body is no body
};

// Fetches an http or https address with GET (redirects followed, never from https to http). Runs a
// nested event loop until the answer is in. Only a 2xx answer within the limits yields its body: any
// other status, an error, an answer shorter than its Content-Length, a chunked answer (whose end
// cannot be told from a cut), a time-out, an oversized body or a cancel is nothing.
std::optional<QByteArray> fetch(const QUrl &url, const Limits &limits, const Cancel *cancel = nullptr);

// The plain fallback: an HTTP/1.0 GET of the lower-cased address over a socket, "Accept: text/*",
// one answer of at most 32767 bytes read until the server closes; the body after the headers, or
// empty when anything fails, the answer is longer, the exchange takes longer than timeoutMs, the
// status is not 2xx, the fetch is cancelled, or the body is cut short (shorter than its
// Content-Length, or chunked without its last chunk). A chunked body comes back decoded.
// Runs a nested event loop. The port is 80 unless the address names one.
QByteArray plainGet(const QString &url, int timeoutMs, const Cancel *cancel = nullptr);

// The request line and headers plainGet sends for an address, and where it connects.
struct PlainRequest
{
    QString host;    // as sent in the Host line, port included
    QString connectHost;
    quint16 port = 80;
    QByteArray text;
};
PlainRequest plainRequest(const QString &url);

} // namespace solvenar::http
