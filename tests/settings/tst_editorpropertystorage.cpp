/*
 * Checks how editor properties and window placement pass to and from INI text held in memory, with
 * no file on disk. Most tests feed hand-made bytes to an IniFileStorage, restore from it and
 * compare the result, or save into it and compare the bytes. Restoring writes over an object that
 * already holds values, so each starting value shows whether a key was read or left alone.
 * Placement and properties share the frMain section, which makes the order of the two saves part
 * of the expected layout. The table-driven tests take their rows from the matching _data slot.
 */
#include "editor/EditorCommands.h"
#include "settings/EditorProperties.h"
#include "settings/EditorPropertyStorage.h"
#include "settings/IniFileStorage.h"
#include "settings/ShortcutCode.h"
#include "settings/WindowPlacement.h"

#include <QtTest>

using namespace mf;

namespace {

// Enters the names of the sized keys: saving with this value writes MinMaxPos(1280x1024) and
// NormPos(1280x1024). The expected texts below spell that size out, so both must change together.
constexpr QSize Screen(1280, 1024);
// The resolution behind the expected font numbers: points = pixels * 72 / 96, so 8 points go with
// 11 pixels and 10 points with 13.
constexpr int Ppi = 96;

// Lines joined with CR LF, each line ending with one.
QByteArray crlf(std::initializer_list<const char *> lines)
{
    // An empty string in the list gives a bare CR LF. The expected texts use this for the blank
    // line that closes a section.
    QByteArray bytes;
    for (const char *line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

// The standard key bindings as "frMain\Editor_Keystrokes\Item<n>" sections.
QByteArray standardItems()
{
    // Command and first shortcut, in order, as the key table gives them.
    const std::pair<const char *, int> items[] = {
        {"ecUp", 38},           {"ecSelUp", 8230},       {"ecScrollUp", 16422},     {"ecDown", 40},
        {"ecSelDown", 8232},    {"ecScrollDown", 16424}, {"ecLeft", 37},            {"ecSelLeft", 8229},
        {"ecWordLeft", 16421},  {"ecSelWordLeft", 24613}, {"ecRight", 39},          {"ecSelRight", 8231},
        {"ecWordRight", 16423}, {"ecSelWordRight", 24615}, {"ecPageDown", 34},      {"ecSelPageDown", 8226},
        {"ecPageBottom", 16418}, {"ecSelPageBottom", 24610}, {"ecPageUp", 33},      {"ecSelPageUp", 8225},
        {"ecPageTop", 16417},   {"ecSelPageTop", 24609}, {"ecLineStart", 36},       {"ecSelLineStart", 8228},
        {"ecEditorTop", 16420}, {"ecSelEditorTop", 24612}, {"ecLineEnd", 35},       {"ecSelLineEnd", 8227},
        {"ecEditorBottom", 16419}, {"ecSelEditorBottom", 24611}, {"ecToggleMode", 45}, {"ecCopy", 16429},
        {"ecCut", 8238},        {"ecPaste", 8237},       {"ecDeleteChar", 46},      {"ecDeleteLastChar", 8},
        {"ecDeleteLastChar", 8200}, {"ecDeleteLastWord", 16392}, {"ecUndo", 32776}, {"ecRedo", 40968},
        {"ecLineBreak", 13},    {"ecLineBreak", 8205},   {"ecTab", 9},              {"ecShiftTab", 8201},
        {"ecContextHelp", 16496}, {"ecSelectAll", 16449}, {"ecCopy", 16451},        {"ecPaste", 16470},
        {"ecCut", 16472},       {"ecBlockIndent", 24649}, {"ecBlockUnindent", 24661}, {"ecLineBreak", 16461},
        {"ecInsertLine", 16462}, {"ecDeleteWord", 16468}, {"ecDeleteLine", 16473},  {"ecDeleteEOL", 24665},
        {"ecUndo", 16474},      {"ecRedo", 24666},
        {"ecGotoMarker0", 16432}, {"ecGotoMarker1", 16433}, {"ecGotoMarker2", 16434}, {"ecGotoMarker3", 16435},
        {"ecGotoMarker4", 16436}, {"ecGotoMarker5", 16437}, {"ecGotoMarker6", 16438}, {"ecGotoMarker7", 16439},
        {"ecGotoMarker8", 16440}, {"ecGotoMarker9", 16441},
        {"ecSetMarker0", 24624}, {"ecSetMarker1", 24625}, {"ecSetMarker2", 24626}, {"ecSetMarker3", 24627},
        {"ecSetMarker4", 24628}, {"ecSetMarker5", 24629}, {"ecSetMarker6", 24630}, {"ecSetMarker7", 24631},
        {"ecSetMarker8", 24632}, {"ecSetMarker9", 24633},
        {"ecNormalSelect", 24654}, {"ecColumnSelect", 24643}, {"ecLineSelect", 24652}, {"ecMatchBracket", 24642},
    };
    // Count comes from the size of the table, so a row added above changes the count and the
    // number of Item sections together.
    QByteArray bytes = crlf({"[frMain\\Editor_Keystrokes]"}) + "Count=" + QByteArray::number(int(std::size(items)))
                       + "\r\n\r\n";
    int i = 0;
    // Items are numbered from 0 in table order, so the first one reads
    // [frMain\Editor_Keystrokes\Item0], Command=ecUp, ShortCut=38, ShortCut2=0. Reordering the
    // table changes the expected bytes.
    for (const auto &[command, shortCut] : items)
        bytes += "[frMain\\Editor_Keystrokes\\Item" + QByteArray::number(i++) + "]\r\nCommand=" + command
                 + "\r\nShortCut=" + QByteArray::number(shortCut) + "\r\nShortCut2=0\r\n\r\n";
    return bytes;
}

// Builds a font section and its Style child with the default face and no style flags. Height and
// size are passed separately and must agree at 96 pixels per inch, because both are written: -11
// pixels is 8.25 points, stored as 8, and -13 is 9.75, stored as 10.
QByteArray fontSections(const char *section, int height, int size)
{
    const QByteArray s(section);
    return "[" + s + "]\r\nCharset=DEFAULT_CHARSET\r\nColor=clWindowText\r\nHeight=" + QByteArray::number(height)
           + "\r\nName=Courier New\r\nPitch=fpDefault\r\nSize=" + QByteArray::number(size) + "\r\n\r\n" + "[" + s
           + "\\Style]\r\nfsBold=FALSE\r\nfsItalic=FALSE\r\nfsUnderline=FALSE\r\nfsStrikeOut=FALSE\r\n\r\n";
}

// A placement with a different value in nearly every field, so that swapped fields show up in the
// saved text. The rectangle holds edges, not a size: 10 to 810 is a width of 800 and 20 to 620 a
// height of 600.
WindowPlacement samplePlacement()
{
    WindowPlacement p;
    p.showCmd = 1;
    p.flags = 0;
    p.pixelsPerInch = Ppi;
    p.minPosition = QPoint(-1, -1);
    p.maxPosition = QPoint(-8, -8);
    p.normalRect = PlacementRect{10, 20, 810, 620};
    return p;
}

// Placement goes first because new keys are appended to their section: FormVersion to NormPos must
// come before the Editor_ keys in frMain. Swapping the two calls would break the layout expected
// by newFileLayout.
void saveAll(IniFileStorage &s, const EditorProperties &props, const WindowPlacement &placement = samplePlacement())
{
    WindowPlacementStorage().save(s, placement, Screen);
    EditorPropertyStorage().save(s, props, Ppi);
}

// Takes the starting properties by value, changes that copy and returns it, so the caller's object
// stays as it was. Whatever the file does not supply keeps its starting value. The notes that
// restore returns are dropped here; valuesKeptWithinRanges calls restore directly to check them.
EditorProperties restored(const QByteArray &file, EditorProperties start = EditorProperties())
{
    IniFileStorage s;
    s.setContent(file);
    EditorPropertyStorage().restore(s, start, Ppi);
    return start;
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data is
// not a test itself: it fills the table for the slot of the same name, which then runs once for
// each row.
class TestEditorPropertyStorage : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void newFileLayout();
    void changedPropertiesRoundTrip();
    void handWrittenFileKeepsItsOrder();
    void countShrinkingErasesItems();
    void keystrokesCountZero();
    void keystrokeItems_data();
    void keystrokeItems();
    void optionsSectionMissingKey();
    void booleansByHand_data();
    void booleansByHand();
    void badValueStopsTheRestOfItsObject();
    void fontSizeFollowsPixelsPerInch();
    void valuesKeptWithinRanges_data();
    void valuesKeptWithinRanges();
    void missingFileKeepsEverything();
    void placementRestore_data();
    void placementRestore();
    void placementPrefersTheScreenSizeKeys();
    void showCmdStates_data();
    void showCmdStates();
};

// Pins the values that other tests lean on: restored starts from a default-constructed object, so
// "unchanged" there means equal to these.
void TestEditorPropertyStorage::defaults()
{
    const EditorProperties p;
    QCOMPARE(p.gutter.font.name, QStringLiteral("Courier New"));
    // Heights are negative pixels and sizes are points rounded to the nearest whole number: 11 *
    // 72 / 96 = 8.25 gives 8, and below 13 * 72 / 96 = 9.75 gives 10.
    QCOMPARE(p.gutter.font.height, -11);
    QCOMPARE(p.gutter.font.size(96), 8);
    QCOMPARE(p.font.height, -13);
    QCOMPARE(p.font.size(96), 10);
    QCOMPARE(p.gutter.width, 20);
    QCOMPARE(p.gutter.leftOffset, 3);
    QCOMPARE(p.rightEdge, 80);
    QCOMPARE(p.overwriteCaret, CaretType::ctBlock);
    QCOMPARE(p.insertCaret, CaretType::ctVerticalLine);
    QVERIFY(p.options.has(EditorOption::eoEnhanceEndKey));
    QVERIFY(!p.options.has(EditorOption::eoEnhanceHomeKey));
    // The same number is expected in the "too many key bindings" row, where the standard list has
    // to survive. A change to the standard bindings needs both places and the table in
    // standardItems.
    QCOMPARE(p.keystrokes.size(), 82);
    QVERIFY(!p.wantTabs);
    QVERIFY(!p.wordWrap);
    // No two standard bindings share a key.
    QSet<int> keys;
    // A command may occur several times, as ecCopy does under 16429 and 16451, but a key may not,
    // since one key could then mean two commands. The command's name is the failure message, which
    // tells which binding clashes.
    for (const KeyStroke &k : p.keystrokes) {
        QVERIFY2(!keys.contains(k.shortCut), qPrintable(EditorCommands::name(k.command)));
        keys.insert(k.shortCut);
        QCOMPARE(k.shortCut2, 0);
    }
}

// Saves the defaults into an empty storage and compares every byte, so key names, spelling, order,
// blank lines and number format are all fixed. Adding a property to the storage means adding its
// line here at the place where it is saved.
void TestEditorPropertyStorage::newFileLayout()
{
    IniFileStorage s;
    saveAll(s, EditorProperties());
    // Sections stand in save order, with child sections directly after their parent: the gutter,
    // its font and the font's style come before the bookmark options. Each position is written
    // twice, first under the key with the screen size and then under the plain key.
    const QByteArray expected
        = crlf({"[frMain]", "FormVersion=0", "ShowCmd=1", "Flags=0", "PixelsPerInch=96",
                "MinMaxPos(1280x1024)=-1,-1,-8,-8", "MinMaxPos=-1,-1,-8,-8", "NormPos(1280x1024)=10,20,810,620",
                "NormPos=10,20,810,620", "Editor_RightEdge=80", "Editor_RightEdgeColor=clSilver",
                "Editor_TabWidth=8", "Editor_ExtraLineSpacing=0", "Editor_OverwriteCaret=ctBlock",
                "Editor_InsertCaret=ctVerticalLine", "Editor_WantTabs=FALSE", "Editor_WordWrap=FALSE", "",
                "[frMain\\Editor_Gutter]", "AutoSize=FALSE", "BorderStyle=gbsMiddle", "Color=clBtnFace",
                "BorderColor=clWindow", "Cursor=crDefault", "DigitCount=4", "LeadingZeros=FALSE", "LeftOffset=3",
                "RightOffset=2", "ShowLineNumbers=TRUE", "UseFontStyle=TRUE", "Visible=TRUE", "Width=20",
                "ZeroStart=FALSE", "LineNumberStart=1", "Gradient=FALSE", "GradientStartColor=clWindow",
                "GradientEndColor=clBtnFace", "GradientSteps=48", ""})
          + fontSections("frMain\\Editor_Gutter\\Font", -11, 8)
          + crlf({"[frMain\\Editor_BookMarkOptions]", "DrawBookmarksFirst=TRUE", "EnableKeys=TRUE",
                  "GlyphsVisible=TRUE", "LeftMargin=2", "Xoffset=12", ""})
          + fontSections("frMain\\Editor_Font", -13, 10)
          + crlf({"[frMain\\Editor_Options]", "eoAltSetsColumnMode=FALSE", "eoAutoIndent=TRUE",
                  "eoAutoSizeMaxScrollWidth=FALSE", "eoDisableScrollArrows=FALSE", "eoDragDropEditing=TRUE",
                  "eoDropFiles=TRUE", "eoEnhanceHomeKey=FALSE", "eoEnhanceEndKey=TRUE", "eoGroupUndo=TRUE",
                  "eoHalfPageScroll=FALSE", "eoHideShowScrollbars=FALSE", "eoKeepCaretX=FALSE", "eoNoCaret=FALSE",
                  "eoNoSelection=FALSE", "eoRightMouseMovesCursor=FALSE", "eoScrollByOneLess=FALSE",
                  "eoScrollHintFollows=FALSE", "eoScrollPastEof=FALSE", "eoScrollPastEol=FALSE",
                  "eoShowScrollHint=TRUE", "eoShowSpecialChars=FALSE", "eoSmartTabDelete=TRUE", "eoSmartTabs=TRUE",
                  "eoSpecialLineDefaultFg=FALSE", "eoTabIndent=FALSE", "eoTabsToSpaces=TRUE",
                  "eoTrimTrailingSpaces=FALSE", ""})
          + standardItems();
    const QByteArray actual = s.content();
    // One comparison of the whole text would give an unreadable failure. Going line by line,
    // QCOMPARE leaves the test at the first line that differs and prints just that one.
    if (actual != expected) {
        const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
        for (qsizetype i = 0; i < qMin(a.size(), e.size()); ++i)
            QCOMPARE(a.at(i), e.at(i));
    }
    // Still needed after the loop, which stops at the shorter text: if one is the beginning of the
    // other, all the compared lines match and only this check fails.
    QCOMPARE(actual, expected);

    // Read back, it gives the same properties and placement.
    QCOMPARE(restored(actual, EditorProperties{.rightEdge = 1, .keystrokes = {}}), EditorProperties());
}

// Gives properties values other than their defaults, saves them and reads them back over a default
// object. A value lost on either way would come back as the default and fail the last comparison.
void TestEditorPropertyStorage::changedPropertiesRoundTrip()
{
    EditorProperties p;
    p.gutter.autoSize = true;
    p.gutter.borderStyle = GutterBorderStyle::gbsRight;
    // A colour without a name is stored as a decimal number: 0xFF8000 is 255 * 65536 + 128 * 256 =
    // 16744448, the text checked below.
    p.gutter.color = Colour(0x00FF8000);
    p.gutter.cursor = -4;
    p.gutter.font = EditorFont{.charset = 238, .color = Colour(0xFF000019), .height = -16, .name = QStringLiteral("DejaVu Sans Mono"),
                               .pitch = FontPitch::fpFixed, .style = fsBold | fsStrikeOut};
    p.gutter.leadingZeros = true;
    p.gutter.zeroStart = true;
    p.gutter.visible = false;
    p.gutter.gradientSteps = 7;
    p.rightEdge = 120;
    p.rightEdgeColor = Colour(0x123456);
    p.tabWidth = 4;
    p.extraLineSpacing = 3;
    p.bookMarkOptions = BookmarkOptions{false, false, false, 5, 6};
    p.font.name = QStringLiteral("Liberation Mono");
    p.font.height = -20;
    p.font.style = fsItalic | fsUnderline;
    // Options that are on by default but not listed here, such as eoAutoIndent, must be stored as
    // FALSE and switched off again on reading. The round trip therefore covers both directions.
    p.options = EditorOptions{EditorOption::eoAltSetsColumnMode, EditorOption::eoTrimTrailingSpaces,
                              EditorOption::eoScrollHintFollows};
    p.overwriteCaret = CaretType::ctHalfBlock;
    p.insertCaret = CaretType::ctHorizontalLine;
    // Three kinds of binding: a named command with two shortcuts, a command with no shortcut at
    // all, and one with all three modifier arguments set. The commands 1005 and 624 are expected
    // in the file as plain numbers, while ecSelectAll is given by its constant.
    p.keystrokes = {{number(EditorCommand::ecSelectAll), ShortcutCode::make('K', false, true), 'B'},
                    {1005, 0, 0},
                    {624, ShortcutCode::make(ShortcutCode::VkF1 + 4, true, true, true), 0}};
    p.wantTabs = true;
    p.wordWrap = true;

    IniFileStorage s;
    saveAll(s, p);
    // The round trip alone would pass if saving and restoring shared the same mistake, so some
    // stored texts are checked directly. Names replace numbers where there is one: charset 238
    // becomes EASTEUROPE_CHARSET and cursor -4 becomes crIBeam.
    QCOMPARE(s.readString(QStringLiteral("frMain\\Editor_Gutter\\Color")), std::optional<QString>("16744448"));
    QCOMPARE(s.readString(QStringLiteral("frMain\\Editor_Gutter\\Font\\Charset")),
             std::optional<QString>("EASTEUROPE_CHARSET"));
    QCOMPARE(s.readString(QStringLiteral("frMain\\Editor_Gutter\\Cursor")), std::optional<QString>("crIBeam"));
    // The second shortcut was given as 'B', whose character code is 66.
    QCOMPARE(s.readString(QStringLiteral("frMain\\Editor_Keystrokes\\Item0\\ShortCut2")), std::optional<QString>("66"));
    QCOMPARE(s.readString(QStringLiteral("frMain\\Editor_Keystrokes\\Item1\\Command")), std::optional<QString>("1005"));
    QCOMPARE(s.readString(QStringLiteral("frMain\\Editor_Keystrokes\\Item2\\Command")), std::optional<QString>("624"));
    QCOMPARE(s.readString(QStringLiteral("frMain\\Editor_WordWrap")), std::optional<QString>("TRUE"));
    QCOMPARE(s.readString(QStringLiteral("frMain\\Editor_InsertCaret")), std::optional<QString>("ctHorizontalLine"));
    QCOMPARE(restored(s.content()), p);
}

void TestEditorPropertyStorage::handWrittenFileKeepsItsOrder()
{
    // Hand-edited: comments, odd letter case, an unknown section, keys in another order.
    IniFileStorage s;
    // The section and key names differ in case from those the storage writes, and one key has
    // spaces around its equals sign. They must still be found on reading and reused on saving, not
    // joined by a second section such as frMain beside frmain.
    s.setContent("; my settings\r\n"
                 "[Other]\r\nkeep=me\r\n"
                 "[FRMAIN\\editor_gutter]\r\n; wider\r\nwidth = 33\r\nVISIBLE=n\r\n"
                 "[frmain]\r\neditor_tabwidth=2\r\nShowCmd=3\r\n");
    EditorProperties p;
    EditorPropertyStorage().restore(s, p, Ppi);
    QCOMPARE(p.gutter.width, 33);
    QVERIFY(!p.gutter.visible);
    QCOMPARE(p.tabWidth, 2);

    // Replaces the 82 standard bindings by one, so the last section written is Item0, which the
    // end of this test relies on.
    p.keystrokes = {{number(EditorCommand::ecUndo), 16474, 0}};
    saveAll(s, p);
    const QByteArray bytes = s.content();
    // Comments do not survive, whether they stand before the first section or inside one.
    QVERIFY(!bytes.contains("; my settings"));
    QVERIFY(!bytes.contains("; wider"));
    // Keys already present keep their place and spelling and get the new value in the standard
    // form: "width = 33" becomes width=33 and VISIBLE=n becomes VISIBLE=FALSE. Keys that were
    // absent follow them in save order, starting with AutoSize.
    QVERIFY2(bytes.startsWith(crlf({"[Other]", "keep=me", "", "[FRMAIN\\editor_gutter]", "width=33", "VISIBLE=FALSE",
                                    "AutoSize=FALSE"})),
             bytes.constData());
    // ShowCmd changes from 3 to 1, the value in samplePlacement, without moving. FormVersion and
    // Flags are new and so come after it, although a new file would begin with FormVersion. The
    // empty first entry matches the line end before the section.
    QVERIFY(bytes.contains(crlf({"", "[frmain]", "editor_tabwidth=2", "ShowCmd=1", "FormVersion=0", "Flags=0"})));
    // New sections follow at the end, in save order.
    const QStringList sections = s.sectionNames();
    QCOMPARE(sections.mid(0, 6), QStringList({"Other", "FRMAIN\\editor_gutter", "frmain", "frMain\\Editor_Gutter\\Font",
                                              "frMain\\Editor_Gutter\\Font\\Style", "frMain\\Editor_BookMarkOptions"}));
    QCOMPARE(sections.last(), QStringLiteral("frMain\\Editor_Keystrokes\\Item0"));
}

void TestEditorPropertyStorage::countShrinkingErasesItems()
{
    IniFileStorage s;
    // Four items are counted, but the file also holds Item12, beyond the count, and ItemX, whose
    // suffix is no number. The name item1 differs in letter case.
    s.setContent(crlf({"[frMain\\Editor_Keystrokes]", "Count=4", "[frMain\\Editor_Keystrokes\\Item0]", "Command=ecUp",
                       "ShortCut=38", "[frMain\\Editor_Keystrokes\\item1]", "Command=ecDown", "ShortCut=40",
                       "[frMain\\Editor_Keystrokes\\Item2]", "Command=ecLeft", "[frMain\\Editor_Keystrokes\\Item3]",
                       "Command=ecRight", "[frMain\\Editor_Keystrokes\\Item12]", "Command=ecTab",
                       "[frMain\\Editor_Keystrokes\\ItemX]", "Command=kept", "[frMain\\Editor_Font]", "Name=Kept"}));
    EditorProperties p;
    p.keystrokes = {{number(EditorCommand::ecCut), 8238, 0}};
    EditorPropertyStorage().save(s, p, Ppi);
    // After saving one binding, the numbered items from 1 up are gone, including item1 and the
    // uncounted Item12, so stale bindings cannot return if the count grows later. ItemX stays
    // because only numbered sections belong to the list. The filter ignores case, so that a
    // leftover item1 would be seen.
    QCOMPARE(s.sectionNames().filter(QStringLiteral("Keystrokes"), Qt::CaseInsensitive),
             QStringList({"frMain\\Editor_Keystrokes", "frMain\\Editor_Keystrokes\\Item0",
                          "frMain\\Editor_Keystrokes\\ItemX"}));
    // Item0 is reused rather than erased: its command and shortcut are overwritten and the missing
    // ShortCut2 is added.
    QVERIFY(s.content().contains(crlf({"[frMain\\Editor_Keystrokes]", "Count=1", "", "[frMain\\Editor_Keystrokes\\Item0]",
                                       "Command=ecCut", "ShortCut=8238", "ShortCut2=0", ""})));
}

void TestEditorPropertyStorage::keystrokesCountZero()
{
    // Zero is a valid count and clears the list, even though an Item0 section is present. This
    // differs from a missing or unusable Count, which keeps the bindings already there.
    const EditorProperties p = restored(crlf({"[frMain\\Editor_Keystrokes]", "Count=0",
                                              "[frMain\\Editor_Keystrokes\\Item0]", "Command=ecUp"}));
    QVERIFY(p.keystrokes.isEmpty());

    IniFileStorage s;
    EditorPropertyStorage().save(s, p, Ppi);
    QVERIFY(s.content().contains(crlf({"[frMain\\Editor_Keystrokes]", "Count=0", ""})));
    QVERIFY(!s.content().contains("Item0"));
    // restored starts from the 82 standard bindings, so an empty result proves that the saved
    // Count=0 was read and applied.
    QVERIFY(restored(s.content()).keystrokes.isEmpty());
}

void TestEditorPropertyStorage::keystrokeItems_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QList<KeyStroke>>("keystrokes"); // empty list with "unchanged" = standard bindings
    QTest::addColumn<bool>("unchanged");
    const QByteArray head = crlf({"[frMain\\Editor_Keystrokes]"});
    // Command names are matched without regard to case: ECSELLEFT gives 101. A number is taken as
    // it is, and the missing ShortCut2 of the first item becomes 0.
    QTest::newRow("names, numbers and letter case")
        << head + crlf({"Count=2", "[frMain\\Editor_Keystrokes\\Item0]", "command=ECSELLEFT", "SHORTCUT=8229",
                        "[frMain\\Editor_Keystrokes\\Item1]", "Command=1001", "ShortCut=16459", "ShortCut2=66"})
        << QList<KeyStroke>{{101, 8229, 0}, {1001, 16459, 66}} << false;
    // The missing Item0 still takes its place in the list as {0, 0, 0}, so Item1 stays at index 1
    // and the length equals Count.
    QTest::newRow("a missing item section gives an empty binding")
        << head + crlf({"Count=2", "[frMain\\Editor_Keystrokes\\Item1]", "Command=ecTab", "ShortCut=9"})
        << QList<KeyStroke>{{0, 0, 0}, {number(EditorCommand::ecTab), 9, 0}} << false;
    // Command is read before the bad ShortCut and is kept. ShortCut stays 0, and ShortCut2=5 is no
    // longer read, so it is 0 as well.
    QTest::newRow("a bad value leaves the rest of its item")
        << head + crlf({"Count=1", "[frMain\\Editor_Keystrokes\\Item0]", "Command=ecTab", "ShortCut=Tab", "ShortCut2=5"})
        << QList<KeyStroke>{{number(EditorCommand::ecTab), 0, 0}} << false;
    // An unusable Count leaves the list alone instead of emptying it. In these rows the expected
    // list is only a filler, because the flag selects the standard bindings.
    QTest::newRow("Count not a number keeps the bindings") << head + crlf({"Count=many"}) << QList<KeyStroke>() << true;
    QTest::newRow("negative Count keeps the bindings") << head + crlf({"Count=-1"}) << QList<KeyStroke>() << true;
    QTest::newRow("absurd Count keeps the bindings") << head + crlf({"Count=2000000000"}) << QList<KeyStroke>() << true;
    QTest::newRow("section without Count keeps the bindings") << head << QList<KeyStroke>() << true;
}

void TestEditorPropertyStorage::keystrokeItems()
{
    QFETCH(QByteArray, items);
    QFETCH(QList<KeyStroke>, keystrokes);
    QFETCH(bool, unchanged);
    const EditorProperties p = restored(items);
    // restored begins with default properties, so bindings that were left alone equal the standard
    // ones.
    QCOMPARE(p.keystrokes, unchanged ? EditorProperties::standardKeystrokes() : keystrokes);
}

void TestEditorPropertyStorage::optionsSectionMissingKey()
{
    // The section exists: a missing key switches its option off.
    EditorProperties p = restored(crlf({"[frMain\\Editor_Options]", "eoAutoIndent=TRUE", "eoKeepCaretX=Y"}));
    // Exactly these two remain: options that are on by default, such as eoEnhanceEndKey, go off
    // because their keys are missing. The value Y shows that the short boolean forms count here
    // too.
    QCOMPARE(p.options, (EditorOptions{EditorOption::eoAutoIndent, EditorOption::eoKeepCaretX}));
    // No section: the options stay as they are.
    p = restored(crlf({"[frMain]", "Editor_TabWidth=3"}));
    QCOMPARE(p.options, EditorProperties::defaultOptions());
    // A member that is no boolean leaves the whole set.
    p = restored(crlf({"[frMain\\Editor_Options]", "eoAutoIndent=FALSE", "eoKeepCaretX=maybe"}));
    // eoAutoIndent=FALSE stands before the bad value and is valid, yet it has no effect. A set is
    // replaced as a whole or not at all, unlike an object such as the gutter, which keeps the
    // members read before a bad one.
    QCOMPARE(p.options, EditorProperties::defaultOptions());
    // The font style is a set too.
    p = restored(crlf({"[frMain\\Editor_Font\\Style]", "fsItalic=TRUE"}), EditorProperties{.font{.style = fsBold}});
    QCOMPARE(p.font.style, int(fsBold)); // the font's own section is missing: not read
    // An empty Editor_Font section is enough for the style below it to be read. The stored style
    // then replaces the old one: fsItalic goes on and fsBold goes off for lack of a key.
    p = restored(crlf({"[frMain\\Editor_Font]", "[frMain\\Editor_Font\\Style]", "fsItalic=TRUE"}),
                 EditorProperties{.font{.style = fsBold}});
    QCOMPARE(p.font.style, int(fsItalic));
}

void TestEditorPropertyStorage::booleansByHand_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("value");
    // The rows cover the long and short words and the digits, with "No" for mixed case. Saving
    // writes only TRUE or FALSE, so the other forms come from files edited by hand.
    QTest::newRow("yes") << QByteArray("yes") << true;
    QTest::newRow("n") << QByteArray("n") << false;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("y") << QByteArray("y") << true;
    QTest::newRow("no") << QByteArray("No") << false;
    QTest::newRow("true") << QByteArray("true") << true;
}

void TestEditorPropertyStorage::booleansByHand()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, value);
    // Start from the opposite value everywhere it is read.
    EditorProperties start;
    // With the opposite value at the start, a text that is not recognised leaves the property
    // wrong and fails the row. The four properties lie in three different sections, so each of
    // these readers is covered.
    start.wordWrap = start.wantTabs = start.gutter.visible = start.bookMarkOptions.enableKeys = !value;
    const EditorProperties p = restored("[frMain]\r\nEditor_WordWrap=" + text + "\r\nEditor_WantTabs=" + text
                                            + "\r\n[frMain\\Editor_Gutter]\r\nVisible=" + text
                                            + "\r\n[frMain\\Editor_BookMarkOptions]\r\nEnableKeys=" + text + "\r\n",
                                        start);
    QCOMPARE(p.wordWrap, value);
    QCOMPARE(p.wantTabs, value);
    QCOMPARE(p.gutter.visible, value);
    QCOMPARE(p.bookMarkOptions.enableKeys, value);
}

