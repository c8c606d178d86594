// Tokenizer tables: text in (one or more lines) with the state the first line
// starts in; out come the element runs of each line and the final state.
#include "editor/CssTokenizer.h"
#include "editor/HtmlTokenizer.h"
#include "editor/JavaScriptTokenizer.h"
#include "editor/Language.h"
#include "editor/MultiScheme.h"
#include "editor/StandardLanguages.h"

#include <QtTest>
#include <memory>

using namespace mf;

namespace {

// Element numbers are local to one language, so the number must come from that language's own
// tokenizer. A composite number has to have its base subtracted first, as composite() does.
QString elementName(const Language &language, int element)
{
    return language.element(element).name;
}

// Runs of each line as "Element[text]", lines separated by " | ".
// `name` turns an element number into its name.
template<typename NameOf>
QString render(const Tokenizer &tokenizer, const QByteArray &text, int state, int *stateOut, NameOf name)
{
    // The text is cut into lines and fed to the tokenizer one at a time, as an editor would. With
    // empty text the loop never runs: the result is an empty string and the state handed in comes
    // back unchanged.
    QStringList lines;
    int pos = 0;
    StyleRuns runs;
    while (pos < text.size()) {
        // A line keeps its line break, so the tokenizer has to assign those bytes too. "a\nb"
        // gives lines of 2 and 1 bytes; the last line may lack a break and then runs to the end of
        // the text.
        int end = text.indexOf('\n', pos);
        end = end < 0 ? int(text.size()) : end + 1;
        // The container is reused, so without the clear the runs of earlier lines would be
        // rendered again at the wrong offsets.
        runs.clear();
        // The returned state becomes the input for the next line. This is the only link between
        // lines, so a comment or string that spans lines works only if the state carries it.
        state = tokenizer.tokenizeLine(text.constData() + pos, end - pos, state, runs);
        QStringList parts;
        int at = pos, total = 0;
        for (const StyleRun &run : runs.runs()) {
            // Runs are counted in bytes and decoded one by one. A byte that is not valid UTF-8
            // shows as U+FFFD, and so would a character split between two runs.
            QString piece = QString::fromUtf8(text.mid(at, run.length));
            // Line breaks are made visible, so an expected string shows which run took them.
            piece.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
            parts << name(run.element) + QLatin1Char('[') + piece + QLatin1Char(']');
            at += run.length;
            total += run.length;
        }
        // The runs must cover the line exactly. If a 5-byte line got runs of 3 bytes in total, the
        // marker would report 2; runs that are too long give a negative count. Either way the
        // marker makes the comparison fail.
        if (total != end - pos)
            parts << QStringLiteral("<%1 bytes unassigned>").arg(end - pos - total);
        lines << parts.join(QLatin1Char(' '));
        pos = end;
    }
    *stateOut = state;
    return lines.join(QLatin1String(" | "));
}

} // namespace

// Qt Test calls each slot once per row of the slot with the same name plus "_data", so the names
// must stay paired. The three languages are shared by these calls, and a test that changes one has
// to put it back before it can return.
class TestTokenizers : public QObject
{
    Q_OBJECT
private slots:
    void html_data();
    void html();
    void css_data();
    void css();
    void javaScript_data();
    void javaScript();
    void composite_data();
    void composite();
    void keywordTableIgnoresCaseOnlyWhenAsked();

private:
    // The languages are owned here and lent to MultiScheme as plain pointers, so they have to
    // outlive each scheme that composite() builds.
    std::unique_ptr<Language> m_htmlLang{createHtmlLanguage()};
    std::unique_ptr<Language> m_cssLang{createCssLanguage()};
    std::unique_ptr<Language> m_jsLang{createJavaScriptLanguage()};
};

