#pragma once
#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

namespace mf {

class CodeEditor;

// The editor's caret in insert mode and in overwrite mode, each one of four
// shapes. Scintilla draws a vertical line and a block in insert mode, and a
// bar under the character and a block in overwrite mode; for the other
// shapes (a bar or a half block in insert mode, a vertical line or a half
// block in overwrite mode) Scintilla's caret is hidden and this transparent
// layer over the text draws it, blinking at Scintilla's rate while the
// editor has the focus.
class CaretPainter : public QWidget
{
    Q_OBJECT
public:
    // In the stored order of the caret kinds.
    enum Shape { VerticalLine, HorizontalLine, HalfBlock, Block };

    // A layer over the editor's text; the editor makes its own.
    explicit CaretPainter(CodeEditor *editor);

    void setShapes(Shape insert, Shape overwrite);
    // No caret at all, in either mode.
    void setCaretHidden(bool hidden);
    bool caretHidden() const { return m_caretHidden; }
    Shape insertShape() const { return m_insert; }
    Shape overwriteShape() const { return m_overwrite; }
    // The shape of the present mode.
    Shape currentShape() const;
    // Whether the present shape is drawn here rather than by Scintilla.
    bool drawsCaret() const { return m_ownCaret; }
    // The rectangle the caret covers now, in the editor's coordinates
    // (empty when Scintilla draws it).
    QRect caretRect() const;

    // Puts the present mode's shape in place (after a mode change).
    void sync();
    // The editor tells of what the layer follows: the text area moved or
    // was resized, the editor gained or lost the focus.
    void followViewport();
    void focusChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void restartBlink();
    void repaintCaret();

    CodeEditor *m_editor;
    Shape m_insert = VerticalLine;
    Shape m_overwrite = Block;
    bool m_ownCaret = false;
    bool m_caretHidden = false;
    bool m_blinkOn = true;
    QRect m_drawn; // where the caret was last drawn, in this layer's coordinates
    QBasicTimer m_blink;
};

} // namespace mf
