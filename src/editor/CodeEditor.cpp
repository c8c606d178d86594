#include "editor/CodeEditor.h"

#include "common/Error.h"
#include "editor/AccessibleTextEvents.h"
#include "editor/CaretPainter.h"
#include "editor/EditorAccessible.h"
#include "editor/EditorBookmarks.h"
#include "editor/EditorKeyDispatcher.h"
#include "editor/EditorSwitches.h"
#include "editor/GutterNumbering.h"
#include "editor/ScintillaExtensions.h"
#include "editor/TextLoad.h"
#include "editor/TextReplacement.h"

#include <Qsci/qscidocument.h>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <optional>

namespace mf {

namespace {

// The modification events the editor asks Scintilla for while editing.
constexpr int EditEventMask =
    QsciScintillaBase::SC_MODEVENTMASKALL
    & ~(QsciScintillaBase::SC_MOD_CHANGESTYLE | QsciScintillaBase::SC_MOD_CHANGELINESTATE
        | QsciScintillaBase::SC_MOD_CHANGEINDICATOR | QsciScintillaBase::SC_MOD_INSERTTEXT
        | QsciScintillaBase::SC_MOD_DELETETEXT | QsciScintillaBase::SC_PERFORMED_USER
        | QsciScintillaBase::SC_PERFORMED_UNDO | QsciScintillaBase::SC_PERFORMED_REDO
        | QsciScintillaBase::SC_MULTISTEPUNDOREDO | QsciScintillaBase::SC_LASTSTEPINUNDOREDO
        | QsciScintillaBase::SC_MULTILINEUNDOREDO | QsciScintillaBase::SC_STARTACTION);

// QScintilla's own accessibility object turns every caret move and every
// insertion into a character count from the start of the document, which
// makes jumping to the end of a 100 MB document or replacing its text take
// seconds. Ours answers from the lines concerned.
QAccessibleInterface *editorAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("mf::CodeEditor") && object && object->isWidgetType())
        return new EditorAccessible(static_cast<CodeEditor *>(object));
    return nullptr;
}

// The settings Scintilla keeps with a document rather than with the editor.
struct DocumentSettings
{
    int tabWidth;
    int indent;
    bool useTabs;
    bool tabIndents;
    bool backspaceUnindents;

    static DocumentSettings of(const QsciScintilla &e)
    {
        return {e.tabWidth(), e.indentationWidth(), e.indentationsUseTabs(), e.tabIndents(), e.backspaceUnindents()};
    }
    void applyTo(QsciScintilla &e) const
    {
        e.setTabWidth(tabWidth);
        e.setIndentationWidth(indent);
        e.setIndentationsUseTabs(useTabs);
        e.setTabIndents(tabIndents);
        e.setBackspaceUnindents(backspaceUnindents);
    }
};

// Bytes to reserve for a document of `size` bytes. Scintilla keeps the text
// and its styles in two gap buffers; one loaded to the exact size has no gap
// left, so the first edit after the load reallocated both (a copy of the
// whole document twice, into fresh memory). A gap only has to hold what is
// typed before it moves, so at most a few MiB are left: a sixth of the text,
// what Scintilla grows by, raised the peak memory of a load by a third of the
// file. A small page gets room the size of itself: moving its gap costs
// nothing, and writing 4 MiB of room for it was a thirtieth of the start.
constexpr qint64 MostRoomForEdits = 4 << 20;
constexpr qint64 LeastRoomForEdits = 64 << 10;

qint64 roomForEdits(qint64 size)
{
    return qBound(LeastRoomForEdits, size, MostRoomForEdits);
}

qint64 allocationFor(qint64 size)
{
    return qMax<qint64>(size, 0) + roomForEdits(size);
}

} // namespace

CodeEditor::CodeEditor(QWidget *parent) : QsciScintilla(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(editorAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setUtf8(true);
    setEolMode(EolUnix);
    // The lexer sets a style and a line state for every line it colours;
    // nothing listens for those changes, and announcing each one through a
    // signal costs more than the colouring on big documents.
    //
    // Nor does the editor ask for the notifications that follow an insertion
    // or a deletion: for each of them QScintilla counts the characters from
    // the start of the document up to the change, whether anybody listens or
    // not (0.1-1 s per key at the end of 100 MB). The notifications that come
    // just before a change are asked for instead, and textChanged() follows
    // the change (see noteChangeComing).
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(EditEventMask));
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type) {
                if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))
                    noteChangeComing();
            });
    // No annotations are shown. With annotations on (QScintilla's default)
    // and word wrap on, Scintilla lays out every line an insertion brings, at
    // once: loading or replacing a 100 MB page with word wrap on took a
    // minute. Off, the lines are wrapped when shown and the rest while idle.
    SendScintilla(SCI_ANNOTATIONSETVISIBLE, static_cast<unsigned long>(ANNOTATION_HIDDEN));
    // Scintilla's own undo grouping; the tidy run adds one undo step of its own.
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    connect(this, &QsciScintilla::modificationChanged, this, [this] { onSavePointChange(); });
    connect(this, &QsciScintilla::linesChanged, this, &CodeEditor::updateLineNumberMargin);
    connect(this, &QsciScintillaBase::SCN_ZOOM, this, &CodeEditor::updateLineNumberMargin);

    m_caret = new CaretPainter(this);
    m_bookmarks = std::make_unique<EditorBookmarks>(*this);
    m_switches = std::make_unique<EditorSwitches>(*this);
    m_gutterNumbering = std::make_unique<GutterNumbering>(*this);
    m_keys = std::make_unique<EditorKeyDispatcher>(*this);
    m_accessibleEvents = std::make_unique<AccessibleTextEvents>(*this);
    followPalette();
}

