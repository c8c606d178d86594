// Pages come back from tidy in the encoding they are in, with every character
// intact; the program's own settings win over the user's configuration.
#include "batch/BatchRun.h"
#include "editor/TextAnalyzer.h"
#include "tidy/PageEncoding.h"
#include "tidy/TidyRun.h"
#include "tidy/TidyRunConfig.h"
#include "RecordingTidyView.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace mf;

namespace {

using RecordingView = mft::RecordingTidyView;

// Pure ASCII and empty input count as UTF-8 too, so a true result does not show that the bytes
// hold multi-byte characters.
bool isUtf8(const QByteArray &bytes)
{
    TextAnalyzer a;
    a.feed(bytes.constData(), bytes.size());
    return a.isUtf8();
}

// The characters beyond ASCII that a page means, entities resolved: what a
// browser shows of it, in the page's own encoding.
QSet<char32_t> meaning(const QByteArray &bytes, bool utf8)
{
    // Entity names are case-sensitive, so both spellings of trade and copy are listed. A name that
    // is not in the table is passed over without a word: a new test page with another entity needs
    // an entry here, or its loss goes unnoticed.
    static const QHash<QString, char32_t> named = {
        {"nbsp", 0xA0}, {"copy", 0xA9}, {"euro", 0x20AC}, {"mdash", 0x2014}, {"ndash", 0x2013},
        {"eacute", 0xE9}, {"ouml", 0xF6}, {"hellip", 0x2026}, {"trade", 0x2122}, {"TRADE", 0x2122},
        {"COPY", 0xA9}};
    // Latin-1 maps each byte to the code point of the same value, so the byte E9 becomes U+00E9.
    const QString text = utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    QSet<char32_t> out;
    // Matches the hexadecimal, decimal and named forms, and requires the closing semicolon.
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    // A QString holds characters beyond U+FFFF as two surrogates. Going through UCS-4 makes the
    // bytes F0 9F 98 80 one value, U+1F600, instead of two halves.
    const QList<uint> ucs4 = text.toUcs4();
    for (uint c : ucs4)
        if (c > 0x7F)
            out.insert(c);
    // The three ways to write a character end up as the same value: &euro;, &#8364; and &#x20AC;
    // all add 0x20AC. That lets a test accept output in which tidy replaced one form by another.
    // The "#x" test has to come first, because "x20AC" read as a decimal number gives 0.
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QString e = it.next().captured(1);
        if (e.startsWith("#x"))
            out.insert(char32_t(e.mid(2).toUInt(nullptr, 16)));
        else if (e.startsWith('#'))
            out.insert(char32_t(e.mid(1).toUInt()));
        else if (named.contains(e))
            out.insert(named.value(e));
    }
    return out;
}

} // namespace

// m_docs serves pageEncoding(), which rewrites one page for each row. The tests that run tidy make
// their own TempAppDir and site folder, since the user's configuration in one must not reach
// another.
class TstTidyEncoding : public QObject
{
    Q_OBJECT

    QTemporaryDir m_docs;

private slots:
    // Line and column say where the declaring <meta> starts, counted from 1; 0 and 0 go with an
    // empty declared name and mean that nothing was declared. The utf8 column is about the bytes
    // themselves, whatever the page declares.
    void pageEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QByteArray>("declared");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("warning"); // a piece of the mismatch warning; empty: none

