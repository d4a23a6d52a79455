/*
 * Tables the switches /multi, /debug and /port against what CommandLine::parse makes of them in
 * MultiUnit, DebugMode, PortGiven and ForcedPort. The rows show the switches matched in any letter
 * case, one character skipped after each switch name, then spaces but not tabs trimmed. The unit
 * is the next single character, lowered, and the port is read from the next three characters and
 * kept only within 0 to 255. A second test passes a list of arguments, joined with blanks before
 * parsing.
 */
#include "config/CommandLine.h"

#include <QTest>

using namespace solvenar;

class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void switches_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<bool>("portGiven");
        QTest::addColumn<int>("port");

        // ForcedPort is 0 both when no port is given and when the given one is refused.
        QTest::newRow("nothing") << QString() << QString() << false << false << 0;
        QTest::newRow("/multi 2") << QStringLiteral("/multi 2") << QStringLiteral("2") << false << false << 0;
        QTest::newRow("/MULTI 3") << QStringLiteral("/MULTI 3") << QStringLiteral("3") << false << false << 0;
        // The character right after /multi is skipped whatever it is, so in "/multi2" the 2 is
        // skipped and nothing is left.
        QTest::newRow("/multi2 at the end skips the 2") << QStringLiteral("/multi2") << QString() << false << false << 0;
        QTest::newRow("/multi2 then text") << QStringLiteral("/multi2  b") << QStringLiteral("b") << false << false << 0;
        // Only the first character after the blanks is the unit: "25" gives "2".
        QTest::newRow("first character only") << QStringLiteral("/multi 25") << QStringLiteral("2") << false << false << 0;
        QTest::newRow("unit letter") << QStringLiteral("/Multi x") << QStringLiteral("x") << false << false << 0;
        // Letters are lowered, so A and a name the same unit.
        QTest::newRow("unit letter in upper case is the same unit")
            << QStringLiteral("/multi A") << QStringLiteral("a") << false << false << 0;
        QTest::newRow("unit underscore") << QStringLiteral("/multi _") << QStringLiteral("_") << false << false << 0;
        QTest::newRow("unit dash") << QStringLiteral("/multi -") << QStringLiteral("-") << false << false << 0;
        // Slash, dot and non-ASCII letters are refused, leaving MultiUnit empty.
        QTest::newRow("unit slash refused") << QStringLiteral("/multi /") << QString() << false << false << 0;
        QTest::newRow("unit dot refused") << QStringLiteral("/multi .") << QString() << false << false << 0;
        QTest::newRow("unit non-ASCII refused") << QStringLiteral("/multi \u00e9") << QString() << false << false << 0;
        // Spaces are trimmed but a tab is not, and a tab is refused as a unit.
        QTest::newRow("only blanks are trimmed before the unit") << QStringLiteral("/multi \t2") << QString() << false << false << 0;
        // The trim leaves "/debug", whose slash is refused as unit, while /debug is still found.
        QTest::newRow("switch takes the next switch's slash") << QStringLiteral("/multi /debug") << QString() << true << false << 0;
        QTest::newRow("first /multi counts") << QStringLiteral("/multi 4 /multi 5") << QStringLiteral("4") << false << false << 0;
        QTest::newRow("/debug") << QStringLiteral("/debug") << QString() << true << false << 0;
        // /debug is found in any case, even inside other text.
        QTest::newRow("/DEBUG inside text") << QStringLiteral("x/DEBUGy") << QString() << true << false << 0;
        QTest::newRow("/port 12") << QStringLiteral("/port 12") << QString() << false << true << 12;
        // Values above 255 give 0, yet PortGiven stays true.
        QTest::newRow("/port 300") << QStringLiteral("/port 300") << QString() << false << true << 0;
        QTest::newRow("/port 0") << QStringLiteral("/port 0") << QString() << false << true << 0;
        // Only three characters are read after the blanks: 1234 gives 123.
        QTest::newRow("/port 1234 reads 123") << QStringLiteral("/port 1234") << QString() << false << true << 123;
        QTest::newRow("/port 255") << QStringLiteral("/PORT 255") << QString() << false << true << 255;
        QTest::newRow("/port 256") << QStringLiteral("/port 256") << QString() << false << true << 0;
        QTest::newRow("/port text") << QStringLiteral("/port abc") << QString() << false << true << 0;
        QTest::newRow("/port nothing") << QStringLiteral("/port") << QString() << false << true << 0;
        QTest::newRow("/port7 skips the 7") << QStringLiteral("/port7") << QString() << false << true << 0;
        QTest::newRow("/port blanks then 7") << QStringLiteral("/port    7") << QString() << false << true << 7;
        // Tabs are not trimmed, so the three characters read are two tabs and a 1, which gives 1.
        QTest::newRow("tabs count among the port's three characters") << QStringLiteral("/port \t\t12") << QString() << false << true << 1;
        // "3/d" gives its leading 3, and /debug is still seen after it.
        QTest::newRow("/port 3/debug") << QStringLiteral("/port 3/debug") << QString() << true << true << 3;
        // Halves round to even, so 2.5 gives 2.
        QTest::newRow("/port 2.5 rounds to even") << QStringLiteral("/port 2.5") << QString() << false << true << 2;
        // A negative port is refused as 0.
        QTest::newRow("/port -5") << QStringLiteral("/port -5") << QString() << false << true << 0;
        QTest::newRow("all three") << QStringLiteral("/debug /multi 2 /port 5") << QStringLiteral("2") << true << true << 5;
    }
    void switches()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, unit);
        QFETCH(bool, debug);
        QFETCH(bool, portGiven);
        QFETCH(int, port);
        const CommandLine c = CommandLine::parse(arguments);
        QCOMPARE(c.MultiUnit, unit);
        QCOMPARE(c.DebugMode, debug);
        QCOMPARE(c.PortGiven, portGiven);
        QCOMPARE(c.ForcedPort, port);
    }

    void argumentListIsJoinedWithBlanks()
    {
        // The list becomes "/multi 2 /port 9" before parsing.
        const CommandLine c = CommandLine::parse(QStringList{QStringLiteral("/multi"), QStringLiteral("2"),
                                                             QStringLiteral("/port"), QStringLiteral("9")});
        QCOMPARE(c.MultiUnit, QStringLiteral("2"));
        QCOMPARE(c.ForcedPort, 9);
    }
};

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
