#pragma once

#include <QString>

#include <optional>

namespace solvenar {

class SettingsSection;

// Stored texts turned into the types the settings fill. A text that cannot be converted gives
// nothing, and the caller's target keeps the value it had.
namespace conversions {

// The nearest whole number, halves going to the even neighbour: 4.5 gives 4, 5.5 gives 6.
double roundHalfEven(double value);

// A decimal number (blanks around it allowed), rounded to the nearest whole number with halves
// going to the even neighbour, within the 16-bit range.
std::optional<int> toInteger(const QString &text);
// The same within the 32-bit range.
std::optional<int> toLong(const QString &text);
// Any finite decimal number, unrounded.
std::optional<double> toNumber(const QString &text);
// "True"/"False" in any case, or a number: 0 is False, any other True.
std::optional<bool> toBoolean(const QString &text);
// A two-state check box's value: 0 or 1.
std::optional<int> toCheckState(const QString &text);

// The stored forms.
QString fromBoolean(bool value); // "True" / "False"
QString fromInteger(int value);  // decimal text

// Read-with-default of one key into a target, assigning only a convertible text.
void readInteger(const SettingsSection &settings, const QString &key, int defaultValue, int &target);
void readLong(const SettingsSection &settings, const QString &key, int defaultValue, int &target);
void readBoolean(const SettingsSection &settings, const QString &key, bool defaultValue, bool &target);
void readCheckState(const SettingsSection &settings, const QString &key, int defaultValue, int &target);
void readText(const SettingsSection &settings, const QString &key, const QString &defaultValue,
              QString &target);

} // namespace conversions
} // namespace solvenar
