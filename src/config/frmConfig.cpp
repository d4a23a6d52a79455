/*
 * Gives the configuration dialog for recording: device, save folder, filename template, file
 * format and its encoder settings, automatic gain control, song lengths, song-change delay and
 * taskbar display. The constructor builds the widgets, then connects their signals, then runs
 * Form_Load, which copies the main window's current values into them and finally clears mbChanged.
 * Handlers set mbChanged. Save checks the lengths, passes every value to MainWindow and writes
 * them to its settings section. A format choice or a reset of the encoder defaults reaches
 * MainWindow at once through applyFormat or the setters. Every close passes through closeEvent and
 * Form_QueryUnload, which ask about unsaved changes only on a user close. Nested modal boxes are
 * guarded, because the dialog may be destroyed while they run.
 */
#include "config/frmConfig.h"

#include "config/ConfigChoices.h"
#include "config/Conversions.h"
#include "config/EncoderDialogs.h"
#include "config/GuardedDialog.h"
#include "config/MainWindow.h"
#include "config/UpDown.h"
#include "config/frmFilenameFormatSelect.h"
#include "config/modBrowseDirectory.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPlacement.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <tuple>

namespace solvenar {

using namespace configchoices;

namespace {

// The placeholder legend. Where it wraps, it wraps between two pairs: each name stays with its code.
QString legend()
{
    QString text = QStringLiteral("Artist: %a   Song: %s   Channel: %c   Station: %t   Genre: %g   Datestamp: %d  "
                                  "Counter: %n");
    // Each ": %" becomes a colon followed by a no-break space, so the only break points left are
    // the plain space runs between the pairs.
    text.replace(QStringLiteral(": %"), QStringLiteral(":\u00A0%"));
    return text;
}

// The default alignment suits the right-aligned caption column of the grid.
QLabel *caption(QWidget *parent, const QString &text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(align);
    return label;
}

// Returns the same pointer, so a widget can be created, named and given its tip in one expression.
// An empty tip leaves the tooltip untouched.
template <typename W>
W *named(W *widget, const char *name, const QString &tip = QString())
{
    widget->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        widget->setToolTip(tip);
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *b = named(new QPushButton(text, parent), name, tip);
    // Turning off auto-default keeps a focused button from becoming the one that Enter would
    // press.
    b->setAutoDefault(false);
    return b;
}

QFrame *separator(QWidget *parent, const char *name)
{
    auto *line = named(new QFrame(parent), name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void fill(QComboBox *list, const QList<Item> &items)
{
    // Filling selects nothing: the value to show is selected afterwards, through the list's handler.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const Item &item : items)
        list->addItem(item.text, item.number);
    // Adding the first item makes it current; -1 undoes that, and the blocker keeps either change
    // from marking the dialog as changed.
    list->setCurrentIndex(-1);
}

void selectNumber(QComboBox *list, int number)
{
    // A number that no item carries gives -1, which leaves the list with nothing selected.
    list->setCurrentIndex(list->findData(number));
}

std::optional<int> selectedNumber(const QComboBox *list)
{
    // Nothing selected gives nullopt, so callers can keep the value already in force.
    if (list->currentIndex() < 0)
        return std::nullopt;
    return list->currentData().toInt();
}

// Typing into a gain-control box never makes its text longer than the limit, while what the program
// puts in shows whole (a length limit of the box itself would cut it) and can still be edited.
class TypingLimit final : public QObject
{
public:
    // Parented to its box, the filter is deleted with it.
    TypingLimit(int limit, QLineEdit &box) : QObject(&box), m_limit(limit), m_box(box)
    {
        box.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses on the watched box are judged; returning false lets every other event
        // through.
        if (watched != &m_box || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        // A paste shortcut adds the clipboard's text, while any other key adds the text it types.
        const QString added = key->matches(QKeySequence::Paste) ? QGuiApplication::clipboard()->text() : key->text();
        // Keys with no printable text, such as Backspace, arrows or Delete, always pass, so text
        // can be shortened.
        if (added.isEmpty() || !added.front().isPrint())
            return false;
        const qsizetype before = m_box.text().size();
        const qsizetype after = before - m_box.selectedText().size() + added.size();
        // Example with limit 3: typing "0" into "-40" gives 4 > 3 and is swallowed. In "-100" set
        // by the program, replacing a selected "1" with "2" gives 4, which is not above the length
        // before, so it passes.
        return after > m_limit && after > before;
    }

private:
    int m_limit;
    QLineEdit &m_box;
};

QString boolText(bool value)
{
    return conversions::fromBoolean(value);
}

// A message box over the dialog; NoButton when the dialog, and the box with it, was destroyed while
// the box was open (the program closing its windows).
QMessageBox::StandardButton showBox(QWidget *owner, QMessageBox::Icon icon, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons)
{
    const GuardedDialog<QMessageBox> box(new QMessageBox(icon, title, text, buttons, owner));
    box->exec();
    // gone() is checked first, so a destroyed box is never touched; otherwise the clicked button
    // maps back to its standard button.
    return box.gone() ? QMessageBox::NoButton : box->standardButton(box->clickedButton());
}

} // namespace

frmConfig::frmConfig(MainWindow &main, QWidget *parent)
    : QDialog(parent), m_main(main)
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Solvenar Configuration"));
    // Signals are connected before Form_Load, so loading fires the change handlers; Form_Load
    // clears mbChanged at its end for that reason.
    createControls();
    connectControls();
    Form_Load();
    // The main window is told only after the controls hold their loaded values.
    m_main.windowLoaded(objectName(), this);
}

void frmConfig::createControls()
{
    cboDevice = named(new QComboBox(this), "cboDevice",
                      QStringLiteral("Select device to record XM PCR audio from (usually your sound card)"));
    txtFileDir = named(new QLineEdit(this), "txtFileDir");
    cmdBrowse = button(this, "cmdBrowse", QStringLiteral("&Browse"),
                       QStringLiteral("Click to select folder files are saved into"));
    txtFilenameFormat = named(new QLineEdit(this), "txtFilenameFormat",
                              QStringLiteral("Format to use when writing filenames of recorded files"));
    cmdFilenameFormat = button(this, "cmdFilenameFormat", QStringLiteral("&Select"),
                               QStringLiteral("Click for preset filename formats"));
    lblFileExplanation = named(
        caption(this,
                legend(),
                Qt::AlignCenter),
        "lblFileExplanation");
    lblFileExplanation->setWordWrap(true);
    chkDuplicates = named(new QCheckBox(QStringLiteral("Save duplicate files"), this), "chkDuplicates",
                          QStringLiteral("When checked, duplicate songs will be renamed so as to avoid conflict. "
                                         "When unchecked, duplicate songs will not be saved. "));
    cboFileFormat = named(new QComboBox(this), "cboFileFormat",
                          QStringLiteral("Select raw, uncompressed WAV files or encoded MP3 files"));
    lblFormatSpecifications = named(caption(this, QString(), Qt::AlignLeft | Qt::AlignTop), "lblFormatSpecifications");
    lblFormatSpecifications->setWordWrap(true);
    lblFormatSpecifications->setTextFormat(Qt::PlainText);
    // Two lines of the description, as the encoder words it.
    lblFormatSpecifications->setMinimumHeight(2 * fontMetrics().lineSpacing());
    cmdChangeFormatSpecs = button(this, "cmdChangeFormatSpecs", QStringLiteral("Change Format Specifications"), {});
    chkAGCEnabled = named(new QCheckBox(QStringLiteral("Enabled"), this), "chkAGCEnabled",
                          QStringLiteral("Click to enable or disable the automatic gain control"));

    const auto levelBox = [this](const char *name, const QString &tip) {
        auto *box = named(new QLineEdit(this), name, tip);
        // Three characters hold every value of the up-downs' ranges, such as -90 or 200.
        new TypingLimit(3, *box);
        // The width fits "-000" in the dialog's font plus a 14-pixel margin.
        box->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("-000")) + 14);
        return box;
    };
    lblAGCLowLevel = named(caption(this, QStringLiteral("Low Level:")), "lblAGCLowLevel");
    txtAGCLowLevel = levelBox("txtAGCLowLevel",
                              QStringLiteral("Lowest allowable value, in db. Range from 0 to -92 db. Default is -40 db."));
    udAGCLowLevel = named(new UpDown(*txtAGCLowLevel, -90, 0, this), "udAGCLowLevel");
    lblAGCHighLevel = named(caption(this, QStringLiteral("High Level:")), "lblAGCHighLevel");
    txtAGCHighLevel = levelBox(
        "txtAGCHighLevel", QStringLiteral("Maximum allowable value, in db. Range from 0 to -92 db. Default is -10 db."));
    udAGCHighLevel = named(new UpDown(*txtAGCHighLevel, -90, 0, this), "udAGCHighLevel");
    lblAGCAttackTime = named(caption(this, QStringLiteral("AttackTime:")), "lblAGCAttackTime");
    txtAGCAttackTime = levelBox("txtAGCAttackTime",
                                QStringLiteral("The amount of time in ms to change levels 20 db (from 50 to 200 ms)"));
    udAGCAttackTime = named(new UpDown(*txtAGCAttackTime, 50, 200, this), "udAGCAttackTime");