void CodeEditor::followPalette()
{
    // The caret in the text's colour: Scintilla's black caret is lost on a
    // dark page; so are black line numbers on a dark gutter.
    setCaretForegroundColor(palette().color(QPalette::Text));
    setMarginsForegroundColor(palette().color(QPalette::ButtonText));
}

CodeEditor::~CodeEditor() = default;

void CodeEditor::setInputLocked(bool locked)
{
    m_inputLocked = locked;
    // A first key held before the lock does not pair with a key after it.
    m_keys->reset();
}

void CodeEditor::showLineNumbers(int minimumWidth)
{
    m_lineNumbers = true;
    m_lineNumberMinimum = minimumWidth;
    m_lineNumberWidth = -1;
    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    updateLineNumberMargin();
}

void CodeEditor::hideLineNumbers(int width)
{
    m_lineNumbers = false;
    m_lineNumberWidth = -1;
    setMarginLineNumbers(0, false);
    setMarginWidth(0, width);
}

QString CodeEditor::widestLineNumber() const
{
    return QString(QString::number(qMax(1, lineCount())).size(), QLatin1Char('9'));
}

void CodeEditor::updateLineNumberMargin()
{
    if (!m_lineNumbers)
        return;
    const QByteArray sample = widestLineNumber().toLatin1();
    // Scintilla keeps 3 pixels clear right of the number; as much again left of it.
    const int padding = 6;
    const int width = qMax(m_lineNumberMinimum,
                           int(SendScintilla(SCI_TEXTWIDTH, STYLE_LINENUMBER, sample.constData())) + padding);
    if (width != m_lineNumberWidth) {
        m_lineNumberWidth = width;
        setMarginWidth(0, width);
    }
}

void CodeEditor::setMarginsFont(const QFont &font)
{
    m_marginsFont = font;
    // Scintilla takes font sizes in points: a font sized in pixels would come
    // out at no size at all, its numbers tiny.
    if (m_marginsFont.pointSizeF() <= 0 && m_marginsFont.pixelSize() > 0)
        m_marginsFont.setPointSizeF(m_marginsFont.pixelSize() * 72.0 / qMax(1, logicalDpiY()));
    m_marginsFontSet = true;
    QsciScintilla::setMarginsFont(m_marginsFont);
    m_lineNumberWidth = -1;
    updateLineNumberMargin();
}

void CodeEditor::setLexer(QsciLexer *lex)
{
    QsciScintilla::setLexer(lex);
    // A lexer brings its own styles, the line numbers' among them (the one
    // that goes resets them all to Scintilla's): the gutter's are given again.
    if (m_marginsFontSet)
        QsciScintilla::setMarginsFont(m_marginsFont);
    if (m_marginsBackground)
        QsciScintilla::setMarginsBackgroundColor(*m_marginsBackground);
    followPalette();
    m_lineNumberWidth = -1;
    updateLineNumberMargin();
}

void CodeEditor::setWrapMode(WrapMode mode)
{
    QsciScintilla::setWrapMode(mode);
    if (mode != WrapNone)
        SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    emit wrapChanged(mode != WrapNone);
}

void CodeEditor::noteChangeComing()
{
    if (m_changeComing)
        return;
    m_changeComing = true;
    m_linesBeforeChange = lineCount();
    // The change is made once this notification returns: announce it when
    // the current event is done (at once for keys, see keyPressEvent).
    QMetaObject::invokeMethod(this, &CodeEditor::announceChange, Qt::QueuedConnection);
}

void CodeEditor::announceChange()
{
    if (!m_changeComing)
        return;
    m_changeComing = false;
    emit textChanged();
    if (lineCount() != m_linesBeforeChange)
        emit linesChanged();
}

void CodeEditor::beginBulkLoad()
{
    m_savedEventMask = int(SendScintilla(SCI_GETMODEVENTMASK));
    SendScintilla(SCI_SETMODEVENTMASK, 0);
}

