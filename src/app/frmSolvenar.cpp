/*
 * Builds the main window and keeps the state other windows read and set. The constructor creates
 * the labels, buttons, check boxes and menus, then lays them out, and only then builds the menu
 * and status-clock helpers on the finished window. Options live in m_opt and are read from a
 * settings section that follows the multi-unit name: setMultiUnit replaces the section, so
 * applyCommandLine must run before LoadSettings for the unit's own values to be read. Recording,
 * preset, file-spec and schedule actions go through handlers and hooks set from outside, and each
 * call does nothing while its handler is unset. Check boxes are exchanged as 0 or 1 ints.
 */
#include "app/frmSolvenar.h"

#include "app/MainMenus.h"
#include "app/StatusClock.h"
#include "config/ConfigChoices.h"
#include "channels/frmChannels.h"
#include "platform/AppLog.h"
#include "platform/Paths.h"
#include "platform/WindowPlacement.h"
#include "platform/audio/AudioInputs.h"
#include "receiver/ChannelGuide.h"
#include "recorder/Timing.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace solvenar {

namespace {

constexpr int ClockIntervalMs = 100;  // the status clock

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // The receiver's texts show as they are; "&" is no access key here.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QCheckBox *makeBox(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(tip);
    return box;
}

// A ctrlKey of 0 gives no shortcut, and any other value gives Ctrl plus that key. `ticked` makes
// the item checkable; it does not tick it.
QAction *makeItem(QMenu *menu, const char *name, const QString &caption, int ctrlKey = 0, bool ticked = false)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    if (ctrlKey)
        item->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(ctrlKey))));
    item->setCheckable(ticked);
    return item;
}

int boxValue(const QCheckBox *box)
{
    // A missing box reads as 0.
    return box && box->isChecked() ? 1 : 0;
}

// Assigning a value that differs from the box's own runs its handler; the same value runs nothing.
void setBoxValue(QCheckBox *box, int value)
{
    if (box)
        box->setChecked(value != 0);
}

} // namespace

// The settings section starts as the one for an empty unit name and is replaced when setMultiUnit
// runs.
frmSolvenar::frmSolvenar(SettingsStore &store, AppLog &log, QWidget *parent)
    : QMainWindow(parent)
    , m_store(store)
    , m_log(log)
    , m_settings(store, settingsApplication(), settingsSectionName(QString()))
{
    setObjectName(QStringLiteral("frmSolvenar"));
    setWindowTitle(QStringLiteral("Solvenar"));
    setWindowIcon(style()->standardIcon(QStyle::SP_MediaVolume));

    createLabels();
    createButtons();
    createCheckBoxes();
    createMenus();
    layoutControls();
    m_menus = std::make_unique<MainMenus>(*this);
    m_statusClock = std::make_unique<StatusClock>(*this);

    // Only the intervals are set here; neither timer is started by the constructor.
    m_tmrUpdate.setInterval(recorder::UpdateIntervalMs);
    m_tmrClock.setInterval(ClockIntervalMs);

    // Registers the window under "frmSolvenar"; the destructor removes it again.
    m_windows.loaded(objectName(), this);
}

frmSolvenar::~frmSolvenar()
{
    m_windows.unloaded(this);
}

// ---------------------------------------------------------------------------------------------
// Building the window

