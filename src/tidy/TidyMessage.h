#pragma once
#include <QList>
#include <QString>

#include <utility>

namespace mf {

// mkInfo: a note of the program's own about the run (the configuration it used).
enum TidyMessageKind : qint32 { mkWarning = 0, mkOk = 1, mkError = 2, mkErrorSummary = 3, mkInfo = 4 };

// One entry of the message list.
struct TidyMessage
{
    TidyMessage() = default;
    TidyMessage(QString text, qint32 kind, QString messageId = {})
        : Text(std::move(text)), Kind(kind), id(std::move(messageId))
    {
    }

    QString Text;
    qint32 Kind = mkWarning;
    // tidy's id of the kind of message ("MISSING_ATTRIBUTE"), which the
    // "mute" option takes; empty for the program's own entries and when the
    // installed tidy does not name its messages.
    QString id;

    bool operator==(const TidyMessage &) const = default;
};

using TidyMessageList = QList<TidyMessage>;

} // namespace mf
