#pragma once

#include "config/EncoderOptions.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace solvenar {

class MainWindow;

// "Ogg Vorbis Options": a nominal bit rate, optionally variable between a minimum and a maximum,
// or a quality mode. It edits a copy of the main window's Ogg Vorbis record; OK hands the copy back
// and stores the six keys, Cancel and the close box discard it.
class frmFormatOgg : public QDialog
{
    Q_OBJECT
public:
    explicit frmFormatOgg(MainWindow &main, QWidget *parent = nullptr);

    // The six steps of the bit-rate sliders (positions 1 to 6), in kbit/s.
    static int IndexToBitrate(int position);
    // The text a slider shows beside its thumb while it is dragged.
    static QString dragTip(const QSlider *slider);

    QGroupBox *frmOption, *frmVbr, *frmQuality;
    QLabel *lblBitrate, *lblMinBitrate, *lblMaxBitrate;
    QSlider *sldrBitrate, *sldrMinBitrate, *sldrMaxBitrate, *sldrQuality;
    QCheckBox *chkVbr, *chkQuality;
    QPushButton *cmdOK, *cmdCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct RateSlider;
    void Form_Load();
    void qualityRule();
    void vbrRule();
    void cmdOK_Click();

    MainWindow &m_main;
    OggOptions m_options;
    // A rate stored off the steps is written back as it was unless the user moves its slider.
    bool m_bitrateMoved = false;
    bool m_minMoved = false;
    bool m_maxMoved = false;
    bool m_centred = false;
};

} // namespace solvenar
