#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace solvenar::emulator {

// One channel of the emulated receiver's line-up. Texts longer than 16 characters are cut.
struct Channel
{
    int number = 0;
    QString station;
    QString genre;
    QString artist;
    QString title;
};

// One frame the emulator received from the program, with the time it was read.
struct ReceivedFrame
{
    QDateTime time;    // wall clock
    qint64 elapsedMs;  // monotonic, since start()
    QByteArray bytes;  // the whole frame, sync to trailer
};

// A scheduled song change: `afterMs` after setTimetable() was called, `channel` plays `artist` `title`.
struct SongChange
{
    int afterMs = 0;
    int channel = 0;
    QString artist;
    QString title;
};

// The receiver as a test peer: a pseudo-terminal in raw mode whose program side is linked as
// <folder>/COM<n> (the folder to put in SOLVENAR_SERIAL_DIR). It answers every command the program
// sends with the receiver's replies, on a thread of its own, and logs every frame it receives.
// All members may be called from any thread.
//
// Replies (frame positions from 1):
//   power on  (00)   -> 80, radio ID at 24-31          power off (01) -> 81
//   radio ID  (31)   -> B1, radio ID at 9-16 (FF while powered off)
//   signal    (43)   -> C3, terrestrial raw at 21-22, satellite raw at 29 and 30
//   select    (10)   -> 90 01 00 cc; 90 04 00 cc for a channel not in the line-up
//   mute      (13)   -> 93, the mute byte at 8
//   info 25 08 cc    -> A5 for cc: channel 8, station 11-26, genre 29-44, artist 46-61, title 62-77
//   info 25 09 cc    -> A5 for the line-up's next channel after cc; channel 0 after the last
//   74, 40           -> no reply
class ReceiverEmulator
{
public:
    ReceiverEmulator();
    ~ReceiverEmulator();
    ReceiverEmulator(const ReceiverEmulator &) = delete;
    ReceiverEmulator &operator=(const ReceiverEmulator &) = delete;

    // Opens the pseudo-terminal, links it as <folder>/COM<comNumber> and starts answering.
    bool start(const QString &folder, int comNumber);
    // Stops the thread, removes the link and closes the pseudo-terminal. Also done by the destructor.
    void stop();
    bool running() const;
    QString linkPath() const;
    QString devicePath() const;

    // --- the receiver ---
    static QList<Channel> defaultLineup();
    // The line-up's channels with every text a full 16 characters of the widest letters (W and M, in
    // capitals and in mixed case): the longest texts a receiver sends, for judging windows.
    static QList<Channel> widened(QList<Channel> lineup);
    void setLineup(const QList<Channel> &lineup);
    QList<Channel> lineup() const;
    void setSong(int channel, const QString &artist, const QString &title);
    // Song changes on a timetable, counted from now; replaces the previous timetable.
    void setTimetable(const QList<SongChange> &changes);
    // Every `periodMs` every channel moves on to a new song (0 stops it).
    void setRotation(int periodMs);
    // Eight characters; shorter ones are padded with blanks.
    void setRadioID(const QByteArray &id);
    void setPowered(bool on);
    bool powered() const;
    int tunedChannel() const;
    bool muted() const;
    // Raw signal values as the receiver reports them (satellite 1, satellite 2, terrestrial).
    void setSignalRaw(int sat1, int sat2, int terrestrial);
    // The byte that fills the rest of a text field (the receiver pads with zero bytes or blanks).
    void setFieldPadding(char pad);
    // Writes each byte at the pace of 9600 baud (about 1 ms a byte).
    void setPacing(bool on);

    // --- faults ---
    // Every reply is written in `pieces` parts with `pauseMs` between them (1 = whole).
    void setSplitReplies(int pieces, int pauseMs = 30);
    // Each reply is held back and written together with the next one in a single write.
    void setCoalesceReplies(bool on);
    // These bytes go out right before the next reply (once).
    void setGarbageBeforeNextReply(const QByteArray &garbage);
    // The next `count` replies are not sent.
    void dropNextReplies(int count);
    // No answer at all while set (frames are still logged).
    void setSilent(bool on);
    // Writes bytes unasked (unsolicited replies, noise), in one write.
    void sendRaw(const QByteArray &bytes);

    // --- what the program sent ---
    QList<ReceivedFrame> receivedFrames() const;
    void clearReceivedFrames();
    // Blocks the calling thread until at least `count` frames arrived or `timeoutMs` passed.
    bool waitForFrames(int count, int timeoutMs) const;
    // Called on the emulator's thread for every frame received (the command-line program prints them).
    void setFrameObserver(std::function<void(const ReceivedFrame &)> observer);

    // --- reply builders: the exact frames the emulator sends ---
    static QByteArray frame(const QByteArray &payload); // 5A A5, length, payload, ED ED
    static QByteArray powerOnReply(const QByteArray &radioId);
    static QByteArray powerOffReply();
    static QByteArray radioIDReply(const QByteArray &radioId);
    static QByteArray powerIsOffReply();
    static QByteArray signalReply(int sat1, int sat2, int terrestrial);
    static QByteArray channelSetReply(int channel, bool carried = true);
    static QByteArray muteReply(int value);
    static QByteArray channelInfoReply(const Channel &channel, char pad = ' ');
    static QByteArray preambleRequest();   // F2
    static QByteArray ignoredReply();      // E3
    static QByteArray unknownReply(int type);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace solvenar::emulator
