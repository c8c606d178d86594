/*
 * Joins the HTML, CSS and JavaScript tokenizers into one page tokenizer and supplies the fixed
 * look of the region markers.
 */
#include "editor/MultiScheme.h"

namespace mf {

// m_composite is declared last, so the three tokenizers whose addresses it receives are already
// constructed.
MultiScheme::MultiScheme(const Language *css, const Language *javaScript)
    : m_composite(&m_html,
                  {
                      {"CSSScheme", "<style", "</style>", &m_css, css, CssBase, CssMarker},
                      {"JavaScriptScheme", "<script type", "</script>", &m_javaScript, javaScript, JavaScriptBase,
                       JavaScriptMarker},
                  })
{
}

LanguageElement MultiScheme::cssMarker()
{
    return {QStringLiteral("Marker"), Colours::Maroon, Colours::White, fsBold};
}

LanguageElement MultiScheme::javaScriptMarker()
{
    return {QStringLiteral("Marker"), Colours::Teal, Colour::none(), fsBold};
}

} // namespace mf