void TestTokenizers::html_data()
{
    // A row's values must follow the columns in order and in exact type. That is why enum states
    // are cast to int and the text is wrapped in QByteArray, while a plain literal is taken as a
    // QString.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("stateIn");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<int>("stateOut");

    QTest::newRow("known tag with attributes")
        << QByteArray("<div class=\"box\" id=main>") << 0
        << "Symbol[<] Reserved Word[div] Space[ ] Identifier[class] Symbol[=] Value[\"box\"] Space[ ] "
           "Identifier[id] Symbol[=] Value[main] Symbol[>]"
        << int(HtmlTokenizer::Text);
    QTest::newRow("unknown tag, open and close")
        << QByteArray("<blah>x</blah>") << 0
        << "Symbol[<] Unknown Word[blah] Symbol[>] Text[x] Symbol[</] Unknown Word[blah] Symbol[>]"
        << int(HtmlTokenizer::Text);
    // Neighbouring pieces of the same element are expected as one run: the "/>" that ends BR and
    // the "<" that opens Img come out together as "/><".
    QTest::newRow("tag names ignore case, self-closing")
        << QByteArray("<BR/><Img src='a.png' />") << 0
        << "Symbol[<] Reserved Word[BR] Symbol[/><] Reserved Word[Img] Space[ ] Identifier[src] Symbol[=] "
           "Value['a.png'] Space[ ] Symbol[/>]"
        << int(HtmlTokenizer::Text);
    // An entity needs its semicolon: the named, decimal and hexadecimal forms are escapes, while a
    // lone "&" and "&nosemi" stay text.
    QTest::newRow("entities")
        << QByteArray("a&amp;b &#169; &#x1F; & c &nosemi") << 0
        << "Text[a] Escape Ampersand[&amp;] Text[b] Space[ ] Escape Ampersand[&#169;] Space[ ] "
           "Escape Ampersand[&#x1F;] Space[ ] Text[&] Space[ ] Text[c] Space[ ] Text[&nosemi]"
        << int(HtmlTokenizer::Text);
    QTest::newRow("comment within a line")
        << QByteArray("x<!-- <b>not a tag</b> -->y") << 0
        << "Text[x] Comment[<!-- <b>not a tag</b> -->] Text[y]" << int(HtmlTokenizer::Text);
    // The first two lines must return the comment state, and the third must leave it at "-->" and
    // go on with markup in the same line. The CR LF belongs to the comment run, not to a space.
    QTest::newRow("comment across lines")
        << QByteArray("a <!-- one\r\ntwo\r\nthree --> <p>") << 0
        << "Text[a] Space[ ] Comment[<!-- one\\r\\n] | Comment[two\\r\\n] | Comment[three -->] Space[ ] Symbol[<] "
           "Reserved Word[p] Symbol[>]"
        << int(HtmlTokenizer::Text);
    // Nothing in the line itself says comment; only the incoming state does.
    QTest::newRow("line starting inside a comment")
        << QByteArray("still a comment\n") << int(HtmlTokenizer::Comment) << "Comment[still a comment\\n]"
        << int(HtmlTokenizer::Comment);
    // The state has to hold two facts over the break: a quoted value is open, and it sits inside a
    // tag. Without the second, the ">" after the closing quote would come out as text.
    QTest::newRow("quoted value across lines")
        << QByteArray("<a title=\"one\ntwo\">x") << 0
        << "Symbol[<] Reserved Word[a] Space[ ] Identifier[title] Symbol[=] Value[\"one\\n] | Value[two\"] "
           "Symbol[>] Text[x]"
        << int(HtmlTokenizer::Text);
    // The break falls between attributes, so it is a space, and the next line must still know it
    // is inside the tag; otherwise "alt" would be text instead of an identifier.
    QTest::newRow("tag open across lines")
        << QByteArray("<img src=\"a.png\"\n  alt='x'>") << 0
        << "Symbol[<] Reserved Word[img] Space[ ] Identifier[src] Symbol[=] Value[\"a.png\"] Space[\\n] | "
           "Space[  ] Identifier[alt] Symbol[=] Value['x'] Symbol[>]"
        << int(HtmlTokenizer::Text);
    // The "!" belongs to the name, so it is not split off as a symbol.
    QTest::newRow("doctype")
        << QByteArray("<!DOCTYPE html>") << 0
        << "Symbol[<] Reserved Word[!DOCTYPE] Space[ ] Identifier[html] Symbol[>]" << int(HtmlTokenizer::Text);
    // A "<" followed by a space opens no tag, so the state stays Text and "b" is not taken for an
    // attribute.
    QTest::newRow("a lone angle bracket is text")
        << QByteArray("a < b\r\n") << 0 << "Text[a] Space[ ] Text[<] Space[ ] Text[b] Space[\\r\\n]"
        << int(HtmlTokenizer::Text);
    // The row mixes a two-byte UTF-8 character with single Latin-1 bytes. The tokenizer must keep
    // both in text runs; the U+FFFD in the expected string comes from the decoding in render().
    QTest::newRow("bytes above ASCII are text")
        << QByteArray("caf\xc3\xa9 \xe9t\xe9") << 0 << QString::fromUtf8("Text[caf\xc3\xa9] Space[ ] Text[\xef\xbf\xbdt\xef\xbf\xbd]")
        << int(HtmlTokenizer::Text);
}

