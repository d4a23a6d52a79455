/*
 * Builds the option dialogs of the simple recording formats from data. Each dialog constructor
 * describes its groups of radio buttons. The shared base then lays the groups out, binds each one
 * to an int field of the dialog's own options record, and selects the button whose value matches
 * that field. On Ok the base copies every group's selection into its field, then the subclass's
 * handBack gives the record to the main window and saves it; Cancel leaves the record untouched.
 * addGroup is called from subclass constructor bodies, where the record members are already
 * initialized.
 */
#include "config/FormatOptionDialogs.h"

#include "config/MainWindow.h"
#include "platform/SettingsStore.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace solvenar {

namespace {

using Button = FormatOptionDialog::Button;
using Group = FormatOptionDialog::Group;

// Buttons of the values the dialog offers, by index, with their design captions.
QList<Button> buttons(const QStringList &captions, const QList<int> &values)
{
    // Pairs captions and values by index, so the button count follows values; a missing caption
    // comes out empty because QStringList::value returns a default string past the end.
    QList<Button> out;
    for (qsizetype i = 0; i < values.size(); ++i)
        out.append({captions.value(i), values.at(i)});
    return out;
}

// Each rate's caption is its own number; the design gives 11025 a trailing blank.
QList<Button> rates(const QList<int> &values)
{
    QStringList captions;
    for (const int rate : values)
        captions.append(QString::number(rate) + (rate == 11025 ? QStringLiteral(" ") : QString()));
    return buttons(captions, values);
}

QList<Button> tenRates()
{
    // G.726 and RAW offer this list; the captions are built from the same values that become the
    // button tags, so text and stored value cannot disagree.
    return rates(encoderchoices::tenSampleRates());
}

QList<Button> eightRates()
{
    return rates(encoderchoices::eightSampleRates());
}

QList<Button> monoStereo()
{
    // The two captions pair with encoderchoices::channelCounts by position.
    return buttons({QStringLiteral("Mono"), QStringLiteral("Stereo")}, encoderchoices::channelCounts());
}

// The property holding a button's value, as text.
const char *const Tag = "Tag";

const QString channelsTip = QStringLiteral("Select number of channels to record");
const QString rateTip = QStringLiteral("Select sample rate");

} // namespace

