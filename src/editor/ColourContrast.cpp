/*
 * Measures contrast from relative luminance, and readableOn uses that measure to search for a text
 * lightness that meets a minimum against a given background, leaving hue and saturation alone.
 */
#include "editor/ColourContrast.h"

#include <QtMath>

namespace mf {

namespace {

double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The two ratios are equal at a luminance of about 0.179, where 1.05 / 0.229 and 0.229 / 0.05 are
// both near 4.58; below that the background counts as dark.
bool isDarkBackground(const QColor &background)
{
    // Darker than the middle grey: white text reads better on it than black.
    return contrastRatio(background, Qt::white) > contrastRatio(background, Qt::black);
}

QColor readableOn(const QColor &text, const QColor &background, double minimum)
{
    if (contrastRatio(text, background) >= minimum)
        return text;
    const bool lighter = isDarkBackground(background);
    float hue = 0, saturation = 0, lightness = 0, alpha = 0;
    text.toRgb().getHslF(&hue, &saturation, &lightness, &alpha);
    // The least change of lightness that reaches the contrast, found by halving.
    float low = lightness;
    float high = lighter ? 1.0f : 0.0f;
    QColor best = QColor::fromHslF(hue, saturation, high, alpha);
    // low stays on the side that misses the minimum and high moves only to a lightness that
    // reached it, so best ends as the passing candidate nearest the original.
    for (int step = 0; step < 16; ++step) {
        const float middle = (low + high) / 2;
        const QColor candidate = QColor::fromHslF(hue, saturation, middle, alpha);
        if (contrastRatio(candidate, background) >= minimum) {
            best = candidate;
            high = middle;
        } else {
            low = middle;
        }
    }
    if (contrastRatio(best, background) >= minimum)
        return best.toRgb();
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace mf
