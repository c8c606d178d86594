#pragma once
#include "editor/LanguageElement.h"

#include <Qsci/qscilexercustom.h>
#include <QByteArray>
#include <QColor>
#include <QTimer>

#include <functional>

namespace mf {

class Language;
class LanguageSet;
class Tokenizer;

// A highlighter of the editor: one of the three languages, or HTML with its
// embedded style and script regions (Multi). It styles the lines Scintilla
// asks for with the language tokenizers, keeps each line's end state as the
// line state, and goes on past the asked range only while a line's end state
// changed. Colours come from the shared language objects, so a change to a
// language shows at once in every highlighter that uses it.
class SchemeLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    enum Scheme { Html, Css, JavaScript, Multi };

    // The indicator that draws strike-out, which Scintilla styles lack.
    static constexpr int StrikeOutIndicator = 20;

    SchemeLexer(Scheme scheme, LanguageSet *languages, QObject *parent = nullptr);

    Scheme scheme() const { return m_scheme; }
    // The languages this highlighter paints with (shared by all four).
    LanguageSet *languageSet() const { return m_languages; }
    const char *language() const override;
    QString description(int style) const override;
    QColor color(int style) const override;
    QColor paper(int style) const override;
    QFont font(int style) const override;
    void setEditor(QsciScintilla *editor) override;
    void styleText(int start, int end) override;

    // The editor's own text and background colours, used for "none".
    void setEditorColours(const QColor &text, const QColor &paper);
    int styleCount() const { return m_styleCount; }
    // The element a style paints with, or nullptr.
    const LanguageElement *element(int style) const;
    // The language a style belongs to; none for the region markers.
    const Language *languageOf(int style) const;
    // Whether the style's foreground (or background) is still the built-in one.
    bool isBuiltIn(int style, bool foreground) const;

private:
    void onLanguageChanged();
    void refreshStrikeOut();
    void flush(long start, const QByteArray &styles, qsizetype length);
    long lastShownLine() const;
    // Splits the text from pos into lines and hands each to line() until it
    // returns false; pieceDone(start, used) follows each piece read. Returns
    // the position after the last line handed on.
    long eachLine(long pos, long docLength, const std::function<bool(const char *, long)> &line,
                  const std::function<void(long, long)> &pieceDone) const;
    int stateBefore(long line) const;
    // Colours lines from line to lastLine (and on while their end states
    // change, when stopWhenSettled).
    long colourLines(long line, long lastLine, long docLength, bool stopWhenSettled);
    // Colours the lines on screen that a long jump left pending.
    void colourPendingLinesShown();
    // One slice of the work a long jump left for later: the states of the
    // lines it passed, and the colours of those that came out otherwise.
    void scanPassedLines();
    // Scans on to the line (no further than the slice when timed).
    void scan(long untilLine, bool timed);
    void stopScan();

    Scheme m_scheme;
    LanguageSet *m_languages;
    const Tokenizer *m_tokenizer = nullptr;
    int m_styleCount = 0;
    LanguageElement m_cssMarker;
    LanguageElement m_javaScriptMarker;
    bool m_strike[64] = {};
    bool m_anyStrike = false;
    QByteArray m_styles; // styling buffer, kept between calls
    bool m_justAttached = false;
    bool m_pendingLines = false;     // some lines may wait for their colours
    bool m_colouringPending = false;
    // After a long jump: the first line whose state is not known yet, how
    // many guessed starts lie below it, and whether the line before the
    // scanned one ended otherwise than its next line was coloured from.
    QTimer m_scan;
    long m_scanLine = 0;
    long m_guessLine = 0; // where the last guess started, as far as the line numbers go
    int m_guesses = 0;
    bool m_scanBeforeDiffers = true;
};

} // namespace mf