        QTest::newRow("utf-8 as declared") << QByteArray("<meta charset=\"utf-8\"><p>M\xc3\xb6ller") << true
                                           << QByteArray("utf-8") << 1 << 1 << QString();
        QTest::newRow("utf-8 page declaring latin-1")
            << QByteArray("<html>\r\n<head>\r\n  <META http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">\r\n"
                          "<p>M\xc3\xb6ller")
            << true << QByteArray("iso-8859-1") << 3 << 3 << QString("line 3 column 3 - Warning: the page declares the "
                                                                     "encoding \"iso-8859-1\" but is UTF-8");
        QTest::newRow("latin-1 page declaring utf-8")
            << QByteArray("<head>\r<meta charset='UTF-8' />\r<p>caf\xe9") << false << QByteArray("utf-8") << 2 << 1
            << QString("but is not valid UTF-8; it was read and written as Latin-1");
        // A windows-1252 declaration is accepted for a page handled as Latin-1, so there is no
        // warning.
        QTest::newRow("latin-1 as declared (windows-1252)")
            << QByteArray("<meta charset=windows-1252><p>caf\xe9 \x96") << false << QByteArray("windows-1252") << 1
            << 1 << QString();
        // The byte 82 can't start a UTF-8 sequence, so the page falls to the Latin-1 side, and the
        // warning says that the declared encoding is not one of those handled.
        QTest::newRow("another encoding") << QByteArray("<meta charset=\"shift_jis\"><p>\x82\xa0") << false
                                          << QByteArray("shift_jis") << 1 << 1 << QString("which is not edited here");
        // The bytes are all ASCII, which read the same in UTF-8 and iso-8859-2, so the differing
        // declaration does no harm and is not warned about.
        QTest::newRow("ascii page, any declaration") << QByteArray("<meta charset=\"iso-8859-2\"><p>plain &euro;")
                                                     << true << QByteArray("iso-8859-2") << 1 << 1 << QString();
        // A tag inside a comment is no declaration, even when the comment runs over several lines.
        QTest::newRow("in a comment, then none")
            << QByteArray("<!-- <meta charset=\"latin1\">\n -->\n<p>M\xc3\xb6ller") << true << QByteArray() << 0 << 0
            << QString();
        QTest::newRow("in the body declares nothing")
            << QByteArray("<head></head><body><meta charset=\"latin1\"><p>M\xc3\xb6ller") << true << QByteArray() << 0
            << 0 << QString();
        QTest::newRow("empty page") << QByteArray() << true << QByteArray() << 0 << 0 << QString();
        // The tag name has to match as a whole; a search for "<meta" alone would take this one for
        // a declaration.
        QTest::newRow("metadata is not meta") << QByteArray("<metadata charset=\"latin1\"><p>\xc3\xb6") << true
                                              << QByteArray() << 0 << 0 << QString();
    }

    void pageEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QFETCH(QByteArray, declared);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, warning);
        const QString path = m_docs.filePath("page.htm");
        mft::writeFile(path, bytes);
        // Both ways in must agree: from bytes in memory, as for a modified document, and from the
        // file on disk.
        for (const PageEncoding &page : {PageEncoding::ofBytes(bytes), PageEncoding::ofFile(path)}) {
            QCOMPARE(page.isUtf8(), utf8);
            QCOMPARE(page.tidyName(), utf8 ? QStringLiteral("utf8") : QStringLiteral("latin1"));
            QCOMPARE(page.declared(), declared);
            QCOMPARE(page.declaredLine(), line);
            QCOMPARE(page.declaredColumn(), column);
            // An empty piece is contained in every string, so contains() would accept any warning
            // here. The rows without one need the exact comparison.
            if (warning.isEmpty())
                QCOMPARE(page.mismatchWarning(), QString());
            else
                QVERIFY2(page.mismatchWarning().contains(warning), qPrintable(page.mismatchWarning()));
        }
    }

    // The options the program owns are taken out of the user's text and the rest keeps its order
    // and wording. The kept column is what composed text must begin with.
    void runConfiguration_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("kept"); // what is left of the user's configuration

        QTest::newRow("shipped settings stay") << QByteArray("indent: yes\nwrap: 100\n")
                                               << QByteArray("indent: yes\nwrap: 100\n");
        // The owned names appear here in mixed case, with "=" for ":", with a space before the
        // colon and with a CR LF, so each form has to be recognised. The first and last lines are
        // not owned and must close up.
        QTest::newRow("owned options go, in any case and form")
            << QByteArray("indent: yes\nWrite-Back: yes\nforce-output=yes\r\nquiet : yes\nmarkup: no\n"
                          "char-encoding: raw\ninput-encoding: win1252\noutput-file: /tmp/x\nerror-file: e.txt\n"
                          "gnu-emacs: yes\nkeep-time: yes\nwrap: 0\n")
            << QByteArray("indent: yes\nwrap: 0\n");
        // An indented line continues the value above it. If "  b" stayed behind when output-file
        // went, it would become part of whatever setting came before it.
        QTest::newRow("a continued value goes with its option")
            << QByteArray("output-file: a\n  b\nnew-blocklevel-tags: x,\n  y\n")
            << QByteArray("new-blocklevel-tags: x,\n  y\n");
        // An owned name in a comment is no setting, so the line stays. The last line gets a line
        // break, or the first line the program adds would run on from "indent: auto".
        QTest::newRow("comments and a last line without a break")
            << QByteArray("// write-back: yes\n# quiet: yes\nindent: auto") << QByteArray("// write-back: yes\n# quiet: yes\nindent: auto\n");
        // Names are compared whole: a test for the prefix "quiet" would also remove quiet-mode.
        QTest::newRow("options that only start like owned ones stay")
            << QByteArray("quiet-mode: 1\nmarkup-x: 2\n") << QByteArray("quiet-mode: 1\nmarkup-x: 2\n");
    }

    void runConfiguration()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, kept);
        // The second argument is tidy's name for the page's encoding and must come back in the
        // char-encoding line.
        const QByteArray composed = TidyRunConfig::compose(user, "latin1");
        QVERIFY2(composed.startsWith(kept), composed.constData());
        // What follows the kept part is the program's own. Cutting it off first means that a
        // user's line with the same text can't satisfy the checks below.
        const QByteArray ours = composed.mid(kept.size());
        // Each piece starts with a line break, so it matches a whole line and not the end of a
        // longer option name. It also means that the program's part can't open with one of these
        // lines, because the break before it belongs to the kept part.
        for (const char *line : {"\nchar-encoding: latin1\n", "\nwrite-back: no\n", "\nforce-output: no\n",
                                 "\nmarkup: yes\n", "\nquiet: no\n", "\ngnu-emacs: no\n"})
            QVERIFY2(ours.contains(line), line);
    }

    // A page through the real tidy, as Run tidy and as the batch: it comes
    // back in its own encoding, every character it means survives, and a
    // second run changes nothing.
    void realTidyKeepsCharacters_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("utf8");
        // The utf-8 declaration agrees with the bytes of the rows that use this head. That keeps
        // them free of the mismatch warning, which the test rejects.
        const QByteArray head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n";
        QTest::newRow("utf-8, entities beyond latin-1")
            << head + "<body>\n<p>Niels M\xc3\xb6ller &nbsp; &copy; &euro; &mdash; &#8364; &#x2014; &hellip;</p>\n</body>\n</html>\n"
            << true;
        // Has sequences of two, three and four bytes, and ends with a raw no-break space, which is
        // easily lost as white space.
        QTest::newRow("utf-8, raw multi-byte characters")
            << head + "<body>\n<p>\xe2\x82\xac \xe2\x80\x94 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 caf\xc3\xa9 \xc2\xa0</p>\n</body>\n</html>\n"
            << true;
        // The euro and trade mark signs don't exist in Latin-1. When tidy resolves entities, these
        // two have to be written as entities again, while the raw E9 and A9 bytes can stay single
        // bytes. The page declares no encoding, so no warning is due.
        QTest::newRow("latin-1 with &euro; and a raw e-acute")
            << QByteArray("<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>caf\xe9 &euro; \xa9 &trade;</p>\n"
                          "</body>\n</html>\n")
            << false;
        // The other rows with this head use LF; here the break style is changed for the whole
        // page, so the second run also shows whether CR LF stays stable.
        QTest::newRow("CR LF page") << QByteArray(head + "<body>\n<p>M\xc3\xb6ller &euro;</p>\n</body>\n</html>\n").replace("\n", "\r\n")
                                    << true;
        QTest::newRow("CR page")
            << QByteArray("<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>caf\xe9 &mdash;</p>\n"
                          "</body>\n</html>\n").replace("\n", "\r")
            << false;
        // There are no characters to lose here; what counts is that a run on nothing succeeds and
        // that its output is stable. ASCII and empty pages count as UTF-8, hence true in this row
        // and the next.
        QTest::newRow("empty page") << QByteArray() << true;
        QTest::newRow("only an entity") << QByteArray("&euro;") << true;
    }

    void realTidyKeepsCharacters()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        QFETCH(QByteArray, page);
        QFETCH(bool, utf8);
        // Taken from the original bytes once, before any run, so each output is measured against
        // the page as written and not against an earlier output.
        const QSet<char32_t> meant = meaning(page, utf8);
        // With the shipped configuration, entities stay as written; with a
        // user's that lets tidy resolve them, they become characters the
        // page's encoding holds, or entities again.
        for (const bool preserve : {true, false}) {
            // A new program folder for each pass, so the user's configuration written for one
            // setting is gone in the next.
            mft::TempAppDir app;
            // The user's file repeats the shipped settings and changes one of them, so the two
            // passes differ in nothing else.
            if (!preserve)
                mft::writeFile(app.settingsFolder() + "/default.tidy",
                               mft::readFile(app.filePath("default.tidy")) + "preserve-entities: no\n");
            QTemporaryDir site;
            const QString path = site.filePath("page.htm");

            // Run tidy, twice: the document as it is in the editor each time,
            // first checked from its file, then (as a modified document is)
            // from the editor's bytes.
            QByteArray windowOutput;
            mft::writeFile(path, page);
            for (int round = 0; round < 2; ++round) {
                RecordingView view;
                TextAnalyzer a;
                const QByteArray before = mft::readFile(path);
                // The line break passed to the run is found from the bytes, as it differs between
                // the LF, CR LF and CR rows.
                a.feed(before.constData(), before.size());
                // Round 0 passes no bytes, so the page is read from its file. Round 1 marks the
                // document as modified and passes the bytes along, which takes the other way in.
                TidyRun(app.folders(), view).TidyDocument({path, round == 1, round == 1 ? before : QByteArray(), a.lineBreak()});
                QVERIFY2(view.replaced, qPrintable(view.messages.isEmpty() ? QString() : view.messages.first().Text));
                // None of these pages contradicts its declaration, so a message about the encoding
                // would be a false alarm.
                for (const TidyMessage &m : std::as_const(view.messages))
                    QVERIFY2(!m.Text.contains("encoding"), qPrintable(m.Text));
                // The view's text holds one character for each byte of the page, not decoded
                // UTF-8, so toLatin1() gives the exact bytes back.
                if (round == 0)
                    windowOutput = view.replacedWith.toLatin1();
                else
                    QCOMPARE(view.replacedWith.toLatin1(), windowOutput); // a second run changes nothing
                // The output becomes the input of the next round. Run tidy does not write the page
                // itself, so the test plays the part of saving it.
                mft::writeFile(path, view.replacedWith.toLatin1());
            }

            // The batch, twice.
            mft::writeFile(path, page);
            // The original page was put back just before, so the batch starts from what the window
            // run started from and not from tidied text. One BatchRun does both rounds.
            BatchRun batch(app.folders());
            QByteArray batchOutput;
            for (int round = 0; round < 2; ++round) {
                const BatchReport report = batch.ProcessFileList({path}, BatchOutputOption::Overwrite);
                QVERIFY2(report.files.first().tidied(), qPrintable(report.files.first().describe()));
                // With Overwrite the page is its own output, so round 1 tidies the result of round
                // 0 and has to reproduce it.
                if (round == 0)
                    batchOutput = mft::readFile(path);
                else
                    QCOMPARE(mft::readFile(path), batchOutput);
            }

            for (const QByteArray &output : {windowOutput, batchOutput}) {
                // Nothing is asserted the other way round for Latin-1 pages, since output that is
                // all ASCII would count as UTF-8 as well.
                if (utf8)
                    QVERIFY(isUtf8(output));
                const QSet<char32_t> means = meaning(output, utf8);
                // The check goes one way: each character of the original must be in the output.
                // Further characters in the output would not fail it. The message names the lost
                // one by its code, such as U+20ac.
                for (char32_t c : meant)
                    QVERIFY2(means.contains(c), qPrintable(QString("U+%1 lost (preserve-entities %2): %3")
                                                               .arg(uint(c), 4, 16, QChar('0'))
                                                               .arg(preserve)
                                                               .arg(QString::fromLatin1(output))));
                // Entities the user wrote stay as written.
                for (const QByteArray entity : {"&euro;", "&copy;", "&mdash;", "&nbsp;", "&trade;"})
                    if (preserve && page.contains(entity))
                        QVERIFY2(output.contains(entity), entity.constData());
            }
        }
    }

    // A page whose <meta> names another encoding gets a warning at that line;
    // its bytes are tidied in the encoding they are in.
    void declaredEncodingMismatch()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::TempAppDir app;
        QTemporaryDir site;
        const QString path = site.filePath("page.htm");
        const QByteArray page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"iso-8859-1\">\n<title>t</title>\n</head>\n"
                                "<body>\n<p>Niels M\xc3\xb6ller</p>\n</body>\n</html>\n";
        mft::writeFile(path, page);
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(path);
        QVERIFY(view.replaced);
        // The two bytes of the letter must come back unchanged. Had the page been read as Latin-1
        // because it says so, each of them would have been taken for a character of its own.
        QVERIFY(view.replacedWith.toLatin1().contains("M\xc3\xb6ller"));
        QCOMPARE(view.messages.size(), 1);
        QCOMPARE(view.messages.first().Kind, qint32(mkWarning));
        QVERIFY(view.messages.first().Text.startsWith("line 4 column 1 - Warning: the page declares the encoding "
                                                      "\"iso-8859-1\" but is UTF-8"));
        // The program's own warning is counted in the status like one of tidy's.
        QCOMPARE(view.status, QStringLiteral("1 warning"));

        // Run tidy left the file alone, so the batch meets the same page with the same wrong
        // declaration and must count it too.
        const BatchReport report = BatchRun(app.folders()).ProcessFileList({path}, BatchOutputOption::Overwrite);
        QCOMPARE(report.files.first().warnings, 1);
        QVERIFY(report.files.first().describe().contains("iso-8859-1"));
        QVERIFY(mft::readFile(path).contains("M\xc3\xb6ller"));
    }

    // Options in the user's configuration that would make tidy write
    // elsewhere, hand over a page it could not parse or cut its report are
    // the program's: the page with errors stays as it was, nothing else is written.
    void ownedOptionsWin()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::TempAppDir app;
        QTemporaryDir site;
        const QString elsewhere = site.filePath("elsewhere.htm");
        mft::writeFile(app.settingsFolder() + "/default.tidy",
                       "indent: yes\nwrite-back: yes\nforce-output: yes\nquiet: yes\ngnu-emacs: yes\nmarkup: no\n"
                       "output-file: " + elsewhere.toUtf8() + "\nkeep-time: yes\n");
        // An unknown element such as <foo> is an error for tidy, not a warning, and tidy then
        // gives no page unless force-output is on. The clean page is the control that shows the
        // same configuration still lets a page through.
        const QByteArray broken = "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>a<foo>b</foo></p></body></html>\n";
        const QByteArray clean = "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>a</p></body></html>\n";
        const QString brokenPath = site.filePath("broken.htm");
        const QString cleanPath = site.filePath("clean.htm");
        mft::writeFile(brokenPath, broken);
        mft::writeFile(cleanPath, clean);

        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(brokenPath);
        QVERIFY(!view.replaced);
        // The summary comes first in the list and tidy's own lines follow from index 1.
        QCOMPARE(view.messages.first().Kind, qint32(mkErrorSummary));
        QVERIFY(view.messages[1].Text.startsWith("line 2 column")); // not gnu-emacs's "file:line:col:"
        QCOMPARE(mft::readFile(brokenPath), broken);

        RecordingView cleanView;
        TidyRun(app.folders(), cleanView).TidyDocument(cleanPath);
        QVERIFY(cleanView.replaced);
        // With the user's "markup: no" in force tidy would print no page at all, so finding the
        // tag shows that the program's value won.
        QVERIFY(cleanView.replacedWith.contains("<p>"));
        QCOMPARE(mft::readFile(cleanPath), clean); // not written back

        const BatchReport report =
            BatchRun(app.folders()).ProcessFileList({brokenPath, cleanPath}, BatchOutputOption::Overwrite);
        QCOMPARE(report.files[0].outcome, BatchOutcome::UnchangedErrors);
        QCOMPARE(mft::readFile(brokenPath), broken);
        QVERIFY(report.files[1].tidied());
        // The clean page was still the original when the batch began, so both ways of tidying must
        // arrive at the same bytes.
        QCOMPARE(mft::readFile(cleanPath), cleanView.replacedWith.toLatin1());
        // Checked after all the runs, because any of them could have followed the user's
        // output-file.
        QVERIFY(!QFile::exists(elsewhere));
    }

    // A configuration that hides tidy's error lines: the page still counts as
    // one with errors, by tidy's summary line and exit status.
    void hiddenErrorLines()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::TempAppDir app;
        // This one line is the whole of the user's configuration; the shipped settings are not
        // copied in.
        mft::writeFile(app.settingsFolder() + "/default.tidy", "show-errors: 0\n");
        QTemporaryDir site;
        const QString path = site.filePath("broken.htm");
        const QByteArray broken = "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>a<foo>b</foo></p></body></html>\n";
        mft::writeFile(path, broken);
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(path);
        QVERIFY(!view.replaced);
        // With the error line hidden, two messages are left: the program's summary and tidy's
        // closing line. The count in that closing line is what still shows the error.
        QCOMPARE(view.messages.size(), 2);
        QCOMPARE(view.messages[0].Kind, qint32(mkErrorSummary));
        QCOMPARE(view.messages[1].Kind, qint32(mkError));
        QVERIFY2(view.messages[1].Text.startsWith("Tidy found ") && view.messages[1].Text.contains(" 1 error!"),
                 qPrintable(view.messages[1].Text));
        // The hidden error must still be counted here, or the page would look as if it had none.
        QCOMPARE(view.status, QStringLiteral("1 error"));

        const BatchReport report = BatchRun(app.folders()).ProcessFileList({path}, BatchOutputOption::Overwrite);
        // The batch must not take a report without error lines for success and overwrite the page.
        QCOMPARE(report.files[0].outcome, BatchOutcome::UnchangedErrors);
        QCOMPARE(mft::readFile(path), broken);
    }
};

// Needs no display, like the other tests run through a QCoreApplication; Qt Test calls the private
// slots in turn and feeds each one the rows of its _data function.
QTEST_GUILESS_MAIN(TstTidyEncoding)
#include "tst_tidyencoding.moc"
