/*
 * Builds and runs the grab/kill list editor: four columns, each with a sorted list, an edit box
 * and Clear, Delete and Add buttons, above a Save and Cancel row. The constructor builds the
 * controls, puts the window back at its stored top-left, reads the list file into the four lists
 * and then registers with the main window. Clicking an item copies it into its column's edit box.
 * Add either rewrites the selected item or inserts a new entry at its sorted place, and each edit
 * sets the unsaved-changes flag. Save writes every list in its shown order and has the main window
 * reload the restrictions. Closing with unsaved edits asks first, and m_closed lets any later
 * close event through without asking.
 */
#include "channels/frmRestrictList.h"

#include "channels/EditorControls.h"
#include "channels/ListOrder.h"
#include "channels/Questions.h"
#include "channels/RestrictionFile.h"
#include "channels/WindowPosition.h"
#include "config/MainWindow.h"
#include "platform/Paths.h"
#include "platform/WindowPlacement.h"
#include "receiver/AppState.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace solvenar {

namespace {

// Stands in for an empty entry. Add stores it when the edit box is empty, and a click on it puts
// empty text back into the edit box.
const QString Blank = QStringLiteral("{Blank}");

// Built once, on the first call, and shared by the window title and the failure message.
const QString &title()
{
    static const QString text = QStringLiteral("Solvenar Grab/Kill Lists");
    return text;
}

// An edit box takes at most TypedLength typed characters, yet a longer entry put there by the
// program stays whole: the limit never falls below the text the box holds.
void setEditText(QLineEdit *edit, const QString &text)
{
    // The limit is set before the text because setText cuts text longer than the limit. A
    // 40-character entry gets a limit of 40; empty text gets TypedLength (16).
    edit->setMaxLength(std::max<int>(frmRestrictList::TypedLength, static_cast<int>(text.size())));
    edit->setText(text);
}

constexpr int ListWidthTwips = 2235;
constexpr int ListHeightTwips = 3960;
constexpr int ColumnButtonWidthTwips = 675;

// Even indexes (0, 2) are the artist lists and odd ones (1, 3) the song lists, matching headings[i
// % 2].
bool isArtistColumn(int i)
{
    return i % 2 == 0;
}

} // namespace

// The lists must exist before loadFile fills them, so buildControls comes first. The main window
// hears of the editor only once its lists are filled.
frmRestrictList::frmRestrictList(AppState &state, MainWindow &main, QWidget *parent)
    : QWidget(parent, Qt::Window), m_state(state), m_main(main)
{
    setObjectName(QStringLiteral("frmRestrictList"));
    setWindowTitle(title());
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    restorePosition();
    loadFile();
    m_main.windowLoaded(objectName(), this);
}

frmRestrictList::~frmRestrictList()
{
    // Also reached when the widget is deleted without going through closeEvent.
    m_main.windowUnloaded(this);
}

