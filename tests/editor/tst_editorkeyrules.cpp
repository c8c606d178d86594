// The rules behind the editor's keys and gutter, without a window: key
// sequences through the bindings, and the gutter's number texts.
#include "editor/EditorCommands.h"
#include "settings/GutterNumberFormat.h"
#include "editor/KeySequenceMatcher.h"
#include "settings/ShortcutCode.h"

#include <QTest>

using namespace mf;
using Outcome = KeySequenceMatcher::Outcome;

// Test data columns hold their values by Qt metatype, so the outcome enum is declared here, at
// global scope, ahead of the addColumn and QFETCH calls that use it.
Q_DECLARE_METATYPE(KeySequenceMatcher::Outcome)

namespace {

// 'K' - 'A' is 10, so this is the key code ten after VkA, with the Ctrl flag set.
constexpr int CtrlK = ShortcutCode::make(ShortcutCode::VkA + 'K' - 'A', false, true);
constexpr int KeyB = ShortcutCode::VkA + 1;
constexpr int KeyC = ShortcutCode::VkA + 2;
constexpr int F2 = ShortcutCode::VkF1 + 1;
constexpr int F3 = ShortcutCode::VkF1 + 2;

} // namespace

// Two rule sets are checked by table. Key sequences go through a fresh KeySequenceMatcher, and
// gutter settings are turned into a GutterNumberFormat whose texts are compared. Nothing is shown
// on a screen, so a failure here lies in the rules and not in the widget.
class TstEditorKeyRules : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data()
    {
        QTest::addColumn<QList<KeyStroke>>("bindings");
        QTest::addColumn<QList<int>>("keys");
        // The outcome of the last key, and its command.
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("command");

        // One binding made of two keys, Ctrl+K and then B. The rows below press parts of it.
        const QList<KeyStroke> pair{{number(EditorCommand::ecSelectAll), CtrlK, KeyB}};
        QTest::newRow("single key") << QList<KeyStroke>{{7, F2, 0}} << QList<int>{F2} << Outcome::Command << 7;
        QTest::newRow("unbound key") << QList<KeyStroke>{{7, F2, 0}} << QList<int>{F3} << Outcome::NoBinding << 0;
        QTest::newRow("first key of a pair waits") << pair << QList<int>{CtrlK} << Outcome::Waiting << 0;
        QTest::newRow("pair completed") << pair << QList<int>{CtrlK, KeyB} << Outcome::Command
                                        << int(number(EditorCommand::ecSelectAll));
        QTest::newRow("second key alone is nothing") << pair << QList<int>{KeyB} << Outcome::NoBinding << 0;
        // C doesn't complete the pair held by Ctrl+K, so it is looked up as if pressed first and
        // gives command 9.
        QTest::newRow("a wrong second key is taken on its own")
            << (pair + QList<KeyStroke>{{9, KeyC, 0}}) << QList<int>{CtrlK, KeyC} << Outcome::Command << 9;
        // C drops the held Ctrl+K, so the B after it counts as a first key. Were Ctrl+K still
        // held, B would select everything.
        QTest::newRow("held key is forgotten after a wrong second key")
            << pair << QList<int>{CtrlK, KeyC, KeyB} << Outcome::NoBinding << 0;
        QTest::newRow("the first of two bindings of a key wins")
            << QList<KeyStroke>{{7, F2, 0}, {8, F2, 0}} << QList<int>{F2} << Outcome::Command << 7;
        // The pair stands first in the list, yet the single-key binding gives 6 without waiting.
        // List order decides between equal bindings, not between a pair and a key alone.
        QTest::newRow("a key bound alone acts at once though it starts a pair")
            << QList<KeyStroke>{{5, CtrlK, KeyB}, {6, CtrlK, 0}} << QList<int>{CtrlK} << Outcome::Command << 6;
        // A first key of 0 means no key. B must not match here merely because nothing is held.
        QTest::newRow("a binding without a first key can't be pressed")
            << QList<KeyStroke>{{5, 0, KeyB}} << QList<int>{KeyB} << Outcome::NoBinding << 0;
        // The second Ctrl+K has to complete the pair, not start it again.
        QTest::newRow("the same key twice as a pair")
            << QList<KeyStroke>{{4, CtrlK, CtrlK}} << QList<int>{CtrlK, CtrlK} << Outcome::Command << 4;
    }

    void sequences()
    {
        QFETCH(QList<KeyStroke>, bindings);
        QFETCH(QList<int>, keys);
        QFETCH(Outcome, outcome);
        QFETCH(int, command);
        KeySequenceMatcher matcher;
        matcher.setBindings(bindings);
        KeySequenceMatcher::Result result;
        // Results before the last key are overwritten, so a row judges its last key alone. The
        // matcher carries the held key from one press to the next.
        for (int key : keys)
            result = matcher.press(key);
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.command, command);
        // Waiting is the one outcome that may leave a key held.
        QCOMPARE(matcher.isWaiting(), outcome == Outcome::Waiting);
    }

    void completesOnlyTheHeldPair()
    {
        KeySequenceMatcher matcher;
        matcher.setBindings({{1, CtrlK, KeyB}});
        QVERIFY(!matcher.completes(KeyB));
        matcher.press(CtrlK);
        QVERIFY(matcher.completes(KeyB));
        QVERIFY(!matcher.completes(KeyC));
        // New bindings drop a held key.
        matcher.setBindings({{1, CtrlK, KeyB}});
        QVERIFY(!matcher.isWaiting());
    }

    void gutterNumbers_data()
    {
        QTest::addColumn<bool>("zeroStart");
        QTest::addColumn<int>("first");
        QTest::addColumn<bool>("leadingZeros");
        QTest::addColumn<int>("digits");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<qint64>("lineCount");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("widest");

        // The line index counts from zero, so index 0 shows "1". The widest text is a run of nines
        // as long as the last number: 120 has three digits, hence "999".
        QTest::newRow("plain") << false << 1 << false << 4 << qint64(0) << qint64(120) << "1" << "999";
        // Counting from zero, 100 lines end at 99, so two digits are enough.
        QTest::newRow("start at zero") << true << 1 << false << 4 << qint64(0) << qint64(100) << "0" << "99";
        QTest::newRow("leading zeros") << false << 1 << true << 4 << qint64(6) << qint64(10) << "0007" << "9999";
        // The digit count is a minimum. 1200 lines need four digits, so a setting of 2 still gives
        // "0007".
        QTest::newRow("more lines than digits") << false << 1 << true << 2 << qint64(6) << qint64(1200) << "0007"
                                                << "9999";
        QTest::newRow("zeros from zero") << true << 1 << true << 3 << qint64(0) << qint64(5) << "000" << "999";
        // The last number is 100 + 900 = 1000, one digit longer than the line count 901.
        QTest::newRow("other first number") << false << 100 << false << 4 << qint64(0) << qint64(901) << "100"
                                            << "9999";
        // A first number of -5 counts as 1, so index 2 shows "3".
        QTest::newRow("first number below one") << false << -5 << false << 4 << qint64(2) << qint64(3) << "3"
                                                << "9";
    }

    void gutterNumbers()
    {
        QFETCH(bool, zeroStart);
        QFETCH(int, first);
        QFETCH(bool, leadingZeros);
        QFETCH(int, digits);
        QFETCH(qint64, line);
        QFETCH(qint64, lineCount);
        QFETCH(QString, text);
        QFETCH(QString, widest);
        EditorGutter gutter;
        gutter.zeroStart = zeroStart;
        gutter.lineNumberStart = first;
        gutter.leadingZeros = leadingZeros;
        gutter.digitCount = digits;
        const GutterNumberFormat format = GutterNumberFormat::of(gutter);
        QCOMPARE(format.text(line, lineCount), text);
        QCOMPARE(format.widest(lineCount, 0), widest);
        // A first number of one or less counts as plain, as long as zero start and leading zeros
        // are off.
        QCOMPARE(format.isPlain(), !zeroStart && first <= 1 && !leadingZeros);
    }
};

QTEST_GUILESS_MAIN(TstEditorKeyRules)
#include "tst_editorkeyrules.moc"
