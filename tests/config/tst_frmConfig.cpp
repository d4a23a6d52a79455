/*
 * Qt Test suite that drives the frmConfig dialog over a ConfigMainForTests object, which is built
 * on a fresh temporary directory for each test. Each test builds the dialog from the main object's
 * options and then clicks buttons, picks items or types into widgets. It then checks the options
 * in memory, the settings file as storedLines reads it back, and the main object's counters stops,
 * specs and loaded. Nested dialogs and message boxes are answered by callbacks that are registered
 * with whenModal before the click that opens them.
 */
#include "ConfigMainForTests.h"

#include "config/UpDown.h"
#include "config/frmConfig.h"
#include "config/frmFilenameFormatSelect.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>

using namespace solvenar;
using namespace solvenar::test;

namespace {

// The thirteen keys a save writes. defaultSettingsThenSave checks that every stored line's key is
// in this list and that the number of stored lines equals its size; the order here is not checked.
const QStringList SavedKeys{
    QStringLiteral("MinSongLength"), QStringLiteral("MaxSongLength"), QStringLiteral("SongDelay"),
    QStringLiteral("FileDir"),       QStringLiteral("FilenameFormat"), QStringLiteral("FileFormat"),
    QStringLiteral("AGCEnabled"),    QStringLiteral("AGCLowLevel"),   QStringLiteral("AGCHighLevel"),
    QStringLiteral("AGCAttackTime"), QStringLiteral("InputDevice"),   QStringLiteral("SaveDuplicates"),
    QStringLiteral("TaskBarMinimized")};

// Selects the item whose text matches exactly, with findText's default flags, so "60 Sec" does not
// match "600". If no item matches, QVERIFY2 records the failure with the text as its message and
// returns from this helper only, before the index is touched.
void pick(QComboBox *list, const QString &text)
{
    const int i = list->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    // Changing the index emits the combo's change signal as a user pick would; the format list
    // reacts at once, as aFormatPickAppliesAtOnceAndCancelStoresNothing shows.
    list->setCurrentIndex(i);
}

// The stored keys of the settings file, in file order, as "Key=Value".
QStringList storedLines(const ConfigMainForTests &main)
{
    // The settings file sits at the path the main object's store builds from these two names,
    // inside the test's temporary directory.
    QFile file(main.store.filePath(QStringLiteral("Halvering"), QStringLiteral("Solvenar")));
    // A file that was never written gives an empty list; the refused-save checks compare against
    // exactly this.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops blank lines and the empty piece after a trailing newline, so only key
    // lines and the section line remain.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeFirst(); // the section line
    // The position keys come with every close.
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("Config")); });
    return lines;
}

// What a message box showed, captured before it is answered.
struct Answer
{
    QString title;
    QString text;
};

// Answers the next message box with a button and keeps what it said.
std::shared_ptr<Answer> answerMessage(QMessageBox::StandardButton button)
{
    // Shared so that the callback, which runs later inside the box's modal loop, and the test that
    // reads the fields after the click returns both see the same record.
    auto seen = std::make_shared<Answer>();
    whenModal<QMessageBox>([seen, button](QMessageBox *box) {
        seen->title = box->windowTitle();
        seen->text = box->text();
        // Clicking the given button closes the box and returns control to the code that opened it.
        box->button(button)->click();
    });
    // Some callers discard the result and only need the box answered.
    return seen;
}

} // namespace

