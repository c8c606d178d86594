#pragma once
#include <QList>
#include <QString>

namespace mf {

enum TMsgKind : qint32 { mkWarning = 0, mkOk = 1, mkError = 2, mkErrorSummary = 3 };

// One entry of the message list.
struct TMsgData
{
    QString Text;
    qint32 Kind = mkWarning;

    bool operator==(const TMsgData &) const = default;
};

using TMsgList = QList<TMsgData>;

} // namespace mf
