/*
 * Tests the path helpers of modBrowseDirectory and the frmFilenameFormatSelect dialog, which
 * offers a fixed set of filename templates and marks the one that matches the text in a line edit.
 * Dialogs are driven through whenModal, whose callback acts on the dialog from inside its modal
 * loop. cleanup stops any watcher that is left before it releases the settings objects.
 */
#include "ConfigMainForTests.h"

#include "config/frmFilenameFormatSelect.h"
#include "config/modBrowseDirectory.h"
#include "platform/Paths.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace solvenar;
using namespace solvenar::test;

class tst_Pickers : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets fresh settings in the Halvering application under the Solvenar section.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<SettingsStore>(m_dir->path());
        m_settings = std::make_unique<SettingsSection>(*m_store, QStringLiteral("Halvering"), QStringLiteral("Solvenar"));
    }
    // Watchers are stopped first; then section, store and folder are released, each before the
    // thing it was built on.
    void cleanup()
    {
        stopModalWatchers();
        m_settings.reset();
        m_store.reset();
        m_dir.reset();
    }

    // FixPath removes one trailing separator, either / or \, but not from the root /; an empty
    // path gives the default output folder, and a lone backslash gives empty text.
    void fixPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("start");
        QTest::newRow("empty box") << QString() << paths::defaultOutputFolder();
        QTest::newRow("folder with /") << "/srv/Music/" << "/srv/Music";
        QTest::newRow("folder with stored \\") << "/srv/Music\\" << "/srv/Music";
        QTest::newRow("two separators lose one") << "/srv/Music//" << "/srv/Music/";
        QTest::newRow("plain folder") << "/srv/Music" << "/srv/Music";
        QTest::newRow("root") << "/" << "/";
        // // becomes /, because only one separator is removed.
        QTest::newRow("root twice is no root") << "//" << "/";
        QTest::newRow("a lone backslash") << "\\" << "";
    }
    void fixPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, start);
        QCOMPARE(modBrowseDirectory::FixPath(path), start);
    }

    // AddBackslash appends / only when neither separator ends the text, and leaves empty text
    // empty; IsDriveRoot accepts / but not a drive-letter root.
    void separators()
    {
        QCOMPARE(modBrowseDirectory::AddBackslash(QString()), QString());
        QCOMPARE(modBrowseDirectory::AddBackslash(QStringLiteral("/srv")), QStringLiteral("/srv/"));
        QCOMPARE(modBrowseDirectory::AddBackslash(QStringLiteral("/srv\\")), QStringLiteral("/srv\\"));
        QCOMPARE(modBrowseDirectory::RemoveBackslash(QStringLiteral("/srv")), QStringLiteral("/srv"));
        QVERIFY(modBrowseDirectory::IsDriveRoot(QStringLiteral("/")));
        QVERIFY(!modBrowseDirectory::IsDriveRoot(QStringLiteral("C:\\")));
    }

    // Rejects the folder dialog from inside its modal loop and expects an empty result; it also
    // pins the dialog's title.
    void cancellingTheFolderDialogGivesNothing()
    {
        QString title;
        whenModal<QFileDialog>([&title](QFileDialog *d) {
            title = d->windowTitle();
            d->reject();
        });
        QCOMPARE(modBrowseDirectory::BrowseForFolder(m_dir->path(), nullptr), QString());
        QCOMPARE(title, QStringLiteral("Pre-selecting folder using the folder's string."));
    }

    void theCurrentTemplateIsMarked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("marked");
        // Matching ignores case and leading or trailing blanks.
        QTest::newRow("row 6 in capitals with blanks") << "  %G\\%C - %T\\%A - %S " << 6;
        QTest::newRow("row 7") << "%d\\%n - %a - %s" << 7;
        QTest::newRow("row 0") << "%a - %s" << 0;
        // A template that matches no row marks none.
        QTest::newRow("the user's own") << "%a\\%s" << -1;
    }
    // Every Select button except the matching one keeps the plain caption.
    void theCurrentTemplateIsMarked()
    {
        QFETCH(QString, typed);
        QFETCH(int, marked);
        QLineEdit box(typed);
        frmFilenameFormatSelect picker(box, m_settings.get());
        QCOMPARE(picker.windowTitle(), QStringLiteral("Filename Formats"));
        for (int i = 0; i < frmFilenameFormatSelect::Rows; ++i)
            QCOMPARE(picker.cmdSelect[static_cast<size_t>(i)]->text(),
                     i == marked ? QStringLiteral("== Selected ==") : QStringLiteral("Select"));
    }

    // Clicking row 4 writes its template into the box and stores ConfigTop; Cancel leaves the box
    // as it was. Each inner block destroys its picker before the next one opens.
    void selectPutsTheTemplateAndCancelChangesNothing()
    {
        QLineEdit box(QStringLiteral("%a"));
        {
            frmFilenameFormatSelect picker(box, m_settings.get());
            whenModal<frmFilenameFormatSelect>([](frmFilenameFormatSelect *p) { p->cmdSelect[4]->click(); });
            picker.exec();
        }
        QCOMPARE(box.text(), QStringLiteral("%c - %t\\%d\\%a - %s"));
        QVERIFY(m_settings->value(QStringLiteral("ConfigTop")));
        {
            frmFilenameFormatSelect picker(box, m_settings.get());
            whenModal<frmFilenameFormatSelect>([](frmFilenameFormatSelect *p) { p->cmdCancel->click(); });
            picker.exec();
        }
        QCOMPARE(box.text(), QStringLiteral("%c - %t\\%d\\%a - %s"));
    }

    // A stored top of -200 gives y 0, and the stored left of 1500 gives x 100.
    void aStoredPositionOfZeroOrLessIsIgnored()
    {
        QLineEdit box;
        m_settings->write(QStringLiteral("ConfigTop"), QStringLiteral("-200"));
        m_settings->write(QStringLiteral("ConfigLeft"), QStringLiteral("1500"));
        frmFilenameFormatSelect picker(box, m_settings.get());
        QCOMPARE(picker.pos(), QPoint(100, 0));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<SettingsSection> m_settings;
};

// QTEST_MAIN creates a full application object, which the widgets and dialogs need.
QTEST_MAIN(tst_Pickers)
#include "tst_Pickers.moc"
