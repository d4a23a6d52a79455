// The encoder dialogs: what OK stores, what Cancel leaves, and which controls each choice leaves usable.
#include "EncoderMainWindow.h"
#include "config/EncoderDialogs.h"
#include "config/FormatOptionDialogs.h"
#include "config/NumberBox.h"
#include "config/frmFormatMP3.h"
#include "config/frmFormatOgg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace solvenar;
using solvenar::test::EncoderMainWindow;

using Edit = std::function<void(EncoderMainWindow &)>;
// Registering the std::function type lets a QTest column hold a lambda that edits the window's
// records.
Q_DECLARE_METATYPE(Edit)

namespace {

QPushButton *okButton(QDialog &d)
{
    // Each dialog is expected to carry a push button with object name cmdOK; a missing one gives a
    // null pointer.
    return d.findChild<QPushButton *>(QStringLiteral("cmdOK"));
}

// The selected button's caption in a group of a simple-format dialog; empty when none is selected.
QString selected(const FormatOptionDialog &d, const QString &group)
{
    for (QRadioButton *b : d.groupButtons(group))
        if (b->isChecked())
            return b->text();
    // An empty caption makes the caller's comparison fail visibly rather than passing on a stale
    // button.
    return {};
}

// A user's move of a slider: one key press.
void nudge(QSlider *s, Qt::Key key = Qt::Key_Right)
{
    // A real key event moves the slider the way a user would, unlike setValue, so the dialog's
    // reaction to user moves is exercised.
    QTest::keyClick(s, key);
}

} // namespace

class tst_EncoderDialogs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before every test function, so each one starts with its own empty temporary
    // store and a window holding default records.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_main = std::make_unique<EncoderMainWindow>(m_dir->path());
    }

    void okWithDefaultsStoresEveryKeyInOrder_data();
    void okWithDefaultsStoresEveryKeyInOrder();
    void untouchedOkKeepsAStoredRecord_data();
    void untouchedOkKeepsAStoredRecord();
    void valuesNoDialogOffersGoBackAsDefaults_data();
    void valuesNoDialogOffersGoBackAsDefaults();
    void cancelAndEscapeLeaveRecordAndStore();
    void formatsWithoutADialogOpenNothing();

    void mp3LoadShowsTheRecord();
    void mp3CodingMethodDecidesTheVbrControls_data();
    void mp3CodingMethodDecidesTheVbrControls();
    void mp3FilterAndChannelRules();
    void mp3BitrateSliderStepsAndLabels();
    void mp3OffStepRateIsWrittenAsChosenOnceMoved();
    void mp3FilterBoxTextBecomesASixteenBitNumber_data();
    void mp3FilterBoxTextBecomesASixteenBitNumber();
    void mp3ControlsReachTheirFields();

    void oggUsableControlsFollowTheModes_data();
    void oggUsableControlsFollowTheModes();
    void oggQualityIsStoredInWholeLevels_data();
    void oggQualityIsStoredInWholeLevels();
    void oggSlidersLabelAndTipTheirRates();

    void simpleDialogsFallBackToTheirDesignDefaults_data();
    void simpleDialogsFallBackToTheirDesignDefaults();

private:
    // Owns the temporary directory whose path the window uses for its store; it is recreated for
    // each test.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EncoderMainWindow> m_main;
};

void tst_EncoderDialogs::okWithDefaultsStoresEveryKeyInOrder_data()
{
    QTest::addColumn<QString>("format");
    // The list is compared as a whole, so both the set of keys and their order must match exactly.
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("MP3") << QStringLiteral("MP3")
                         << QStringList{QStringLiteral("MP3_ATHControl=0"),
                                        QStringLiteral("MP3_Bitrate=160"),
                                        QStringLiteral("MP3_=False"),
                                        QStringLiteral("MP3_Channels=2"),
                                        QStringLiteral("MP3_ComplyISO=False"),
                                        QStringLiteral("MP3_DeEmphasis=0"),
                                        QStringLiteral("MP3_DifferentBlockTypes=False"),
                                        QStringLiteral("MP3_Frequency=44100"),
                                        QStringLiteral("MP3_HighPassFilter=False"),
                                        QStringLiteral("MP3_HighPassFilterFreq=30"),
                                        QStringLiteral("MP3_HighPassFilterWidth=5"),
                                        QStringLiteral("MP3_IncludeCRC=False"),
                                        QStringLiteral("MP3_LowPassFilter=False"),
                                        QStringLiteral("MP3_LowPassFilterFreq=16000"),
                                        QStringLiteral("MP3_LowPassFilterWidth=500"),
                                        QStringLiteral("MP3_Quality=4"),
                                        QStringLiteral("MP3_ShortBlocks=False"),
                                        QStringLiteral("MP3_TypeStereo=2"),
                                        QStringLiteral("MP3_VBRCodingMethod=-1"),
                                        QStringLiteral("MP3_VBREnforceMinBitRate=False"),
                                        QStringLiteral("MP3_VBRHeader=True"),
                                        QStringLiteral("MP3_VBRMaxBitrate=160"),
                                        QStringLiteral("MP3_VBRQuality=4"),
                                        QStringLiteral("MP3_VBRTargetBitrate=128")};
    QTest::newRow("OGG") << QStringLiteral("OGG")
                         << QStringList{QStringLiteral("OGG_Bitrate=160"), QStringLiteral("OGG_MaxBitrate=192"),
                                        QStringLiteral("OGG_MinBitrate=128"), QStringLiteral("OGG_Quality=4"),
                                        QStringLiteral("OGG_QualityEnabled=False"), QStringLiteral("OGG_VbrEnabled=False")};
    QTest::newRow("G726") << QStringLiteral("G726")
                          << QStringList{QStringLiteral("726_Bits=4"), QStringLiteral("726_Frequency=44100")};
    // Per the row name, the default record's compression 0 shows the 16-bit PCM button, which
    // stores 1.
    QTest::newRow("RAW: compression 0 stores 16-bit PCM")
        << QStringLiteral("RAW")
        << QStringList{QStringLiteral("RAW_Channels=2"), QStringLiteral("RAW_Compression=1"),
                       QStringLiteral("RAW_Frequency=44100")};
    QTest::newRow("VOX") << QStringLiteral("VOX") << QStringList{QStringLiteral("VOX_Frequency=44100")};
    QTest::newRow("WAV") << QStringLiteral("WAV")
                         << QStringList{QStringLiteral("WAV_Bits=16"), QStringLiteral("WAV_Channels=2"),
                                        QStringLiteral("WAV_Frequency=44100")};
}