    cboMinLength = named(new QComboBox(this), "cboMinLength", QStringLiteral("Do not record any songs shorter than this"));
    cboMaxLength = named(new QComboBox(this), "cboMaxLength", QStringLiteral("Do not record any songs longer than this"));
    cboSongDelay = named(new QComboBox(this), "cboSongDelay",
                         QStringLiteral("Wait this many milliseconds after song changes before stopping recording "
                                        "(recommended=600)"));
    chkTaskBarMinimized = named(
        new QCheckBox(QStringLiteral("Show when minimized"), this), "chkTaskBarMinimized",
        QStringLiteral("When checked, Solvenar will show in the taskbar when minimized. When unchecked, Solvenar will "
                       "show only as an icon in the task tray (near the clock)."));
    cmdDefault = button(this, "cmdDefault", QStringLiteral("&Default Settings"),
                        QStringLiteral("Return all values to default settings"));
    cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel without saving changes"));
    cmdSave = button(this, "cmdSave", QStringLiteral("&Save"), QStringLiteral("Save changes and exit"));

    // Caption labels in one right-aligned column, the controls beside them; separators part the file,
    // format, gain-control and length sections.
    auto *grid = new QGridLayout;
    // Only the control column grows; captions keep their width.
    grid->setColumnStretch(1, 1);
    int row = 0;
    // A box with its button fills the row; a list or check box keeps its own width.
    const auto line = [&](const QString &text, QWidget *first, QWidget *second = nullptr, bool fill = true) {
        grid->addWidget(caption(this, text), row, 0);
        auto *cells = new QHBoxLayout;
        cells->addWidget(first);
        if (second)
            cells->addWidget(second);
        // A lone widget, or a pair with fill false (the delay list with its unit caption), is
        // pushed left by a stretch. A box with its button takes the whole row.
        if (!second || !fill)
            cells->addStretch(1);
        grid->addLayout(cells, row++, 1);
    };
    line(QStringLiteral("Recording Device:"), cboDevice);
    line(QStringLiteral("File Save Folder:"), txtFileDir, cmdBrowse);
    line(QStringLiteral("Filename Format:"), txtFilenameFormat, cmdFilenameFormat);
    grid->addWidget(lblFileExplanation, row++, 1);
    line(QStringLiteral("Duplicate Files:"), chkDuplicates);
    // Separators span both columns.
    grid->addWidget(separator(this, "Line1"), row++, 0, 1, 2);
    line(QStringLiteral("File Format:"), cboFileFormat);
    grid->addWidget(caption(this, QStringLiteral("Format Specifications:"), Qt::AlignRight | Qt::AlignTop), row, 0);
    grid->addWidget(lblFormatSpecifications, row++, 1);
    // The empty caption keeps the button in the control column.
    line(QString(), cmdChangeFormatSpecs);
    grid->addWidget(separator(this, "Line2"), row++, 0, 1, 2);
    line(QStringLiteral("Automatic Gain Control:"), chkAGCEnabled);
    auto *levels = new QGridLayout;
    const std::array<std::tuple<QLabel *, QLineEdit *, UpDown *>, 3> agc{{
        {lblAGCLowLevel, txtAGCLowLevel, udAGCLowLevel},
        {lblAGCHighLevel, txtAGCHighLevel, udAGCHighLevel},
        {lblAGCAttackTime, txtAGCAttackTime, udAGCAttackTime},
    }};
    for (int i = 0; i < 3; ++i) {
        const auto &[label, box, ud] = agc[static_cast<size_t>(i)];
        levels->addWidget(label, i, 0);
        levels->addWidget(box, i, 1);
        levels->addWidget(ud, i, 2);
    }
    // The stretch in an empty fourth column keeps the label, box and arrows packed to the left.
    levels->setColumnStretch(3, 1);
    levels->setHorizontalSpacing(2);
    grid->addLayout(levels, row++, 1);
    grid->addWidget(separator(this, "Line3"), row++, 0, 1, 2);
    line(QStringLiteral("Minimum Song Length:"), cboMinLength);
    line(QStringLiteral("Maximum Song Length:"), cboMaxLength);
    line(QStringLiteral("Song Change Delay:"), cboSongDelay,
         caption(this, QStringLiteral("ms   (1000 ms = 1 second)"), Qt::AlignLeft | Qt::AlignVCenter), false);
    line(QStringLiteral("Show in Taskbar:"), chkTaskBarMinimized);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdDefault);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdSave);

    auto *page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addSpacing(fontMetrics().height() / 2);
    page->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // The template box holds the longest ready-made template whole.
    const int templateWidth =
        fontMetrics().horizontalAdvance(QString::fromUtf8(frmFilenameFormatSelect::rows()[6].format)) * 3 / 2 + 12;
    txtFilenameFormat->setMinimumWidth(templateWidth);
    txtFileDir->setMinimumWidth(templateWidth);
    // The placeholder legend wraps under the template box; its height follows from its width.
    const int legendWidth = templateWidth + cmdFilenameFormat->sizeHint().width();
    lblFileExplanation->setFixedWidth(legendWidth);
    // heightForWidth gives the wrapped height at that width, so the label reserves every line it
    // needs.
    lblFileExplanation->setMinimumHeight(lblFileExplanation->heightForWidth(legendWidth));
}

