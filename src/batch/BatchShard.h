#pragma once
#include <QString>

#include <optional>

namespace mf {

// One share of a run's files, "K/N": the files whose key (the path relative
// to the folder named, see BatchInputs) hashes to K of N. The hash depends
// on the key's bytes alone, so every machine and every run picks the same
// share, and the N shares of a tree together hold each of its files once.
class BatchShard
{
public:
    BatchShard(int index, int count) : m_index(index), m_count(count) {}

    // "K/N" with 1 <= K <= N, or nothing; error says why not.
    static std::optional<BatchShard> parse(const QString &text, QString *error = nullptr);

    int index() const { return m_index; } // 1 to count()
    int count() const { return m_count; }
    bool contains(const QString &key) const;

    // The stable hash of a key (64-bit FNV-1a over its UTF-8 bytes).
    static quint64 hash(const QString &key);

    // The largest N accepted.
    static constexpr int MostShards = 100000;

private:
    int m_index;
    int m_count;
};

} // namespace mf