void tst_EncoderDialogs::okWithDefaultsStoresEveryKeyInOrder()
{
    QFETCH(QString, format);
    QFETCH(QStringList, lines);
    // A null dialog means the format name is not recognised.
    auto dialog = MakeEncoderDialog(format, *m_main, nullptr);
    QVERIFY(dialog);
    okButton(*dialog)->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // Pressing OK without touching anything writes every key of that format's record, showing what
    // the defaults store.
    QCOMPARE(m_main->storedLines(), lines);
}

void tst_EncoderDialogs::untouchedOkKeepsAStoredRecord_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<Edit>("edit");
    QTest::newRow("MP3, every field off its default")
        << QStringLiteral("MP3") << Edit([](EncoderMainWindow &m) {
               MP3Options &o = m.mp3;
               // Aggregate initialisation is positional, so these 24 values follow the member
               // order of MP3Options; reordering its members changes which field gets which value.
               o = {22050, 192, 1, 7, true, 120, 30, true, 12000, 900, 4, 224, 2, false, true, 200,
                    true, true, true, true, true, 3, 2, 4};
           });
    QTest::newRow("OGG, quality mode") << QStringLiteral("OGG")
                                       << Edit([](EncoderMainWindow &m) { m.ogg = {320, 112, 128, true, 9, true}; });
    QTest::newRow("OGG, variable rate") << QStringLiteral("OGG")
                                        << Edit([](EncoderMainWindow &m) { m.ogg = {256, 112, 320, true, 0, false}; });
    QTest::newRow("G726") << QStringLiteral("G726") << Edit([](EncoderMainWindow &m) { m.g726 = {6000, 5}; });
    QTest::newRow("RAW") << QStringLiteral("RAW") << Edit([](EncoderMainWindow &m) { m.raw = {11025, 3, 1}; });
    QTest::newRow("VOX") << QStringLiteral("VOX") << Edit([](EncoderMainWindow &m) { m.vox = {32000}; });
    QTest::newRow("WAV") << QStringLiteral("WAV") << Edit([](EncoderMainWindow &m) { m.wav = {22050, 1, 8}; });
}

void tst_EncoderDialogs::valuesNoDialogOffersGoBackAsDefaults_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Edit>("expected");
    QTest::newRow("MP3, off the slider steps, lists and ranges")
        << QStringLiteral("MP3") << Edit([](EncoderMainWindow &m) {
               // Each value lies off a slider step, outside a list, or outside a range, so the
               // dialog cannot show it and falls back to the default.
               m.mp3.Bitrate = 150;
               m.mp3.VBRMaxBitrate = 0;
               m.mp3.Frequency = 12345;
               m.mp3.TypeStereo = 0;
               m.mp3.VBRCodingMethod = -2;
               m.mp3.Channels = 0;
               m.mp3.Quality = 12;
               m.mp3.VBRTargetBitrate = 500;
               m.mp3.LowPassFilterFreq = -3;
           })
        << Edit([](EncoderMainWindow &m) { m.mp3 = MP3Options::defaults(); });
    QTest::newRow("OGG, rates off the steps")
        << QStringLiteral("OGG") << Edit([](EncoderMainWindow &m) { m.ogg = {224, 100, 500, true, 11, true}; })
        << Edit([](EncoderMainWindow &m) { m.ogg = {160, 128, 192, true, 4, true}; });
    QTest::newRow("WAV, a bit depth no button offers")
        << QStringLiteral("WAV") << Edit([](EncoderMainWindow &m) { m.wav = {22050, 1, 24}; })
        << Edit([](EncoderMainWindow &m) { m.wav = {22050, 1, 16}; });
    QTest::newRow("VOX 0 Hz") << QStringLiteral("VOX") << Edit([](EncoderMainWindow &m) { m.vox = {0}; })
                              << Edit([](EncoderMainWindow &m) { m.vox = {44100}; });
}

