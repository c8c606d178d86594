/*
 * Runs SearchReplace::run over a MemoryTextBuffer with the plain or the regular expression engine,
 * and checks both the number it returns and the state it leaves. Texts are written with their
 * selection marked in: loadMarked puts them into the buffer and renderMarked writes the outcome in
 * the same form, so one comparison covers text, anchor and caret. The buffer carries the selection
 * from one search to the next, which is how the repeated searches move on. Replace passes also
 * take a callback that plays the user: it is given a question about a match, and its answer steers
 * the rest of the pass.
 */
#include "MarkedText.h"

#include "common/Error.h"
#include "search/MemoryTextBuffer.h"
#include "search/PlainSearchEngine.h"
#include "search/RegexSearchEngine.h"
#include "search/SearchReplace.h"

#include <QRegularExpression>
#include <QTest>

using namespace mf;

// The tests share no state: each row fills a buffer of its own, so rows can be added or moved
// without touching the others.
class TestSearchEngine : public QObject
{
    Q_OBJECT

private:
    // Runs one search and returns how many matches it found. Both engines are new on each call, so
    // when a test searches again, only the text and selection in the buffer carry over. No caller
    // sets ssoReplace.
    static int runFind(MemoryTextBuffer &buffer, const QString &search, int options, bool regex)
    {
        PlainSearchEngine plain;
        RegexSearchEngine expression;
        // Casting one side to the base class lets the conditional give a SearchEngine reference
        // for either engine.
        SearchEngine &engine = regex ? static_cast<SearchEngine &>(expression) : plain;
        return SearchReplace::run(buffer, engine, search, QString(), quint8(options));
    }

private slots:
    // A forward match leaves the caret at its end and a backward one at its start. Where found is
    // 0, expected repeats text, because a search that fails must leave the caret and the selection
    // where they were.
    void find_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("search");
        // The sso flags joined by or; 0 searches forward from the caret and ignores letter case.
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("found");

