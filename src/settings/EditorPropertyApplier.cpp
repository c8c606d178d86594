#include "settings/EditorPropertyApplier.h"

#include "editor/CodeEditor.h"
#include "editor/ColourContrast.h"
#include "editor/ColourResolver.h"
#include "editor/CaretPainter.h"
#include "editor/EditorBookmarks.h"
#include "editor/EditorKeyDispatcher.h"
#include "editor/EditorSwitches.h"
#include "editor/GutterNumbering.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QVariant>

Q_DECLARE_METATYPE(mf::EditorProperties)

namespace mf {

namespace {

// The editor keeps the last applied value here, for the members it cannot show.
constexpr char StoredProperty[] = "mfEditorProperties";

QColor toQColor(Colour colour, const QColor &none)
{
    return resolveColour(colour, none, QGuiApplication::palette());
}

// The stored colour when what it paints (`painted`) is still what shows,
// else the shown colour.
Colour colourShown(Colour stored, const QColor &shown, const QColor &painted)
{
    if (painted.rgb() == shown.rgb())
        return stored;
    return Colour::rgb(shown.red(), shown.green(), shown.blue());
}

// The right edge's colour. The built-in silver line, faint on a white page,
// is as faint on a dark one: the page's colour lightened to the same contrast.
QColor edgeColour(Colour stored, const CodeEditor &editor)
{
    const QColor edge = toQColor(stored, Qt::lightGray);
    const QColor page = editor.palette().color(QPalette::Base);
    if (stored != EditorProperties().rightEdgeColor || !isDarkBackground(page))
        return edge;
    return readableOn(page, page, contrastRatio(edge, Qt::white));
}

} // namespace

int EditorPropertyApplier::pixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int ppi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    return ppi > 0 ? ppi : 96;
}

EditorProperties EditorPropertyApplier::initialProperties()
{
    EditorProperties p;
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    p.font.name = desktop.family();
    if (desktop.pixelSize() > 0)
        p.font.height = -desktop.pixelSize();
    else if (desktop.pointSizeF() > 0)
        p.font.setSize(qRound(desktop.pointSizeF()), pixelsPerInch());
    return p;
}