// Two rules meet here. Values directly in frMain stand alone, so a bad one loses only itself. A
// nested object such as the gutter is read member by member and stops at its first bad value,
// while the objects after it are still read.
void TestEditorPropertyStorage::badValueStopsTheRestOfItsObject()
{
    const EditorProperties p
        = restored(crlf({"[frMain]", "Editor_RightEdge=wide", "Editor_TabWidth=4", "Editor_InsertCaret=ctThin",
                         "Editor_OverwriteCaret=cthalfblock", "Editor_RightEdgeColor=clPink",
                         "[frMain\\Editor_Gutter]", "AutoSize=TRUE", "DigitCount=four", "Width=99",
                         "[frMain\\Editor_Gutter\\Font]", "Name=Gutter Face", "Pitch=fpWide", "Size=20",
                         "[frMain\\Editor_BookMarkOptions]", "LeftMargin=7", "Xoffset=9"}));
    const EditorProperties d;
    QCOMPARE(p.rightEdge, d.rightEdge);           // that value alone stays
    QCOMPARE(p.tabWidth, 4);
    QCOMPARE(p.insertCaret, d.insertCaret);
    // The file has cthalfblock in lower case, so names of caret types are matched without regard
    // to case. The unknown name ctThin leaves its property alone.
    QCOMPARE(p.overwriteCaret, CaretType::ctHalfBlock);
    QCOMPARE(p.rightEdgeColor, d.rightEdgeColor);
    QVERIFY(p.gutter.autoSize);                   // members before the bad one are read
    QCOMPARE(p.gutter.digitCount, d.gutter.digitCount);
    QCOMPARE(p.gutter.width, d.gutter.width);     // and none after it
    // Name=Gutter Face is valid, but reading the gutter ended at DigitCount before its font was
    // reached.
    QCOMPARE(p.gutter.font, d.gutter.font);       // the font comes after DigitCount
    QCOMPARE(p.bookMarkOptions.leftMargin, 7);    // other objects go on
    QCOMPARE(p.bookMarkOptions.xOffset, 9);
}

