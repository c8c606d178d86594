#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace mf {

class IniFileStorage;

// A rectangle as the placement values store it: left, top, right, bottom,
// with right and bottom just outside the rectangle.
struct PlacementRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static PlacementRect fromRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    // The rectangle; a width or height beyond what a window can have (or
    // beyond the integers) is cut, one below 0 is 0.
    QRect toRect() const;
    friend bool operator==(const PlacementRect &, const PlacementRect &) = default;
};

enum class WindowShowState { Normal, Minimized, Maximized };

// The main window's placement as "storage.ini" keeps it in the form's section.
struct WindowPlacement
{
    int showCmd = 1; // 1 normal, 2 minimized, 3 maximized
    int flags = 0;
    int pixelsPerInch = 96;
    QPoint minPosition;
    QPoint maxPosition;
    PlacementRect normalRect;

    friend bool operator==(const WindowPlacement &, const WindowPlacement &) = default;
};

// What a restore found: the parts to apply, in the order they are applied.
struct RestoredPlacement
{
    // False only when the stored form version is below 0: then neither the
    // placement nor the editor properties are restored (nor are they after an
    // error, below).
    bool versionAccepted = true;
    std::optional<int> flags;
    // Set when a position key was found and the pixels per inch agree.
    std::optional<PlacementRect> normalRect;
    std::optional<QPoint> minPosition;
    std::optional<QPoint> maxPosition;
    std::optional<WindowShowState> state;
    // "'<value>' is not a valid integer value" when an integer value was not
    // one; the parts after it are then missing, and the editor properties are
    // not restored.
    QString error;
};

// Writes and reads the placement values: "FormVersion", "ShowCmd", "Flags",
// "PixelsPerInch", "MinMaxPos(WxH)", "MinMaxPos", "NormPos(WxH)" and "NormPos",
// where W and H are the screen's width and height.
class WindowPlacementStorage
{
public:
    explicit WindowPlacementStorage(QString formPath = QStringLiteral("frMain"));

    void save(IniFileStorage &storage, const WindowPlacement &placement, QSize screenSize) const;

    // currentFlags and currentNormal stand in for missing or malformed values.
    RestoredPlacement restore(const IniFileStorage &storage, QSize screenSize, int pixelsPerInch, int currentFlags,
                              const PlacementRect &currentNormal) const;

    static int showCmdOf(WindowShowState state);
    // 1, 5, 9 (and every value not listed) normal; 2, 6, 7 minimized; 3 maximized.
    static WindowShowState stateOf(int showCmd);

    // "%d,%d,%d,%d"
    static QString formatFour(int a, int b, int c, int d);

private:
    QString path(const QString &key) const;

    QString m_formPath;
};

} // namespace mf
