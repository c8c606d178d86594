/*
 * Converts a history between its item list and its one-string form, and moves entered texts to the
 * top.
 */
#include "search/SearchHistory.h"

namespace mf::SearchHistory {

QString fromItems(const QStringList &items)
{
    QString history;
    for (qsizetype i = 0; i < items.size() && i < MaxEntries; ++i) {
        if (i > 0)
            history += QLatin1String("\r\n");
        history += items.at(i);
    }
    return history;
}

QStringList toItems(const QString &history)
{
    QStringList items;
    if (history.isEmpty())
        return items;
    qsizetype start = 0;
    const qsizetype n = history.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = history.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        items << history.mid(start, i - start);
        // CR LF counts as one break: in "a\r\nb" the LF is stepped over, so b follows a without an
        // empty item between them.
        if (c == QLatin1Char('\r') && i + 1 < n && history.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A break at the very end adds no empty item, while a blank line in the middle does.
    if (start < n)
        items << history.mid(start);
    return items;
}

void enter(QStringList &items, const QString &text)
{
    if (text.isEmpty())
        return;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).compare(text, Qt::CaseInsensitive) == 0) {
            items.removeAt(i);
            break;
        }
    }
    items.prepend(text);
}

} // namespace mf::SearchHistory