void tst_EncoderDialogs::valuesNoDialogOffersGoBackAsDefaults()
{
    QFETCH(QString, format);
    QFETCH(Edit, edit);
    QFETCH(Edit, expected);
    edit(*m_main);
    auto dialog = MakeEncoderDialog(format, *m_main, nullptr);
    okButton(*dialog)->click();
    // A second window over the same directory serves only as a holder for the expected records.
    EncoderMainWindow wanted(m_dir->path());
    wanted.g726 = m_main->g726;
    wanted.mp3 = m_main->mp3;
    wanted.ogg = m_main->ogg;
    wanted.raw = m_main->raw;
    wanted.vox = m_main->vox;
    // Every format's record is copied, so the comparison also proves the dialog left the other
    // formats alone.
    wanted.wav = m_main->wav;
    edit(wanted);
    // The edit is reapplied and then overridden by the expected defaults, so only fields the
    // expected lambda names may differ from what was set.
    expected(wanted);
    QCOMPARE(m_main->g726, wanted.g726);
    // The MP3 and OGG records are compared with operator== inside QVERIFY, while the other records
    // go through QCOMPARE.
    QVERIFY(m_main->mp3 == wanted.mp3);
    QVERIFY(m_main->ogg == wanted.ogg);
    QCOMPARE(m_main->raw, wanted.raw);
    QCOMPARE(m_main->vox, wanted.vox);
    QCOMPARE(m_main->wav, wanted.wav);
}

void tst_EncoderDialogs::untouchedOkKeepsAStoredRecord()
{
    QFETCH(QString, format);
    QFETCH(Edit, edit);
    edit(*m_main);
    const auto g726 = m_main->g726;
    const auto mp3 = m_main->mp3;
    const auto ogg = m_main->ogg;
    const auto raw = m_main->raw;
    const auto vox = m_main->vox;
    const auto wav = m_main->wav;

    // The record was set off its defaults before the dialog was built, so the dialog loads those
    // values.
    auto dialog = MakeEncoderDialog(format, *m_main, nullptr);
    okButton(*dialog)->click();

    // An untouched OK must leave every record exactly as it was, including fields that are greyed
    // in the current mode.
    QCOMPARE(m_main->g726, g726);
    QVERIFY(m_main->mp3 == mp3);
    QVERIFY(m_main->ogg == ogg);
    QCOMPARE(m_main->raw, raw);
    QCOMPARE(m_main->vox, vox);
    QCOMPARE(m_main->wav, wav);
    // And the stored keys load back into the same record.
    MP3Options mp3Back = MP3Options::defaults();
    OggOptions oggBack = OggOptions::defaults();
    // Loads run for every format, but only the one just stored is checked against its record.
    mp3Back.load(m_main->settings);
    oggBack.load(m_main->settings);
    if (format == QLatin1String("MP3"))
        QVERIFY(mp3Back == mp3);
    if (format == QLatin1String("OGG"))
        QVERIFY(oggBack == ogg);
    // wavBack starts default-constructed rather than from defaults, so the check passes only if
    // load sets each field that differs.
    WAVOptions wavBack;
    wavBack.load(m_main->settings);
    if (format == QLatin1String("WAV"))
        QCOMPARE(wavBack, wav);
}

void tst_EncoderDialogs::cancelAndEscapeLeaveRecordAndStore()
{
    // Six formats, each closed once by Cancel and once by Escape, makes twelve dialogs in one
    // store.
    for (const QString &format : {QStringLiteral("MP3"), QStringLiteral("OGG"), QStringLiteral("G726"),
                                 QStringLiteral("RAW"), QStringLiteral("VOX"), QStringLiteral("WAV")}) {
        for (bool escape : {false, true}) {
            auto dialog = MakeEncoderDialog(format, *m_main, nullptr);
            // Change something everywhere a dialog can be changed.
            for (QCheckBox *c : dialog->findChildren<QCheckBox *>())
                c->click();
            for (QRadioButton *r : dialog->findChildren<QRadioButton *>())
                r->click();
            // Left is used so a slider at its default position still moves down.
            for (QSlider *s : dialog->findChildren<QSlider *>())
                nudge(s, Qt::Key_Left);
            // The dialog is shown so the Escape key press reaches a visible dialog, which rejects
            // on Escape.
            dialog->show();
            if (escape)
                QTest::keyClick(dialog.get(), Qt::Key_Escape);
            else
                dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
            // Both ways out must end in Rejected, not merely in a closed window.
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
        }
    }
    // After all twelve dialogs the store has no lines, so none of them wrote anything on
    // rejection.
    QCOMPARE(m_main->storedLines(), QStringList());
    QCOMPARE(m_main->g726, G726Options::defaults());
    QVERIFY(m_main->mp3 == MP3Options::defaults());
    QVERIFY(m_main->ogg == OggOptions::defaults());
    QCOMPARE(m_main->raw, RAWOptions::defaults());
    QCOMPARE(m_main->wav, WAVOptions::defaults());
}

