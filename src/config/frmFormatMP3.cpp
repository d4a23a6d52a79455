/*
 * Shows the MP3 encoder options on four tabs (General, Filtering, VBR, Expert). It loads its
 * controls from the main window's MP3 options and writes them back only when OK is pressed.
 * Form_Load copies the usable options into m_options and sets every control. The rule slots then
 * enable or disable the controls that depend on the coding method, the filter check boxes and the
 * channel count. cmdOK_Click overwrites m_options from the controls, hands the result to the main
 * window, stores what the main window kept, and accepts. Cancel, Escape and the close button
 * reject and change nothing.
 */
#include "config/frmFormatMP3.h"

#include "config/BitrateScale.h"
#include "config/Conversions.h"
#include "config/MainWindow.h"
#include "config/NumberBox.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace solvenar {

namespace {

// Built once, on first use, from encoderchoices::mp3Bitrates(). Both bitrate sliders share it to
// map between slider positions and kbit rates.
const BitrateScale &bitrateSteps()
{
    static const BitrateScale steps(encoderchoices::mp3Bitrates(), 0);
    return steps;
}

// The list shows each rate with a thousands separator: "8,000", "44,100".
QString rateText(int rate)
{
    // The fixed English (US) locale gives the comma separator whatever the system locale is. The
    // shown text is only a caption, since Form_Load keeps the plain rate as each item's data.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(rate);
}

QString bitrateText(int rate)
{
    return QStringLiteral("Current bitrate: ") + QString::number(rate) + QStringLiteral(" kbit");
}

// The slider spans 0 to maximum, one step per arrow key and two per page key, with a tick at every
// position. For the bitrate sliders a maximum of 14 gives 15 positions.
QSlider *slider(const char *name, int maximum, const QString &tip, QWidget *parent)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, maximum);
    s->setSingleStep(1);
    s->setPageStep(2);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(1);
    s->setToolTip(tip);
    return s;
}

QComboBox *list(const char *name, const QString &tip, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setToolTip(tip);
    return c;
}

QCheckBox *box(const char *name, const QString &caption, const QString &tip, QWidget *parent)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setToolTip(tip);
    return c;
}

