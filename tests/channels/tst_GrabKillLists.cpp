/*
 * Exercises the grab/kill list editor, the addition question and the restriction loader against a
 * restriction file that each test writes into a fresh temporary folder. init points XDG_DATA_HOME
 * at that folder's data subfolder, so listFile() is where the code under test is expected to read
 * and write. Each test writes raw bytes, opens the editor or calls grabkill::addToLists, and
 * answers message boxes through Answers. It then compares the file's bytes, the editor's items and
 * the counters and fields kept by Main. cleanup undoes any folder lock before removing the editor,
 * the main window and the temporary folder.
 */
#include "support/Answers.h"
#include "support/BigRestrictionList.h"
#include "channels/MainWindowForTests.h"

#include "channels/GrabKillAddition.h"
#include "channels/RestrictionFile.h"
#include "channels/frmGrabKill.h"
#include "channels/frmRestrictList.h"
#include "receiver/AppState.h"
#include "recorder/Restrictions.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <QSet>
#include <unistd.h>

using namespace solvenar;
using solvenar::test::Answers;

namespace {

// The main window with the grab/kill state the editor and the question use.
class Main : public test::MainWindowForTests
{
public:
    using MainWindowForTests::MainWindowForTests;
    // Counts each reload so tests can check that a save or an addition reloads exactly once, and
    // that a failed save or a cancelled question reloads none. It reloads into `lists`, so List(n)
    // afterwards shows what a later reader of the file would see.
    void LoadRestrictions() override
    {
        ++reloads;
        lists.LoadRestrictions(QString());
    }
    // Only the name "frmRestrictList" can report loaded, and only while editorOpen is set;
    // openEditor sets the flag and windowUnloaded clears it.
    bool IsLoaded(const QString &name) const override { return name == QStringLiteral("frmRestrictList") && editorOpen; }
    // grabMode starts at -1, so after a cancelled question a 0 shows the question set it.
    int GrabMode() const override { return grabMode; }
    void setGrabMode(int mode) override { grabMode = mode; }
    // box starts at 1; closing the editor normally sets it to 0, while a close during quitting
    // leaves the 1 a test put there.
    int chkRestrictList() const override { return box; }
    void setChkRestrictList(int value) override { box = value; }
    void windowUnloaded(const QObject *window) override
    {
        // The cast fails for any other window, so only the editor clears editorOpen.
        if (qobject_cast<const frmRestrictList *>(window))
            editorOpen = false;
    }

