/*
 * Builds the HTML, CSS and JavaScript languages, each from a display name and a fixed list of
 * elements with their initial colours and font styles. Two small helpers make the entries: one
 * leaves the foreground as none, the other sets it, and both leave the background as none. An
 * entry's position in its list is its element index, so each list must run in step with the
 * matching enum in StandardLanguages.h.
 */
#include "editor/StandardLanguages.h"

namespace mf {

namespace {

LanguageElement plain(const char *name, int style = 0)
{
    // None means the element has no colour of its own, so the highlighter falls back on the
    // editor's text and background colours.
    return {QString::fromLatin1(name), Colour::none(), Colour::none(), style};
}

LanguageElement coloured(const char *name, Colour foreground, int style = 0)
{
    return {QString::fromLatin1(name), foreground, Colour::none(), style};
}

// 0x00FF8000: red 0, green 128, blue 255.
constexpr Colour ValueBlue{0x00FF8000};

} // namespace

Language *createHtmlLanguage(QObject *parent)
{
    // The order is that of HtmlElement: "Reserved Word" is the fourth entry and
    // HtmlElement::ReservedWord is 3. Moving an entry without the enum would paint tokens with
    // another element's style.
    return new Language(QStringLiteral("HTML"),
                        {
                            plain("Comment"),
                            coloured("Escape Ampersand", Colours::Purple, fsBold),
                            plain("Identifier", fsBold),
                            coloured("Reserved Word", Colours::Navy, fsBold),
                            plain("Space"),
                            plain("Symbol", fsBold),
                            plain("Text"),
                            coloured("Unknown Word", Colours::Red, fsBold),
                            coloured("Value", ValueBlue),
                        },
                        parent);
}

Language *createCssLanguage(QObject *parent)
{
    // "Reserved Word" and "Undefined Property" start out alike, but stay separate entries because
    // CssElement gives them indexes 4 and 9.
    return new Language(QStringLiteral("Cascading Style Sheet"),
                        {
                            plain("Color Value"),
                            plain("Comment"),
                            plain("Number"),
                            plain("Property", fsBold),
                            coloured("Reserved Word", Colours::Maroon, fsBold),
                            plain("Space"),
                            plain("String"),
                            plain("Symbol"),
                            plain("Text"),
                            coloured("Undefined Property", Colours::Maroon, fsBold),
                            coloured("Value", ValueBlue),
                        },
                        parent);
}

Language *createJavaScriptLanguage(QObject *parent)
{
    return new Language(QStringLiteral("JavaScript"),
                        {
                            plain("Comment", fsItalic),
                            plain("Event"),
                            coloured("Identifier", Colours::Teal),
                            plain("Non-reserved Keyword"),
                            plain("Number"),
                            coloured("Reserved Word", Colours::Teal, fsBold),
                            plain("Space"),
                            coloured("String", Colours::Blue),
                            plain("Symbol"),
                        },
                        parent);
}

} // namespace mf