FormatOptionDialog::FormatOptionDialog(const char *objectName, const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_layout(new QGridLayout(this))
{
    // Object names on the dialog, groups and buttons let groupButtons and other lookups find
    // controls by their design names.
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it and it
    // grows as groups are added.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FormatOptionDialog::addGroup(const Group &g, int &field)
{
    auto *frame = new QGroupBox(g.caption, this);
    // The button group is parented to the frame and dies with it; its object name is what
    // groupButtons searches for.
    auto *buttons = new QButtonGroup(frame);
    buttons->setObjectName(g.name);
    auto *grid = new QGridLayout(frame);
    for (int i = 0; i < g.buttons.size(); ++i) {
        auto *b = new QRadioButton(g.buttons.at(i).caption, frame);
        // Buttons are named from the group name and index, e.g. optFrequency_3.
        b->setObjectName(g.name + QLatin1Char('_') + QString::number(i));
        b->setToolTip(g.toolTip);
        // The value, as the button's tag, is what is compared and stored.
        b->setProperty(Tag, QString::number(g.buttons.at(i).value));
        // The design default is checked first; with designDefault -1, as for WAV bits, no button
        // starts checked.
        b->setChecked(i == g.designDefault);
        // Ids are the indexes, matching the order groupButtons returns.
        buttons->addButton(b, i);
        // Fills columns top to bottom; with rows 5, button 7 lands at row 2, column 1. The
        // division needs rows of at least 1.
        grid->addWidget(b, i % g.rows, i / g.rows);
    }
    m_layout->addWidget(frame, g.row, g.column, g.rowSpan, g.columnSpan);
    // The field's address is kept for takeGroups, so the field must live as long as the dialog;
    // each subclass passes a member of its own record.
    m_groups.append({buttons, &field});

    // Exclusive radio buttons uncheck the design default when a match is checked; with no match
    // the default stays selected.
    for (QAbstractButton *b : buttons->buttons())
        if (b->property(Tag).toString().toInt() == field) {
            b->setChecked(true);
            break;
        }
}

void FormatOptionDialog::addButtons(int row, int column, int columnSpan)
{
    cmdOK = new QPushButton(QStringLiteral("Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *line = new QHBoxLayout;
    line->addStretch();
    line->addWidget(cmdOK);
    line->addWidget(cmdCancel);
    m_layout->addLayout(line, row, column, 1, columnSpan, Qt::AlignBottom);
    // The selections are taken before handBack so the record handed over holds them; accept closes
    // the dialog only after the record is stored.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        takeGroups();
        handBack();
        accept();
    });
    // Cancel, like the close box, leaves both the record and the main window unchanged.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FormatOptionDialog::takeGroups()
{
    // A group with nothing checked leaves its field at the loaded value.
    for (const Bound &g : m_groups)
        if (const QAbstractButton *b = g.group->checkedButton())
            *g.field = b->property(Tag).toString().toInt();
}

QList<QRadioButton *> FormatOptionDialog::groupButtons(const QString &name) const
{
    QList<QRadioButton *> out;
    // findChild searches recursively and so reaches groups inside their frames; an unknown name
    // yields an empty list.
    if (const auto *group = findChild<QButtonGroup *>(name))
        for (QAbstractButton *b : group->buttons())
            out.append(qobject_cast<QRadioButton *>(b));
    return out;
}

// ---- G.726

frmFormatG726::frmFormatG726(MainWindow &main, QWidget *parent)
    : FormatOptionDialog("frmFormatG726", QStringLiteral("Set CCUIT G.726 Format"), parent), m_main(main),
      m_options(main.G726Format().usable())
{
    // Default index 8 and five rows give two columns of rates; the frame spans two grid rows
    // beside the bits frame.
    addGroup({QStringLiteral("Sample Rate (Hz)"), QStringLiteral("optFrequency"),
              QStringLiteral("Select sample rate for this format"), tenRates(), 8, 5, 0, 0, 2, 1},
             m_options.Frequency);
    addGroup({QStringLiteral("ADPCM Bit"), QStringLiteral("optADPCM"),
              QStringLiteral("Select number of bits per sample to record"),
              buttons({QStringLiteral("2 bit "), QStringLiteral("3 bit"), QStringLiteral("4 bit "), QStringLiteral("5 bit")},
                      encoderchoices::g726Bits()),
              2, 2, 0, 1, 1, 1},
             m_options.Bits);
    // Ok and Cancel sit in row 1, column 1, under the bits frame.
    addButtons(1, 1, 1);
}

void frmFormatG726::handBack()
{
    // The record goes to the main window first, and what is saved is the main window's copy read
    // back, so the stored keys match what it holds.
    m_main.setG726Format(m_options);
    // Without a settings section the change is kept in memory only.
    if (SettingsSection *settings = m_main.Settings())
        m_main.G726Format().save(*settings);
}

// ---- RAW

frmFormatRAW::frmFormatRAW(MainWindow &main, QWidget *parent)
    : FormatOptionDialog("frmFormatRAW", QStringLiteral("RAW Options"), parent), m_main(main), m_options(main.RAWFormat().usable())
{
    // The rate frame spans rows 0 and 1 of column 0; channels sit to its right and compression
    // below channels.
    addGroup({QStringLiteral("Sample Rate (Hz)"), QStringLiteral("optFrequency"), rateTip, tenRates(), 8, 5, 0, 0, 2, 1},
             m_options.Frequency);
    addGroup({QStringLiteral("Channels"), QStringLiteral("optChannels"), channelsTip, monoStereo(), 1, 2, 0, 1, 1, 1},
             m_options.Channels);
    addGroup({QStringLiteral("Compression"), QStringLiteral("optCompression"), QStringLiteral("Select compression type"),
              buttons({QStringLiteral("16-bit PCM"), QStringLiteral("8-bit A-Law "), QStringLiteral("8-bit mu-Law ")},
                      encoderchoices::rawCompressions()),
              0, 3, 1, 1, 1, 1},
             m_options.Compression);
    addButtons(2, 0, 2);
}

void frmFormatRAW::handBack()
{
    m_main.setRAWFormat(m_options);
    if (SettingsSection *settings = m_main.Settings())
        m_main.RAWFormat().save(*settings);
}

// ---- VOX

frmFormatVOX::frmFormatVOX(MainWindow &main, QWidget *parent)
    : FormatOptionDialog("frmFormatVOX", QStringLiteral("VOX Options"), parent), m_main(main), m_options(main.VOXFormat().usable())
{
    // Eight rates in two rows give four columns, and the frame spans both grid columns.
    addGroup({QStringLiteral("Sample Rate (Hz)"), QStringLiteral("optFrequency"), rateTip, eightRates(), 5, 2, 0, 0, 1, 2},
             m_options.Frequency);
    addButtons(1, 0, 2);
}

void frmFormatVOX::handBack()
{
    m_main.setVOXFormat(m_options);
    if (SettingsSection *settings = m_main.Settings())
        m_main.VOXFormat().save(*settings);
}

// ---- WAV

frmFormatWAV::frmFormatWAV(MainWindow &main, QWidget *parent)
    : FormatOptionDialog("frmFormatWAV", QStringLiteral("WAV Options"), parent), m_main(main), m_options(main.WAVFormat().usable())
{
    // Rates span the top row; bits and channels sit side by side beneath them.
    addGroup({QStringLiteral("Sample Rate (Hz)"), QStringLiteral("optFrequency"), rateTip, eightRates(), 5, 2, 0, 0, 1, 2},
             m_options.Frequency);
    addGroup({QStringLiteral("Bits Per Sample"), QStringLiteral("optBits"), QStringLiteral("Select sample bit size"),
              buttons({QStringLiteral("8 Bits"), QStringLiteral("16 Bits")}, encoderchoices::wavBits()), -1, 2, 1, 0, 1, 1},
             m_options.Bits);
    addGroup({QStringLiteral("Channels"), QStringLiteral("optChannels"), channelsTip, monoStereo(), 1, 2, 1, 1, 1, 1},
             m_options.Channels);
    addButtons(2, 0, 2);
}

void frmFormatWAV::handBack()
{
    m_main.setWAVFormat(m_options);
    if (SettingsSection *settings = m_main.Settings())
        m_main.WAVFormat().save(*settings);
}

} // namespace solvenar