void tst_EncoderDialogs::formatsWithoutADialogOpenNothing()
{
    // ShowEncoderDialog returns false when no dialog exists for the name, here for an empty name.
    QVERIFY(!ShowEncoderDialog(QString(), *m_main, nullptr));
    QVERIFY(!ShowEncoderDialog(QStringLiteral("mp3"), *m_main, nullptr)); // the names compare exactly
    // MakeEncoderDialog returns a null pointer for a format without a dialog.
    QVERIFY(!MakeEncoderDialog(QStringLiteral("FLAC"), *m_main, nullptr));
    const QStringList titles{QStringLiteral("Set CCUIT G.726 Format"), QStringLiteral("MP3 Options"),
                             QStringLiteral("Ogg Vorbis Options"),     QStringLiteral("RAW Options"),
                             QStringLiteral("VOX Options"),            QStringLiteral("WAV Options")};
    const QStringList formats{QStringLiteral("G726"), QStringLiteral("MP3"), QStringLiteral("OGG"),
                              QStringLiteral("RAW"),  QStringLiteral("VOX"), QStringLiteral("WAV")};
    // The two lists are paired by index, so each format is checked against its own window title.
    for (int i = 0; i < formats.size(); ++i)
        QCOMPARE(MakeEncoderDialog(formats.at(i), *m_main, nullptr)->windowTitle(), titles.at(i));
}

void tst_EncoderDialogs::mp3LoadShowsTheRecord()
{
    // The list position is the coding method plus one, so method 4 shows position 5, ABR.
    m_main->mp3.VBRCodingMethod = 4;
    m_main->mp3.TypeStereo = 2;
    m_main->mp3.ATHControl = 3;
    m_main->mp3.Channels = 1;
    m_main->mp3.Frequency = 22050;
    frmFormatMP3 d(*m_main);
    QCOMPARE(d.tabMP3->currentIndex(), 0);
    // Tab 3 is checked only by caption; the test relies on the dialog opening on tab 0.
    QCOMPARE(d.tabMP3->tabText(3), QStringLiteral("Expert"));
    QCOMPARE(d.cboCodingMethod->currentText(), QStringLiteral("ABR"));
    QCOMPARE(d.cboTypeStereo->currentText(), QStringLiteral("Joint"));
    QCOMPARE(d.cboATHControl->currentText(), QStringLiteral("Short Block"));
    // The frequency list shows rates with a thousands separator, so 22050 appears as 22,050 among
    // nine entries.
    QCOMPARE(d.cboFrequency->currentText(), QStringLiteral("22,050"));
    QCOMPARE(d.cboFrequency->count(), 9);
    QCOMPARE(d.cboDeEmphasis->itemText(2), QStringLiteral("citt j.17"));
    // Channels 1 means mono, and a mono record opens with the stereo-type list disabled.
    QVERIFY(!d.cboTypeStereo->isEnabled()); // opened in mono
    // Position 10 is the 160 kbit step, the default for both the current and the maximum VBR rate.
    QCOMPARE(d.sldCurrentBitrate->value(), 10);
    QCOMPARE(d.sldMaxVBRBitrate->value(), 10);
    QCOMPARE(d.lblCurrentBitrate->text(), QStringLiteral("Current bitrate: 160 kbit"));
    QCOMPARE(d.lblMaxVBRBitrate->text(), QStringLiteral("Current bitrate: 160 kbit"));
    QCOMPARE(d.chkWriteVBRHeader->isChecked(), true);

    m_main->mp3.VBRCodingMethod = -1;
    frmFormatMP3 cbr(*m_main);
    // Method -1 maps to position 0, the Disabled entry.
    QCOMPARE(cbr.cboCodingMethod->currentText(), QStringLiteral("Disabled"));
}

void tst_EncoderDialogs::mp3CodingMethodDecidesTheVbrControls_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("quality");
    QTest::addColumn<bool>("target");
    // These three are expected to be usable in every position except Disabled.
    QTest::addColumn<bool>("rest"); // maximum rate slider and the two advanced boxes
    QTest::newRow("Disabled") << 0 << false << false << false;
    QTest::newRow("Default") << 1 << true << false << true;
    QTest::newRow("Old") << 2 << true << false << true;
    QTest::newRow("New") << 3 << true << false << true;
    QTest::newRow("MTRH") << 4 << true << false << true;
    // ABR enables the target-rate box and disables the VBR quality box, the reverse of the four
    // VBR methods.
    QTest::newRow("ABR") << 5 << false << true << true;
    // Clearing the selection with -1 leaves the controls as for the VBR methods rather than as for
    // Disabled.
    QTest::newRow("no selection") << -1 << true << false << true;
}

void tst_EncoderDialogs::mp3CodingMethodDecidesTheVbrControls()
{
    QFETCH(int, position);
    QFETCH(bool, quality);
    QFETCH(bool, target);
    QFETCH(bool, rest);
    frmFormatMP3 d(*m_main);
    d.cboCodingMethod->setCurrentIndex(position);
    QCOMPARE(d.txtVbrQ->isEnabled(), quality);
    QCOMPARE(d.lblVBRQuality->isEnabled(), quality);
    QCOMPARE(d.txtABR->isEnabled(), target);
    QCOMPARE(d.lblABR->isEnabled(), target);
    QCOMPARE(d.sldMaxVBRBitrate->isEnabled(), rest);
    QCOMPARE(d.chkWriteVBRHeader->isEnabled(), rest);
    QCOMPARE(d.chkEnforceVBRMinBitrate->isEnabled(), rest);
    // The method list itself stays usable whatever it shows.
    QVERIFY(d.cboCodingMethod->isEnabled());

    // Opened with that method, the dialog shows the same; a method the list does not offer opens as
    // the default, "Disabled".
    m_main->mp3.VBRCodingMethod = position - 1;
    frmFormatMP3 loaded(*m_main);
    // Method -2, from the no-selection row, is not offered and opens at position 0, Disabled.
    QCOMPARE(loaded.cboCodingMethod->currentIndex(), std::max(position, 0));
    // The -1 row stops here because its loaded dialog shows Disabled, not the no-selection state
    // the columns describe.
    if (position < 0)
        return;
    QCOMPARE(loaded.txtVbrQ->isEnabled(), quality);
    QCOMPARE(loaded.txtABR->isEnabled(), target);
    QCOMPARE(loaded.sldMaxVBRBitrate->isEnabled(), rest);
}