class tst_frmConfig : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a new directory, so no settings file exists until something in that test
    // writes one.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_main = std::make_unique<ConfigMainForTests>(m_dir->path());
    }
    void cleanup()
    {
        // Watchers are stopped first, while the main object they may reach is still alive.
        stopModalWatchers();
        // The main object is freed before the directory that holds its settings file.
        m_main.reset();
        m_dir.reset();
    }

    // However the legend wraps, at the dialog's width or any other, no name is parted from its code.
    void theLegendKeepsEachNameWithItsCode_data()
    {
        // Font scale applied to the whole application before the dialog is built.
        QTest::addColumn<double>("scale");
        QTest::newRow("default font") << 1.0;
        QTest::newRow("larger font") << 1.5;
    }
    void theLegendKeepsEachNameWithItsCode()
    {
        QFETCH(double, scale);
        const QFont normal = QApplication::font();
        QFont font = normal;
        font.setPointSizeF(font.pointSizeF() * scale);
        // Set before construction so the dialog's labels inherit the scaled font; the scope guard
        // restores the old font even when a check returns early.
        QApplication::setFont(font);
        const auto restore = qScopeGuard([&] { QApplication::setFont(normal); });
        frmConfig dlg(*m_main);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QLabel *legend = dlg.lblFileExplanation;
        // Non-breaking spaces in the label's text are what hold each name to its code. They are
        // turned into plain spaces only for this comparison, so the check is on the wording.
        QCOMPARE(QString(legend->text()).replace(QChar(0xA0), QLatin1Char(' ')),
                 QStringLiteral("Artist: %a   Song: %s   Channel: %c   Station: %t   Genre: %g   Datestamp: %d  Counter: %n"));
        // The label's own width is tested first, then 60, 67 and so on up to 697 pixels, which is
        // 93 widths in all.
        QList<int> widths{legend->width()};
        for (int w = 60; w <= 700; w += 7)
            widths << w;
        for (const int width : widths) {
            // Wraps the label's text in the label's font the way a word-wrapping label would, one
            // line at a time.
            QTextLayout layout(legend->text(), legend->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                // A trimmed line that starts with '%' or ends with ':' means a break fell between
                // a name and its code, for example a line ending in "Artist:" with "%a" on the
                // next.
                const QString text = legend->text().mid(line.textStart(), line.textLength()).trimmed();
                QVERIFY2(!text.startsWith(QLatin1Char('%')) && !text.endsWith(QLatin1Char(':')),
                         qPrintable(QStringLiteral("%1 px: \"%2\"").arg(width).arg(text)));
            }
            layout.endLayout();
        }
        // The label must be tall enough to show all of its wrapped text at its current width.
        QVERIFY(legend->height() >= legend->heightForWidth(legend->width()));
    }

    void opensWithTheMainWindowsValues()
    {
        m_main->opt.AGCEnabled = true;
        m_main->opt.SaveDuplicates = false;
        frmConfig dlg(*m_main);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Solvenar Configuration"));
        // The item counts of the three length and delay lists are fixed.
        QCOMPARE(dlg.cboMinLength->count(), 36);
        QCOMPARE(dlg.cboMaxLength->count(), 31);
        QCOMPARE(dlg.cboSongDelay->count(), 51);
        // These are the values the main object holds before any test changes them.
        QCOMPARE(dlg.cboMinLength->currentText(), QStringLiteral("45 Sec"));
        QCOMPARE(dlg.cboMaxLength->currentText(), QStringLiteral("Unlimited"));
        QCOMPARE(dlg.cboSongDelay->currentText(), QStringLiteral("600"));
        QCOMPARE(dlg.cboFileFormat->currentText(), QStringLiteral("MP3"));
        QCOMPARE(dlg.cboDevice->count(), 3);
        QCOMPARE(dlg.cboDevice->currentText(), QStringLiteral("Radio Card"));
        QCOMPARE(dlg.txtFileDir->text(), QStringLiteral("/srv/music/"));
        QVERIFY(dlg.chkAGCEnabled->isChecked());
        QVERIFY(dlg.udAGCLowLevel->isEnabled());
        QVERIFY(!dlg.chkDuplicates->isChecked());
        QCOMPARE(dlg.txtAGCAttackTime->text(), QStringLiteral("4"));
        // The specifications label shows the main object's format string; the next check keeps
        // that comparison from passing on two empty strings.
        QCOMPARE(dlg.lblFormatSpecifications->text(), m_main->opt.FileFormatString);
        QVERIFY(!m_main->opt.FileFormatString.isEmpty());
        // Opening the dialog stops nothing, marks nothing as changed, and records one load under
        // the dialog's name.
        QCOMPARE(m_main->stops, 0);
        QVERIFY(!dlg.changed());
        QCOMPARE(m_main->loaded, QStringList{QStringLiteral("frmConfig")});

        // Unticking the box disables the up-downs and their labels; the boxes stay open to typing.
        dlg.chkAGCEnabled->setChecked(false);
        QVERIFY(!dlg.udAGCLowLevel->isEnabled());
        QVERIFY(!dlg.lblAGCAttackTime->isEnabled());
        QVERIFY(dlg.txtAGCLowLevel->isEnabled());
        // Toggling the AGC box enables and disables widgets but does not count as a change.
        QVERIFY(!dlg.changed());
    }

    void valuesNoItemCarriesLeaveTheirListEmpty()
    {
        m_main->opt.MinSongLength = 17;
        m_main->opt.SongDelay = 650;
        frmConfig dlg(*m_main);
        // 17 and 650 match no item's value, so both lists start with no selection.
        QCOMPARE(dlg.cboMinLength->currentIndex(), -1);
        QCOMPARE(dlg.cboSongDelay->currentIndex(), -1);
        // The minimum keeps Save at the length check until an item is picked.
        auto seen = answerMessage(QMessageBox::Ok);
        dlg.cmdSave->click();
        // With no minimum selected, Save is refused with the length message.
        QCOMPARE(seen->text, QStringLiteral("Minimum song length must be less than maximum song length"));
        pick(dlg.cboMinLength, QStringLiteral("None"));
        dlg.cmdSave->click();
        // An empty delay list saves as 0, and the None item saves a minimum of 0.
        QCOMPARE(m_main->opt.SongDelay, 0);
        QCOMPARE(m_main->opt.MinSongLength, 0);
    }

    void lengthCheck_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<bool>("refused");
        // Equal lengths are refused, so the minimum must be strictly less; None and Unlimited pass
        // with any partner.
        QTest::newRow("equal") << "60 Sec" << "1.0 Min" << true;
        QTest::newRow("above") << "120 Sec" << ".5 Min" << true;
        QTest::newRow("below") << "25 Sec" << ".5 Min" << false;
        QTest::newRow("none with the shortest maximum") << "None" << ".5 Min" << false;
        QTest::newRow("any with unlimited") << "120 Sec" << "Unlimited" << false;
    }
    void lengthCheck()
    {
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        QFETCH(bool, refused);
        frmConfig dlg(*m_main);
        dlg.show();
        pick(dlg.cboMinLength, minimum);
        pick(dlg.cboMaxLength, maximum);
        // When no box is expected, no watcher is registered, and an empty record keeps seen valid.
        auto seen = refused ? answerMessage(QMessageBox::Ok) : std::make_shared<Answer>();
        dlg.cmdSave->click();
        if (refused) {
            QCOMPARE(seen->title, QStringLiteral("Song length error"));
            QCOMPARE(seen->text, QStringLiteral("Minimum song length must be less than maximum song length"));
            QVERIFY(dlg.isVisible());
            // A refused save writes no file and leaves the minimum in memory at 45.
            QCOMPARE(storedLines(*m_main), QStringList());
            QCOMPARE(m_main->opt.MinSongLength, 45);
        } else {
            QVERIFY(!dlg.isVisible());
            // An accepted save copies the item data of both selected entries into the options.
            QCOMPARE(m_main->opt.MinSongLength, dlg.cboMinLength->currentData().toInt());
            QCOMPARE(m_main->opt.MaxSongLength, dlg.cboMaxLength->currentData().toInt());
        }
    }

    void saveCleansTheTemplateAndStoresThirteenKeysInOrder()
    {
        frmConfig dlg(*m_main);
        dlg.show();
        // The template is cleaned on save: spaces and the slashes at both ends are cut, the inner
        // '/' becomes '\', and the characters : ? | < > ^ + = " ; * $ @ are removed, which gives
        // "Music\%a %s - %c".
        dlg.txtFilenameFormat->setText(QStringLiteral("  /Music/%a: %s?|<>^+=\";*$@ - %c/ "));
        // A folder without a trailing separator gets a backslash appended, which gives
        // "/srv/songs\".
        dlg.txtFileDir->setText(QStringLiteral("/srv/songs"));
        pick(dlg.cboMaxLength, QStringLiteral("15.0 Min"));
        pick(dlg.cboDevice, QStringLiteral("USB Audio"));
        dlg.chkAGCEnabled->setChecked(true);
        dlg.txtAGCLowLevel->setText(QStringLiteral("-20"));
        dlg.txtAGCHighLevel->setText(QStringLiteral("abc")); // no number: the level in force stays
        // 999 passes through unchanged, both in memory and in the file.
        dlg.txtAGCAttackTime->setText(QStringLiteral("999"));
        dlg.chkTaskBarMinimized->setChecked(false);
        dlg.cmdSave->click();

        QVERIFY(!dlg.isVisible());
        QCOMPARE(m_main->opt.FilenameFormat, QStringLiteral("Music\\%a %s - %c"));
        QCOMPARE(dlg.txtFilenameFormat->text(), QStringLiteral("Music\\%a %s - %c"));
        QCOMPARE(m_main->opt.FileDir, QStringLiteral("/srv/songs\\"));
        // Because "abc" is not a number, the high level stays at -40.
        QCOMPARE(m_main->opt.AGCHighLevel, -40);
        const QStringList expected{
            QStringLiteral("MinSongLength=45"),    QStringLiteral("MaxSongLength=900"),
            QStringLiteral("SongDelay=600"),       QStringLiteral("FileDir=/srv/songs\\"),
            QStringLiteral("FilenameFormat=Music\\%a %s - %c"), QStringLiteral("FileFormat=MP3"),
            QStringLiteral("AGCEnabled=True"),     QStringLiteral("AGCLowLevel=-20"),
            QStringLiteral("AGCHighLevel=-40"),    QStringLiteral("AGCAttackTime=999"),
            QStringLiteral("InputDevice=2"),       QStringLiteral("SaveDuplicates=True"),
            QStringLiteral("TaskBarMinimized=False")};
        // Compares the exact file order. Booleans are written as True and False, and the device
        // pick is stored as 2.
        QCOMPARE(storedLines(*m_main), expected);
    }

    void blankFolderAndNoFormatKeepWhatIsInForce()
    {
        m_main->opt.FileFormat = QStringLiteral("FLAC"); // a hand-edited store: no item matches
        frmConfig dlg(*m_main);
        // A stored format that no item matches leaves the list without a selection.
        QCOMPARE(dlg.cboFileFormat->currentIndex(), -1);
        dlg.txtFileDir->setText(QStringLiteral("   "));
        dlg.show();
        dlg.cmdSave->click();
        // A whitespace-only folder and an empty format list both keep the values in force, in
        // memory and in the store; nothing is stopped.
        QCOMPARE(m_main->opt.FileDir, QStringLiteral("/srv/music/"));
        QCOMPARE(m_main->opt.FileFormat, QStringLiteral("FLAC"));
        QCOMPARE(m_main->settings.read(QStringLiteral("FileDir"), {}), QStringLiteral("/srv/music/"));
        QCOMPARE(m_main->stops, 0);
    }

    void aFormatPickAppliesAtOnceAndCancelStoresNothing()
    {
        frmConfig dlg(*m_main);
        dlg.show();
        // Only the specs entries added by the pick are compared.
        const int specsBefore = m_main->specs.size();
        pick(dlg.cboFileFormat, QStringLiteral("WAV"));
        QCOMPARE(m_main->opt.FileFormat, QStringLiteral("WAV"));
        // A format pick takes effect before Save: it stops once, adds a single -1 to specs, and
        // refreshes the label.
        QCOMPARE(m_main->stops, 1);
        QCOMPARE(m_main->specs.mid(specsBefore), QList<int>{-1});
        QCOMPARE(dlg.lblFormatSpecifications->text(), QStringLiteral("WAV encoder, 44100 Hz"));
        QVERIFY(dlg.changed());
        dlg.cmdCancel->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(m_main->opt.FileFormat, QStringLiteral("WAV"));
        // Cancel stores no FileFormat key, even though the new format stays in memory.
        QVERIFY(!m_main->settings.value(QStringLiteral("FileFormat")));
    }

    void theEncoderButtonReconfiguresTheIdleSlot()
    {
        frmConfig dlg(*m_main);
        dlg.show();
        // Cleared so that only entries from this click remain.
        m_main->specs.clear();
        m_main->opt.MP3.Frequency = 22050; // as an encoder dialog leaves it
        // Whatever dialog the format has is closed unchanged.
        whenModal<QDialog>([](QDialog *d) { d->reject(); });
        dlg.cmdChangeFormatSpecs->click();
        // Even a rejected encoder dialog adds one -1 to specs, and the label is rebuilt from the
        // current MP3 frequency. It does not mark a change and stops nothing.
        QCOMPARE(m_main->specs, QList<int>{-1});
        QCOMPARE(dlg.lblFormatSpecifications->text(), QStringLiteral("MP3 encoder, 22050 Hz"));
        QVERIFY(!dlg.changed());
        QCOMPARE(m_main->stops, 0);
    }

    // The program closes its windows (a close signal is handled inside any dialog's event loop)
    // while a dialog of this one is open over it: the two go together, and nothing is touched after.
    void aProgramCloseDuringANestedDialogEndsBoth_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("encoder dialog") << QStringLiteral("cmdChangeFormatSpecs");
        QTest::newRow("template picker") << QStringLiteral("cmdFilenameFormat");
        QTest::newRow("folder dialog") << QStringLiteral("cmdBrowse");
        QTest::newRow("length message") << QStringLiteral("cmdSave");
    }
    void aProgramCloseDuringANestedDialogEndsBoth()
    {
        QFETCH(QString, button);
        // QPointer becomes null once the dialog is deleted. WA_DeleteOnClose makes the close
        // inside the nested dialog delete the outer one.
        QPointer<frmConfig> dlg = new frmConfig(*m_main);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->show();
        // Equal lengths make the "length message" row's Save stop at the message box.
        pick(dlg->cboMinLength, QStringLiteral("60 Sec"));
        pick(dlg->cboMaxLength, QStringLiteral("1.0 Min"));
        // The callback closes the outer dialog from inside the nested dialog's modal loop. The
        // value whenModal returns is checked after the click to show that the callback ran.
        const auto closed = whenModal<QDialog>([dlg](QDialog *) { dlg->close(); });
        dlg->findChild<QPushButton *>(button)->click();
        QVERIFY(*closed);
        // Deletion is deferred, so the check waits until the pointer clears.
        QTRY_VERIFY(dlg.isNull());
        // The close saves nothing, and the code that opened the nested dialog stores nothing after
        // it returns.
        QCOMPARE(storedLines(*m_main).filter(QStringLiteral("MinSongLength")), QStringList());
    }

    void defaultSettingsThenSave()
    {
        m_main->opt.FileFormat = QStringLiteral("OGG");
        m_main->opt.MinSongLength = 10;
        m_main->opt.MaxSongLength = 300;
        m_main->opt.SongDelay = 1000;
        m_main->opt.SaveDuplicates = false;
        m_main->opt.TaskBarMinimized = false;
        m_main->opt.MP3.Bitrate = 320;
        m_main->opt.WAV = {8000, 1, 8};
        m_main->opt.Ogg.QualityEnabled = false;
        m_main->opt.FilenameFormat = QStringLiteral("%a");
        frmConfig dlg(*m_main);
        dlg.show();
        // Default resets the encoder records and the format in memory at once, and marks the
        // dialog changed.
        dlg.cmdDefault->click();
        QVERIFY(dlg.changed());
        QCOMPARE(dlg.lblFormatSpecifications->text(), QStringLiteral("MP3 encoder, 44100 Hz"));
        // The records are reset in memory at once; no encoder key is stored.
        QCOMPARE(m_main->opt.MP3, MP3Options::defaults());
        QCOMPARE(m_main->opt.WAV, WAVOptions::defaults());
        QVERIFY(m_main->opt.Ogg.QualityEnabled);
        QCOMPARE(m_main->opt.FileFormat, QStringLiteral("MP3"));
        dlg.cmdSave->click();
        // The other defaults reach the options only through Save.
        QCOMPARE(m_main->opt.MinSongLength, 45);
        QCOMPARE(m_main->opt.MaxSongLength, 0);
        QCOMPARE(m_main->opt.SongDelay, 600);
        QCOMPARE(m_main->opt.FilenameFormat, QStringLiteral("%g\\%c - %t\\%a - %s"));
        QVERIFY(m_main->opt.SaveDuplicates);
        QVERIFY(m_main->opt.TaskBarMinimized);
        const QStringList lines = storedLines(*m_main);
        // As many lines as SavedKeys, each with a listed key, so no encoder key is written.
        QCOMPARE(lines.size(), SavedKeys.size());
        for (const QString &line : lines)
            QVERIFY2(SavedKeys.contains(line.section(QLatin1Char('='), 0, 0)), qPrintable(line));
    }

    void aCancelledBrowseLeavesTheFolderButTheCloseButtonAsks()
    {
        frmConfig dlg(*m_main);
        dlg.show();
        // Rejecting the folder dialog leaves the box as it was, yet the dialog still counts as
        // changed.
        whenModal<QFileDialog>([](QFileDialog *d) { d->reject(); });
        dlg.cmdBrowse->click();
        QCOMPARE(dlg.txtFileDir->text(), QStringLiteral("/srv/music/"));
        QVERIFY(dlg.changed());

        auto seen = answerMessage(QMessageBox::Cancel);
        // A user close of a changed dialog asks before leaving; Cancel keeps it open.
        dlg.closeAsUser();
        QCOMPARE(seen->title, QStringLiteral("Save Configuration Changes"));
        QCOMPARE(seen->text, QStringLiteral("You have made changes, do you want to save your changes first?"));
        QVERIFY(dlg.isVisible());
        // The position is stored before the question, also when the dialog then stays.
        QVERIFY(m_main->settings.value(QStringLiteral("ConfigTop")));

        // No closes the dialog without storing anything.
        answerMessage(QMessageBox::No);
        dlg.closeAsUser();
        QVERIFY(!dlg.isVisible());
        QVERIFY(!m_main->settings.value(QStringLiteral("FileDir")));
    }

    void browsingToAFolderPutsItInTheBox()
    {
        QTemporaryDir songs;
        // The stored folder ends in a backslash, but the folder dialog opens at the path without
        // it.
        m_main->opt.FileDir = songs.path() + QLatin1Char('\\');
        frmConfig dlg(*m_main);
        dlg.show();
        const QString chosen = songs.path() + QStringLiteral("/Radio");
        QVERIFY(QDir().mkpath(chosen));
        QString start;
        whenModal<QFileDialog>([&start, chosen](QFileDialog *d) {
            start = d->directory().absolutePath();
            d->setDirectory(chosen);
            static_cast<QDialog *>(d)->accept();
        });
        dlg.cmdBrowse->click();
        QCOMPARE(start, songs.path());
        // The accepted folder is put in the box as returned, with no separator added.
        QCOMPARE(dlg.txtFileDir->text(), chosen);
    }

    void typingAndTemplatePicksDoNotMarkTheDialog()
    {
        frmConfig dlg(*m_main);
        dlg.show();
        dlg.txtFilenameFormat->setText(QStringLiteral("%a"));
        dlg.chkTaskBarMinimized->setChecked(false);
        // The sixth template button puts "%d\%a - %s" in the box.
        whenModal<frmFilenameFormatSelect>([](frmFilenameFormatSelect *p) { p->cmdSelect[5]->click(); });
        dlg.cmdFilenameFormat->click();
        QCOMPARE(dlg.txtFilenameFormat->text(), QStringLiteral("%d\\%a - %s"));
        // Neither typing, the checkbox nor the template pick marks a change, so the user close
        // below asks nothing and the options keep their value.
        QVERIFY(!dlg.changed());
        // No question: the close drops the edits.
        dlg.closeAsUser();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(m_main->opt.FilenameFormat, QStringLiteral("%g\\%c - %t\\%a - %s"));
    }

    void yesWithFailingLengthsKeepsTheDialogAndItsEdits()
    {
        frmConfig dlg(*m_main);
        dlg.show();
        pick(dlg.cboMinLength, QStringLiteral("60 Sec"));
        pick(dlg.cboMaxLength, QStringLiteral("1.0 Min"));
        // Yes answers the save question, which leads to a save that the equal lengths then refuse.
        answerMessage(QMessageBox::Yes);
        auto lengths = std::make_shared<QString>();
        // The length message comes up after the question has gone.
        QTimer::singleShot(300, [lengths] {
            whenModal<QMessageBox>([lengths](QMessageBox *box) {
                *lengths = box->text();
                box->button(QMessageBox::Ok)->click();
            });
        });
        dlg.closeAsUser();
        // QTRY_COMPARE waits until the delayed watcher has answered.
        QTRY_COMPARE(*lengths, QStringLiteral("Minimum song length must be less than maximum song length"));
        // After the refusal the dialog stays open with its picks, and no key is stored.
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.cboMinLength->currentText(), QStringLiteral("60 Sec"));
        QVERIFY(!m_main->settings.value(QStringLiteral("MinSongLength")));
    }

    void aCloseByTheProgramAsksNothing()
    {
        frmConfig dlg(*m_main);
        dlg.show();
        pick(dlg.cboSongDelay, QStringLiteral("0"));
        QVERIFY(dlg.changed());
        // close() from code skips the question, even though the dialog is changed, and stores
        // nothing.
        dlg.close();
        QVERIFY(!dlg.isVisible());
        QVERIFY(!m_main->settings.value(QStringLiteral("SongDelay")));
    }

    void firstRunHasNoCancelAndEscapeDoesNothing()
    {
        auto *dlg = new frmConfig(*m_main);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        // Hiding Cancel before exec is how the first-run case is set up; the callback runs inside
        // exec.
        dlg->cmdCancel->setVisible(false);
        bool stayed = false;
        bool cancelShown = true;
        whenModal<frmConfig>([&](frmConfig *d) {
            cancelShown = d->cmdCancel->isVisible();
            // Without Cancel, Escape leaves the dialog open; Save then ends exec and stores the
            // format.
            QTest::keyClick(d, Qt::Key_Escape);
            stayed = d->isVisible();
            d->cmdSave->click();
        });
        const int result = dlg->exec();
        Q_UNUSED(result);
        QVERIFY(!cancelShown);
        QVERIFY(stayed);
        QCOMPARE(m_main->settings.read(QStringLiteral("FileFormat"), {}), QStringLiteral("MP3"));

        // Any later opening has Cancel, and Escape presses it.
        frmConfig later(*m_main);
        later.show();
        QVERIFY(later.cmdCancel->isVisible());
        // When Cancel is visible, Escape closes the dialog.
        QTest::keyClick(&later, Qt::Key_Escape);
        QVERIFY(!later.isVisible());
    }

    void theUpDownsStepTheBoxWithinTheirRange()
    {
        m_main->opt.AGCEnabled = true;
        frmConfig dlg(*m_main);
        dlg.txtAGCLowLevel->setText(QStringLiteral("-1"));
        // Steps from -1 to 0; 0 is the upper end of the low level, so a second click leaves it
        // there.
        dlg.udAGCLowLevel->upButton()->click();
        QCOMPARE(dlg.txtAGCLowLevel->text(), QStringLiteral("0"));
        dlg.udAGCLowLevel->upButton()->click();
        QCOMPARE(dlg.txtAGCLowLevel->text(), QStringLiteral("0"));
        dlg.txtAGCAttackTime->setText(QStringLiteral("999"));
        // A down click from 999, above the range, gives 200.
        dlg.udAGCAttackTime->downButton()->click();
        QCOMPARE(dlg.txtAGCAttackTime->text(), QStringLiteral("200"));
        // Typing stops at three characters.
        dlg.txtAGCAttackTime->clear();
        QTest::keyClicks(dlg.txtAGCAttackTime, QStringLiteral("12345"));
        QCOMPARE(dlg.txtAGCAttackTime->text(), QStringLiteral("123"));
        // Stepping and typing do not mark a change.
        QVERIFY(!dlg.changed());
    }

    void storedGainValuesShowWholeAndSaveUntouched_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("attack");
        QTest::newRow("low level -100") << -100 << -40 << 4;
        QTest::newRow("attack time 1000") << -10 << -40 << 1000;
        // These values need more than the three characters the boxes accept while typing.
        QTest::newRow("all beyond three characters") << -1000 << -9999 << 32767;
    }

    void storedGainValuesShowWholeAndSaveUntouched()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, attack);
        m_main->opt.AGCLowLevel = low;
        m_main->opt.AGCHighLevel = high;
        m_main->opt.AGCAttackTime = attack;
        frmConfig dlg(*m_main);
        // Stored values are shown whole, however long, and saved back without clamping.
        QCOMPARE(dlg.txtAGCLowLevel->text(), QString::number(low));
        QCOMPARE(dlg.txtAGCHighLevel->text(), QString::number(high));
        QCOMPARE(dlg.txtAGCAttackTime->text(), QString::number(attack));
        dlg.cmdSave->click();
        QCOMPARE(m_main->opt.AGCLowLevel, low);
        QCOMPARE(m_main->opt.AGCHighLevel, high);
        QCOMPARE(m_main->opt.AGCAttackTime, attack);
        const QStringList stored = storedLines(*m_main);
        QVERIFY(stored.contains(QStringLiteral("AGCLowLevel=") + QString::number(low)));
        QVERIFY(stored.contains(QStringLiteral("AGCAttackTime=") + QString::number(attack)));
    }

    void aLongStoredValueCanBeShortenedButNotLengthened()
    {
        m_main->opt.AGCAttackTime = 1000;
        frmConfig dlg(*m_main);
        dlg.txtAGCAttackTime->setFocus();
        // Puts the cursor after the last of 1000's four characters.
        dlg.txtAGCAttackTime->end(false);
        QTest::keyClick(dlg.txtAGCAttackTime, Qt::Key_5);
        // A fifth character is refused.
        QCOMPARE(dlg.txtAGCAttackTime->text(), QStringLiteral("1000"));
        QTest::keyClick(dlg.txtAGCAttackTime, Qt::Key_Backspace);
        // Backspace still shortens the value to 100, and at three characters a further digit is
        // refused.
        QCOMPARE(dlg.txtAGCAttackTime->text(), QStringLiteral("100"));
        QTest::keyClick(dlg.txtAGCAttackTime, Qt::Key_5);
        QCOMPARE(dlg.txtAGCAttackTime->text(), QStringLiteral("100"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ConfigMainForTests> m_main;
};

// QTEST_MAIN creates the application object and runs each private slot as a test; the moc include
// is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(tst_frmConfig)
#include "tst_frmConfig.moc"