    int reloads = 0;
    int grabMode = -1;
    int box = 1;
    bool editorOpen = false;
    Restrictions lists;
};

// An unreadable or missing file reads as an empty array, so a missing file compares equal to an
// empty one; the cancel test checks existence separately for that reason.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is truncated and the bytes are written as given, without Text mode, so CR and LF reach
// the file exactly as each test spells them.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Makes a folder refuse new files, also for the superuser; false when the system cannot.
bool lockFolder(const QString &folder, bool locked)
{
    // Permission bits do not stop the superuser, so as root the folder gets the immutable
    // attribute through chattr; a nonzero exit code, including chattr not being found, gives
    // false.
    if (::geteuid() == 0)
        return QProcess::execute(QStringLiteral("chattr"), {locked ? QStringLiteral("+i") : QStringLiteral("-i"), folder}) == 0;
    // Otherwise the owner keeps read and search but loses write on the folder; unlocking puts the
    // write bit back.
    return QFile::setPermissions(folder, locked ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

class tst_GrabKillLists : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveWritesTheListsInOrderWithoutWhatItCannotRead();
    void addingKeepsOneOfEachTextAndBlankOnce();
    void typingStopsAtSixteenButLongerEntriesStayWhole();
    void clearThenNoLeavesTheFileAsItWas();
    void quittingAsksYesOrNoOnly();
    void aFolderThatRefusesTheFileKeepsTheOldOneAndTheEditor();
    void aPastedLineBreakNeverAddsAnEntry();

    void additionAppendsTheTextAsWritten_data();
    void additionAppendsTheTextAsWritten();
    void cancelEscapeAndCloseAppendNothing_data();
    void cancelEscapeAndCloseAppendNothing();
    void anOpenEditorShowsTheAddition();
    void anAdditionAfterALastLineWithoutItsEndStartsALine();
    void theEditorAndTheQuestionKeepTheStylesMarginsAndAWidthFromTheirContent();

    void lineEndsReadAlikeByEngineAndEditor_data();
    void lineEndsReadAlikeByEngineAndEditor();
    void listsSortAlphabeticallyForTheLanguage_data();
    void listsSortAlphabeticallyForTheLanguage();
    void aBigListOpensWholeAndSorted();

private:
    frmRestrictList &openEditor();
    QString listFile() const { return m_data + QStringLiteral("/Solvenar/Restriction.txt"); }

    // A new QTemporaryDir per test keeps one test's files from reaching the next.
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_data;
    std::unique_ptr<Main> m_main;
    AppState m_state;
    // The QPointer turns null once the editor deletes itself after a save or close, which
    // QTRY_VERIFY(!m_editor) waits for.
    QPointer<frmRestrictList> m_editor;
    // Non-empty only while a test holds a folder locked, so cleanup knows to unlock it.
    QString m_locked;
};

void tst_GrabKillLists::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_data = m_tmp->path() + QStringLiteral("/data");
    // Set before Main and the editor are built, so every path they derive from the data home lands
    // inside the temporary folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data));
    // The Solvenar folder must exist for the list file to be written into it.
    QDir().mkpath(m_data + QStringLiteral("/Solvenar"));
    m_main = std::make_unique<Main>(m_tmp->path() + QStringLiteral("/config"));
    // A fresh AppState keeps an AppQuitting set by one test from changing how the next test's
    // editor closes.
    m_state = AppState();
}

void tst_GrabKillLists::cleanup()
{
    // The lock has to come off first, or the locked folder could not be removed with the temporary
    // folder.
    if (!m_locked.isEmpty())
        lockFolder(m_locked, false);
    m_locked.clear();
    // The editor was built with *m_main and m_state, so it is deleted before m_main; if it already
    // deleted itself the pointer is null and the delete does nothing.
    delete m_editor.data();
    m_main.reset();
    m_tmp.reset();
}

frmRestrictList &tst_GrabKillLists::openEditor()
{
    // Main only clears editorOpen in windowUnloaded, so opening sets it by hand to keep IsLoaded
    // true while the editor lives.
    m_editor = new frmRestrictList(m_state, *m_main);
    m_main->editorOpen = true;
    m_editor->show();
    return *m_editor;
}

void tst_GrabKillLists::saveWritesTheListsInOrderWithoutWhatItCannotRead()
{
    // Of these lines the blank one, "4Out of range" and "xLetter" are dropped. "0ALPHA", "0alpha",
    // "1song" and "2abba" are dropped as case duplicates of an earlier entry. "0" becomes an empty
    // entry, "3 lead" keeps its leading space, and "0beta" counts even without a line end.
    writeAll(listFile(), QByteArrayLiteral("2Abba\r\n0zeta\r\n\r\n0Alpha\r\n0ALPHA\r\n0alpha\r\n4Out of range\r\n"
                                           "xLetter\r\n3 lead\r\n0\r\n1Song\n1song\r\n2abba\r\n0beta"));
    frmRestrictList &editor = openEditor();
    // The empty entry sorts first, and the rest of list 0 sorts without regard to case ("Alpha",
    // "beta", "zeta").
    QCOMPARE(editor.items(0), (QStringList{QString(), QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("zeta")}));
    QCOMPARE(editor.items(1), QStringList{QStringLiteral("Song")});
    QCOMPARE(editor.items(2), QStringList{QStringLiteral("Abba")});
    QCOMPARE(editor.items(3), QStringList{QStringLiteral(" lead")});
    QVERIFY(!editor.Changed());

    editor.cmdSave()->click();
    // Saving writes list 0 to list 3 in order, each entry with CR LF, including the empty entry as
    // a bare "0".
    QCOMPARE(readAll(listFile()), QByteArrayLiteral("0\r\n0Alpha\r\n0beta\r\n0zeta\r\n1Song\r\n2Abba\r\n3 lead\r\n"));
    QCOMPARE(m_main->reloads, 1);
    QCOMPARE(m_main->lists.List(2), QStringList{QStringLiteral("Abba")});
    QTRY_VERIFY(!m_editor);
    // A normal save closes the editor, clears the main window's box, and leaves a RestrictListTop
    // value in the settings.
    QCOMPARE(m_main->box, 0);
    QVERIFY(m_main->settings.value(QStringLiteral("RestrictListTop")).has_value());
}

void tst_GrabKillLists::addingKeepsOneOfEachTextAndBlankOnce()
{
    frmRestrictList &editor = openEditor();
    QLineEdit *edit = editor.txtRestrict(1);
    // "  " and "" both become one {Blank}; the second "Hey Jude" is not added again, but "hey
    // jude" is kept, since additions compare with case.
    for (const char *typed : {"  ", "", "Hey Jude", "Hey Jude", "hey jude", "Anthem"}) {
        edit->setText(QLatin1String(typed));
        editor.cmdAdd(1)->click();
    }
    // Letter case aside; "{" sorts before the letters, as punctuation does alphabetically.
    QCOMPARE(editor.items(1), (QStringList{QStringLiteral("{Blank}"), QStringLiteral("Anthem"), QStringLiteral("Hey Jude"),
                                           QStringLiteral("hey jude")}));
    QVERIFY(editor.Changed());

    // "{Blank}" selected shows an empty box, and Add leaves it as it is.
    editor.lstRestrict(1)->setCurrentRow(0);
    // Selecting a row loads its text into the box.
    QCOMPARE(edit->text(), QString());
    editor.cmdAdd(1)->click();
    QCOMPARE(editor.items(1).at(0), QStringLiteral("{Blank}"));

    // A selected entry is replaced at its place; Delete removes one.
    editor.lstRestrict(1)->setCurrentRow(1);
    QCOMPARE(edit->text(), QStringLiteral("Anthem"));
    edit->setText(QStringLiteral("Zebra"));
    editor.cmdAdd(1)->click();
    // The replaced entry stays at row 1 instead of moving to Z's sorted place, and the box empties
    // after Add.
    QCOMPARE(editor.items(1).at(1), QStringLiteral("Zebra"));
    QCOMPARE(edit->text(), QString());
    editor.lstRestrict(1)->setCurrentRow(1);
    editor.cmdDelete(1)->click();
    // After the delete the list is {Blank}, "Hey Jude", "hey jude".
    QCOMPARE(editor.items(1).size(), 3);

    editor.cmdSave()->click();
    // Only two lines reach the file: saving keeps one of "Hey Jude" and "hey jude".
    QCOMPARE(readAll(listFile()), QByteArrayLiteral("1{Blank}\r\n1Hey Jude\r\n"));
}

void tst_GrabKillLists::typingStopsAtSixteenButLongerEntriesStayWhole()
{
    const QString longName = QStringLiteral("The Artist Formerly Known");
    // appendEntry writes the 25-character name into list 2 before the editor opens, so it arrives
    // as a loaded entry, not a typed one.
    QVERIFY(restrictionfile::appendEntry(listFile(), 2, longName));
    frmRestrictList &editor = openEditor();
    QLineEdit *edit = editor.txtRestrict(2);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    // Of 26 typed letters only the first 16, "a" to "p", are kept.
    QCOMPARE(edit->text(), QStringLiteral("abcdefghijklmnop"));
    edit->clear();

    editor.lstRestrict(2)->setCurrentRow(0);
    QCOMPARE(edit->text(), longName);
    // A box already holding more than 16 characters takes no further keys but keeps all 25.
    QTest::keyClicks(edit, QStringLiteral("XYZ"));
    QCOMPARE(edit->text(), longName);
    editor.cmdAdd(2)->click();
    QCOMPARE(editor.items(2), QStringList{longName});
    editor.cmdSave()->click();
    QCOMPARE(readAll(listFile()), QByteArray("2" + longName.toUtf8() + "\r\n"));
}

void tst_GrabKillLists::clearThenNoLeavesTheFileAsItWas()
{
    const QByteArray before = QByteArrayLiteral("0One\r\n2Two\r\n");
    writeAll(listFile(), before);
    frmRestrictList &editor = openEditor();
    Answers answers;
    // The Yes answers the Clear question; the No pressed later answers the save question on
    // Cancel.
    answers.press(QMessageBox::Yes);
    editor.cmdClear(0)->click();
    QCOMPARE(editor.items(0), QStringList());
    answers.press(QMessageBox::No);
    editor.cmdCancel()->click();
    QCOMPARE(answers.asked, (QStringList{QStringLiteral("Clear List: This will delete the entire list, are you sure?"),
                                         QStringLiteral("Save Grab/Kill Changes: You have made changes, do you want to save your changes first?")}));
    // The save question on Cancel offers Yes, No and Cancel; No closes without writing, so the
    // bytes stay as written and the box is still cleared.
    QCOMPARE(answers.offered.last(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QTRY_VERIFY(!m_editor);
    QCOMPARE(readAll(listFile()), before);
    QCOMPARE(m_main->box, 0);
}

void tst_GrabKillLists::quittingAsksYesOrNoOnly()
{
    frmRestrictList &editor = openEditor();
    editor.txtRestrict(0)->setText(QStringLiteral("Kept"));
    editor.cmdAdd(0)->click();
    // With AppQuitting set and box set back to 1, the close below should offer only Yes and No,
    // save on Yes, and leave the box at 1.
    m_state.AppQuitting = true;
    m_main->box = 1;
    Answers answers;
    answers.press(QMessageBox::Yes);
    editor.close();
    QCOMPARE(answers.offered, QList<QMessageBox::StandardButtons>{QMessageBox::Yes | QMessageBox::No});
    QCOMPARE(readAll(listFile()), QByteArrayLiteral("0Kept\r\n"));
    QCOMPARE(m_main->box, 1);
}

void tst_GrabKillLists::aFolderThatRefusesTheFileKeepsTheOldOneAndTheEditor()
{
    const QByteArray before = QByteArrayLiteral("3Old\r\n");
    writeAll(listFile(), before);
    frmRestrictList &editor = openEditor();
    editor.txtRestrict(3)->setText(QStringLiteral("New"));
    editor.cmdAdd(3)->click();
    // The lock comes after the edit, so opening the editor and adding "New" worked normally;
    // m_locked is set before locking so cleanup can undo a partial lock.
    m_locked = m_data + QStringLiteral("/Solvenar");
    if (!lockFolder(m_locked, true)) {
        m_locked.clear();
        QSKIP("this system cannot make a folder refuse new files");
    }
    Answers answers;
    answers.press(QMessageBox::Ok);
    editor.cmdSave()->click();
    // A failed save shows exactly one message, keeps the editor open and changed, leaves the old
    // bytes, and reloads nothing.
    QCOMPARE(answers.asked.size(), 1);
    QVERIFY2(answers.asked.first().startsWith(QStringLiteral("Solvenar Grab/Kill Lists: The grab/kill lists could not be saved")),
             qPrintable(answers.asked.first()));
    QVERIFY(m_editor && m_editor->isVisible());
    QVERIFY(editor.Changed());
    QCOMPARE(readAll(listFile()), before);
    QCOMPARE(m_main->reloads, 0);
}

void tst_GrabKillLists::aPastedLineBreakNeverAddsAnEntry()
{
    frmRestrictList &editor = openEditor();
    QLineEdit *edit = editor.txtRestrict(0);
    // The spaces at both ends are trimmed, and the CR and the LF each become a space, giving "Two
    // 2Lines" with two spaces.
    edit->setText(QStringLiteral(" Two\r\n2Lines "));
    editor.cmdAdd(0)->click();
    QCOMPARE(editor.items(0), QStringList{QStringLiteral("Two  2Lines")});
    editor.cmdSave()->click();
    QCOMPARE(readAll(listFile()), QByteArrayLiteral("0Two  2Lines\r\n"));
    // "2Lines" never became a line of its own, so list 2 stays empty after the reload.
    QCOMPARE(m_main->lists.List(2), QStringList());
}

void tst_GrabKillLists::additionAppendsTheTextAsWritten_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("song");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QByteArray>("line");

    // The list follows from the answer and the kind: Kill adds 2 and a song adds 1, so an artist
    // killed goes to list 2, a song grabbed to 1 and an artist grabbed to 0.
    QTest::newRow("artist with markup, Kill")
        << QStringLiteral(" Tom & <b>Jerry</b> ") << false << QStringLiteral("cmdResult2")
        << QStringLiteral("Do you want to add the Artist \" Tom & <b>Jerry</b> \" to the Grab list (always record) or "
                          "the Kill list (never record)?")
        << QByteArrayLiteral("2Tom & <b>Jerry</b>\r\n");
    QTest::newRow("song with a line break, Grab")
        << QStringLiteral("Line\r\nBreak") << true << QStringLiteral("cmdResult1")
        << QStringLiteral("Do you want to add the Song \"Line\r\nBreak\" to the Grab list (always record) or "
                          "the Kill list (never record)?")
        << QByteArrayLiteral("1Line  Break\r\n");
    QTest::newRow("an accented name stays UTF-8") << QStringLiteral("Beyoncé") << false << QStringLiteral("cmdResult1")
                                                  << QString() << QByteArray("0Beyonc\xc3\xa9\r\n");
}

void tst_GrabKillLists::additionAppendsTheTextAsWritten()
{
    QFETCH(QString, caption);
    QFETCH(bool, song);
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(QByteArray, line);

    // A line already in list 3 shows that the addition is appended, not written over the file.
    writeAll(listFile(), QByteArrayLiteral("3Before\r\n"));
    const auto addition = grabkill::fromLabel(caption, song);
    QVERIFY(addition);
    Answers answers;
    QString shown;
    answers.readAndClick(QStringLiteral("lblQuestion"), &shown, button);
    grabkill::addToLists(*m_main, nullptr, *addition, nullptr);
    // Only the addition's window title is recorded as asked; the question text is checked through
    // shown.
    QCOMPARE(answers.asked, QStringList{QStringLiteral("Solvenar Grab/Kill List Addition")});
    if (!question.isEmpty())
        QCOMPARE(shown, question);
    QCOMPARE(readAll(listFile()), QByteArray("3Before\r\n" + line));
    QCOMPARE(m_main->reloads, 1);
    // The list number is read from the first byte, e.g. '2' - '0' gives 2; list 3 also holds
    // "Before", so it should have 2 entries.
    const int list = line.at(0) - '0';
    QCOMPARE(m_main->lists.List(list).size(), list == 3 ? 2 : 1);
}

void tst_GrabKillLists::cancelEscapeAndCloseAppendNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
}

void tst_GrabKillLists::cancelEscapeAndCloseAppendNothing()
{
    QFETCH(int, how);
    Answers answers;
    // The callback runs on the question window and leaves it by the way each data row names.
    answers.then([how](QWidget *w) {
        if (how == 0)
            w->findChild<QPushButton *>(QStringLiteral("cmdResult0"))->click();
        else if (how == 1)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
    });
    // All three ways give -1 with grabMode set to 0, create no file and cause no reload.
    QCOMPARE(grabkill::addToLists(*m_main, nullptr, *grabkill::fromLabel(QStringLiteral("Band"), false), nullptr), -1);
    QCOMPARE(m_main->grabMode, 0);
    QVERIFY(!QFile::exists(listFile()));
    QCOMPARE(m_main->reloads, 0);

    // Nothing to offer: an empty caption asks nothing.
    QVERIFY(!grabkill::fromLabel(QStringLiteral("   "), true));
    // Listing column 1 gives no addition even though it has text.
    QVERIFY(!grabkill::fromListingCell(1, QStringLiteral(" Station")));
}

void tst_GrabKillLists::anOpenEditorShowsTheAddition()
{
    frmRestrictList &editor = openEditor();
    editor.txtRestrict(0)->setText(QStringLiteral("Unsaved"));
    editor.cmdAdd(0)->click();
    Answers answers;
    // Two answers are queued, one for each of the two additions below.
    answers.click(QStringLiteral("cmdResult2"));
    answers.click(QStringLiteral("cmdResult2"));
    const Addition addition = *grabkill::fromListingCell(2, QStringLiteral(" Abba"));
    QCOMPARE(grabkill::addToLists(*m_main, &editor, addition, &editor), 2);
    QCOMPARE(grabkill::addToLists(*m_main, &editor, addition, &editor), 2);
    // Additions are not merged: the same artist appears twice both in the open editor's list 2 and
    // in the file.
    QCOMPARE(editor.items(2), (QStringList{QStringLiteral("Abba"), QStringLiteral("Abba")}));
    // The file has only the additions; the editor's unsaved "Unsaved" entry is not written.
    QCOMPARE(readAll(listFile()), QByteArrayLiteral("2Abba\r\n2Abba\r\n"));
    QVERIFY(editor.Changed()); // the editor's own edit is still unsaved
}

void tst_GrabKillLists::anAdditionAfterALastLineWithoutItsEndStartsALine()
{
    // The file ends in "0beta" with no line end.
    writeAll(listFile(), QByteArrayLiteral("0Alpha\r\n0beta"));
    Answers answers;
    answers.click(QStringLiteral("cmdResult2"));
    QCOMPARE(grabkill::addToLists(*m_main, nullptr, *grabkill::fromLabel(QStringLiteral("Abba"), false), nullptr), 2);
    // A CR LF is added before the new entry, so "beta" stays intact and "2Abba" gets a line of its
    // own.
    QCOMPARE(readAll(listFile()), QByteArrayLiteral("0Alpha\r\n0beta\r\n2Abba\r\n"));
    QCOMPARE(m_main->lists.List(0), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));
    QCOMPARE(m_main->lists.List(2), QStringList{QStringLiteral("Abba")});
}