        const int Case = ssoMatchCase, Word = ssoWholeWord, Back = ssoBackwards, All = ssoEntireScope,
                  Sel = ssoSelectedOnly;
        QTest::newRow("forward from the caret") << QByteArray("abc a|b abc abc") << true << "abc" << 0 << false
                                                << QByteArray("abc ab ^abc| abc") << 1;
        QTest::newRow("entire scope ignores the caret") << QByteArray("abc |abc") << true << "abc" << All << false
                                                        << QByteArray("^abc| abc") << 1;
        // The caret at 9 cuts through the last abc, which runs from 8 to 11, so the search takes
        // the one from 4 to 7.
        QTest::newRow("backwards from the caret") << QByteArray("abc abc a|bc") << true << "abc" << Back << false
                                                  << QByteArray("abc |abc^ abc") << 1;
        QTest::newRow("backwards over the entire scope") << QByteArray("a|bc abc") << true << "abc" << (Back | All)
                                                         << false << QByteArray("abc |abc^") << 1;
        QTest::newRow("match starting at the caret") << QByteArray("x |abc") << true << "abc" << 0 << false
                                                     << QByteArray("x ^abc|") << 1;
        QTest::newRow("match ending at the caret") << QByteArray("x abc| y") << true << "abc" << Back << false
                                                   << QByteArray("x |abc^ y") << 1;
        QTest::newRow("no wrap-around") << QByteArray("abc |x") << true << "abc" << 0 << false
                                        << QByteArray("abc |x") << 0;
        QTest::newRow("letter case ignored") << QByteArray("|x ABC") << true << "abc" << 0 << false
                                             << QByteArray("x ^ABC|") << 1;
        QTest::newRow("letter case matched") << QByteArray("|ABC abc") << true << "abc" << Case << false
                                             << QByteArray("ABC ^abc|") << 1;
        // A match need not be as long as the search text: in UTF-8 the capital sharp s takes three
        // bytes and the small one two, so 7 bytes searched for select 8 bytes here.
        QTest::newRow("non-ASCII letter case ignored, capital sharp s too") << QByteArray("|x GRÖẞE größe") << true << "größe" << 0 << false
                                                       << QByteArray("x ^GRÖẞE| größe") << 1;
        QTest::newRow("non-ASCII upper case found") << QByteArray("|x ÉTÉ") << true << "été" << 0 << false
                                                    << QByteArray("x ^ÉTÉ|") << 1;
        QTest::newRow("whole words skip word characters and punctuation counts")
            << QByteArray("|abcd _abc abc.") << true << "abc" << Word << false << QByteArray("abcd _abc ^abc|.") << 1;
        QTest::newRow("whole words with non-ASCII letters") << QByteArray("|éabc abcß (abc)") << true << "abc" << Word
                                                            << false << QByteArray("éabc abcß (^abc|)") << 1;
        QTest::newRow("whole words backwards") << QByteArray("abc xabc|") << true << "abc" << (Word | Back) << false
                                               << QByteArray("|abc^ xabc") << 1;
        QTest::newRow("selection only stays in the selection")
            << QByteArray("abc ^xx abc xx| abc") << true << "abc" << Sel << false << QByteArray("abc xx ^abc| xx abc")
            << 1;
        QTest::newRow("selection only searches the whole selection backwards")
            << QByteArray("abc ^abc xx abc| abc") << true << "abc" << (Sel | Back) << false
            << QByteArray("abc abc xx |abc^ abc") << 1;
        // The caret is the selection's end, at 9. A search from there would find nothing inside,
        // so it has to begin at the selection's start, at 4.
        QTest::newRow("selection only with the caret inside ignores the caret")
            << QByteArray("abc ^abc x|x abc") << true << "abc" << Sel << false << QByteArray("abc ^abc| xx abc") << 1;
        // The selection outranks ssoEntireScope: abc stands on both sides of it and neither is
        // taken.
        QTest::newRow("selection only finds nothing outside") << QByteArray("abc ^xx| abc") << true << "abc"
                                                              << (Sel | All) << false << QByteArray("abc ^xx| abc") << 0;
        // With nothing selected the flag sets no limit, and the caret or, in the next row, the
        // entire scope decides where the search begins.
        QTest::newRow("selection only without a selection starts at the caret")
            << QByteArray("abc |abc") << true << "abc" << Sel << false << QByteArray("abc ^abc|") << 1;
        QTest::newRow("selection only without a selection, entire scope")
            << QByteArray("abc |abc") << true << "abc" << (Sel | All) << false << QByteArray("^abc| abc") << 1;
        QTest::newRow("a match never spans a line break") << QByteArray("|ab\ncd") << true << "b\nc" << 0 << false
                                                          << QByteArray("|ab\ncd") << 0;
        // An empty search text finds nothing; it does not count as a match at the first position.
        QTest::newRow("empty search text") << QByteArray("|abc") << true << "" << All << false << QByteArray("|abc")
                                           << 0;
        // The four blocks of 16 bytes hold only near misses, such as ab before a space or a-c. The
        // match lies behind them, from 65 to 68.
        QTest::newRow("long line, letter case ignored")
            << QByteArray("|") + QByteArray("ab ac AB aC a-c ").repeated(4) + "xaBc" << true << "ABC" << 0 << false
            << QByteArray("ab ac AB aC a-c ").repeated(4) + "x^aBc|" << 1;
        QTest::newRow("long line, punctuation matched exactly")
            << QByteArray("|") + QByteArray("a@c a`c ").repeated(5) + "A@C" << true << "a@c" << All << false
            << QByteArray("^a@c|") + QByteArray(" a`c ") + QByteArray("a@c a`c ").repeated(4) + "A@C" << 1;
        // C9 and E9 are the two cases of the same letter in Latin-1. Each 6-byte block starts like
        // the search text and breaks off at its third byte, so the match comes after five blocks,
        // from 30 to 33.
        QTest::newRow("long Latin-1 line, letter case ignored")
            << QByteArray("|") + QByteArray("\xe9t \xd7t ").repeated(5) + "\xc9T\xc9" << false << "été" << 0 << false
            << QByteArray("\xe9t \xd7t ").repeated(5) + "^\xc9T\xc9|" << 1;
        QTest::newRow("Latin-1 text, letter case ignored") << QByteArray("|x \xc9T\xc9 \xe9t\xe9") << false << "été"
                                                           << 0 << false << QByteArray("x ^\xc9T\xc9| \xe9t\xe9") << 1;
        // The euro sign has no Latin-1 byte. A lossy conversion of the search text could put a
        // question mark in its place and then match this text wrongly.
        QTest::newRow("Latin-1 text cannot hold the character") << QByteArray("|a ? b") << false << "a € b" << 0
                                                                << false << QByteArray("|a ? b") << 0;
        // The literal is split after \xe9 because a, b and c are hex digits and would be read as
        // part of the escape.
        QTest::newRow("Latin-1 whole words") << QByteArray("|\xe9" "abc abc") << false << "abc" << Word << false
                                             << QByteArray("\xe9" "abc ^abc|") << 1;