void tst_EncoderDialogs::mp3FilterAndChannelRules()
{
    // With the high-pass filter on, its frequency box starts enabled.
    m_main->mp3.HighPassFilter = true;
    frmFormatMP3 d(*m_main);
    QVERIFY(d.txtHFiltF->isEnabled());
    QVERIFY(!d.txtLFiltF->isEnabled()); // the low-pass filter is off by default
    // The click turns the filter off, which disables its frequency box, width box and width label.
    d.chkHFilt->click();
    for (QWidget *w : std::initializer_list<QWidget *>{d.txtHFiltF, d.txtHFiltW, d.lblHighWidth})
        QVERIFY(!w->isEnabled());
    // The checkbox stays enabled so the filter can be turned back on.
    QVERIFY(d.chkHFilt->isEnabled());
    // The low-pass filter starts off, so this click turns it on and enables its three controls.
    d.chkLFilt->click();
    for (QWidget *w : std::initializer_list<QWidget *>{d.txtLFiltF, d.txtLFiltW, d.lblLowWidth})
        QVERIFY(w->isEnabled());

    // The default record has two channels, so the stereo-type list starts enabled.
    QVERIFY(d.cboTypeStereo->isEnabled());
    // Channel index 0 is mono and disables the stereo type; index 1 re-enables it.
    d.cboChannels->setCurrentIndex(0);
    QVERIFY(!d.cboTypeStereo->isEnabled());
    d.cboChannels->setCurrentIndex(1);
    QVERIFY(d.cboTypeStereo->isEnabled());
}

void tst_EncoderDialogs::mp3BitrateSliderStepsAndLabels()
{
    m_main->mp3.Bitrate = 32;
    m_main->mp3.VBRMaxBitrate = 64;
    // Qt does not deliver key events to a disabled widget, so the maximum-rate slider must be
    // enabled for the nudge below to move it.
    m_main->mp3.VBRCodingMethod = 0; // the maximum rate is usable
    frmFormatMP3 d(*m_main);
    nudge(d.sldCurrentBitrate);
    nudge(d.sldMaxVBRBitrate);
    // One step right from 32 reaches 48, and from 64 reaches 96.
    QCOMPARE(d.lblCurrentBitrate->text(), QStringLiteral("Current bitrate: 48 kbit"));
    QCOMPARE(d.lblMaxVBRBitrate->text(), QStringLiteral("Current bitrate: 96 kbit"));
    // The label must follow IndexToBitrate for every one of the fifteen positions 0 to 14.
    for (int position = 0; position <= 14; ++position) {
        d.sldCurrentBitrate->setValue(position);
        QCOMPARE(d.lblCurrentBitrate->text(),
                 QStringLiteral("Current bitrate: %1 kbit").arg(frmFormatMP3::IndexToBitrate(position)));
    }
    QCOMPARE(frmFormatMP3::IndexToBitrate(14), 320);
    // Positions outside 0 to 14 map to 0 instead of a rate.
    QCOMPARE(frmFormatMP3::IndexToBitrate(15), 0);
    QCOMPARE(frmFormatMP3::IndexToBitrate(-1), 0);
    d.sldCurrentBitrate->setValue(4);
    okButton(d)->click();
    // Position 4 is the 48 kbit step; the maximum rate keeps the 96 chosen by the nudge.
    QCOMPARE(m_main->mp3.Bitrate, 48);
    QCOMPARE(m_main->mp3.VBRMaxBitrate, 96);
}

void tst_EncoderDialogs::mp3OffStepRateIsWrittenAsChosenOnceMoved()
{
    // A rate the slider does not offer shows as the default.
    m_main->mp3.Bitrate = 150;
    frmFormatMP3 d(*m_main);
    // 150 is not a slider step, so the slider opens at position 10.
    QCOMPARE(d.sldCurrentBitrate->value(), 10); // 160
    QCOMPARE(d.lblCurrentBitrate->text(), QStringLiteral("Current bitrate: 160 kbit"));
    // One step left from 160 reaches 128, which OK then writes instead of the loaded 150.
    nudge(d.sldCurrentBitrate, Qt::Key_Left);
    QCOMPARE(d.lblCurrentBitrate->text(), QStringLiteral("Current bitrate: 128 kbit"));
    okButton(d)->click();
    QCOMPARE(m_main->mp3.Bitrate, 128);
}

