#pragma once
#include "editor/Language.h"
#include "editor/MultiScheme.h"

#include <QObject>

namespace mf {

// The editor's three languages and their tokenizers, shared by every
// highlighter: the HTML page's style and script regions use the very same
// CSS and JavaScript objects as .css and .js files do.
class LanguageSet : public QObject
{
    Q_OBJECT
public:
    // Indexes used when the languages are listed (HTML 0, CSS 1, JavaScript 2).
    enum Index { HtmlIndex = 0, CssIndex = 1, JavaScriptIndex = 2, Count = 3 };

    explicit LanguageSet(QObject *parent = nullptr);

    Language *html() const { return m_html; }
    Language *css() const { return m_css; }
    Language *javaScript() const { return m_javaScript; }
    // nullptr for an index outside 0..2.
    Language *language(int index) const;
    const MultiScheme &tokenizers() const { return *m_tokenizers; }

private:
    Language *m_html;
    Language *m_css;
    Language *m_javaScript;
    std::unique_ptr<MultiScheme> m_tokenizers;
};

} // namespace mf