        QTest::newRow("regex with groups") << QByteArray("|x a1b2 a3") << true << "a(\\d)b" << 0 << true
                                           << QByteArray("x ^a1b|2 a3") << 1;
        QTest::newRow("regex ignoring letter case") << QByteArray("|x ABC") << true << "a.c" << 0 << true
                                                    << QByteArray("x ^ABC|") << 1;
        QTest::newRow("regex matching letter case") << QByteArray("|x ABC") << true << "a.c" << Case << true
                                                    << QByteArray("|x ABC") << 0;
        // ssoWholeWord has no effect on an expression; one that needs word bounds has to say so
        // itself with \b.
        QTest::newRow("regex ignores whole words") << QByteArray("|xabcx") << true << "abc" << Word << true
                                                   << QByteArray("x^abc|x") << 1;
        // The caret at 1 must not pass for a line start, so the match is the one on the second
        // line, from 3 to 5.
        QTest::newRow("regex ^ holds at line starts only") << QByteArray("a|b\nab") << true << "^ab" << 0 << true
                                                           << QByteArray("ab\n^ab|") << 1;
        // The line ends before the CR, so $ holds at 2 and the CR stays outside the match.
        QTest::newRow("regex $ before CR LF") << QByteArray("|ab\r\ncd") << true << "b$" << 0 << true
                                              << QByteArray("a^b|\r\ncd") << 1;
        QTest::newRow("regex stops at the line end") << QByteArray("|ab  \ncd") << true << "b\\s*" << 0 << true
                                                     << QByteArray("a^b  |\ncd") << 1;
        QTest::newRow("regex cannot span lines") << QByteArray("|ab\ncd") << true << "b\\sc" << 0 << true
                                                 << QByteArray("|ab\ncd") << 0;
        // CR and LF are not x either, so the class would run on over the break if it could see it;
        // the match has to end at 2.
        QTest::newRow("regex negated class stays in the line") << QByteArray("|ab\r\ncd") << true << "[^x]+" << 0
                                                                << true << QByteArray("^ab|\r\ncd") << 1;
        QTest::newRow("regex lookbehind sees only its line") << QByteArray("|a\nb ab") << true << "(?<=a)b" << 0
                                                             << true << QByteArray("a\nb a^b|") << 1;
        // The engine's positions must come back as bytes: x1 is the third character but starts at
        // byte 3, because the letter before it takes two bytes.
        QTest::newRow("regex after non-ASCII text") << QByteArray("|ä x1 ö x2") << true << "x\\d" << 0 << true
                                                    << QByteArray("ä ^x1| ö x2") << 1;
        QTest::newRow("regex backwards takes the last match") << QByteArray("x1 x2 x3|") << true << "x\\d" << Back
                                                              << true << QByteArray("x1 x2 |x3^") << 1;
        // An expression always sees the whole line, wherever the caret or the
        // selection cuts it.
        QTest::newRow("regex backwards, $ only at the line end") << QByteArray("foo|bar") << true << "o$" << Back
                                                                  << true << QByteArray("foo|bar") << 0;
        // The first foo ends at the caret, but a b follows it, so \b fails there. The second foo
        // lies beyond the caret.
        QTest::newRow("regex backwards, \\b sees past the caret") << QByteArray("foo|bar foo") << true << "foo\\b"
                                                                   << Back << true << QByteArray("foo|bar foo") << 0;
        // The number 12345 reaches past the caret at 5. It is passed over whole, not shortened to
        // 123, and the 7 before it is taken.
        QTest::newRow("regex backwards, no match cut short at the caret")
            << QByteArray("7 123|45") << true << "\\d+" << Back << true << QByteArray("|7^ 12345") << 1;
        // The ab that ends at the caret is followed by c, which the lookahead must see; the search
        // goes on to the ab at 0.
        QTest::newRow("regex backwards, lookahead past the caret") << QByteArray("ab ab|c") << true << "ab(?!c)"
                                                                   << Back << true << QByteArray("|ab^ abc") << 1;
        // The selection ends at 3 in the middle of the line, so $ does not hold there.
        QTest::newRow("regex in a selection, $ only at the line end") << QByteArray("^foo|bar") << true << "o$"
                                                                      << Sel << true << QByteArray("^foo|bar") << 0;
        // The selection runs from 1 to 6 and cuts a23 short. That match is dropped as a whole, and
        // a1 from 1 to 3 is the last one that fits.
        QTest::newRow("regex backwards in a selection") << QByteArray("x^a1 a2|3") << true << "a\\d+"
                                                        << (Sel | Back) << true << QByteArray("x|a1^ a23") << 1;
        // Expressions that see across a line break when run over a block of
        // lines give the line-by-line result all the same.
        QTest::newRow("regex lookbehind does not see the line break") << QByteArray("|a\nb") << true << "(?<=\\s)b"
                                                                       << 0 << true << QByteArray("|a\nb") << 0;
        QTest::newRow("regex \\K does not reach into the line before") << QByteArray("|a\nb") << true << "\\s\\Kb"
                                                                       << 0 << true << QByteArray("|a\nb") << 0;
        // Each line counts as a text of its own, so \A means the start of a line and not only the
        // start of the buffer.
        QTest::newRow("regex \\A holds at every line start") << QByteArray("|x\nb") << true << "\\Ab" << 0 << true
                                                             << QByteArray("x\n^b|") << 1;
        // The closing line break leaves an empty line behind it, at 4. The match is empty, so
        // anchor and caret coincide and only the caret is written.
        QTest::newRow("regex ^ on the empty last line") << QByteArray("a\n|b\n") << true << "^$" << 0 << true
                                                        << QByteArray("a\nb\n|") << 1;
        QTest::newRow("regex in Latin-1 text") << QByteArray("|\xe9t\xe9 x1") << false << "\\w+\\s" << 0 << true
                                               << QByteArray("^\xe9t\xe9 |x1") << 1;
    }

    void find()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, utf8);
        QFETCH(QString, search);
        QFETCH(int, options);
        QFETCH(bool, regex);
        QFETCH(QByteArray, expected);
        QFETCH(int, found);

        // The second argument says whether the bytes are read as UTF-8 or as Latin-1; loadMarked
        // then sets the text and the selection.
        MemoryTextBuffer buffer({}, utf8);
        mft::loadMarked(buffer, text);
        QCOMPARE(runFind(buffer, search, options, regex), found);
        // The rendered string holds the whole text, so this also shows that a search changes no
        // character.
        QCOMPARE(mft::renderMarked(buffer), expected);
    }

    void findAgainInOtherDirection_data()
    {
        QTest::addColumn<bool>("regex");
        QTest::newRow("plain") << false;
        QTest::newRow("regex") << true;
    }

    // A forward match may start at the caret and a backward one end at it, so
    // turning round finds the same match again.
    void findAgainInOtherDirection()
    {
        QFETCH(bool, regex);
        MemoryTextBuffer buffer;
        // The caret at 10 cuts the third abc, so the first search goes back to the one from 4 to 7
        // and leaves the caret at 4. Forward from 4 finds it again and ends at 7, and backward
        // from 7 finds it once more.
        mft::loadMarked(buffer, "abc abc ab|c abc");
        QCOMPARE(runFind(buffer, "abc", ssoBackwards, regex), 1);
        QCOMPARE(mft::renderMarked(buffer), QByteArray("abc |abc^ abc abc"));
        QCOMPARE(runFind(buffer, "abc", 0, regex), 1);
        QCOMPARE(mft::renderMarked(buffer), QByteArray("abc ^abc| abc abc"));
        QCOMPARE(runFind(buffer, "abc", ssoBackwards, regex), 1);
        QCOMPARE(mft::renderMarked(buffer), QByteArray("abc |abc^ abc abc"));
    }

    // F3 and Ctrl+F3 from the caret: an empty match where the caret stands is
    // the one just found, so each search goes on past it until none is left.
    void findAgainStepsPastEmptyMatches_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("backwards");
        // Where each search in turn leaves the caret; after the last of them one more search must
        // find nothing.
        QTest::addColumn<QList<int>>("carets");

        // Word bounds lie at 0, 2, 3 and 5. The one at 0 is where the caret stands, so it is
        // stepped over.
        QTest::newRow("word bounds") << QByteArray("|ab cd") << "\\b" << false << QList<int>{2, 3, 5};
        QTest::newRow("empty matches everywhere") << QByteArray("|ab") << "x*" << false << QList<int>{1, 2};
        QTest::newRow("line starts") << QByteArray("|a\nb") << "^" << false << QList<int>{2};
        QTest::newRow("line ends backwards") << QByteArray("a\nb|") << "$" << true << QList<int>{1};
        // The empty match at 0 is skipped and aa from 1 to 3 is found. The empty match at 3 is
        // then where the caret stands, so the next is the one at the end, 4.
        QTest::newRow("empty and non-empty forwards") << QByteArray("|baab") << "a*" << false << QList<int>{3, 4};
        // From 4 the search finds the empty match at 3, then aa, which ends at 3 and puts the
        // caret at 1, then the empty match at 0. A non-empty match ending at the caret is still
        // taken.
        QTest::newRow("empty and non-empty backwards") << QByteArray("baab|") << "a*" << true
                                                       << QList<int>{3, 1, 0};
    }

    void findAgainStepsPastEmptyMatches()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, search);
        QFETCH(bool, backwards);
        QFETCH(QList<int>, carets);

        MemoryTextBuffer buffer;
        mft::loadMarked(buffer, text);
        QList<int> seen;
        // The limit allows one search more than expected. If a search kept finding the same place,
        // the loop would still end and the comparison would fail instead of the test hanging.
        while (seen.size() <= carets.size() && runFind(buffer, search, backwards ? ssoBackwards : 0, true) == 1)
            seen << int(buffer.caret());
        QCOMPARE(seen, carets);
    }

    // Forwards or backwards, asking or not, a replace pass changes the matches
    // that a global match over each line finds.
    void replaceAllAgreesWithLineByLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("search");

        // The text mixes LF and CR LF, has an empty line in the middle and ends with a break, so
        // there is an empty last line as well.
        const QByteArray lines("baab\nfoo foobar\n\n12345 7\r\nxa\n");
        for (const char *pattern : {"a*", "x*", "a*?", "^", "^(?=)", "$", "\\b", "o$", "foo\\b", "\\d+", "(?=a)",
                                    "\\s\\Kb", "(?<=\\s)f", "\\A.", "\\s*$", "b|a"})
            QTest::newRow(pattern) << lines << QString::fromLatin1(pattern);
        // The text has line starts at 0, 2 and 4, the last one after the closing break, so three
        // replacements are expected.
        QTest::newRow("^ over a closing line break") << QByteArray("a\nb\n") << "^";
        QTest::newRow("^(?=) over a closing line break") << QByteArray("a\nb\n") << "^(?=)";
        QTest::newRow("non-ASCII text") << QByteArray("ä ö\nüx") << "\\b|x*";
    }

    // Works out the text and the count with QRegularExpression alone, then holds eight replace
    // passes against them: four sets of options, each with two answers.
    void replaceAllAgreesWithLineByLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, search);

        // The reference: each line on its own, every match of a global match.
        const QRegularExpression expression(search, QRegularExpression::CaseInsensitiveOption |
                                                        QRegularExpression::UseUnicodePropertiesOption);
        QByteArray expected;
        int expectedCount = 0;
        // CR LF comes first in the pattern so that the pair is one break; otherwise an empty line
        // would be counted between its two characters.
        const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        QString rest = QString::fromUtf8(text);
        // The last round handles what follows the final break, even when that is empty; leaving
        // the loop earlier would lose the matches on an empty last line.
        while (true) {
            const QRegularExpressionMatch br = lineBreak.match(rest);
            const QString line = br.hasMatch() ? rest.left(br.capturedStart()) : rest;
            for (auto it = expression.globalMatch(line); it.hasNext(); it.next())
                ++expectedCount;
            // replace changes the string it is called on, so it works on a copy of the line. The
            // break is added back unchanged below.
            expected += QString(line).replace(expression, QStringLiteral("-")).toUtf8();
            if (!br.hasMatch())
                break;
            expected += br.captured().toUtf8();
            rest = rest.mid(br.capturedEnd());
        }

        const int Ask = ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope;
        // Forwards and backwards, with the question and without it. Direction may change the order
        // of the replacements but not the text or the count.
        for (const int options : {Ask, Ask | ssoBackwards, Ask & ~ssoPrompt, (Ask & ~ssoPrompt) | ssoBackwards}) {
            // raReplace answers for one match at a time, while raReplaceAll settles the rest at
            // the first question; both have to end in the same text.
            for (const ReplaceAction answer : {raReplace, raReplaceAll}) {
                MemoryTextBuffer buffer;
                buffer.setText(text);
                RegexSearchEngine engine;
                const int found = SearchReplace::run(buffer, engine, search, QStringLiteral("-"), quint8(options),
                                                     [&](const ReplaceQuestion &) { return answer; });
                // Names the failing combination, since all eight share one data row.
                const QByteArray how = QByteArray("options ") + QByteArray::number(options) + ", answer " +
                                       QByteArray::number(answer);
                // Percent encoding shows a line break as %0A and a CR as %0D, while spaces and
                // backslashes stay readable.
                QVERIFY2(buffer.text() == expected, how + ": " + buffer.text().toPercentEncoding(" \\"));
                QVERIFY2(found == expectedCount, how + ": " + QByteArray::number(found));
            }
        }
    }

    // An expression that does not compile must end in an Error before the pass asks or changes
    // anything.
    void invalidRegexRaisesAndChangesNothing()
    {
        MemoryTextBuffer buffer;
        // The text holds the pattern literally, twice, so a fall-back to plain search would find
        // matches and show up as a question or a changed text.
        mft::loadMarked(buffer, "|a(b a(b");
        RegexSearchEngine engine;
        bool asked = false;
        try {
            SearchReplace::run(buffer, engine, "a(b", "x", ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope,
                               [&](const ReplaceQuestion &) { asked = true; return raReplaceAll; });
            QFAIL("no error raised");
        } catch (const Error &e) {
            // These are the words QRegularExpression gives for an unclosed group, so the user is
            // told what is wrong with the expression.
            QVERIFY(e.message().contains(QLatin1String("missing closing parenthesis")));
        }
        QVERIFY(!asked);
        QCOMPARE(buffer.text(), QByteArray("a(b a(b"));
        QCOMPARE(buffer.undoSteps(), 0);
    }

    // The answers are given in order, one for each question. Columns count from 1 in the text as
    // it stands when the question is asked, so earlier replacements on the line shift them. found
    // counts the matches reached, including those skipped or cancelled.
    void replaceAnswers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("found");
        QTest::addColumn<QList<int>>("askedColumns");

        const int Ask = ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope;
        // The first match is skipped. Replacing the second adds one character, so the third is
        // asked about at column 8 instead of 7. Yes to all then covers it and the two after it
        // without another question.
        QTest::newRow("skip, replace, then yes to all")
            << QByteArray("a1 a2 a3 a4 a5|") << "a" << "bb" << Ask << false
            << QList<int>{raSkip, raReplace, raReplaceAll} << QByteArray("a1 bb2 bb3 bb4 bb|5") << 5
            << QList<int>{1, 4, 8};
        // What was replaced before the cancel stays replaced, and the match being asked about is
        // counted, hence 2.
        QTest::newRow("cancel keeps the match selected")
            << QByteArray("|a1 a2 a3") << "a" << "b" << Ask << false << QList<int>{raReplace, raCancel}
            << QByteArray("b1 ^a|2 a3") << 2 << QList<int>{1, 4};
        QTest::newRow("skip everything changes nothing")
            << QByteArray("|a1 a2") << "a" << "b" << Ask << false << QList<int>{raSkip, raSkip}
            << QByteArray("a1 ^a|2") << 2 << QList<int>{1, 4};
        // Going backwards, a replacement only moves text that has already been passed, so the
        // columns are those of the original text.
        QTest::newRow("backwards pass") << QByteArray("|a1 a2 a3") << "a" << "b" << (Ask | ssoBackwards) << false
                                        << QList<int>{raReplace, raSkip, raReplace} << QByteArray("|b1 a2 b3") << 3
                                        << QList<int>{7, 4, 1};
        // Deleting the first dash moves the second from column 4 to column 3.
        QTest::newRow("empty replacement deletes") << QByteArray("|a-b-c") << "-" << "" << Ask << false
                                                   << QList<int>{raReplace, raReplace} << QByteArray("ab|c") << 2
                                                   << QList<int>{2, 3};
        // The search goes on after the inserted text. Looking into it again would find new matches
        // without end.
        QTest::newRow("replacement holding the search text") << QByteArray("|a a") << "a" << "aa" << Ask << false
                                                             << QList<int>{raReplaceAll} << QByteArray("aa aa|") << 2
                                                             << QList<int>{1};
        // The two accented letters take four bytes but count as two columns, so the a is at column
        // 4, where counting bytes would give 6.
        QTest::newRow("columns count characters") << QByteArray("|éé a\nxa") << "a" << "b" << Ask << false
                                                  << QList<int>{raReplace, raReplace} << QByteArray("éé b\nxb|") << 2
                                                  << QList<int>{4, 2};
        // ssoEntireScope is set as well, yet the selection still limits the pass: the a on either
        // side stays.
        QTest::newRow("selection only") << QByteArray("a ^a a| a") << "a" << "b" << (Ask | ssoSelectedOnly) << false
                                        << QList<int>{raReplaceAll} << QByteArray("a b b| a") << 2 << QList<int>{3};
        // Both $2 and \1 insert a group, $0 the whole match, $$ a dollar sign and a doubled
        // backslash a single one; $9 has no group and gives nothing. The first match turns into 11
        // characters, and with the comma and space after it the second starts at column 14.
        QTest::newRow("regex template") << QByteArray("|x=1, y=22") << "(\\w)=(\\d+)" << "$2:\\1 $$\\\\ $0 $9"
                                        << Ask << true << QList<int>{raReplace, raReplaceAll}
                                        << QByteArray("1:x $\\ x=1 , 22:y $\\ y=22 |") << 2 << QList<int>{1, 14};
        // Only x gives way to y, so the CR LF pairs stay whole.
        QTest::newRow("regex yes to all over CR LF lines")
            << QByteArray("|l1 x\r\nl2 x\r\nl3 z") << "x$" << "y" << Ask << true << QList<int>{raReplaceAll}
            << QByteArray("l1 y\r\nl2 y|\r\nl3 z") << 2 << QList<int>{4};
        // The empty matches lie before a, before b and at the end. Each inserted dash moves the
        // next one along by one, which makes the columns 1, 3 and 5.
        QTest::newRow("regex empty matches") << QByteArray("|ab") << "x*" << "-" << Ask << true
                                             << QList<int>{raReplace, raReplace, raReplace} << QByteArray("-a-b-|") << 3
                                             << QList<int>{1, 3, 5};
        // Each of the two lines has three empty matches; the break between them is not a place of
        // its own.
        QTest::newRow("regex empty matches, yes to all") << QByteArray("|ab\ncd") << "x*" << "-" << Ask << true
                                                         << QList<int>{raReplaceAll} << QByteArray("-a-b-\n-c-d-|")
                                                         << 6 << QList<int>{1};
        QTest::newRow("without prompt replaces all")
            << QByteArray("|aaa") << "a" << "bb" << int(ssoReplace | ssoReplaceAll | ssoEntireScope) << false
            << QList<int>{} << QByteArray("bbbbbb|") << 3 << QList<int>{};
        // Without ssoReplaceAll the pass ends after one replacement, and the caret stands behind
        // it.
        QTest::newRow("without replace-all only the first")
            << QByteArray("|a a") << "a" << "b" << int(ssoReplace | ssoEntireScope) << false << QList<int>{}
            << QByteArray("b| a") << 1 << QList<int>{};
    }

    // Plays the scripted answers to the pass, and checks each question as it comes as well as the
    // final state.
    void replaceAnswers()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, search);
        QFETCH(QString, replace);
        QFETCH(int, options);
        QFETCH(bool, regex);
        QFETCH(QList<int>, answers);
        QFETCH(QByteArray, expected);
        QFETCH(int, found);
        QFETCH(QList<int>, askedColumns);

        MemoryTextBuffer buffer;
        mft::loadMarked(buffer, text);
        PlainSearchEngine plain;
        RegexSearchEngine expression;
        SearchEngine &engine = regex ? static_cast<SearchEngine &>(expression) : plain;
        QList<int> columns;
        int result = SearchReplace::run(buffer, engine, search, replace, quint8(options),
                                        [&](const ReplaceQuestion &q) {
                                            columns << q.column;
                                            // QCOMPARE leaves its function with a plain return
                                            // when it fails, which does not fit a callback that
                                            // has to return an answer. The inner function takes
                                            // that return.
                                            [&] {
                                                QCOMPARE(q.search, search);
                                                // The question carries the replacement as it was
                                                // typed, so a template arrives with its group
                                                // references still in it.
                                                QCOMPARE(q.replace, replace);
                                                // the match is selected while the question is asked
                                                QCOMPARE(buffer.selectionStart(), q.start);
                                                QCOMPARE(buffer.selectionEnd(), q.end);
                                            }();
                                            // A question beyond the script is answered with
                                            // cancel: takeFirst needs a list that is not empty,
                                            // and the extra column then fails the comparison
                                            // below.
                                            return answers.isEmpty() ? raCancel : ReplaceAction(answers.takeFirst());
                                        });
        QCOMPARE(result, found);
        QCOMPARE(mft::renderMarked(buffer), expected);
        QCOMPARE(columns, askedColumns);
        // An answer left over means that fewer questions came than the row expects.
        QVERIFY(answers.isEmpty());
        // however many replacements, the pass is undone in one step
        QCOMPARE(buffer.undoSteps(), buffer.text() == QByteArray(text).replace('|', "").replace('^', "") ? 0 : 1);
    }

    void questionNamesTheLine()
    {
        MemoryTextBuffer buffer;
        mft::loadMarked(buffer, "|x\r\ny\rz a");
        PlainSearchEngine engine;
        QList<int> lines;
        SearchReplace::run(buffer, engine, "a", "b", ssoReplace | ssoReplaceAll | ssoPrompt,
                           [&](const ReplaceQuestion &q) { lines << q.line; return raSkip; });
        QCOMPARE(lines, QList<int>{3});
    }
};

// Runs the tests without an application object; buffer and engines are called directly and need no
// event loop.
QTEST_APPLESS_MAIN(TestSearchEngine)
#include "tst_searchengine.moc"
