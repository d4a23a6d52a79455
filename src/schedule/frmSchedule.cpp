/*
 * The scheduler window: a fixed number of schedule rows, each with a channel, start date and time,
 * duration, end date and time, bit rate and option boxes, read from and written to the main
 * window's settings. The constructor builds the controls, fills the lists with defaults, fits the
 * window to the screen, then Form_Load restores its position, loads every row and only then
 * connects the row signals, so loading counts as no edit. Edits pass through edited(), which marks
 * the window changed and the row touched; start or duration changes recompute the end, end changes
 * recompute the duration, and m_loading and m_recalculating keep those writes from counting as
 * edits. Closing goes through Form_QueryUnload, which saves the position, offers to save, and
 * tells the main window whether the schedule stays open.
 */
#include "schedule/frmSchedule.h"

#include "config/Conversions.h"
#include "config/MainWindow.h"
#include "platform/ChannelGrid.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "platform/WholeEntryTip.h"
#include "platform/WindowPlacement.h"
#include "receiver/TextFields.h"
#include "receiver/AppState.h"
#include "schedule/ScheduleValidation.h"
#include "schedule/frmDateSelect.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace solvenar {

namespace {

// A date caption with this prefix repeats (a weekday or every day) and has no calendar date, so
// dateButton opens the picker at the current date for it.
const QString EveryPrefix = QStringLiteral("Every ");

// Sizes below are given in twips and turned into pixels here.
int px(int twips)
{
    return placement::twipsToPixels(twips);
}

// Pads to two digits, e.g. 5 gives "05", matching the minute list texts so that selectText finds
// them.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A text assigned by the program selects the item with that text, letter case aside; a text that is
// no item leaves the list as it was.
void selectText(QComboBox *list, const QString &text)
{
    const int i = list->findText(text, Qt::MatchFixedString);
    if (i >= 0)
        list->setCurrentIndex(i);
}

// The list starts empty; fillLists adds its items.
QComboBox *makeList(QWidget *parent, const QString &tip, int widthTwips)
{
    auto *list = new QComboBox(parent);
    list->setToolTip(tip);
    list->setMinimumWidth(px(widthTwips));
    return list;
}

QCheckBox *makeBox(QWidget *parent, const QString &caption, const QString &tip)
{
    auto *box = new QCheckBox(caption, parent);
    box->setToolTip(tip);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    return box;
}

QLabel *makeLabel(QWidget *parent, const QString &caption, bool bold = true)
{
    auto *label = new QLabel(caption, parent);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Not auto-default, so none of these buttons becomes a default button that Enter presses.
QPushButton *makeButton(QWidget *parent, const QString &caption, const QString &tip, int widthTwips)
{
    auto *button = new QPushButton(caption, parent);
    button->setToolTip(tip);
    button->setMinimumWidth(px(widthTwips));
    button->setAutoDefault(false);
    return button;
}

// The width a channel list needs to show an entry: by default the highest channel number and a
// full station name.
int channelEntryWidth(const QComboBox &list, const QString &widest = QStringLiteral("255 - ") + textfields::full())
{
    // The style adds the frame and drop-down arrow to the text's size, so the result is the whole
    // box width for that text, not the text width alone.
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = false;
    option.frame = true;
    const QSize text(list.fontMetrics().horizontalAdvance(widest), list.fontMetrics().height());
    return list.style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, &list).width();
}

// Check boxes are stored as "1" or "0".
QString boxText(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// createControls must come first: fillLists fills its lists, and fitScreen measures the filled
// layout before Form_Load loads rows and places the window.
frmSchedule::frmSchedule(MainWindow &main, AppState &state, Clock &clock, const ChannelGrid *channels,
                         QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_main(main), m_state(state), m_clock(clock)
{
    setObjectName(QStringLiteral("frmSchedule"));
    // An accepted close deletes the window, which runs the destructor and so windowUnloaded.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Solvenar Scheduler"));
    createControls();
    fillLists(channels);
    fitScreen();
    Form_Load();
    m_main.windowLoaded(objectName(), this);
}

frmSchedule::~frmSchedule()
{
    m_main.windowUnloaded(this);
}

void frmSchedule::createControls()
{
    // Row 0 of the grid holds the headings; each schedule entry then takes two grid rows, its
    // start line and its end line.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(makeLabel(this, QStringLiteral("Channel")), 0, 3);
    grid->addWidget(makeLabel(this, QStringLiteral("Start Date")), 0, 4);
    grid->addWidget(makeLabel(this, QStringLiteral("Start Time")), 0, 5, 1, 4);
    grid->addWidget(makeLabel(this, QStringLiteral("Duration (hh:mm)")), 0, 9);

    for (int i = 0; i < Rows; ++i) {
        Row &r = m_rows[size_t(i)];
        // Entry 0 uses grid rows 1 and 2, entry 1 rows 3 and 4, and so on.
        const int top = 1 + 2 * i;
        r.lblItem = makeLabel(this, QString::number(i + 1));
        r.cmdClear = makeButton(this, QStringLiteral("Clear"), QStringLiteral("Clear this schedule entry"), 615);
        r.chkEnabled = makeBox(this, QStringLiteral("On"), QStringLiteral("Enable this schedule entry"));
        r.cboChannel = makeList(this, QStringLiteral("Select the channel to record from"), 2000);
        // Shows a full station name of usual letters; a wider one is cut in the box, whole in its
        // list and tool tip, so that the window keeps to the screen whatever the receiver sends.
        r.cboChannel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        r.cboChannel->setMinimumWidth(std::max(r.cboChannel->minimumWidth(), channelEntryWidth(*r.cboChannel)));
        tips::showWholeEntry(*r.cboChannel);
        r.cmdStartDate = makeButton(this, QString(), QStringLiteral("Click to change the date the recording will begin"),
                                    1515);
        r.cboStartHour = makeList(this, QStringLiteral("Select the hour of the start time"), 585);
        r.cboStartMinute = makeList(this, QStringLiteral("Select the minutes of the start time"), 585);
        r.cboStartAMPM = makeList(this, QStringLiteral("Select AM or PM for the start time"), 645);
        r.cboDurationHour = makeList(this, QStringLiteral("Select the number of hours to record"), 585);
        r.cboDurationMinute = makeList(this, QStringLiteral("Select the number of minutes to record"), 585);
        r.chkWholecut = makeBox(this, QStringLiteral("Wholecut"),
                                QStringLiteral("Enable Wholecut for this schedule entry to record entire songs only"));
        r.chkGrab = makeBox(this, QStringLiteral("Grab List"),
                            QStringLiteral("Check to require all songs in this event to appear in the grab list"));
        r.lblEndDateTime = makeLabel(this, QStringLiteral("End Date/Time:"));
        r.lblEndDateTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r.cmdEndDate = makeButton(this, QString(), QStringLiteral("Click to change the date the recording will end"),
                                  1515);
        // The longest caption a date button shows must fit whole.
        const int captionWidth = r.cmdStartDate->fontMetrics().horizontalAdvance(QStringLiteral("Every Wednesday")) + 24;
        r.cmdStartDate->setMinimumWidth(std::max(r.cmdStartDate->minimumWidth(), captionWidth));
        r.cmdEndDate->setMinimumWidth(std::max(r.cmdEndDate->minimumWidth(), captionWidth));
        r.cboEndHour = makeList(this, QStringLiteral("Select the hour of the end time"), 585);
        r.cboEndMinute = makeList(this, QStringLiteral("Select the minutes of the end time"), 585);
        r.cboEndAMPM = makeList(this, QStringLiteral("Select AM or PM for the end time"), 645);
        r.cboMP3BitRate = makeList(this, QString(), 1275);
        r.chkCueslice = makeBox(this, QStringLiteral("Cueslice"),
                                QStringLiteral("Split tracks into individual files (default on!)"));
        r.chkKill = makeBox(this, QStringLiteral("Kill List"),
                            QStringLiteral("Check to disallow recording in this event any songs that appear in the kill list"));

        grid->addWidget(r.lblItem, top, 0);
        grid->addWidget(r.cmdClear, top, 1);
        grid->addWidget(r.chkEnabled, top, 2);
        grid->addWidget(r.cboChannel, top, 3);
        grid->addWidget(r.cmdStartDate, top, 4);
        grid->addWidget(r.cboStartHour, top, 5);
        grid->addWidget(makeLabel(this, QStringLiteral(":")), top, 6);
        grid->addWidget(r.cboStartMinute, top, 7);
        grid->addWidget(r.cboStartAMPM, top, 8);
        auto *duration = new QHBoxLayout;
        duration->setSpacing(4);
        duration->addWidget(r.cboDurationHour);
        duration->addWidget(makeLabel(this, QStringLiteral(":")));
        duration->addWidget(r.cboDurationMinute);
        duration->addStretch();
        grid->addLayout(duration, top, 9);
        grid->addWidget(r.chkWholecut, top, 10);
        grid->addWidget(r.chkGrab, top, 11);
        grid->addWidget(r.lblEndDateTime, top + 1, 3);
        grid->addWidget(r.cmdEndDate, top + 1, 4);
        grid->addWidget(r.cboEndHour, top + 1, 5);
        grid->addWidget(makeLabel(this, QStringLiteral(":")), top + 1, 6);
        grid->addWidget(r.cboEndMinute, top + 1, 7);
        grid->addWidget(r.cboEndAMPM, top + 1, 8);
        grid->addWidget(r.cboMP3BitRate, top + 1, 9);
        grid->addWidget(r.chkCueslice, top + 1, 10);
        grid->addWidget(r.chkKill, top + 1, 11);
        // Every entry but the last gets extra height below its end line: 780 - 360 = 420 twips.
        if (i + 1 < Rows)
            grid->setRowMinimumHeight(top + 1, px(780 - 360));
    }

    cmdCancel = makeButton(this, QStringLiteral("&Cancel"), QStringLiteral("Exit the Scheduler without saving changes"),
                           1035);
    cmdSave = makeButton(this, QStringLiteral("&Save"), QStringLiteral("Save and exit the Scheduler"), 1035);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdSave);

    // The grid sits in its own widget so that scrollRows can move all rows into a scroll area
    // while the buttons stay outside it.
    m_rowsArea = new QWidget(this);
    m_rowsArea->setObjectName(QStringLiteral("rows"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_rowsArea->setLayout(grid);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_rowsArea);
    outer->addLayout(buttons);
    // The window follows its size hint and the user cannot resize it; scrollRows lifts this.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdCancel, &QPushButton::clicked, this, &frmSchedule::cmdCancel_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmSchedule::cmdSave_Click);
    // Esc presses Cancel.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, cmdCancel, &QPushButton::click);
}

void frmSchedule::fitScreen()
{
    // Uses the main window's screen, else the primary one; with no screen or no layout the window
    // keeps its size.
    const QWidget *main = m_main.window();
    const QScreen *screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen || !layout())
        return;
    // The frame the desktop draws around the main window, else an estimate of it.
    const QWindow *shown = main ? main->windowHandle() : nullptr;
    const QMargins frame = shown && !shown->frameMargins().isNull() ? shown->frameMargins() : placement::EstimatedFrame;
    // Width left for the window, e.g. 1920 available less an 8-pixel frame each side gives 1904; a
    // size hint of 2000 is then 96 too wide.
    const int room = screen->availableGeometry().width() - frame.left() - frame.right();
    // Activating first makes sizeHint reflect the current layout.
    layout()->activate();
    const int excess = sizeHint().width() - room;
    if (excess > 0)
        narrowChannelLists(excess);
    // Height is checked after narrowing, on the layout as it now stands.
    const int roomHeight = screen->availableGeometry().height() - frame.top() - frame.bottom();
    if (sizeHint().height() > roomHeight)
        scrollRows(roomHeight);
}

void frmSchedule::scrollRows(int height)
{
    // Too tall for the screen: the rows scroll, Cancel and Save stay in view below them. The window
    // may be made taller again, up to all of its rows.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    // Height with all rows shown, taken before the rows move; it becomes the window's largest
    // height.
    const int fullHeight = sizeHint().height();
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("rowsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Taken before the rows move into the scroll area, where their size hint would follow the
    // viewport.
    const int rowsWidth = m_rowsArea->sizeHint().width();
    // replaceWidget hands back the layout item that held the rows; deleting it frees only the
    // item, and the rows widget then goes into the scroll area.
    delete outer->replaceWidget(m_rowsArea, scroll);
    scroll->setWidget(m_rowsArea);
    scroll->setWidgetResizable(true);
    // Room for the rows plus the vertical bar, since the horizontal bar is off and the rows must
    // not be cut at the side.
    scroll->setMinimumWidth(rowsWidth + scroll->verticalScrollBar()->sizeHint().width());
    // The scroll area never gets shorter than four list heights.
    scroll->setMinimumHeight(m_rows[0].cboChannel->sizeHint().height() * 4);
    // Without the fixed-size constraint the user may resize the height; width stays pinned to the
    // minimum hint, height starts at the room given and may grow to fullHeight.
    outer->setSizeConstraint(QLayout::SetDefaultConstraint);
    outer->activate();
    setMinimumWidth(minimumSizeHint().width());
    setMaximumSize(minimumSizeHint().width(), fullHeight);
    resize(minimumSizeHint().width(), height);
}

void frmSchedule::narrowChannelLists(int excess)
{
    // The channel lists give up what the window is too wide by: they show fewer characters of a
    // station name, and the whole name in their list and tool tip. Still the channel number and a
    // few letters show.
    const QComboBox &first = *m_rows[0].cboChannel;
    // The narrowest allowed width: a three-digit channel number and the first four characters of a
    // full name.
    const int least = channelEntryWidth(first, QStringLiteral("255 - ") + textfields::full().left(4));
    for (Row &r : m_rows)
        r.cboChannel->setMinimumWidth(std::max(least, r.cboChannel->minimumWidth() - excess));
    layout()->activate();
}

void frmSchedule::fillLists(const ChannelGrid *channels)
{
    // Adding items changes the current index; m_loading keeps any recalculation quiet, and the row
    // signals are connected only later.
    m_loading = true;
    QStringList hours12;
    // Clock hours run 1 to 12, minutes 00 to 59, duration hours 0 to 47.
    for (int h = 1; h <= 12; ++h)
        hours12 << QString::number(h);
    QStringList minutes;
    for (int m = 0; m < 60; ++m)
        minutes << twoDigits(m);
    QStringList durationHours;
    for (int h = 0; h <= 47; ++h)
        durationHours << QString::number(h);
    const QStringList ampm{QStringLiteral("AM"), QStringLiteral("PM")};
    const QString today = schedule::formatDate(schedule::naive(m_clock.now()).date());

    for (Row &r : m_rows) {
        if (channels) {
            // Grid row 0 is skipped; each later row gives the number in column 0 and the name in
            // column 1.
            for (int g = 1; g < channels->Rows(); ++g) {
                const QString number = channels->TextMatrix(g, 0);
                // The number is right-aligned in three characters, e.g. "7" gives "  7 - " before
                // the name; the item data is the number as an integer, 0 when it does not convert.
                const QString text = (QStringLiteral("   ") + number).right(3) + QStringLiteral(" - ")
                                     + channels->TextMatrix(g, 1);
                r.cboChannel->addItem(text, conversions::toInteger(number).value_or(0));
            }
        }
        r.chkEnabled->setChecked(false);
        r.cboStartHour->addItems(hours12);
        r.cboEndHour->addItems(hours12);
        r.cboStartMinute->addItems(minutes);
        r.cboEndMinute->addItems(minutes);
        r.cboDurationMinute->addItems(minutes);
        r.cboDurationHour->addItems(durationHours);
        r.cboStartAMPM->addItems(ampm);
        r.cboEndAMPM->addItems(ampm);
        // Adding items to an empty list selects the first, so minutes start at 00 and AM/PM at AM;
        // start and end show 12 and the duration 1 hour.
        selectText(r.cboStartHour, QStringLiteral("12"));
        selectText(r.cboEndHour, QStringLiteral("12"));
        selectText(r.cboDurationHour, QStringLiteral("1"));
        r.chkWholecut->setChecked(true);
        r.chkGrab->setChecked(false);
        r.chkKill->setChecked(false);
        r.cmdStartDate->setText(today);
        r.cmdEndDate->setText(today);
        r.cboMP3BitRate->addItems(schedule::rateTexts());
        // The bit rate list starts with no choice.
        r.cboMP3BitRate->setCurrentIndex(-1);
    }
    m_loading = false;
}

void frmSchedule::Form_Load()
{
    // Without settings the window keeps the place it was given, and loadRow reads each row from an
    // empty entry.
    if (const SettingsSection *settings = m_main.Settings()) {
        // A stored value that converts to a number is used, else the window's current position in
        // twips.
        const auto twips = [settings](const QString &key, int current) {
            const std::optional<QString> stored = settings->value(key);
            const std::optional<int> number = stored ? conversions::toLong(*stored) : std::nullopt;
            return number.value_or(current);
        };
        const int top = twips(QStringLiteral("ScheduleTop"), placement::pixelsToTwips(y()));
        const int left = twips(QStringLiteral("ScheduleLeft"), placement::pixelsToTwips(x()));
        // Only when at least one key is stored is the position restored; a missing one of the two
        // comes from the current position.
        if (settings->value(QStringLiteral("ScheduleTop")) || settings->value(QStringLiteral("ScheduleLeft")))
            placement::restorePosition(*this, top, left);
        else
            placement::placeUnstored(*this, m_main.window());
    }
    // All rows load before any is connected, so the values loadRow sets fire no edit handlers.
    for (int i = 0; i < Rows; ++i)
        loadRow(i);
    for (int i = 0; i < Rows; ++i)
        connectRow(i);
    // The window opens as unchanged, with no row touched.
    m_changed = false;
    m_touched.fill(false);
}

void frmSchedule::loadRow(int i)
{
    using namespace schedule;
    Row &r = m_rows[size_t(i)];
    const SettingsSection *settings = m_main.Settings();
    // Settings number entries from 1.
    const StoredEntry stored = settings ? readStoredEntry(*settings, i + 1) : StoredEntry{};
    // Kept so that rowTexts can send back an untouched row's texts as they were read.
    m_stored[size_t(i)] = stored;
    const QDateTime now = m_clock.now();
    const EntryValues v = parseEntry(stored, now);

    // Cleared again before CalculateEndTime, which does nothing while loading.
    m_loading = true;
    // Items carry the channel number as data, so the match is by number, not by text.
    const int item = r.cboChannel->findData(v.channel);
    // A stored channel that the listing does not show (yet) is kept as stored, shown as no choice;
    // one that no receiver has shows the default.
    if (item >= 0)
        r.cboChannel->setCurrentIndex(item);
    else
        r.cboChannel->setCurrentIndex((stored.channel && v.channelRead) || r.cboChannel->count() == 0 ? -1 : 0);

    // Stored as on, but only if the entry can run.
    bool on = v.enabled && v.runnable();
    // A one-off entry that is over loads switched off; its stored key stays as it is.
    if (kindOf(v.start) == Kind::OneOff && CalculateEnd(v.start, v.hours, v.minutes) < naive(now))
        on = false;
    r.cmdStartDate->setText(dateCaption(v.start));
    const ClockTexts start = clockTexts(v.start.time());
    selectText(r.cboStartHour, start.hour);
    selectText(r.cboStartMinute, start.minute);
    selectText(r.cboStartAMPM, start.ampm);
    selectText(r.cboDurationHour, QString::number(v.hours));
    selectText(r.cboDurationMinute, twoDigits(v.minutes));
    r.chkWholecut->setChecked(v.wholecut);
    r.chkCueslice->setChecked(v.cueslice);
    r.chkGrab->setChecked(v.matchGrab);
    r.chkKill->setChecked(v.matchKill);
    // A stored rate not in the list leaves no choice; rowTexts then writes the stored rate back.
    r.cboMP3BitRate->setCurrentIndex(r.cboMP3BitRate->findText(v.mp3BitRate));
    r.chkEnabled->setChecked(on);
    m_loading = false;
    // The end fields come from start and duration, not from settings.
    CalculateEndTime(i);
}

void frmSchedule::connectRow(int i)
{
    Row &r = m_rows[size_t(i)];
    const auto onList = [this](QComboBox *list, auto handler) {
        connect(list, &QComboBox::currentIndexChanged, this, handler);
    };
    const auto onBox = [this](QCheckBox *box, auto handler) { connect(box, &QCheckBox::toggled, this, handler); };

    // Switching the entry on or off, or picking a bit rate, marks the change but does not tick On;
    // every other field ticks On.
    onBox(r.chkEnabled, [this, i] { edited(i, false); });
    onList(r.cboChannel, [this, i] { edited(i, true); });
    for (QCheckBox *box : {r.chkWholecut, r.chkCueslice, r.chkGrab, r.chkKill})
        onBox(box, [this, i] { edited(i, true); });
    // Recalculation runs only for a counted edit, so the fields a recalculation writes do not
    // start another one.
    for (QComboBox *list : {r.cboStartHour, r.cboStartMinute, r.cboStartAMPM, r.cboDurationHour, r.cboDurationMinute})
        onList(list, [this, i] {
            if (edited(i, true))
                CalculateEndTime(i);
        });
    for (QComboBox *list : {r.cboEndHour, r.cboEndMinute, r.cboEndAMPM})
        onList(list, [this, i] {
            if (edited(i, true))
                CalculateDuration(i);
        });
    onList(r.cboMP3BitRate, [this, i] { edited(i, false); });
    connect(r.cmdClear, &QPushButton::clicked, this, [this, i] { cmdClear_Click(i); });
    connect(r.cmdStartDate, &QPushButton::clicked, this, [this, i] { cmdStartDate_Click(i); });
    connect(r.cmdEndDate, &QPushButton::clicked, this, [this, i] { cmdEndDate_Click(i); });
}

// Returns whether the change counts as the user's edit.
bool frmSchedule::edited(int i, bool tickOn)
{
    // A recalculation writing the row's fields is part of the edit that started it.
    if (m_loading || m_recalculating)
        return false;
    m_changed = true;
    m_touched[size_t(i)] = true;
    // Ticking On fires the box's own handler, which only marks the same row again.
    if (tickOn)
        m_rows[size_t(i)].chkEnabled->setChecked(true);
    return true;
}

std::optional<QDateTime> frmSchedule::rowStart(int i) const
{
    const Row &r = m_rows[size_t(i)];
    // Joins the date caption with the chosen hour, minute and AM/PM, e.g. "12:00 AM"; empty when
    // captionDateTime reads no date from them.
    return schedule::captionDateTime(r.cmdStartDate->text(), r.cboStartHour->currentText() + QLatin1Char(':')
                                                                 + r.cboStartMinute->currentText() + QLatin1Char(' ')
                                                                 + r.cboStartAMPM->currentText());
}

std::optional<QDateTime> frmSchedule::rowEnd(int i) const
{
    const Row &r = m_rows[size_t(i)];
    return schedule::captionDateTime(r.cmdEndDate->text(), r.cboEndHour->currentText() + QLatin1Char(':')
                                                               + r.cboEndMinute->currentText() + QLatin1Char(' ')
                                                               + r.cboEndAMPM->currentText());
}

// A text missing from a list leaves that list as it was.
void frmSchedule::showEnd(int i, const QDateTime &end)
{
    Row &r = m_rows[size_t(i)];
    r.cmdEndDate->setText(schedule::endCaption(end));
    const schedule::ClockTexts texts = schedule::clockTexts(end.time());
    selectText(r.cboEndHour, texts.hour);
    selectText(r.cboEndMinute, texts.minute);
    selectText(r.cboEndAMPM, texts.ampm);
}

// If the start does not read, the end fields stay as they are; while the end is written, edited()
// ignores the list signals.
void frmSchedule::CalculateEndTime(int i)
{
    if (m_recalculating || m_loading)
        return;
    m_recalculating = true;
    const Row &r = m_rows[size_t(i)];
    if (const std::optional<QDateTime> start = rowStart(i))
        showEnd(i, schedule::CalculateEnd(*start, r.cboDurationHour->currentText().toInt(),
                                          r.cboDurationMinute->currentText().toInt()));
    m_recalculating = false;
}

// Duration comes from start and end, e.g. 150 minutes gives "2" and "30"; an hour count not in the
// list leaves that list as it was; the end is then shown as CalculateDuration returns it.
void frmSchedule::CalculateDuration(int i)
{
    if (m_recalculating || m_loading)
        return;
    m_recalculating = true;
    const std::optional<QDateTime> start = rowStart(i);
    const std::optional<QDateTime> end = rowEnd(i);
    if (start && end) {
        const schedule::DurationResult d = schedule::CalculateDuration(*start, *end);
        Row &r = m_rows[size_t(i)];
        selectText(r.cboDurationHour, QString::number(d.minutes / 60));
        selectText(r.cboDurationMinute, twoDigits(d.minutes % 60));
        showEnd(i, d.end);
    }
    m_recalculating = false;
}

// Resets the row to its defaults: channel 1st item, 12:00 AM today, 1 hour, Wholecut and Cueslice
// on, Grab and Kill off.
void frmSchedule::cmdClear_Click(int i)
{
    Row &r = m_rows[size_t(i)];
    r.chkWholecut->setChecked(true);
    r.chkCueslice->setChecked(true);
    r.cmdStartDate->setText(schedule::formatDate(schedule::naive(m_clock.now()).date()));
    if (r.cboChannel->count() > 0)
        r.cboChannel->setCurrentIndex(0);
    selectText(r.cboStartHour, QStringLiteral("12"));
    selectText(r.cboStartMinute, QStringLiteral("00"));
    selectText(r.cboDurationMinute, QStringLiteral("00"));
    selectText(r.cboDurationHour, QStringLiteral("1"));
    selectText(r.cboStartAMPM, QStringLiteral("AM"));
    r.chkGrab->setChecked(false);
    r.chkKill->setChecked(false);
    // Needed because the start date caption fires no signal and the lists may not change at all.
    CalculateEndTime(i);
    // Last, because each field change above counts as an edit that ticks On; the changed and
    // touched marks are set below even when no field changed.
    r.chkEnabled->setChecked(false);
    m_changed = true;
    m_touched[size_t(i)] = true;
}

void frmSchedule::cmdStartDate_Click(int i)
{
    dateButton(i, false);
}

void frmSchedule::cmdEndDate_Click(int i)
{
    dateButton(i, true);
}

// The picker opens at the caption's date (at midnight), at now for a repeating caption or one that
// does not read; m_picker, when set, replaces the modal dialog.
void frmSchedule::dateButton(int i, bool end)
{
    Row &r = m_rows[size_t(i)];
    QPushButton *button = end ? r.cmdEndDate : r.cmdStartDate;
    if (button->text().startsWith(EveryPrefix))
        m_selDate = schedule::naive(m_clock.now());
    else
        m_selDate = schedule::captionDateTime(button->text(), QStringLiteral("12:00 AM"))
                        .value_or(schedule::naive(m_clock.now()));
    // Only a picker that sets m_choiceMade while open changes the row.
    m_choiceMade = false;
    if (m_picker) {
        m_picker(*this);
    } else {
        frmDateSelect picker(*this, this);
        picker.exec();
    }
    // Leaving the picker without a choice leaves the row as it was.
    if (!m_choiceMade)
        return;
    // With a start of "Every Day", the end takes schedule::dailyDay() instead of the picked date.
    if (end && r.cmdStartDate->text() == QLatin1String("Every Day"))
        m_selDate = schedule::dailyDay();
    // Setting the caption fires no edit signal, so changed, touched and On are set here.
    button->setText(schedule::dateCaption(m_selDate));
    m_changed = true;
    m_touched[size_t(i)] = true;
    r.chkEnabled->setChecked(true);
    // A new end date recomputes the duration; a new start date recomputes the end.
    if (end)
        CalculateDuration(i);
    else
        CalculateEndTime(i);
}

// Builds the texts to store for row i; a touched row gets them all from its controls.
schedule::StoredEntry frmSchedule::rowTexts(int i) const
{
    const Row &r = m_rows[size_t(i)];
    const schedule::StoredEntry &stored = m_stored[size_t(i)];
    schedule::StoredEntry e;
    e.enabled = boxText(r.chkEnabled);
    // Channel: the chosen item's number; with no choice, the stored text if it reads as a channel,
    // else "1".
    if (r.cboChannel->currentIndex() >= 0)
        e.channel = QString::number(r.cboChannel->currentData().toInt());
    else if (stored.channel && schedule::parseEntry(stored, QDateTime()).channelRead)
        e.channel = *stored.channel;
    else
        e.channel = QStringLiteral("1");
    // The stored date part of the caption, then the time, e.g. " 12:00 AM".
    e.startDate = schedule::storedDatePart(r.cmdStartDate->text()) + QLatin1Char(' ') + r.cboStartHour->currentText()
                  + QLatin1Char(':') + r.cboStartMinute->currentText() + QLatin1Char(' ')
                  + r.cboStartAMPM->currentText();
    e.duration = r.cboDurationHour->currentText() + QLatin1Char(':') + r.cboDurationMinute->currentText();
    e.wholecut = boxText(r.chkWholecut);
    e.cueslice = boxText(r.chkCueslice);
    e.matchGrab = boxText(r.chkGrab);
    e.matchKill = boxText(r.chkKill);
    // With no bit rate chosen, the stored text goes back, or an empty one.
    if (r.cboMP3BitRate->currentIndex() >= 0)
        e.mp3BitRate = r.cboMP3BitRate->currentText();
    else
        e.mp3BitRate = stored.mp3BitRate.value_or(QString());
    if (m_touched[size_t(i)])
        return e;
    // Untouched: every stored text goes back as it was; only missing keys are filled in.
    schedule::StoredEntry kept = stored;
    const auto fill = [](std::optional<QString> &target, const std::optional<QString> &value) {
        if (!target)
            target = value;
    };
    fill(kept.enabled, e.enabled);
    fill(kept.channel, e.channel);
    fill(kept.startDate, e.startDate);
    fill(kept.duration, e.duration);
    fill(kept.wholecut, e.wholecut);
    fill(kept.cueslice, e.cueslice);
    fill(kept.matchGrab, e.matchGrab);
    fill(kept.matchKill, e.matchKill);
    fill(kept.mp3BitRate, e.mp3BitRate);
    return kept;
}

bool frmSchedule::save()
{
    m_saveFailed = false;
    // The check gets each row's On state, date caption, start time text and duration texts as
    // shown.
    std::array<schedule::RowForCheck, Rows> rows;
    for (int i = 0; i < Rows; ++i) {
        const Row &r = m_rows[size_t(i)];
        rows[size_t(i)] = {r.chkEnabled->isChecked(), r.cmdStartDate->text(),
                           r.cboStartHour->currentText() + QLatin1Char(':') + r.cboStartMinute->currentText()
                               + QLatin1Char(' ') + r.cboStartAMPM->currentText(),
                           r.cboDurationHour->currentText(), r.cboDurationMinute->currentText()};
    }
    // An empty text means no conflict; with one, nothing is written and the window stays open.
    const QString conflict = schedule::FirstScheduleConflict(rows);
    if (!conflict.isEmpty()) {
        ask(QMessageBox::Information, schedule::ConflictTitle, conflict, QMessageBox::Ok);
        m_saveFailed = true;
        return false;
    }

    SettingsSection *settings = m_main.Settings();
    bool written = settings != nullptr;
    // With no settings the loop does not run and the warning below is shown.
    for (int i = 0; i < Rows && settings; ++i) {
        Row &r = m_rows[size_t(i)];
        // An entry of length 0:00 is stored switched off.
        if (m_touched[size_t(i)] && r.cboDurationHour->currentText() == QLatin1String("0")
            && r.cboDurationMinute->currentText() == QLatin1String("00")) {
            QSignalBlocker quiet(r.chkEnabled);
            r.chkEnabled->setChecked(false);
        }
        // Every row is written even after one fails; any failure shows the warning and leaves
        // m_changed set.
        if (!schedule::writeStoredEntry(*settings, i + 1, rowTexts(i)))
            written = false;
    }
    if (!written) {
        ask(QMessageBox::Warning, QStringLiteral("Solvenar Scheduler"),
            QStringLiteral("The schedule could not be saved: the settings could not be written."), QMessageBox::Ok);
        m_saveFailed = true;
        return false;
    }
    // A successful save clears the change mark, so the close that follows asks nothing.
    m_changed = false;
    return true;
}

// A failed save keeps the window open.
void frmSchedule::cmdSave_Click()
{
    if (!save())
        return;
    focusMainWindow();
    // While a close is under way, close() is not called again.
    if (!m_inClose)
        close();
}

// close() goes through closeEvent and Form_QueryUnload, which still offers to save unsaved edits.
void frmSchedule::cmdCancel_Click()
{
    focusMainWindow();
    close();
}

// Returns true to keep the window open; m_inClose makes any close started meanwhile be ignored.
bool frmSchedule::Form_QueryUnload()
{
    m_inClose = true;
    // The position is saved only for a normal window, and before the question is asked.
    if (!isMinimized() && !isMaximized()) {
        SettingsSection *settings = m_main.Settings();
        if (const std::optional<placement::TopLeft> position = placement::savedPosition(*this); settings && position) {
            settings->write(QStringLiteral("ScheduleTop"), QString::number(position->top));
            settings->write(QStringLiteral("ScheduleLeft"), QString::number(position->left));
        }
    }
    bool cancel = false;
    // A close by the system asks nothing: the edits are dropped.
    if (m_changed && !m_state.CloseBySystem) {
        const QString question = QStringLiteral("You have made changes, do you want to save your changes first?");
        const QString title = QStringLiteral("Save Schedule Changes");
        if (m_state.AppQuitting) {
            // The program is closing: the window always closes, so that shutdown never waits on it.
            if (ask(QMessageBox::Information, title, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
                save();
        } else {
            const QMessageBox::StandardButton answer =
                ask(QMessageBox::Information, title, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            if (answer == QMessageBox::Yes) {
                save();
                // A failed save keeps the window open.
                cancel = m_saveFailed;
            } else if (answer != QMessageBox::No) {
                cancel = true;
            }
        }
    }
    // A window that stays sets the main window's schedule check to 1; one that closes, always so
    // while quitting, has the main window reload the schedule and clear the check.
    if (cancel && !m_state.AppQuitting) {
        m_main.setChkSchedule(1);
    } else {
        m_main.ReloadSchedule();
        m_main.setChkSchedule(0);
    }
    m_inClose = false;
    return cancel;
}

void frmSchedule::closeEvent(QCloseEvent *event)
{
    // A close requested while Form_QueryUnload runs is ignored.
    if (m_inClose) {
        event->ignore();
        return;
    }
    if (Form_QueryUnload()) {
        event->ignore();
        return;
    }
    // Marks the window closed before it is accepted.
    m_closed = true;
    event->accept();
}

// m_messageBox, when set, answers in place of a modal box; otherwise the box's exec result is
// taken as the button pressed.
QMessageBox::StandardButton frmSchedule::ask(QMessageBox::Icon icon, const QString &title, const QString &text,
                                             QMessageBox::StandardButtons buttons)
{
    if (m_messageBox)
        return m_messageBox(icon, title, text, buttons);
    QMessageBox box(icon, title, text, buttons, this);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void frmSchedule::focusMainWindow()
{
    // Fails quietly while the main window is hidden in the tray.
    if (QWidget *main = m_main.window(); main && main->isVisible()) {
        main->activateWindow();
        main->setFocus();
    }
}

} // namespace solvenar
