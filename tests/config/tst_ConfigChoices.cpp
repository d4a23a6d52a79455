/*
 * Checks the choice lists and helpers of the configuration dialog: the song length and delay items
 * with their text and number, the six file formats in order, parseDevices on name#number% device
 * text, lengthsAcceptable on a chosen minimum and maximum, and cleanFilenameFormat on a typed file
 * name pattern. Data rows hold inputs and expected results, with std::optional standing for a
 * length that may not have been chosen.
 */
#include "config/ConfigChoices.h"

#include <QTest>

using namespace solvenar;
using namespace solvenar::configchoices;

// Registering std::optional<int> lets QTest data columns hold it.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {
// Builds a QStringList from UTF-8 literals to keep the data rows short.
QStringList texts(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *t : list)
        out << QString::fromUtf8(t);
    return out;
}
} // namespace

class tst_ConfigChoices : public QObject
{
    Q_OBJECT

private slots:
    void theListsHoldTheirItems()
    {
        const QList<Item> min = minLengthItems();
        // 36 items: None, then 2 to 15 seconds in ones (14 items, index 14 being 15 Sec), then 20
        // to 120 in fives (21 items).
        QCOMPARE(min.size(), 36);
        QCOMPARE(min.first(), (Item{QStringLiteral("None"), 0}));
        QCOMPARE(min.at(1), (Item{QStringLiteral("2 Sec"), 2}));
        QCOMPARE(min.at(14), (Item{QStringLiteral("15 Sec"), 15}));
        QCOMPARE(min.at(15), (Item{QStringLiteral("20 Sec"), 20}));
        QCOMPARE(min.last(), (Item{QStringLiteral("120 Sec"), 120}));

        const QList<Item> max = maxLengthItems();
        // 31 items: Unlimited, then 30 half minutes up to 900; the numbers are seconds while the
        // text is in minutes.
        QCOMPARE(max.size(), 31);
        QCOMPARE(max.first(), (Item{QStringLiteral("Unlimited"), 0}));
        QCOMPARE(max.at(1), (Item{QStringLiteral(".5 Min"), 30}));
        QCOMPARE(max.at(2), (Item{QStringLiteral("1.0 Min"), 60}));
        QCOMPARE(max.at(3), (Item{QStringLiteral("1.5 Min"), 90}));
        QCOMPARE(max.at(29), (Item{QStringLiteral("14.5 Min"), 870}));
        QCOMPARE(max.last(), (Item{QStringLiteral("15.0 Min"), 900}));

        const QList<Item> delay = songDelayItems();
        QCOMPARE(delay.size(), 51);
        // Only index 6 and the last item are pinned here.
        QCOMPARE(delay.at(6), (Item{QStringLiteral("600"), 600}));
        QCOMPARE(delay.last(), (Item{QStringLiteral("5000"), 5000}));

        QCOMPARE(fileFormats(), (QStringList{QStringLiteral("MP3"), QStringLiteral("WAV"), QStringLiteral("VOX"),
                                             QStringLiteral("RAW"), QStringLiteral("G726"), QStringLiteral("OGG")}));
    }

    void devices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("empty") << QString() << QStringList() << QList<int>();
        // Entries are name#number, each ended by %.
        QTest::newRow("two") << QStringLiteral("default#0%USB Audio: Mic#3%") << texts({"default", "USB Audio: Mic"})
                             << QList<int>{0, 3};
        // The last entry needs no closing %.
        QTest::newRow("last without %") << QStringLiteral("a#1%b#2") << texts({"a", "b"}) << QList<int>{1, 2};
        // An entry without # is dropped while earlier ones remain.
        QTest::newRow("entry without #") << QStringLiteral("a#1%broken") << texts({"a"}) << QList<int>{1};
        // A number that does not parse empties the whole result, even the good entry after it.
        QTest::newRow("number that is none") << QStringLiteral("a#x%b#2%") << QStringList() << QList<int>();
        // An empty name is kept as an entry.
        QTest::newRow("empty name") << QStringLiteral("#4%") << texts({""}) << QList<int>{4};
    }
    void devices()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, numbers);
        QStringList gotNames;
        QList<int> gotNumbers;
        for (const Item &item : parseDevices(text)) {
            gotNames << item.text;
            gotNumbers << item.number;
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotNumbers, numbers);
    }

    void lengths_data()
    {
        QTest::addColumn<std::optional<int>>("minimum");
        QTest::addColumn<std::optional<int>>("maximum");
        QTest::addColumn<bool>("acceptable");
        // Equal minimum and maximum are refused, while a maximum of 0 means Unlimited and is
        // accepted with 120.
        QTest::newRow("60 and 1.0 Min") << std::optional<int>(60) << std::optional<int>(60) << false;
        QTest::newRow("None and .5 Min") << std::optional<int>(0) << std::optional<int>(30) << true;
        QTest::newRow("120 and Unlimited") << std::optional<int>(120) << std::optional<int>(0) << true;
        // An empty optional, where no item is chosen, is refused on either side.
        QTest::newRow("no minimum chosen") << std::optional<int>() << std::optional<int>(0) << false;
        QTest::newRow("no maximum chosen") << std::optional<int>(0) << std::optional<int>() << false;
    }
    void lengths()
    {
        QFETCH(std::optional<int>, minimum);
        QFETCH(std::optional<int>, maximum);
        QFETCH(bool, acceptable);
        QCOMPARE(lengthsAcceptable(minimum, maximum), acceptable);
    }

    void cleaning_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Blanks and slashes are stripped from both ends and inner slashes become backslashes.
        QTest::newRow("slashes and blanks") << " /Music/%a - %s/ " << "Music\\%a - %s";
        // The colon and question mark go while the blank between them stays.
        QTest::newRow("forbidden characters") << "%a: %s?" << "%a %s";
        // Thirteen characters are deleted outright, leaving only the letters at either end.
        QTest::newRow("all thirteen") << "a|<>^+=?\":;*$@b" << "ab";
        // Separators and blanks are stripped from the ends again and again until neither is left
        // at either end.
        QTest::newRow("separators and blanks inside the ends") << "\\ \\ %g\\%a \\ \\" << "%g\\%a";
        // Input made only of separators, blanks and deleted characters becomes empty.
        QTest::newRow("only separators and deleted characters") << " / ? \\ : " << "";
        // Percent tags and inner backslashes pass through unchanged.
        QTest::newRow("percent and inner separators stay") << "%d\\%n - %a" << "%d\\%n - %a";
    }
    void cleaning()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(cleanFilenameFormat(typed), stored);
    }
};

QTEST_GUILESS_MAIN(tst_ConfigChoices)
#include "tst_ConfigChoices.moc"