void TestEditorPropertyStorage::fontSizeFollowsPixelsPerInch()
{
    const QByteArray file = crlf({"[frMain\\Editor_Font]", "Height=-13", "Size=10"});
    IniFileStorage s;
    s.setContent(file);
    EditorProperties p;
    // 10 points at 120 pixels per inch are 10 * 120 / 72 = 16.67 pixels, rounded to 17. The stored
    // Height=-13 belongs to 96 and would make the text too small here.
    EditorPropertyStorage().restore(s, p, 120);
    QCOMPARE(p.font.height, -17); // 10 points at 120 pixels per inch; Size wins over Height
    EditorPropertyStorage().restore(s, p, 96);
    QCOMPARE(p.font.height, -13);
    // Without a Size key the stored height is used as it is: 20 pixels at 96 per inch are 20 * 72
    // / 96 = 15 points.
    p = restored(crlf({"[frMain\\Editor_Font]", "Height=-20"}));
    QCOMPARE(p.font.height, -20);
    QCOMPARE(p.font.size(96), 15);
    EditorFont f;
    // 9 * 96 / 72 = 12 pixels exactly. The sign of the height is turned round on the way back, so
    // a height of +16 gives a size of -12.
    f.setSize(9, 96);
    QCOMPARE(f.height, -12);
    f.height = 16; // a positive height includes the leading: a negative size
    QCOMPARE(f.size(96), -12);
}

