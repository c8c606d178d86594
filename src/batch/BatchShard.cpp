/*
 * Parses a K/N share and decides whether a key belongs to it by taking the key's hash modulo N.
 */
#include "batch/BatchShard.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace mf {

std::optional<BatchShard> BatchShard::parse(const QString &text, QString *error)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,6})/([0-9]{1,6})$"));
    const QRegularExpressionMatch m = form.match(text);
    // No match gives 0, which the range check refuses; six digits at most always fit an int.
    const int k = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int n = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (k < 1 || n < 1 || k > n || n > MostShards) {
        if (error)
            *error = QCoreApplication::translate("BatchShard",
                                                 "The value of --shard must be K/N, whole numbers with 1 <= K <= N "
                                                 "<= %1: '%2'.")
                         .arg(MostShards)
                         .arg(text);
        return std::nullopt;
    }
    return BatchShard(k, n);
}

quint64 BatchShard::hash(const QString &key)
{
    quint64 h = 14695981039346656037ULL;
    for (const char c : key.toUtf8()) {
        // Through quint8, since a signed char would extend bytes from 0x80 up and change the hash
        // between platforms.
        h ^= quint64(quint8(c));
        h *= 1099511628211ULL;
    }
    return h;
}

bool BatchShard::contains(const QString &key) const
{
    // Remainders start at 0, shares at 1: a hash of 10 with N = 4 leaves 2, so share 3 holds the
    // key.
    return int(hash(key) % quint64(m_count)) == m_index - 1;
}

} // namespace mf
