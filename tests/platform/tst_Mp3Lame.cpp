// Each of the MP3 settings reaches LAME as the switch it names.
#include "platform/audio/Mp3Lame.h"

#include <QtTest>

#include <lame/lame.h>

#include <functional>
#include <memory>

using namespace solvenar::audio;

namespace {

// unique_ptr deleter, so every lame_init() handle is closed with lame_close() even when a QCOMPARE
// returns early.
struct LameCloser
{
    void operator()(lame_global_flags *flags) const { lame_close(flags); }
};

using Check = std::function<int(lame_global_flags *)>;

} // namespace

// Both types must be registered with the meta-type system before they can be QTest data columns.
Q_DECLARE_METATYPE(solvenar::audio::Mp3Settings)
Q_DECLARE_METATYPE(Check)

class tst_Mp3Lame : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a modified Mp3Settings with a getter on the LAME flags and the value that
    // getter must return.
    void everySettingReachesItsLameSwitch_data();
    void everySettingReachesItsLameSwitch();
};

// Rows are grouped by subject. Each row starts from a default-constructed Mp3Settings, so the rows
// with an empty change lambda pin down what the defaults send to LAME.
void tst_Mp3Lame::everySettingReachesItsLameSwitch_data()
{
    QTest::addColumn<Mp3Settings>("settings");
    QTest::addColumn<Check>("read");
    QTest::addColumn<int>("expected");

    // `change` is generic, so each row can pass its own lambda that edits the settings. `read`
    // converts plain lame_get_* functions and wrapping lambdas alike.
    auto row = [](const char *name, auto change, Check read, int expected) {
        Mp3Settings s;
        change(s);
        QTest::newRow(name) << s << read << expected;
    };
    // Constant bit rate (defaults) and the variable methods.
    row("constant rate", [](Mp3Settings &) {}, [](auto *g) { return int(lame_get_VBR(g)); }, int(vbr_off));
    // Bitrate is what lame_get_brate reports when the coding method is left at its default.
    row("Bitrate is the constant rate", [](Mp3Settings &s) { s.Bitrate = 192; }, lame_get_brate, 192);
    // VBRCodingMethod maps 0 to 4 onto LAME's VBR modes in this order: default, rh, mt, mtrh, abr.
    row("method 0 default", [](Mp3Settings &s) { s.VBRCodingMethod = 0; }, [](auto *g) { return int(lame_get_VBR(g)); }, int(vbr_default));
    row("method 1 old", [](Mp3Settings &s) { s.VBRCodingMethod = 1; }, [](auto *g) { return int(lame_get_VBR(g)); }, int(vbr_rh));
    row("method 2 new", [](Mp3Settings &s) { s.VBRCodingMethod = 2; }, [](auto *g) { return int(lame_get_VBR(g)); }, int(vbr_mt));
    row("method 3 MTRH", [](Mp3Settings &s) { s.VBRCodingMethod = 3; }, [](auto *g) { return int(lame_get_VBR(g)); }, int(vbr_mtrh));
    row("method 4 ABR", [](Mp3Settings &s) { s.VBRCodingMethod = 4; }, [](auto *g) { return int(lame_get_VBR(g)); }, int(vbr_abr));
    // Quality of the variable rate is only set when a VBR method is chosen, here method 1.
    row("VBR quality", [](Mp3Settings &s) { s.VBRCodingMethod = 1; s.VBRQuality = 7; }, lame_get_VBR_q, 7);
    // In VBR mode the same Bitrate field becomes the minimum bit rate, so one setting serves two
    // roles depending on the method.
    row("VBR floor is Bitrate", [](Mp3Settings &s) { s.VBRCodingMethod = 3; s.Bitrate = 96; }, lame_get_VBR_min_bitrate_kbps, 96);
    row("VBR ceiling", [](Mp3Settings &s) { s.VBRCodingMethod = 3; s.VBRMaxBitrate = 256; }, lame_get_VBR_max_bitrate_kbps, 256);
    // The minimum is only hard when VBREnforceMinBitRate is set. The next row confirms the default
    // leaves it soft.
    row("VBR floor enforced", [](Mp3Settings &s) { s.VBRCodingMethod = 3; s.VBREnforceMinBitRate = true; }, lame_get_VBR_hard_min, 1);
    row("VBR floor not enforced", [](Mp3Settings &s) { s.VBRCodingMethod = 3; }, lame_get_VBR_hard_min, 0);
    // The ABR target is read back as LAME's mean VBR bit rate.
    row("ABR target", [](Mp3Settings &s) { s.VBRCodingMethod = 4; s.VBRTargetBitrate = 112; }, lame_get_VBR_mean_bitrate_kbps, 112);
    // Format.
    row("Frequency in", [](Mp3Settings &s) { s.Frequency = 32000; }, lame_get_in_samplerate, 32000);
    row("Frequency out", [](Mp3Settings &s) { s.Frequency = 32000; }, lame_get_out_samplerate, 32000);
    row("Quality", [](Mp3Settings &s) { s.Quality = 7; }, lame_get_quality, 7);
    // Channels = 1 both sets the channel count and forces MONO mode, whatever TypeStereo holds.
    row("Channels 1", [](Mp3Settings &s) { s.Channels = 1; }, lame_get_num_channels, 1);
    row("mono mode", [](Mp3Settings &s) { s.Channels = 1; }, [](auto *g) { return int(lame_get_mode(g)); }, int(MONO));
    // TypeStereo 1 is plain stereo and 2 is joint stereo. 3 is joint stereo with mid/side forced,
    // checked through force_ms.
    row("TypeStereo 1 simple", [](Mp3Settings &s) { s.TypeStereo = 1; }, [](auto *g) { return int(lame_get_mode(g)); }, int(STEREO));
    row("TypeStereo 2 joint", [](Mp3Settings &s) { s.TypeStereo = 2; }, [](auto *g) { return int(lame_get_mode(g)); }, int(JOINT_STEREO));
    row("TypeStereo 3 forced joint", [](Mp3Settings &s) { s.TypeStereo = 3; }, lame_get_force_ms, 1);
    // Joint stereo alone leaves mid/side coding unforced.
    row("TypeStereo 2 not forced", [](Mp3Settings &s) { s.TypeStereo = 2; }, lame_get_force_ms, 0);
    row("TypeStereo 4 dual", [](Mp3Settings &s) { s.TypeStereo = 4; }, [](auto *g) { return int(lame_get_mode(g)); }, int(DUAL_CHANNEL));
    // Hearing threshold and de-emphasis.
    row("ATH 1 only", [](Mp3Settings &s) { s.ATHControl = 1; }, lame_get_ATHonly, 1);
    row("ATH 2 disabled", [](Mp3Settings &s) { s.ATHControl = 2; }, lame_get_noATH, 1);
    row("ATH 3 short block", [](Mp3Settings &s) { s.ATHControl = 3; }, lame_get_ATHshort, 1);
    // With ATHControl left at 0, the sum of all three switches must be 0, so none of them is on.
    row("ATH 0 untouched", [](Mp3Settings &) {}, [](auto *g) { return lame_get_ATHonly(g) + lame_get_noATH(g) + lame_get_ATHshort(g); }, 0);
    row("de-emphasis 1 is 50/15", [](Mp3Settings &s) { s.DeEmphasis = 1; }, lame_get_emphasis, 1);
    // DeEmphasis 2 expects LAME emphasis 3, so the setting is translated rather than passed
    // through.
    row("de-emphasis 2 is CCITT J.17", [](Mp3Settings &s) { s.DeEmphasis = 2; }, lame_get_emphasis, 3);
    // Expert switches, as their tool tips mean them.
    row("CRC", [](Mp3Settings &s) { s.IncludeCRC = true; }, lame_get_error_protection, 1);
    row("ISO", [](Mp3Settings &s) { s.ComplyISO = true; }, lame_get_strict_ISO, 1);
    // By default short blocks are disabled; ShortBlocks = true clears no_short_blocks.
    row("short blocks not allowed", [](Mp3Settings &) {}, lame_get_no_short_blocks, 1);
    row("short blocks allowed", [](Mp3Settings &s) { s.ShortBlocks = true; }, lame_get_no_short_blocks, 0);
    // Differing block types are only tested with short blocks enabled, and default to coupled.
    row("block types may differ", [](Mp3Settings &s) { s.ShortBlocks = true; s.DifferentBlockTypes = true; }, lame_get_allow_diff_short, 1);
    row("block types coupled", [](Mp3Settings &s) { s.ShortBlocks = true; }, lame_get_allow_diff_short, 0);
    // The bit reservoir is off by default and BitReservoir turns it on.
    row("bit reservoir not allowed", [](Mp3Settings &) {}, lame_get_disable_reservoir, 1);
    row("bit reservoir allowed", [](Mp3Settings &s) { s.BitReservoir = true; }, lame_get_disable_reservoir, 0);
    // Filters: -1 leaves LAME's own choice (0), a frequency sets the filter and its width.
    row("high-pass off", [](Mp3Settings &) {}, lame_get_highpassfreq, 0);
    // Setting a frequency alone sets the filter; the width row sets both frequency and width.
    row("high-pass", [](Mp3Settings &s) { s.HighPassFrequency = 120; }, lame_get_highpassfreq, 120);
    row("high-pass width", [](Mp3Settings &s) { s.HighPassFrequency = 120; s.HighPassWidth = 40; }, lame_get_highpasswidth, 40);
    row("low-pass off", [](Mp3Settings &) {}, lame_get_lowpassfreq, 0);
    row("low-pass", [](Mp3Settings &s) { s.LowPassFrequency = 15000; }, lame_get_lowpassfreq, 15000);
    row("low-pass width", [](Mp3Settings &s) { s.LowPassFrequency = 15000; s.LowPassWidth = 700; }, lame_get_lowpasswidth, 700);
    // The VBR header.
    row("VBR header", [](Mp3Settings &) {}, lame_get_bWriteVbrTag, 1);
    row("no VBR header", [](Mp3Settings &s) { s.VBRHeader = false; }, lame_get_bWriteVbrTag, 0);
}

// Each row gets a fresh LAME handle, so settings from one row cannot leak into the next.
void tst_Mp3Lame::everySettingReachesItsLameSwitch()
{
    QFETCH(Mp3Settings, settings);
    QFETCH(Check, read);
    QFETCH(int, expected);
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    // applyMp3Settings must report 0 before the switch is read, so a refused setting fails here
    // rather than as a wrong value.
    QCOMPARE(applyMp3Settings(lame.get(), settings), 0);
    QCOMPARE(read(lame.get()), expected);
}

// No GUI is needed: the test only touches LAME's flag structure.
QTEST_GUILESS_MAIN(tst_Mp3Lame)
#include "tst_Mp3Lame.moc"
