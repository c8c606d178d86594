#pragma once
#include "editor/LineBreak.h"
#include "editor/TextFile.h"

#include <Qsci/qscidocument.h>
#include <Qsci/qsciscintilla.h>

#include <functional>
#include <memory>
#include <optional>

namespace mf {

class AccessibleTextEvents;
class CaretPainter;
class EditorBookmarks;
class EditorKeyDispatcher;
class EditorSwitches;
class GutterNumbering;

// The editor control: holds the document's bytes unconverted (UTF-8 when the
// file was valid UTF-8, otherwise one character per byte) and writes them back
// with the line-break style found at load.
//
// It owns its input. Every key for the editor passes one place, in a fixed
// order: the input lock, then the window's handler (keyPressed), then the
// key bindings, then typing. Mouse, wheel and drop events on the text pass
// the lock, then the behaviour switches, then Scintilla.
class CodeEditor : public QsciScintilla
{
    Q_OBJECT
public:
    explicit CodeEditor(QWidget *parent = nullptr);
    ~CodeEditor() override;

    // Locked, no key, click, zoom or drop reaches the document (caret,
    // selection and text stay as they are); the window's shortcuts still
    // work. Used while a tidy run owns the text.
    void setInputLocked(bool locked);
    bool isInputLocked() const { return m_inputLocked; }

    // The editor's own behaviour, built with it.
    EditorKeyDispatcher &keys() { return *m_keys; }
    EditorSwitches &switches() { return *m_switches; }
    EditorBookmarks &bookmarks() { return *m_bookmarks; }
    GutterNumbering &gutterNumbering() { return *m_gutterNumbering; }
    CaretPainter &caretPainter() { return *m_caret; }

    // What a tooltip over the text area at `pos` (viewport coordinates)
    // shows: nothing (std::nullopt) leaves it to the editor; an empty text
    // hides any tooltip.
    using ToolTipSource = std::function<std::optional<QString>(const QPoint &pos)>;
    void setToolTipSource(ToolTipSource source) { m_toolTipSource = std::move(source); }

    // Replaces the whole text with the file's: histories emptied, caret at 1,1.
    // On failure the previous text stays and mf::Error is thrown.
    TextFileInfo loadFile(const QString &path);
    // The same with `lexer` as the highlighter, which is in place afterwards
    // also when the load fails. It is attached to the new document while that
    // is still empty, so the old text is never restyled for nothing.
    TextFileInfo loadFile(const QString &path, QsciLexer *lexer);
    // Replaces the text with the file's as one undoable step; otherwise as
    // loadFile. TextReplacement does the same in slices between events.
    TextFileInfo replaceTextFromFile(const QString &path);
    // Writes the text to path with the noted line-break style.
    void saveTo(const QString &path) const;
    // Writes the text to a working copy (the preview): whatever `path` is, a
    // link included, is replaced by a new file, given the permission bits of
    // `modeFrom` when that names a file.
    void saveCopyTo(const QString &path, const QString &modeFrom) const;

    LineBreak lineBreak() const { return m_lineBreak; }
    void setLineBreak(LineBreak style);

    // The editor counts as empty when it holds no line or one empty line.
    bool isTextEmpty() const;
    qint64 textLength() const;
    // The raw bytes (no copy; valid until the next change).
    const char *characterPointer() const;
    // A copy of the bytes, taken from both sides of Scintilla's gap where they
    // lie: the gap stays where the typing is (characterPointer moves it to the
    // end, shifting everything after the caret on every call).
    QByteArray textSnapshot() const;

    // The flag "changed since the last load or save"; true can also be set by hand.
    bool isDocumentModified() const;
    void setDocumentModified(bool modified);

    // The caret line's background; an invalid colour means no marking.
    void setActiveLineColor(const QColor &color);
    QColor activeLineColor() const { return m_activeLineColor; }

    // Lines and columns counted from 1; the column counts tabs expanded.
    int caretLine() const;
    int caretColumn() const;
    int topLine() const;
    void setTopLine(int line);
    // Caret to the line (clamped to the last line), keeping its column where possible.
    void moveCaretToLine(int line);
    int lineCount() const;

