#pragma once
#include "editor/EditorCommands.h"
#include "editor/Colour.h"
#include "editor/LanguageElement.h" // FontStyleBit

#include <QList>
#include <QString>
#include <array>

namespace mf {

// Font pitch, in stored order.
enum class FontPitch { fpDefault, fpVariable, fpFixed };
// Gutter border, in stored order.
enum class GutterBorderStyle { gbsNone, gbsMiddle, gbsRight };
// Caret shapes, in stored order (also the order of the options dialog's lists).
enum class CaretType { ctVerticalLine, ctHorizontalLine, ctHalfBlock, ctBlock };

// Font styles are FontStyleBit values, the same bits as the language files' styles.

// A font as the editor stores it. `height` is the font's height in pixels; a
// negative height is the character height (the usual case). The size in points
// follows from it and the screen's pixels per inch.
struct EditorFont
{
    int charset = 1; // DEFAULT_CHARSET
    Colour color = Colour::system(8); // clWindowText
    int height = -13;
    QString name = QStringLiteral("Courier New");
    FontPitch pitch = FontPitch::fpDefault;
    int style = 0; // FontStyleBit values

    // Points for the height at pixelsPerInch, and the other way round,
    // rounding halves away from zero.
    int size(int pixelsPerInch) const;
    void setSize(int points, int pixelsPerInch);

    friend bool operator==(const EditorFont &, const EditorFont &) = default;
};

struct EditorGutter
{
    bool autoSize = false;
    GutterBorderStyle borderStyle = GutterBorderStyle::gbsMiddle;
    Colour color = Colour::system(15);       // clBtnFace
    Colour borderColor = Colour::system(5);  // clWindow
    int cursor = 0;                          // crDefault
    int digitCount = 4;
    EditorFont font{.height = -11};
    bool leadingZeros = false;
    int leftOffset = 3;
    int rightOffset = 2;
    bool showLineNumbers = true;
    bool useFontStyle = true;
    bool visible = true;
    int width = 20;
    bool zeroStart = false;
    int lineNumberStart = 1;
    bool gradient = false;
    Colour gradientStartColor = Colour::system(5); // clWindow
    Colour gradientEndColor = Colour::system(15);  // clBtnFace
    int gradientSteps = 48;

    friend bool operator==(const EditorGutter &, const EditorGutter &) = default;
};

struct BookmarkOptions
{
    bool drawBookmarksFirst = true;
    bool enableKeys = true;
    bool glyphsVisible = true;
    int leftMargin = 2;
    int xOffset = 12;

    friend bool operator==(const BookmarkOptions &, const BookmarkOptions &) = default;
};

// The editor's behaviour switches, in stored order.
enum class EditorOption {
    eoAltSetsColumnMode, eoAutoIndent, eoAutoSizeMaxScrollWidth, eoDisableScrollArrows,
    eoDragDropEditing, eoDropFiles, eoEnhanceHomeKey, eoEnhanceEndKey, eoGroupUndo,
    eoHalfPageScroll, eoHideShowScrollbars, eoKeepCaretX, eoNoCaret, eoNoSelection,
    eoRightMouseMovesCursor, eoScrollByOneLess, eoScrollHintFollows, eoScrollPastEof,
    eoScrollPastEol, eoShowScrollHint, eoShowSpecialChars, eoSmartTabDelete, eoSmartTabs,
    eoSpecialLineDefaultFg, eoTabIndent, eoTabsToSpaces, eoTrimTrailingSpaces,
};

// A set of editor options.
class EditorOptions
{
public:
    static constexpr int Count = 27;
    // The names, in stored order.
    static const std::array<const char *, Count> &names();

    constexpr EditorOptions() = default;
    EditorOptions(std::initializer_list<EditorOption> on);

    bool has(EditorOption option) const { return m_bits & bit(option); }
    void set(EditorOption option, bool on) { m_bits = on ? m_bits | bit(option) : m_bits & ~bit(option); }
    quint32 bits() const { return m_bits; }

    friend bool operator==(EditorOptions, EditorOptions) = default;

private:
    static constexpr quint32 bit(EditorOption o) { return quint32(1) << int(o); }
    quint32 m_bits = 0;
};

// One key binding: a command and one key, or a two-key sequence when both
// shortcuts are set (stored shortcut codes, 0 for none).
struct KeyStroke
{
    int command = 0;
    int shortCut = 0;
    int shortCut2 = 0;

    constexpr KeyStroke() = default;
    // A stored command number, which may be one the table lacks.
    constexpr KeyStroke(int command, int shortCut, int shortCut2 = 0)
        : command(command), shortCut(shortCut), shortCut2(shortCut2) {}
    constexpr KeyStroke(EditorCommand command, int shortCut, int shortCut2 = 0)
        : KeyStroke(number(command), shortCut, shortCut2) {}

    friend bool operator==(const KeyStroke &, const KeyStroke &) = default;
};

// The thirteen editor properties that "storage.ini" keeps, as plain data. The
// defaults are the editor's settings before anything was stored.
struct EditorProperties
{
    EditorGutter gutter;
    int rightEdge = 80;
    Colour rightEdgeColor = Colour(0xC0C0C0); // clSilver
    int tabWidth = 8;
    int extraLineSpacing = 0;
    BookmarkOptions bookMarkOptions;
    EditorFont font;
    EditorOptions options = defaultOptions();
    CaretType overwriteCaret = CaretType::ctBlock;
    CaretType insertCaret = CaretType::ctVerticalLine;
    QList<KeyStroke> keystrokes = standardKeystrokes();
    bool wantTabs = false;
    bool wordWrap = false;

    static EditorOptions defaultOptions();
    // The editor's standard key bindings, in their order.
    static QList<KeyStroke> standardKeystrokes();

    friend bool operator==(const EditorProperties &, const EditorProperties &) = default;
};

} // namespace mf
