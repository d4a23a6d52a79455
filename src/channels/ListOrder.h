#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace solvenar {

// The order the grab/kill list editor keeps its lists in, as a sorted list box does: alphabetical
// for the user's language and without regard to case, so that "Émile" stands beside "Emile", not
// after "Zappa".
class ListOrder
{
public:
    // The language of the program's locale (QLocale()).
    ListOrder();
    explicit ListOrder(const QLocale &locale);

    // Below, equal or above zero as a comes before, beside or after b.
    int compare(const QString &a, const QString &b) const;
    // The texts in this order; texts that sort alike keep their order, so that of a run of texts
    // that differ only in case the one that came first stays first.
    QStringList sorted(const QStringList &texts) const;

    // The texts without any that equals the one before it without regard to case: a run keeps its
    // first.
    static QStringList withoutCaseRepeats(const QStringList &texts);

private:
    QCollator m_collator;
};

} // namespace solvenar
