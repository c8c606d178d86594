/*
 * Checks the conversions between setting values and the text that stands for them, and between
 * stored shortcut codes and Qt key combinations. Most tests go both ways: a value is written as
 * text or code, then that text or code is read back and has to give the same value, so a settings
 * file survives a load and a save. Reading failures are expected as an empty std::optional, while
 * an unnamed number is usually written in decimal. The command tests also pin the order, numbers
 * and captions of the EditorCommands table, because completion depends on that order. The tests
 * share no state, so each can run alone.
 */
#include "editor/EditorCommands.h"
#include "settings/EditorOptionsRules.h"
#include "settings/ShortcutCode.h"
#include "settings/StorageValues.h"

#include <QtTest>
#include <set>

using namespace mf;
namespace SV = StorageValues;

// QTest keeps the cells of a data table by meta-type, so the optional types used in addColumn and
// QFETCH are declared here, at global scope as the macro needs.
Q_DECLARE_METATYPE(std::optional<qint32>)
Q_DECLARE_METATYPE(std::optional<bool>)

class TestStorageValues : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs each private slot as a test, except that a slot ending in _data supplies the rows
    // for the slot of the same name without the suffix. Renaming one of a pair without the other
    // leaves the test without its rows.
    void integers_data();
    void integers();
    void booleansRead_data();
    void booleansRead();
    void booleansWritten();
    void enumerations();
    void colours_data();
    void colours();
    void everyColourNameRoundTrips();
    void charsetsAndCursors_data();
    void charsetsAndCursors();
    void commandTable();
    void readableCommandNames();
    void commandTextAndCompletion_data();
    void commandTextAndCompletion();
    void commands_data();
    void commands();
    void shortcutsToQt_data();
    void shortcutsToQt();
    void shortcutsFromQt_data();
    void shortcutsFromQt();
    void everyCodeRoundTrips();
};

void TestStorageValues::integers_data()
{
    // The column name and type have to match the QFETCH in the test; a mismatch shows up only when
    // the test runs, not when it is compiled.
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint32>>("value");
    QTest::newRow("decimal") << "80" << std::optional<qint32>(80);
    QTest::newRow("negative") << "-13" << std::optional<qint32>(-13);
    QTest::newRow("plus sign") << "+4" << std::optional<qint32>(4);
    QTest::newRow("hexadecimal") << "0x10" << std::optional<qint32>(16);
    // Eight hexadecimal digits are taken as a 32-bit pattern: 0xFF000005 is 4278190085 unsigned,
    // and less 4294967296 that is -16777211.
    QTest::newRow("32-bit hexadecimal") << "0xFF000005" << std::optional<qint32>(-16777211);
    QTest::newRow("text") << "eighty" << std::optional<qint32>();
    QTest::newRow("empty") << "" << std::optional<qint32>();
    QTest::newRow("trailing letters") << "12px" << std::optional<qint32>();
    // 4294967296 is 2 to the power of 32, the first number that no longer fits the pattern, so it
    // is refused and not wrapped round to 0.
    QTest::newRow("beyond 32 bits") << "4294967296" << std::optional<qint32>();
}

void TestStorageValues::integers()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint32>, value);
    QCOMPARE(SV::toInt(text), value);
    // Only plain decimal text comes back unchanged. 0x10 is read as 16 and written as "16", and
    // "+4" is written as "4", so these rows are checked for reading only.
    if (value && !text.startsWith(QLatin1String("0x")) && !text.startsWith(QLatin1Char('+')))
        QCOMPARE(SV::fromInt(*value), text);
}

void TestStorageValues::booleansRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<bool>>("value");
    // Three outcomes are kept apart: true, false and unreadable. The last is an empty optional, so
    // a caller can tell a bad text from a stored FALSE.
    const std::optional<bool> yes(true), no(false), fail;
    // Words are matched in either case, and a number other than zero counts as true, as -1 and 2
    // show.
    for (const char *t : {"TRUE", "true", "Yes", "yes", "Y", "y", "1", "-1", "2"})
        QTest::newRow(t) << QString::fromLatin1(t) << yes;
    for (const char *f : {"FALSE", "False", "NO", "no", "N", "n", "0", "0x0"})
        QTest::newRow(f) << QString::fromLatin1(f) << no;
    // Only the full words or the single letters Y and N count, so "T" and "yess" fail. The quotes
    // put round the row name keep the empty text visible in the test output.
    for (const char *x : {"", "ja", "T", "on", "yess"})
        QTest::newRow(qPrintable(QStringLiteral("'%1'").arg(QLatin1String(x)))) << QString::fromLatin1(x) << fail;
}

