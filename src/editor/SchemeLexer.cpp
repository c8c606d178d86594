#include "editor/SchemeLexer.h"

#include <functional>

#include "editor/ColourContrast.h"
#include "editor/ColourResolver.h"
#include "editor/LanguageSet.h"
#include "editor/StandardLanguages.h"

#include <Qsci/qsciscintilla.h>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <cstring>

namespace mf {

namespace {

// Styled bytes are handed to Scintilla in pieces of about this size.
constexpr qsizetype FlushSize = 1 << 20;

long scintillaColour(const QColor &c)
{
    return long(c.red()) | long(c.green()) << 8 | long(c.blue()) << 16;
}

} // namespace

SchemeLexer::SchemeLexer(Scheme scheme, LanguageSet *languages, QObject *parent)
    : QsciLexerCustom(parent),
      m_scheme(scheme),
      m_languages(languages),
      m_cssMarker(MultiScheme::cssMarker()),
      m_javaScriptMarker(MultiScheme::javaScriptMarker())
{
    const MultiScheme &t = languages->tokenizers();
    switch (scheme) {
    case Html:
        m_tokenizer = &t.html();
        m_styleCount = languages->html()->elementCount();
        break;
    case Css:
        m_tokenizer = &t.css();
        m_styleCount = languages->css()->elementCount();
        break;
    case JavaScript:
        m_tokenizer = &t.javaScript();
        m_styleCount = languages->javaScript()->elementCount();
        break;
    case Multi:
        m_tokenizer = &t.composite();
        m_styleCount = MultiScheme::ElementCount;
        break;
    }
    const QPalette palette = QGuiApplication::palette();
    setDefaultColor(palette.color(QPalette::Active, QPalette::Text));
    setDefaultPaper(palette.color(QPalette::Active, QPalette::Base));
    for (Language *language : {languages->html(), languages->css(), languages->javaScript()})
        connect(language, &Language::changed, this, &SchemeLexer::onLanguageChanged);
    refreshStrikeOut();
    m_scan.setInterval(0);
    connect(&m_scan, &QTimer::timeout, this, &SchemeLexer::scanPassedLines);
}

const char *SchemeLexer::language() const
{
    switch (m_scheme) {
    case Css: return "Cascading Style Sheet";
    case JavaScript: return "JavaScript";
    case Html:
    case Multi: break;
    }
    return "HTML";
}

const LanguageElement *SchemeLexer::element(int style) const
{
    if (style < 0 || style >= m_styleCount)
        return nullptr;
    switch (m_scheme) {
    case Html: return &m_languages->html()->element(style);
    case Css: return &m_languages->css()->element(style);
    case JavaScript: return &m_languages->javaScript()->element(style);
    case Multi: break;
    }
    if (style == MultiScheme::CssMarker)
        return &m_cssMarker;
    if (style == MultiScheme::JavaScriptMarker)
        return &m_javaScriptMarker;
    if (style >= MultiScheme::JavaScriptBase)
        return &m_languages->javaScript()->element(style - MultiScheme::JavaScriptBase);
    if (style >= MultiScheme::CssBase)
        return &m_languages->css()->element(style - MultiScheme::CssBase);
    return &m_languages->html()->element(style);
}

QString SchemeLexer::description(int style) const
{
    const LanguageElement *e = element(style);
    if (!e)
        return QString();
    if (m_scheme != Multi || style < MultiScheme::CssBase)
        return e->name;
    const bool css = style < MultiScheme::JavaScriptBase || style == MultiScheme::CssMarker;
    return (css ? QLatin1String("CSS ") : QLatin1String("JavaScript ")) + e->name;
}

const Language *SchemeLexer::languageOf(int style) const
{
    switch (m_scheme) {
    case Html: return m_languages->html();
    case Css: return m_languages->css();
    case JavaScript: return m_languages->javaScript();
    case Multi: break;
    }
    if (style == MultiScheme::CssMarker || style == MultiScheme::JavaScriptMarker)
        return nullptr;
    if (style >= MultiScheme::JavaScriptBase)
        return m_languages->javaScript();
    if (style >= MultiScheme::CssBase)
        return m_languages->css();
    return m_languages->html();
}

namespace {

// The element as built in, before anybody changes its colours; null when
// the language has no such element.
const LanguageElement *builtInElement(const QString &languageName, const QString &elementName)
{
    static const Language *const languages[] = {createHtmlLanguage(), createCssLanguage(), createJavaScriptLanguage()};
    for (const Language *language : languages) {
        if (language->name() != languageName)
            continue;
        const int index = language->indexOf(elementName);
        return index >= 0 ? &language->element(index) : nullptr;
    }
    return nullptr;
}

} // namespace

QColor SchemeLexer::color(int style) const
{
    const LanguageElement *e = element(style);
    if (!e)
        return defaultColor();
    const QColor text = resolveColour(e->foreground, defaultColor(), QGuiApplication::palette());
    // On a dark background the built-in colours (navy tags, maroon CSS) are
    // made light enough to read; colours the user chose stay as chosen.
    // "None" is the editor's text colour: the theme's, or the one the user chose.
    const QColor background = paper(style);
    if (e->foreground.isNone() || !isDarkBackground(background))
        return text;
    return isBuiltIn(style, true) ? readableOn(text, background) : text;
}

bool SchemeLexer::isBuiltIn(int style, bool foreground) const
{
    const LanguageElement *e = element(style);
    const Language *language = languageOf(style);
    if (!e || !language)
        return true; // the region markers have no colour file of their own
    const LanguageElement *original = builtInElement(language->name(), e->name);
    return !original || (foreground ? original->foreground == e->foreground : original->background == e->background);
}

QColor SchemeLexer::paper(int style) const
{
    const LanguageElement *e = element(style);
    if (!e)
        return defaultPaper();
    const QColor paper = resolveColour(e->background, defaultPaper(), QGuiApplication::palette());
    // A built-in light background (the region markers' white) would stand out
    // as a bright box on a dark page: the page's own colour is used instead.
    if (isDarkBackground(defaultPaper()) && !isDarkBackground(paper) && isBuiltIn(style, false))
        return defaultPaper();
    return paper;
}

QFont SchemeLexer::font(int style) const
{
    QFont f = defaultFont();
    // The editor takes style sizes in points; a font sized in pixels would
    // come out with no size at all.
    if (f.pointSizeF() <= 0 && f.pixelSize() > 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        f.setPointSizeF(f.pixelSize() * 72.0 / (dpi > 0 ? dpi : 96.0));
    }
    if (const LanguageElement *e = element(style)) {
        f.setBold(e->style & fsBold);
        f.setItalic(e->style & fsItalic);
        f.setUnderline(e->style & fsUnderline);
    }
    return f;
}

void SchemeLexer::setEditorColours(const QColor &text, const QColor &paper)
{
    setDefaultColor(text);
    setDefaultPaper(paper);
    onLanguageChanged();
}

void SchemeLexer::setEditor(QsciScintilla *editor)
{
    if (QsciScintilla *old = this->editor()) {
        disconnect(old, &QsciScintillaBase::SCN_UPDATEUI, this, nullptr);
        disconnect(old, &QsciScintillaBase::SCN_MODIFIED, this, nullptr);
    }
    stopScan();
    QsciLexerCustom::setEditor(editor);
    if (!editor)
        return;
    connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this] { colourPendingLinesShown(); });
    // An edit above the lines still to be scanned moves them: scan again from the edit.
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this, [this](int position, int type) {
        if (!m_scan.isActive()
            || !(type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE
                         | QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)))
            return;
        const long line = this->editor()->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                        static_cast<unsigned long>(position));
        if (line <= m_scanLine) {
            m_scanLine = line;
            m_scanBeforeDiffers = true;
        }
    });
    // Attaching a highlighter asks for the whole document to be styled; the
    // lines below the screen are styled when they come into view instead, so
    // opening a long document costs no more than its first screen.
    m_justAttached = true;
    editor->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, StrikeOutIndicator, QsciScintillaBase::INDIC_STRIKE);
    editor->SendScintilla(QsciScintillaBase::SCI_INDICSETFLAGS, StrikeOutIndicator,
                          QsciScintillaBase::SC_INDICFLAG_VALUEBEFORE);
    // Strike-outs of another highlighter go; this one draws its own.
    editor->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, StrikeOutIndicator);
    editor->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                          editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

