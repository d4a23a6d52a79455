/*
 * Converts stored setting texts to numbers, switches and check states and back, and reads one key
 * into a caller's variable. Numeric texts are parsed through toNumber with the C locale, so "." is
 * the decimal point whatever the system locale; the integer forms then round half to even and
 * refuse results outside their range. The read helpers pass the default in its stored form, so a
 * missing key converts back to the default, while a text that fails leaves the target as it was.
 */
#include "config/Conversions.h"

#include "platform/SettingsStore.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace solvenar::conversions {

namespace {

std::optional<int> rounded(const QString &text, double low, double high)
{
    const std::optional<double> number = toNumber(text);
    if (!number)
        return std::nullopt;
    const double result = roundHalfEven(*number);
    // The range check comes after rounding: in the 16-bit range 32767.4 gives 32767, but 32767.5
    // rounds to 32768 and is refused.
    if (result < low || result > high)
        return std::nullopt;
    return static_cast<int>(result);
}

} // namespace

double roundHalfEven(double value)
{
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction < 0.5)
        return down;
    if (fraction > 0.5)
        return down + 1.0;
    // An exact half goes to whichever neighbour is even: for -2.5 the floor is -3, which is odd,
    // so -2 comes back.
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

std::optional<double> toNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    // Infinities and NaN give nothing, so no unbounded value reaches the rounding or the integer
    // cast.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> toInteger(const QString &text)
{
    return rounded(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
}

std::optional<int> toLong(const QString &text)
{
    return rounded(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
}

std::optional<bool> toBoolean(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> number = toNumber(trimmed);
    if (!number)
        return std::nullopt;
    // Any nonzero number counts as true, so "2" and "0.1" both read as true.
    return *number != 0.0;
}

std::optional<int> toCheckState(const QString &text)
{
    const std::optional<int> value = toInteger(text);
    // The text is rounded first, so "0.4" reads as 0, while "1.5" rounds to 2 and is refused.
    if (!value || (*value != 0 && *value != 1))
        return std::nullopt;
    return value;
}

QString fromBoolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString fromInteger(int value)
{
    return QString::number(value);
}

void readInteger(const SettingsSection &settings, const QString &key, int defaultValue, int &target)
{
    if (const auto v = toInteger(settings.read(key, fromInteger(defaultValue))))
        target = *v;
}

void readLong(const SettingsSection &settings, const QString &key, int defaultValue, int &target)
{
    if (const auto v = toLong(settings.read(key, fromInteger(defaultValue))))
        target = *v;
}

void readBoolean(const SettingsSection &settings, const QString &key, bool defaultValue, bool &target)
{
    if (const auto v = toBoolean(settings.read(key, fromBoolean(defaultValue))))
        target = *v;
}

void readCheckState(const SettingsSection &settings, const QString &key, int defaultValue, int &target)
{
    if (const auto v = toCheckState(settings.read(key, fromInteger(defaultValue))))
        target = *v;
}

void readText(const SettingsSection &settings, const QString &key, const QString &defaultValue,
              QString &target)
{
    // Unlike the other readers this always assigns, since any text is a usable value.
    target = settings.read(key, defaultValue);
}

} // namespace solvenar::conversions
