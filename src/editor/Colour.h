#pragma once
#include <QtGlobal>

namespace mf {

// A colour as the settings files store it: 0x00BBGGRR for an RGB colour,
// 0x1FFFFFFF for "none" (take the editor's own colour), 0xFF000000 + n for the
// system colour with index n (resolved through the palette when painting).
class Colour
{
public:
    static constexpr quint32 NoneValue = 0x1FFFFFFF;
    static constexpr quint32 SystemBase = 0xFF000000;

    constexpr Colour() = default;
    constexpr explicit Colour(quint32 value) : m_value(value) {}

    static constexpr Colour none() { return Colour(NoneValue); }
    static constexpr Colour rgb(int red, int green, int blue)
    {
        return Colour(quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16);
    }
    static constexpr Colour system(int index) { return Colour(SystemBase + quint32(index)); }
    // From the signed integer the settings files hold.
    static constexpr Colour fromInt(qint32 value) { return Colour(quint32(value)); }

    constexpr quint32 value() const { return m_value; }
    constexpr qint32 toInt() const { return qint32(m_value); }

    constexpr bool isNone() const { return m_value == NoneValue; }
    constexpr bool isSystem() const { return (m_value & 0xFF000000) == SystemBase; }
    constexpr bool isRgb() const { return (m_value & 0xFF000000) == 0; }
    constexpr int systemIndex() const { return int(m_value & 0x00FFFFFF); }
    constexpr int red() const { return int(m_value & 0xFF); }
    constexpr int green() const { return int(m_value >> 8 & 0xFF); }
    constexpr int blue() const { return int(m_value >> 16 & 0xFF); }

    friend constexpr bool operator==(Colour a, Colour b) { return a.m_value == b.m_value; }

private:
    quint32 m_value = NoneValue;
};

// Named colours of the default tables.
namespace Colours {
constexpr Colour Maroon{0x00000080};
constexpr Colour Navy{0x00800000};
constexpr Colour Purple{0x00800080};
constexpr Colour Teal{0x00808000};
constexpr Colour Red{0x000000FF};
constexpr Colour Blue{0x00FF0000};
constexpr Colour White{0x00FFFFFF};
constexpr Colour WindowBackground{0xFF000005};
constexpr Colour WindowText{0xFF000008};
} // namespace Colours

} // namespace mf
