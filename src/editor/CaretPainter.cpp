/*
 * Draws the caret shapes Scintilla has no style for, on a transparent child widget laid over the
 * editor's viewport. sync() decides who draws: it maps the present mode's shape to a Scintilla
 * style, or makes Scintilla's caret invisible and shows this layer. From then on SCN_UPDATEUI, the
 * blink timer and focus changes lead to repaintCaret(), which only invalidates areas; paintEvent()
 * does the drawing. The mode is read from Scintilla on each call but m_ownCaret is cached, so
 * sync() has to run after a mode change.
 */
#include "editor/CaretPainter.h"

#include "editor/CodeEditor.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace mf {

namespace {

using Sci = QsciScintillaBase;

// The Scintilla caret style that draws `shape` in the given mode; -1 when
// Scintilla can't draw it.
int nativeStyle(CaretPainter::Shape shape, bool overwrite)
{
    switch (shape) {
    case CaretPainter::Block: return Sci::CARETSTYLE_BLOCK;
    case CaretPainter::VerticalLine: return overwrite ? -1 : Sci::CARETSTYLE_LINE;
    // In overwrite mode Scintilla's line caret is a bar under the character.
    case CaretPainter::HorizontalLine: return overwrite ? Sci::CARETSTYLE_LINE : -1;
    case CaretPainter::HalfBlock: return -1;
    }
    return -1;
}

} // namespace

CaretPainter::CaretPainter(CodeEditor *editor) : QWidget(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("CaretPainter"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this] { repaintCaret(); });
    followViewport();
    // The default insert shape is a vertical line, which Scintilla draws, so the layer stays
    // hidden until sync() finds a shape it must draw.
    hide();
}

void CaretPainter::setShapes(Shape insert, Shape overwrite)
{
    m_insert = insert;
    m_overwrite = overwrite;
    sync();
}

CaretPainter::Shape CaretPainter::currentShape() const
{
    return m_editor->SendScintilla(Sci::SCI_GETOVERTYPE) != 0 ? m_overwrite : m_insert;
}

void CaretPainter::setCaretHidden(bool hidden)
{
    m_caretHidden = hidden;
    sync();
}

void CaretPainter::sync()
{
    const bool overwrite = m_editor->SendScintilla(Sci::SCI_GETOVERTYPE) != 0;
    const int style = m_caretHidden ? int(Sci::CARETSTYLE_INVISIBLE) : nativeStyle(currentShape(), overwrite);
    // A hidden caret has the invisible style, which is not negative, so this layer doesn't draw
    // one either.
    m_ownCaret = style < 0;
    // Scintilla takes a new caret style for a new look of every line: it
    // lays out (and with word wrap on, wraps) the whole document again.
    const long wanted = m_ownCaret ? long(Sci::CARETSTYLE_INVISIBLE) : long(style);
    if (m_editor->SendScintilla(Sci::SCI_GETCARETSTYLE) != wanted)
        m_editor->SendScintilla(Sci::SCI_SETCARETSTYLE, wanted);
    setVisible(m_ownCaret);
    if (m_ownCaret) {
        raise();
        restartBlink();
    } else {
        m_blink.stop();
    }
    repaintCaret();
}

void CaretPainter::followViewport()
{
    setGeometry(m_editor->viewport()->geometry());
}

void CaretPainter::restartBlink()
{
    m_blinkOn = true;
    const int period = int(m_editor->SendScintilla(Sci::SCI_GETCARETPERIOD));
    // A period of 0 means a caret that doesn't blink: the timer stops with m_blinkOn left true.
    if (period > 0)
        m_blink.start(period, this);
    else
        m_blink.stop();
}

QRect CaretPainter::caretRect() const
{
    if (!m_ownCaret)
        return {};
    const long pos = m_editor->SendScintilla(Sci::SCI_GETCURRENTPOS);
    const int x = int(m_editor->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(m_editor->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, pos));
    const long line = m_editor->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const int height = int(m_editor->SendScintilla(Sci::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    // The width of the character under the caret; a blank's at a line's end.
    int width = 0;
    if (pos < m_editor->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line))) {
        const long next = m_editor->SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
        width = int(m_editor->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, next)) - x;
    }
    // The next position can lie on another wrapped row, further left, which makes the difference
    // negative; a blank's width stands in.
    if (width <= 0)
        width = int(m_editor->SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, " "));
    width = qMax(2, width);
    const QRect cell(x, y, width, height);
    QRect shape;
    switch (currentShape()) {
    case VerticalLine:
        shape = QRect(x, y, qMax(1, int(m_editor->SendScintilla(Sci::SCI_GETCARETWIDTH))), height);
        break;
    case HorizontalLine: shape = QRect(x, y + height - 2, width, 2); break;
    // The upper half is rounded down and the rest covered: a height of 17 starts 8 pixels down and
    // is 9 tall, ending at the cell's bottom.
    case HalfBlock: shape = QRect(x, y + height / 2, width, height - height / 2); break;
    case Block: shape = cell; break;
    }
    // Scintilla's points count from the viewport's corner, the result from the editor's.
    return shape.translated(m_editor->viewport()->pos());
}

void CaretPainter::repaintCaret()
{
    // The old place is invalidated as well as the new one, or a moved caret would leave its mark
    // behind.
    if (!m_drawn.isNull())
        update(m_drawn);
    m_drawn = {};
    if (!m_ownCaret)
        return;
    const QRect now = caretRect().translated(-pos());
    if (now.intersects(rect())) {
        m_drawn = now;
        update(now);
    }
}

void CaretPainter::paintEvent(QPaintEvent *)
{
    if (!m_ownCaret || !m_blinkOn || !m_editor->hasFocus())
        return;
    const QRect r = caretRect().translated(-pos());
    if (r.isEmpty())
        return;
    // Qt may also repaint without repaintCaret() having run; noting the rectangle here lets the
    // next call clear what was really painted.
    m_drawn = r;
    // Inverted, as the block caret is, so the character stays readable.
    QPainter painter(this);
    // XOR with white turns a channel value of 32 into 223.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(r, Qt::white);
}

void CaretPainter::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_blink.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_blinkOn = !m_blinkOn;
    repaintCaret();
}

void CaretPainter::focusChanged()
{
    // On losing the focus, the repaint clears the caret, since paintEvent() then draws nothing.
    if (m_ownCaret) {
        restartBlink();
        repaintCaret();
    }
}

} // namespace mf