void SchemeLexer::refreshStrikeOut()
{
    m_anyStrike = false;
    for (int s = 0; s < 64; ++s) {
        const LanguageElement *e = element(s);
        m_strike[s] = e && (e->style & fsStrikeOut);
        m_anyStrike = m_anyStrike || m_strike[s];
    }
}

void SchemeLexer::onLanguageChanged()
{
    refreshStrikeOut();
    for (int s = 0; s < m_styleCount; ++s) {
        emit colorChanged(color(s), s);
        emit paperChanged(paper(s), s);
        emit fontChanged(font(s), s);
    }
    QsciScintilla *ed = editor();
    if (!ed || ed->lexer() != this)
        return;
    // Strike-outs and regions (a language may have been switched off) are
    // part of the styling: style again from the top as lines come into view.
    ed->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, StrikeOutIndicator);
    ed->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                      ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL, 0L);
    ed->viewport()->update();
}

void SchemeLexer::flush(long start, const QByteArray &styles, qsizetype length)
{
    if (length <= 0)
        return;
    QsciScintilla *ed = editor();
    ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(length), styles.constData());
    if (!m_anyStrike)
        return;
    ed->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, StrikeOutIndicator);
    ed->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start), long(length));
    for (qsizetype i = 0; i < length;) {
        const int style = static_cast<unsigned char>(styles.at(i));
        qsizetype j = i + 1;
        while (j < length && styles.at(j) == styles.at(i))
            ++j;
        if (style < 64 && m_strike[style]) {
            ed->SendScintilla(QsciScintillaBase::SCI_SETINDICATORVALUE,
                              static_cast<unsigned long>(scintillaColour(color(style))
                                                         | QsciScintillaBase::SC_INDICVALUEBIT));
            ed->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start + i),
                              long(j - i));
        }
        i = j;
    }
}

