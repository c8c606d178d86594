// The highlighters in the real main window: colours read back from the
// editor's styles after a document is opened.
#include "editor/CodeEditor.h"
#include "editor/JavaScriptTokenizer.h"
#include "editor/LanguageSet.h"
#include "editor/SchemeLexer.h"
#include "editor/StandardLanguages.h"
#include "main/MainWindow.h"
#include "settings/LanguageFile.h"

#include "TestSupport.h"

#include <QtTest>
#include <memory>

using namespace mf;
using B = QsciScintillaBase;

namespace {

// Opens generated documents in the main window, or in a bare editor, and reads back how Scintilla
// has styled single bytes. A position gives a style number, and that number gives the colour,
// weight or slant; the style numbers double as the highlighter's element numbers. Tests about
// colours first force a full pass over the text, because a window that was never painted has
// nothing styled. Tests about deferred styling avoid that pass and instead show the window, scroll
// and repaint, so that only painting drives the highlighter. Positions are byte offsets, and the
// ASCII test texts let indexes into a QString serve as such.
long styleAt(CodeEditor *editor, long pos)
{
    return editor->SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(pos));
}

// The styles of the first `length` bytes of a line (from 0).
QList<long> stylesOfLine(CodeEditor *editor, long line, long length)
{
    const long start = editor->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    QList<long> styles;
    for (long i = 0; i < length; ++i)
        styles << styleAt(editor, start + i);
    return styles;
}

// Scintilla colour (0x00BBGGRR, like the settings files) of the text at pos.
long foreAt(CodeEditor *editor, long pos)
{
    // Two lookups: the byte's style number first, then the colour defined for that number. A
    // changed definition therefore shows here without styling the text again.
    return editor->SendScintilla(B::SCI_STYLEGETFORE, static_cast<unsigned long>(styleAt(editor, pos)));
}

// QScintilla keeps Qt's font weight, negated, as the style's weight.
bool boldAt(CodeEditor *editor, long pos)
{
    // Qt 6 counts normal as 400, demi-bold as 600 and bold as 700, so the limit of 600 separates
    // plain text from bold; qAbs removes the minus sign.
    return qAbs(editor->SendScintilla(B::SCI_STYLEGETWEIGHT, static_cast<unsigned long>(styleAt(editor, pos)))) >= 600;
}

bool italicAt(CodeEditor *editor, long pos)
{
    return editor->SendScintilla(B::SCI_STYLEGETITALIC, static_cast<unsigned long>(styleAt(editor, pos))) != 0;
}

long backAt(CodeEditor *editor, long pos)
{
    return editor->SendScintilla(B::SCI_STYLEGETBACK, static_cast<unsigned long>(styleAt(editor, pos)));
}

void styleAll(CodeEditor *editor)
{
    // An end of -1 stands for the end of the document, so the whole text is styled whether or not
    // it is on screen.
    editor->SendScintilla(B::SCI_COLOURISE, 0UL, -1L);
}

long scintillaColour(const QColor &c)
{
    // Red goes into the lowest byte, the reverse of the usual RRGGBB order: QColor(4, 5, 6)
    // becomes 0x00060504.
    return long(c.red()) | long(c.green()) << 8 | long(c.blue()) << 16;
}

} // namespace

class TestHighlightingUi : public QObject
{
    Q_OBJECT
private slots:
    void highlighterChosenByExtension_data();
    void highlighterChosenByExtension();
    void javaScriptReservedWordsShowInTheirColour();
    void savedJavaScriptColourShowsAfterRestart();
    void cssChangeShowsInStyleBlocksAndCssFiles();
    void noneAndSystemColours();
    void strikeOutIsDrawnWithAnIndicator();
    void stylingGoesOnWhileLineStatesChange();
    void linesEndAsTheEditorSees_data();
    void linesEndAsTheEditorSees();
    void openingStylesOnlyTheVisibleLines();
    void linesPassedByAJumpAreColouredWhenShown();
    void aJumpColoursFromAGuessMendedWhileIdle_data();
    void aJumpColoursFromAGuessMendedWhileIdle();
    void lineLongerThanAPieceIsOneLine_data();
    void lineLongerThanAPieceIsOneLine();
    void regionOpenedAtTheTopColoursLinesWhenShown_data();
    void regionOpenedAtTheTopColoursLinesWhenShown();
};