void frmRestrictList::buildControls()
{
    static const char *const headings[] = {"In the Artist Name:", "In the Song Name:"};
    auto *grid = new QGridLayout;
    const int buttonWidth = editorcontrols::textButtonWidth(*this, {QStringLiteral("Clear"), QStringLiteral("Delete"), QStringLiteral("Add")}, ColumnButtonWidthTwips);

    QFont bold = font();
    bold.setBold(true);
    auto *only = new QLabel(QStringLiteral("Only record songs that contain:"), this);
    auto *never = new QLabel(QStringLiteral("Never record songs that contain:"), this);
    only->setFont(bold);
    never->setFont(bold);
    // Row 0 holds the two headings, each spanning three grid columns. Row 1 holds the four list
    // columns.
    grid->addWidget(only, 0, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(never, 0, 4, 1, 3, Qt::AlignHCenter);

    for (int i = 0; i < Restrictions::ListCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        const bool artist = isArtistColumn(i);
        const int column = i < 2 ? i * 2 : i * 2 + 1; // lists at 0, 2 | 5, 7; "Or" and the line between

        auto *column_ = new QVBoxLayout;
        column_->addWidget(new QLabel(QLatin1String(headings[i % 2]), this));

        m_lists[k] = new QListWidget(this);
        m_lists[k]->setObjectName(QStringLiteral("lstRestrict%1").arg(i));
        m_lists[k]->setToolTip(artist ? QStringLiteral("Click to select Artist name to edit or delete")
                                      : QStringLiteral("Click to select Song name to edit or delete"));
        m_lists[k]->setMinimumSize(placement::twipsToPixels(ListWidthTwips), placement::twipsToPixels(ListHeightTwips));
        m_lists[k]->setUniformItemSizes(true); // one line of text each: a big list lays out at once
        column_->addWidget(m_lists[k], 1);

        m_edits[k] = new QLineEdit(this);
        m_edits[k]->setObjectName(QStringLiteral("txtRestrict%1").arg(i));
        m_edits[k]->setToolTip(artist ? QStringLiteral("Edit Artist Name") : QStringLiteral("Edit Song Name"));
        setEditText(m_edits[k], QString());
        // Keeps the limit at the larger of TypedLength and the current length. A 40-character
        // loaded entry shortened by one character gets a limit of 39, so it can be trimmed but not
        // lengthened. Once it falls below 16 characters, typing up to 16 is allowed again. The
        // edit itself is the context object, so the connection ends with it.
        connect(m_edits[k], &QLineEdit::textChanged, m_edits[k], [edit = m_edits[k]](const QString &text) {
            edit->setMaxLength(std::max<int>(TypedLength, static_cast<int>(text.size())));
        });
        column_->addWidget(m_edits[k]);

        auto *buttons = new QHBoxLayout;
        // buttons is captured by reference, but the lambda is only called within this pass of the
        // loop. Each button's object name carries the list index; for example, the third list's
        // Add button is cmdAdd2.
        const auto button = [this, &buttons, buttonWidth](const char *name, int index, const QString &caption, const QString &tip) {
            auto *b = new QPushButton(caption, this);
            b->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(index));
            b->setToolTip(tip);
            b->setAutoDefault(false);
            b->setFixedWidth(buttonWidth);
            buttons->addWidget(b);
            return b;
        };
        m_clear[k] = button("cmdClear", i, QStringLiteral("Clear"), QStringLiteral("Click to clear the entire list"));
        m_delete[k] = button("cmdDelete", i, QStringLiteral("Delete"),
                             artist ? QStringLiteral("Click to delete this artist entry")
                                    : QStringLiteral("Click to delete this song entry"));
        m_add[k] = button("cmdAdd", i, QStringLiteral("Add"),
                          artist ? QStringLiteral("Click to add this artist entry")
                                 : QStringLiteral("Click to add this song entry"));
        column_->addLayout(buttons);
        grid->addLayout(column_, 1, column);

        // Both signals lead here. A click on an item that is already selected changes no
        // selection, so itemClicked copies it again, while keyboard moves only change the
        // selection. lstRestrictClick ignores the selection being cleared by Add and Delete.
        connect(m_lists[k], &QListWidget::itemClicked, this, [this, i] { lstRestrictClick(i); });
        connect(m_lists[k], &QListWidget::itemSelectionChanged, this, [this, i] { lstRestrictClick(i); });
        // Return in the edit box does the same as the Add button.
        connect(m_edits[k], &QLineEdit::returnPressed, this, [this, i] { cmdAddClick(i); });
        connect(m_add[k], &QPushButton::clicked, this, [this, i] { cmdAddClick(i); });
        connect(m_delete[k], &QPushButton::clicked, this, [this, i] { cmdDeleteClick(i); });
        connect(m_clear[k], &QPushButton::clicked, this, [this, i] { cmdClearClick(i); });
    }
    grid->addWidget(new QLabel(QStringLiteral("Or"), this), 1, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Or"), this), 1, 6, Qt::AlignCenter);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 0, 3, 2, 1);

    const editorcontrols::SaveCancelRow row =
        editorcontrols::makeSaveCancelRow(*this, QStringLiteral("Click to cancel changes and exit"), QStringLiteral("Click to save changes and exit"), 1155);
    m_cancel = row.cancel;
    m_save = row.save;
    connect(m_cancel, &QPushButton::clicked, this, &frmRestrictList::cmdCancelClick);
    connect(m_save, &QPushButton::clicked, this, &frmRestrictList::cmdSaveClick);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid, 1);
    outer->addLayout(row.layout);
}