void CodeEditor::endBulkLoad()
{
    SendScintilla(SCI_SETMODEVENTMASK, m_savedEventMask);
}

void CodeEditor::appendBytes(const char *data, qsizetype size)
{
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(size), data);
}

void CodeEditor::applyLoadInfo(const TextFileInfo &info)
{
    setUtf8(info.utf8);
    setLineBreak(info.lineBreak);
    updateLineNumberMargin(); // no line count signal during a bulk load
    SendScintilla(SCI_GOTOPOS, 0);
    SendScintilla(SCI_SETFIRSTVISIBLELINE, 0);
    SendScintilla(SCI_SETXOFFSET, 0);
}

void CodeEditor::setLineBreak(LineBreak style)
{
    m_lineBreak = style;
    setEolMode(style == LineBreak::CR ? EolMac : style == LineBreak::LF ? EolUnix : EolWindows);
}

TextFileInfo CodeEditor::loadFile(const QString &path)
{
    return loadFile(path, lexer());
}

TextFileInfo CodeEditor::loadFile(const QString &path, QsciLexer *lex)
{
    std::optional<TextLoad> load;
    try {
        load.emplace(*this, path, lex);
    } catch (...) {
        setLexer(lex);
        throw;
    }
    load->finishNow();
    if (load->end() == TextLoad::End::Failed) {
        if (lex)
            setLexer(lex);
        throw Error(load->failure());
    }
    setDocumentModified(false);
    return load->info();
}

QsciDocument CodeEditor::showNewDocument(QsciLexer *lex)
{
    QsciDocument previous = document();
    // Tab width and indentation belong to Scintilla's document: the new one takes the editor's.
    const DocumentSettings settings = DocumentSettings::of(*this);
    setDocument(QsciDocument());
    settings.applyTo(*this);
    setUtf8(true);
    // Attach the lexer while the new document is still empty: attaching it
    // to a loaded document resets the style of every byte.
    if (lex)
        setLexer(lex);
    return previous;
}

void CodeEditor::touchRoom()
{
    SendScintilla(sci::TouchGap, 0ul, static_cast<long>(MostRoomForEdits));
}

TextFileInfo CodeEditor::replaceTextFromFile(const QString &path)
{
    TextReplacement replacement(*this, path);
    replacement.finishNow();
    if (replacement.end() == TextReplacement::End::Failed)
        throw Error(replacement.failure());
    return replacement.info();
}

void CodeEditor::reserveRoomFor(qint64 size, bool untouched)
{
    const auto bytes = static_cast<unsigned long>(allocationFor(size));
    if (!untouched || SendScintilla(sci::AllocateUntouched, bytes) != 1)
        SendScintilla(SCI_ALLOCATE, bytes);
}

void CodeEditor::saveTo(const QString &path) const
{
    TextFile::write(path, characterPointer(), textLength(), m_lineBreak);
}

void CodeEditor::saveCopyTo(const QString &path, const QString &modeFrom) const
{
    TextFile::writeCopy(path, characterPointer(), textLength(), m_lineBreak, modeFrom);
}

bool CodeEditor::isTextEmpty() const
{
    return textLength() == 0;
}

qint64 CodeEditor::textLength() const
{
    return SendScintilla(SCI_GETLENGTH);
}

const char *CodeEditor::characterPointer() const
{
    return reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
}

QByteArray CodeEditor::textSnapshot() const
{
    const qint64 length = textLength();
    const qint64 gap = std::clamp<qint64>(SendScintilla(SCI_GETGAPPOSITION), 0, length);
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    // A range that ends at the gap, or starts there, is read where it lies.
    const auto copy = [&](qint64 from, qint64 size) {
        if (size <= 0)
            return;
        const auto *piece = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), long(size)));
        std::memcpy(bytes.data() + from, piece, size_t(size));
    };
    copy(0, gap);
    copy(gap, length - gap);
    return bytes;
}

bool CodeEditor::isDocumentModified() const
{
    return m_forcedModified || isModified();
}

void CodeEditor::setDocumentModified(bool modified)
{
    if (modified) {
        m_forcedModified = true;
    } else {
        m_forcedModified = false;
        setModified(false);
    }
    onSavePointChange();
}

void CodeEditor::onSavePointChange()
{
    const bool now = isDocumentModified();
    if (now != m_lastModified) {
        m_lastModified = now;
        emit documentModifiedChanged(now);
    }
}

void CodeEditor::setActiveLineColor(const QColor &color)
{
    m_activeLineColor = color;
    if (color.isValid()) {
        setCaretLineBackgroundColor(color);
        setCaretLineVisible(true);
    } else {
        setCaretLineVisible(false);
    }
}