namespace {

// The four lists as "0:a|b 2:c": empty lists left out.
QString listsText(const std::array<QStringList, 4> &lists)
{
    // For example, lists {"a","b"}, {}, {"c"}, {} give "0:a|b 2:c".
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        if (!lists[size_t(i)].isEmpty())
            parts << QString::number(i) + QLatin1Char(':') + lists[size_t(i)].join(QLatin1Char('|'));
    return parts.join(QLatin1Char(' '));
}

} // namespace

void tst_GrabKillLists::lineEndsReadAlikeByEngineAndEditor_data()
{
    // Each row must read as the same three entries, whatever its line ends; empty lines give no
    // entries.
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("CR LF") << QByteArrayLiteral("0Abba\r\n2Metallica\r\n3Intro\r\n");
    QTest::newRow("LF") << QByteArrayLiteral("0Abba\n2Metallica\n3Intro\n");
    QTest::newRow("CR") << QByteArrayLiteral("0Abba\r2Metallica\r3Intro\r");
    QTest::newRow("mixed") << QByteArrayLiteral("0Abba\r2Metallica\r\n3Intro\n");
    QTest::newRow("bare CR at the end") << QByteArrayLiteral("0Abba\r\n2Metallica\r\n3Intro\r");
    QTest::newRow("no line end at the end") << QByteArrayLiteral("0Abba\n2Metallica\r3Intro");
    QTest::newRow("empty lines of every kind") << QByteArrayLiteral("\r\n0Abba\r\r\n\n\r2Metallica\n\n3Intro\r\r");
}