long SchemeLexer::lastShownLine() const
{
    using B = QsciScintillaBase;
    QsciScintilla *ed = editor();
    const long firstVisible = ed->SendScintilla(B::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = ed->SendScintilla(B::SCI_LINESONSCREEN);
    return ed->SendScintilla(B::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstVisible + onScreen + 1));
}

namespace {

// A line's state with this bit set is known, but its colours are not written
// yet: a long jump leaves the lines it passed that way until they are shown.
// The tokenizers' states use far fewer bits.
constexpr int PendingColours = 1 << 30;
// A line a long jump coloured from a guessed state (the plain text's) before
// the states of the lines above it were known.
constexpr int GuessedStart = 1 << 29;
constexpr int StateFlags = PendingColours | GuessedStart;
constexpr int GuessedState = 0;
// Milliseconds of one slice of the scan a long jump leaves for later.
constexpr int ScanSlice = 8;
// Lines: a request to colour more than this many lines at once colours only
// the last ones and leaves the rest pending.
constexpr long LongJump = 4000;
// Lines: past the asked lines, colouring goes on while the end states change
// (an edit that opens a comment changes every line below it), but no further
// than this. The lines below keep Scintilla's "not styled yet" mark and are
// coloured when they are shown, so such an edit at the top of a big document
// costs no more than at its end.
constexpr long SettleLimit = 1000;

} // namespace

long SchemeLexer::eachLine(long pos, long docLength,
                           const std::function<bool(const char *, long)> &line,
                           const std::function<void(long, long)> &pieceDone) const
{
    using B = QsciScintillaBase;
    QsciScintilla *ed = editor();
    // The text is read a piece at a time and split into lines here, at CR,
    // LF and CR LF as the editor does; a line never straddles two pieces.
    bool done = false;
    const long lineCount = ed->SendScintilla(B::SCI_GETLINECOUNT);
    while (!done && pos < docLength) {
        // A piece starts at a line start and holds at least that whole line:
        // a line longer than a piece is still one line, with one state.
        const long firstLine = ed->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
        const long firstLineEnd = firstLine + 1 < lineCount
                                      ? long(ed->SendScintilla(B::SCI_POSITIONFROMLINE,
                                                               static_cast<unsigned long>(firstLine + 1)))
                                      : docLength;
        const long pieceLength = qMax(qMin<long>(docLength - pos, FlushSize), firstLineEnd - pos);
        const char *text = reinterpret_cast<const char *>(
            ed->SendScintilla(B::SCI_GETRANGEPOINTER, static_cast<unsigned long>(pos), pieceLength));
        const bool lastPiece = pos + pieceLength >= docLength;
        long at = 0;
        while (at < pieceLength) {
            // Look for a CR only before the next LF: searching the rest of the
            // piece for each line would make LF-only text quadratic.
            const void *lf = std::memchr(text + at, '\n', size_t(pieceLength - at));
            const long crLimit = lf ? long(static_cast<const char *>(lf) - text) : pieceLength;
            const void *cr = std::memchr(text + at, '\r', size_t(crLimit - at));
            long lineEnd = pieceLength;
            if (cr && (!lf || cr < lf)) {
                lineEnd = long(static_cast<const char *>(cr) - text) + 1;
                if (lineEnd < pieceLength && text[lineEnd] == '\n')
                    ++lineEnd;
                else if (lineEnd == pieceLength && !lastPiece)
                    lineEnd = -1; // CR at the piece's end: its LF may follow
            } else if (lf) {
                lineEnd = long(static_cast<const char *>(lf) - text) + 1;
            } else if (!lastPiece) {
                lineEnd = -1;
            }
            if (lineEnd < 0) {
                if (at == 0) // cannot happen: the piece holds its first line whole
                    lineEnd = pieceLength;
                else
                    break;
            }
            const long lineStart = at;
            at = lineEnd;
            if (!line(text + lineStart, lineEnd - lineStart)) {
                done = true;
                break;
            }
        }
        if (pieceDone)
            pieceDone(pos, at);
        pos += at;
    }
    return pos;
}