void tst_EncoderDialogs::mp3FilterBoxTextBecomesASixteenBitNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored");
    QTest::newRow("a number") << QStringLiteral("440") << 440;
    QTest::newRow("blanks around it") << QStringLiteral(" 880 ") << 880;
    QTest::newRow("half goes to even, down") << QStringLiteral("12.5") << 12;
    QTest::newRow("half goes to even, up") << QStringLiteral("13.5") << 14;
    // 40000 exceeds the setting's upper limit and is stored as 32767, the largest 16-bit value.
    QTest::newRow("above the setting's range") << QStringLiteral("40000") << 32767;
    // A negative value is stored as 0, the setting's lower limit.
    QTest::newRow("negative") << QStringLiteral("-5") << 0;
    // Text that does not convert leaves the value loaded into the box, the default 30.
    QTest::newRow("letters keep the loaded value") << QStringLiteral("abc") << 30;
    QTest::newRow("empty keeps the loaded value") << QString() << 30;
}

void tst_EncoderDialogs::mp3FilterBoxTextBecomesASixteenBitNumber()
{
    QFETCH(QString, text);
    QFETCH(int, stored);
    frmFormatMP3 d(*m_main);
    QCOMPARE(d.txtHFiltF->text(), QStringLiteral("30"));
    // The text goes straight into the box's inner line edit, as typed text, bypassing the up-down
    // steps.
    d.txtHFiltF->findChild<QLineEdit *>()->setText(text);
    okButton(d)->click();
    QCOMPARE(m_main->mp3.HighPassFilterFreq, stored);
    // The stored text must agree with the record field, so the clamped or rounded value is what
    // gets written.
    QCOMPARE(m_main->settings.read(QStringLiteral("MP3_HighPassFilterFreq"), QString()), QString::number(stored));
}

void tst_EncoderDialogs::mp3ControlsReachTheirFields()
{
    frmFormatMP3 d(*m_main);
    // Index 8 is the last frequency entry, 48000 Hz.
    d.cboFrequency->setCurrentIndex(8);
    d.cboChannels->setCurrentIndex(0);
    // Stereo-type index 3 stores value 4, which shows as Dual Channel on the next opening.
    d.cboTypeStereo->setCurrentIndex(3);
    // Position 5 is ABR, stored as method 4 (position minus one).
    d.cboCodingMethod->setCurrentIndex(5);
    d.cboATHControl->setCurrentIndex(2);
    d.cboDeEmphasis->setCurrentIndex(1);
    d.sldEncoderQuality->setValue(9);
    d.txtVbrQ->setValue(7);
    // The target rate goes through the inner line edit as typed text.
    d.txtABR->findChild<QLineEdit *>()->setText(QStringLiteral("256"));
    // Each click toggles a checkbox, so the ones off by default end on and the VBR header, on by
    // default, ends off.
    for (QCheckBox *c : {d.chkHFilt, d.chkLFilt, d.chkWriteVBRHeader, d.chkEnforceVBRMinBitrate, d.chkCRCChecksums,
                         d.chkISOComply, d.chkDiffBlockTypes, d.chkShortBlocks, d.chkBitReservoir})
        c->click();
    // The up-down steps the filter frequency by 10 within 0 to 48000.
    d.txtLFiltF->stepBy(3);
    // One step down takes the high-pass width from its default 5 to 0.
    d.txtHFiltW->stepBy(-1);
    okButton(d)->click();

    const MP3Options &o = m_main->mp3;
    QCOMPARE(o.Frequency, 48000);
    QCOMPARE(o.Channels, 1);
    QCOMPARE(o.TypeStereo, 4);
    QCOMPARE(o.VBRCodingMethod, 4);
    QCOMPARE(o.ATHControl, 2);
    QCOMPARE(o.DeEmphasis, 1);
    QCOMPARE(o.Quality, 9);
    QCOMPARE(o.VBRQuality, 7);
    QCOMPARE(o.VBRTargetBitrate, 256);
    // Three steps of 10 from the default 16000 give 16030.
    QCOMPARE(o.LowPassFilterFreq, 16030);
    QCOMPARE(o.HighPassFilterWidth, 0);
    QVERIFY(o.HighPassFilter && o.LowPassFilter && !o.VBRHeader && o.VBREnforceMinBitRate && o.IncludeCRC
            && o.ComplyISO && o.DifferentBlockTypes && o.ShortBlocks && o.BitReservoir);
    // The MP3_ key holds the bit-reservoir setting, stored as True after the click.
    QCOMPARE(m_main->settings.read(QStringLiteral("MP3_"), QString()), QStringLiteral("True"));
    QCOMPARE(m_main->settings.read(QStringLiteral("MP3_VBRHeader"), QString()), QStringLiteral("False"));
    // The next opening shows what was stored.
    frmFormatMP3 again(*m_main);
    QVERIFY(again.chkBitReservoir->isChecked());
    QCOMPARE(again.cboTypeStereo->currentText(), QStringLiteral("Dual Channel"));
}

void tst_EncoderDialogs::oggUsableControlsFollowTheModes_data()
{
    QTest::addColumn<bool>("quality");
    QTest::addColumn<bool>("vbr");
    // Object names of the enabled controls, joined by spaces in the fixed order of the list below.
    QTest::addColumn<QString>("usable"); // besides the quality box and the buttons
    // Quality mode disables the variable-rate box and all three rate sliders, whether or not
    // variable rate is ticked.
    QTest::newRow("quality mode, variable rate ticked") << true << true << QStringLiteral("sldrQuality");
    QTest::newRow("quality mode") << true << false << QStringLiteral("sldrQuality");
    QTest::newRow("variable rate") << false << true
                                   << QStringLiteral("chkVbr sldrBitrate sldrMinBitrate sldrMaxBitrate");
    // Without quality mode the nominal-rate slider is always usable; the minimum and maximum
    // sliders need variable rate too.
    QTest::newRow("nominal rate") << false << false << QStringLiteral("chkVbr sldrBitrate");
}

