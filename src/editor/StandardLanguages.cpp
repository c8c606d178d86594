/*
 * Builds the factory state of the three highlighted languages: a name plus a list of elements,
 * each with a name, colours and font style. SchemeLexer looks elements up by style number, so the
 * order within a list matters as much as its content. It also calls these functions for untouched
 * copies, finds the matching element by language and element name, and so tells built-in colours
 * from changed ones.
 */
#include "editor/StandardLanguages.h"

#include <QCoreApplication>

namespace mf {

namespace {

// The names are stored (colour files' sections) as they are, and shown in
// the desktop's language (context "mf::LanguageElement").
LanguageElement plain(const char *name, int style = 0)
{
    // With no foreground, SchemeLexer::color returns the editor's own text colour and skips the
    // contrast adjustment, even on a dark page.
    return {QString::fromLatin1(name), Colour::none(), Colour::none(), style};
}

// The background stays none, so the page shows through. On a dark page SchemeLexer lightens this
// foreground only while it still equals the value given here.
LanguageElement coloured(const char *name, Colour foreground, int style = 0)
{
    return {QString::fromLatin1(name), foreground, Colour::none(), style};
}

// 0x00FF8000: red 0, green 128, blue 255.
constexpr Colour ValueBlue{0x00FF8000};

} // namespace

// Counting from 0, Comment is style 0, Reserved Word 3 and Value 8; inserting an entry shifts
// every style after it. QT_TRANSLATE_NOOP only marks a name for translation and leaves the literal
// unchanged, so lookups by name do not depend on the desktop's language. Without a parent, the
// caller owns the result.
Language *createHtmlLanguage(QObject *parent)
{
    return new Language(QStringLiteral("HTML"),
                        {
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Comment")),
                            coloured(QT_TRANSLATE_NOOP("mf::LanguageElement", "Escape Ampersand"), Colours::Purple, fsBold),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Identifier"), fsBold),
                            coloured(QT_TRANSLATE_NOOP("mf::LanguageElement", "Reserved Word"), Colours::Navy, fsBold),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Space")),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Symbol"), fsBold),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Text")),
                            coloured(QT_TRANSLATE_NOOP("mf::LanguageElement", "Unknown Word"), Colours::Red, fsBold),
                            coloured(QT_TRANSLATE_NOOP("mf::LanguageElement", "Value"), ValueBlue),
                        },
                        parent);
}

// In the Multi scheme these styles are offset by MultiScheme::CssBase, so Reserved Word, at index
// 4, becomes CssBase + 4. Names such as Value also occur in HTML, so a name identifies an element
// only together with its language.
Language *createCssLanguage(QObject *parent)
{
    return new Language(QStringLiteral("Cascading Style Sheet"),
                        {
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Color Value")),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Comment")),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Number")),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Property"), fsBold),
                            coloured(QT_TRANSLATE_NOOP("mf::LanguageElement", "Reserved Word"), Colours::Maroon, fsBold),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Space")),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "String")),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Symbol")),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Text")),
                            coloured(QT_TRANSLATE_NOOP("mf::LanguageElement", "Undefined Property"), Colours::Maroon, fsBold),
                            coloured(QT_TRANSLATE_NOOP("mf::LanguageElement", "Value"), ValueBlue),
                        },
                        parent);
}

// Offset by MultiScheme::JavaScriptBase in the Multi scheme. Comment differs from plain text by
// italics alone, so it follows the editor's text colour.
Language *createJavaScriptLanguage(QObject *parent)
{
    return new Language(QStringLiteral("JavaScript"),
                        {
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Comment"), fsItalic),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Event")),
                            coloured(QT_TRANSLATE_NOOP("mf::LanguageElement", "Identifier"), Colours::Teal),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Non-reserved Keyword")),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Number")),
                            coloured(QT_TRANSLATE_NOOP("mf::LanguageElement", "Reserved Word"), Colours::Teal, fsBold),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Space")),
                            coloured(QT_TRANSLATE_NOOP("mf::LanguageElement", "String"), Colours::Blue),
                            plain(QT_TRANSLATE_NOOP("mf::LanguageElement", "Symbol")),
                        },
                        parent);
}

} // namespace mf