void TestTokenizers::html()
{
    QFETCH(QByteArray, text);
    QFETCH(int, stateIn);
    QFETCH(QString, runs);
    QFETCH(int, stateOut);
    // The tokenizer is new for each row, so nothing can carry over from one row to the next.
    HtmlTokenizer tokenizer;
    int state = -1;
    // The runs are compared before the state, because a failed QCOMPARE leaves the function and
    // the runs tell more about where the tokenizer went wrong.
    QCOMPARE(render(tokenizer, text, stateIn, &state, [&](int e) { return elementName(*m_htmlLang, e); }), runs);
    QCOMPARE(state, stateOut);
}

void TestTokenizers::css_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("stateIn");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<int>("stateOut");

    // The state of a line that starts inside a declaration block, where a property name is due. A
    // declaration closed by ";" comes back to it; one left open ends in PropertyValue.
    const int inBlock = CssTokenizer::PropertyName;
    // The same word class depends on the context: "a:hover" before the brace is a selector, while
    // "#ff0000" after a colon is a colour. A unit stays with its number, as in "1.5em".
    QTest::newRow("rule on one line")
        << QByteArray("h1, .nav a:hover { color: #ff0000; margin: 0 1.5em; }") << 0
        << "Reserved Word[h1] Symbol[,] Space[ ] Reserved Word[.nav] Space[ ] Reserved Word[a:hover] Space[ ] "
           "Symbol[{] Space[ ] Property[color] Symbol[:] Space[ ] Color Value[#ff0000] Symbol[;] Space[ ] "
           "Property[margin] Symbol[:] Space[ ] Number[0] Space[ ] Number[1.5em] Symbol[;] Space[ ] Symbol[}]"
        << int(CssTokenizer::Selector);
    // Colour names ignore case. An unknown property is marked as such, but its value is still
    // split up as usual.
    QTest::newRow("unknown property, named colour")
        << QByteArray("p { colr: Red }") << 0
        << "Reserved Word[p] Space[ ] Symbol[{] Space[ ] Undefined Property[colr] Symbol[:] Space[ ] "
           "Color Value[Red] Space[ ] Symbol[}]"
        << int(CssTokenizer::Selector);
    QTest::newRow("strings, keywords and !important")
        << QByteArray("  font-family: \"Times New Roman\", serif !important;") << inBlock
        << "Space[  ] Property[font-family] Symbol[:] Space[ ] String[\"Times New Roman\"] Symbol[,] Space[ ] "
           "Value[serif] Space[ ] Symbol[!] Reserved Word[important] Symbol[;]"
        << inBlock;
    // Any name after "--" would be the page's own, so "--main-gap" counts as a property, and
    // "-webkit-" is accepted before a known name. "-foo-bar" is neither. The last declaration has
    // no ";", hence the final PropertyValue.
    QTest::newRow("vendor prefix and custom property")
        << QByteArray("-webkit-transition: none; --main-gap: 50%; -foo-bar: 1") << inBlock
        << "Property[-webkit-transition] Symbol[:] Space[ ] Value[none] Symbol[;] Space[ ] Property[--main-gap] "
           "Symbol[:] Space[ ] Number[50%] Symbol[;] Space[ ] Undefined Property[-foo-bar] Symbol[:] Space[ ] "
           "Number[1]"
        << int(CssTokenizer::PropertyValue);
    // Only the function name is coloured as a colour; its arguments are plain numbers. The minus
    // sign is part of "-2px", not a symbol.
    QTest::newRow("colour function and negative numbers")
        << QByteArray("color: rgb(0, 128, 255); top: -2px") << inBlock
        << "Property[color] Symbol[:] Space[ ] Color Value[rgb] Symbol[(] Number[0] Symbol[,] Space[ ] "
           "Number[128] Symbol[,] Space[ ] Number[255] Symbol[);] Space[ ] Property[top] Symbol[:] Space[ ] "
           "Number[-2px]"
        << int(CssTokenizer::PropertyValue);
    // After the comment "color" must be a property, so the state between the lines has to remember
    // the block as well as the comment.
    QTest::newRow("comment across lines keeps the context")
        << QByteArray("a { /* one\ntwo */ color: blue }") << 0
        << "Reserved Word[a] Space[ ] Symbol[{] Space[ ] Comment[/* one\\n] | Comment[two */] Space[ ] "
           "Property[color] Symbol[:] Space[ ] Color Value[blue] Space[ ] Symbol[}]"
        << int(CssTokenizer::Selector);
    QTest::newRow("line starting inside a comment")
        << QByteArray("no end here\n") << (CssTokenizer::InComment | inBlock) << "Comment[no end here\\n]"
        << (CssTokenizer::InComment | inBlock);
    // The backslash before the break keeps the string open into the next line. In the expected
    // text, the first backslash is the one from the source and the second belongs to the "\n"
    // written by render().
    QTest::newRow("string continued by a backslash")
        << QByteArray("content: \"one\\\ntwo\";") << inBlock
        << "Property[content] Symbol[:] Space[ ] String[\"one\\\\n] | String[two\"] Symbol[;]" << inBlock;
    // The string ends at the line break, but the declaration does not, since no ";" was seen. That
    // is why "width" comes out as a value and not as a property.
    QTest::newRow("unclosed string ends with its line")
        << QByteArray("content: 'one\nwidth: 1px") << inBlock
        << "Property[content] Symbol[:] Space[ ] String['one\\n] | Value[width] Symbol[:] Space[ ] Number[1px]"
        << int(CssTokenizer::PropertyValue);
    // The brace after @media opens a group of rules, so "p" inside it is a selector. The first "}"
    // closes only the rule and the second the group; the final state equals a plain block, so no
    // trace of the group may remain in it.
    QTest::newRow("media group across lines")
        << QByteArray("@media screen {\n  p { color: red }\n}\ndiv {") << 0
        << "Reserved Word[@media] Space[ ] Value[screen] Space[ ] Symbol[{] Space[\\n] | Space[  ] "
           "Reserved Word[p] Space[ ] Symbol[{] Space[ ] Property[color] Symbol[:] Space[ ] Color Value[red] "
           "Space[ ] Symbol[}] Space[\\n] | Symbol[}] Space[\\n] | Reserved Word[div] Space[ ] Symbol[{]"
        << inBlock;
    // In contrast to @media, the brace here leads straight to declarations, so "src" must be a
    // property rather than a selector.
    QTest::newRow("font-face holds declarations")
        << QByteArray("@font-face { src: url(a.woff) }") << 0
        << "Reserved Word[@font-face] Space[ ] Symbol[{] Space[ ] Property[src] Symbol[:] Space[ ] Value[url] "
           "Symbol[(] Value[a.woff] Symbol[)] Space[ ] Symbol[}]"
        << int(CssTokenizer::Selector);
}