void frmSolvenar::createLabels()
{
    lblChannel = makeLabel(this, "lblChannel");
    lblGenre = makeLabel(this, "lblGenre");
    lblArtist = makeLabel(this, "lblArtist");
    lblSong = makeLabel(this, "lblSong");
    // Artist and song share one font, 1.4 times the label size and bold.
    QFont big = lblArtist->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblArtist->setFont(big);
    lblSong->setFont(big);

    // The status items start hidden and appear only while a recording or a scheduled event needs
    // them.
    lblRecording = makeLabel(this, "lblRecording");
    lblRecording->setVisible(false);
    lblClock = makeLabel(this, "lblClock");
    lblClock->setVisible(false);
    lblcRemaining = makeLabel(this, "lblcRemaining", QStringLiteral("Remaining"));
    lblcRemaining->setVisible(false);
    lblRemaining = makeLabel(this, "lblRemaining");
    lblRemaining->setVisible(false);
    pctTimer = makeLabel(this, "pctTimer");
    pctTimer->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(16, 16));
    pctTimer->setToolTip(QStringLiteral("Recording Scheduled Event"));
    pctTimer->setVisible(false);

    // The four counters start at "0".
    lblRecorded = makeLabel(this, "lblRecorded", QStringLiteral("0"));
    lblTooShort = makeLabel(this, "lblTooShort", QStringLiteral("0"));
    lblTooLong = makeLabel(this, "lblTooLong", QStringLiteral("0"));
    lblRestricted = makeLabel(this, "lblRestricted", QStringLiteral("0"));

    // An empty host with a margin-free layout; the object name is "AudioDisplay", not the member's
    // name.
    AudioDisplayHost = new QWidget(this);
    AudioDisplayHost->setObjectName(QStringLiteral("AudioDisplay"));
    AudioDisplayHost->setMinimumHeight(40);
    AudioDisplayHost->setLayout(new QVBoxLayout);
    AudioDisplayHost->layout()->setContentsMargins(0, 0, 0, 0);
}