// A line ends in CR LF, LF or a lone CR, for the recording engine and the editor alike; an addition
// after a last line that ends in a lone CR starts a line of its own and leaves no CR in an entry.
void tst_GrabKillLists::lineEndsReadAlikeByEngineAndEditor()
{
    QFETCH(QByteArray, file);
    const QString read = QStringLiteral("0:Abba 2:Metallica 3:Intro");
    writeAll(listFile(), file);
    m_main->LoadRestrictions();
    QCOMPARE(listsText({m_main->lists.List(0), m_main->lists.List(1), m_main->lists.List(2), m_main->lists.List(3)}), read);
    // The kill-list check with "intro" in lowercase still matches the entry "Intro".
    QVERIFY(m_main->lists.IsInKillList(QString(), QStringLiteral("intro")));
    {
        frmRestrictList &editor = openEditor();
        QCOMPARE(listsText({editor.items(0), editor.items(1), editor.items(2), editor.items(3)}), read);
        // The editor is closed before the addition, so the addition goes to the file alone.
        delete m_editor.data();
    }

    Answers answers;
    answers.click(QStringLiteral("cmdResult1"));
    // cmdResult1 for an artist is Grab, list 0; in the rows that end in a lone CR it must not join
    // "Intro".
    QCOMPARE(grabkill::addToLists(*m_main, nullptr, *grabkill::fromLabel(QStringLiteral("Added"), false), nullptr), 0);
    const QString added = QStringLiteral("0:Abba|Added 2:Metallica 3:Intro");
    QCOMPARE(listsText({m_main->lists.List(0), m_main->lists.List(1), m_main->lists.List(2), m_main->lists.List(3)}), added);
    QVERIFY(m_main->lists.IsInKillList(QString(), QStringLiteral("Intro")));

    frmRestrictList &editor = openEditor();
    QCOMPARE(listsText({editor.items(0), editor.items(1), editor.items(2), editor.items(3)}), added);
    editor.txtRestrict(1)->setText(QStringLiteral("Song"));
    editor.cmdAdd(1)->click();
    editor.cmdSave()->click();
    // Saving rewrites every line end as CR LF and adds list 1 in its place.
    QCOMPARE(readAll(listFile()), QByteArrayLiteral("0Abba\r\n0Added\r\n1Song\r\n2Metallica\r\n3Intro\r\n"));
}