// Numbers that would leave the editor blank or unusable are brought within the
// options dialog's ranges as they are read, each with a line for the user.
void TestEditorPropertyStorage::valuesKeptWithinRanges_data()
{
    QTest::addColumn<QByteArray>("file");
    // Names the property to look at. The text must be one of the keys in the table that
    // valuesKeptWithinRanges builds.
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("notes");

    const auto form = [](const char *line) { return crlf({"[frMain]", line}); };
    QTest::newRow("extra line spacing of 2147483647")
        << form("Editor_ExtraLineSpacing=2147483647") << "extraLineSpacing" << 20
        << QStringList{"Extra line spacing (frMain\\Editor_ExtraLineSpacing) is 2147483647, outside 0 to 20: "
                       "20 is used."};
    QTest::newRow("extra line spacing below 0")
        << form("Editor_ExtraLineSpacing=-1") << "extraLineSpacing" << 0
        << QStringList{"Extra line spacing (frMain\\Editor_ExtraLineSpacing) is -1, outside 0 to 20: 0 is used."};
    QTest::newRow("tab width 0") << form("Editor_TabWidth=0") << "tabWidth" << 1
                                 << QStringList{"Tab width (frMain\\Editor_TabWidth) is 0, outside 1 to 64: 1 is used."};
    // Integers may be written in hexadecimal, but the note shows the decimal value.
    QTest::newRow("tab width in hexadecimal, too large")
        << form("Editor_TabWidth=0x7FFFFFFF") << "tabWidth" << 64
        << QStringList{"Tab width (frMain\\Editor_TabWidth) is 2147483647, outside 1 to 64: 64 is used."};
    QTest::newRow("right edge -2147483648")
        << form("Editor_RightEdge=-2147483648") << "rightEdge" << 0
        << QStringList{"Right edge (frMain\\Editor_RightEdge) is -2147483648, outside 0 to 1000: 0 is used."};
    // The limits themselves are allowed. Only the line spacing is compared by value; for the right
    // edge and the tab width, the empty list of notes is the check.
    QTest::newRow("values at the limits need no note")
        << crlf({"[frMain]", "Editor_RightEdge=1000", "Editor_TabWidth=64", "Editor_ExtraLineSpacing=20"})
        << "extraLineSpacing" << 20 << QStringList();
    QTest::newRow("gutter width 2147483647")
        << crlf({"[frMain\\Editor_Gutter]", "Width=2147483647"}) << "gutter.width" << 300
        << QStringList{"Gutter width (frMain\\Editor_Gutter\\Width) is 2147483647, outside 0 to 300: 300 is used."};
    // 512 points at 96 pixels per inch: 683 pixels.
    QTest::newRow("font height -2147483648")
        << crlf({"[frMain\\Editor_Font]", "Height=-2147483648"}) << "font.height" << -683
        << QStringList{"Font height (frMain\\Editor_Font\\Height) is -2147483648, outside -683 to -1: -683 is used."};
    // Zero has no sign to keep and falls into the negative range, so it becomes -1, the nearest
    // allowed height there.
    QTest::newRow("font height 0") << crlf({"[frMain\\Editor_Font]", "Height=0"}) << "font.height" << -1
                                   << QStringList{"Font height (frMain\\Editor_Font\\Height) is 0, outside -683 to -1: "
                                                  "-1 is used."};
    // The sign of a height carries meaning, so a positive height is limited to 1 to 683 and does
    // not turn negative.
    QTest::newRow("positive font height too large")
        << crlf({"[frMain\\Editor_Font]", "Height=5000"}) << "font.height" << 683
        << QStringList{"Font height (frMain\\Editor_Font\\Height) is 5000, outside 1 to 683: 683 is used."};
    // The height of -20 is in range and gives no note. The size is then cut to 512 points, which
    // is 512 * 96 / 72 = 682.67 pixels, and so sets the height to -683.
    QTest::newRow("font size 100000 after a good height")
        << crlf({"[frMain\\Editor_Font]", "Height=-20", "Size=100000"}) << "font.height" << -683
        << QStringList{"Font size (frMain\\Editor_Font\\Size) is 100000, outside 1 to 512: 512 is used."};
    // The size is raised to 1 point, which is 1.33 pixels at 96 per inch and gives a height of -1.
    QTest::newRow("gutter font size 0")
        << crlf({"[frMain\\Editor_Gutter]", "Visible=TRUE", "[frMain\\Editor_Gutter\\Font]", "Size=0"})
        << "gutter.font.height" << -1
        << QStringList{"Gutter font size (frMain\\Editor_Gutter\\Font\\Size) is 0, outside 1 to 512: 1 is used."};
    // Editor_TabWidth comes first in the file, but its note comes second: notes follow the order
    // in which the storage reads its keys, not the order of the lines.
    QTest::newRow("every value out of range noted in the stored order")
        << crlf({"[frMain]", "Editor_TabWidth=100", "Editor_RightEdge=5000", "[frMain\\Editor_Font]", "Height=9999"})
        << "tabWidth" << 64
        << QStringList{"Right edge (frMain\\Editor_RightEdge) is 5000, outside 0 to 1000: 1000 is used.",
                       "Tab width (frMain\\Editor_TabWidth) is 100, outside 1 to 64: 64 is used.",
                       "Font height (frMain\\Editor_Font\\Height) is 9999, outside 1 to 683: 683 is used."};
    // A count over the limit is not cut down to it like the other numbers. The stored list is
    // dropped as a whole, Item0 included, and the 82 standard bindings stay.
    QTest::newRow("too many key bindings")
        << crlf({"[frMain\\Editor_Keystrokes]", "Count=10001", "[frMain\\Editor_Keystrokes\\Item0]",
                 "Command=ecUp", "ShortCut=99"})
        << "keystrokes.size" << 82
        << QStringList{"The number of key bindings (frMain\\Editor_Keystrokes\\Count) is 10001, more than 10000: "
                       "the stored key bindings are not used."};
}