void TestTokenizers::css()
{
    QFETCH(QByteArray, text);
    QFETCH(int, stateIn);
    QFETCH(QString, runs);
    QFETCH(int, stateOut);
    CssTokenizer tokenizer;
    int state = -1;
    QCOMPARE(render(tokenizer, text, stateIn, &state, [&](int e) { return elementName(*m_cssLang, e); }), runs);
    QCOMPARE(state, stateOut);
}

void TestTokenizers::javaScript_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("stateIn");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<int>("stateOut");

    const int code = JavaScriptTokenizer::Code;
    QTest::newRow("declaration")
        << QByteArray("var x = 42;") << code
        << "Reserved Word[var] Space[ ] Identifier[x] Space[ ] Symbol[=] Space[ ] Number[42] Symbol[;]" << code;
    // "onload" is recognised as an event after the dot, and "window" and "alert" as built-in
    // names. Adjacent symbols join into one run, as in "()" and "};".
    QTest::newRow("built-ins and events")
        << QByteArray("window.onload = function() { alert('hi'); };") << code
        << "Non-reserved Keyword[window] Symbol[.] Event[onload] Space[ ] Symbol[=] Space[ ] "
           "Reserved Word[function] Symbol[()] Space[ ] Symbol[{] Space[ ] Non-reserved Keyword[alert] Symbol[(] "
           "String['hi'] Symbol[);] Space[ ] Symbol[};]"
        << code;
    // Unlike HTML tag names, keywords match only in their exact case. "$" and "_" may begin an
    // identifier.
    QTest::newRow("words are case-sensitive")
        << QByteArray("Var IF $el _x") << code
        << "Identifier[Var] Space[ ] Identifier[IF] Space[ ] Identifier[$el] Space[ ] Identifier[_x]" << code;
    // Each form must stay in one piece: the minus of the exponent, the "n" suffix, the leading dot
    // and the digit separator do not start a new run.
    QTest::newRow("numbers")
        << QByteArray("0x1F 1.5e-3 10n .5 1_000") << code
        << "Number[0x1F] Space[ ] Number[1.5e-3] Space[ ] Number[10n] Space[ ] Number[.5] Space[ ] Number[1_000]"
        << code;
    // The quotes do not open a string inside the comment. The comment takes the line break with
    // it, yet the state after the line is Code again.
    QTest::newRow("line comment")
        << QByteArray("x = 1; // note: \"not a string\"\n") << code
        << "Identifier[x] Space[ ] Symbol[=] Space[ ] Number[1] Symbol[;] Space[ ] "
           "Comment[// note: \"not a string\"\\n]"
        << code;
    QTest::newRow("block comment across lines")
        << QByteArray("a /* one\ntwo\nthree */ b") << code
        << "Identifier[a] Space[ ] Comment[/* one\\n] | Comment[two\\n] | Comment[three */] Space[ ] Identifier[b]"
        << code;
    QTest::newRow("line starting inside a block comment")
        << QByteArray("still\n") << int(JavaScriptTokenizer::BlockComment) << "Comment[still\\n]"
        << int(JavaScriptTokenizer::BlockComment);
    // A template may span lines without a backslash, and "${x}" is not looked into: the whole
    // template is one string up to the closing backtick.
    QTest::newRow("template string across lines")
        << QByteArray("s = `one\ntwo ${x}` + y") << code
        << "Identifier[s] Space[ ] Symbol[=] Space[ ] String[`one\\n] | String[two ${x}`] Space[ ] Symbol[+] "
           "Space[ ] Identifier[y]"
        << code;
    QTest::newRow("line ending inside a template")
        << QByteArray("t = `a\n") << code << "Identifier[t] Space[ ] Symbol[=] Space[ ] String[`a\\n]"
        << int(JavaScriptTokenizer::Template);
    QTest::newRow("string continued by a backslash")
        << QByteArray("s = \"one\\\ntwo\";") << code
        << "Identifier[s] Space[ ] Symbol[=] Space[ ] String[\"one\\\\n] | String[two\"] Symbol[;]" << code;
    // A quoted string without a backslash at its end stops with the line, so a missing quote does
    // not colour the lines below; "x" is an identifier again.
    QTest::newRow("unclosed string ends with its line")
        << QByteArray("s = 'abc\nx") << code
        << "Identifier[s] Space[ ] Symbol[=] Space[ ] String['abc\\n] | Identifier[x]" << code;
    // What comes before the slash decides: after "=" it starts a regular expression, after the
    // identifier "a" it divides. The slash inside the brackets does not end the expression, and
    // the flag "g" belongs to it.
    QTest::newRow("regular expression or division")
        << QByteArray("r = /a+[/]b/g; d = a / b / c;") << code
        << "Identifier[r] Space[ ] Symbol[=] Space[ ] String[/a+[/]b/g] Symbol[;] Space[ ] Identifier[d] Space[ ] "
           "Symbol[=] Space[ ] Identifier[a] Space[ ] Symbol[/] Space[ ] Identifier[b] Space[ ] Symbol[/] "
           "Space[ ] Identifier[c] Symbol[;]"
        << code;
    // "return" is a word like an identifier, but no value to divide, so the slash after it must
    // start a regular expression.
    QTest::newRow("regular expression after return")
        << QByteArray("return /x/.test(s)") << code
        << "Reserved Word[return] Space[ ] String[/x/] Symbol[.] Identifier[test] Symbol[(] Identifier[s] "
           "Symbol[)]"
        << code;
    // Both markers act as comments to the end of their line only. The second line therefore begins
    // with a space run and not with a comment.
    QTest::newRow("HTML comment markers in old scripts")
        << QByteArray("<!-- hide\n  -->\n") << code << "Comment[<!-- hide\\n] | Space[  ] Comment[-->\\n]" << code;
}