void frmSolvenar::createButtons()
{
    cmdRecord = new QPushButton(QStringLiteral("Record"), this);
    cmdRecord->setObjectName(QStringLiteral("cmdRecord"));
    cmdStop = new QPushButton(QStringLiteral("Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setEnabled(false); // nothing records yet
    connect(cmdRecord, &QPushButton::clicked, this, [this] { cmdRecord_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });

    // Each preset button's handler gets its 0-based index, captured by value.
    for (int i = 0; i < static_cast<int>(cmdPresetStation.size()); ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmdPresetStation%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { cmdPresetStation_Click(i); });
        cmdPresetStation[static_cast<size_t>(i)] = button;
    }

    cmdMixer = new QPushButton(QStringLiteral("Record Levels"), this);
    cmdMixer->setObjectName(QStringLiteral("cmdMixer"));
    cmdMixer->setToolTip(QStringLiteral("Show the recording mixer to adjust recording levels"));
    cmdVUType = new QPushButton(QStringLiteral("VU Type"), this);
    cmdVUType->setObjectName(QStringLiteral("cmdVUType"));
    cmdVUType->setToolTip(QStringLiteral("Change type of VU meter"));
}

void frmSolvenar::createCheckBoxes()
{
    chkChannelListingBox = makeBox(this, "chkChannelListing", QStringLiteral("Channel Listing"),
                                   QStringLiteral("Show/Hide channel listing"));
    chkRecordLogBox = makeBox(this, "chkRecordLog", QStringLiteral("Recording Log"),
                              QStringLiteral("Show/Hide songs recorded log"));
    chkSolvenarNowBox = makeBox(this, "chkSolvenarNow", QStringLiteral("Solvenar Now"),
                                QStringLiteral("Show/HideSolvenar Now Screen"));
    chkRestrictListBox = makeBox(this, "chkRestrictList", QStringLiteral("Grab/Kill Lists"),
                                 QStringLiteral("Show/Hide grab/kill list screen"));
    chkScheduleBox = makeBox(this, "chkSchedule", QStringLiteral("Timer Schedule"),
                             QStringLiteral("Show/Hide timer schedule screen"));
    chkTunesiftGrab = makeBox(this, "chkTunesiftGrab", QStringLiteral("Grab List On"),
                              QStringLiteral("Check to cause Solvenar to record only those artists or songs "
                                             "which appear in the grab lists"));
    chkTunesiftKill = makeBox(this, "chkTunesiftKill", QStringLiteral("Kill List On"),
                              QStringLiteral("Check to cause Solvenar to never record those artists or songs "
                                             "which appear in the kill lists"));
    chkWholecut = makeBox(this, "chkWholecut", QStringLiteral("Wholecut"),
                          QStringLiteral("Ensure only complete songs are recorded"));
    chkRadioOnAtExit = makeBox(this, "chkRadioOnAtExit", QStringLiteral("Radio On At Exit"),
                               QStringLiteral("Check to cause Solvenar to leave the radio on and playing when exiting"));
}

void frmSolvenar::createMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // Ctrl+R records and Ctrl+S stops, like the two buttons.
    mnuRecord = makeItem(mnuFile, "mnuRecord", QStringLiteral("&Record"), Qt::Key_R);
    mnuStop = makeItem(mnuFile, "mnuStop", QStringLiteral("&Stop"), Qt::Key_S);
    mnuExit = makeItem(mnuFile, "mnuExit", QStringLiteral("E&xit"));

    mnuOptions = menuBar()->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuChannels = makeItem(mnuOptions, "mnuChannels", QStringLiteral("&Channel Listing"), Qt::Key_H, true);
    mnuReload = makeItem(mnuOptions, "mnuReload", QStringLiteral("&Reload Channel Listing"));
    mnuLog = makeItem(mnuOptions, "mnuLog", QStringLiteral("Recording &Log"), Qt::Key_L, true);
    mnuSchedule = makeItem(mnuOptions, "mnuSchedule", QStringLiteral("&Timer Schedule"), Qt::Key_T, true);
    mnuSolvenarNow = makeItem(mnuOptions, "mnuSolvenarNow", QStringLiteral("Solvenar &Now"), Qt::Key_W, true);
    mnuRestrictList = makeItem(mnuOptions, "mnuRestrictList", QStringLiteral("Grab/Kill &Lists"), Qt::Key_Q, true);
    // The separator is named too, as "mnuBar1".
    mnuOptions->addSeparator()->setObjectName(QStringLiteral("mnuBar1"));
    mnuWholecut = makeItem(mnuOptions, "mnuWholecut", QStringLiteral("&Wholecut On"), Qt::Key_Y, true);
    mnuTunesiftGrab = makeItem(mnuOptions, "mnuTunesiftGrab", QStringLiteral("&Grab List On"), Qt::Key_U, true);
    mnuTunesiftKill = makeItem(mnuOptions, "mnuTunesiftKill", QStringLiteral("&Kill List On"), Qt::Key_K, true);
    mnuCueslice = makeItem(mnuOptions, "mnuCueslice", QStringLiteral("&Cueslice On"), Qt::Key_P, true);
    mnuMute = makeItem(mnuOptions, "mnuMute", QStringLiteral("Mute Au&dio"), Qt::Key_D, true);
    mnuRadioOnAtExit = makeItem(mnuOptions, "mnuRadioOnAtExit", QStringLiteral("Radio On At E&xit"), Qt::Key_E, true);
    mnuPresets = makeItem(mnuOptions, "mnuPresets", QStringLiteral("Edit &Presets"), Qt::Key_B);
    // Checkable, but with no shortcut, since the key passed is 0.
    mnuCheckUpdatesAtStartup = makeItem(mnuOptions, "mnuCheckUpdatesAtStartup",
                                        QStringLiteral("Check for &Updates at Startup"), 0, true);
    mnuPreferences = makeItem(mnuOptions, "mnuPreferences", QStringLiteral("&Configuration"), Qt::Key_G);

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpWith = makeItem(mnuHelp, "mnuHelpWith", QStringLiteral("Solvenar &Help"));
    mnuAbout = makeItem(mnuHelp, "mnuAbout", QStringLiteral("&About"));
    mnuIntent = makeItem(mnuHelp, "mnuIntent", QStringLiteral("&Statement of Intent"));
    mnuCheckUpdate = makeItem(mnuHelp, "mnuCheckUpdate", QStringLiteral("Check for &Update"));
    mnuRadioID = makeItem(mnuHelp, "mnuRadioID", QStringLiteral("My Radio &ID"));
}