void TestStorageValues::booleansRead()
{
    QFETCH(QString, text);
    QFETCH(std::optional<bool>, value);
    QCOMPARE(SV::toBool(text), value);
}

void TestStorageValues::booleansWritten()
{
    QCOMPARE(SV::fromBool(true), QStringLiteral("TRUE"));
    QCOMPARE(SV::fromBool(false), QStringLiteral("FALSE"));
}

void TestStorageValues::enumerations()
{
    // The position in the array is the stored value: ctBlock is at index 3, so 3 is written as
    // "ctBlock". Reordering such an array changes what each number means.
    constexpr std::array<const char *, 4> carets{"ctVerticalLine", "ctHorizontalLine", "ctHalfBlock", "ctBlock"};
    QCOMPARE(SV::fromEnum(3, carets), QStringLiteral("ctBlock"));
    QCOMPARE(SV::fromEnum(0, carets), QStringLiteral("ctVerticalLine"));
    QCOMPARE(SV::toEnum(QStringLiteral("ctHalfBlock"), carets), std::optional<int>(2));
    QCOMPARE(SV::toEnum(QStringLiteral("CTBLOCK"), carets), std::optional<int>(3));
    QCOMPARE(SV::toEnum(QStringLiteral("ctThin"), carets), std::optional<int>());
    QCOMPARE(SV::toEnum(QStringLiteral("1"), carets), std::optional<int>()); // by name only
}

void TestStorageValues::colours_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("clSilver") << 0xC0C0C0u << "clSilver";
    QTest::newRow("clBlack") << 0u << "clBlack";
    QTest::newRow("clSkyBlue") << 0xF0CAA6u << "clSkyBlue";
    QTest::newRow("clMedGray") << 0xA4A0A0u << "clMedGray";
    QTest::newRow("clNone") << 0x1FFFFFFFu << "clNone";
    QTest::newRow("clDefault") << 0x20000000u << "clDefault";
    QTest::newRow("clWindow") << 0xFF000005u << "clWindow";
    QTest::newRow("clBtnFace") << 0xFF00000Fu << "clBtnFace";
    QTest::newRow("cl3DDkShadow") << 0xFF000015u << "cl3DDkShadow";
    QTest::newRow("clInfoBk") << 0xFF000018u << "clInfoBk";
    QTest::newRow("clHotLight") << 0xFF00001Au << "clHotLight";
    QTest::newRow("clMenuBar") << 0xFF00001Eu << "clMenuBar";
    // A colour without a name is written as the signed decimal of its 32 bits: 0x00FF8000 is
    // 16744448.
    QTest::newRow("unnamed colour") << 0x00FF8000u << "16744448";
    // With the top byte set the signed value is negative: 0xFF000019 is -16777216 + 25, which is
    // -16777191.
    QTest::newRow("unnamed system colour 25") << 0xFF000019u << "-16777191";
}

void TestStorageValues::colours()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(SV::fromColour(Colour(value)), text);
    QCOMPARE(SV::toColour(text), std::optional<Colour>(Colour(value)));
    // Names are read in any case. Lower-casing leaves the digits of the two unnamed rows as they
    // are, so those rows pass here too.
    QCOMPARE(SV::toColour(text.toLower()), std::optional<Colour>(Colour(value)));
}

void TestStorageValues::everyColourNameRoundTrips()
{
    const auto names = SV::colourNames();
    QCOMPARE(names.size(), size_t(52));
    std::set<qint32> values;
    for (const NamedValue &n : names) {
        // A value may have one name only. Were two names to share a value, writing could give back
        // just one of them, and the other would not survive a round trip.
        QVERIFY2(values.insert(n.value).second, n.name);
        QCOMPARE(SV::fromColour(Colour::fromInt(n.value)), QLatin1String(n.name));
    }
    QCOMPARE(SV::toColour(QStringLiteral("clPink")), std::optional<Colour>());
    QCOMPARE(SV::toColour(QString()), std::optional<Colour>());
}

