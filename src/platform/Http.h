#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace solvenar::http {

struct Limits
{
    int inactivityMs = 10000; // no byte for this long ends the fetch
    int totalMs = 0;          // the whole fetch, 0 for no bound
    qint64 maxBytes = 0;      // a longer body is no body
};

// Fetches an http or https address with GET (redirects followed, never from https to http). Runs a
// nested event loop until the answer is in. Only a 2xx answer within the limits yields its body: any
// other status, an error, a time-out or an oversized body is nothing.
std::optional<QByteArray> fetch(const QUrl &url, const Limits &limits);

// The plain fallback: an HTTP/1.0 GET of the lower-cased address over a socket, "Accept: text/*",
// one answer of at most 32767 bytes read until the server closes; the body after the headers, or
// empty when anything fails, the answer is longer, the exchange takes longer than timeoutMs or the
// status is not 2xx.
// Runs a nested event loop. The port is 80 unless the address names one.
QByteArray plainGet(const QString &url, int timeoutMs);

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