void tst_GrabKillLists::listsSortAlphabeticallyForTheLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("sorted");
    const QStringList alphabetical{QStringLiteral("abba"), QStringLiteral("\u00c4rzte"), QStringLiteral("\u00c9mile"),
                                   QStringLiteral("\u00f6sterreich"), QStringLiteral("Zappa")};
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << alphabetical;
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << alphabetical;
    // The C locale is expected to sort like English.
    QTest::newRow("no language (C): as English") << QLocale::c() << alphabetical;
    // Swedish puts its own letters after Z.
    QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden)
                             << QStringList{QStringLiteral("abba"), QStringLiteral("\u00c9mile"), QStringLiteral("Zappa"),
                                            QStringLiteral("\u00c4rzte"), QStringLiteral("\u00f6sterreich")};
}

void tst_GrabKillLists::listsSortAlphabeticallyForTheLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, sorted);
    // The old default locale is kept so the test can restore it for later tests.
    const QLocale before;
    QLocale::setDefault(locale);
    // The file lists the names out of order, so the editor's order comes from its own sorting.
    writeAll(listFile(), QStringLiteral("0Zappa\r\n0\u00c9mile\r\n0\u00f6sterreich\r\n0abba\r\n0\u00c4rzte\r\n").toUtf8());
    frmRestrictList &editor = openEditor();
    QCOMPARE(editor.items(0), sorted);
    // An addition goes to its place in the same order.
    editor.addEntry(0, QStringLiteral("\u00e4rger"));
    // "ärger" must land directly before "Ärzte": both start with the same letter, and g comes
    // before z.
    QCOMPARE(editor.items(0).indexOf(QStringLiteral("\u00e4rger")) + 1,
             editor.items(0).indexOf(QStringLiteral("\u00c4rzte")));
    QLocale::setDefault(before);
}

