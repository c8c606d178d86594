#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

namespace mf {

// The options the installed tidy knows, as it lists them itself with
// "tidy -help-config". A newer or older tidy is asked, never assumed: a
// program that can't be started, that fails or lists nothing knows no
// option. The answer is kept per program file (its path, size, modification
// time and inode), so each tidy is asked once. Safe to call from any thread.
class TidyOptionNames
{
public:
    // The option names program lists, in its order. When stop becomes true
    // while it answers, it is killed and the answer is empty (and not kept).
    static QStringList of(const QString &program, const std::atomic<bool> *stop = nullptr);
    static bool knows(const QString &program, const QString &option, const std::atomic<bool> *stop = nullptr)
    {
        return of(program, stop).contains(option);
    }

    // The names in the output of "tidy -help-config": the first word of each
    // line that starts with one below the table's "====" rule.
    static QStringList parse(const QByteArray &helpConfig);
};

} // namespace mf