void TestTokenizers::javaScript()
{
    QFETCH(QByteArray, text);
    QFETCH(int, stateIn);
    QFETCH(QString, runs);
    QFETCH(int, stateOut);
    JavaScriptTokenizer tokenizer;
    int state = -1;
    QCOMPARE(render(tokenizer, text, stateIn, &state, [&](int e) { return elementName(*m_jsLang, e); }), runs);
    QCOMPARE(state, stateOut);
}

void TestTokenizers::composite_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("cssEnabled");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<int>("regionOut"); // 0 outside, 1 style, 2 script

    // Only "<style" is the marker; the rest of the start tag already goes through the CSS
    // tokenizer, which is why "type" is a reserved word and "=" a symbol. "</style>" is a marker
    // as a whole, and HTML goes on in the same line.
    QTest::newRow("style block over lines, HTML after its end")
        << QByteArray("<style type=\"text/css\">\np { color: red }\n</style><p>x") << true
        << "css:Marker[<style] css:Space[ ] css:Reserved Word[type] css:Symbol[=] css:String[\"text/css\"] "
           "css:Symbol[>] css:Space[\\n] | css:Reserved Word[p] css:Space[ ] css:Symbol[{] css:Space[ ] "
           "css:Property[color] css:Symbol[:] css:Space[ ] css:Color Value[red] css:Space[ ] css:Symbol[}] "
           "css:Space[\\n] | css:Marker[</style>] Symbol[<] Reserved Word[p] Symbol[>] Text[x]"
        << 0;
    // For scripts the marker includes the word "type", in either case, and the JavaScript
    // tokenizer starts right after it, at the "=".
    QTest::newRow("script type in capitals opens a region")
        << QByteArray("<SCRIPT TYPE=\"text/javascript\">var a;</SCRIPT> b") << true
        << "js:Marker[<SCRIPT TYPE] js:Symbol[=] js:String[\"text/javascript\"] js:Symbol[>] "
           "js:Reserved Word[var] js:Space[ ] js:Identifier[a] js:Symbol[;] js:Marker[</SCRIPT>] Space[ ] Text[b]"
        << 0;
    QTest::newRow("script without attributes stays HTML")
        << QByteArray("<script>var a;</script>") << true
        << "Symbol[<] Reserved Word[script] Symbol[>] Text[var] Space[ ] Text[a;] Symbol[</] "
           "Reserved Word[script] Symbol[>]"
        << 0;
    // The start is matched as text, so "type" has to follow "<script" directly. With "src" in
    // between, no region opens and the HTML tokenizer handles both tags.
    QTest::newRow("script with another attribute first stays HTML")
        << QByteArray("<script src=\"a.js\" type=\"text/javascript\"></script>") << true
        << "Symbol[<] Reserved Word[script] Space[ ] Identifier[src] Symbol[=] Value[\"a.js\"] Space[ ] "
           "Identifier[type] Symbol[=] Value[\"text/javascript\"] Symbol[></] Reserved Word[script] Symbol[>]"
        << 0;
    // The state must hold the CSS tokenizer's open comment together with the region, or the second
    // line would begin as a selector.
    QTest::newRow("CSS comment across lines inside a style block")
        << QByteArray("<style>/* a\nb */ p {}</style>") << true
        << "css:Marker[<style] css:Symbol[>] css:Comment[/* a\\n] | css:Comment[b */] css:Space[ ] "
           "css:Reserved Word[p] css:Space[ ] css:Symbol[{}] css:Marker[</style>]"
        << 0;
    QTest::newRow("region open at the end of a line")
        << QByteArray("<p>\n<script type=\"t\">\n/* c\n") << true
        << "Symbol[<] Reserved Word[p] Symbol[>] Space[\\n] | js:Marker[<script type] js:Symbol[=] "
           "js:String[\"t\"] js:Symbol[>] js:Space[\\n] | js:Comment[/* c\\n]"
        << 2;
    // After one region closes, the search for a start goes on in the rest of the line, so a single
    // line can pass through both languages.
    QTest::newRow("the earliest start on the line opens")
        << QByteArray("<script type=\"t\">a</script><style>b</style>") << true
        << "js:Marker[<script type] js:Symbol[=] js:String[\"t\"] js:Symbol[>] js:Identifier[a] "
           "js:Marker[</script>] css:Marker[<style] css:Symbol[>] css:Reserved Word[b] css:Marker[</style>]"
        << 0;
    // The end text is looked for before the script is split up, so the string run is cut to its
    // opening quote. The leftover quote and semicolon are HTML text.
    QTest::newRow("the end text ends the region even inside a string")
        << QByteArray("<script type=\"t\">s = \"</script>\";") << true
        << "js:Marker[<script type] js:Symbol[=] js:String[\"t\"] js:Symbol[>] js:Identifier[s] js:Space[ ] "
           "js:Symbol[=] js:Space[ ] js:String[\"] js:Marker[</script>] Text[\";]"
        << 0;
    QTest::newRow("a disabled language takes no part")
        << QByteArray("<style>p{}</style>") << false
        << "Symbol[<] Reserved Word[style] Symbol[>] Text[p{}] Symbol[</] Reserved Word[style] Symbol[>]" << 0;
    // The region opens even inside an HTML comment. The HTML tokenizer's state has to be kept
    // aside meanwhile, so that " b" and the next line are comment again.
    QTest::newRow("HTML comment state survives a region")
        << QByteArray("<!-- a <style>p</style> b\n-->") << true
        << "Comment[<!-- a ] css:Marker[<style] css:Symbol[>] css:Reserved Word[p] css:Marker[</style>] Comment[ b\\n] | "
           "Comment[-->]"
        << 0;
}