void TestStorageValues::charsetsAndCursors_data()
{
    // Selects the table for the row. The same number means different things in each: 0 is
    // ANSI_CHARSET among the charsets and crDefault among the cursors.
    QTest::addColumn<bool>("charset");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("DEFAULT_CHARSET") << true << 1 << "DEFAULT_CHARSET";
    QTest::newRow("ANSI_CHARSET") << true << 0 << "ANSI_CHARSET";
    QTest::newRow("EASTEUROPE_CHARSET") << true << 238 << "EASTEUROPE_CHARSET";
    QTest::newRow("OEM_CHARSET") << true << 255 << "OEM_CHARSET";
    QTest::newRow("unnamed charset") << true << 100 << "100";
    QTest::newRow("crDefault") << false << 0 << "crDefault";
    QTest::newRow("crIBeam") << false << -4 << "crIBeam";
    QTest::newRow("crNone") << false << -1 << "crNone";
    QTest::newRow("crHandPoint") << false << -21 << "crHandPoint";
    QTest::newRow("unnamed cursor") << false << 7 << "7";
}

void TestStorageValues::charsetsAndCursors()
{
    QFETCH(bool, charset);
    QFETCH(qint32, value);
    QFETCH(QString, text);
    const auto table = charset ? SV::charsetNames() : SV::cursorNames();
    QCOMPARE(SV::fromNamed(value, table), text);
    QCOMPARE(SV::toNamed(text, table), std::optional<qint32>(value));
    QCOMPARE(SV::toNamed(text.toLower(), table), std::optional<qint32>(value));
    // Text that is neither a name in the table nor a number fails, while a number without a name,
    // such as 100, is accepted above.
    QCOMPARE(SV::toNamed(QStringLiteral("nonsense"), table), std::optional<qint32>());
}

void TestStorageValues::commandTable()
{
    const auto table = EditorCommands::table();
    QCOMPARE(table.size(), size_t(EditorCommands::Count));
    std::set<int> numbers;
    std::set<QString> names;
    for (const auto &e : table) {
        QVERIFY2(numbers.insert(e.number).second, e.name);
        // The names are compared in lower case because reading a command ignores case; two names
        // differing only in case could not be told apart.
        QVERIFY2(names.insert(QString::fromLatin1(e.name).toLower()).second, e.name);
    }
    // Table order and a few fixed numbers.
    QCOMPARE(QLatin1String(table[0].name), QLatin1String("ecNone"));
    // Index and command number are different things: index 18 holds number 101 and index 34 holds
    // 117. Code that has an index must go through the entry to get the number.
    QCOMPARE(QLatin1String(table[17].name), QLatin1String("ecGotoXY"));
    QCOMPARE(QLatin1String(table[18].name), QLatin1String("ecSelLeft"));
    QCOMPARE(table[18].number, 101);
    QCOMPARE(QLatin1String(table[34].name), QLatin1String("ecSelGotoXY"));
    QCOMPARE(table[34].number, 117);
    QCOMPARE(QLatin1String(table[70].name), QLatin1String("ecUserFirst"));
    QCOMPARE(QLatin1String(table[99].name), QLatin1String("ecString"));
    // Numbers above the named 1001 count as user commands as well, although only 1001 has an
    // identifier of its own.
    QVERIFY(EditorCommands::isUserCommand(1001));
    QVERIFY(EditorCommands::isUserCommand(1500));
    QVERIFY(!EditorCommands::isUserCommand(650));
    // Completion on the options dialog picks the first in table order.
    QString first;
    // Several names start with "ecSel", ecSelectAll among them, so the order of the table decides
    // which one is offered. Moving entries changes what the user gets while typing.
    for (const auto &e : table)
        if (QString::fromLatin1(e.name).startsWith(QLatin1String("ecsel"), Qt::CaseInsensitive)) {
            first = QLatin1String(e.name);
            break;
        }
    QCOMPARE(first, QStringLiteral("ecSelLeft"));
}

