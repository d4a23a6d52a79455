/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt closeRequested signal. The handler only writes one
 * byte into one end of a socket pair, and a QSocketNotifier on the other end calls readSignal in
 * the event loop. If the socket pair cannot be made, no handlers are installed.
 */
#include "platform/CloseSignals.h"

#include <QSocketNotifier>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace solvenar {

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void onCloseSignal(int)
{
    const char byte = 1;
    // write is callable from a signal handler, and a failed write is ignored.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

} // namespace

CloseSignals::CloseSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseSignals::readSignal);

    struct sigaction action = {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

CloseSignals::~CloseSignals()
{
    // Default handling is restored first, so no signal writes into a descriptor that is about to
    // close.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
    // The notifier must go before the descriptor it watches is closed.
    delete m_notifier;
    m_notifier = nullptr;
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void CloseSignals::readSignal()
{
    char byte = 0;
    // One byte is read per activation, so each signal that got through emits closeRequested once.
    if (::read(signalPipe[1], &byte, 1) == 1)
        emit closeRequested();
}

} // namespace solvenar