void TestEditorPropertyStorage::valuesKeptWithinRanges()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, property);
    QFETCH(int, expected);
    QFETCH(QStringList, notes);
    IniFileStorage s;
    s.setContent(file);
    EditorProperties p;
    QCOMPARE(EditorPropertyStorage().restore(s, p, Ppi), notes);
    // Filled after restore has run, because the table holds copies of the values.
    const QHash<QString, int> values{
        {"extraLineSpacing", p.extraLineSpacing}, {"tabWidth", p.tabWidth},
        {"rightEdge", p.rightEdge},               {"gutter.width", p.gutter.width},
        {"font.height", p.font.height},           {"gutter.font.height", p.gutter.font.height},
        {"keystrokes.size", int(p.keystrokes.size())},
    };
    // QHash::value gives 0 for an unknown key, and some rows expect 0. Without this check a
    // misspelt property name could pass there.
    QVERIFY(values.contains(property));
    QCOMPARE(values.value(property), expected);
}

void TestEditorPropertyStorage::missingFileKeepsEverything()
{
    EditorProperties start;
    start.tabWidth = 3;
    start.keystrokes = {{number(EditorCommand::ecUp), 38, 0}};
    QCOMPARE(restored(QByteArray(), start), start);
    // A frMain section with nothing but placement keys counts as present, yet it leaves the editor
    // properties alone.
    QCOMPARE(restored(crlf({"[frMain]", "FormVersion=0", "ShowCmd=1"}), start), start);
}

