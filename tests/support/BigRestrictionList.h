#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <array>

namespace solvenar::test {

// A grab/kill list file of about `bytes` bytes, as a user's years of additions leave it: names in
// any order and letter case, some beginning with an accented letter, a few added twice in other
// case, spread over the four lists; every line ends in CR LF. The same seed gives the same file.
struct BigRestrictionList
{
    QByteArray content;
    std::array<QStringList, 4> entries; // each list's texts in file order
};

inline BigRestrictionList makeBigRestrictionList(qsizetype bytes, quint32 seed = 21)
{
    static const char *const syllables[] = {"ab", "ba", "zap", "pa", "me", "tal", "li", "ca", "ro", "xe", "ne",
                                            "on", "qui", "sto", "vel", "du", "ka", "ri", "mo", "ye"};
    static const char16_t *const accented[] = {u"É", u"é", u"Ö", u"ö", u"Á", u"ø", u"Ç", u"ñ"};
    QRandomGenerator random(seed);
    BigRestrictionList list;
    list.content.reserve(bytes + 64);
    const auto word = [&] {
        QString w;
        const int parts = 1 + int(random.bounded(3));
        for (int i = 0; i < parts; ++i)
            w += QLatin1String(syllables[random.bounded(int(std::size(syllables)))]);
        if (random.bounded(8) == 0)
            w.prepend(QString::fromUtf16(accented[random.bounded(int(std::size(accented)))]));
        if (random.bounded(2) == 0)
            w[0] = w[0].toUpper();
        return w;
    };
    QString previous;
    int previousCode = 0;
    while (list.content.size() < bytes) {
        int code = int(random.bounded(4));
        QString text;
        if (!previous.isEmpty() && random.bounded(50) == 0) {
            code = previousCode;
            text = random.bounded(2) ? previous.toUpper() : previous.toLower();
        } else {
            const int words = 1 + int(random.bounded(3));
            for (int i = 0; i < words; ++i)
                text += (i ? QStringLiteral(" ") : QString()) + word();
            text += QLatin1Char(' ') + QString::number(list.content.size());
        }
        previous = text;
        previousCode = code;
        list.entries[size_t(code)] << text;
        list.content += QByteArray::number(code) + text.toUtf8() + "\r\n";
    }
    return list;
}

} // namespace solvenar::test