void TestHighlightingUi::highlighterChosenByExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("scheme");
    // A row's values must have exactly the types of the columns, hence the cast of the enum to
    // int.
    QTest::newRow(".js") << "a.js" << int(SchemeLexer::JavaScript);
    // The upper-case extension checks that letter case plays no part in the choice.
    QTest::newRow(".CSS") << "a.CSS" << int(SchemeLexer::Css);
    QTest::newRow(".htm") << "a.htm" << int(SchemeLexer::Multi);
    // A name without an extension gets the same scheme as a web page.
    QTest::newRow("no extension") << "README" << int(SchemeLexer::Multi);
}

void TestHighlightingUi::highlighterChosenByExtension()
{
    QFETCH(QString, fileName);
    QFETCH(int, scheme);
    mft::TempAppDir app;
    mft::writeFile(app.filePath(fileName), "x\n");
    MainWindow w(app.folders());
    w.LoadDocument(app.filePath(fileName));
    auto *lexer = qobject_cast<SchemeLexer *>(w.editor()->lexer());
    QVERIFY(lexer);
    QCOMPARE(int(lexer->scheme()), scheme);
}

void TestHighlightingUi::javaScriptReservedWordsShowInTheirColour()
{
    mft::TempAppDir app;
    const QString path = app.filePath(QStringLiteral("code.js"));
    mft::writeFile(path, "var x = 1;\r\nfunction f() { return 'a'; }\r\n");
    MainWindow w(app.folders());
    w.LoadDocument(path);
    QCOMPARE(w.editor()->lexer(), w.javaScriptLexer());
    styleAll(w.editor());
    // "var" and "function": teal and bold; "x": teal, not bold; 'a': blue.
    for (long pos : {0L, 12L}) {
        QCOMPARE(foreAt(w.editor(), pos), 0x00808000L);
        QVERIFY(boldAt(w.editor(), pos));
    }
    QCOMPARE(foreAt(w.editor(), 4), 0x00808000L);
    QVERIFY(!boldAt(w.editor(), 4));
    // The window's pixel-sized font keeps its size in the styles (13 px, 9 or 10 pt).
    QVERIFY(w.editor()->SendScintilla(B::SCI_STYLEGETSIZE, static_cast<unsigned long>(styleAt(w.editor(), 0))) >= 8);
    const long quote = w.editor()->text().indexOf(QLatin1Char('\''));
    QCOMPARE(foreAt(w.editor(), quote), 0x00FF0000L);
    QCOMPARE(styleAt(w.editor(), quote), long(JsElement::String));
}

void TestHighlightingUi::savedJavaScriptColourShowsAfterRestart()
{
    mft::TempAppDir app;
    const QString path = app.filePath(QStringLiteral("code.js"));
    mft::writeFile(path, "return x;\n");
    {
        MainWindow w(app.folders());
        w.LoadDocument(path);
        styleAll(w.editor());
        Language *js = w.javaScriptLexer()->languageSet()->javaScript();
        js->setForeground(JsElement::ReservedWord, Colour::rgb(0x12, 0x34, 0x56));
        js->setStyle(JsElement::ReservedWord, fsItalic);
        // The open editor shows the change at once.
        QCOMPARE(foreAt(w.editor(), 0), 0x00563412L);
        // Colour files are written to the settings folder and read from there.
        w.folders().ensureSettingsFolder();
        SaveHighlighterSettings(*js, w.folders().settingsFile(QStringLiteral("JavaScript.ini")));
    }
    MainWindow w(app.folders());
    w.LoadDocument(path);
    styleAll(w.editor());
    QCOMPARE(foreAt(w.editor(), 0), 0x00563412L);
    QVERIFY(italicAt(w.editor(), 0));
    QVERIFY(!boldAt(w.editor(), 0));
    // Other elements keep the colours they were saved with.
    QCOMPARE(foreAt(w.editor(), 7), 0x00808000L);
}

