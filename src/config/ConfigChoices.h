#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace solvenar {

// What the configuration dialog offers and how it judges and cleans what the user gave it.
namespace configchoices {

// One item of a drop-down list: its text and the number it carries.
struct Item
{
    QString text;
    int number = 0;
    friend bool operator==(const Item &, const Item &) = default;
};

// "None", then 2 to 15 and 20 to 120 (step 5) seconds as "<n> Sec".
QList<Item> minLengthItems();
// "Unlimited", then half minutes up to 15 as ".5 Min", "1.0 Min", ... carrying seconds.
QList<Item> maxLengthItems();
// 0 to 5000 milliseconds in steps of 100.
QList<Item> songDelayItems();
// The output formats, in the order the list shows them.
QStringList fileFormats();
// The output format a stored or given name stands for, letter case and blanks around it aside, under
// its own name ("wav" is "WAV"); nothing when it is none of the six.
std::optional<QString> knownFileFormat(const QString &name);
// The format taken when the stored one is none of the six.
QString defaultFileFormat();

// The recording devices of the main window's device text ("<name>#<number>%" one after another).
// A damaged entry ends the list: one without "#", or whose number is no number, is left out with
// everything after it.
QList<Item> parseDevices(const QString &devices);

// Whether the chosen lengths can be saved: both chosen, and the minimum below a maximum that is not
// "Unlimited" (0).
bool lengthsAcceptable(std::optional<int> minSeconds, std::optional<int> maxSeconds);

// The template as it is stored: trimmed, "/" made "\", the characters no file name may hold taken
// out, and no separator at either end.
QString cleanFilenameFormat(const QString &format);

// The program's default template ("%g\%c - %t\%a - %s").
QString defaultFilenameFormat();

} // namespace configchoices
} // namespace solvenar