void frmRestrictList::restorePosition()
{
    windowposition::restoreTopLeft(*this, m_main.Settings(), QStringLiteral("RestrictListTop"),
                                   QStringLiteral("RestrictListLeft"), m_main.window());
}

void frmRestrictList::savePosition()
{
    windowposition::saveTopLeft(*this, m_main.Settings(), QStringLiteral("RestrictListTop"),
                                QStringLiteral("RestrictListLeft"));
}

void frmRestrictList::loadFile()
{
    // The data folder is made first, and the file's path depends on the main window's MultiUnit
    // setting.
    paths::ensureDataFolder();
    m_restrictFile = Restrictions::ListFilePath(m_main.MultiUnit());
    const Restrictions::Lists lists = Restrictions::ReadFile(m_restrictFile, std::numeric_limits<int>::max());
    // Each list sorted once and shown in one step: a list of a hundred thousand entries opens at once.
    for (int i = 0; i < Restrictions::ListCount; ++i) {
        QListWidget *box = m_lists[static_cast<size_t>(i)];
        box->clear();
        // Each list is sorted by m_order and passed through ListOrder::withoutCaseRepeats before
        // all its items are added in one call.
        box->addItems(ListOrder::withoutCaseRepeats(m_order.sorted(lists[static_cast<size_t>(i)])));
    }
    // Filling the lists is not an edit, so the flag is cleared afterwards.
    m_changed = false;
}