void TestHighlightingUi::cssChangeShowsInStyleBlocksAndCssFiles()
{
    mft::TempAppDir app;
    const QString page = app.filePath(QStringLiteral("page.htm"));
    const QString sheet = app.filePath(QStringLiteral("sheet.css"));
    mft::writeFile(page, "<p>x</p>\n<style>\nh1 { color: red }\n</style>\n");
    mft::writeFile(sheet, "h1 { color: red }\n");
    MainWindow w(app.folders());
    Language *css = w.pageLexer()->languageSet()->css();
    css->setForeground(CssElement::ReservedWord, Colour::rgb(0, 0x80, 0));

    w.LoadDocument(page);
    styleAll(w.editor());
    const long h1 = w.editor()->text().indexOf(QLatin1String("h1"));
    QCOMPARE(foreAt(w.editor(), h1), 0x00008000L);
    // The markers keep their fixed colours: maroon on white.
    const long marker = w.editor()->text().indexOf(QLatin1String("<style"));
    QCOMPARE(foreAt(w.editor(), marker), 0x00000080L);
    QCOMPARE(backAt(w.editor(), marker), 0x00FFFFFFL);
    QCOMPARE(foreAt(w.editor(), 1), 0x00800000L); // "p": HTML reserved word, navy

    w.LoadDocument(sheet);
    styleAll(w.editor());
    QCOMPARE(foreAt(w.editor(), 0), 0x00008000L);
}

void TestHighlightingUi::noneAndSystemColours()
{
    mft::TempAppDir app;
    const QString path = app.filePath(QStringLiteral("code.js"));
    mft::writeFile(path, "a = 1;\n");
    MainWindow w(app.folders());
    w.LoadDocument(path);
    Language *js = w.javaScriptLexer()->languageSet()->javaScript();
    w.javaScriptLexer()->setEditorColours(QColor(1, 2, 3), QColor(4, 5, 6));
    js->setForeground(JsElement::Identifier, Colours::WindowBackground);
    js->setBackground(JsElement::Identifier, Colour::none());
    styleAll(w.editor());
    QCOMPARE(foreAt(w.editor(), 0), scintillaColour(QGuiApplication::palette().color(QPalette::Active, QPalette::Base)));
    QCOMPARE(backAt(w.editor(), 0), 0x00060504L);
    QCOMPARE(foreAt(w.editor(), 4), 0x00030201L); // the number: foreground none
}

void TestHighlightingUi::strikeOutIsDrawnWithAnIndicator()
{
    mft::TempAppDir app;
    const QString path = app.filePath(QStringLiteral("code.js"));
    mft::writeFile(path, "var x;\n");
    MainWindow w(app.folders());
    w.LoadDocument(path);
    styleAll(w.editor());
    auto indicatorAt = [&](long pos) {
        return w.editor()->SendScintilla(B::SCI_INDICATORVALUEAT, SchemeLexer::StrikeOutIndicator, pos);
    };
    QCOMPARE(indicatorAt(0), 0L);
    w.javaScriptLexer()->languageSet()->javaScript()->setStyle(JsElement::ReservedWord, fsBold | fsStrikeOut);
    styleAll(w.editor());
    // The line is drawn in the element's own colour, teal.
    QCOMPARE(indicatorAt(0), long(0x00808000 | B::SC_INDICVALUEBIT));
    QCOMPARE(indicatorAt(2), long(0x00808000 | B::SC_INDICVALUEBIT));
    QCOMPARE(indicatorAt(4), 0L);
    w.javaScriptLexer()->languageSet()->javaScript()->setStyle(JsElement::ReservedWord, fsBold);
    styleAll(w.editor());
    QCOMPARE(indicatorAt(0), 0L);
}

void TestHighlightingUi::stylingGoesOnWhileLineStatesChange()
{
    mft::TempAppDir app;
    const QString path = app.filePath(QStringLiteral("code.js"));
    mft::writeFile(path, "a\nb\nc\nd */ e\nf\n");
    MainWindow w(app.folders());
    w.LoadDocument(path);
    styleAll(w.editor());
    QCOMPARE(styleAt(w.editor(), 4), long(JsElement::Identifier)); // "c"
    w.editor()->SendScintilla(B::SCI_INSERTTEXT, 0UL, "/*");
    // Ask for the first line only: the comment's end state carries on.
    const long firstLineEnd = w.editor()->SendScintilla(B::SCI_GETLINEENDPOSITION, 0UL);
    w.editor()->SendScintilla(B::SCI_COLOURISE, 0UL, firstLineEnd);
    const QString text = w.editor()->text();
    QCOMPARE(styleAt(w.editor(), text.indexOf(QLatin1Char('c'))), long(JsElement::Comment));
    QCOMPARE(styleAt(w.editor(), text.indexOf(QLatin1Char('d'))), long(JsElement::Comment));
    QCOMPARE(styleAt(w.editor(), text.indexOf(QLatin1Char('e'))), long(JsElement::Identifier));
}

