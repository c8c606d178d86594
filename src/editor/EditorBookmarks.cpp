/*
 * Keeps each bookmark as the Scintilla marker whose number is its digit, so the document holds the
 * positions and no line number is stored here. Both toggle() and jump() find a bookmark through
 * line(), which asks Scintilla afresh each time. The digit images are registered by the first
 * toggle() that sets a bookmark.
 */
#include "editor/EditorBookmarks.h"

#include "editor/CodeEditor.h"

#include <QImage>
#include <QPainter>

namespace mf {

namespace {

QImage glyph(int digit)
{
    QImage image(11, 13, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0, 0, 128));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(digit));
    return image;
}

} // namespace

EditorBookmarks::EditorBookmarks(CodeEditor &editor) : m_editor(editor)
{
    m_editor.setMarginType(Margin, QsciScintilla::SymbolMargin);
    // The mask has one bit per marker number: with a Count of 10 it is 0x3FF, so this margin shows
    // markers 0 to 9 and no others.
    m_editor.setMarginMarkerMask(Margin, (1 << Count) - 1);
}

void EditorBookmarks::defineGlyphs()
{
    // Scintilla's character markers come out as a sliver in this margin: each
    // glyph is an image of its digit, white on navy. Drawn when the first
    // bookmark is set, not at the start.
    if (m_glyphsDefined)
        return;
    m_glyphsDefined = true;
    for (int n = 0; n < Count; ++n)
        m_editor.markerDefine(glyph(n), n);
}

void EditorBookmarks::configure(const BookmarkOptions &options)
{
    m_editor.setMarginWidth(Margin, options.glyphsVisible ? GlyphWidth : 0);
}

int EditorBookmarks::line(int n) const
{
    return int(m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0L, long(1) << n));
}

void EditorBookmarks::toggle(int n)
{
    const int caretLine = int(m_editor.SendScintilla(
        QsciScintillaBase::SCI_LINEFROMPOSITION, m_editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    // Must be worked out before the delete below, after which line(n) would be -1.
    const bool here = line(n) == caretLine;
    m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, n);
    if (here)
        return;
    defineGlyphs();
    m_editor.SendScintilla(QsciScintillaBase::SCI_MARKERADD, caretLine, n);
}

bool EditorBookmarks::jump(int n)
{
    const int at = line(n);
    if (at < 0)
        return false;
    m_editor.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, at);
    return true;
}

} // namespace mf