void TestStorageValues::readableCommandNames()
{
    // Every command has a readable name of its own, found back from it.
    std::set<QString> captions;
    for (const auto &e : EditorCommands::table()) {
        const QString caption = QString::fromLatin1(e.caption);
        QVERIFY2(!caption.trimmed().isEmpty(), e.name);
        QVERIFY2(caption != QLatin1String(e.name), e.name);
        // Captions have to differ even without regard to case, since the lookup two lines down
        // finds a command from its upper-cased caption.
        QVERIFY2(captions.insert(caption.toLower()).second, e.caption);
        QCOMPARE(EditorCommands::caption(e.number), caption);
        QCOMPARE(EditorCommands::numberOfCaption(caption.toUpper()), std::optional<int>(e.number));
        // The identifier stays what the settings hold.
        QCOMPARE(EditorCommands::number(QLatin1String(e.name)), std::optional<int>(e.number));
    }
    QCOMPARE(EditorCommands::caption(number(EditorCommand::ecUp)), QStringLiteral("Move caret up"));
    QCOMPARE(EditorCommands::caption(number(EditorCommand::ecSelUp)), QStringLiteral("Select up"));
    // The two kinds of name are not mixed: an identifier is not accepted where a caption is
    // expected.
    QCOMPARE(EditorCommands::numberOfCaption(QStringLiteral("ecUp")), std::optional<int>());
    // A number that is not in the table has an empty caption; the caller has to supply some other
    // text, as commandText does with the number itself.
    QCOMPARE(EditorCommands::caption(624), QString());
}

void TestStorageValues::commandTextAndCompletion_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("caret move") << int(number(EditorCommand::ecUp)) << "Move caret up";
    QTest::newRow("selecting move") << int(number(EditorCommand::ecSelUp)) << "Select up";
    // The ten bookmark commands have consecutive numbers, so ecSetMarker0 + 3 is 351 + 3 = 354,
    // the command for bookmark 3.
    QTest::newRow("bookmark") << int(number(EditorCommand::ecSetMarker0) + 3) << "Set bookmark 3";
    QTest::newRow("first user command") << 1001 << "User command";
    // User commands share one caption, so the caption alone does not tell 1500 from 1001.
    QTest::newRow("later user command") << 1500 << "User command";
    QTest::newRow("unknown number") << 777 << "777";
}

void TestStorageValues::commandTextAndCompletion()
{
    QFETCH(int, command);
    QFETCH(QString, text);
    QCOMPARE(EditorOptionsRules::commandText(command), text);
    // Typing the start of a shown name completes to the first such name in table order.
    const auto table = EditorCommands::table();
    // The result is an index into the table, not a command number. The typed start is in lower
    // case, "move" for "Move caret up", so matching has to ignore case, and the entry found may be
    // another command with the same start.
    const std::optional<int> index = EditorOptionsRules::completeCommand(text.left(4).toLower());
    // The text of an unknown command is just its number, and digits complete to no caption.
    if (command == 777) {
        QCOMPARE(index, std::optional<int>());
        return;
    }
    // A failed QVERIFY leaves the function, so the index is not dereferenced below when nothing
    // was found.
    QVERIFY(index);
    QVERIFY(QLatin1String(table[*index].caption).startsWith(text.left(4), Qt::CaseInsensitive));
    // No earlier entry may match, which proves that the result is the first one in table order.
    for (int i = 0; i < *index; ++i)
        QVERIFY(!QLatin1String(table[i].caption).startsWith(text.left(4), Qt::CaseInsensitive));
    const std::optional<int> whole = EditorOptionsRules::completeCommand(text);
    QVERIFY(whole);
    // A name typed in full has to give that very name and not a longer one that begins with it.
    // Texts are compared, not numbers, because 1500 completes to an entry that merely shares its
    // caption.
    QCOMPARE(EditorOptionsRules::commandText(table[*whole].number), text);
    QCOMPARE(EditorOptionsRules::completeCommand(QStringLiteral("ecUp")), std::optional<int>());
}

