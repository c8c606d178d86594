// Readable colours on light and dark palettes: the contrast measure, the
// lightening of built-in colours on a dark page, and colours the user chose
// left as chosen.
#include "editor/CodeEditor.h"
#include "editor/ColourContrast.h"
#include "editor/ColourResolver.h"
#include "editor/LanguageSet.h"
#include "editor/SchemeLexer.h"
#include "editor/StandardLanguages.h"
#include "main/CommandIcons.h"
#include "settings/EditorPropertyApplier.h"
#include "tidy/MessageIcons.h"
#include "tidy/TidyMessage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QtTest>

using namespace mf;

namespace {

// Checks that text colours stay readable against their background. The contrast measure and the
// colour adjustment are tested first on fixed pairs, then through the lexer and the editor under a
// light and a dark application palette. That palette is shared by the whole process, so the tests
// that change it save the old one and put it back. Colours set explicitly on a language are
// expected to come through unchanged.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    // The same dark grey serves as background in the contrast rows below, so their figures also
    // apply to a page drawn on this palette.
    p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
    return p;
}

// The palette set for the life of a test, the old one back after it.
class PaletteScope
{
public:
    explicit PaletteScope(const QPalette &palette) : m_before(QGuiApplication::palette())
    {
        QGuiApplication::setPalette(palette);
    }
    ~PaletteScope() { QGuiApplication::setPalette(m_before); }

private:
    QPalette m_before;
};

// The greatest contrast with the background among the first pixels of a
// picture (drawn over that background) met going in from its edge along the
// middle row and the middle column: how well the shape's rim stands out.
double rimContrast(const QPixmap &picture, const QColor &background)
{
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(background);
    QPainter(&image).drawPixmap(0, 0, picture);
    double best = 1.0;
    const int w = image.width();
    const int h = image.height();
    const QList<QList<QPoint>> scans = {
        [&] { QList<QPoint> l; for (int x = 0; x < w; ++x) l << QPoint(x, h / 2); return l; }(),
        [&] { QList<QPoint> l; for (int x = w - 1; x >= 0; --x) l << QPoint(x, h / 2); return l; }(),
        [&] { QList<QPoint> l; for (int y = 0; y < h; ++y) l << QPoint(w / 2, y); return l; }(),
    };
    for (const QList<QPoint> &scan : scans) {
        int taken = 0;
        for (const QPoint &at : scan) {
            const QColor c = image.pixelColor(at);
            if (c.rgb() == background.rgb() && taken == 0)
                continue;
            best = qMax(best, contrastRatio(c, background));
            if (++taken == 2)
                break;
        }
    }
    return best;
}

} // namespace

