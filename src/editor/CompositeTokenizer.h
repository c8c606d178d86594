#pragma once
#include "editor/Tokenizer.h"

#include <QByteArray>
#include <QList>

namespace mf {

class Language;

// A part of an HTML page written in another language: from a start text such
// as "<style" to an end text such as "</style>".
struct SchemeRegion
{
    QByteArray name;
    QByteArray startExpr;      // matched literally, letter case ignored
    QByteArray endExpr;        // likewise
    const Tokenizer *tokenizer = nullptr;
    const Language *language = nullptr; // its enabled flag decides whether the region takes part
    int elementBase = 0;       // added to the tokenizer's element indexes
    int markerElement = 0;     // paints the start and end texts

    bool takesPart() const;
};

// HTML with embedded regions, line by line. Outside the regions the text is
// HTML; a region's start text opens it (the earliest start on the line wins),
// the text up to its end text is the region's language, and the two texts are
// painted with the region's marker element. The end text is looked for even
// inside a comment or string of the region's language, as browsers do.
//
// The state keeps which region is open, HTML's own state and the open
// region's language state, so each carries across lines.
class CompositeTokenizer : public Tokenizer
{
public:
    static constexpr int RegionMask = 3;   // 0 outside, otherwise region index + 1
    static constexpr int HtmlShift = 2;
    static constexpr int HtmlMask = 0xFF;
    static constexpr int InnerShift = 10;

    CompositeTokenizer(const Tokenizer *html, QList<SchemeRegion> regions);

    int tokenizeLine(const char *text, int length, int state, StyleRuns &out) const override;
    const QList<SchemeRegion> &regions() const { return m_regions; }

private:
    int findStart(const char *p, int i, int n, const bool *takesPart, int *region) const;

    const Tokenizer *m_html;
    QList<SchemeRegion> m_regions;
    int m_commonFirstByte = -1; // every start text begins with this byte (not a letter)
};

} // namespace mf
