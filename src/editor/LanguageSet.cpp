/*
 * Builds the three languages with this object as parent, and one set of tokenizers over them.
 */
#include "editor/LanguageSet.h"

#include "editor/StandardLanguages.h"

namespace mf {

// Initialization follows declaration order, so m_css and m_javaScript are set before m_tokenizers
// takes them.
LanguageSet::LanguageSet(QObject *parent)
    : QObject(parent),
      m_html(createHtmlLanguage(this)),
      m_css(createCssLanguage(this)),
      m_javaScript(createJavaScriptLanguage(this)),
      m_tokenizers(std::make_unique<MultiScheme>(m_css, m_javaScript))
{
}

Language *LanguageSet::language(int index) const
{
    switch (index) {
    case HtmlIndex: return m_html;
    case CssIndex: return m_css;
    case JavaScriptIndex: return m_javaScript;
    default: return nullptr;
    }
}

} // namespace mf