int SchemeLexer::stateBefore(long line) const
{
    if (line <= 0)
        return 0;
    return int(editor()->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1)))
           & ~StateFlags;
}

long SchemeLexer::colourLines(long line, long lastLine, long docLength, bool stopWhenSettled)
{
    using B = QsciScintillaBase;
    QsciScintilla *ed = editor();
    int state = stateBefore(line);
    const long from = ed->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    ed->SendScintilla(B::SCI_STARTSTYLING, static_cast<unsigned long>(from), 0L);
    StyleRuns runs;
    long at = 0; // offset of the current line in the piece
    return eachLine(
        from, docLength,
        [&](const char *text, long length) {
            if (at == 0 && m_styles.size() < FlushSize)
                m_styles.resize(FlushSize);
            if (at + length > m_styles.size())
                m_styles.resize(at + length);
            runs.clear();
            state = m_tokenizer->tokenizeLine(text, int(length), state, runs);
            char *out = m_styles.data() + at;
            for (const StyleRun &run : runs.runs()) {
                std::memset(out, run.element, size_t(run.length));
                out += run.length;
            }
            at += length;
            const int old = int(ed->SendScintilla(B::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
            const int stored = state | (old & GuessedStart);
            if (old != stored)
                ed->SendScintilla(B::SCI_SETLINESTATE, static_cast<unsigned long>(line), long(stored));
            // Past the asked lines, go on only while the end state differs
            // from the one the next line was styled with.
            const bool settled = (old & ~StateFlags) == state;
            if (line >= lastLine && (!stopWhenSettled || settled || line >= lastLine + SettleLimit))
                return false;
            ++line;
            return true;
        },
        [&](long pieceStart, long used) {
            flush(pieceStart, m_styles, used);
            at = 0;
        });
}

void SchemeLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || !m_tokenizer)
        return;
    using B = QsciScintillaBase;
    const long docLength = ed->SendScintilla(B::SCI_GETLENGTH);
    long line = ed->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    long lastLine = ed->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(qMax(start, end - 1)));
    if (m_justAttached) {
        m_justAttached = false;
        lastLine = qMax(line, qMin(lastLine, lastShownLine()));
    }
    if (docLength == 0) {
        ed->SendScintilla(B::SCI_SETLINESTATE, 0UL, 0L);
        return;
    }

    // A long jump (Ctrl+End in a big document): the lines shown are
    // coloured at once, from a few screens above them with the plain text's
    // state, as the page usually is there. The states of the lines passed
    // over are worked out while idle, without writing their colours (which
    // costs Scintilla as much again): they are coloured when they come into
    // view, and the lines coloured from the guess again where it was wrong.
    const long keep = qMax<long>(500, 4 * ed->SendScintilla(B::SCI_LINESONSCREEN));
    if (lastLine - line > LongJump && lastLine - keep > line) {
        const long skipTo = lastLine - keep;
        if (!m_scan.isActive() || line < m_scanLine) {
            m_scanLine = line;
            m_scanBeforeDiffers = true;
        }
        ed->SendScintilla(B::SCI_SETLINESTATE, static_cast<unsigned long>(skipTo - 1), long(GuessedState));
        colourLines(skipTo, lastLine, docLength, true);
        ed->SendScintilla(B::SCI_SETLINESTATE, static_cast<unsigned long>(skipTo),
                          ed->SendScintilla(B::SCI_GETLINESTATE, static_cast<unsigned long>(skipTo)) | GuessedStart);
        ++m_guesses;
        m_guessLine = skipTo;
        m_pendingLines = true;
        m_scan.start();
        return;
    }
    colourLines(line, lastLine, docLength, true);
    colourPendingLinesShown();
}

