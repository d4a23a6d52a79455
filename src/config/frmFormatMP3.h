#pragma once

#include "config/EncoderOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace solvenar {

class MainWindow;
class NumberBox;

// "MP3 Options": every option of the MP3 encoder on four tabs. It edits a copy of the main window's
// MP3 record; OK hands the copy back and stores all 24 keys, Cancel and the close box discard it.
class frmFormatMP3 : public QDialog
{
    Q_OBJECT
public:
    explicit frmFormatMP3(MainWindow &main, QWidget *parent = nullptr);

    // The 15 steps of both bit-rate sliders (positions 0 to 14), in kbit/s.
    static int IndexToBitrate(int position);

    QTabWidget *tabMP3;
    // General
    QGroupBox *frmFrequency, *frmChannels, *frmBitRate, *frmEncoderQuality;
    QComboBox *cboFrequency, *cboChannels, *cboTypeStereo;
    QLabel *lblCurrentBitrate;
    QSlider *sldCurrentBitrate, *sldEncoderQuality;
    // Filtering
    QGroupBox *frmHighPass, *frmLowPass;
    QCheckBox *chkHFilt, *chkLFilt;
    NumberBox *txtHFiltF, *txtHFiltW, *txtLFiltF, *txtLFiltW;
    QLabel *lblHighWidth, *lblLowWidth;
    // VBR
    QComboBox *cboCodingMethod;
    QGroupBox *frmMaxVBR, *frmAdvanced;
    QLabel *lblMaxVBRBitrate, *lblVBRQuality, *lblABR;
    QSlider *sldMaxVBRBitrate;
    QCheckBox *chkWriteVBRHeader, *chkEnforceVBRMinBitrate;
    QSpinBox *txtVbrQ, *txtABR;
    // Expert
    QCheckBox *chkCRCChecksums, *chkISOComply, *chkDiffBlockTypes, *chkShortBlocks, *chkBitReservoir;
    QComboBox *cboATHControl, *cboDeEmphasis;

    QPushButton *cmdOK, *cmdCancel;

private:
    void buildGeneral();
    void buildFiltering();
    void buildVbr();
    void buildExpert();
    void Form_Load();
    void codingMethodRule();
    void highPassRule();
    void lowPassRule();
    void channelRule();
    void cmdOK_Click();

    MainWindow &m_main;
    MP3Options m_options;
    // A bit rate stored off the steps is written back as it was unless the user moves its slider.
    bool m_bitrateMoved = false;
    bool m_maxBitrateMoved = false;
};

} // namespace solvenar