void tst_EncoderDialogs::oggUsableControlsFollowTheModes()
{
    QFETCH(bool, quality);
    QFETCH(bool, vbr);
    QFETCH(QString, usable);
    // Collects the names of enabled controls in a fixed order, so the result can be compared with
    // one string.
    const auto usableControls = [](const frmFormatOgg &d) {
        QStringList out;
        for (QWidget *w : std::initializer_list<QWidget *>{d.chkVbr, d.sldrBitrate, d.sldrMinBitrate,
                                                          d.sldrMaxBitrate, d.sldrQuality})
            if (w->isEnabled())
                out << w->objectName();
        return out.join(QLatin1Char(' '));
    };

    // As loaded.
    m_main->ogg.QualityEnabled = quality;
    m_main->ogg.VbrEnabled = vbr;
    frmFormatOgg loaded(*m_main);
    QCOMPARE(usableControls(loaded), usable);
    QVERIFY(loaded.chkQuality->isEnabled());

    // As clicked, from the opposite state.
    m_main->ogg.QualityEnabled = !quality;
    m_main->ogg.VbrEnabled = !vbr;
    frmFormatOgg clicked(*m_main);
    // Clicks on a disabled checkbox do nothing, so quality mode is turned off before the
    // variable-rate box is clicked, and turned on only after it.
    if (!quality) {
        clicked.chkQuality->click(); // the variable-rate box is usable again
        clicked.chkVbr->click();
    } else {
        clicked.chkVbr->click();
        clicked.chkQuality->click();
    }
    QCOMPARE(usableControls(clicked), usable);
    // The greyed variable-rate box keeps its tick, and OK stores both as ticked.
    okButton(clicked)->click();
    // OK stores the variable-rate tick as it stands even when the box is greyed by quality mode.
    QCOMPARE(m_main->ogg.VbrEnabled, vbr);
    QCOMPARE(m_main->ogg.QualityEnabled, quality);
}

void tst_EncoderDialogs::oggQualityIsStoredInWholeLevels_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("tip");
    // The slider counts quality in hundredths; 450 is 4.5 and is stored as the even neighbour 4,
    // while 550 gives 6.
    QTest::newRow("450") << 450 << 4 << QStringLiteral("4.5");
    QTest::newRow("550") << 550 << 6 << QStringLiteral("5.5");
    QTest::newRow("437") << 437 << 4 << QStringLiteral("4.37");
    // Whole levels show without a decimal part in the tip.
    QTest::newRow("1000") << 1000 << 10 << QStringLiteral("10");
    QTest::newRow("0") << 0 << 0 << QStringLiteral("0");
}

void tst_EncoderDialogs::oggQualityIsStoredInWholeLevels()
{
    QFETCH(int, position);
    QFETCH(int, stored);
    QFETCH(QString, tip);
    // The C locale fixes the decimal point used by the tip; the default stays set for the rest of
    // the run.
    QLocale::setDefault(QLocale::c());
    m_main->ogg.QualityEnabled = true;
    frmFormatOgg d(*m_main);
    // The default quality 4 opens the slider at position 400.
    QCOMPARE(d.sldrQuality->value(), 400);
    d.sldrQuality->setValue(position);
    QCOMPARE(frmFormatOgg::dragTip(d.sldrQuality), tip);
    okButton(d)->click();
    QCOMPARE(m_main->ogg.Quality, stored);
    QCOMPARE(m_main->settings.read(QStringLiteral("OGG_Quality"), QString()), QString::number(stored));
}

void tst_EncoderDialogs::oggSlidersLabelAndTipTheirRates()
{
    m_main->ogg.VbrEnabled = true;
    frmFormatOgg d(*m_main);
    // The default rates 160, 128 and 192 sit at positions 3, 2 and 4.
    QCOMPARE(d.sldrBitrate->value(), 3);
    QCOMPARE(d.sldrMinBitrate->value(), 2);
    QCOMPARE(d.sldrMaxBitrate->value(), 4);
    QCOMPARE(d.lblBitrate->text(), QStringLiteral("Current nominal bitrate: 160 kbit"));
    QCOMPARE(d.lblMinBitrate->text(), QStringLiteral("Current min bitrate: 128 kbit"));
    QCOMPARE(d.lblMaxBitrate->text(), QStringLiteral("Current max bitrate: 192 kbit"));
    QCOMPARE(frmFormatOgg::dragTip(d.sldrBitrate), QStringLiteral("160"));

    // Position 6 is the 320 kbit step.
    d.sldrMaxBitrate->setValue(6);
    QCOMPARE(d.lblMaxBitrate->text(), QStringLiteral("Current max bitrate: 320 kbit"));
    QCOMPARE(frmFormatOgg::dragTip(d.sldrMaxBitrate), QStringLiteral("320"));
    // One step right from 6 still leaves 320, which OK stores below.
    nudge(d.sldrMaxBitrate);
    // A minimum above the maximum is stored as chosen.
    nudge(d.sldrMinBitrate, Qt::Key_End);
    QCOMPARE(d.lblMinBitrate->text(), QStringLiteral("Current min bitrate: 320 kbit"));
    // Home takes the slider to its lowest step, 112 kbit.
    nudge(d.sldrBitrate, Qt::Key_Home);
    QCOMPARE(d.lblBitrate->text(), QStringLiteral("Current nominal bitrate: 112 kbit"));
    okButton(d)->click();
    QCOMPARE(m_main->ogg.MaxBitrate, 320);
    QCOMPARE(m_main->ogg.MinBitrate, 320);
    QCOMPARE(m_main->ogg.Bitrate, 112);

    // A stored rate off the steps shows as the default.
    m_main->ogg.Bitrate = 224;
    frmFormatOgg off(*m_main);
    // 224 is not a step, so the slider opens at the default position 3.
    QCOMPARE(off.sldrBitrate->value(), 3);
    QCOMPARE(off.lblBitrate->text(), QStringLiteral("Current nominal bitrate: 160 kbit"));
    QCOMPARE(frmFormatOgg::dragTip(off.sldrBitrate), QStringLiteral("160"));
}