void frmSolvenar::layoutControls()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);

    // The tuned channel and its song.
    auto *now = new QGridLayout;
    now->addWidget(lblChannel, 0, 0);
    // The genre sits right-aligned on the channel's row, and the artist and song each span both
    // columns.
    now->addWidget(lblGenre, 0, 1, Qt::AlignRight);
    now->addWidget(lblArtist, 1, 0, 1, 2);
    now->addWidget(lblSong, 2, 0, 1, 2);
    outer->addLayout(now);

    // Recording status, its clocks and the counters.
    auto *status = new QHBoxLayout;
    status->addWidget(pctTimer);
    status->addWidget(lblRecording);
    status->addStretch();
    status->addWidget(lblClock);
    status->addWidget(lblcRemaining);
    status->addWidget(lblRemaining);
    outer->addLayout(status);

    auto *counters = new QHBoxLayout;
    const std::array<std::pair<QString, QLabel *>, 4> counted{{
        {QStringLiteral("Recorded:"), lblRecorded},
        {QStringLiteral("Too Short:"), lblTooShort},
        {QStringLiteral("Too Long:"), lblTooLong},
        {QStringLiteral("Restricted:"), lblRestricted},
    }};
    // The caption labels are made here as children of the central widget; only the value labels
    // are members.
    for (const auto &[caption, label] : counted) {
        counters->addWidget(new QLabel(caption, central));
        counters->addWidget(label);
        counters->addSpacing(12);
    }
    counters->addStretch();
    outer->addLayout(counters);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdRecord);
    buttons->addWidget(cmdStop);
    buttons->addStretch();
    buttons->addWidget(cmdMixer);
    buttons->addWidget(cmdVUType);
    outer->addLayout(buttons);
    outer->addWidget(AudioDisplayHost);

    // Twelve presets in three columns of four, numbered down each column.
    auto *presets = new QGridLayout;
    // i % 4 is the row and i / 4 the column, so preset 5 lands in row 1, column 1.
    for (int i = 0; i < static_cast<int>(cmdPresetStation.size()); ++i)
        presets->addWidget(cmdPresetStation[static_cast<size_t>(i)], i % 4, i / 4);
    outer->addLayout(presets);

    auto *boxes = new QGridLayout;
    const std::array<QCheckBox *, 9> all{chkChannelListingBox, chkRecordLogBox, chkSolvenarNowBox,
                                         chkRestrictListBox, chkScheduleBox, chkTunesiftGrab,
                                         chkTunesiftKill, chkWholecut, chkRadioOnAtExit};
    // Three boxes to a row: box 4 goes to row 1, column 1.
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
        boxes->addWidget(all[static_cast<size_t>(i)], i / 3, i % 3);
    outer->addLayout(boxes);

    setCentralWidget(central);

    // The status row keeps its room while it is hidden, so that the window does not grow when a
    // recording starts, nor stay grown after Stop.
    for (QWidget *w : std::initializer_list<QWidget *>{pctTimer, lblRecording, lblClock, lblcRemaining, lblRemaining}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    // Minimum sizes fit the widest expected texts, so the room kept while hidden is also enough
    // once they show.
    lblRecording->setMinimumHeight(lblRecording->fontMetrics().height());
    lblClock->setMinimumWidth(lblClock->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")));
    lblRemaining->setMinimumWidth(lblRemaining->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")));
    lblRecording->setMinimumWidth(lblRecording->fontMetrics().horizontalAdvance(QStringLiteral("Waiting for channel load")));

    // Tab goes as the eye reads: the buttons row, then the presets row by row, then the boxes.
    QList<QWidget *> order{cmdRecord, cmdStop, cmdMixer, cmdVUType};
    // Index column * 4 + row walks the grid by rows: row 1 gives presets 1, 5 and 9.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            order << cmdPresetStation[static_cast<size_t>(column * 4 + row)];
    for (QCheckBox *box : all)
        order << box;
    // Each widget is linked to the next, so Tab follows the list from first to last.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// ---------------------------------------------------------------------------------------------
// Start-up steps

void frmSolvenar::applyCommandLine(const CommandLine &commandLine)
{
    // Runs first, so the settings section is the unit's own before anything else is read.
    setMultiUnit(commandLine.MultiUnit);
    m_opt.DebugMode = commandLine.DebugMode;
    m_log.setDebugMode(commandLine.DebugMode);
}

void frmSolvenar::LoadSettings()
{
    // The window's current place, in twips, and the default output folder are the fallbacks for
    // missing settings.
    m_opt.load(m_settings, placement::pixelsToTwips(y()), placement::pixelsToTwips(x()),
               paths::defaultOutputFolder());
    // An unknown stored format is replaced, and the log names both the stored one and the one
    // used.
    if (m_opt.UnknownFileFormat)
        DoLog(QStringLiteral("Unknown file format \"") + *m_opt.UnknownFileFormat + QStringLiteral("\", using ")
              + m_opt.FileFormat);
    restorePosition();
    // A stored channel the receiver cannot carry (a damaged setting) never becomes the tuned one.
    if (m_opt.Channel >= Tuning::FirstChannel && m_opt.Channel <= Tuning::LastChannel)
        m_state.CurrentChannel = m_opt.Channel;
    // A value that differs from the box's own runs the box's handler.
    setBoxValue(chkTunesiftGrab, m_opt.TunesiftGrab);
    setBoxValue(chkTunesiftKill, m_opt.TunesiftKill);
    mirrorOptions();
}

void frmSolvenar::restorePosition()
{
    // Never closed in the normal state: no place of its own yet.
    if (m_opt.FirstRun)
        placement::placeUnstored(*this, nullptr);
    else
        placement::restorePosition(*this, m_opt.MainTop, m_opt.MainLeft);
}

// Menu ticks and boxes are set from m_opt; Cueslice has only a menu item.
void frmSolvenar::mirrorOptions()
{
    mnuCheckUpdatesAtStartup->setChecked(m_opt.CheckUpdatesAtStartup);
    setBoxValue(chkWholecut, m_opt.Wholecut ? 1 : 0);
    mnuWholecut->setChecked(m_opt.Wholecut);
    setBoxValue(chkRadioOnAtExit, m_opt.RadioOnAtExit ? 1 : 0);
    mnuRadioOnAtExit->setChecked(m_opt.RadioOnAtExit);
    mnuCueslice->setChecked(m_opt.Cueslice);
}

InputReport frmSolvenar::ListInputs(const std::vector<audio::AudioInput> &inputs)
{
    // Each line of the report goes to the log as it is built, and the devices found are kept in
    // the options.
    const InputReport report = buildInputReport(inputs, m_opt.InputDevice, [this](const QString &line) { DoLog(line); });
    m_opt.Devices = report.devices;
    return report;
}

void frmSolvenar::RestoreCompanionBoxes()
{
    // Ticking a box here runs its handler just as a click would, but only when the value changes.
    setBoxValue(chkChannelListingBox, m_opt.ChannelListing);
    setBoxValue(chkRecordLogBox, m_opt.RecordLog);
    setBoxValue(chkSolvenarNowBox, m_opt.SolvenarNow);
}

bool frmSolvenar::mayHideIntoTray() const
{
    // All three must hold: the user has not chosen the taskbar, a tray exists, and the icon was
    // added to it.
    return !m_opt.TaskBarMinimized && TrayIcon::available() && m_tray.added();
}

// ---------------------------------------------------------------------------------------------
// Properties with side effects

void frmSolvenar::setFileDir(const QString &folder)
{
    // An empty folder would put the songs at the root of the file system.
    QString dir = folder.isEmpty() ? paths::defaultOutputFolder() : folder;
    // Either separator counts as the end. Without one, a backslash is added: "D:\Songs" becomes
    // "D:\Songs\".
    if (!dir.endsWith(QLatin1Char('\\')) && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('\\');
    m_opt.FileDir = dir;
}

void frmSolvenar::setFileFormat(const QString &format)
{
    // Another format ends any recording in progress; the encoders follow only through SetFileSpecs.
    // The same format in another letter case is no other format.
    const QString known = configchoices::knownFileFormat(format).value_or(configchoices::defaultFileFormat());
    // An unknown format is taken as the default. Stop is called only when the resulting format
    // differs, and it does anything only while a stop handler is set.
    if (known != m_opt.FileFormat)
        cmdStop_Click();
    m_opt.FileFormat = known;
}

void frmSolvenar::setMultiUnit(const QString &unit)
{
    m_opt.MultiUnit = unit;
    m_log.setMultiUnit(unit);
    // The settings section is rebuilt for the new unit; values read from the old one are not read
    // again here.
    m_settings = SettingsSection(m_store, settingsApplication(), settingsSectionName(unit));
    if (m_guide)
        m_guide->setMultiUnit(unit);
}

// ---------------------------------------------------------------------------------------------
// Tuning and recording state

int frmSolvenar::ChannelNumber() const
{
    return m_state.CurrentChannel;
}

void frmSolvenar::setChannelNumber(int channel)
{
    // With a guide, the guide decides on the channel. Without one, only a channel in the
    // receiver's range is kept, and any other is ignored.
    if (m_guide)
        m_guide->setChannelNumber(channel);
    else if (channel >= Tuning::FirstChannel && channel <= Tuning::LastChannel)
        m_state.CurrentChannel = channel;
}

void frmSolvenar::setChannelGuide(ChannelGuide *guide)
{
    m_guide = guide;
    // A null guide is just stored, and nothing is handed to it.
    if (!m_guide)
        return;
    m_guide->setView(this);
    m_guide->setHandOver(this);
    m_guide->setMultiUnit(m_opt.MultiUnit);
    m_guide->setListing(m_channels.data());
}

void frmSolvenar::setChannelListing(frmChannels *listing)
{
    m_channels = listing;
    if (m_guide)
        m_guide->setListing(listing);
    // The signal is sent on every call, even when the same listing is set again.
    emit channelListingChanged(listing);
}

void frmSolvenar::setLblChannel(const QString &text)
{
    lblChannel->setText(text);
}

void frmSolvenar::setLblGenre(const QString &text)
{
    lblGenre->setText(text);
}

void frmSolvenar::setLblArtist(const QString &text)
{
    lblArtist->setText(text);
}

void frmSolvenar::setLblSong(const QString &text)
{
    lblSong->setText(text);
}

void frmSolvenar::setCaption(const QString &text)
{
    setWindowTitle(text);
}

void frmSolvenar::TraySetTip(const QString &text)
{
    m_tray.setTip(text);
}

QString frmSolvenar::lblRecordingCaption() const
{
    return lblRecording->text();
}

bool frmSolvenar::GetRecordingStatus() const
{
    // A second-slot recording counts only once it is no longer waiting for the next song.
    return m_state.RecordOn1 || (m_state.RecordOn2 && !m_state.WaitingForNextSong);
}

bool frmSolvenar::UpdateTimerEnabled() const
{
    return m_tmrUpdate.isActive();
}

void frmSolvenar::cmdRecord_Click()
{
    // With no handler set, the button does nothing.
    if (m_recordHandler)
        m_recordHandler();
}

void frmSolvenar::cmdStop_Click()
{
    if (m_stopHandler)
        m_stopHandler();
}

// ---------------------------------------------------------------------------------------------
// Check boxes and captions other windows use

void frmSolvenar::setChkChannelListing(int value)
{
    setBoxValue(chkChannelListingBox, value);
}
int frmSolvenar::chkChannelListing() const
{
    return boxValue(chkChannelListingBox);
}
int frmSolvenar::chkRecordLog() const
{
    return boxValue(chkRecordLogBox);
}
void frmSolvenar::setChkRecordLog(int value)
{
    setBoxValue(chkRecordLogBox, value);
}
int frmSolvenar::chkSolvenarNow() const
{
    return boxValue(chkSolvenarNowBox);
}
void frmSolvenar::setChkSolvenarNow(int value)
{
    setBoxValue(chkSolvenarNowBox, value);
}
int frmSolvenar::chkRestrictList() const
{
    return boxValue(chkRestrictListBox);
}
void frmSolvenar::setChkRestrictList(int value)
{
    setBoxValue(chkRestrictListBox, value);
}
int frmSolvenar::chkSchedule() const
{
    return boxValue(chkScheduleBox);
}
void frmSolvenar::setChkSchedule(int value)
{
    setBoxValue(chkScheduleBox, value);
}
int frmSolvenar::chkTunesiftGrabValue() const
{
    return boxValue(chkTunesiftGrab);
}
int frmSolvenar::chkTunesiftKillValue() const
{
    return boxValue(chkTunesiftKill);
}

QString frmSolvenar::lblChannelCaption() const
{
    return lblChannel->text();
}
QString frmSolvenar::lblArtistCaption() const
{
    return lblArtist->text();
}
QString frmSolvenar::lblSongCaption() const
{
    return lblSong->text();
}

QString frmSolvenar::presetCaption(int index) const
{
    // An index outside the buttons gives an empty caption. The doubled "&" from LoadPresets is
    // undone, so a station "R&B" shows as "R&&B" on the button and comes back as "R&B".
    if (index < 0 || index >= static_cast<int>(cmdPresetStation.size()))
        return {};
    return cmdPresetStation[static_cast<size_t>(index)]->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// ---------------------------------------------------------------------------------------------
// Operations

void frmSolvenar::LoadPresets()
{
    // Settings keys are numbered from 1, Preset1 onward, while the buttons are indexed from 0.
    for (int n = 1; n <= static_cast<int>(cmdPresetStation.size()); ++n) {
        QPushButton *button = cmdPresetStation[static_cast<size_t>(n - 1)];
        // The station's "&" shows as written, not as an access key.
        button->setText(m_settings.read(QStringLiteral("Preset%1").arg(n), QString())
                            .replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The tooltip names Ctrl+F with the 1-based preset number.
        button->setToolTip(QStringLiteral("Preset %1 (CTRL-F%1)").arg(n));
    }
}

bool frmSolvenar::IsLoaded(const QString &formName) const
{
    return m_windows.isLoaded(formName);
}

void frmSolvenar::DoLog(const QString &message)
{
    m_log.doLog(message);
}

void frmSolvenar::DebugPrint(const QString &message)
{
    m_log.debugPrint(message);
}

// The operations below belong to the recording engine, the channel windows and the schedule; they
// are wired in as those parts join the window.
void frmSolvenar::SetFileSpecs(int slot)
{
    if (m_fileSpecsHandler)
        m_fileSpecsHandler(slot);
}

void frmSolvenar::cmdPresetStation_Click(int index)
{
    if (m_hooks.presetPressed)
        m_hooks.presetPressed(index);
}

void frmSolvenar::ReloadSchedule()
{
    if (m_hooks.reloadSchedule)
        m_hooks.reloadSchedule();
}

bool frmSolvenar::cmdRecordEnabled() const
{
    return cmdRecord->isEnabled();
}

bool frmSolvenar::cmdStopEnabled() const
{
    return cmdStop->isEnabled();
}

void frmSolvenar::setCmdStopEnabled(bool enabled)
{
    cmdStop->setEnabled(enabled);
}

void frmSolvenar::setUpdateTimerEnabled(bool on)
{
    if (on)
        m_tmrUpdate.start();
    else
        m_tmrUpdate.stop();
}

// The Tag of pctTimer ("1" while a scheduled recording runs) tells the status clock to blink it.
void frmSolvenar::setScheduledRecordingShown(bool shown)
{
    // Clearing the text when the item appears keeps an old remaining time from showing before the
    // clock writes a new one.
    if (shown)
        lblRemaining->setText(QString());
    lblRemaining->setVisible(shown);
    lblcRemaining->setVisible(shown);
    pctTimer->setProperty("Tag", shown ? QStringLiteral("1") : QStringLiteral("0"));
    pctTimer->setVisible(shown);
}

void frmSolvenar::setPctTimerVisible(bool visible)
{
    pctTimer->setVisible(visible);
}

void frmSolvenar::LoadRestrictions()
{
    // Restrictions are loaded for the current unit's name, so they follow setMultiUnit.
    m_restrictions.LoadRestrictions(m_opt.MultiUnit);
}

} // namespace solvenar