void frmConfig::connectControls()
{
    // These lists mark a change on any index change, including the ones made during loading.
    for (QComboBox *list : {cboDevice, cboMinLength, cboMaxLength, cboSongDelay})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { mbChanged = true; });
    connect(cboFileFormat, &QComboBox::currentIndexChanged, this, &frmConfig::cboFileFormat_Click);
    connect(chkDuplicates, &QCheckBox::toggled, this, [this] {
        // mbLoading only guards this box; the other marks set while loading are cleared when
        // Form_Load ends.
        if (!mbLoading)
            mbChanged = true;
    });
    connect(chkAGCEnabled, &QCheckBox::toggled, this, &frmConfig::chkAGCEnabled_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmConfig::cmdBrowse_Click);
    connect(cmdFilenameFormat, &QPushButton::clicked, this, &frmConfig::cmdFilenameFormat_Click);
    connect(cmdChangeFormatSpecs, &QPushButton::clicked, this, &frmConfig::cmdChangeFormatSpecs_Click);
    connect(cmdDefault, &QPushButton::clicked, this, &frmConfig::cmdDefault_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        if (!Save())
            return;
        // m_saved is set before closing, so closeEvent reports Accepted. A failed save leaves the
        // dialog open.
        m_saved = true;
        closeByCode();
    });
    // Cancel writes nothing to the settings; closing by code skips the save question.
    connect(cmdCancel, &QPushButton::clicked, this, &frmConfig::closeByCode);
}

