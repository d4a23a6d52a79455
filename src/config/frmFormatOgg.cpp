/*
 * Builds the Ogg Vorbis options dialog. It has an options group with the nominal bit-rate slider
 * and the VBR and quality check boxes, a VBR group with minimum and maximum sliders, and a quality
 * slider. The constructor lays out the widgets, wires each bit-rate slider to its label and drag
 * tip, and ends by calling Form_Load, which copies the main window's record into m_options and
 * puts it on the controls. qualityRule and vbrRule enable or disable groups whenever a check box
 * is clicked. cmdOK_Click writes into the copy only the rates whose sliders the user moved, then
 * hands the copy back and saves what the main window kept.
 */
#include "config/frmFormatOgg.h"

#include "config/BitrateScale.h"
#include "config/Conversions.h"
#include "config/MainWindow.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QVBoxLayout>

namespace solvenar {

namespace {

// One scale, built on first use and shared by all three bit-rate sliders, so a position means the
// same rate on each of them and in IndexToBitrate.
const BitrateScale &bitrateSteps()
{
    static const BitrateScale steps(encoderchoices::oggBitrates(), 1);
    return steps;
}

// Name of the dynamic property that holds, on each slider, the text its drag tip shows; dragTip
// reads it back.
const char *const dragTipProperty = "dragTip";

// For example, rateText("min", 128) gives "Current min bitrate: 128 kbit".
QString rateText(const char *what, int rate)
{
    return QStringLiteral("Current %1 bitrate: ").arg(QLatin1String(what)) + QString::number(rate) + QStringLiteral(" kbit");
}

// Single and page steps of 1 make every key press or click on the groove move the thumb by exactly
// one position.
QSlider *slider(const char *name, int minimum, int maximum, int tick, const QString &tip, QWidget *parent)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(minimum, maximum);
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(tick);
    s->setToolTip(tip);
    return s;
}

// The tip is always stored, so a later press can show it again. It is shown at once only while the
// thumb is held, below the handle rectangle that the style computes from an option filled in like
// the slider.
void setDragTip(QSlider *s, const QString &tip)
{
    s->setProperty(dragTipProperty, tip);
    if (s->isSliderDown()) {
        QStyleOptionSlider option;
        option.initFrom(s);
        option.orientation = s->orientation();
        option.minimum = s->minimum();
        option.maximum = s->maximum();
        option.sliderPosition = s->sliderPosition();
        option.sliderValue = s->value();
        const QRect thumb = s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
        QToolTip::showText(s->mapToGlobal(thumb.bottomLeft()), tip, s);
    }
}

// Hundredths of a quality level with only the decimals needed, in the user's own notation.
QString qualityTip(int position)
{
    // For example, position 350 gives 3.5 and position 400 gives 4, because 'g' drops trailing
    // zeros; a locale with a decimal comma shows "3,5".
    return QLocale().toString(position / 100.0, 'g', 6);
}

} // namespace

int frmFormatOgg::IndexToBitrate(int position)
{
    return bitrateSteps().IndexToBitrate(position);
}

// Gives empty text for a slider that never had a tip set.
QString frmFormatOgg::dragTip(const QSlider *s)
{
    return s->property(dragTipProperty).toString();
}