// Lets these optional types be used as column types in QVariant-based test data. The declarations
// must stand at global scope and before the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(std::optional<PlacementRect>)
Q_DECLARE_METATYPE(std::optional<WindowShowState>)

void TestEditorPropertyStorage::placementRestore_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::optional<PlacementRect>>("normal");
    QTest::addColumn<std::optional<WindowShowState>>("state");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("flags"); // -1: none read
    using R = std::optional<PlacementRect>;
    using S = std::optional<WindowShowState>;
    // Must equal the current bounds that placementRestore passes in, since missing or malformed
    // numbers are filled from them.
    const PlacementRect current{1, 2, 301, 202};
    const PlacementRect stored{10, 20, 810, 620};
    // The base for most rows, which change one key by text replacement. The replaced text must
    // match this spelling exactly; otherwise the row would silently test the full file. The error
    // rows show the order of reading: FormVersion, Flags, PixelsPerInch, the rectangle, then
    // ShowCmd.
    const QByteArray full = crlf({"[frMain]", "FormVersion=0", "ShowCmd=3", "Flags=2", "PixelsPerInch=96",
                                  "MinMaxPos=-1,-1,-8,-8", "NormPos=10,20,810,620"});
    QTest::newRow("all applied") << full << R(stored) << S(WindowShowState::Maximized) << "" << true << 2;
    // Coordinates stored at another resolution are not applied, but the show state does not depend
    // on it and is.
    QTest::newRow("PixelsPerInch differs: state, no rectangle")
        << QByteArray(full).replace("PixelsPerInch=96", "PixelsPerInch=120") << R() << S(WindowShowState::Maximized)
        << "" << true << 2;
    QTest::newRow("PixelsPerInch missing counts as equal")
        << QByteArray(full).replace("PixelsPerInch=96\r\n", "") << R(stored) << S(WindowShowState::Maximized) << ""
        << true << 2;
    QTest::newRow("no position key: no rectangle")
        << crlf({"[frMain]", "ShowCmd=1", "PixelsPerInch=96"}) << R() << S(WindowShowState::Normal) << "" << true << 0;
    // One position key is enough to give a rectangle. With no NormPos to read, all four edges come
    // from the current bounds.
    QTest::newRow("only MinMaxPos: the current rectangle")
        << crlf({"[frMain]", "MinMaxPos=1,2,3,4"}) << R(current) << S() << "" << true << 0;
    // Each number is handled by itself: 10 and 620 are taken, while "x" and the empty field are
    // replaced by the current top 2 and right 301.
    QTest::newRow("malformed NormPos numbers take the current bounds")
        << crlf({"[frMain]", "NormPos=10,x,,620"}) << R(PlacementRect{10, 2, 301, 620}) << S() << "" << true << 0;
    QTest::newRow("short NormPos") << crlf({"[frMain]", "NormPos=10"}) << R(PlacementRect{10, 2, 301, 202}) << S()
                                   << "" << true << 0;
    // The error ends reading before Flags, hence no flags, rectangle or state. The version still
    // counts as accepted, because only a negative number refuses it.
    QTest::newRow("FormVersion not an integer: nothing, properties still restored")
        << QByteArray(full).replace("FormVersion=0", "FormVersion=zero") << R() << S()
        << "'zero' is not a valid integer value" << true << -1;
    QTest::newRow("Flags not an integer")
        << QByteArray(full).replace("Flags=2", "Flags=2.5") << R() << S() << "'2.5' is not a valid integer value"
        << true << -1;
    // Flags was read before the error, so its 2 is reported although neither rectangle nor state
    // is.
    QTest::newRow("PixelsPerInch not an integer")
        << QByteArray(full).replace("PixelsPerInch=96", "PixelsPerInch=high") << R() << S()
        << "'high' is not a valid integer value" << true << 2;
    // ShowCmd is read last, so the error costs only the state.
    QTest::newRow("ShowCmd not an integer: rectangle already applied")
        << QByteArray(full).replace("ShowCmd=3", "ShowCmd=max") << R(stored) << S()
        << "'max' is not a valid integer value" << true << 2;
    // A refusal rather than an error: the message stays empty and versionAccepted alone tells the
    // caller.
    QTest::newRow("negative FormVersion: nothing at all") << QByteArray(full).replace("FormVersion=0", "FormVersion=-1")
                                                          << R() << S() << "" << false << -1;
    QTest::newRow("higher FormVersion accepted") << QByteArray(full).replace("FormVersion=0", "FormVersion=3")
                                                 << R(stored) << S(WindowShowState::Maximized) << "" << true << 2;
}