void frmConfig::Form_Load()
{
    mbLoading = true;

    if (SettingsSection *settings = m_main.Settings()) {
        const std::optional<QString> top = settings->value(QStringLiteral("ConfigTop"));
        const std::optional<QString> left = settings->value(QStringLiteral("ConfigLeft"));
        const std::optional<int> topTwips = top ? conversions::toLong(*top) : std::nullopt;
        const std::optional<int> leftTwips = left ? conversions::toLong(*left) : std::nullopt;
        // Without a stored position the dialog opens centred over the main window.
        if (topTwips || leftTwips)
            placement::restorePosition(*this, topTwips.value_or(placement::pixelsToTwips(y())),
                                       leftTwips.value_or(placement::pixelsToTwips(x())));
    }

    fill(cboMinLength, minLengthItems());
    // Each list is filled first with signals blocked, then selected unblocked; an unknown stored
    // number leaves it blank.
    selectNumber(cboMinLength, m_main.MinSongLength());
    fill(cboMaxLength, maxLengthItems());
    selectNumber(cboMaxLength, m_main.MaxSongLength());
    fill(cboSongDelay, songDelayItems());
    selectNumber(cboSongDelay, m_main.SongDelay());

    txtFileDir->setText(m_main.FileDir());
    txtFilenameFormat->setText(m_main.FilenameFormat());

    {
        // Blocked, so adding the items does not call cboFileFormat_Click before the stored format
        // is chosen.
        const QSignalBlocker quiet(cboFileFormat);
        cboFileFormat->addItems(fileFormats());
        cboFileFormat->setCurrentIndex(-1);
    }
    // MatchFixedString compares case-insensitively, so "mp3" selects "MP3". This selection runs
    // cboFileFormat_Click, which passes the format to the main window. A format not in the list
    // leaves the index at -1, so no signal fires.
    cboFileFormat->setCurrentIndex(cboFileFormat->findText(m_main.FileFormat(), Qt::MatchFixedString));

    chkAGCEnabled->setChecked(m_main.AGCEnabled());
    chkAGCEnabled_Click(); // the details follow the box also when it was already in that state
    txtAGCLowLevel->setText(QString::number(m_main.AGCLowLevel()));
    txtAGCHighLevel->setText(QString::number(m_main.AGCHighLevel()));
    txtAGCAttackTime->setText(QString::number(m_main.AGCAttackTime()));

    chkDuplicates->setChecked(m_main.SaveDuplicates());
    chkTaskBarMinimized->setChecked(m_main.TaskBarMinimized());

    fill(cboDevice, parseDevices(m_main.Devices()));

    // The same refresh-then-describe pair is used by applyFormat and cmdDefault_Click.
    m_main.SetFileSpecs(-1);
    lblFormatSpecifications->setText(m_main.FileFormatString());

    // Selected after filling, so a device the list lacks leaves it blank and Save keeps the device
    // in force.
    selectNumber(cboDevice, m_main.InputDevice());

    mbLoading = false;
    // Cleared last, which discards the changes marked by the handlers that ran during loading.
    mbChanged = false;
}