class TestColourContrastUi : public QObject
{
    Q_OBJECT
private slots:
    void contrastIsWcags_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21, the
        // highest possible.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same colour") << QColor(0x12, 0x34, 0x56) << QColor(0x12, 0x34, 0x56) << 1.0;
        // Navy has a luminance of about 0.016 and the grey about 0.023, so 0.073 / 0.066 gives
        // about 1.12: close to invisible.
        QTest::newRow("navy on dark grey") << QColor(0, 0, 0x80) << QColor(0x2a, 0x2a, 0x2a) << 1.12;
        QTest::newRow("mid grey on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    }

    void contrastIsWcags()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected ratios are rounded to two decimals, so an exact comparison would fail.
        QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.05, qPrintable(QString::number(contrastRatio(a, b))));
        // The lighter colour is divided by the darker one whichever comes first, so swapping the
        // arguments must change nothing.
        QCOMPARE(contrastRatio(a, b), contrastRatio(b, a));
    }

    void readableOnKeepsTheHue_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::newRow("navy on dark") << QColor(0, 0, 0x80) << QColor(0x2a, 0x2a, 0x2a);
        QTest::newRow("maroon on dark") << QColor(0x80, 0, 0) << QColor(0x2a, 0x2a, 0x2a);
        QTest::newRow("black on dark") << QColor(Qt::black) << QColor(0x2a, 0x2a, 0x2a);
        QTest::newRow("yellow on white") << QColor(Qt::yellow) << QColor(Qt::white);
        QTest::newRow("already readable") << QColor(Qt::white) << QColor(Qt::black);
    }

    void readableOnKeepsTheHue()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        const QColor readable = readableOn(text, background);
        QVERIFY2(contrastRatio(readable, background) >= 4.5, qPrintable(readable.name()));
        // A pair that already reaches 4.5 must come back untouched, as white on black does at 21.
        // The hue is compared only where there is one: Qt gives -1 for black and greys. Two
        // degrees of slack allow for rounding to whole colour values.
        if (contrastRatio(text, background) >= 4.5)
            QCOMPARE(readable, text);
        else if (text.hslHue() >= 0 && text.hslSaturation() > 0)
            QVERIFY(qAbs(readable.hslHue() - text.hslHue()) <= 2);
    }

    // Every element of every language reads on its background, whatever the
    // palette: on a light one the built-in colours are as they always were,
    // on a dark one they are made readable (4.5:1).
    void everyElementReads_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }

    void everyElementReads()
    {
        QFETCH(bool, dark);
        const QPalette before = QGuiApplication::palette();
        // Set before the editor and the lexer are made, so that both start out with this palette.
        QGuiApplication::setPalette(dark ? darkPalette() : QPalette(Qt::white));
        LanguageSet languages;
        CodeEditor editor;
        SchemeLexer lexer(SchemeLexer::Multi, &languages);
        editor.setLexer(&lexer);
        QStringList unreadable;
        // Style numbers without a description are not in use by the lexer and are skipped.
        for (int style = 0; style < 128; ++style) {
            const QString name = lexer.description(style);
            if (name.isEmpty())
                continue;
            const QColor text = lexer.color(style);
            const QColor paper = lexer.paper(style);
            // Only the dark palette is held to these two checks. Failures are collected, so that
            // one run names all the unreadable elements.
            if (dark && !isDarkBackground(paper))
                unreadable << QStringLiteral("%1: a light background %2 on a dark page").arg(name, paper.name());
            if (dark && contrastRatio(text, paper) < 4.5)
                unreadable << QStringLiteral("%1: %2 on %3 (%4)").arg(name, text.name(), paper.name())
                                  .arg(contrastRatio(text, paper), 0, 'f', 1);
        }
        if (!dark) {
            // The HTML tag colour as built in.
            const Language *html = languages.html();
            // Resolves the colour stored in the language without any adjustment for contrast. On
            // the light palette the lexer has to return exactly this.
            const QColor builtIn = resolveColour(html->element(HtmlElement::ReservedWord).foreground,
                                                 lexer.defaultColor(), QGuiApplication::palette());
            QCOMPARE(lexer.color(HtmlElement::ReservedWord), builtIn);
        }
        // The caret is drawn in the text's colour.
        const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCARETFORE);
        // Scintilla packs a colour with red in the lowest byte: 0xda822a is red 0x2a, green 0x82,
        // blue 0xda.
        QCOMPARE(QColor(int(caret & 0xff), int((caret >> 8) & 0xff), int((caret >> 16) & 0xff)),
                 editor.palette().color(QPalette::Text));
        // The lexer is declared after the editor and so is destroyed first; the editor lets go of
        // it here.
        editor.setLexer(nullptr);
        // The palette goes back before the collected failures are checked, because a failing
        // QVERIFY2 leaves the function at once.
        QGuiApplication::setPalette(before);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1String("\n"))));
    }

    // The editor's own parts on either palette: the built-in right edge is as
    // faint as on white, the gutter follows the palette and its numbers read
    // on it; colours the user chose stay; reading the properties back gives
    // what was stored, not the colours shown for it.
    void editorPartsFollowThePalette_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("light palette, built-in colours") << false << false;
        QTest::newRow("dark palette, built-in colours") << true << false;
        QTest::newRow("dark palette, chosen colours") << true << true;
    }

    void editorPartsFollowThePalette()
    {
        QFETCH(bool, dark);
        QFETCH(bool, chosen);
        PaletteScope scope(dark ? darkPalette() : QPalette(Qt::white));
        CodeEditor editor;
        EditorProperties p = EditorPropertyApplier::initialProperties();
        if (chosen) {
            p.rightEdgeColor = Colour::rgb(0xee, 0xee, 0x00);
            p.gutter.color = Colour::rgb(0xff, 0xff, 0xe0);
        }
        EditorPropertyApplier::apply(editor, p);
        const QColor page = editor.palette().color(QPalette::Base);
        const QColor silver(0xc0, 0xc0, 0xc0);
        if (chosen) {
            QCOMPARE(editor.edgeColor(), QColor(0xee, 0xee, 0x00));
            QCOMPARE(editor.marginsBackgroundColor(), QColor(0xff, 0xff, 0xe0));
        } else if (dark) {
            // Lighter than the page, as faint as silver on white.
            QVERIFY(isDarkBackground(editor.edgeColor()));
            QVERIFY(editor.edgeColor().lightness() > page.lightness());
            QVERIFY2(qAbs(contrastRatio(editor.edgeColor(), page) - contrastRatio(silver, Qt::white)) < 0.1,
                     qPrintable(editor.edgeColor().name()));
            QVERIFY(isDarkBackground(editor.marginsBackgroundColor()));
        } else {
            QCOMPARE(editor.edgeColor(), silver);
            QVERIFY(!isDarkBackground(editor.marginsBackgroundColor()));
        }
        const long numbers = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, QsciScintillaBase::STYLE_LINENUMBER);
        const QColor numberColour(int(numbers & 0xff), int((numbers >> 8) & 0xff), int((numbers >> 16) & 0xff));
        if (!chosen)
            QVERIFY2(contrastRatio(numberColour, editor.marginsBackgroundColor()) >= 4.5, qPrintable(numberColour.name()));
        QVERIFY(EditorPropertyApplier::read(editor) == p);
        // A new gutter colour is told, so the message markers are drawn for it.
        QSignalSpy looks(&editor, &CodeEditor::lookChanged);
        editor.setMarginsBackgroundColor(QColor(0x20, 0x30, 0x40));
        editor.setMarginsBackgroundColor(QColor(0x20, 0x30, 0x40));
        QCOMPARE(looks.size(), 1);
        // Opening a file gives the editor a highlighter (Scintilla resets every
        // style when one goes): the gutter and its numbers stay as they were.
        LanguageSet languages;
        SchemeLexer html(SchemeLexer::Html, &languages), css(SchemeLexer::Css, &languages);
        editor.setLexer(&html);
        editor.setLexer(&css);
        QCOMPARE(editor.marginsBackgroundColor(), QColor(0x20, 0x30, 0x40));
        QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, QsciScintillaBase::STYLE_LINENUMBER), numbers);
    }

    // The message markers' outlines stand out from the gutter (3:1, as a
    // picture needs): on a light gutter they are as drawn, on a dark one lightened.
    void markerIconsStandOut_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("gutter");
        const std::pair<const char *, QColor> gutters[] = {
            {"light", QColor(0xef, 0xef, 0xef)}, {"white", QColor(Qt::white)},
            {"dark", QColor(0x35, 0x35, 0x35)}, {"black", QColor(Qt::black)}};
        const std::pair<const char *, int> kinds[] = {
            {"warning", mkWarning}, {"ok", mkOk}, {"error", mkError}, {"summary", mkErrorSummary}};
        for (const auto &[gutterName, colour] : gutters)
            for (const auto &[kindName, kind] : kinds)
                QTest::addRow("%s on %s", kindName, gutterName) << kind << colour;
    }

    void markerIconsStandOut()
    {
        QFETCH(int, kind);
        QFETCH(QColor, gutter);
        const QPixmap icon = MessageIcons::pixmap(kind, gutter);
        QCOMPARE(icon.size(), QSize(16, 16));
        QVERIFY2(rimContrast(icon, gutter) >= 3.0, qPrintable(QString::number(rimContrast(icon, gutter))));
        if (!isDarkBackground(gutter))
            QCOMPARE(icon.toImage(), MessageIcons::pixmap(kind, QColor(Qt::white)).toImage());
    }

    // The toolbar's drawn pictures (a desktop without an icon theme) at the
    // toolbar's sizes, sharp on a high-density screen, standing out from a
    // light or dark window, and greyed when their command is off.
    void toolbarPicturesStandOut_data()
    {
        QTest::addColumn<int>("glyph");
        QTest::addColumn<bool>("dark");
        const std::pair<const char *, CommandGlyph> glyphs[] = {
            {"open", CommandGlyph::Open}, {"run tidy", CommandGlyph::RunTidy}, {"check", CommandGlyph::Check},
            {"save", CommandGlyph::Save}, {"save as", CommandGlyph::SaveAs}, {"find", CommandGlyph::Find},
            {"batch", CommandGlyph::Batch}, {"browser", CommandGlyph::Browser},
            {"overflow", CommandGlyph::Overflow}, {"overflow down", CommandGlyph::OverflowDown}};
        for (const auto &[name, glyph] : glyphs) {
            QTest::addRow("%s on light", name) << int(glyph) << false;
            QTest::addRow("%s on dark", name) << int(glyph) << true;
        }
    }

    void toolbarPicturesStandOut()
    {
        QFETCH(int, glyph);
        QFETCH(bool, dark);
        const QPalette before = QGuiApplication::palette();
        QGuiApplication::setPalette(dark ? darkPalette() : QPalette(QColor(0xef, 0xef, 0xef)));
        const QColor window = QGuiApplication::palette().color(QPalette::Window);
        const QIcon icon = drawnCommandIcon(CommandGlyph(glyph));
        const QPixmap normal = icon.pixmap(QSize(16, 16));
        QCOMPARE(normal.size(), QSize(16, 16));
        QVERIFY2(rimContrast(normal, window) >= 3.0, qPrintable(QString::number(rimContrast(normal, window))));
        const QPixmap sharp = icon.pixmap(QSize(24, 24), 2.0);
        QCOMPARE(sharp.size(), QSize(48, 48));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        const QPixmap off = icon.pixmap(QSize(16, 16), QIcon::Disabled);
        QCOMPARE(off.size(), QSize(16, 16));
        QVERIFY(off.toImage() != normal.toImage());
        QGuiApplication::setPalette(before);
    }

    // A colour the user chose (the options dialog or a colour file) stays as
    // chosen on a dark palette.
    void chosenColoursStay()
    {
        const QPalette before = QGuiApplication::palette();
        QGuiApplication::setPalette(darkPalette());
        LanguageSet languages;
        SchemeLexer lexer(SchemeLexer::Html, &languages);
        // The colour is set after the lexer was built, so the lexer must look it up in the
        // language set when asked. It has a contrast of only about 1.15 to the dark Base colour,
        // so a built-in colour like this would have been lightened.
        languages.html()->setForeground(HtmlElement::ReservedWord, Colour::rgb(0x10, 0x20, 0x30));
        QCOMPARE(lexer.color(HtmlElement::ReservedWord), QColor(0x10, 0x20, 0x30));
        QGuiApplication::setPalette(before);
    }
};

QTEST_MAIN(TestColourContrastUi)
#include "tst_colourcontrast_ui.moc"