void SchemeLexer::stopScan()
{
    m_scan.stop();
    m_guesses = 0;
    m_scanLine = 0;
}

void SchemeLexer::scanPassedLines()
{
    QsciScintilla *ed = editor();
    if (!ed || ed->lexer() != this || !m_tokenizer) {
        stopScan();
        return;
    }
    scan(ed->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), true);
    colourPendingLinesShown();
}

void SchemeLexer::scan(long untilLine, bool timed)
{
    QsciScintilla *ed = editor();
    using B = QsciScintillaBase;
    QElapsedTimer slice;
    slice.start();
    const long docLength = ed->SendScintilla(B::SCI_GETLENGTH);
    const long lineCount = ed->SendScintilla(B::SCI_GETLINECOUNT);
    const long styledLine = ed->SendScintilla(B::SCI_LINEFROMPOSITION,
                                              static_cast<unsigned long>(ed->SendScintilla(B::SCI_GETENDSTYLED)));
    long line = m_scanLine;
    if (line >= lineCount) { // the lines below were deleted meanwhile
        stopScan();
        return;
    }
    int state = stateBefore(line);
    bool done = false;
    StyleRuns runs;
    runs.setDiscarding(true);
    eachLine(
        ed->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)), docLength,
        [&](const char *text, long length) {
            int old = int(ed->SendScintilla(B::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
            if (old & GuessedStart) {
                // Coloured from the guess: right if the line before really ends so.
                old &= ~GuessedStart;
                ed->SendScintilla(B::SCI_SETLINESTATE, static_cast<unsigned long>(line), long(old));
                --m_guesses;
                m_scanBeforeDiffers = state != GuessedState;
            }
            // Below every guess, once a line starts as it was coloured, so
            // do all after it; nor are the lines Scintilla has not asked for
            // yet of any concern.
            if (m_guesses <= 0 && (!m_scanBeforeDiffers || line >= styledLine)) {
                done = true;
                return false;
            }
            runs.clear();
            state = m_tokenizer->tokenizeLine(text, int(length), state, runs);
            ed->SendScintilla(B::SCI_SETLINESTATE, static_cast<unsigned long>(line), long(state | PendingColours));
            m_scanBeforeDiffers = m_guesses > 0 || (old & ~StateFlags) != state;
            ++line;
            return line < untilLine && (!timed || (line & 255) != 0 || slice.elapsed() < ScanSlice);
        },
        {});
    m_scanLine = line;
    if (done || line >= lineCount)
        stopScan();
}

void SchemeLexer::colourPendingLinesShown()
{
    if (!m_pendingLines || m_colouringPending)
        return;
    QsciScintilla *ed = editor();
    if (!ed || ed->lexer() != this || !m_tokenizer)
        return;
    using B = QsciScintillaBase;
    m_colouringPending = true;
    const long docLength = ed->SendScintilla(B::SCI_GETLENGTH);
    const long endStyled = ed->SendScintilla(B::SCI_GETENDSTYLED);
    const long first = ed->SendScintilla(B::SCI_DOCLINEFROMVISIBLE,
                                         static_cast<unsigned long>(ed->SendScintilla(B::SCI_GETFIRSTVISIBLELINE)));
    const long last = qMin(lastShownLine(), ed->SendScintilla(B::SCI_LINEFROMPOSITION,
                                                                static_cast<unsigned long>(endStyled)));
    // Lines shown before the scan came to them (the scroll bar dragged up
    // right after Ctrl+End): their states are needed now.
    if (m_scan.isActive() && m_scanLine <= last && first < m_guessLine)
        scan(last + 1, false);
    bool coloured = false;
    for (long line = first; line <= last; ++line) {
        const int state = int(ed->SendScintilla(B::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
        if (!(state & PendingColours))
            continue;
        long runEnd = line;
        while (runEnd < last
               && (ed->SendScintilla(B::SCI_GETLINESTATE, static_cast<unsigned long>(runEnd + 1)) & PendingColours))
            ++runEnd;
        colourLines(line, runEnd, docLength, false);
        coloured = true;
        line = runEnd;
    }
    if (coloured) {
        // Colouring lines below the watermark moved it back: put it where it was.
        ed->SendScintilla(B::SCI_STARTSTYLING, static_cast<unsigned long>(endStyled), 0L);
        ed->viewport()->update();
    }
    m_colouringPending = false;
}

} // namespace mf