bool frmConfig::Save()
{
    const std::optional<int> minimum = selectedNumber(cboMinLength);
    const std::optional<int> maximum = selectedNumber(cboMaxLength);
    if (!lengthsAcceptable(minimum, maximum)) {
        // Nothing may be touched after the box: the dialog may be gone by then.
        showBox(this, QMessageBox::Warning, QStringLiteral("Song length error"),
                QStringLiteral("Minimum song length must be less than maximum song length"), QMessageBox::Ok);
        return false;
    }

    // The cleaned template goes back into the box, so the box and the stored value agree.
    txtFilenameFormat->setText(cleanFilenameFormat(txtFilenameFormat->text()));

    m_main.setMinSongLength(*minimum);
    m_main.setMaxSongLength(*maximum);
    // No delay selected stores 0.
    m_main.setSongDelay(selectedNumber(cboSongDelay).value_or(0));
    // A blank box keeps the folder in force: an empty folder would mean the root of the file system.
    if (!txtFileDir->text().trimmed().isEmpty())
        m_main.setFileDir(txtFileDir->text());
    // Without a format chosen the one in force stays; an empty format would record nothing.
    if (cboFileFormat->currentIndex() >= 0)
        m_main.setFileFormat(cboFileFormat->currentText());
    m_main.setFilenameFormat(txtFilenameFormat->text());
    m_main.setAGCEnabled(chkAGCEnabled->isChecked());
    // A box that holds no number leaves its level as it was.
    if (const auto v = conversions::toInteger(txtAGCHighLevel->text()))
        m_main.setAGCHighLevel(*v);
    if (const auto v = conversions::toInteger(txtAGCLowLevel->text()))
        m_main.setAGCLowLevel(*v);
    if (const auto v = conversions::toInteger(txtAGCAttackTime->text()))
        m_main.setAGCAttackTime(*v);
    m_main.setSaveDuplicates(chkDuplicates->isChecked());
    // No device selected leaves the main window's device unchanged.
    if (const auto device = selectedNumber(cboDevice))
        m_main.setInputDevice(*device);
    m_main.setTaskBarMinimized(chkTaskBarMinimized->isChecked());

    // The values are read back from the main window, so the store gets what the setters kept.
    // Without a section, the values reach only the main window.
    if (SettingsSection *s = m_main.Settings()) {
        const auto number = [](int v) { return QString::number(v); };
        s->write(QStringLiteral("MinSongLength"), number(m_main.MinSongLength()));
        s->write(QStringLiteral("MaxSongLength"), number(m_main.MaxSongLength()));
        s->write(QStringLiteral("SongDelay"), number(m_main.SongDelay()));
        s->write(QStringLiteral("FileDir"), m_main.FileDir());
        s->write(QStringLiteral("FilenameFormat"), m_main.FilenameFormat());
        s->write(QStringLiteral("FileFormat"), m_main.FileFormat());
        s->write(QStringLiteral("AGCEnabled"), boolText(m_main.AGCEnabled()));
        s->write(QStringLiteral("AGCLowLevel"), number(m_main.AGCLowLevel()));
        s->write(QStringLiteral("AGCHighLevel"), number(m_main.AGCHighLevel()));
        s->write(QStringLiteral("AGCAttackTime"), number(m_main.AGCAttackTime()));
        s->write(QStringLiteral("InputDevice"), number(m_main.InputDevice()));
        s->write(QStringLiteral("SaveDuplicates"), boolText(m_main.SaveDuplicates()));
        s->write(QStringLiteral("TaskBarMinimized"), boolText(m_main.TaskBarMinimized()));
    }
    // A later close then does not ask to save.
    mbChanged = false;
    return true;
}

