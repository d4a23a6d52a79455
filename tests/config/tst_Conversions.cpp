/*
 * Table-driven QtTest checks of text-to-value conversions: each _data slot fills rows of input
 * text and expected result, and its paired slot fetches one row, converts it and compares. A
 * failed conversion is an empty optional, which the slots turn into a sentinel (-99999 or -1) so a
 * single int column can hold both outcomes. The rows fix half-to-even rounding, the 16-bit and
 * 32-bit limits applied after rounding, the rejection of trailing letters, empty text and
 * infinity, and the exact capitalised texts written for booleans.
 */
#include "config/Conversions.h"

#include <QTest>

using namespace solvenar;
using namespace solvenar::conversions;


class tst_Conversions : public QObject
{
    Q_OBJECT

private slots:
    void integerTexts_data()
    {
        QTest::addColumn<QString>("text");
        // -99999 lies outside the 16-bit range, so no successful toInteger result can be mistaken
        // for the sentinel.
        QTest::addColumn<int>("expected"); // -99999 = cannot be converted
        QTest::newRow("plain") << QStringLiteral("45") << 45;
        QTest::newRow("negative") << QStringLiteral("-40") << -40;
        QTest::newRow("blanks around") << QStringLiteral(" 600 ") << 600;
        // 4.5 sits halfway between 4 and 5, and the even neighbour 4 wins; for 5.5 the even
        // neighbour is 6.
        QTest::newRow("half to even, down") << QStringLiteral("4.5") << 4;
        QTest::newRow("half to even, up") << QStringLiteral("5.5") << 6;
        QTest::newRow("negative half") << QStringLiteral("-4.5") << -4;
        QTest::newRow("below half") << QStringLiteral("4.49") << 4;
        QTest::newRow("above half") << QStringLiteral("4.51") << 5;
        QTest::newRow("largest") << QStringLiteral("32767") << 32767;
        QTest::newRow("smallest") << QStringLiteral("-32768") << -32768;
        QTest::newRow("beyond the range") << QStringLiteral("40000") << -99999;
        // Rounding happens before the range check: 32767.5 goes to the even 32768, one past the
        // 16-bit maximum, so it is rejected.
        QTest::newRow("rounds beyond the range") << QStringLiteral("32767.5") << -99999;
        QTest::newRow("letters") << QStringLiteral("abc") << -99999;
        // A valid leading number is not enough; the whole trimmed text must convert.
        QTest::newRow("number then letters") << QStringLiteral("12abc") << -99999;
        QTest::newRow("empty") << QString() << -99999;
        QTest::newRow("infinity") << QStringLiteral("inf") << -99999;
        // Boolean words are not read as numbers, even though a boolean text converts elsewhere.
        QTest::newRow("True is no number") << QStringLiteral("True") << -99999;
    }
    void integerTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        // value_or maps a failed conversion onto the sentinel column value.
        QCOMPARE(toInteger(text).value_or(-99999), expected);
    }

    void longTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("sample rate") << QStringLiteral("44100") << 44100;
        QTest::newRow("twips") << QStringLiteral("-300") << -300;
        // 40000 fails toInteger but fits the 32-bit range of toLong.
        QTest::newRow("beyond 16 bits") << QStringLiteral("40000") << 40000;
        // 3000000000 exceeds 2147483647, the largest signed 32-bit value.
        QTest::newRow("beyond 32 bits") << QStringLiteral("3000000000") << -99999;
        // The same half-to-even rule applies: 2.5 goes to 2.
        QTest::newRow("half") << QStringLiteral("2.5") << 2;
    }
    void longTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(toLong(text).value_or(-99999), expected);
    }

    void booleanTexts_data()
    {
        QTest::addColumn<QString>("text");
        // The optional<bool> is folded into three int values so one column covers true, false and
        // failure.
        QTest::addColumn<int>("expected"); // 1 True, 0 False, -1 cannot be converted
        QTest::newRow("True") << QStringLiteral("True") << 1;
        QTest::newRow("false in lower case") << QStringLiteral("false") << 0;
        QTest::newRow("TRUE") << QStringLiteral("TRUE") << 1;
        // Any numeric text converts, with every nonzero value giving true and only zero giving
        // false.
        QTest::newRow("-1") << QStringLiteral("-1") << 1;
        QTest::newRow("0") << QStringLiteral("0") << 0;
        QTest::newRow("any other number") << QStringLiteral("2.5") << 1;
        QTest::newRow("abc") << QStringLiteral("abc") << -1;
        // Only the words True and False, in any letter case, are accepted besides numbers.
        QTest::newRow("Yes") << QStringLiteral("Yes") << -1;
        QTest::newRow("empty") << QString() << -1;
    }
    void booleanTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<bool> b = toBoolean(text);
        // Maps an empty optional to -1, otherwise true to 1 and false to 0, for comparison with
        // the expected column.
        QCOMPARE(b ? (*b ? 1 : 0) : -1, expected);
    }

    void checkBoxStates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("ticked") << QStringLiteral("1") << 1;
        QTest::newRow("unticked") << QStringLiteral("0") << 0;
        // Only the two states 0 and 1 are accepted; a tristate value 2 is rejected.
        QTest::newRow("no third state") << QStringLiteral("2") << -1;
        QTest::newRow("True is no state") << QStringLiteral("True") << -1;
        // The half-to-even rounding runs first, so 0.5 becomes 0 and is accepted as unticked.
        QTest::newRow("half rounds to 0") << QStringLiteral("0.5") << 0;
    }
    void checkBoxStates()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(toCheckState(text).value_or(-1), expected);
    }

    void halvesGoToTheEvenNeighbour_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.5") << 1.5 << 2.0;
        QTest::newRow("2.5") << 2.5 << 2.0;
        // Negative halves also go to the even neighbour, so -0.5 becomes 0 rather than -1.
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("2.4999") << 2.4999 << 2.0;
        // Away from halves the rounding is to the nearest integer: -2.6 goes to -3.
        QTest::newRow("-2.6") << -2.6 << -3.0;
    }
    void halvesGoToTheEvenNeighbour()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(roundHalfEven(value), expected);
    }

    void storedForms()
    {
        // The stored texts are capitalised True and False, which toBoolean reads back.
        QCOMPARE(fromBoolean(true), QStringLiteral("True"));
        QCOMPARE(fromBoolean(false), QStringLiteral("False"));
        QCOMPARE(fromInteger(-40), QStringLiteral("-40"));
    }
};

// No widgets are created, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(tst_Conversions)
#include "tst_Conversions.moc"
