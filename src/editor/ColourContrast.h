#pragma once
#include <QColor>

namespace mf {

// Contrast between text and its background as WCAG 2 measures it: from 1
// (none) to 21 (black on white). 4.5 is what normal-sized text needs.
double contrastRatio(const QColor &a, const QColor &b);

// A background a light text reads on (a dark palette's).
bool isDarkBackground(const QColor &background);

// `text` itself when it reads on `background` with at least `minimum`
// contrast; else the same hue and saturation made lighter (on a dark
// background) or darker (on a light one) until it does.
QColor readableOn(const QColor &text, const QColor &background, double minimum = 4.5);

} // namespace mf