void TestHighlightingUi::linesEndAsTheEditorSees_data()
{
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

void TestHighlightingUi::linesEndAsTheEditorSees()
{
    QFETCH(QByteArray, lineBreak);
    mft::TempAppDir app;
    const QString path = app.filePath(QStringLiteral("code.js"));
    mft::writeFile(path, "x /* a" + lineBreak + "b */ c" + lineBreak + "d");
    MainWindow w(app.folders());
    w.LoadDocument(path);
    styleAll(w.editor());
    const QString text = w.editor()->text();
    QCOMPARE(styleAt(w.editor(), text.indexOf(QLatin1Char('b'))), long(JsElement::Comment));
    QCOMPARE(styleAt(w.editor(), text.indexOf(QLatin1Char('c'))), long(JsElement::Identifier));
    QCOMPARE(styleAt(w.editor(), text.indexOf(QLatin1Char('d'))), long(JsElement::Identifier));
    QCOMPARE(w.editor()->SendScintilla(B::SCI_GETLINESTATE, 0UL), long(JavaScriptTokenizer::BlockComment));
    QCOMPARE(w.editor()->SendScintilla(B::SCI_GETLINESTATE, 1UL), long(JavaScriptTokenizer::Code));
}

void TestHighlightingUi::openingStylesOnlyTheVisibleLines()
{
    mft::TempAppDir app;
    const QString path = app.filePath(QStringLiteral("long.htm"));
    QByteArray page;
    for (int i = 0; i < 20000; ++i)
        page += "<p class=\"line\">Some text &amp; more</p>\r\n";
    mft::writeFile(path, page);
    MainWindow w(app.folders());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.LoadDocument(path);
    QCoreApplication::processEvents();
    w.editor()->repaint();
    const long styled = w.editor()->SendScintilla(B::SCI_GETENDSTYLED);
    QVERIFY2(styled > 0, "the first screen is styled");
    QVERIFY2(styled < 100 * 44, qPrintable(QString::number(styled)));
    QCOMPARE(foreAt(w.editor(), 1), 0x00800000L);
}

// Makes the application object that widgets need and then runs the slots. Those defined further
// down run too, since they are found through the class declaration.
QTEST_MAIN(TestHighlightingUi)
#include "tst_highlighting_ui.moc"

// Ctrl+End works out the states of the lines it passes without colouring
// them; they must get the same colours as any other line once they are shown,
// also after an edit above them.
void TestHighlightingUi::linesPassedByAJumpAreColouredWhenShown()
{
    mft::TempAppDir app;
    const QString path = app.filePath(QStringLiteral("jump.htm"));
    const QByteArray line = "<p class=\"line\">Some text &amp; more</p>\r\n";
    QByteArray page = "<!-- a comment\r\nover two lines -->\r\n";
    for (int i = 0; i < 30000; ++i)
        page += line;
    mft::writeFile(path, page);
    MainWindow w(app.folders());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.LoadDocument(path);
    w.editor()->repaint();
    const auto stylesOf = [&](long lineNo) { return stylesOfLine(w.editor(), lineNo, line.size() - 2); };
    const QList<long> expected = stylesOf(2);
    QVERIFY(expected.first() != expected.at(3)); // tag and attribute differ

    QTest::keyClick(w.editor(), Qt::Key_End, Qt::ControlModifier);
    w.editor()->repaint();
    QCOMPARE(w.editor()->SendScintilla(B::SCI_GETENDSTYLED), w.editor()->SendScintilla(B::SCI_GETLENGTH));
    QCOMPARE(stylesOf(30000), expected);

    for (long target : {15000L, 3000L}) {
        w.editor()->setTopLine(int(target));
        QCoreApplication::processEvents();
        w.editor()->repaint();
        QCOMPARE(stylesOf(target + 3), expected);
    }

    // An edit near the top that changes every state below (a comment that
    // never closes): the lines are coloured anew.
    const long line2 = w.editor()->SendScintilla(B::SCI_POSITIONFROMLINE, 2UL);
    w.editor()->SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(line2), "<!-- ");
    w.editor()->setTopLine(20000);
    QCoreApplication::processEvents();
    w.editor()->repaint();
    const long comment = styleAt(w.editor(), 1);
    QVERIFY(comment != expected.first());
    // The lines shown are coloured from a guess at once and mended once the
    // lines above them are worked out while idle.
    QTRY_COMPARE_WITH_TIMEOUT(styleAt(w.editor(), w.editor()->SendScintilla(B::SCI_POSITIONFROMLINE, 20005UL) + 1),
                              comment, 20000);
}

