#include "channels/ListOrder.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace solvenar {

namespace {

// The C locale names no language and would order by code point, every accented letter after "z";
// such a user gets the language-neutral alphabetical order, which English uses.
QLocale withLanguage(const QLocale &locale)
{
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

ListOrder::ListOrder() : ListOrder(QLocale())
{
}

ListOrder::ListOrder(const QLocale &locale) : m_collator(withLanguage(locale))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int ListOrder::compare(const QString &a, const QString &b) const
{
    return m_collator.compare(a, b);
}

QStringList ListOrder::sorted(const QStringList &texts) const
{
    // One sort key per text: a big list then sorts by comparing bytes, not by collating each pair.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<size_t>(texts.size()));
    for (const QString &text : texts)
        keys.push_back(m_collator.sortKey(text));
    std::vector<qsizetype> order(static_cast<size_t>(texts.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]) < 0;
    });
    QStringList out;
    out.reserve(texts.size());
    for (const qsizetype i : order)
        out << texts[i];
    return out;
}

QStringList ListOrder::withoutCaseRepeats(const QStringList &texts)
{
    QStringList out;
    out.reserve(texts.size());
    for (const QString &text : texts)
        if (out.isEmpty() || text.compare(out.last(), Qt::CaseInsensitive) != 0)
            out << text;
    return out;
}

} // namespace solvenar
