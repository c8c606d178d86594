#pragma once
// Helpers shared by the fuzz targets.
#include <QByteArray>
#include <QDebug>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// A broken invariant: say which and stop, so libFuzzer keeps the input.
#define MF_FUZZ_CHECK(condition, ...)                                                                  \
    do {                                                                                               \
        if (!(condition)) {                                                                            \
            std::fprintf(stderr, "invariant broken: %s\n", #condition);                                \
            qWarning().noquote() << __VA_ARGS__;                                                       \
            std::abort();                                                                              \
        }                                                                                              \
    } while (false)

namespace mff {

// Reads the input front to back; past its end every read gives zero.
class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    quint32 u32()
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | byte();
        return v;
    }
    // A piece of up to maxLength bytes, its length given by the first byte.
    QByteArray bytes(int maxLength)
    {
        const int n = qMin<int>(byte(), maxLength);
        return take(n);
    }
    QByteArray rest() { return take(int(m_size - qMin(m_pos, m_size))); }

private:
    QByteArray take(int n)
    {
        n = int(qMin<size_t>(size_t(n), m_size - qMin(m_pos, m_size)));
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), n);
        m_pos += size_t(n);
        return out;
    }

    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// One private folder for the files a target writes, kept for the whole run.
inline const QTemporaryDir &workDir()
{
    static const QTemporaryDir dir;
    return dir;
}

inline QString show(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toPercentEncoding(" !\"#$&'()*+,-./:;<=>?@[]^_`{|}~"));
}

} // namespace mff