    // Line numbers in margin 0. The margin is always wide enough for the
    // largest line number in the margin's font, and never narrower than
    // minimumWidth; it follows loads, edits, font changes and zoom.
    void showLineNumbers(int minimumWidth);
    // Margin 0 without numbers, `width` wide (0 hides it).
    void hideLineNumbers(int width);
    bool lineNumbersShown() const { return m_lineNumbers; }
    int lineNumberMinimum() const { return m_lineNumberMinimum; }
    // Sets the width of the line-number margin for the present line count.
    void updateLineNumberMargin();
    // The widest number the margin has to show (all nines, as many digits as
    // the largest line number has).
    QString widestLineNumber() const;

    void setLexer(QsciLexer *lexer = nullptr) override;
    // Word wrap keeps the layouts of the lines on screen only: QScintilla
    // keeps one per line of the document, about 800 bytes per line of a
    // page (twelve times a big page's size).
    void setWrapMode(WrapMode mode) override;
    // The gutter's colour; lookChanged() tells it.
    void setMarginsBackgroundColor(const QColor &colour) override;
    QColor marginsBackgroundColor() const;
    void setMarginsFont(const QFont &font) override;
    // False (the default): Tab and Shift+Tab move the focus to the next and
    // previous control instead of going into the text.
    void setWantTabs(bool want) { m_wantTabs = want; }
    bool wantTabs() const { return m_wantTabs; }

    // Keys that belong to the window's commands: the editor lets them through
    // to the window's shortcuts instead of handling them itself.
    void setReservedKeys(const QList<QKeySequence> &keys) { m_reservedKeys = keys; }

signals:
    void documentModifiedChanged(bool modified);
    // Files dropped from a file manager, in the order the system gave them.
    void filesDropped(const QStringList &paths);
    // A key or mouse action may have moved the caret or changed the text.
    void userActed();
    // The wrap mode was set (on: any mode but WrapNone).
    void wrapChanged(bool on);
    // A key reached the editor (not locked, not a window's shortcut), before
    // the key bindings act on it.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The widget's font or palette, or the gutter's colour, changed (the
    // highlighters paint with the font, and with the palette's text colour
    // what has no colour of its own; the message markers stand out from the
    // gutter).
    void lookChanged();
    // loadFile put a file's text in (the editor sends no textChanged for it).
    void textLoaded();

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TextReplacement;
    friend class TextLoad;
    void beginBulkLoad();
    void endBulkLoad();
    void applyLoadInfo(const TextFileInfo &info);
    void appendBytes(const char *data, qsizetype size);
    // Room for a text of `size` bytes and the first edits after it. Untouched:
    // its memory is written as the text comes (then TouchGap; see ScintillaExtensions.h).
    void reserveRoomFor(qint64 size, bool untouched = false);
    // A new, empty document in place of the present one, which is returned;
    // it takes the editor's tab and indentation settings, UTF-8 and `lexer`.
    QsciDocument showNewDocument(QsciLexer *lexer);
    // Writes the room left for edits after a load (see reserveRoomFor).
    void touchRoom();
    void onSavePointChange();
    void followPalette();
    // A change is about to be made: textChanged() (and linesChanged() when
    // the line count moved) follow it, once.
    void noteChangeComing();
    void announceChange();

    LineBreak m_lineBreak = LineBreak::LF; // a new document's
    bool m_lineNumbers = false;
    int m_lineNumberMinimum = 0;
    int m_lineNumberWidth = -1;
    QFont m_marginsFont;
    bool m_marginsFontSet = false;
    std::optional<QColor> m_marginsBackground; // as set, given again after a new highlighter
    bool m_forcedModified = false;
    bool m_lastModified = false;
    QColor m_activeLineColor;
    int m_savedEventMask = 0;
    bool m_changeComing = false;
    int m_linesBeforeChange = 0;
    QList<QKeySequence> m_reservedKeys;
    bool m_wantTabs = false;
    bool m_inputLocked = false;
    ToolTipSource m_toolTipSource;
    CaretPainter *m_caret = nullptr; // a child widget
    std::unique_ptr<EditorBookmarks> m_bookmarks;
    std::unique_ptr<EditorSwitches> m_switches;
    std::unique_ptr<GutterNumbering> m_gutterNumbering;
    std::unique_ptr<EditorKeyDispatcher> m_keys;
    std::unique_ptr<AccessibleTextEvents> m_accessibleEvents;
};

} // namespace mf
