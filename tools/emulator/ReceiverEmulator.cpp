/*
 * Plays the receiver's side of a serial line on a pseudo-terminal. start() opens the master and
 * slave ends, sets the line to raw 9600 baud, links the slave's path as COM<n> and starts a thread
 * in Impl::run. That thread polls the master and a wake pipe, cuts commands into frames, logs each
 * one and answers it under the mutex. It then writes the reply outside the lock, after applying
 * the fault settings, and also writes queued raw bytes and applies song timetables and rotation.
 * Public setters change the shared state under the mutex and write to the wake pipe when the
 * thread should act at once; stop() joins the thread before it closes any descriptor.
 */
#include "ReceiverEmulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace solvenar::emulator {

namespace {

// A file descriptor that closes itself.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    // The source is left at -1, so only one of the two objects closes the descriptor.
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        if (this != &other) {
            // The descriptor held so far is closed first, so it does not leak when another one is
            // moved in.
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Cuts the Latin-1 text to 16 bytes and fills the rest with pad: "Jazz" becomes "Jazz" plus 12 pad
// bytes.
QByteArray fixedField(const QString &text, char pad)
{
    QByteArray bytes = text.toLatin1().left(16);
    bytes.append(QByteArray(16 - bytes.size(), pad));
    return bytes;
}

void sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

struct ReceiverEmulator::Impl
{
    // Mutable so that the const getters and waitForFrames() can lock it; framesChanged wakes
    // waitForFrames() whenever a frame is logged.
    mutable std::mutex mutex;
    mutable std::condition_variable framesChanged;

    // Guarded by mutex.
    QList<Channel> lineup = ReceiverEmulator::defaultLineup();
    QByteArray radioId = QByteArrayLiteral("EMU12345");
    bool powered = false;
    int tuned = 0;
    bool muted = false;
    // Raw signal values sent by the signal reply until setSignalRaw() changes them.
    int sat1 = 68, sat2 = 68, ter = 0x22;
    char pad = ' ';
    bool pacing = false;
    int splitPieces = 1;
    int splitPauseMs = 30;
    bool coalesce = false;
    // A reply kept back while replies are coalesced; the next reply goes out behind it.
    QByteArray held;
    // One-shot prefix for the next reply; sendReply() empties it once used.
    QByteArray garbage;
    int drop = 0;
    bool silent = false;
    // Bytes from sendRaw() waiting for the thread, which takes them all on its next turn.
    QByteArray outbound;
    QList<ReceivedFrame> frames;
    std::function<void(const ReceivedFrame &)> observer;
    struct Timed
    {
        qint64 atMs;
        SongChange change;
    };
    // Song changes with absolute times on clock, so the thread only compares them with
    // clock.elapsed().
    QList<Timed> timetable;
    int rotationMs = 0;
    qint64 nextRotationMs = 0;
    int rotationCount = 0;

    // Owned by the thread once started.
    Fd master;
    Fd slave;
    // A pipe through which other threads wake the poll in run() before its 50 ms timeout runs out.
    Fd wakeRead;
    Fd wakeWrite;
    QString link;
    QString device;
    QElapsedTimer clock;
    std::thread thread;
    std::atomic<bool> stopping{false};
    // Bytes read from the master that do not yet make a whole frame; only the thread touches it.
    QByteArray input;

    // Any single byte wakes the poll. The pipe is non-blocking, so when it is already full the
    // write fails without blocking, and the bytes already in it still wake the thread.
    void wake()
    {
        if (wakeWrite.valid()) {
            const char c = 1;
            [[maybe_unused]] const auto n = ::write(wakeWrite.get(), &c, 1);
        }
    }

    void run();
    void readCommands();
    QByteArray answer(const QByteArray &command); // under mutex
    void sendReply(QByteArray reply);             // not under mutex
    void writeOut(const QByteArray &bytes, bool paced);
    void applyTimetable();
    Channel *channelOf(int number);
};

ReceiverEmulator::ReceiverEmulator() : d(std::make_unique<Impl>()) {}

// stop() joins the thread before Impl is destroyed, because the thread uses Impl.
ReceiverEmulator::~ReceiverEmulator()
{
    stop();
}

// Calls stop() first, so a second start() replaces the old line and thread. Descriptors still held
// in the Fd locals are closed when an early return leaves them.
bool ReceiverEmulator::start(const QString &folder, int comNumber)
{
    stop();
    // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal.
    Fd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master.valid() || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0)
        return false;
    char name[128] = {};
    if (::ptsname_r(master.get(), name, sizeof name) != 0)
        return false;
    // Our own hold on the program's side keeps the line up while the program closes and reopens it.
    Fd slave(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!slave.valid())
        return false;
    termios tio{};
    // Raw mode stops echo, line editing and byte translation, so binary frames pass through
    // unchanged.
    if (::tcgetattr(slave.get(), &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    if (::tcsetattr(slave.get(), TCSANOW, &tio) != 0)
        return false;
    ::fcntl(master.get(), F_SETFL, ::fcntl(master.get(), F_GETFL) | O_NONBLOCK);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;

    QDir().mkpath(folder);
    const QString link = QDir(folder).filePath(QStringLiteral("COM%1").arg(comNumber));
    // Removes a link left over from an earlier run; QFile::link does not overwrite an existing
    // file.
    QFile::remove(link);
    if (!QFile::link(QString::fromLocal8Bit(name), link))
        return false;

    // Shared state is filled in only after every step has succeeded, and the thread is started
    // last, so it sees the descriptors in place.
    d->master = std::move(master);
    d->slave = std::move(slave);
    d->wakeRead = Fd(pipeFds[0]);
    d->wakeWrite = Fd(pipeFds[1]);
    d->link = link;
    d->device = QString::fromLocal8Bit(name);
    d->input.clear();
    // The clock restarts here, so ReceivedFrame::elapsedMs and new timetable entries count from
    // this start().
    d->clock.start();
    d->stopping = false;
    d->thread = std::thread([this] { d->run(); });
    return true;
}

// The thread is joined before the descriptors are closed, because it may still be polling, reading
// or writing them.
void ReceiverEmulator::stop()
{
    if (d->thread.joinable()) {
        d->stopping = true;
        d->wake();
        d->thread.join();
    }
    if (!d->link.isEmpty())
        QFile::remove(d->link);
    d->link.clear();
    d->device.clear();
    d->master.reset();
    d->slave.reset();
    d->wakeRead.reset();
    d->wakeWrite.reset();
}

bool ReceiverEmulator::running() const
{
    return d->thread.joinable();
}

QString ReceiverEmulator::linkPath() const
{
    return d->link;
}

QString ReceiverEmulator::devicePath() const
{
    return d->device;
}

// Channel 1 has no genre, and channel 101 has no song, so DemoPlaylist skips both; the mixed
// capitalisation gives the program a range of text cases to handle.
QList<Channel> ReceiverEmulator::defaultLineup()
{
    return {
        {1, QStringLiteral("Preview"), QString(), QStringLiteral("Solvenar"), QStringLiteral("Channel Guide")},
        {4, QStringLiteral("Forties Gold"), QStringLiteral("Decades"), QStringLiteral("GLENN HOLLOWAY"),
         QStringLiteral("MOONLIGHT WALTZ")},
        {5, QStringLiteral("Fifties Hits"), QStringLiteral("Decades"), QStringLiteral("The Starliners"),
         QStringLiteral("Sugar Baby")},
        {8, QStringLiteral("Eighties Mix"), QStringLiteral("Decades"), QStringLiteral("neon harbour"),
         QStringLiteral("electric night")},
        {10, QStringLiteral("Country Road"), QStringLiteral("Country"), QStringLiteral("Dolly Raines"),
         QStringLiteral("Dusty Boots")},
        {20, QStringLiteral("Hit Radio"), QStringLiteral("Pop"), QStringLiteral("AC/DX"), QStringLiteral("DON'T STOP")},
        {32, QStringLiteral("Jazz Lounge"), QStringLiteral("Jazz"), QStringLiteral("Miles Ahead"),
         QStringLiteral("Blue Smoke")},
        {45, QStringLiteral("Rock Classics"), QStringLiteral("Rock"), QStringLiteral("Iron Hill"),
         QStringLiteral("Thunder Road")},
        {60, QStringLiteral("Metal Zone"), QStringLiteral("Rock"), QStringLiteral("Black Anvil"),
         QStringLiteral("Forged")},
        {101, QStringLiteral("News Talk"), QStringLiteral("News"), QString(), QString()},
        {150, QStringLiteral("Comedy Hour"), QStringLiteral("Comedy"), QStringLiteral("Stan Upright"),
         QStringLiteral("Live At Nine")},
        {247, QStringLiteral("Classical"), QStringLiteral("Classical"), QStringLiteral("Vienna Strings"),
         QStringLiteral("Spring Allegro")},
    };
}

QList<Channel> ReceiverEmulator::widened(QList<Channel> channels)
{
    // Each exactly 16 characters.
    static const QString stations[] = {QStringLiteral("WMWM MEW WOW MWM"), QStringLiteral("Wow Mmm Wave Mix")};
    static const QString genres[] = {QStringLiteral("MODERN WOW MUSIC"), QStringLiteral("Mellow Wave Mood")};
    static const QString artists[] = {QStringLiteral("MWM WOMEN MOWERS"), QStringLiteral("Mam Wow Mew Wumm")};
    static const QString titles[] = {QStringLiteral("WHOM WE MOW DOWN"), QStringLiteral("Whom We Mow Down")};
    for (qsizetype i = 0; i < channels.size(); ++i) {
        // Even positions take the capitals, odd positions the mixed case.
        const size_t k = size_t(i % 2);
        Channel &c = channels[i];
        // The number ends the station name, so that every channel reads apart.
        const QString number = QString::number(c.number);
        // Channel 4 at position 1 gives "Wow Mmm Wave Mi" + "4"; channel 247 at position 0 gives
        // "WMWM MEW WOW " + "247", still 16 characters.
        c.station = stations[k].left(16 - number.size()) + number;
        c.genre = genres[k];
        c.artist = artists[k];
        c.title = titles[k];
    }
    return channels;
}

void ReceiverEmulator::setLineup(const QList<Channel> &lineup)
{
    std::lock_guard lock(d->mutex);
    d->lineup = lineup;
    // Sorting by number lets the 25 09 query return the first channel above cc, and lets it walk
    // off the end after the last one.
    std::sort(d->lineup.begin(), d->lineup.end(), [](const Channel &a, const Channel &b) { return a.number < b.number; });
}

QList<Channel> ReceiverEmulator::lineup() const
{
    std::lock_guard lock(d->mutex);
    return d->lineup;
}

void ReceiverEmulator::setSong(int channel, const QString &artist, const QString &title)
{
    std::lock_guard lock(d->mutex);
    if (Channel *c = d->channelOf(channel)) {
        c->artist = artist;
        c->title = title;
    }
}

// Times become absolute on the emulator's clock at this call. Before start() the clock is invalid,
// so the times count from 0, which start() then resets to its own start.
void ReceiverEmulator::setTimetable(const QList<SongChange> &changes)
{
    {
        std::lock_guard lock(d->mutex);
        d->timetable.clear();
        const qint64 now = d->clock.isValid() ? d->clock.elapsed() : 0;
        for (const SongChange &c : changes)
            d->timetable.append({now + c.afterMs, c});
    }
    // The wake makes changes that are already due take effect now instead of after up to 50 ms.
    d->wake();
}

void ReceiverEmulator::setRotation(int periodMs)
{
    {
        std::lock_guard lock(d->mutex);
        d->rotationMs = periodMs;
        // The first rotation comes one full period from now; applyTimetable() ignores rotationMs
        // of 0 or less.
        d->nextRotationMs = (d->clock.isValid() ? d->clock.elapsed() : 0) + periodMs;
    }
    d->wake();
}

void ReceiverEmulator::setRadioID(const QByteArray &id)
{
    std::lock_guard lock(d->mutex);
    // Cut to 8 bytes or padded with blanks to 8: "AB" becomes "AB" followed by six blanks.
    d->radioId = id.left(8) + QByteArray(qMax<qsizetype>(0, 8 - id.size()), ' ');
}

void ReceiverEmulator::setPowered(bool on)
{
    std::lock_guard lock(d->mutex);
    d->powered = on;
}

bool ReceiverEmulator::powered() const
{
    std::lock_guard lock(d->mutex);
    return d->powered;
}

int ReceiverEmulator::tunedChannel() const
{
    std::lock_guard lock(d->mutex);
    return d->tuned;
}

bool ReceiverEmulator::muted() const
{
    std::lock_guard lock(d->mutex);
    return d->muted;
}

// signalReply() keeps only the low byte of each satellite value and the low 16 bits of the
// terrestrial value.
void ReceiverEmulator::setSignalRaw(int sat1, int sat2, int terrestrial)
{
    std::lock_guard lock(d->mutex);
    d->sat1 = sat1;
    d->sat2 = sat2;
    d->ter = terrestrial;
}

void ReceiverEmulator::setFieldPadding(char pad)
{
    std::lock_guard lock(d->mutex);
    d->pad = pad;
}

void ReceiverEmulator::setPacing(bool on)
{
    std::lock_guard lock(d->mutex);
    d->pacing = on;
}

void ReceiverEmulator::setSplitReplies(int pieces, int pauseMs)
{
    std::lock_guard lock(d->mutex);
    // Zero or negative pieces mean whole replies; a negative pause becomes no pause.
    d->splitPieces = qMax(1, pieces);
    d->splitPauseMs = qMax(0, pauseMs);
}

void ReceiverEmulator::setCoalesceReplies(bool on)
{
    std::lock_guard lock(d->mutex);
    d->coalesce = on;
}

void ReceiverEmulator::setGarbageBeforeNextReply(const QByteArray &garbage)
{
    std::lock_guard lock(d->mutex);
    d->garbage = garbage;
}

void ReceiverEmulator::dropNextReplies(int count)
{
    std::lock_guard lock(d->mutex);
    d->drop = qMax(0, count);
}

void ReceiverEmulator::setSilent(bool on)
{
    std::lock_guard lock(d->mutex);
    d->silent = on;
}

// These bytes skip sendReply(), so silent, drop, coalesce, garbage and split do not apply to them;
// only pacing does.
void ReceiverEmulator::sendRaw(const QByteArray &bytes)
{
    {
        std::lock_guard lock(d->mutex);
        d->outbound += bytes;
    }
    d->wake();
}

QList<ReceivedFrame> ReceiverEmulator::receivedFrames() const
{
    std::lock_guard lock(d->mutex);
    return d->frames;
}

void ReceiverEmulator::clearReceivedFrames()
{
    std::lock_guard lock(d->mutex);
    d->frames.clear();
}

bool ReceiverEmulator::waitForFrames(int count, int timeoutMs) const
{
    std::unique_lock lock(d->mutex);
    // The predicate is checked again on every wake-up, so the call returns true once at least
    // count frames are logged and false when the timeout ends first.
    return d->framesChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [this, count] { return d->frames.size() >= count; });
}

void ReceiverEmulator::setFrameObserver(std::function<void(const ReceivedFrame &)> observer)
{
    std::lock_guard lock(d->mutex);
    // readCommands() copies the observer under the lock and calls it after releasing it, so the
    // observer may call this emulator's getters without a deadlock.
    d->observer = std::move(observer);
}

// ---- reply builders ----

QByteArray ReceiverEmulator::frame(const QByteArray &payload)
{
    // The two length bytes count only the payload, high byte first: payload 81 00 gives 5A A5 00
    // 02 81 00 ED ED.
    QByteArray f("\x5A\xA5", 2);
    f.append(static_cast<char>((payload.size() >> 8) & 0xFF));
    f.append(static_cast<char>(payload.size() & 0xFF));
    f.append(payload);
    f.append("\xED\xED", 2);
    return f;
}

QByteArray ReceiverEmulator::powerOnReply(const QByteArray &radioId)
{
    // Positions 5 to 31: the type, 18 status bytes, the radio ID at 24 to 31.
    QByteArray payload(1, '\x80');
    payload.append(QByteArray(18, '\0'));
    // A short ID is filled with blanks to 8 bytes, so the payload is always 27 bytes long.
    payload.append(radioId.left(8).leftJustified(8, ' '));
    return frame(payload);
}

QByteArray ReceiverEmulator::powerOffReply()
{
    return frame(QByteArray("\x81\x00", 2));
}

QByteArray ReceiverEmulator::radioIDReply(const QByteArray &radioId)
{
    // The type, three status bytes, the radio ID at 9 to 16.
    QByteArray payload("\xB1\x00\x00\x00", 4);
    payload.append(radioId.left(8).leftJustified(8, ' '));
    return frame(payload);
}

QByteArray ReceiverEmulator::powerIsOffReply()
{
    return frame(QByteArray("\xFF\x00", 2));
}

QByteArray ReceiverEmulator::signalReply(int sat1, int sat2, int terrestrial)
{
    // Positions 5 to 30: the type, filler, terrestrial raw at 21-22, satellite raw at 29 and 30.
    QByteArray payload(26, '\0');
    payload[0] = '\xC3';
    // Payload index = frame position - 5: terrestrial 0x22 puts 00 at position 21 and 22 at
    // position 22.
    payload[21 - 5] = static_cast<char>((terrestrial >> 8) & 0xFF);
    payload[22 - 5] = static_cast<char>(terrestrial & 0xFF);
    payload[29 - 5] = static_cast<char>(sat1 & 0xFF);
    payload[30 - 5] = static_cast<char>(sat2 & 0xFF);
    return frame(payload);
}

QByteArray ReceiverEmulator::channelSetReply(int channel, bool carried)
{
    QByteArray payload("\x90\x01\x00", 3);
    // Status 04 instead of 01 marks a channel the line-up does not have.
    if (!carried)
        payload[1] = '\x04';
    // Only the low byte of the channel number is sent.
    payload.append(static_cast<char>(channel & 0xFF));
    payload.append(QByteArray(2, '\0'));
    return frame(payload);
}

QByteArray ReceiverEmulator::muteReply(int value)
{
    QByteArray payload("\x93\x01\x00", 3);
    payload.append(static_cast<char>(value & 0xFF));
    return frame(payload);
}

QByteArray ReceiverEmulator::channelInfoReply(const Channel &channel, char pad)
{
    // Positions 5 to 77: type, 2 bytes, channel (8), 2 bytes, station (11-26), 2 bytes, genre (29-44),
    // 1 byte, artist (46-61), title (62-77).
    QByteArray payload("\xA5\x01\x00", 3);
    payload.append(static_cast<char>(channel.number & 0xFF));
    payload.append(QByteArray(2, '\0'));
    payload.append(fixedField(channel.station, pad));
    payload.append(QByteArray(2, '\0'));
    payload.append(fixedField(channel.genre, pad));
    payload.append('\0');
    payload.append(fixedField(channel.artist, pad));
    payload.append(fixedField(channel.title, pad));
    return frame(payload);
}

QByteArray ReceiverEmulator::preambleRequest()
{
    return frame(QByteArray("\xF2\x00", 2));
}

QByteArray ReceiverEmulator::ignoredReply()
{
    return frame(QByteArray("\xE3\x00", 2));
}

QByteArray ReceiverEmulator::unknownReply(int type)
{
    QByteArray payload;
    payload.append(static_cast<char>(type & 0xFF));
    payload.append('\0');
    return frame(payload);
}

// ---- the thread ----

Channel *ReceiverEmulator::Impl::channelOf(int number)
{
    // The pointer points into lineup, so it is valid only under the mutex and until setLineup()
    // replaces the list.
    for (Channel &c : lineup) {
        if (c.number == number)
            return &c;
    }
    return nullptr;
}

void ReceiverEmulator::Impl::run()
{
    while (!stopping) {
        // The 50 ms timeout sets how late queued raw bytes, timetable changes and rotations can be
        // when nothing wakes the poll.
        int timeout = 50;
        pollfd fds[2] = {{master.get(), POLLIN, 0}, {wakeRead.get(), POLLIN, 0}};
        ::poll(fds, 2, timeout);
        // The wake pipe is drained so that the next poll does not return at once for the same
        // wake.
        if (fds[1].revents & POLLIN) {
            char buf[64];
            while (::read(wakeRead.get(), buf, sizeof buf) > 0) {
            }
        }
        // Checked again after the wake, so stop() does not wait for one more round of reading and
        // writing.
        if (stopping)
            break;
        if (fds[0].revents & POLLIN)
            readCommands();
        QByteArray unasked;
        bool paced = false;
        {
            std::lock_guard lock(mutex);
            // Raw bytes are taken under the lock and written outside it, so a paced write does not
            // block the setters.
            unasked = std::exchange(outbound, QByteArray());
            paced = pacing;
        }
        if (!unasked.isEmpty())
            writeOut(unasked, paced);
        applyTimetable();
    }
}

void ReceiverEmulator::Impl::readCommands()
{
    char buf[512];
    for (;;) {
        // Reads until the non-blocking master has nothing left (read returns -1) or the line is
        // closed (0).
        const ssize_t n = ::read(master.get(), buf, sizeof buf);
        if (n <= 0)
            break;
        input.append(buf, n);
    }
    for (;;) {
        const qsizetype sync = input.indexOf(QByteArrayView("\x5A\xA5", 2));
        if (sync < 0) {
            // Keep a last 5A that may start the next frame.
            input = input.endsWith('\x5A') ? QByteArray(1, '\x5A') : QByteArray();
            return;
        }
        // Bytes before the sync word are noise and are thrown away.
        input.remove(0, sync);
        if (input.size() < 4)
            return;
        // The length is big-endian: bytes 00 03 give 3 payload bytes.
        const int length = 256 * static_cast<unsigned char>(input.at(2)) + static_cast<unsigned char>(input.at(3));
        // A whole frame is 2 sync + 2 length + payload + 2 trailer bytes; the trailer is taken by
        // count and its values are not compared.
        if (input.size() < length + 6)
            return;
        const QByteArray command = input.left(length + 6);
        input.remove(0, length + 6);

        ReceivedFrame received{QDateTime::currentDateTime(), clock.elapsed(), command};
        QByteArray reply;
        std::function<void(const ReceivedFrame &)> notify;
        {
            // Logging, the state change made by answer() and the copy of the observer happen in
            // one locked step, so a test that sees the frame also sees its effect.
            std::lock_guard lock(mutex);
            frames.append(received);
            notify = observer;
            reply = answer(command);
        }
        framesChanged.notify_all();
        if (notify)
            notify(received);
        if (!reply.isEmpty())
            sendReply(reply);
    }
}

QByteArray ReceiverEmulator::Impl::answer(const QByteArray &command)
{
    // 1-based frame position; positions past the end of the command read as 0.
    auto at = [&command](int position) {
        return position <= command.size() ? static_cast<unsigned char>(command.at(position - 1)) : 0;
    };
    // Position 5 is the first payload byte, the command type.
    switch (at(5)) {
    case 0x00:
        powered = true;
        return powerOnReply(radioId);
    case 0x01:
        powered = false;
        return powerOffReply();
    case 0x31:
        return powered ? radioIDReply(radioId) : powerIsOffReply();
    case 0x43:
        return signalReply(sat1, sat2, ter);
    case 0x10: {
        const int channel = at(7);
        // A channel outside the line-up is answered but not tuned.
        const bool carried = channelOf(channel) != nullptr;
        if (carried)
            tuned = channel;
        return channelSetReply(channel, carried);
    }
    case 0x13:
        muted = at(6) != 0;
        return muteReply(at(6));
    case 0x25: {
        const int channel = at(7);
        // 08 asks for cc itself; any other value at position 6 asks for the next channel. With the
        // default line-up, cc 20 gives channel 32, and cc 247 gives an empty channel 0.
        if (at(6) == 0x08) {
            if (const Channel *c = channelOf(channel))
                return channelInfoReply(*c, pad);
            // A channel missing from the line-up still gets an answer with its number and all four
            // text fields filled only with pad bytes.
            return channelInfoReply(Channel{channel, {}, {}, {}, {}}, pad);
        }
        for (const Channel &c : lineup) {
            if (c.number > channel)
                return channelInfoReply(c, pad);
        }
        return channelInfoReply(Channel{}, pad);
    }
    default:
        // An empty reply means nothing is written, as for 74 and 40.
        return {};
    }
}

void ReceiverEmulator::Impl::sendReply(QByteArray reply)
{
    QByteArray before;
    int pieces = 1;
    int pauseMs = 0;
    bool paced = false;
    {
        std::lock_guard lock(mutex);
        // The checks run in this order: silent, drop, coalesce, then the garbage prefix. A dropped
        // reply therefore does not use up the garbage.
        if (silent)
            return;
        if (drop > 0) {
            --drop;
            return;
        }
        // While held is empty the reply is kept back; the next reply goes out together with it, so
        // replies go out in pairs. Once coalescing is turned off, a held reply still goes out in
        // front of the next one.
        if (coalesce && held.isEmpty()) {
            held = reply;
            return;
        }
        reply = std::exchange(held, QByteArray()) + reply;
        before = std::exchange(garbage, QByteArray());
        pieces = splitPieces;
        pauseMs = splitPauseMs;
        paced = pacing;
    }
    const QByteArray bytes = before + reply;
    if (pieces <= 1) {
        writeOut(bytes, paced);
        return;
    }
    // Ceiling division: 12 bytes in 5 pieces gives parts of 3 bytes, so only 4 writes are made.
    const qsizetype size = (bytes.size() + pieces - 1) / pieces;
    for (qsizetype from = 0; from < bytes.size(); from += size) {
        if (from > 0)
            sleepMs(pauseMs);
        writeOut(bytes.mid(from, size), paced);
    }
}

void ReceiverEmulator::Impl::writeOut(const QByteArray &bytes, bool paced)
{
    // Ten bits a byte at 9600 baud.
    const qsizetype step = paced ? 1 : bytes.size();
    for (qsizetype from = 0; from < bytes.size(); from += step) {
        const QByteArray part = bytes.mid(from, step);
        qsizetype done = 0;
        int stalls = 0;
        // After 100 failed writes, about 1 s, the rest of this part is dropped. When paced, each
        // byte is its own part and gets its own 100 tries.
        while (done < part.size() && stalls < 100) {
            const ssize_t n = ::write(master.get(), part.constData() + done, static_cast<size_t>(part.size() - done));
            if (n > 0) {
                done += n;
            } else {
                // Nobody reads the line: wait a little, then give up on the rest.
                ++stalls;
                sleepMs(10);
            }
        }
        if (paced)
            std::this_thread::sleep_for(std::chrono::microseconds(1042));
    }
}

// Due entries are applied in list order and then removed, so a later entry for the same channel
// wins; entries for channels outside the line-up are just removed.
void ReceiverEmulator::Impl::applyTimetable()
{
    std::lock_guard lock(mutex);
    const qint64 now = clock.elapsed();
    for (qsizetype i = 0; i < timetable.size();) {
        if (timetable[i].atMs <= now) {
            if (Channel *c = channelOf(timetable[i].change.channel)) {
                c->artist = timetable[i].change.artist;
                c->title = timetable[i].change.title;
            }
            timetable.removeAt(i);
        } else {
            ++i;
        }
    }
    // Rotation skips channel 1. The next rotation is counted from now, so a late turn does not
    // catch up; on rotation 3, channel 20 plays "Artist 20-3" "Song Number 3".
    if (rotationMs > 0 && now >= nextRotationMs) {
        ++rotationCount;
        for (Channel &c : lineup) {
            if (c.number == 1)
                continue;
            c.artist = QStringLiteral("Artist %1-%2").arg(c.number).arg(rotationCount);
            c.title = QStringLiteral("Song Number %1").arg(rotationCount);
        }
        nextRotationMs = now + rotationMs;
    }
}

} // namespace solvenar::emulator
