/*
 * A modal picker that sets the schedule editor's start date. A calendar chooses a one-off date,
 * while seven weekday buttons and an every-day button choose recurrences, returned as the January
 * 1967 reference dates. Any choice is handed to the editor through setSelDate and ChoiceMade, and
 * then the dialog closes. Its position is restored from and saved to the main window's settings
 * section, with the save in done() so that every way of closing keeps it.
 */
#include "schedule/frmDateSelect.h"

#include "channels/WindowPosition.h"
#include "config/MainWindow.h"
#include "platform/Clock.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPlacement.h"
#include "recorder/ScheduleFormat.h"
#include "schedule/frmSchedule.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace solvenar {

namespace {

// Index 0 is Sunday through 6 Saturday, the same order as the reference days January 1 to 7, 1967.
const char *const DayCaptions[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

QPushButton *makeButton(QWidget *parent, const QString &caption, const QString &tip, int widthTwips)
{
    auto *button = new QPushButton(caption, parent);
    button->setToolTip(tip);
    button->setMinimumWidth(placement::twipsToPixels(widthTwips));
    // Without this, a push button in a dialog becomes the default when it gets focus, and Enter
    // would press it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmDateSelect::frmDateSelect(frmSchedule &editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_editor(editor)
{
    setObjectName(QStringLiteral("frmDateSelect"));
    setWindowTitle(QStringLiteral("Solvenar Date Select"));
    setModal(true);

    auto *frmCalendar = new QFrame(this);
    frmCalendar->setFrameShape(QFrame::StyledPanel);
    cmdMonthDown = makeButton(frmCalendar, QStringLiteral("<"), QString(), 555);
    cmdMonthUp = makeButton(frmCalendar, QStringLiteral(">"), QString(), 555);
    m_month = new QLabel(frmCalendar);
    m_month->setAlignment(Qt::AlignCenter);
    cldDateSelect = new QCalendarWidget(frmCalendar);
    // The calendar's own navigation bar is replaced by the < and > buttons and the month label.
    // Names come from the C locale and weeks start on Sunday, like the reference week.
    cldDateSelect->setNavigationBarVisible(false);
    cldDateSelect->setLocale(QLocale::c());
    cldDateSelect->setFirstDayOfWeek(Qt::Sunday);
    cldDateSelect->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cldDateSelect->setMinimumSize(placement::twipsToPixels(4455), placement::twipsToPixels(3195));
    auto *months = new QHBoxLayout;
    months->addWidget(cmdMonthDown);
    months->addWidget(m_month, 1);
    months->addWidget(cmdMonthUp);
    auto *frameLayout = new QVBoxLayout(frmCalendar);
    frameLayout->addLayout(months);
    frameLayout->addWidget(cldDateSelect);

    auto *label = new QLabel(QStringLiteral("Record every:"), this);
    auto *days = new QHBoxLayout;
    const QLocale c = QLocale::c();
    for (int k = 0; k < 7; ++k) {
        // QLocale counts Monday 1 to Sunday 7, so index 0 asks for day 7 to name Sunday in the
        // tooltip.
        const QString name = c.dayName(k == 0 ? 7 : k, QLocale::LongFormat);
        cmdDay[size_t(k)] = makeButton(this, QString::fromLatin1(DayCaptions[k]),
                                       QStringLiteral("Click to cause this schedule to record every ") + name, 555);
        days->addWidget(cmdDay[size_t(k)]);
        connect(cmdDay[size_t(k)], &QPushButton::clicked, this, [this, k] { cmdDay_Click(k); });
    }
    days->addStretch();
    cmdEveryDay = makeButton(this, QStringLiteral("Record Every Day"),
                             QStringLiteral("Click to cause this schedule to record daily"), 1695);
    auto *everyDay = new QHBoxLayout;
    everyDay->addWidget(cmdEveryDay);
    everyDay->addStretch();

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(frmCalendar);
    outer->addWidget(label);
    outer->addLayout(days);
    outer->addLayout(everyDay);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdMonthDown, &QPushButton::clicked, this, &frmDateSelect::cmdMonthDown_Click);
    connect(cmdMonthUp, &QPushButton::clicked, this, &frmDateSelect::cmdMonthUp_Click);
    connect(cmdEveryDay, &QPushButton::clicked, this, &frmDateSelect::cmdEveryDay_Click);
    connect(cldDateSelect, &QCalendarWidget::clicked, this, &frmDateSelect::cldDateSelect_Click);
    // activated covers a double-click or Enter on a date, so both take the same path as a single
    // click.
    connect(cldDateSelect, &QCalendarWidget::activated, this, &frmDateSelect::cldDateSelect_Click);
    // showMonth moves the page back to the selected date's month, so the page and label follow the
    // selection.
    connect(cldDateSelect, &QCalendarWidget::currentPageChanged, this, &frmDateSelect::showMonth);

    // Each key on its own: one that is missing or holds no number leaves that coordinate as it is.
    // With neither stored the picker opens centred over the schedule editor, as a dialog does.
    const SettingsSection *settings = m_editor.mainWindow().Settings();
    const QString topKey = QStringLiteral("DateSelectTop");
    const QString leftKey = QStringLiteral("DateSelectLeft");
    if (settings && (settings->value(topKey) || settings->value(leftKey)))
        windowposition::restoreTopLeft(*this, settings, topKey, leftKey, nullptr);

    // A date in the past (a recurrence passes the current time) opens on today.
    const QDateTime now = schedule::naive(m_editor.clock().now());
    const QDateTime selected = m_editor.SelDate();
    cldDateSelect->setSelectedDate(selected < now ? now.date() : selected.date());
    showMonth();
}

frmDateSelect::~frmDateSelect() = default;

void frmDateSelect::showMonth()
{
    const QDate date = cldDateSelect->selectedDate();
    cldDateSelect->setCurrentPage(date.year(), date.month());
    // Shows the full English month name and four-digit year.
    m_month->setText(QLocale::c().toString(date, QStringLiteral("MMMM yyyy")));
}

void frmDateSelect::choose(const QDateTime &date)
{
    m_editor.setSelDate(date);
    // The editor is updated before accept(), which closes through done() and so saves the
    // position.
    m_editor.ChoiceMade();
    accept();
}

void frmDateSelect::cldDateSelect_Click()
{
    const QDateTime now = schedule::naive(m_editor.clock().now());
    // A future day starts at its midnight; today, whose midnight has passed, starts at the current
    // moment.
    const QDateTime day(cldDateSelect->selectedDate(), QTime(0, 0), Qt::UTC);
    choose(day < now ? now : day);
}

void frmDateSelect::cmdDay_Click(int index)
{
    // Index 0 to 6 maps to January 1 to 7, 1967. Example: Wed (index 3) gives January 4 00:00, a
    // weekly start.
    choose(schedule::at1967(index + 1));
}

void frmDateSelect::cmdEveryDay_Click()
{
    // January 15, 1967 00:00, the every-day reference day.
    choose(schedule::dailyDay());
}

// The day stays; a day the new month lacks becomes its last.
void frmDateSelect::cmdMonthDown_Click()
{
    // Example: one month back from March 31 gives February 28, or 29 in a leap year.
    cldDateSelect->setSelectedDate(cldDateSelect->selectedDate().addMonths(-1));
    showMonth();
}

void frmDateSelect::cmdMonthUp_Click()
{
    cldDateSelect->setSelectedDate(cldDateSelect->selectedDate().addMonths(1));
    showMonth();
}

void frmDateSelect::savePosition()
{
    // Nothing is written while minimized or maximized, so the last normal position stays stored.
    if (isMinimized() || isMaximized())
        return;
    SettingsSection *settings = m_editor.mainWindow().Settings();
    // Both coordinates are written only when the settings section exists and a position could be
    // taken; the write results are not checked.
    if (const std::optional<placement::TopLeft> position = placement::savedPosition(*this); settings && position) {
        settings->write(QStringLiteral("DateSelectTop"), QString::number(position->top));
        settings->write(QStringLiteral("DateSelectLeft"), QString::number(position->left));
    }
}

// Every way out (a choice, the close box, Esc) keeps the position.
void frmDateSelect::done(int result)
{
    // The position is saved before QDialog::done closes the window.
    savePosition();
    QDialog::done(result);
}

} // namespace solvenar
