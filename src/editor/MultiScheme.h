#pragma once
#include "editor/CompositeTokenizer.h"
#include "editor/CssTokenizer.h"
#include "editor/HtmlTokenizer.h"
#include "editor/JavaScriptTokenizer.h"
#include "editor/LanguageElement.h"

namespace mf {

// The tokenizers of the three languages and the HTML page that embeds CSS in
// "<style" ... "</style>" and JavaScript in "<script type" ... "</script>".
// In the page's element numbering HTML comes first, then CSS, then
// JavaScript, then the two region markers.
class MultiScheme
{
public:
    static constexpr int HtmlBase = 0;
    static constexpr int CssBase = HtmlBase + 9;
    static constexpr int JavaScriptBase = CssBase + 11;
    static constexpr int CssMarker = JavaScriptBase + 9;
    static constexpr int JavaScriptMarker = CssMarker + 1;
    static constexpr int ElementCount = JavaScriptMarker + 1;

    // The languages' enabled flags decide whether their regions take part.
    MultiScheme(const Language *css = nullptr, const Language *javaScript = nullptr);
    MultiScheme(const MultiScheme &) = delete;
    MultiScheme &operator=(const MultiScheme &) = delete;

    const Tokenizer &html() const { return m_html; }
    const Tokenizer &css() const { return m_css; }
    const Tokenizer &javaScript() const { return m_javaScript; }
    const Tokenizer &composite() const { return m_composite; }

    // The fixed "Marker" elements of the style and script regions.
    static LanguageElement cssMarker();
    static LanguageElement javaScriptMarker();

private:
    HtmlTokenizer m_html;
    CssTokenizer m_css;
    JavaScriptTokenizer m_javaScript;
    CompositeTokenizer m_composite;
};

} // namespace mf