// A list of a few megabytes, as years of additions leave it, opens with every entry in its list, in
// order and once. (How long it takes is measured by scripts/bench.)
void tst_GrabKillLists::aBigListOpensWholeAndSorted()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // About 5 MiB of generated entries, with the content written and the entries per list kept for
    // checking.
    const test::BigRestrictionList big = test::makeBigRestrictionList(5 * 1024 * 1024);
    writeAll(listFile(), big.content);
    frmRestrictList &editor = openEditor();
    QCollator order(QLocale(QLocale::English, QLocale::UnitedStates));
    order.setCaseSensitivity(Qt::CaseInsensitive);
    for (int i = 0; i < 4; ++i) {
        // Of texts that differ only in case, the first in the file is shown.
        QSet<QString> folded;
        QSet<QString> expected;
        // Reading in file order, only the first text for each case-folded key is expected,
        // matching the editor's rule for case duplicates.
        for (const QString &text : big.entries[size_t(i)])
            if (!folded.contains(text.toCaseFolded())) {
                folded.insert(text.toCaseFolded());
                expected.insert(text);
            }
        // More than 40000 distinct entries per list keeps this a test of size, not of a few lines.
        QVERIFY(expected.size() > 40000);
        const QStringList items = editor.items(i);
        QCOMPARE(items.size(), expected.size());
        QCOMPARE(QSet<QString>(items.begin(), items.end()), expected);
        // Each neighbouring pair is checked with a case-insensitive English collator, and the
        // first pair out of order is named in the failure.
        for (qsizetype k = 1; k < items.size(); ++k)
            if (order.compare(items[k - 1], items[k]) > 0)
                QFAIL(qPrintable(QStringLiteral("\"%1\" before \"%2\"").arg(items[k - 1], items[k])));
    }
    QLocale::setDefault(before);
}

