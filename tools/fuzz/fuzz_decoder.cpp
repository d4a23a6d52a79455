// Feeds random bytes to the reply decoder, in random pieces, as the serial line might deliver them.
// The decoder must never crash, hang, read out of bounds, or hold back more than one frame's worth.

#include "platform/AppLog.h"
#include "platform/Clock.h"
#include "receiver/AppState.h"
#include "receiver/LinkState.h"
#include "receiver/ReplyDecoder.h"
#include "receiver/ReplyHandler.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <deque>

namespace {

using namespace solvenar;

// The serial side, fed from the fuzzer's input.
class FuzzInput final : public ReplyInput
{
public:
    std::deque<QByteArray> pieces;
    bool open = true;
    qsizetype sent = 0;

    bool inputPortOpen() override { return open; }
    QByteArray readInput() override
    {
        if (pieces.empty())
            return {};
        QByteArray piece = pieces.front();
        pieces.pop_front();
        return piece;
    }
    void SendCommand(const QByteArray &bytes) override { sent += bytes.size(); }
};

class Checker final : public ChannelInfoHandler, public SignalQualityHandler
{
public:
    void ChannelInfoReceived(int Channel, const QString &Genre, const QString &Name, const QString &Artist,
                             const QString &Song) override
    {
        if (Channel < 0 || Channel > 255 || Genre.size() > 16 || Name.size() > 16 || Artist.size() > 16
            || Song.size() > 16)
            std::abort();
        for (const QString *text : {&Genre, &Name, &Artist, &Song}) {
            if (text->contains(QChar(0)) || text->contains(QLatin1Char('\r')) || text->contains(QLatin1Char('\n'))
                || text->contains(QLatin1Char('\t')))
                std::abort();
        }
    }
    void SignalQualityReceived(int Sat1, int Sat2, int Ter) override
    {
        if (Sat1 < 0 || Sat1 > 99 || Sat2 < 0 || Sat2 > 99 || Ter < 0 || Ter > 100)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input;
    // The first byte sets the piece size (1 to 64 bytes), the rest is the line's bytes.
    if (size == 0)
        return 0;
    const size_t piece = static_cast<size_t>(data[0] % 64) + 1;
    for (size_t i = 1; i < size; i += piece)
        input.pieces.emplace_back(reinterpret_cast<const char *>(data + i), static_cast<qsizetype>(qMin(piece, size - i)));

    ManualClock clock(QDateTime(QDate(2004, 12, 3), QTime(7, 5, 9)));
    AppState state;
    AppLog log(clock);
    LinkState link;
    Checker checker;
    ReplyDecoder decoder(input, link, state, log, clock);
    decoder.setChannelInfoHandler(&checker);
    decoder.setSignalQualityHandler(&checker);

    // Each piece arrives with its own receive event; the retry timer comes back for incomplete frames.
    while (!input.pieces.empty()) {
        decoder.pcrComm_OnComm();
        if (decoder.retryPending())
            decoder.tmrComm_Timer();
    }
    decoder.pcrComm_OnComm();
    if (decoder.RxBuffer().size() > ReplyDecoder::MaxPayloadLength + 6 || decoder.RxBusy())
        std::abort();
    if (link.CachedRadioID.size() > 8)
        std::abort();
    return 0;
}