int CodeEditor::caretLine() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))) + 1;
}

int CodeEditor::caretColumn() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    return int(SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(pos))) + 1;
}

int CodeEditor::topLine() const
{
    return int(SendScintilla(SCI_GETFIRSTVISIBLELINE)) + 1;
}

void CodeEditor::setTopLine(int line)
{
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(qMax(line, 1) - 1));
}

int CodeEditor::lineCount() const
{
    return int(SendScintilla(SCI_GETLINECOUNT));
}

void CodeEditor::moveCaretToLine(int line)
{
    const int target = qBound(1, line, lineCount()) - 1;
    const long column = SendScintilla(SCI_GETCOLUMN, static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS)));
    const long pos = SendScintilla(SCI_FINDCOLUMN, static_cast<unsigned long>(target), column);
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
}

namespace {

QStringList localFiles(const QMimeData *mime)
{
    QStringList files;
    if (mime && mime->hasUrls()) {
        for (const QUrl &url : mime->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    }
    return files;
}

} // namespace

bool CodeEditor::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Locked, the editor claims no key: the window's shortcuts still work.
        if (m_inputLocked) {
            event->ignore();
            return true;
        }
        // The second key of a sequence begun here is the editor's, even a window's key.
        if (m_keys && m_keys->claimsShortcut(*key)) {
            event->accept();
            return true;
        }
        if (m_reservedKeys.contains(QKeySequence(key->keyCombination()))) {
            event->ignore();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        if (m_inputLocked) {
            event->accept();
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (m_keys) // not while the editor is being built
            m_keys->reset();
        break;
    default:
        break;
    }
    const bool handled = QsciScintilla::event(event);
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && m_caret)
        m_caret->focusChanged();
    return handled;
}

bool CodeEditor::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (m_inputLocked) {
            event->accept();
            return true;
        }
        break;
    case QEvent::Wheel:
        // Scrolling leaves the document alone; zooming does not.
        if (m_inputLocked && (static_cast<QWheelEvent *>(event)->modifiers() & Qt::ControlModifier)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (m_inputLocked || m_switches->refusesDrop(*static_cast<QDropEvent *>(event))) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::ToolTip:
        if (m_toolTipSource) {
            auto *help = static_cast<QHelpEvent *>(event);
            if (const std::optional<QString> text = m_toolTipSource(help->pos())) {
                if (text->isEmpty())
                    QToolTip::hideText();
                else
                    QToolTip::showText(help->globalPos(), *text, viewport());
                return true;
            }
        }
        break;
    default:
        break;
    }
    const bool handled = QsciScintilla::viewportEvent(event);
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && m_caret)
        m_caret->followViewport();
    return handled;
}

void CodeEditor::setMarginsBackgroundColor(const QColor &colour)
{
    const bool changed = marginsBackgroundColor() != colour;
    m_marginsBackground = colour;
    QsciScintilla::setMarginsBackgroundColor(colour);
    if (changed)
        emit lookChanged();
}

QColor CodeEditor::marginsBackgroundColor() const
{
    // Scintilla keeps colours as 0xBBGGRR.
    const long bgr = const_cast<CodeEditor *>(this)->SendScintilla(SCI_STYLEGETBACK, STYLE_LINENUMBER);
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

void CodeEditor::changeEvent(QEvent *event)
{
    QsciScintilla::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        followPalette();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        emit lookChanged();
}

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    // The lock and the window's shortcuts were seen to in event().
    emit keyPressed(event->key(), event->modifiers());
    if (!m_keys->keyPress(event))
        QsciScintilla::keyPressEvent(event); // typed text
    announceChange();
    emit userActed();
}

bool CodeEditor::focusNextPrevChild(bool next)
{
    // Scintilla keeps Tab for itself; without WantTabs it moves the focus.
    return m_wantTabs ? QsciScintilla::focusNextPrevChild(next) : QWidget::focusNextPrevChild(next);
}

void CodeEditor::mousePressEvent(QMouseEvent *event)
{
    if (!m_switches->mousePress(*event))
        QsciScintilla::mousePressEvent(event);
    emit userActed();
}

void CodeEditor::mouseReleaseEvent(QMouseEvent *event)
{
    QsciScintilla::mouseReleaseEvent(event);
    announceChange();
    emit userActed();
}

void CodeEditor::dragEnterEvent(QDragEnterEvent *event)
{
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QsciScintilla::dragEnterEvent(event);
}

void CodeEditor::dragMoveEvent(QDragMoveEvent *event)
{
    if (!localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QsciScintilla::dragMoveEvent(event);
}

void CodeEditor::dropEvent(QDropEvent *event)
{
    const QStringList files = localFiles(event->mimeData());
    if (files.isEmpty()) {
        QsciScintilla::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(files);
}

} // namespace mf