void frmConfig::applyFormat(const QString &format)
{
    // A different format stops a running recording; the idle capture slot takes the new settings.
    if (!format.isEmpty())
        m_main.setFileFormat(format);
    // The description is refreshed even for an empty format.
    m_main.SetFileSpecs(-1);
    lblFormatSpecifications->setText(m_main.FileFormatString());
}

void frmConfig::cboFileFormat_Click()
{
    mbChanged = true;
    // This runs on any index change of the format list, including one made by cmdDefault_Click or
    // during loading.
    applyFormat(cboFileFormat->currentText());
}

void frmConfig::cmdChangeFormatSpecs_Click()
{
    const QString format = cboFileFormat->currentText();
    const QPointer<frmConfig> self(this);
    if (!format.isEmpty())
        ShowEncoderDialog(format, m_main, this);
    // The program may have closed this dialog while the encoder dialog was open.
    if (!self)
        return;
    // The format list is read again after the nested dialog rather than reusing the text taken
    // before it.
    applyFormat(cboFileFormat->currentText());
}

void frmConfig::cmdBrowse_Click()
{
    // Marked as changed even if the user then cancels the folder picker.
    mbChanged = true;
    const QPointer<frmConfig> self(this);
    const QString folder =
        modBrowseDirectory::BrowseForFolder(modBrowseDirectory::FixPath(txtFileDir->text()), this);
    // An empty result (picker cancelled) leaves the box as it was.
    if (self && !folder.isEmpty())
        txtFileDir->setText(folder);
}

void frmConfig::cmdFilenameFormat_Click()
{
    const GuardedDialog<frmFilenameFormatSelect> picker(
        new frmFilenameFormatSelect(*txtFilenameFormat, m_main.Settings(), this));
    picker->exec();
    if (picker.gone())
        return;
    // Focus goes back to the template box once the picker closes, unless the dialog went with it.
    activateWindow();
    txtFilenameFormat->setFocus();
}

void frmConfig::chkAGCEnabled_Click()
{
    // Form_Load calls this directly as well as through the toggle signal; the captions and arrows
    // follow the check box.
    const bool on = chkAGCEnabled->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{lblAGCLowLevel, lblAGCHighLevel, lblAGCAttackTime,
                                                        udAGCLowLevel, udAGCHighLevel, udAGCAttackTime})
        w->setEnabled(on);
}