frmFormatOgg::frmFormatOgg(MainWindow &main, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_main(main)
{
    setObjectName(QStringLiteral("frmFormatOgg"));
    setWindowTitle(QStringLiteral("Ogg Vorbis Options"));

    // All three bit-rate sliders span the same positions of the shared scale.
    const int first = bitrateSteps().firstPosition();
    const int last = bitrateSteps().lastPosition();

    frmOption = new QGroupBox(QStringLiteral("Options"), this);
    frmOption->setObjectName(QStringLiteral("frmOption"));
    lblBitrate = new QLabel(frmOption);
    lblBitrate->setObjectName(QStringLiteral("lblBitrate"));
    sldrBitrate = slider("sldrBitrate", first, last, 1, QStringLiteral("Select encoding bitrate"), frmOption);
    chkVbr = new QCheckBox(QStringLiteral("VBR Enabled"), frmOption);
    chkVbr->setObjectName(QStringLiteral("chkVbr"));
    chkVbr->setToolTip(QStringLiteral("Enable variable bit rate encoding"));
    chkQuality = new QCheckBox(QStringLiteral("Quality Enabled"), frmOption);
    chkQuality->setObjectName(QStringLiteral("chkQuality"));
    chkQuality->setToolTip(QStringLiteral("Enable quality mode"));
    auto *option = new QVBoxLayout(frmOption);
    option->addWidget(lblBitrate);
    option->addWidget(sldrBitrate);
    option->addStretch();
    option->addWidget(chkVbr);
    option->addWidget(chkQuality);

    frmVbr = new QGroupBox(QStringLiteral("VBR"), this);
    frmVbr->setObjectName(QStringLiteral("frmVbr"));
    lblMinBitrate = new QLabel(frmVbr);
    lblMinBitrate->setObjectName(QStringLiteral("lblMinBitrate"));
    sldrMinBitrate = slider("sldrMinBitrate", first, last, 1, QStringLiteral("Select minimum VBR bitrate"), frmVbr);
    lblMaxBitrate = new QLabel(frmVbr);
    lblMaxBitrate->setObjectName(QStringLiteral("lblMaxBitrate"));
    sldrMaxBitrate = slider("sldrMaxBitrate", first, last, 1, QStringLiteral("Select maximum VBR bitrate"), frmVbr);
    auto *vbr = new QVBoxLayout(frmVbr);
    vbr->addWidget(lblMinBitrate);
    vbr->addWidget(sldrMinBitrate);
    vbr->addWidget(lblMaxBitrate);
    vbr->addWidget(sldrMaxBitrate);

    frmQuality = new QGroupBox(QStringLiteral("Quality (Compression)"), this);
    frmQuality->setObjectName(QStringLiteral("frmQuality"));
    // The quality slider works in hundredths, so its range is the encoder's quality range times
    // 100 and a tick marks each whole level; for example, quality 3 sits at position 300.
    sldrQuality = slider("sldrQuality", encoderchoices::oggQuality.minimum * 100, encoderchoices::oggQuality.maximum * 100, 100, QStringLiteral("Select compression level for quality mode"), frmQuality);
    (new QVBoxLayout(frmQuality))->addWidget(sldrQuality);

    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmFormatOgg::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(frmOption, 0, 0, 2, 1);
    grid->addWidget(frmVbr, 0, 1);
    grid->addWidget(frmQuality, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // valueChanged also fires for Form_Load's setValue, but actionTriggered fires only for the
    // user's drags, keys and clicks, so only the user sets the moved flag. That flag is a member,
    // so the reference the lambda captures lives as long as the dialog.
    const auto follow = [this](QSlider *s, QLabel *l, const char *what, bool &moved) {
        connect(s, &QSlider::valueChanged, this, [s, l, what](int position) {
            const int rate = IndexToBitrate(position);
            l->setText(rateText(what, rate));
            setDragTip(s, QString::number(rate));
        });
        connect(s, &QSlider::actionTriggered, this, [&moved] { moved = true; });
    };
    follow(sldrBitrate, lblBitrate, "nominal", m_bitrateMoved);
    follow(sldrMinBitrate, lblMinBitrate, "min", m_minMoved);
    follow(sldrMaxBitrate, lblMaxBitrate, "max", m_maxMoved);
    connect(sldrQuality, &QSlider::valueChanged, this, [this](int position) { setDragTip(sldrQuality, qualityTip(position)); });
    // A press shows the stored tip before any value change has refreshed it.
    for (QSlider *s : {sldrBitrate, sldrMinBitrate, sldrMaxBitrate, sldrQuality})
        connect(s, &QSlider::sliderPressed, this, [s] { setDragTip(s, dragTip(s)); });
    // clicked, unlike toggled, does not fire for setChecked, so Form_Load runs both rules itself.
    connect(chkQuality, &QCheckBox::clicked, this, &frmFormatOgg::qualityRule);
    connect(chkVbr, &QCheckBox::clicked, this, &frmFormatOgg::vbrRule);

    Form_Load();
}

void frmFormatOgg::Form_Load()
{
    // A value the dialog does not offer shows, and goes back, as its default.
    m_options = m_main.OggFormat().usable();
    const OggOptions &o = m_options;
    // The labels and tips show the stored rates, also one off the steps, until a slider moves.
    const auto show = [](QSlider *s, int rate) {
        // setValue fires valueChanged, which puts the step's rate on the label and tip. The stored
        // rate is written after it, here and on the labels below, so a rate between steps still
        // shows as stored.
        s->setValue(bitrateSteps().nearestIndex(rate));
        setDragTip(s, QString::number(rate));
    };
    show(sldrBitrate, o.Bitrate);
    show(sldrMaxBitrate, o.MaxBitrate);
    show(sldrMinBitrate, o.MinBitrate);
    lblBitrate->setText(rateText("nominal", o.Bitrate));
    lblMinBitrate->setText(rateText("min", o.MinBitrate));
    lblMaxBitrate->setText(rateText("max", o.MaxBitrate));
    chkVbr->setChecked(o.VbrEnabled);
    // vbrRule runs before qualityRule, so when quality mode is on it disables the VBR controls
    // that vbrRule may have just enabled.
    vbrRule();
    chkQuality->setChecked(o.QualityEnabled);
    qualityRule();
    sldrQuality->setValue(o.Quality * 100);
    setDragTip(sldrQuality, qualityTip(sldrQuality->value()));
}

void frmFormatOgg::qualityRule()
{
    // In quality mode every bit-rate control and the VBR group are disabled, and only the quality
    // group is enabled.
    if (chkQuality->isChecked()) {
        for (QWidget *w : std::initializer_list<QWidget *>{chkVbr, frmVbr, sldrBitrate, sldrMinBitrate, sldrMaxBitrate,
                                                           lblBitrate, lblMinBitrate, lblMaxBitrate})
            w->setEnabled(false);
        frmQuality->setEnabled(true);
        sldrQuality->setEnabled(true);
        return;
    }
    // When quality mode is off, the nominal rate and the VBR box come back, and vbrRule then
    // decides whether the VBR group is enabled too.
    frmVbr->setEnabled(false);
    sldrQuality->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{chkVbr, lblBitrate, sldrBitrate})
        w->setEnabled(true);
    vbrRule();
}

void frmFormatOgg::vbrRule()
{
    const bool on = chkVbr->isChecked();
    // With VBR on, only the VBR group is enabled here. With it off, the quality group is disabled
    // as well.
    if (on)
        frmVbr->setEnabled(true);
    else
        frmQuality->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{sldrMinBitrate, sldrMaxBitrate, lblMinBitrate, lblMaxBitrate})
        w->setEnabled(on);
}

void frmFormatOgg::cmdOK_Click()
{
    OggOptions &o = m_options;
    // An untouched slider leaves the loaded rate in place, even one that lies between steps.
    if (m_bitrateMoved)
        o.Bitrate = IndexToBitrate(sldrBitrate->value());
    if (m_maxMoved)
        o.MaxBitrate = IndexToBitrate(sldrMaxBitrate->value());
    if (m_minMoved)
        o.MinBitrate = IndexToBitrate(sldrMinBitrate->value());
    o.QualityEnabled = chkQuality->isChecked();
    // The slider's hundredths go back to a whole level; for example, position 300 gives 3.
    o.Quality = static_cast<int>(conversions::roundHalfEven(sldrQuality->value() / 100.0));
    o.VbrEnabled = chkVbr->isChecked();

    m_main.setOggFormat(o);
    // What the main window kept is what is stored.
    if (SettingsSection *settings = m_main.Settings())
        m_main.OggFormat().save(*settings);
    accept();
}

// Centres the dialog on its screen's available area at the first show only. Later shows keep the
// place the user left it.
void frmFormatOgg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace solvenar
