/*
 * Turns a window placement into text values in an ini storage and back. Saving writes the
 * positions twice, once under a key that carries the screen size and once under the plain key.
 * Restoring prefers the key for the present screen, so each screen size can have its own position.
 * Reading goes in a fixed order, from version through flags and positions to the show state, and a
 * bad integer ends it with the parts found so far and an error text.
 */
#include "settings/WindowPlacement.h"

#include "common/Error.h"
#include "settings/IniFileStorage.h"
#include "settings/StorageValues.h"

#include <algorithm>
#include <array>
#include <limits>

namespace mf {

namespace {

// For a 1920 by 1080 screen, "NormPos" becomes "NormPos(1920x1080)". Save and restore must both
// build the key here, or the stored value is not found again.
QString withScreen(const char *key, QSize screen)
{
    return QStringLiteral("%1(%2x%3)").arg(QLatin1String(key)).arg(screen.width()).arg(screen.height());
}

// Four comma-separated integers; a missing or malformed one takes its default.
std::array<int, 4> parseFour(const QString &text, const std::array<int, 4> &defaults)
{
    // Starting from the defaults lets each position fail by itself: "10,x,30" with defaults 1, 2,
    // 3, 4 gives 10, 2, 30, 4. Parts after the fourth are ignored.
    std::array<int, 4> values = defaults;
    const QStringList parts = text.split(QLatin1Char(','));
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        if (const auto v = StorageValues::toInt(parts.at(i).trimmed()))
            values[size_t(i)] = *v;
    return values;
}

// The distance from `from` to `to`: at most the largest window size, and
// never so large that the rectangle's far edge leaves the integers.
int extent(int from, int to)
{
    constexpr qint64 LargestWindow = (1 << 24) - 1; // QWIDGETSIZE_MAX
    // Computed in 64 bits, because the difference of two ints can overflow an int. QRect keeps its
    // right edge as left + width - 1, so from 2147483000 the room is 648 and that edge lands
    // exactly on the largest int. The room is at least 1, which keeps the clamp's bounds in order.
    const qint64 room = qint64(std::numeric_limits<int>::max()) - from + 1;
    return int(std::clamp<qint64>(qint64(to) - from, 0, std::min(LargestWindow, room)));
}

} // namespace

QRect PlacementRect::toRect() const
{
    return QRect(left, top, extent(left, right), extent(top, bottom));
}

WindowPlacementStorage::WindowPlacementStorage(QString formPath) : m_formPath(std::move(formPath)) {}

QString WindowPlacementStorage::path(const QString &key) const
{
    return IniFileStorage::concatPaths(m_formPath, key);
}

QString WindowPlacementStorage::formatFour(int a, int b, int c, int d)
{
    return QStringLiteral("%1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d);
}

int WindowPlacementStorage::showCmdOf(WindowShowState state)
{
    switch (state) {
    case WindowShowState::Minimized:
        return 2;
    case WindowShowState::Maximized:
        return 3;
    case WindowShowState::Normal:
        break;
    }
    return 1;
}

WindowShowState WindowPlacementStorage::stateOf(int showCmd)
{
    // Takes more numbers than showCmdOf produces, but the three it does produce (1, 2, 3) come
    // back as the state they were made from.
    switch (showCmd) {
    case 2:
    case 6:
    case 7:
        return WindowShowState::Minimized;
    case 3:
        return WindowShowState::Maximized;
    default:
        return WindowShowState::Normal;
    }
}

void WindowPlacementStorage::save(IniFileStorage &storage, const WindowPlacement &p, QSize screen) const
{
    const QString minMax = formatFour(p.minPosition.x(), p.minPosition.y(), p.maxPosition.x(), p.maxPosition.y());
    const QString norm = formatFour(p.normalRect.left, p.normalRect.top, p.normalRect.right, p.normalRect.bottom);
    // Restore refuses a version below 0, so this value must not be negative.
    storage.writeString(path(QStringLiteral("FormVersion")), QStringLiteral("0"));
    storage.writeString(path(QStringLiteral("ShowCmd")), StorageValues::fromInt(p.showCmd));
    storage.writeString(path(QStringLiteral("Flags")), StorageValues::fromInt(p.flags));
    storage.writeString(path(QStringLiteral("PixelsPerInch")), StorageValues::fromInt(p.pixelsPerInch));
    storage.writeString(path(withScreen("MinMaxPos", screen)), minMax);
    storage.writeString(path(QStringLiteral("MinMaxPos")), minMax);
    storage.writeString(path(withScreen("NormPos", screen)), norm);
    storage.writeString(path(QStringLiteral("NormPos")), norm);
}

RestoredPlacement WindowPlacementStorage::restore(const IniFileStorage &storage, QSize screen, int pixelsPerInch,
                                                  int currentFlags, const PlacementRect &currentNormal) const
{
    // The optional parts start out unset, so an early return leaves the caller able to tell what
    // was not restored.
    RestoredPlacement result;
    // An integer value; a value that is not one ends the restore with its error.
    const auto readInt = [&](const char *key, int missing) -> std::optional<int> {
        const auto text = storage.readString(path(QLatin1String(key)));
        if (!text)
            return missing;
        if (const auto v = StorageValues::toInt(*text))
            return *v;
        result.error = invalidIntegerError(*text).message();
        return std::nullopt;
    };
    // The plain key serves a screen size for which nothing has been saved yet.
    const auto readEither = [&](const char *key) {
        if (auto text = storage.readString(path(withScreen(key, screen))))
            return text;
        return storage.readString(path(QLatin1String(key)));
    };

    const auto version = readInt("FormVersion", 0);
    if (!version)
        return result;
    if (*version < 0) {
        result.versionAccepted = false;
        return result;
    }
    result.flags = readInt("Flags", currentFlags);
    if (!result.flags)
        return result;
    const auto normText = readEither("NormPos");
    const auto minMaxText = readEither("MinMaxPos");
    const auto storedPpi = readInt("PixelsPerInch", pixelsPerInch);
    if (!storedPpi)
        return result;
    // Positions are in pixels, so those stored at 96 pixels per inch are left unset on a window at
    // 120. A missing "PixelsPerInch" was read as the current value and therefore agrees.
    if ((normText || minMaxText) && *storedPpi == pixelsPerInch) {
        const auto n = parseFour(normText.value_or(QString()),
                                 {currentNormal.left, currentNormal.top, currentNormal.right, currentNormal.bottom});
        const auto m = parseFour(minMaxText.value_or(QString()), {0, 0, 0, 0});
        result.normalRect = PlacementRect{n[0], n[1], n[2], n[3]};
        result.minPosition = QPoint(m[0], m[1]);
        result.maxPosition = QPoint(m[2], m[3]);
    }
    // Checked first so that a missing value leaves the state unset instead of turning it into
    // Normal.
    if (storage.valueExists(path(QStringLiteral("ShowCmd")))) {
        const auto showCmd = readInt("ShowCmd", 1);
        if (!showCmd)
            return result;
        result.state = stateOf(*showCmd);
    }
    return result;
}

} // namespace mf
