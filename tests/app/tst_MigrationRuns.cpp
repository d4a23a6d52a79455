// The move of an older release's settings and data files as a user meets it: the whole program in
// this process, started twice against the receiver emulator and the test sound card.
#include "app/InProcessProgram.h"
#include "app/Startup.h"
#include "support/TestSoundCard.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace solvenar;
using namespace solvenar::test;
using namespace Qt::StringLiterals;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
           && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class tst_MigrationRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void anUnreadableOlderStoreNeitherReplacesTheUsersFilesNorRepeats();

private:
    test::TestSoundCard m_card;
};

void tst_MigrationRuns::initTestCase()
{
    QVERIFY2(m_card.start(600), qPrintable(m_card.error()));
}

void tst_MigrationRuns::anUnreadableOlderStoreNeitherReplacesTheUsersFilesNorRepeats()
{
    Run run;
    run.seed(test::configuredUser(run.out()));
    run.seed({{u"PortNum"_s, u"4"_s}});
    run.receiver.setLineup(test::lineup());
    QVERIFY(run.receiver.start(run.serial(), 4));

    // A folder stands where the older release's settings file belongs: no one, not even the
    // superuser, can read it as a settings file.
    const QString olderSettings = run.store->filePath(u"Ketterby"_s, u"Solvenar"_s);
    QVERIFY(QDir().mkpath(olderSettings));
    // The older release, still in use, keeps its own grab list; the user's list has newer entries.
    const QString olderList = run.dir.filePath(u"data/Ketterby Solvenar/Restriction.txt"_s);
    const QString userList = run.dir.filePath(u"data/Solvenar/Restriction.txt"_s);
    const QByteArray users("0Older Artist\r\n0New Artist\r\n1New Song\r\n");
    QVERIFY(writeFile(olderList, "0Older Artist\r\n"));
    QVERIFY(writeFile(userList, users));

    const QString told = u"Could not read the older settings file "_s + olderSettings
                         + u"; its settings were not moved"_s;
    for (int start = 1; start <= 2; ++start) {
        QCOMPARE(run.program->startup().run(), Startup::Result::Done);
        QVERIFY(run.close());
        QCOMPARE(readFile(userList), users);
        QVERIFY(QFile::exists(olderList));
        QCOMPARE(run.messages().count(told), 1);

        // The older release writes its list again before the next start, from a new process.
        QVERIFY(writeFile(olderList, "0Older Artist\r\n0Older Addition\r\n"));
        run.program.reset();
        run.store = std::make_unique<SettingsStore>(run.dir.filePath(u"config"_s));
        run.program = std::make_unique<Program>(*run.store, *run.log, run.clock, run.prompts, QStringList{});
    }
    QCOMPARE(run.messages().count(u"Shutting Down"_s), 2);
}

QTEST_MAIN(tst_MigrationRuns)
#include "tst_MigrationRuns.moc"
