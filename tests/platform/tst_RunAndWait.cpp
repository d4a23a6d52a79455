// Another program started with an argument list: nothing is split or interpreted on the way.
#include "platform/RunAndWait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace solvenar;
using namespace Qt::StringLiterals;

class tst_RunAndWait : public QObject
{
    Q_OBJECT

private slots:
    void argumentsReachTheChildUnchanged();
    void noWaitReturnsAtOnce();
    void aWaitThatRunsOutEndsTheChild();
};

void tst_RunAndWait::argumentsReachTheChildUnchanged()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"args.txt"_s);
    const QStringList arguments{u"two words"_s, u"it's \"quoted\""_s, u"$HOME; rm -rf x"_s, u"*"_s};
    int waited = -1;
    const qint64 pid = RunAndWait(u"/bin/sh"_s,
                                  QStringList{u"-c"_s, u"printf '%s\\n' \"$@\" > \"$0\""_s, out} + arguments, 0,
                                  &waited);
    QVERIFY(pid > 0);
    QCOMPARE(waited, 0);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), arguments.join(u'\n') + u"\n"_s);
}

void tst_RunAndWait::noWaitReturnsAtOnce()
{
    int waited = -1;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(RunAndWait(u"/bin/sleep"_s, {u"2"_s}, 0, &waited, true), 0);
    QVERIFY(timer.elapsed() < 1500);
    QCOMPARE(waited, -1);
}

void tst_RunAndWait::aWaitThatRunsOutEndsTheChild()
{
    int waited = -1;
    QElapsedTimer timer;
    timer.start();
    const qint64 pid = RunAndWait(u"/bin/sleep"_s, {u"30"_s}, 300, &waited);
    QVERIFY(pid > 0);
    QCOMPARE(waited, 1);
    QVERIFY(timer.elapsed() < 10000);
    // Its end is not waited for: the child is still there (ending, or ended and not yet reaped)...
    QVERIFY(QFileInfo::exists(u"/proc/%1"_s.arg(pid)));
    // ...and is reaped once the event loop sees it end, leaving no zombie behind.
    QTRY_VERIFY(!QFileInfo::exists(u"/proc/%1"_s.arg(pid)));
}

QTEST_GUILESS_MAIN(tst_RunAndWait)
#include "tst_RunAndWait.moc"