void TestStorageValues::commands_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    // Rows whose text is a number have no identifier: 1002 is written as "1002", though 1001 is
    // ecUserFirst. Numbers survive the round trip even when the table does not know them.
    const std::pair<int, const char *> rows[] = {
        {0, "ecNone"},           {1, "ecLeft"},          {17, "ecGotoXY"},        {116, "ecSelEditorBottom"},
        {199, "ecSelectAll"},    {201, "ecCopy"},        {211, "ecScrollUp"},     {223, "ecToggleMode"},
        {233, "ecLineSelect"},   {250, "ecMatchBracket"}, {251, "ecCommentBlock"}, {301, "ecGotoMarker0"},
        {310, "ecGotoMarker9"},  {351, "ecSetMarker0"},  {360, "ecSetMarker9"},   {490, "ecContextHelp"},
        {501, "ecDeleteLastChar"}, {510, "ecInsertLine"}, {511, "ecChar"},        {550, "ecImeStr"},
        {601, "ecUndo"},         {603, "ecCut"},         {604, "ecPaste"},        {613, "ecShiftTab"},
        {623, "ecTitleCase"},    {627, "ecToggleCaseBlock"}, {630, "ecString"},   {650, "ecAutoCompletion"},
        {1001, "ecUserFirst"},   {1002, "1002"},         {624, "624"},            {-3, "-3"},
    };
    for (const auto &[number, text] : rows)
        QTest::newRow(text) << number << QString::fromLatin1(text);
}

void TestStorageValues::commands()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(SV::fromCommand(number), text);
    QCOMPARE(SV::toCommand(text), std::optional<int>(number));
    QCOMPARE(SV::toCommand(text.toUpper()), std::optional<int>(number));
    // An unknown name fails, unlike an unknown number, since there is no number to keep for it.
    QCOMPARE(SV::toCommand(QStringLiteral("ecJump")), std::optional<int>());
}

void TestStorageValues::shortcutsToQt_data()
{
    // A code holds the key in its low byte and the modifiers above it: 0x2000 for Shift, 0x4000
    // for Ctrl, 0x8000 for Alt. Ctrl+Z is 16384 + 90 = 16474, and Shift+Ctrl+Z is 8192 more,
    // 24666.
    QTest::addColumn<int>("code");
    QTest::addColumn<QKeyCombination>("key");
    QTest::newRow("Ctrl+Z") << 16474 << QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
    QTest::newRow("Shift+Ctrl+Z") << 24666 << QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Z);
    QTest::newRow("Alt+Backspace") << 32776 << QKeyCombination(Qt::AltModifier, Qt::Key_Backspace);
    QTest::newRow("Shift+Alt+Backspace") << 40968 << QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_Backspace);
    QTest::newRow("Up") << 38 << QKeyCombination(Qt::Key_Up);
    QTest::newRow("Page Down") << 34 << QKeyCombination(Qt::Key_PageDown);
    QTest::newRow("Enter") << 13 << QKeyCombination(Qt::Key_Return);
    QTest::newRow("Ctrl+0") << 16432 << QKeyCombination(Qt::ControlModifier, Qt::Key_0);
    QTest::newRow("Shift+Ctrl+9") << 24633 << QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_9);
    QTest::newRow("Ctrl+F1") << 16496 << QKeyCombination(Qt::ControlModifier, Qt::Key_F1);
    QTest::newRow("F24") << 135 << QKeyCombination(Qt::Key_F24);
    // Keypad keys have codes of their own, and the keypad modifier keeps them apart in Qt: 101 is
    // the keypad 5, while the 5 of the main row is 53.
    QTest::newRow("keypad 5") << 101 << QKeyCombination(Qt::KeypadModifier, Qt::Key_5);
    QTest::newRow("keypad /") << 111 << QKeyCombination(Qt::KeypadModifier, Qt::Key_Slash);
    QTest::newRow("semicolon") << 186 << QKeyCombination(Qt::Key_Semicolon);
    QTest::newRow("quote") << 222 << QKeyCombination(Qt::Key_Apostrophe);
    QTest::newRow("backquote") << 192 << QKeyCombination(Qt::Key_QuoteLeft);
    QTest::newRow("no key") << 0 << QKeyCombination(Qt::Key_unknown);
    QTest::newRow("unknown key code") << 16384 + 7 << QKeyCombination(Qt::Key_unknown);
    QTest::newRow("modifier bits only") << 0x2000 << QKeyCombination(Qt::Key_unknown);
    // A code with a bit above Alt is refused as a whole. Masking the bit off would turn 0x10000 +
    // 65 into a plain A.
    QTest::newRow("bits beyond Alt") << 0x10000 + 65 << QKeyCombination(Qt::Key_unknown);
}