void TestHighlightingUi::aJumpColoursFromAGuessMendedWhileIdle_data()
{
    QTest::addColumn<QByteArray>("opening");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("commentOpenedAtTop");
    const QByteArray paragraph = "<p class=\"line\">Some text &amp; more</p>\r\n";
    QTest::newRow("plain text") << QByteArray("<p>start</p>\r\n") << paragraph << false;
    QTest::newRow("a comment never closed") << QByteArray("<!-- a comment that never closes\r\n") << paragraph
                                            << false;
    QTest::newRow("a style region never closed") << QByteArray("<style>\r\n")
                                                 << QByteArray("p.line { color: red; margin: 0 }\r\n") << false;
    QTest::newRow("a comment opened at the top meanwhile") << QByteArray("<p>start</p>\r\n") << paragraph << true;
}

// Ctrl+End colours the last screen at once from a guess (plain text); the
// lines above are worked out while idle, and where the guess was wrong the
// last screen takes the colours it really has.
void TestHighlightingUi::aJumpColoursFromAGuessMendedWhileIdle()
{
    QFETCH(QByteArray, opening);
    QFETCH(QByteArray, line);
    QFETCH(bool, commentOpenedAtTop);
    mft::TempAppDir app;
    const QString path = app.filePath(QStringLiteral("guess.htm"));
    constexpr long Lines = 60000;
    QByteArray page = opening;
    for (long i = 0; i < Lines; ++i)
        page += line;
    mft::writeFile(path, page);
    MainWindow w(app.folders());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.LoadDocument(path);
    w.editor()->repaint();
    CodeEditor *editor = w.editor();
    const auto stylesOf = [&](long lineNo) { return stylesOfLine(editor, lineNo, line.size() - 2); };
    QList<long> expected = stylesOf(1);

    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    editor->repaint();
    if (commentOpenedAtTop) {
        // Before the lines passed are worked out.
        editor->SendScintilla(B::SCI_INSERTTEXT, 0UL, "<!-- ");
        editor->SendScintilla(B::SCI_COLOURISE, 0UL,
                              editor->SendScintilla(B::SCI_POSITIONFROMLINE, 2UL));
        const QList<long> comment = stylesOf(1);
        QVERIFY(comment != expected);
        expected = comment;
        editor->repaint();
    }
    QCOMPARE(editor->caretLine() - 1, Lines + 1);
    QTRY_COMPARE_WITH_TIMEOUT(stylesOf(Lines), expected, 20000);
    // The lines passed over, once shown.
    for (long top : {Lines - 1000, Lines / 2}) {
        editor->setTopLine(int(top));
        QCoreApplication::processEvents();
        editor->repaint();
        QCOMPARE(stylesOf(top + 3), expected);
    }
    editor->setDocumentModified(false);
}

void TestHighlightingUi::lineLongerThanAPieceIsOneLine_data()
{
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
}