void TestTokenizers::composite()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, cssEnabled);
    QFETCH(QString, runs);
    QFETCH(int, regionOut);

    // The flag is set before the scheme is built, so this scheme never works with the value of
    // another row.
    m_cssLang->setEnabled(cssEnabled);
    MultiScheme scheme(m_cssLang.get(), m_jsLang.get());
    // Undoes the numbering of the composite: the base is subtracted to get the language's own
    // number, so CssBase + 3 is looked up as CSS element 3. JavaScriptBase must be tested before
    // the lower CssBase, or script elements would get CSS names. Numbers below both are HTML and
    // get no prefix.
    auto name = [&](int e) -> QString {
        if (e == MultiScheme::CssMarker)
            return QStringLiteral("css:Marker");
        if (e == MultiScheme::JavaScriptMarker)
            return QStringLiteral("js:Marker");
        if (e >= MultiScheme::JavaScriptBase)
            return QLatin1String("js:") + elementName(*m_jsLang, e - MultiScheme::JavaScriptBase);
        if (e >= MultiScheme::CssBase)
            return QLatin1String("css:") + elementName(*m_cssLang, e - MultiScheme::CssBase);
        return elementName(*m_htmlLang, e);
    };
    int state = -1;
    const QString got = render(scheme.composite(), text, 0, &state, name);
    // Restored before the comparisons, since a failed QCOMPARE returns at once and would leave the
    // shared CSS language disabled for the rows that follow.
    m_cssLang->setEnabled(true);
    QCOMPARE(got, runs);
    // The state also carries the tokenizers' own states, so only the region bits are compared.
    QCOMPARE(state & CompositeTokenizer::RegionMask, regionOut);
}

void TestTokenizers::keywordTableIgnoresCaseOnlyWhenAsked()
{
    // The constructor's argument means case-sensitive: false folds case, true matches exactly.
    KeywordTable folded(false), exact(true);
    const char *words[] = {"Style", "onclick", nullptr};
    // The list ends at the null pointer, as no length is passed. The second argument is the number
    // find() gives back for these words; -1 means not found.
    folded.add(words, 1);
    exact.add(words, 2);
    QCOMPARE(folded.find("STYLE", 5), 1);
    // A stored word must match in full length: "style" is in the table, but "styles" is not found
    // through it.
    QCOMPARE(folded.find("styles", 6), -1);
    QCOMPARE(exact.find("Style", 5), 2);
    QCOMPARE(exact.find("style", 5), -1);
    QCOMPARE(exact.find("onclick", 7), 2);
    QCOMPARE(exact.find("", 0), -1);
}

// The tokenizers work on plain bytes without events or windows, so no application object is
// created.
QTEST_APPLESS_MAIN(TestTokenizers)
#include "tst_tokenizers.moc"