void TestStorageValues::shortcutsToQt()
{
    QFETCH(int, code);
    QFETCH(QKeyCombination, key);
    QCOMPARE(ShortcutCode::toQt(code), key);
    // Many codes end up as Key_unknown, so there is no single code to go back to; only known keys
    // are checked in reverse.
    if (key.key() != Qt::Key_unknown)
        QCOMPARE(ShortcutCode::fromQt(key), code);
}

void TestStorageValues::shortcutsFromQt_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("code");
    const auto shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    // With Shift held, Qt may report the symbol and not the digit key. It has to lead back to the
    // digit: '!' is the 1 key, so the code is 8192 + 16384 + 49 = 24625.
    QTest::newRow("Shift+Ctrl+1 typed as '!'") << QKeyCombination(shiftCtrl, Qt::Key_Exclam) << 24625;
    QTest::newRow("Shift+Ctrl+0 typed as ')'") << QKeyCombination(shiftCtrl, Qt::Key_ParenRight) << 24624;
    QTest::newRow("Shift+Ctrl+2 typed as '@'") << QKeyCombination(shiftCtrl, Qt::Key_At) << 24626;
    QTest::newRow("Shift+Tab as Backtab") << QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab) << 8201;
    // Backtab already means Shift+Tab, so the Shift bit is added even when the modifier is absent:
    // 8192 + 9 = 8201.
    QTest::newRow("Backtab without Shift") << QKeyCombination(Qt::Key_Backtab) << 8201;
    // Both Enter keys share code 13, and reading 13 gives Key_Return, so this conversion works in
    // one direction only.
    QTest::newRow("keypad Enter") << QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter) << 13;
    // For arrows the keypad modifier is dropped and the usual code 37 results, whereas for minus
    // it decides between 109 and 189.
    QTest::newRow("keypad arrow") << QKeyCombination(Qt::KeypadModifier, Qt::Key_Left) << 37;
    QTest::newRow("keypad minus") << QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus) << 109;
    QTest::newRow("minus") << QKeyCombination(Qt::Key_Minus) << 189;
    // The symbol is traced back to a digit key only when Shift is held; without it the result is
    // 0, which stands for no key.
    QTest::newRow("'*' without Shift stays unknown") << QKeyCombination(Qt::Key_Asterisk) << 0;
    // The code has no bit for Meta. Dropping the modifier would store a plain A, so the whole
    // combination gives 0.
    QTest::newRow("Meta is not stored") << QKeyCombination(Qt::MetaModifier, Qt::Key_A) << 0;
    QTest::newRow("a key without a code") << QKeyCombination(Qt::Key_Eacute) << 0;
    QTest::newRow("modifier key alone") << QKeyCombination(Qt::ControlModifier, Qt::Key_Control) << 0;
}

void TestStorageValues::shortcutsFromQt()
{
    QFETCH(QKeyCombination, key);
    QFETCH(int, code);
    QCOMPARE(ShortcutCode::fromQt(key), code);
}

void TestStorageValues::everyCodeRoundTrips()
{
    // Every key code the table knows, with every modifier combination.
    int known = 0;
    // Starts at 1 because 0 means no key. The modifier values leave the low byte free, so the
    // bitwise or below cannot alter the key.
    for (int vk = 1; vk <= 0xFF; ++vk) {
        for (int mods : {0, 0x2000, 0x4000, 0x8000, 0x6000, 0xE000}) {
            const int code = vk | mods;
            const QKeyCombination key = ShortcutCode::toQt(code);
            // Codes without a key are skipped silently, so a key lost from the table would go
            // unnoticed here; the total at the end catches it.
            if (key.key() == Qt::Key_unknown)
                continue;
            // Counts a key once, in its form without modifiers, and not once for each combination
            // tried.
            if (mods == 0)
                ++known;
            QCOMPARE(ShortcutCode::fromQt(key), code);
        }
    }
    // 5 + 4 + 4 + 2 single keys, 10 digits, 26 letters, 10 keypad digits,
    // 6 keypad operators, 24 F-keys, 11 punctuation keys.
    QCOMPARE(known, 102);
}

// Runs with a QCoreApplication only, which is enough as long as no test here creates a window or a
// widget.
QTEST_GUILESS_MAIN(TestStorageValues)
#include "tst_storagevalues.moc"