// The lexer reads the text in pieces of 1 MiB; a longer line is coloured to
// its end and keeps its one line state, so the lines after it are coloured
// as they would be after a short line.
void TestHighlightingUi::lineLongerThanAPieceIsOneLine()
{
    QFETCH(QByteArray, lineBreak);
    // Declared before the editors, so it is destroyed after them and their lexers never hold a
    // pointer to a set that is gone.
    LanguageSet languages;
    // Builds one page whose first line is given and whose other three lines are fixed, so a short
    // and a long page differ in nothing but that first line.
    const auto styledPage = [&](const QByteArray &first) {
        auto editor = std::make_unique<CodeEditor>();
        auto *lexer = new SchemeLexer(SchemeLexer::Multi, &languages, editor.get());
        editor->setLexer(lexer);
        const QByteArray page = first + lineBreak + "<!-- open" + lineBreak + "still -->" + lineBreak + "<b>x</b>";
        editor->SendScintilla(B::SCI_SETTEXT, 0UL, page.constData());
        styleAll(editor.get()); // a highlighter just attached styles what shows first
        styleAll(editor.get());
        return editor;
    };
    const QByteArray head = "<p class=\"a\">";
    // The first line ends inside a comment that closes only on the third, so a wrong state at its
    // end would miscolour the lines below.
    const QByteArray tail = "</p><!-- x";
    const auto shortPage = styledPage(head + "text" + tail);
    // With the 13 bytes of the head, the tail starts at byte 1048689, which is 113 bytes past the
    // 1 MiB boundary; the comment is therefore opened in the second piece of the line.
    const auto longPage = styledPage(head + QByteArray((1 << 20) + 100, 'w') + tail);

    CodeEditor *l = longPage.get();
    CodeEditor *s = shortPage.get();
    QCOMPARE(l->SendScintilla(B::SCI_GETLINECOUNT), 4L);
    QCOMPARE(l->SendScintilla(B::SCI_GETENDSTYLED), l->SendScintilla(B::SCI_GETLENGTH));
    for (unsigned long line = 0; line < 4; ++line)
        QCOMPARE(l->SendScintilla(B::SCI_GETLINESTATE, line), s->SendScintilla(B::SCI_GETLINESTATE, line));
    // The long line's own end, and every byte after it.
    const long lineEnd = l->SendScintilla(B::SCI_GETLINEENDPOSITION, 0UL);
    const long shortLineEnd = s->SendScintilla(B::SCI_GETLINEENDPOSITION, 0UL);
    for (long i = 1; i <= tail.size(); ++i)
        QCOMPARE(styleAt(l, lineEnd - i), styleAt(s, shortLineEnd - i));
    // Includes the break itself; the same number holds for the long page because the text after
    // its first line is identical.
    const long rest = s->SendScintilla(B::SCI_GETLENGTH) - shortLineEnd;
    for (long i = 0; i < rest; ++i)
        QCOMPARE(styleAt(l, lineEnd + i), styleAt(s, shortLineEnd + i));
    QVERIFY(styleAt(s, shortLineEnd - 1) != styleAt(s, 0)); // the comment's colour differs from the tag's
}

void TestHighlightingUi::regionOpenedAtTheTopColoursLinesWhenShown_data()
{
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QByteArray>("close");
    QTest::newRow("comment") << QByteArray("<!-- ") << QByteArray(" -->");
    QTest::newRow("style") << QByteArray("<style>") << QByteArray("</style>");
    QTest::newRow("script") << QByteArray("<script type=\"text/javascript\">") << QByteArray("</script>");
}

// Opening a region at the top changes the colours of every line below; only
// the lines near the screen are coloured at once, the others when shown, and
// they must come out as if the whole document had been coloured.
void TestHighlightingUi::regionOpenedAtTheTopColoursLinesWhenShown()
{
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, close);
    mft::TempAppDir app;
    const QString path = app.filePath(QStringLiteral("region.htm"));
    const QByteArray line = "<p class=\"line\">Some text &amp; more</p>\r\n";
    QByteArray page = "<html>\r\n<body>\r\n";
    for (int i = 0; i < 30000; ++i)
        page += line;
    mft::writeFile(path, page);
    MainWindow w(app.folders());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.LoadDocument(path);
    w.editor()->repaint();
    const auto stylesOf = [&](long lineNo) { return stylesOfLine(w.editor(), lineNo, line.size() - 2); };
    const auto show = [&](long top) {
        w.editor()->setTopLine(int(top));
        QCoreApplication::processEvents();
        w.editor()->repaint();
    };
    const QList<long> plain = stylesOf(3);

    const long at = w.editor()->SendScintilla(B::SCI_POSITIONFROMLINE, 2UL);
    w.editor()->SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(at), open.constData());
    QCoreApplication::processEvents();
    w.editor()->repaint();
    const long length = w.editor()->SendScintilla(B::SCI_GETLENGTH);
    QVERIFY2(w.editor()->SendScintilla(B::SCI_GETENDSTYLED) < length / 4, "the lines below were left for later");
    const QList<long> inside = stylesOf(3);
    QVERIFY(inside != plain);
    // Lines far below the edit are coloured from a guess at once and mended
    // once the lines above them are worked out while idle.
    for (long target : {12000L, 29990L, 6000L}) {
        show(target);
        QTRY_COMPARE_WITH_TIMEOUT(stylesOf(target + 3), inside, 20000);
    }

    // Closing it on the same line: the lines below get their own colours back.
    show(0);
    w.editor()->SendScintilla(B::SCI_INSERTTEXT, static_cast<unsigned long>(at + open.size()), close.constData());
    QCoreApplication::processEvents();
    w.editor()->repaint();
    QCOMPARE(stylesOf(3), plain);
    for (long target : {29990L, 12000L, 6000L}) {
        show(target);
        QTRY_COMPARE_WITH_TIMEOUT(stylesOf(target + 3), plain, 20000);
    }
}