void frmConfig::cmdDefault_Click()
{
    // findText compares exactly and case-sensitively; text that no item shows leaves the list
    // blank.
    const auto select = [](QComboBox *list, const QString &text) { list->setCurrentIndex(list->findText(text)); };
    select(cboMinLength, QStringLiteral("45 Sec"));
    select(cboMaxLength, QStringLiteral("Unlimited"));
    select(cboSongDelay, QStringLiteral("600"));
    select(cboFileFormat, QStringLiteral("MP3"));
    txtFilenameFormat->setText(defaultFilenameFormat());
    chkDuplicates->setChecked(true);
    chkTaskBarMinimized->setChecked(true);

    // The encoder defaults reach the main window at once, not only on Save. The device, folder and
    // gain settings are left as they are.
    m_main.setG726Format(G726Options::defaultSettings());
    m_main.setMP3Format(MP3Options::defaultSettings());
    m_main.setOggFormat(OggOptions::defaultSettings());
    m_main.setRAWFormat(RAWOptions::defaultSettings());
    m_main.setVOXFormat(VOXOptions::defaultSettings());
    m_main.setWAVFormat(WAVOptions::defaultSettings());

    m_main.SetFileSpecs(-1);
    // The reset records change the description even when the format stayed.
    lblFormatSpecifications->setText(m_main.FileFormatString());
    mbChanged = true;
}

void frmConfig::reject()
{
    // Escape and the title-bar route through the Cancel button only while it can be clicked;
    // otherwise nothing happens.
    if (cmdCancel->isVisible() && cmdCancel->isEnabled())
        cmdCancel->click();
}

void frmConfig::closeByCode()
{
    // The main window is focused first, then the close is marked as coming from code, so no save
    // question is asked.
    focusMainWindow();
    closeMarked(m_closingByCode);
}

void frmConfig::closeAsUser()
{
    // A close started by code on the user's behalf still gets the save question, although the
    // event is not spontaneous.
    closeMarked(m_closingAsUser);
}

void frmConfig::closeMarked(bool &mark)
{
    // The mark stays set throughout close(), where closeEvent reads it. It is cleared only while
    // the dialog still exists, because it is a member of this dialog.
    mark = true;
    const QPointer<frmConfig> self(this);
    close();
    // A dialog that deletes itself on close may be gone by now.
    if (self)
        mark = false;
}

void frmConfig::focusMainWindow()
{
    // Fails quietly while the main window is hidden in the tray.
    if (QWidget *main = m_main.window(); main && main->isVisible())
        main->activateWindow();
}

void frmConfig::savePosition()
{
    SettingsSection *s = m_main.Settings();
    // A minimized or maximized window is not saved as the normal position.
    if (!s || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    const std::optional<placement::TopLeft> position = placement::savedPosition(*this);
    if (!position)
        return;
    s->write(QStringLiteral("ConfigTop"), QString::number(position->top));
    s->write(QStringLiteral("ConfigLeft"), QString::number(position->left));
}

// A true return cancels the close.
bool frmConfig::Form_QueryUnload(bool fromUser)
{
    // The position is saved on every close attempt, including one the user then cancels.
    savePosition();
    // A close by code, one not from the user, or one with no unsaved edits closes without asking.
    // "No" closes and drops the edits.
    if (!fromUser || m_closingByCode || !mbChanged)
        return false;
    const QMessageBox::StandardButton answer =
        showBox(this, QMessageBox::Question, QStringLiteral("Save Configuration Changes"),
                QStringLiteral("You have made changes, do you want to save your changes first?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // NoButton: the dialog went while the question was open, and nothing of it may be touched.
    if (answer == QMessageBox::Cancel || answer == QMessageBox::NoButton)
        return true;
    // A save that the length check stops keeps the dialog open with the user's edits.
    if (answer == QMessageBox::Yes && !Save())
        return true;
    return false;
}

void frmConfig::closeEvent(QCloseEvent *event)
{
    // spontaneous() is true for a close from the window system, such as the title-bar button.
    if (Form_QueryUnload(event->spontaneous() || m_closingAsUser)) {
        event->ignore();
        return;
    }
    event->accept();
    // The result is Accepted only after a successful Save button; any other close reports
    // Rejected.
    setResult(m_saved ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace solvenar