void TestEditorPropertyStorage::placementRestore()
{
    QFETCH(QByteArray, file);
    QFETCH(std::optional<PlacementRect>, normal);
    QFETCH(std::optional<WindowShowState>, state);
    QFETCH(QString, error);
    QFETCH(bool, accepted);
    QFETCH(int, flags);
    IniFileStorage s;
    s.setContent(file);
    const RestoredPlacement r = WindowPlacementStorage().restore(s, Screen, Ppi, 0, PlacementRect{1, 2, 301, 202});
    QCOMPARE(r.normalRect, normal);
    QCOMPARE(r.state, state);
    QCOMPARE(r.error, error);
    QCOMPARE(r.versionAccepted, accepted);
    QCOMPARE(r.flags, flags < 0 ? std::optional<int>() : std::optional<int>(flags));
    // Only rows built from the full file contain this text, and only those with a rectangle also
    // report its minimum and maximum positions. The guard skips rows without MinMaxPos and the one
    // holding 1,2,3,4.
    if (normal && file.contains("MinMaxPos=-1")) {
        QCOMPARE(r.minPosition, std::optional<QPoint>(QPoint(-1, -1)));
        QCOMPARE(r.maxPosition, std::optional<QPoint>(QPoint(-8, -8)));
    }
}

void TestEditorPropertyStorage::placementPrefersTheScreenSizeKeys()
{
    IniFileStorage s;
    WindowPlacement small = samplePlacement();
    // The small screen is saved first, so the second save overwrites the plain keys but leaves the
    // 800x600 keys as they are.
    WindowPlacementStorage().save(s, small, QSize(800, 600));
    WindowPlacement big = samplePlacement();
    big.normalRect = PlacementRect{100, 100, 1100, 900};
    big.maxPosition = QPoint(0, 0);
    WindowPlacementStorage().save(s, big, Screen);
    // The plain keys hold the last save; the sized keys each screen's own.
    const RestoredPlacement atSmall = WindowPlacementStorage().restore(s, QSize(800, 600), Ppi, 0, {});
    QCOMPARE(atSmall.normalRect, std::optional<PlacementRect>(small.normalRect));
    QCOMPARE(atSmall.maxPosition, std::optional<QPoint>(QPoint(-8, -8)));
    // No key carries the size 1920x1080, so the plain keys are used, and these hold the last save.
    const RestoredPlacement atOther = WindowPlacementStorage().restore(s, QSize(1920, 1080), Ppi, 0, {});
    QCOMPARE(atOther.normalRect, std::optional<PlacementRect>(big.normalRect));
    // The second save updates existing keys in place and appends only the two new sized ones. They
    // therefore stand at the end, not beside the plain keys as in a new file.
    QCOMPARE(s.keys(QStringLiteral("frMain")),
             QStringList({"FormVersion", "ShowCmd", "Flags", "PixelsPerInch", "MinMaxPos(800x600)", "MinMaxPos",
                          "NormPos(800x600)", "NormPos", "MinMaxPos(1280x1024)", "NormPos(1280x1024)"}));
    // PlacementRect stores the edges as position plus size: 10 + 800 = 810 and 20 + 600 = 620.
    // QRect::right() and bottom() would give 809 and 619, so a conversion built on them would lose
    // one pixel each way.
    QCOMPARE(PlacementRect::fromRect(QRect(10, 20, 800, 600)), (PlacementRect{10, 20, 810, 620}));
    QCOMPARE((PlacementRect{10, 20, 810, 620}).toRect(), QRect(10, 20, 800, 600));
}