QLabel *label(const char *name, const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QGroupBox *frame(const char *name, const QString &caption, QWidget *parent)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

// Two labels under a slider, one at each end.
QHBoxLayout *ends(QLabel *left, QLabel *right)
{
    auto *row = new QHBoxLayout;
    row->addWidget(left);
    row->addStretch();
    row->addWidget(right);
    return row;
}

// The accepted range comes from encoderchoices::mp3FilterHz. Both filter frames use this for their
// frequency box and their width box.
NumberBox *filterBox(const char *name, const QString &tip, QWidget *parent)
{
    auto *b = new NumberBox(encoderchoices::mp3FilterHz.minimum, encoderchoices::mp3FilterHz.maximum, 10, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}

// A filter frequency or width typed in the box: a decimal number rounded half to even and held to
// what the 16-bit setting can keep; any other text keeps the value the dialog loaded.
int filterValue(const NumberBox *box, int loaded)
{
    const auto n = conversions::toNumber(box->text());
    if (!n)
        return loaded;
    // For example, "12.5" gives 12 and "13.5" gives 14. "40000.5" rounds to 40000 and is then held
    // to 32767.
    return static_cast<int>(std::clamp(conversions::roundHalfEven(*n), 0.0, 32767.0));
}

// A list's selected position, and a selection at a position (-1 or beyond the list: none).
void selectPosition(QComboBox *c, int position)
{
    // A loaded value outside the list's positions therefore shows as an empty selection, not as a
    // wrong item.
    c->setCurrentIndex(position >= 0 && position < c->count() ? position : -1);
}

} // namespace

int frmFormatMP3::IndexToBitrate(int position)
{
    // Converts a slider position (0 to 14) to its kbit rate through the shared bitrate scale.
    return bitrateSteps().IndexToBitrate(position);
}

// The explicit flags keep only the title and close button, with a fixed-size border hint for
// Windows.
frmFormatMP3::frmFormatMP3(MainWindow &main, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_main(main)
{
    setObjectName(QStringLiteral("frmFormatMP3"));
    setWindowTitle(QStringLiteral("MP3 Options"));

    tabMP3 = new QTabWidget(this);
    tabMP3->setObjectName(QStringLiteral("tabMP3"));
    // These calls fix the tab order and create every control. They must run before the connects
    // below, which use those pointers.
    buildGeneral();
    buildFiltering();
    buildVbr();
    buildExpert();

    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter from anywhere in the dialog.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmFormatMP3::cmdOK_Click);
    // Rejecting leaves m_options and the main window as they were.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabMP3);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The rules are connected before Form_Load, so filling and selecting the lists there already
    // runs them.
    connect(cboCodingMethod, &QComboBox::currentIndexChanged, this, &frmFormatMP3::codingMethodRule);
    connect(chkHFilt, &QCheckBox::toggled, this, &frmFormatMP3::highPassRule);
    connect(chkLFilt, &QCheckBox::toggled, this, &frmFormatMP3::lowPassRule);
    connect(cboChannels, &QComboBox::currentIndexChanged, this, &frmFormatMP3::channelRule);
    // valueChanged also fires on Form_Load's setValue. Form_Load then overwrites the label with
    // the exact loaded rate.
    connect(sldCurrentBitrate, &QSlider::valueChanged, this,
            [this](int position) { lblCurrentBitrate->setText(bitrateText(IndexToBitrate(position))); });
    connect(sldMaxVBRBitrate, &QSlider::valueChanged, this,
            [this](int position) { lblMaxVBRBitrate->setText(bitrateText(IndexToBitrate(position))); });
    // Only the user's moves (mouse, wheel or keys) trigger slider actions.
    connect(sldCurrentBitrate, &QSlider::actionTriggered, this, [this] { m_bitrateMoved = true; });
    // Once set, a flag stays set. Only then does OK replace the loaded rate with the slider's
    // rate.
    connect(sldMaxVBRBitrate, &QSlider::actionTriggered, this, [this] { m_maxBitrateMoved = true; });

    // Runs last, once every control and connection exists.
    Form_Load();
}

void frmFormatMP3::buildGeneral()
{
    // The page has no parent yet; addTab takes it over.
    auto *page = new QWidget;
    frmFrequency = frame("frmFrequency", QStringLiteral("Sample Rate"), page);
    cboFrequency = list("cboFrequency", QStringLiteral("Select sample frequency to use"), frmFrequency);
    (new QVBoxLayout(frmFrequency))->addWidget(cboFrequency);

    frmChannels = frame("frmChannels", QStringLiteral("Channels"), page);
    cboChannels = list("cboChannels", QStringLiteral("Select number of channels to record"), frmChannels);
    cboTypeStereo = list("cboTypeStereo", QStringLiteral("Select type of stereo encoding to use"), frmChannels);
    auto *channels = new QVBoxLayout(frmChannels);
    channels->addWidget(cboChannels);
    channels->addWidget(cboTypeStereo);

    frmBitRate = frame("frmBitRate", QStringLiteral("Bitrate"), page);
    lblCurrentBitrate = label("lblCurrentBitrate", QString(), frmBitRate);
    // Positions 0 to 14 index the bitrate scale, and IndexToBitrate turns them into kbit rates.
    sldCurrentBitrate = slider("sldCurrentBitrate", 14, QStringLiteral("Select bitrate to record"), frmBitRate);
    auto *bitrate = new QVBoxLayout(frmBitRate);
    bitrate->addWidget(lblCurrentBitrate);
    bitrate->addWidget(sldCurrentBitrate);
    // Each pair of captions sits under the slider's left and right ends.
    bitrate->addLayout(ends(label("Label2", QStringLiteral("poor quality "), frmBitRate),
                            label("Label3", QStringLiteral("good quality "), frmBitRate)));
    bitrate->addLayout(ends(label("Label4", QStringLiteral("small file"), frmBitRate),
                            label("Label5", QStringLiteral("big file"), frmBitRate)));

    frmEncoderQuality = frame("frmEncoderQuality", QStringLiteral("Encoder Quality"), page);
    // The slider starts at 0 and ends at the top of encoderchoices::mp3Quality. Its left end is
    // captioned "better" and its right end "faster".
    sldEncoderQuality = slider("sldEncoderQuality", encoderchoices::mp3Quality.maximum,
                               QStringLiteral("Select the quality of encoding to use (use lower quality for slower PCs)"),
                               frmEncoderQuality);
    auto *quality = new QVBoxLayout(frmEncoderQuality);
    quality->addWidget(sldEncoderQuality);
    quality->addLayout(ends(label("Label7", QStringLiteral("better"), frmEncoderQuality),
                            label("Label6", QStringLiteral("faster"), frmEncoderQuality)));

    auto *left = new QVBoxLayout;
    left->addWidget(frmFrequency);
    left->addWidget(frmBitRate);
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(frmChannels);
    right->addWidget(frmEncoderQuality);
    right->addStretch();
    auto *columns = new QHBoxLayout(page);
    columns->addLayout(left);
    columns->addLayout(right);
    tabMP3->addTab(page, QStringLiteral("General"));
}

void frmFormatMP3::buildFiltering()
{
    auto *page = new QWidget;
    // Builds one filter frame and fills the member pointers passed by reference. The check box and
    // frequency box go on row 0, the width caption and width box on row 1.
    const auto filter = [page](QGroupBox *&group, const char *name, const QString &caption, QCheckBox *&check,
                               const char *checkName, const QString &checkCaption, const QString &checkTip,
                               NumberBox *&freq, const char *freqName, const QString &freqTip, QLabel *&widthLabel,
                               const char *widthLabelName, const QString &widthCaption, NumberBox *&width,
                               const char *widthName, const QString &widthTip) {
        group = frame(name, caption, page);
        check = box(checkName, checkCaption, checkTip, group);
        freq = filterBox(freqName, freqTip, group);
        widthLabel = label(widthLabelName, widthCaption, group);
        width = filterBox(widthName, widthTip, group);
        auto *grid = new QGridLayout(group);
        grid->addWidget(check, 0, 0);
        grid->addWidget(freq, 0, 1);
        grid->addWidget(widthLabel, 1, 0);
        grid->addWidget(width, 1, 1);
        // Column 1 is kept wide enough for "480000" plus 30 pixels.
        grid->setColumnMinimumWidth(1, width->fontMetrics().horizontalAdvance(QStringLiteral("480000")) + 30);
        // Indents the width caption by the check box's height, so it lines up roughly with the
        // check box's text rather than its indicator.
        widthLabel->setContentsMargins(check->sizeHint().height(), 0, 0, 0);
    };
    filter(frmHighPass, "frmHighPass", QStringLiteral("HighPass Filter"), chkHFilt, "chkHFilt",
           QStringLiteral("Highpass filtering frequency (in Hz):"), QStringLiteral("Enable high pass filter"), txtHFiltF,
           "txtHFiltF", QStringLiteral("Select cutoff frequency of high pass filter"), lblHighWidth, "lblHighWidth",
           QStringLiteral("Width of Highpass filter (in Hz):"), txtHFiltW, "txtHFiltW",
           QStringLiteral("Select width of high pass filter"));
    filter(frmLowPass, "frmLowPass", QStringLiteral("LowPass Filter"), chkLFilt, "chkLFilt",
           QStringLiteral("Lowpass filtering frequency (in Hz):"), QStringLiteral("Enable low pass filter"), txtLFiltF,
           "txtLFiltF", QStringLiteral("Select cutoff frequency of low pass filter"), lblLowWidth, "lblLowWidth",
           QStringLiteral("Width of Lowpass filter (in Hz):"), txtLFiltW, "txtLFiltW",
           QStringLiteral("Select width of low pass filter"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(frmHighPass);
    layout->addWidget(frmLowPass);
    layout->addStretch();
    tabMP3->addTab(page, QStringLiteral("Filtering"));
}

void frmFormatMP3::buildVbr()
{
    auto *page = new QWidget;
    cboCodingMethod = list("cboCodingMethod", QStringLiteral("Select variable bit rate encoding method"), page);
    auto *method = new QHBoxLayout;
    method->addWidget(label("Label14", QStringLiteral("Coding Method:"), page));
    method->addWidget(cboCodingMethod);
    method->addStretch();

    frmMaxVBR = frame("frmMaxVBR", QStringLiteral("Maximum VBR Bitrate"), page);
    lblMaxVBRBitrate = label("lblMaxVBRBitrate", QString(), frmMaxVBR);
    sldMaxVBRBitrate = slider("sldMaxVBRBitrate", 14, QStringLiteral("Select the maximum bitrate to encode at"), frmMaxVBR);
    auto *maxVbr = new QVBoxLayout(frmMaxVBR);
    maxVbr->addWidget(lblMaxVBRBitrate);
    maxVbr->addWidget(sldMaxVBRBitrate);

    frmAdvanced = frame("frmAdvanced", QStringLiteral("Advanced"), page);
    chkWriteVBRHeader = box("chkWriteVBRHeader", QStringLiteral("Write VBR Header"),
                            QStringLiteral("Write VBR header into MP3 file"), frmAdvanced);
    chkEnforceVBRMinBitrate = box("chkEnforceVBRMinBitrate", QStringLiteral("Strictly enforce minimum bitrate"),
                                  QStringLiteral("Enforce minimum bitrate"), frmAdvanced);
    auto *advanced = new QVBoxLayout(frmAdvanced);
    advanced->addWidget(chkWriteVBRHeader);
    advanced->addWidget(chkEnforceVBRMinBitrate);

    lblVBRQuality = label("lblVBRQuality", QStringLiteral("VBR Quality:"), page);
    // The VBR quality spin box is limited to the encoderchoices::mp3VbrQuality range. The ABR
    // target box below is limited to encoderchoices::mp3AbrTarget.
    txtVbrQ = new QSpinBox(page);
    txtVbrQ->setObjectName(QStringLiteral("txtVbrQ"));
    txtVbrQ->setRange(encoderchoices::mp3VbrQuality.minimum, encoderchoices::mp3VbrQuality.maximum);
    txtVbrQ->setToolTip(QStringLiteral("Select the quality of VBR encoding"));
    lblABR = label("lblABR", QStringLiteral("Target bitrate for ABR:"), page);
    txtABR = new QSpinBox(page);
    txtABR->setObjectName(QStringLiteral("txtABR"));
    txtABR->setRange(encoderchoices::mp3AbrTarget.minimum, encoderchoices::mp3AbrTarget.maximum);
    txtABR->setToolTip(QStringLiteral("Select target ABR bitrate"));

    auto *grid = new QGridLayout;
    // On row 0 the two frames span two columns each. On row 1 the quality and ABR pairs sit under
    // them.
    grid->addWidget(frmMaxVBR, 0, 0, 1, 2);
    grid->addWidget(frmAdvanced, 0, 2, 1, 2);
    grid->addWidget(lblVBRQuality, 1, 0);
    grid->addWidget(txtVbrQ, 1, 1, Qt::AlignLeft);
    grid->addWidget(lblABR, 1, 2, Qt::AlignRight);
    grid->addWidget(txtABR, 1, 3);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(method);
    layout->addLayout(grid);
    layout->addStretch();
    tabMP3->addTab(page, QStringLiteral("VBR"));
}

void frmFormatMP3::buildExpert()
{
    auto *page = new QWidget;
    chkCRCChecksums = box("chkCRCChecksums", QStringLiteral("Include CRC Checksums"),
                          QStringLiteral("Include CRC error checking in MP3 file"), page);
    chkISOComply = box("chkISOComply", QStringLiteral("Comply as much as possible to ISO MPEG spec"),
                       QStringLiteral("Select maximum ISO compliance"), page);
    chkDiffBlockTypes = box("chkDiffBlockTypes", QStringLiteral("Allow block types to differ between channels"),
                            QStringLiteral("Allow different block types in L/R channels"), page);
    chkShortBlocks = box("chkShortBlocks", QStringLiteral("Short blocks"), QStringLiteral("Allow short blocks"), page);
    chkBitReservoir = box("chkBitReservoir", QStringLiteral("Bit reservoir"),
                          QStringLiteral("Allow bit reservoir in MP3 file"), page);
    cboATHControl = list("cboATHControl", QStringLiteral("Select type of ATH control"), page);
    cboDeEmphasis = list("cboDeEmphasis", QStringLiteral("Select type of de-emphasis encoding"), page);

    auto *lists = new QGridLayout;
    // Stretching the empty column 0 pushes the two captions and lists to the page's right edge.
    lists->setColumnStretch(0, 1);
    lists->addWidget(label("Label10", QStringLiteral("ATH Control:"), page), 0, 1);
    lists->addWidget(cboATHControl, 0, 2);
    lists->addWidget(label("Label12", QStringLiteral("De-emphasis :"), page), 1, 1);
    lists->addWidget(cboDeEmphasis, 1, 2);
    auto *layout = new QVBoxLayout(page);
    // The check boxes are stacked in this order, not in the order they were created.
    for (QCheckBox *c : {chkCRCChecksums, chkISOComply, chkDiffBlockTypes, chkShortBlocks, chkBitReservoir})
        layout->addWidget(c);
    layout->addLayout(lists);
    layout->addStretch();
    tabMP3->addTab(page, QStringLiteral("Expert"));
}

void frmFormatMP3::Form_Load()
{
    // A value the dialog does not offer shows, and goes back, as its default.
    m_options = m_main.MP3Format().usable();
    const MP3Options &o = m_options;

    // The quality slider position is the stored Quality value itself.
    sldEncoderQuality->setValue(o.Quality);
    // nearestIndex picks the slider position closest to the stored rate. The label shows the
    // stored rate itself, so a rate between scale steps is shown as it is until the slider is
    // moved.
    sldCurrentBitrate->setValue(bitrateSteps().nearestIndex(o.Bitrate));
    lblCurrentBitrate->setText(bitrateText(o.Bitrate));

    cboTypeStereo->addItems({QStringLiteral("Simple"), QStringLiteral("Joint"), QStringLiteral("Forced Joint"),
                             QStringLiteral("Dual Channel")});
    // TypeStereo is stored from 1: 1 is Simple through 4 Dual Channel. For example, 2 selects
    // position 1, "Joint", and OK adds the 1 back.
    selectPosition(cboTypeStereo, o.TypeStereo - 1);

    for (const int rate : encoderchoices::mp3SampleRates())
        cboFrequency->addItem(rateText(rate), rate);
    // findData gives -1 for a rate not in the list, which leaves no selection. OK then keeps the
    // loaded Frequency.
    cboFrequency->setCurrentIndex(cboFrequency->findData(o.Frequency));

    sldMaxVBRBitrate->setValue(bitrateSteps().nearestIndex(o.VBRMaxBitrate));
    lblMaxVBRBitrate->setText(bitrateText(o.VBRMaxBitrate));
    txtVbrQ->setValue(o.VBRQuality);

    cboCodingMethod->addItems({QStringLiteral("Disabled"), QStringLiteral("Default"), QStringLiteral("Old"),
                               QStringLiteral("New"), QStringLiteral("MTRH"), QStringLiteral("ABR")});
    // VBRCodingMethod is stored from -1: -1 is Disabled, 0 Default, up to 4 ABR. For example, 4
    // selects position 5, "ABR", and OK subtracts the 1 again.
    selectPosition(cboCodingMethod, o.VBRCodingMethod + 1);
    txtABR->setValue(o.VBRTargetBitrate);

    cboChannels->addItems({QStringLiteral("Mono"), QStringLiteral("Stereo")});
    // Channels is stored from 1: 1 is Mono, 2 is Stereo.
    selectPosition(cboChannels, o.Channels - 1);
    // Applies the channel rule to the selection now in place, whether or not a change signal
    // fired.
    channelRule();

    chkWriteVBRHeader->setChecked(o.VBRHeader);
    chkEnforceVBRMinBitrate->setChecked(o.VBREnforceMinBitRate);
    chkHFilt->setChecked(o.HighPassFilter);
    txtHFiltF->setNumber(o.HighPassFilterFreq);
    txtHFiltW->setNumber(o.HighPassFilterWidth);
    chkLFilt->setChecked(o.LowPassFilter);
    txtLFiltF->setNumber(o.LowPassFilterFreq);
    txtLFiltW->setNumber(o.LowPassFilterWidth);

    cboATHControl->addItems(
        {QStringLiteral("Default"), QStringLiteral("ATH Only"), QStringLiteral("Disable ATH"), QStringLiteral("Short Block")});
    // ATHControl and DeEmphasis are stored from 0, so the stored value is the list position.
    selectPosition(cboATHControl, o.ATHControl);
    cboDeEmphasis->addItems({QStringLiteral("Disabled"), QStringLiteral("0/15 ms"), QStringLiteral("citt j.17")});
    selectPosition(cboDeEmphasis, o.DeEmphasis);

    chkCRCChecksums->setChecked(o.IncludeCRC);
    chkDiffBlockTypes->setChecked(o.DifferentBlockTypes);
    chkBitReservoir->setChecked(o.BitReservoir);
    chkShortBlocks->setChecked(o.ShortBlocks);
    chkISOComply->setChecked(o.ComplyISO);

    // toggled fires only on a change, so a filter loaded unchecked never runs its rule. These
    // calls apply every rule to the loaded state.
    codingMethodRule();
    highPassRule();
    lowPassRule();
    // The dialog always opens on the General tab.
    tabMP3->setCurrentIndex(0);
}

void frmFormatMP3::codingMethodRule()
{
    const int position = cboCodingMethod->currentIndex();
    const bool disabled = position == 0;
    // Position 0 is Disabled and position 5 is ABR.
    const bool abr = position == 5;
    // VBR quality applies to the VBR methods only. The ABR target applies to ABR only. The
    // maximum-bitrate and advanced frames apply to every method except Disabled, ABR included.
    for (QWidget *w : {static_cast<QWidget *>(lblVBRQuality), static_cast<QWidget *>(txtVbrQ)})
        w->setEnabled(!disabled && !abr);
    for (QWidget *w : {static_cast<QWidget *>(lblABR), static_cast<QWidget *>(txtABR)})
        w->setEnabled(abr);
    for (QWidget *w : std::initializer_list<QWidget *>{frmMaxVBR, lblMaxVBRBitrate, sldMaxVBRBitrate, frmAdvanced,
                                                       chkWriteVBRHeader, chkEnforceVBRMinBitrate})
        w->setEnabled(!disabled);
}

void frmFormatMP3::highPassRule()
{
    const bool on = chkHFilt->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{txtHFiltF, txtHFiltW, lblHighWidth})
        w->setEnabled(on);
}

void frmFormatMP3::lowPassRule()
{
    const bool on = chkLFilt->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{txtLFiltF, txtLFiltW, lblLowWidth})
        w->setEnabled(on);
}

void frmFormatMP3::channelRule()
{
    // The stereo type list is enabled for any selection except Mono (position 0), including no
    // selection.
    cboTypeStereo->setEnabled(cboChannels->currentIndex() != 0);
}

void frmFormatMP3::cmdOK_Click()
{
    // m_options still holds the loaded values, so a field that OK skips below keeps its loaded
    // value.
    MP3Options &o = m_options;
    o.ATHControl = cboATHControl->currentIndex();
    // For example, a loaded rate that falls between scale steps stays as it is unless the user
    // moved the slider.
    if (m_bitrateMoved)
        o.Bitrate = IndexToBitrate(sldCurrentBitrate->value());
    o.BitReservoir = chkBitReservoir->isChecked();
    o.Channels = cboChannels->currentIndex() + 1;
    o.ComplyISO = chkISOComply->isChecked();
    o.DeEmphasis = cboDeEmphasis->currentIndex();
    o.DifferentBlockTypes = chkDiffBlockTypes->isChecked();
    // With no frequency selected, the loaded value is kept.
    if (cboFrequency->currentIndex() >= 0)
        o.Frequency = cboFrequency->currentData().toInt();
    o.HighPassFilter = chkHFilt->isChecked();
    o.HighPassFilterFreq = filterValue(txtHFiltF, o.HighPassFilterFreq);
    o.HighPassFilterWidth = filterValue(txtHFiltW, o.HighPassFilterWidth);
    o.IncludeCRC = chkCRCChecksums->isChecked();
    o.LowPassFilter = chkLFilt->isChecked();
    o.LowPassFilterFreq = filterValue(txtLFiltF, o.LowPassFilterFreq);
    o.LowPassFilterWidth = filterValue(txtLFiltW, o.LowPassFilterWidth);
    o.Quality = sldEncoderQuality->value();
    o.ShortBlocks = chkShortBlocks->isChecked();
    o.TypeStereo = cboTypeStereo->currentIndex() + 1;
    o.VBRCodingMethod = cboCodingMethod->currentIndex() - 1;
    o.VBREnforceMinBitRate = chkEnforceVBRMinBitrate->isChecked();
    o.VBRHeader = chkWriteVBRHeader->isChecked();
    if (m_maxBitrateMoved)
        o.VBRMaxBitrate = IndexToBitrate(sldMaxVBRBitrate->value());
    // interpretText commits text typed into the spin box but not yet confirmed, so value()
    // reflects what is shown. The same applies to txtABR below.
    txtVbrQ->interpretText();
    o.VBRQuality = txtVbrQ->value();
    txtABR->interpretText();
    o.VBRTargetBitrate = txtABR->value();

    // The main window receives the collected options. The stored copy is then read back from it,
    // not from o.
    m_main.setMP3Format(o);
    // What the main window kept is what is stored.
    if (SettingsSection *settings = m_main.Settings())
        m_main.MP3Format().save(*settings);
    // The dialog accepts only after the options are handed over and, when there is a settings
    // section, stored.
    accept();
}

} // namespace solvenar
