/*
 * Builds the configuration dialog's fixed drop-down lists and judges or cleans what the user picks
 * or types. Every list function makes a fresh list on each call. Format names come back in the
 * exact upper-case spelling of fileFormats, which is the spelling the encoder dialogs match.
 */
#include "config/ConfigChoices.h"

#include "config/Conversions.h"

namespace solvenar::configchoices {

QList<Item> minLengthItems()
{
    QList<Item> items{{QStringLiteral("None"), 0}};
    const auto add = [&items](int seconds) { items.append({QString::number(seconds) + QStringLiteral(" Sec"), seconds}); };
    // 14 items for 2..15 s here, then 21 for 20..120 s below; with "None" the list holds 36.
    for (int s = 2; s <= 15; ++s)
        add(s);
    for (int s = 20; s <= 120; s += 5)
        add(s);
    return items;
}

QList<Item> maxLengthItems()
{
    QList<Item> items{{QStringLiteral("Unlimited"), 0}};
    for (int k = 1; k <= 30; ++k) {
        // One decimal and no leading zero: ".5", "1.0", ... "15.0".
        QString minutes = QString::number(k / 2) + QLatin1Char('.') + QLatin1Char(k % 2 ? '5' : '0');
        // k = 1 gives "0.5", and dropping its first character leaves ".5"; k = 3 gives "1.5 Min"
        // carrying 90 seconds.
        if (k == 1)
            minutes.remove(0, 1);
        items.append({minutes + QStringLiteral(" Min"), k * 30});
    }
    return items;
}

QList<Item> songDelayItems()
{
    QList<Item> items;
    for (int ms = 0; ms <= 5000; ms += 100)
        items.append({QString::number(ms), ms});
    return items;
}

QStringList fileFormats()
{
    return {QStringLiteral("MP3"), QStringLiteral("WAV"), QStringLiteral("VOX"),
            QStringLiteral("RAW"), QStringLiteral("G726"), QStringLiteral("OGG")};
}

std::optional<QString> knownFileFormat(const QString &name)
{
    const QString trimmed = name.trimmed();
    for (const QString &format : fileFormats())
        if (trimmed.compare(format, Qt::CaseInsensitive) == 0)
            return format;
    return std::nullopt;
}

QString defaultFileFormat()
{
    return QStringLiteral("MP3");
}

QList<Item> parseDevices(const QString &devices)
{
    QList<Item> items;
    QString rest = devices;
    // For "Mic#3%Line#7" the loop yields {Mic, 3}, then {Line, 7}: the last entry needs no closing
    // "%". The number goes through toLong, so "2.6" becomes 3, and an empty name before "#" is
    // kept.
    while (!rest.isEmpty()) {
        const qsizetype hash = rest.indexOf(QLatin1Char('#'));
        if (hash < 0)
            break;
        const QString name = rest.left(hash);
        rest = rest.mid(hash + 1);
        const qsizetype percent = rest.indexOf(QLatin1Char('%'));
        const std::optional<int> number = conversions::toLong(percent < 0 ? rest : rest.left(percent));
        if (!number)
            break;
        items.append({name, *number});
        rest = percent < 0 ? QString() : rest.mid(percent + 1);
    }
    return items;
}

bool lengthsAcceptable(std::optional<int> minSeconds, std::optional<int> maxSeconds)
{
    if (!minSeconds || !maxSeconds)
        return false;
    // A 0 maximum is Unlimited and accepts any minimum; equal lengths such as 60 and 60 fail.
    return *maxSeconds == 0 || *minSeconds < *maxSeconds;
}

QString cleanFilenameFormat(const QString &format)
{
    static const QString forbidden = QStringLiteral("|<>^+=?\":;*$@");
    QString t = format.trimmed();
    t.replace(QLatin1Char('/'), QLatin1Char('\\'));
    t.removeIf([](QChar c) { return forbidden.contains(c); });
    // Example: " /%g/%t/ " becomes "\%g\%t\" after the swap, then loses its end separators to give
    // "%g\%t". Each strip trims again, so blanks next to a separator go too.
    while (t.startsWith(QLatin1Char('\\')))
        t = t.mid(1).trimmed();
    while (t.endsWith(QLatin1Char('\\')))
        t = t.left(t.size() - 1).trimmed();
    return t.trimmed();
}

QString defaultFilenameFormat()
{
    return QStringLiteral("%g\\%c - %t\\%a - %s");
}

} // namespace configchoices