void TestEditorPropertyStorage::showCmdStates_data()
{
    QTest::addColumn<int>("showCmd");
    QTest::addColumn<WindowShowState>("state");
    // Values outside the known range, such as 11 and -3, count as normal too, so a damaged number
    // still leads to a usable window state.
    for (int n : {1, 5, 9, 0, 4, 8, 10, 11, -3})
        QTest::newRow(qPrintable(QString::number(n))) << n << WindowShowState::Normal;
    for (int n : {2, 6, 7})
        QTest::newRow(qPrintable(QString::number(n))) << n << WindowShowState::Minimized;
    QTest::newRow("3") << 3 << WindowShowState::Maximized;
}

void TestEditorPropertyStorage::showCmdStates()
{
    QFETCH(int, showCmd);
    QFETCH(WindowShowState, state);
    QCOMPARE(WindowPlacementStorage::stateOf(showCmd), state);
    // Several numbers share one state, so the number itself cannot be recovered: 2, 6 and 7 all
    // mean minimized. What must hold is that the number chosen for a state leads back to that
    // state.
    QCOMPARE(WindowPlacementStorage::stateOf(WindowPlacementStorage::showCmdOf(state)), state);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// the class because Q_OBJECT is used in a source file, and its generated code needs the full class
// definition.
QTEST_GUILESS_MAIN(TestEditorPropertyStorage)
#include "tst_editorpropertystorage.moc"
