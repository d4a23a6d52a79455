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

// The rates offered for G.726 and RAW, and for VOX and WAV (in their index order); each caption
// stands for its own number.
QList<Button> rates(std::initializer_list<const char *> captions)
{
    QList<Button> out;
    for (const char *c : captions)
        out.append({QLatin1String(c), QString::fromLatin1(c).trimmed().toInt()});
    return out;
}

QList<Button> tenRates()
{
    return rates({"6000", "8000", "11025 ", "12000", "16000", "22050", "24000", "32000", "44100", "48000"});
}

QList<Button> eightRates()
{
    return rates({"8000", "11025 ", "16000", "22050", "24000", "44100", "32000", "48000"});
}

QList<Button> monoStereo()
{
    return {{QStringLiteral("Mono"), 1}, {QStringLiteral("Stereo"), 2}};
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
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FormatOptionDialog::addGroup(const Group &g, int &field)
{
    auto *frame = new QGroupBox(g.caption, this);
    auto *buttons = new QButtonGroup(frame);
    buttons->setObjectName(g.name);
    auto *grid = new QGridLayout(frame);
    for (int i = 0; i < g.buttons.size(); ++i) {
        auto *b = new QRadioButton(g.buttons.at(i).caption, frame);
        b->setObjectName(g.name + QLatin1Char('_') + QString::number(i));
        b->setToolTip(g.toolTip);
        // The value, as the button's tag, is what is compared and stored.
        b->setProperty(Tag, QString::number(g.buttons.at(i).value));
        b->setChecked(i == g.designDefault);
        buttons->addButton(b, i);
        grid->addWidget(b, i % g.rows, i / g.rows);
    }
    m_layout->addWidget(frame, g.row, g.column, g.rowSpan, g.columnSpan);
    m_groups.append({buttons, &field});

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
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        takeGroups();
        handBack();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FormatOptionDialog::takeGroups()
{
    for (const Bound &g : m_groups)
        if (const QAbstractButton *b = g.group->checkedButton())
            *g.field = b->property(Tag).toString().toInt();
}

QList<QRadioButton *> FormatOptionDialog::groupButtons(const QString &name) const
{
    QList<QRadioButton *> out;
    if (const auto *group = findChild<QButtonGroup *>(name))
        for (QAbstractButton *b : group->buttons())
            out.append(qobject_cast<QRadioButton *>(b));
    return out;
}

// ---- G.726

frmFormatG726::frmFormatG726(MainWindow &main, QWidget *parent)
    : FormatOptionDialog("frmFormatG726", QStringLiteral("Set CCUIT G.726 Format"), parent), m_main(main),
      m_options(main.G726Format())
{
    addGroup({QStringLiteral("Sample Rate (Hz)"), QStringLiteral("optFrequency"),
              QStringLiteral("Select sample rate for this format"), tenRates(), 8, 5, 0, 0, 2, 1},
             m_options.Frequency);
    addGroup({QStringLiteral("ADPCM Bit"), QStringLiteral("optADPCM"),
              QStringLiteral("Select number of bits per sample to record"),
              {{QStringLiteral("2 bit "), 2}, {QStringLiteral("3 bit"), 3}, {QStringLiteral("4 bit "), 4},
               {QStringLiteral("5 bit"), 5}},
              2, 2, 0, 1, 1, 1},
             m_options.Bits);
    addButtons(1, 1, 1);
}

void frmFormatG726::handBack()
{
    m_main.setG726Format(m_options);
    if (SettingsSection *settings = m_main.Settings())
        m_main.G726Format().save(*settings);
}

// ---- RAW

frmFormatRAW::frmFormatRAW(MainWindow &main, QWidget *parent)
    : FormatOptionDialog("frmFormatRAW", QStringLiteral("RAW Options"), parent), m_main(main), m_options(main.RAWFormat())
{
    addGroup({QStringLiteral("Sample Rate (Hz)"), QStringLiteral("optFrequency"), rateTip, tenRates(), 8, 5, 0, 0, 2, 1},
             m_options.Frequency);
    addGroup({QStringLiteral("Channels"), QStringLiteral("optChannels"), channelsTip, monoStereo(), 1, 2, 0, 1, 1, 1},
             m_options.Channels);
    addGroup({QStringLiteral("Compression"), QStringLiteral("optCompression"), QStringLiteral("Select compression type"),
              {{QStringLiteral("16-bit PCM"), 1}, {QStringLiteral("8-bit A-Law "), 2}, {QStringLiteral("8-bit mu-Law "), 3}},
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
    : FormatOptionDialog("frmFormatVOX", QStringLiteral("VOX Options"), parent), m_main(main), m_options(main.VOXFormat())
{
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
    : FormatOptionDialog("frmFormatWAV", QStringLiteral("WAV Options"), parent), m_main(main), m_options(main.WAVFormat())
{
    addGroup({QStringLiteral("Sample Rate (Hz)"), QStringLiteral("optFrequency"), rateTip, eightRates(), 5, 2, 0, 0, 1, 2},
             m_options.Frequency);
    addGroup({QStringLiteral("Bits Per Sample"), QStringLiteral("optBits"), QStringLiteral("Select sample bit size"),
              {{QStringLiteral("8 Bits"), 8}, {QStringLiteral("16 Bits"), 16}}, -1, 2, 1, 0, 1, 1},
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