QString EditorPropertyApplier::shownFamily(const QString &name)
{
    if (!name.isEmpty() && QFontDatabase::hasFamily(name))
        return name;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QFont EditorPropertyApplier::toQFont(const EditorFont &font)
{
    const QString family = shownFamily(font.name);
    QFont f(family);
    f.setFamilies({family, QStringLiteral("monospace")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(font.pitch != FontPitch::fpVariable);
    // A negative height is the character height; a positive one the cell
    // height, of which the character takes about this much.
    const int pixels = font.height < 0 ? -font.height : font.height * 4 / 5;
    f.setPixelSize(qMax(1, pixels));
    f.setBold(font.style & fsBold);
    f.setItalic(font.style & fsItalic);
    f.setUnderline(font.style & fsUnderline);
    f.setStrikeOut(font.style & fsStrikeOut);
    return f;
}

EditorFont EditorPropertyApplier::fromQFont(const QFont &font, const EditorFont &base)
{
    EditorFont result = base;
    // The face a name that is not installed is shown in stands for that name.
    if (font.family() != shownFamily(base.name))
        result.name = font.family();
    if (font.pixelSize() > 0) {
        // Keep a stored cell height that gives the same font.
        if (toQFont(base).pixelSize() != font.pixelSize())
            result.height = -font.pixelSize();
    } else {
        result.setSize(qRound(font.pointSizeF()), pixelsPerInch());
    }
    result.style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0)
                   | (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
    return result;
}

void EditorPropertyApplier::apply(CodeEditor &editor, const EditorProperties &p)
{
    editor.setProperty(StoredProperty, QVariant::fromValue(p));

    // QsciScintilla's setFont only sets the style of an editor without a
    // highlighter; the widget's font is what the highlighters paint with.
    const QFont font = toQFont(p.font);
    editor.setFont(font);
    editor.QWidget::setFont(font);
    // The font's colour paints whatever has no colour of its own ("None"):
    // the highlighters take it from the palette, a plain editor directly.
    const QColor text = toQColor(p.font.color, QGuiApplication::palette().color(QPalette::Text));
    QPalette colours = editor.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::Text, text);
    editor.setPalette(colours);
    editor.setColor(text);

    const EditorGutter &g = p.gutter;
    // "Use Gutter Font" off: the numbers are in the editor's font.
    editor.setMarginsFont(g.useFontStyle ? toQFont(g.font) : font);
    const QColor face = QGuiApplication::palette().color(QPalette::Button);
    editor.setMarginsBackgroundColor(toQColor(g.color, face));
    editor.gutterNumbering().apply(g);

    if (p.rightEdge > 0) {
        editor.setEdgeMode(QsciScintilla::EdgeLine);
        editor.setEdgeColumn(p.rightEdge);
    } else {
        editor.setEdgeMode(QsciScintilla::EdgeNone);
    }
    editor.setEdgeColor(edgeColour(p.rightEdgeColor, editor));
    editor.setTabWidth(qMax(1, p.tabWidth));
    const int spacing = qMax(0, p.extraLineSpacing);
    editor.SendScintilla(QsciScintillaBase::SCI_SETEXTRAASCENT, spacing / 2);
    editor.SendScintilla(QsciScintillaBase::SCI_SETEXTRADESCENT, spacing - spacing / 2);

    editor.switches().apply(p.options);
    editor.bookmarks().configure(p.bookMarkOptions);
    editor.keys().configure(p.keystrokes, p.options, p.bookMarkOptions.enableKeys);
    editor.caretPainter().setShapes(CaretPainter::Shape(p.insertCaret), CaretPainter::Shape(p.overwriteCaret));
    editor.setWantTabs(p.wantTabs);
    editor.setWrapMode(p.wordWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

EditorProperties EditorPropertyApplier::read(const CodeEditor &editor)
{
    const QVariant stored = editor.property(StoredProperty);
    EditorProperties p = stored.canConvert<EditorProperties>() ? stored.value<EditorProperties>() : EditorProperties();
    auto &e = const_cast<CodeEditor &>(editor); // Scintilla's queries are not const

    p.font = fromQFont(editor.font(), p.font);

    if (e.edgeMode() == QsciScintilla::EdgeNone) {
        p.rightEdge = qMin(p.rightEdge, 0);
    } else {
        p.rightEdge = e.edgeColumn();
    }
    p.rightEdgeColor = colourShown(p.rightEdgeColor, e.edgeColor(), edgeColour(p.rightEdgeColor, editor));
    p.tabWidth = e.tabWidth();
    p.extraLineSpacing = int(e.SendScintilla(QsciScintillaBase::SCI_GETEXTRAASCENT)
                             + e.SendScintilla(QsciScintillaBase::SCI_GETEXTRADESCENT));
    p.options.set(EditorOption::eoAutoIndent, e.autoIndent());
    p.options.set(EditorOption::eoTabsToSpaces, !e.indentationsUseTabs());
    p.options.set(EditorOption::eoTabIndent, e.tabIndents());
    p.options.set(EditorOption::eoSmartTabDelete, e.backspaceUnindents());
    p.options.set(EditorOption::eoShowSpecialChars, e.whitespaceVisibility() != QsciScintilla::WsInvisible);
    p.options.set(EditorOption::eoScrollPastEof, e.SendScintilla(QsciScintillaBase::SCI_GETENDATLASTLINE) == 0);
    p.options.set(EditorOption::eoHideShowScrollbars, e.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOn);

    p.wantTabs = e.wantTabs();
    p.wordWrap = e.wrapMode() != QsciScintilla::WrapNone;
    return p;
}

} // namespace mf