void tst_GrabKillLists::theEditorAndTheQuestionKeepTheStylesMarginsAndAWidthFromTheirContent()
{
    frmRestrictList &editor = openEditor();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QStyle *style = editor.style();
    const int margin = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &editor);
    // A margin above 4 keeps the position checks below from passing by chance at the edge.
    QVERIFY(margin > 4);
    // The lists and the buttons stay off the edges by the style's margin.
    QCOMPARE(editor.lstRestrict(0)->mapTo(&editor, QPoint()).x(), margin);
    QVERIFY(editor.lstRestrict(3)->mapTo(&editor, QPoint(editor.lstRestrict(3)->width(), 0)).x()
            <= editor.width() - margin);
    // Each button shows its caption whole, within its column, and is no wider than its caption needs
    // (not the style's usual least width, which made the window twice as wide as its lists).
    const QFontMetrics metrics = editor.fontMetrics();
    for (int i = 0; i < 4; ++i) {
        for (QPushButton *b : {editor.cmdClear(i), editor.cmdDelete(i), editor.cmdAdd(i)})
            QVERIFY2(b->width() > metrics.horizontalAdvance(b->text()), qPrintable(b->text()));
        QVERIFY(editor.cmdAdd(i)->geometry().right() <= editor.lstRestrict(i)->geometry().right());
    }
    // The Add button may be at most twice the button margin, plus the width of "Delete", plus 8;
    // for example, a margin of 6 and a 40-pixel "Delete" allow 60.
    const int least = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, editor.cmdAdd(0)) * 2
                      + metrics.horizontalAdvance(QStringLiteral("Delete")) + 8;
    QVERIFY2(editor.cmdAdd(0)->width() <= least,
             qPrintable(QStringLiteral("%1 > %2").arg(editor.cmdAdd(0)->width()).arg(least)));

    // The question's text stays off the window's edge too.
    frmGrabKill question(*m_main);
    question.setQuestion(QStringLiteral("Artist"), QStringLiteral("Band"));
    question.show();
    QVERIFY(QTest::qWaitForWindowExposed(&question));
    QLabel *text = question.findChild<QLabel *>(QStringLiteral("lblQuestion"));
    QVERIFY(text);
    // The question label must sit at the style's left and top layout margins, like the editor's
    // lists.
    QCOMPARE(text->x(), style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &question));
    QCOMPARE(text->y(), style->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, &question));
}

QTEST_MAIN(tst_GrabKillLists)
#include "tst_GrabKillLists.moc"