// An item goes after the items that sort alike, so that the first of a run is the one that came first.
void frmRestrictList::insertSorted(int list, const QString &text)
{
    QListWidget *box = m_lists[static_cast<size_t>(list)];
    // Binary search for the first item that sorts after text. This only holds while the list is
    // already in m_order's order. For example, inserting "b" into [a, b, b, c] moves low past both
    // b's and lands at 3, before c.
    int low = 0;
    int high = box->count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (m_order.compare(box->item(middle)->text(), text) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    box->insertItem(low, text);
}

void frmRestrictList::addEntry(int list, const QString &text)
{
    // Indexes outside 0..ListCount-1 are ignored. Unlike Add, no duplicate check is made here.
    if (list >= 0 && list < Restrictions::ListCount)
        insertSorted(list, text);
}

QStringList frmRestrictList::items(int list) const
{
    QStringList out;
    // An out-of-range index gives an empty list. save writes the items in exactly this order.
    if (list < 0 || list >= Restrictions::ListCount)
        return out;
    const QListWidget *box = m_lists[static_cast<size_t>(list)];
    for (int row = 0; row < box->count(); ++row)
        out << box->item(row)->text();
    return out;
}

void frmRestrictList::lstRestrictClick(int i)
{
    QListWidget *list = m_lists[static_cast<size_t>(i)];
    QLineEdit *edit = m_edits[static_cast<size_t>(i)];
    const QListWidgetItem *item = list->currentItem();
    // Returns when nothing is current or the current item is not selected, as after Add or Delete
    // clear the selection.
    if (!item || !item->isSelected())
        return;
    setEditText(edit, item->text() == Blank ? QString() : item->text());
    edit->setFocus();
    // Puts the cursor after the last character without selecting any text.
    edit->end(false);
}

void frmRestrictList::cmdAddClick(int i)
{
    QListWidget *list = m_lists[static_cast<size_t>(i)];
    QLineEdit *edit = m_edits[static_cast<size_t>(i)];
    // Set on every press, even when the entry turns out to be present already.
    m_changed = true;
    // A pasted line break would split the entry into two lines of the file, the second one a list
    // line of its own.
    const QString text = restrictionfile::entryText(edit->text());
    QListWidgetItem *selected = list->selectedItems().isEmpty() ? nullptr : list->selectedItems().first();
    const QString entry = text.isEmpty() ? Blank : text;
    if (selected) {
        // The edited item keeps its place in the list.
        selected->setText(entry);
    } else {
        bool present = false;
        for (int row = 0; row < list->count() && !present; ++row)
            present = list->item(row)->text().trimmed() == entry;
        if (!present)
            insertSorted(i, entry);
    }
    // The selection and current item are cleared so that the next Add inserts a new entry rather
    // than rewriting this one.
    list->clearSelection();
    list->setCurrentItem(nullptr);
    // The edit box is emptied only when something was added; an empty box is left as it is.
    if (!text.isEmpty())
        setEditText(edit, QString());
    edit->setFocus();
}

void frmRestrictList::cmdDeleteClick(int i)
{
    QListWidget *list = m_lists[static_cast<size_t>(i)];
    // The flag is set even when nothing is selected and nothing is deleted.
    m_changed = true;
    if (list->selectedItems().isEmpty())
        return;
    // takeItem hands the item over, and delete frees it.
    delete list->takeItem(list->row(list->selectedItems().first()));
    setEditText(m_edits[static_cast<size_t>(i)], QString());
    list->clearSelection();
    list->setCurrentItem(nullptr);
    m_edits[static_cast<size_t>(i)]->setFocus();
}

void frmRestrictList::cmdClearClick(int i)
{
    // A "No" leaves both the list and the unsaved-changes flag untouched.
    if (!questions::askYesNo(this, QStringLiteral("Clear List"),
                             QStringLiteral("This will delete the entire list, are you sure?")))
        return;
    m_lists[static_cast<size_t>(i)]->clear();
    m_changed = true;
}

bool frmRestrictList::save()
{
    Restrictions::Lists lists;
    for (int i = 0; i < Restrictions::ListCount; ++i)
        lists[static_cast<size_t>(i)] = items(i);
    QString error;
    // If the write fails, the flag stays set and false is returned, so Save keeps the window open
    // and closing asks again.
    if (!restrictionfile::writeLists(m_restrictFile, lists, &error)) {
        questions::tellFailure(this, title(),
                               QStringLiteral("The grab/kill lists could not be saved to %1: %2. "
                                              "The file keeps its earlier lists.")
                                   .arg(m_restrictFile, error));
        return false;
    }
    // The restrictions are reloaded only after a successful write.
    m_main.LoadRestrictions();
    m_changed = false;
    return true;
}

void frmRestrictList::cmdSaveClick()
{
    // A failed save keeps the editor open with its edits.
    if (!save())
        return;
    editorcontrols::giveFocusTo(m_main.window());
    close();
}

void frmRestrictList::cmdCancelClick()
{
    editorcontrols::giveFocusTo(m_main.window());
    close();
}

void frmRestrictList::closeEvent(QCloseEvent *event)
{
    // A close that has already been accepted is not asked about again.
    if (m_closed) {
        event->accept();
        return;
    }
    // The position is stored only in the normal window state, and before the question, so it is
    // kept even when the window stays open.
    if (windowposition::isNormal(*this))
        savePosition();
    bool keepOpen = false;
    // A close by the system asks nothing: the edits are dropped.
    if (m_changed && !m_state.CloseBySystem) {
        switch (questions::askSaveChanges(this, QStringLiteral("Save Grab/Kill Changes"), m_state.AppQuitting)) {
        case questions::SaveAnswer::Yes:
            keepOpen = !save();
            break;
        case questions::SaveAnswer::No:
            break;
        case questions::SaveAnswer::Cancel:
            keepOpen = true;
            break;
        }
    }
    // The close is refused after Cancel or a failed save. Unless the program is quitting, the main
    // window's grab/kill box is ticked again to match the window still being open.
    if (keepOpen) {
        event->ignore();
        if (!m_state.AppQuitting)
            m_main.setChkRestrictList(1);
        return;
    }
    m_closed = true;
    event->accept();
    m_main.windowUnloaded(this);
    // While the program quits, the box is left as it is.
    if (!m_state.AppQuitting)
        m_main.setChkRestrictList(0);
}

} // namespace solvenar
