#pragma once
#include <QString>
#include <QStringList>

namespace mf {

// The list behind a search or replacement text box and the one-string form
// in which it is remembered.
namespace SearchHistory {

constexpr int MaxEntries = 10;

// The first ten items joined by CR LF.
QString fromItems(const QStringList &items);
// One item per line; lines end at CR LF, a lone CR or a lone LF. An empty
// string gives no items.
QStringList toItems(const QString &history);
// Puts an entered text at the top: an item equal to it when letter case is
// ignored is taken out first. An empty text leaves the list alone. Nothing is
// cut here; fromItems keeps the first ten.
void enter(QStringList &items, const QString &text);

} // namespace SearchHistory
} // namespace mf