void tst_EncoderDialogs::simpleDialogsFallBackToTheirDesignDefaults_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("group");
    // Object name of the button group in the dialog.
    QTest::addColumn<QString>("shown");
    // The caption expected on the selected button, compared exactly, including trailing spaces.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    // 12000 Hz has no button, so 44100 is both shown and stored.
    QTest::newRow("VOX 12000") << QStringLiteral("VOX") << Edit([](EncoderMainWindow &m) { m.vox.Frequency = 12000; })
                               << QStringLiteral("optFrequency") << QStringLiteral("44100")
                               << QStringLiteral("VOX_Frequency") << QStringLiteral("44100");
    QTest::newRow("WAV 6000") << QStringLiteral("WAV") << Edit([](EncoderMainWindow &m) { m.wav.Frequency = 6000; })
                              << QStringLiteral("optFrequency") << QStringLiteral("44100")
                              << QStringLiteral("WAV_Frequency") << QStringLiteral("44100");
    QTest::newRow("WAV 24 bits: the default") << QStringLiteral("WAV")
                                              << Edit([](EncoderMainWindow &m) { m.wav.Bits = 24; })
                                              << QStringLiteral("optBits") << QStringLiteral("16 Bits")
                                              << QStringLiteral("WAV_Bits") << QStringLiteral("16");
    QTest::newRow("WAV 3 channels") << QStringLiteral("WAV") << Edit([](EncoderMainWindow &m) { m.wav.Channels = 3; })
                                    << QStringLiteral("optChannels") << QStringLiteral("Stereo")
                                    << QStringLiteral("WAV_Channels") << QStringLiteral("2");
    QTest::newRow("G726 7 bits") << QStringLiteral("G726") << Edit([](EncoderMainWindow &m) { m.g726.Bits = 7; })
                                 << QStringLiteral("optADPCM") << QStringLiteral("4 bit ")
                                 << QStringLiteral("726_Bits") << QStringLiteral("4");
    QTest::newRow("G726 11025") << QStringLiteral("G726") << Edit([](EncoderMainWindow &m) { m.g726.Frequency = 11025; })
                                << QStringLiteral("optFrequency") << QStringLiteral("11025 ")
                                << QStringLiteral("726_Frequency") << QStringLiteral("11025");
    QTest::newRow("RAW compression 0") << QStringLiteral("RAW")
                                       << Edit([](EncoderMainWindow &m) { m.raw.Compression = 0; })
                                       << QStringLiteral("optCompression") << QStringLiteral("16-bit PCM")
                                       << QStringLiteral("RAW_Compression") << QStringLiteral("1");
    QTest::newRow("RAW mu-law") << QStringLiteral("RAW") << Edit([](EncoderMainWindow &m) { m.raw.Compression = 3; })
                                << QStringLiteral("optCompression") << QStringLiteral("8-bit mu-Law ")
                                << QStringLiteral("RAW_Compression") << QStringLiteral("3");
    QTest::newRow("RAW 0 channels") << QStringLiteral("RAW") << Edit([](EncoderMainWindow &m) { m.raw.Channels = 0; })
                                    << QStringLiteral("optChannels") << QStringLiteral("Stereo")
                                    << QStringLiteral("RAW_Channels") << QStringLiteral("2");
}

void tst_EncoderDialogs::simpleDialogsFallBackToTheirDesignDefaults()
{
    QFETCH(QString, format);
    QFETCH(Edit, edit);
    QFETCH(QString, group);
    QFETCH(QString, shown);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    edit(*m_main);
    auto dialog = MakeEncoderDialog(format, *m_main, nullptr);
    // Only the simple-format dialogs are FormatOptionDialog instances; the cast yields null for
    // the others.
    auto *d = qobject_cast<FormatOptionDialog *>(dialog.get());
    QVERIFY(d);
    QCOMPARE(selected(*d, group), shown);
    okButton(*d)->click();
    // Pressing OK writes the fallback shown, not the value first loaded.
    QCOMPARE(m_main->settings.read(key, QString()), stored);
}

// A full application object is created because the tests build and drive widgets.
QTEST_MAIN(tst_EncoderDialogs)
#include "tst_EncoderDialogs.moc"
