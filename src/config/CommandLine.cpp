#include "config/CommandLine.h"

#include "config/Conversions.h"

namespace solvenar {

namespace {

// The unit suffix becomes part of file names and of the settings section.
bool validUnit(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-');
}

// Only blanks are trimmed: a tab or a line break stays part of the text.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// The numeric value of the text's leading number, blanks inside ignored; 0 when there is none.
double leadingValue(const QString &text)
{
    QString compact;
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            compact += c;
    qsizetype end = 0;
    if (end < compact.size() && (compact[end] == QLatin1Char('+') || compact[end] == QLatin1Char('-')))
        ++end;
    bool dot = false;
    while (end < compact.size() && (compact[end].isDigit() || (!dot && compact[end] == QLatin1Char('.')))) {
        dot = dot || compact[end] == QLatin1Char('.');
        ++end;
    }
    return conversions::toNumber(compact.left(end)).value_or(0.0);
}

} // namespace

CommandLine CommandLine::parse(const QString &arguments)
{
    CommandLine result;

    // The text seven characters after the switch's start: "/multi" and one separator are skipped,
    // so "/multi2" loses its 2.
    const qsizetype multi = arguments.indexOf(QLatin1String("/multi"), 0, Qt::CaseInsensitive);
    if (multi >= 0) {
        const QString rest = trimBlanks(arguments.mid(multi + 7));
        // Units differing only in case are one unit, as the settings store's names are: they share
        // one section and one set of files.
        if (!rest.isEmpty() && validUnit(rest.front()))
            result.MultiUnit = rest.left(1).toLower();
    }

    result.DebugMode = arguments.contains(QLatin1String("/debug"), Qt::CaseInsensitive);

    const qsizetype port = arguments.indexOf(QLatin1String("/port"), 0, Qt::CaseInsensitive);
    if (port >= 0) {
        result.PortGiven = true;
        const double value = leadingValue(trimBlanks(arguments.mid(port + 6)).left(3));
        if (value > 0 && value < 256) {
            const double whole = conversions::roundHalfEven(value);
            result.ForcedPort = whole >= 1 && whole <= 255 ? static_cast<int>(whole) : 0;
        }
    }
    return result;
}

CommandLine CommandLine::parse(const QStringList &arguments)
{
    return parse(arguments.join(QLatin1Char(' ')));
}

} // namespace solvenar
