#pragma once
#include <QList>
#include <QString>

namespace mf {

enum TidyMessageKind : qint32 { mkWarning = 0, mkOk = 1, mkError = 2, mkErrorSummary = 3 };

// One entry of the message list.
struct TidyMessage
{
    QString Text;
    qint32 Kind = mkWarning;

    bool operator==(const TidyMessage &) const = default;
};

using TidyMessageList = QList<TidyMessage>;

} // namespace mf
