// The two-pass tidy run, with the real tidy and with fake ones for the reports
// real tidy does not write.
#include "common/Error.h"
#include "tidy/BodyFragment.h"
#include "tidy/MessageLine.h"
#include "tidy/ProcessRunner.h"
#include "tidy/TidyCommandLine.h"
#include "tidy/BackgroundTidyRun.h"
#include "tidy/TidyRun.h"
#include "RecordingTidyView.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <stdexcept>
#include <csignal>
#include <chrono>
#include <thread>
#include <utility>

using namespace mf;

namespace {

using RecordingView = mft::RecordingTidyView;

// A fake tidy: writes `report1` as the pass-1 report, `report2` as the pass-2
// report, and copies its input to its output unless told not to.
QByteArray fakeTidy(const QByteArray &report1, const QByteArray &report2, bool writeOutput2 = true)
{
    // The script reads its arguments by position, in the order that tidyArguments builds them: $2
    // configuration, $4 output, $6 report, $7 input. The name in $6 tells the passes apart: a name
    // ending in errsx1.txt is pass 1, anything else pass 2. Both reports are pasted between single
    // quotes, so they must not contain a single quote themselves; printf '%s' writes them without
    // reading backslashes or percent signs. The "<!-- tidied -->" line is added in pass 2 only, so
    // finding it in a text proves that the text came from pass 2.
    return "#!/bin/sh\n"
           "out=\"$4\"; rep=\"$6\"; in=\"$7\"\n"
           "case \"$rep\" in\n"
           "  *errsx1.txt) printf '%s' '" + report1 + "' > \"$rep\"; cp \"$in\" \"$out\" ;;\n"
           "  *) printf '%s' '" + report2 + "' > \"$rep\"; " +
           (writeOutput2 ? QByteArray("{ cat \"$in\"; echo '<!-- tidied -->'; } > \"$out\"")
                         : QByteArray(": no output")) +
           " ;;\n"
           "esac\n";
}

// Drops the kind of each message and keeps the order, so that a test can compare the listed lines
// with a plain QStringList. Tests that care about the kind check it separately.
QStringList texts(const TidyMessageList &list)
{
    QStringList out;
    for (const TidyMessage &m : list)
        out << m.Text;
    return out;
}

} // namespace

// The test functions share one folder for documents, which lives as long as this object, while
// almost every test makes its own TempAppDir for the program, settings and working folders. Files
// written by one test are therefore still beside the documents of the next, and a test that looks
// at that folder has to compare it with a listing taken beforehand.
class TstTidyRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_docs;
    RecordingView m_view;

    // Hands out the shared view after resetting it to a new one. A second call wipes what the
    // first run recorded, so results have to be read before the next call. Tests that check what
    // the view was told use a view of their own instead.
    RecordingView &view()
    {
        m_view = RecordingView();
        return m_view;
    }

    // Called twice with the same name, this overwrites the first document. The default name
    // matters: tests that look for working files expect names made from "page.htm", such as
    // "~page.htmerrsx1.txt". The name may include a subfolder, as in "a/page.htm".
    QString document(const QByteArray &bytes, const QString &name = QStringLiteral("page.htm"))
    {
        const QString path = m_docs.filePath(name);
        mft::writeFile(path, bytes);
        return path;
    }

    // What is left in the working folder (hidden files included).
    static QStringList workFiles(const mft::TempAppDir &app)
    {
        // Without NoDotAndDotDot an empty folder would still list "." and "..", and the
        // comparisons with an empty QStringList could not hold. A lock file left behind would show
        // up here as well.
        return QDir(app.workingFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void arguments()
    {
        // The order is fixed, because the fake tidies pick their arguments by number. Tidy is told
        // to write to /dev/stdout and not to the output path given in the second field, so the
        // output reaches the program through a pipe. The document's name stays one argument
        // although it has a space in it.
        QCOMPARE(tidyArguments({"/a/default.tidy", "/a/~p.htm", "/a/~p.htmerrsx1.txt", "/d/p q.htm"}),
                 QStringList({"-config", "/a/default.tidy", "-o", "/dev/stdout", "-f", "/a/~p.htmerrsx1.txt",
                              "/d/p q.htm"}));
        // All names but the configuration's are made from the document's file name in the working
        // folder. Two documents with the same file name in different folders therefore get the
        // same working files, which is why runs have to take turns; twoProgramCopiesAtOnce covers
        // that.
        const TidyWorkFiles f = TidyWorkFiles::forDocument("/cfg/default.tidy", "/work", "page.htm");
        QCOMPARE(f.config, QStringLiteral("/cfg/default.tidy"));
        QCOMPARE(f.output, QStringLiteral("/work/~page.htm"));
        QCOMPARE(f.report1, QStringLiteral("/work/~page.htmerrsx1.txt"));
        QCOMPARE(f.report2, QStringLiteral("/work/~page.htmerrsx2.txt"));
        QCOMPARE(f.runConfig, QStringLiteral("/work/~page.htmconfig.tidy"));
        QCOMPARE(f.tidied, QStringLiteral("/work/~page.htm.new"));
    }

    void workingName_data()
    {
        // "plain" says that the working name is just "~" and the document's name. The other rows
        // need a substitute name.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("ordinary") << "page.htm" << true;
        // "~" + N + "errsx1.txt" within 255 bytes.
        QTest::newRow("244 bytes still fit") << QString(240, 'a') + ".htm" << true;
        // One byte over: 1 for "~", 245 for the name and 10 for "errsx1.txt" make 256.
        QTest::newRow("245 bytes do not") << QString(241, 'a') + ".htm" << false;
        // 126 characters, but each é takes two bytes in UTF-8: 244 + 4 = 248 bytes for the name,
        // and 259 with the tilde and the suffix. A limit counted in characters would let this
        // through.
        QTest::newRow("multi-byte characters count as bytes") << QString(122, QChar(0xe9)) + ".htm" << false;
        QTest::newRow("line break") << "a\nb.htm" << false;
        QTest::newRow("tab") << "a\tb.htm" << false;
    }

    void workingName()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        const QString working = tidyWorkingName(name);
        if (plain) {
            QCOMPARE(working, "~" + name);
            return;
        }
        // A substitute name still has to work as a file name: it keeps the tilde and the
        // extension, fits the length limit with the report's suffix on it, and has no control
        // characters, which the line break and tab rows would otherwise bring in.
        QVERIFY(working.startsWith('~'));
        QVERIFY(working.endsWith(".htm"));
        QVERIFY(QFile::encodeName(working + "errsx1.txt").size() <= 255);
        for (const QChar c : working)
            QVERIFY(c.unicode() >= 0x20);
        // Stable, and different for different names.
        QCOMPARE(tidyWorkingName(name), working);
        // If two long names shared one substitute, their documents would share working files too.
        // The "x" goes at the very end of the name, so a name that was merely cut off at the limit
        // would fail here.
        QVERIFY(tidyWorkingName(name + "x") != working);
    }

    void lineNumber_data()
    {
        // A line of -1 marks a text for which messageLineNumber must throw; it is not a value that
        // the function returns.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("line 1") << "line 1 column 1 - Warning: x" << 1;
        QTest::newRow("line 1234") << "line 1234 column 5 - Error: y" << 1234;
        QTest::newRow("extra spaces") << "line    9 column" << 9;
        QTest::newRow("digits end the text") << "line 42" << 42;
        QTest::newRow("no digits") << "Document Ok!" << -1;
        QTest::newRow("short") << "line" << -1;
        // Spaces between "line" and the digits are skipped, however many, but a tab is not, so
        // this text has no number.
        QTest::newRow("tab is not a space") << "line\t7" << -1;
    }

    void lineNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        if (line < 0) {
            // QFAIL is reached only if the call did not throw. The error must quote the whole text
            // and not just the part where a number was expected.
            try {
                messageLineNumber(text);
                QFAIL("no error");
            } catch (const Error &e) {
                QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
            }
        } else {
            QCOMPARE(messageLineNumber(text), line);
        }
    }

    void placedLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<QString>("placed");
        // Line numbers count from 1, so the place is firstLine + line - 1: 10 + 3 - 1 = 12. The
        // column stays 7, because only the first line of a fragment can start in the middle of a
        // document line.
        QTest::newRow("a later line keeps its column") << "line 3 column 7 - Warning: x" << 10 << 5
                                                       << "line 12 column 7 - Warning: x";
        // On the fragment's first line the column moves in the same way: 9 + 2 - 1 = 10, and the
        // line becomes 4 + 1 - 1 = 4.
        QTest::newRow("the first line's column moves too") << "line 1 column 2 - Error: y" << 4 << 9
                                                           << "line 4 column 10 - Error: y";
        QTest::newRow("from the document's start") << "line 1 column 1 - Warning: z" << 1 << 1
                                                   << "line 1 column 1 - Warning: z";
        QTest::newRow("no place named") << "Info: Document content looks like HTML5" << 10 << 5
                                        << "Info: Document content looks like HTML5";
        // A line number without a column does not count as a place, so the text is passed on as it
        // is, with no part of it renumbered.
        QTest::newRow("only a line") << "line 3 - Warning: x" << 10 << 5 << "line 3 - Warning: x";
    }

    // A fragment's messages name the document's lines.
    void placedLine()
    {
        QFETCH(QString, line);
        QFETCH(int, firstLine);
        QFETCH(int, firstColumn);
        QFETCH(QString, placed);
        QCOMPARE(placeMessageLine(line, firstLine, firstColumn), placed);
    }

    // What tidy would take out of a body is found before it runs; what is
    // let through really comes back from tidy (its marker text survives).
    void bodyFragment_data()
    {
        // An empty "lost" means that the fragment may go to tidy. Otherwise it is the wording for
        // what would be lost, as the user's message shows it.
        QTest::addColumn<QByteArray>("part");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QByteArray>("marker"); // for body content: what tidy gives back (any of |-separated texts)
        QTest::newRow("paragraphs") << QByteArray("<p>one<p>two\n") << "" << QByteArray("two");
        QTest::newRow("a comment between") << QByteArray("<p>a</p>\n<!-- keep -->\n<p>b</p>\n") << "" << QByteArray("keep");
        QTest::newRow("a script after content") << QByteArray("<p>a</p>\n<script>var kept=1;</script>\n") << ""
                                                << QByteArray("kept");
        // A title is refused only at the start of the fragment, as the "a leading title" row
        // shows; after other content it stays in the body. A style, in contrast, is refused
        // wherever it stands.
        QTest::newRow("a title after content stays") << QByteArray("<p>a</p><title>kept</title>\n") << "" << QByteArray("kept");
        // Two markers, because the comment's text counts as kept whether it comes back with its
        // angle brackets escaped or as they were.
        QTest::newRow("a style in a comment is text") << QByteArray("<p>a</p><!-- <style> -->\n") << "" << QByteArray("&lt;style&gt;|<style>");
        // (tidy finds an error in this one and gives nothing back: no marker to look for)
        QTest::newRow("a longer tag name is no style") << QByteArray("<p>a</p><styles-x>b</styles-x>\n") << "" << QByteArray();
        // Tag names are matched without regard to case and reported in lower case.
        QTest::newRow("a style anywhere") << QByteArray("<p>a</p>\n<STYLE>p{}</STYLE>\n") << "<style>" << QByteArray();
        // White space before the comment does not hide that the fragment starts with it. The same
        // comment between two paragraphs is accepted, in the "a comment between" row.
        QTest::newRow("a leading comment") << QByteArray("  <!-- c -->\n<p>d</p>\n") << "the comment it starts with" << QByteArray();
        QTest::newRow("a leading script") << QByteArray("<script>x()</script><p>a</p>") << "<script>" << QByteArray();
        QTest::newRow("a leading noscript") << QByteArray("\n<noscript>n</noscript>") << "<noscript>" << QByteArray();
        QTest::newRow("a leading meta") << QByteArray("<meta charset=\"utf-8\">\n<p>a</p>") << "<meta>" << QByteArray();
        QTest::newRow("a leading link") << QByteArray("<link rel=\"x\" href=\"y\"><p>a</p>") << "<link>" << QByteArray();
        QTest::newRow("a leading title") << QByteArray("<title>x</title><p>a</p>") << "<title>" << QByteArray();
        QTest::newRow("a base") << QByteArray("<p>a</p><base href=\"/\">") << "<base>" << QByteArray();
        // An end tag alone is enough: it belongs to the page and not to the content of its body.
        QTest::newRow("the page's body tag") << QByteArray("<p>a</p>\n</body>\n") << "<body>" << QByteArray();
        QTest::newRow("a doctype") << QByteArray("<!doctype html><p>a</p>") << "<!DOCTYPE>" << QByteArray();
    }

    void bodyFragment()
    {
        QFETCH(QByteArray, part);
        QFETCH(QString, lost);
        QFETCH(QByteArray, marker);
        // This check needs no tidy, so it runs on every machine. The rest is left out for refused
        // fragments, for rows without a marker and where tidy is not installed; the row then
        // passes on lostPart alone.
        QCOMPARE(BodyFragment::lostPart(part), lost);
        if (!lost.isEmpty() || marker.isEmpty() || !mft::haveTidy())
            return;
        QTemporaryDir dir;
        mft::writeFile(dir.filePath("part.htm"), part);
        // The setting is added after the shipped ones, so that tidy gives back body content and
        // does not wrap the fragment in a new page.
        mft::writeFile(dir.filePath("body.tidy"), mft::readFile(QStringLiteral(MF_DEFAULT_TIDY)) + "show-body-only: yes\n");
        QProcess tidy;
        tidy.start("tidy", {"-config", dir.filePath("body.tidy"), "-q", "-f", "/dev/null", dir.filePath("part.htm")});
        // waitForFinished also returns false if tidy could not be started, so a failed start ends
        // the test here and is not taken for lost text.
        QVERIFY(tidy.waitForFinished(10000));
        const QByteArray out = tidy.readAllStandardOutput();
        bool found = false;
        // One match among the alternatives is enough. A marker without "|" splits into a single
        // piece, itself.
        for (const QByteArray &m : marker.split('|'))
            found = found || out.contains(m);
        QVERIFY2(found, out.constData());
    }

    // --- with the real tidy ---

    void realFragment_data()
    {
        QTest::addColumn<QByteArray>("fragment");
        QTest::addColumn<bool>("endsWithBreak");
        QTest::addColumn<QString>("tidied"); // "" when tidy finds errors
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("body content, lines from the selection's")
            << QByteArray("<p>one<p>two\n<ul><li>x\n<img src=\"a.png\">\n") << true
            << "<p>\n  one\n</p>\n<p>\n  two\n</p>\n<ul>\n  <li>x <img src=\"a.png\">\n  </li>\n</ul>\n"
            << QStringList{"line 15 column 9 - Warning: <img> lacks \"alt\" attribute"};
        QTest::newRow("no line break at the end: none added")
            << QByteArray("<b>bold</b>") << false << "<b>bold</b>" << QStringList{TidyRun::okText()};
        // The refusal comes from the check that bodyFragment tests, so there is one message that
        // explains it, and no summary line as there is for errors that tidy reports.
        QTest::newRow("a style tidy would drop: the text stays")
            << QByteArray("<p>a</p>\n<style>p{}</style>\n") << true << ""
            << QStringList{"The selection can't be tidied on its own: tidy would move <style> out of the page's body, and "
                           "it would be lost. Select body content only, or nothing to tidy the whole page. The text is as "
                           "it was."};
        QTest::newRow("errors: lines of the text as it is")
            << QByteArray("<p>a</p>\n<foo>x</foo>\n") << true << ""
            << QStringList{TidyRun::summaryText(), "line 9 column 1 - Error: <foo> is not recognized!"};
    }

    // A part of a page, tidied as body content (whatever the user's
    // show-body-only says): only that part comes back, and each message
    // names the page's line, counted from the part's first line (8 here).
    void realFragment()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        QFETCH(QByteArray, fragment);
        QFETCH(bool, endsWithBreak);
        QFETCH(QString, tidied);
        QFETCH(QStringList, messages);
        mft::TempAppDir app;
        // The user's own configuration asks for whole pages. The run has to override that for a
        // fragment; otherwise the replacement would put a complete page inside the page.
        mft::writeFile(app.settingsPath("default.tidy"), mft::readFile(app.filePath("default.tidy")) + "show-body-only: no\n");
        RecordingView view;
        TidySource source;
        // The file holds a page without the fragment's content. As fromText is set, the run has to
        // use source.text; reading the file would give other messages and another text.
        source.path = document("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n</body></html>\n");
        source.fromText = true;
        source.text = fragment;
        source.lineBreak = LineBreak::LF;
        source.fragment = TidyFragment{8, 3, true, endsWithBreak};
        TidyRun(app.folders(), view).TidyDocument(source);
        QCOMPARE(texts(view.messages), messages);
        // An empty "tidied" stands for no replacement at all, not for a replacement with nothing.
        QCOMPARE(view.replaced, !tidied.isEmpty());
        if (!tidied.isEmpty())
            QCOMPARE(view.replacedWith, tidied);
    }

    void realDocumentWithErrors()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::TempAppDir app;
        const QString doc = document("<html><head><title>t</title></head><body>\n<p>a</p>\n<foo>x</foo>\n</body></html>\n");
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(doc);
        // Guards the uses of first() and of index 1 below, and makes sure that there is an error
        // after the summary.
        QVERIFY(view.messages.size() >= 2);
        QCOMPARE(view.messages.first(), (TidyMessage{TidyRun::summaryText(), mkErrorSummary}));
        for (int i = 1; i < view.messages.size(); ++i) {
            QCOMPARE(view.messages[i].Kind, qint32(mkError));
            QVERIFY(view.messages[i].Text.contains("Error"));
        }
        // The unknown tag is on the third line of the document. A whole document is not shifted,
        // so tidy's own number is expected.
        QVERIFY(view.messages[1].Text.startsWith("line 3 "));
        // The summary is the first entry and not an error from tidy, so it is left out of the
        // count that the status shows.
        const qsizetype errors = view.messages.size() - 1;
        QCOMPARE(view.status, errors == 1 ? QStringLiteral("1 error") : QStringLiteral("%1 errors").arg(errors));
        QVERIFY(!view.replaced);
        QVERIFY(!view.modified);
        // The busy state has to be given back even though the run ended early, after pass 1.
        QCOMPARE(view.busyDepth, 0);
        // The pass-1 report stays for the user to look at; no pass 2 ran.
        QCOMPARE(workFiles(app), QStringList{"~page.htmerrsx1.txt"});
    }

    void realDocumentWithWarnings()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::TempAppDir app;
        // The é is given as its two UTF-8 bytes. They have to come through both passes and the
        // view as the same two bytes.
        const QByteArray bytes = "<html><head><title>t</title></head><body>\n<p>caf\xc3\xa9<p>two\n<img src=\"a.png\">\n</body></html>\n";
        const QString doc = document(bytes);
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(doc);

        // The same two passes by hand.
        QTemporaryDir ref;
        const QString cfg = app.filePath("default.tidy");
        const QString out = ref.filePath("out.htm");
        const QString mid = ref.filePath("mid.htm");
        // The reference gives tidy the document first and its own output second, just as a run
        // does. The expected messages are therefore those about the text that pass 1 has already
        // repaired, and the expected text is tidied twice.
        QProcess::execute("tidy", {"-config", cfg, "-utf8", "-o", mid, "-f", ref.filePath("r1"), doc});
        QProcess::execute("tidy", {"-config", cfg, "-utf8", "-o", out, "-f", ref.filePath("r2"), mid});
        const QStringList report2 = TidyRun::readReportLines(ref.filePath("r2"));

        QStringList expected;
        int warnings = 0;
        // Repeats the run's rule for listing: a line counts as a warning if it contains "Warning",
        // and is listed if it contains either word. Anything else in the report is dropped.
        for (const QString &l : report2) {
            if (l.contains("Warning"))
                ++warnings;
            if (l.contains("Warning") || l.contains("Error"))
                expected << l;
        }
        // Without a warning the run would list "Document Ok!" in place of report lines, and the
        // comparison below would not test what it is meant to.
        QVERIFY(warnings > 0);
        QCOMPARE(texts(view.messages), expected);
        QCOMPARE(view.messages.first().Kind, qint32(mkWarning));
        QCOMPARE(view.status, warnings == 1 ? QStringLiteral("1 warning") : QStringLiteral("%1 warnings").arg(warnings));
        QVERIFY(view.replaced);
        // The text holds one character for each byte of the file, so toLatin1 gives back the exact
        // bytes. That is why UTF-8 content can be compared with the file here although nothing was
        // decoded.
        QCOMPARE(view.replacedWith.toLatin1(), mft::readFile(out));
        QVERIFY(view.replacedWith.toLatin1().contains("caf\xc3\xa9"));
        QVERIFY(view.modified);
        // After a complete run nothing stays in the folder, not even the pass-1 report, which is
        // kept only when it lists errors.
        QCOMPARE(workFiles(app), QStringList());
        QCOMPARE(view.batches, 1);
    }

    void realCleanDocument()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::TempAppDir app;
        const QString doc = document("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>t</title></head>"
                                     "<body><p>fine</p></body></html>\n");
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(doc);
        // A report without warnings gives exactly one message of kind mkOk. The text is still
        // replaced and the document marked, since tidy may have changed the layout without finding
        // anything to warn about.
        QCOMPARE(view.messages, (TidyMessageList{{TidyRun::okText(), mkOk}}));
        QCOMPARE(view.status, QStringLiteral("0 warnings"));
        QVERIFY(view.replaced);
        QVERIFY(view.modified);
        QCOMPARE(workFiles(app), QStringList());
    }

    // --- with fake tidies ---

    void classification_data()
    {
        QTest::addColumn<QByteArray>("report2");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QString>("status");
        // Counting and marking are separate steps. The first line contains both words: "Warning"
        // adds it to the count, so the status says 2, while "Error" decides how it is listed, as
        // mkError.
        QTest::newRow("both words count as warning, listed as error")
            << QByteArray("line 1 column 1 - Warning: an Error here\nline 2 column 1 - Warning: plain\n")
            << QStringList{"line 1 column 1 - Warning: an Error here", "line 2 column 1 - Warning: plain"}
            << QList<int>{mkError, mkWarning} << "2 warnings";
        // The count of warnings decides whether lines are listed at all. With a count of 0 the
        // list is just "Document Ok!", and the error line is not shown.
        QTest::newRow("errors without warnings: Document Ok!")
            << QByteArray("line 4 column 2 - Error: odd\n") << QStringList{"Document Ok!"} << QList<int>{mkOk}
            << "0 warnings";
        // Both words are matched with their capital letter, so three of the four lines are neither
        // counted nor listed.
        QTest::newRow("other letter cases are ignored")
            << QByteArray("line 1 warning: x\nline 2 WARNING: y\nline 3 - error z\nline 5 - Warning: real\n")
            << QStringList{"line 5 - Warning: real"} << QList<int>{mkWarning} << "1 warning";
        // A lone CR ends a line too. If only LF did, the whole report would be one message and the
        // count 1.
        QTest::newRow("CR line breaks")
            << QByteArray("line 1 - Warning: a\rline 2 - Warning: b\r") << QStringList{"line 1 - Warning: a", "line 2 - Warning: b"}
            << QList<int>{mkWarning, mkWarning} << "2 warnings";
    }

    void classification()
    {
        QFETCH(QByteArray, report2);
        QFETCH(QStringList, listed);
        QFETCH(QList<int>, kinds);
        QFETCH(QString, status);
        mft::TempAppDir app;
        // The pass-1 report has no "Error" in it, so the run goes on to pass 2, whose report is
        // the one under test.
        app.installFakeTidy(fakeTidy("Info: fine\n", report2));
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(document("<p>x</p>\n"));
        QCOMPARE(texts(view.messages), listed);
        // The index stays in range because the texts were compared first and every row gives as
        // many kinds as listed lines.
        for (int i = 0; i < kinds.size(); ++i)
            QCOMPARE(view.messages[i].Kind, kinds[i]);
        QCOMPARE(view.status, status);
        QVERIFY(view.replaced);
        QVERIFY(view.replacedWith.contains("<!-- tidied -->"));
        QVERIFY(view.modified);
    }

    void noOutputInPass2KeepsText()
    {
        // Nothing at all for a page with text in it means the output was lost:
        // the text stays and is not marked as changed.
        mft::TempAppDir app;
        // The fake still writes its pass-2 report and ends normally; just the output is empty. The
        // run must notice that by itself.
        app.installFakeTidy(fakeTidy("", "line 1 - Warning: w\n", false));
        RecordingView view;
        const QString doc = document("<p>x</p>\n");
        TidyRun(app.folders(), view).TidyDocument(doc);
        // The warning from the report is not listed: it describes a tidied text that the user will
        // not get.
        QCOMPARE(texts(view.messages),
                 QStringList{QStringLiteral("tidy put out no text for \"%1\"; the document is as it was.").arg(doc)});
        QVERIFY(!view.replaced);
        QVERIFY(!view.modified);
    }

    void staleFilesAreNeverRead()
    {
        // An earlier run left a report with errors and an output; this tidy writes nothing.
        mft::TempAppDir app;
        // The names are those that a run on page.htm uses, so these files lie exactly where this
        // run will look for its own.
        mft::writeFile(app.workingFolder() + "/~page.htmerrsx1.txt", "line 1 - Error: stale\n");
        mft::writeFile(app.workingFolder() + "/~page.htmerrsx2.txt", "line 1 - Warning: stale\n");
        mft::writeFile(app.workingFolder() + "/~page.htm", "stale output");
        app.installFakeTidy("#!/bin/sh\nexit 0\n", mft::TempAppDir::FakeReport::AsWritten);
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(document("<p>x</p>\n"));
        // A run that read the old report would list the summary and the stale error, two messages
        // in all. One message that names the pass-1 report shows that the report was found
        // missing.
        QCOMPARE(view.messages.size(), 1);
        QCOMPARE(view.messages[0].Kind, qint32(mkError));
        QVERIFY2(view.messages[0].Text.contains("~page.htmerrsx1.txt"), qPrintable(view.messages[0].Text));
        QVERIFY(!view.replaced);
        QVERIFY(!view.modified);
    }

    void stalePass2ReportIsNeverRead()
    {
        // Pass 1 is clean, pass 2 writes no report: the run must fail, not list an old report.
        mft::TempAppDir app;
        // The word "errors" in this report is in lower case, so it does not count as an error and
        // pass 2 is started. In pass 2 the script writes to /dev/null only, which leaves the run
        // without a second report.
        app.installFakeTidy("#!/bin/sh\ncase \"$6\" in *errsx1.txt) echo 'No warnings or errors were found.' > \"$6\"; "
                            "cp \"$7\" \"$4\";; *) printf 'line 1 - Warning: stale\\n' > /dev/null;; esac\n",
                            mft::TempAppDir::FakeReport::AsWritten);
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(document("<p>x</p>\n"));
        QCOMPARE(view.messages.size(), 1);
        QVERIFY2(view.messages[0].Text.contains("errsx2.txt"), qPrintable(view.messages[0].Text));
        QVERIFY(!view.modified);
    }

    void realTidyOddNames_data()
    {
        QTest::addColumn<QString>("name");
        // 250 bytes is a valid name for the document itself, but 1 + 250 + 10 = 261 is too long
        // for its report, so the run needs a substitute working name.
        QTest::newRow("250 characters") << QString(246, 'n') + ".htm";
        QTest::newRow("line break") << "two\nlines.htm";
    }

    void realTidyOddNames()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        QFETCH(QString, name);
        mft::TempAppDir app;
        const QByteArray bytes = "<html><head><title>t</title></head><body><p>odd name</body></html>\n";
        // Taken before the document is written, because other tests leave their documents in the
        // same folder. With the document removed again, the listing must be the same as this one.
        const QStringList before = QDir(m_docs.path()).entryList(QDir::Files);
        const QString doc = document(bytes, name);
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(doc);
        QVERIFY(!view.messages.isEmpty());
        // A working name that tidy or the file system could not handle would end the run with an
        // error here.
        QVERIFY2(view.messages[0].Kind != mkError, qPrintable(view.messages[0].Text));
        QVERIFY(view.replaced);
        QVERIFY2(view.replacedWith.contains("odd name") && view.replacedWith.contains("<!DOCTYPE html>"), qPrintable(view.replacedWith));
        QVERIFY(view.modified);
        QCOMPARE(workFiles(app), QStringList());
        // No stray file beside the document.
        QFile::remove(doc);
        QCOMPARE(QDir(m_docs.path()).entryList(QDir::Files), before);
    }

    void missingConfiguration()
    {
        mft::TempAppDir app;
        QVERIFY(QFile::remove(app.filePath("default.tidy")));
        // The fake leaves a file beside itself, named after it with ".ran" added. If "tidy.ran" is
        // absent afterwards, tidy was not started at all, and the run failed before pass 1.
        app.installFakeTidy("#!/bin/sh\ntouch \"$0.ran\"\n");
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(document("<p>x</p>\n"));
        // The message names both places in which a configuration is looked for, the user's
        // settings folder first and then the program's copy.
        QCOMPARE(view.messages,
                 (TidyMessageList{{QStringLiteral("The tidy configuration is missing: neither \"%1\" nor \"%2\" exists.")
                                .arg(app.settingsFolder() + "/default.tidy", app.filePath("default.tidy")),
                            mkError}}));
        QVERIFY(!QFile::exists(app.filePath("tidy.ran")));
        QVERIFY(!view.modified);
    }

    void tidyEndedAbnormally_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("says");
        // Each writes a full report and a part of its output before it ends.
        const QByteArray partial = "#!/bin/sh\nprintf 'line 1 - Warning: w\\n' > \"$6\"\nhead -c 5 \"$7\" > \"$4\"\n";
        // $$ is the process number of the shell that runs the script, so the script ends itself by
        // the signal and the run sees a signal and not an exit status.
        QTest::newRow("crash in pass 1") << partial + "kill -SEGV $$\n" << "ended by a signal";
        QTest::newRow("killed in pass 2")
            << partial + "case \"$6\" in *errsx2.txt) kill -KILL $$;; esac\n" << "ended by a signal";
        // Tidy uses the statuses 0, 1 and 2 for a clean text, warnings and errors. A higher one is
        // not a result, so it is treated like a crash even though the process exited by itself.
        QTest::newRow("exit status 3 in pass 2") << partial + "case \"$6\" in *errsx2.txt) exit 3;; esac\n"
                                                 << "exit status 3";
    }

    void tidyEndedAbnormally()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, says);
        mft::TempAppDir app;
        app.installFakeTidy(script);
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(document("<p>some text</p>\n"));
        QCOMPARE(view.messages.size(), 1);
        QCOMPARE(view.messages[0].Kind, qint32(mkError));
        // The complete report and the partial output are both ignored: there is no warning in the
        // list, and the five bytes that were written do not replace the text.
        QCOMPARE(view.messages[0].Text, QStringLiteral("The program tidy ended abnormally (%1, %2); its output is not used.")
                                            .arg(app.filePath("tidy"), says));
        QVERIFY(!view.replaced);
        QVERIFY(!view.modified);
        // This value means that the run set no status. A failed run has no count to show, so the
        // status line keeps what it said before.
        QCOMPARE(view.status, QStringLiteral("<untouched>"));
        QCOMPARE(view.busyDepth, 0);
    }

    void userConfigurationWins()
    {
        mft::TempAppDir app;
        const QString log = app.filePath("config.log");
        // Each pass notes whose settings its configuration starts with.
        app.installFakeTidy(fakeTidy("", "line 1 - Warning: w\n") + "head -c 20 \"$2\" | head -1 >> '"
                            + log.toUtf8() + "'\n");
        // The first line of each configuration identifies it. The fake takes the first 20 bytes of
        // the file in $2 and keeps the first line of them, so these lines have to stay shorter
        // than that.
        mft::writeFile(app.filePath("default.tidy"), "// shipped\nindent: yes\n");
        TidyRun(app.folders(), view()).TidyDocument(document("<p>x</p>\n"));
        mft::writeFile(app.settingsFolder() + "/default.tidy", "// user's\nindent: no\n");
        TidyRun(app.folders(), view()).TidyDocument(document("<p>x</p>\n"));
        // Two lines for each run, one for each pass. Once the user's file exists it is used in
        // both passes, and the program's copy in neither.
        QCOMPARE(QString::fromUtf8(mft::readFile(log)), QStringLiteral("// shipped\n// shipped\n// user's\n// user's\n"));
    }

    void workingFolderCannotBeMade()
    {
        mft::TempAppDir app;
        // With an ordinary file at that path the folder can be neither made nor used, and the run
        // has to report it before it touches the document.
        mft::writeFile(app.workingFolder(), "a file in the way");
        RecordingView v;
        TidyRun(app.folders(), v).TidyDocument(document("<p>x</p>\n"));
        QCOMPARE(v.messages, (TidyMessageList{{QStringLiteral("Cannot use the folder \"%1\": Not a directory").arg(app.workingFolder()),
                                        mkError}}));
        QVERIFY(!v.modified);
    }

    void twoProgramCopiesAtOnce()
    {
        // Two copies tidy a/page.htm and b/page.htm at the same moment. This
        // tidy takes its time between writing the two halves of its output, so
        // the runs overlap.
        mft::TempAppDir app;
        // There is no distinction between the passes, so each run is slowed down twice. The first
        // 8 bytes are written before the pause and the rest, from byte 9 on, after it. If both
        // runs used "~page.htm" at once, the halves of the two texts would be mixed.
        app.installFakeTidy("#!/bin/sh\nout=\"$4\"; rep=\"$6\"; in=\"$7\"\n"
                            "printf 'line 1 - Warning: w\\n' > \"$rep\"\n"
                            "head -c 8 \"$in\" > \"$out\"; sleep 0.2; tail -c +9 \"$in\" >> \"$out\"\n");
        const QByteArray textA = "<p>the first site's page</p>\n";
        const QByteArray textB = "<p>the second site, another page altogether</p>\n";
        const QString a = document(textA, "a/page.htm");
        const QString b = document(textB, "b/page.htm");
        const mf::Folders f = app.folders();
        // Whether the runs really meet depends on timing, so the race is tried three times.
        for (int round = 0; round < 3; ++round) {
            QProcess first, second;
            // Both processes are started before either is waited for; otherwise they would run one
            // after the other. The probe gets the same four folders in both cases and prints the
            // text that the run gave it.
            for (auto [process, doc] : {std::pair{&first, a}, std::pair{&second, b}})
                process->start(QStringLiteral(MF_TIDYRUN_PROBE),
                               {f.programFolder(), f.dataFolder(), f.settingsFolder(), f.workingFolder(), doc});
            QVERIFY(first.waitForFinished(60000));
            QVERIFY(second.waitForFinished(60000));
            QCOMPARE(first.readAllStandardOutput(), textA);
            QCOMPARE(second.readAllStandardOutput(), textB);
        }
        // This includes the lock file: the last run to finish has to remove what both have used.
        QCOMPARE(workFiles(app), QStringList());
    }

    void tidyThatCrashes()
    {
        mft::TempAppDir app;
        // In contrast to tidyEndedAbnormally this tidy dies without writing anything, so there is
        // neither a report nor an output to be misled by.
        app.installFakeTidy("#!/bin/sh\nkill -SEGV $$\n");
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(document("<p>x</p>\n"));
        QCOMPARE(view.messages.size(), 1);
        QCOMPARE(view.messages[0].Kind, qint32(mkError));
        QVERIFY2(view.messages[0].Text.contains("tidy"), qPrintable(view.messages[0].Text));
        QVERIFY(!view.replaced);
        QVERIFY(!view.modified);
        QCOMPARE(view.busyDepth, 0);
    }

    void tidyThatCannotStart()
    {
        mft::TempAppDir app;
        // The script exists and can be executed, but its interpreter does not exist, so the system
        // refuses to start it. This reaches the failure to start without removing the program
        // file.
        app.installFakeTidy("#!/nonexistent/interpreter\n");
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(document("<p>x</p>\n"));
        QCOMPARE(view.messages.size(), 1);
        QCOMPARE(view.messages[0].Kind, qint32(mkError));
        QVERIFY2(view.messages[0].Text.startsWith("The program tidy could not be started"),
                 qPrintable(view.messages[0].Text));
        QCOMPARE(view.status, QStringLiteral("<untouched>"));
    }

    void noDocumentOrGoneDocument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("says");
        // A path is needed only when the file is to be checked. With the text given, an empty path
        // is fine, as checksGivenText shows.
        QTest::newRow("never saved") << QString() << "save the document first";
        QTest::newRow("file gone") << "/nonexistent/gone.htm" << "/nonexistent/gone.htm";
    }

    void noDocumentOrGoneDocument()
    {
        QFETCH(QString, path);
        QFETCH(QString, says);
        mft::TempAppDir app;
        app.installFakeTidy("#!/bin/sh\ntouch \"$0.ran\"\n");
        RecordingView view;
        TidyRun(app.folders(), view).TidyDocument(path);
        QCOMPARE(view.messages.size(), 1);
        QCOMPARE(view.messages[0].Kind, qint32(mkError));
        QVERIFY2(view.messages[0].Text.contains(says), qPrintable(view.messages[0].Text));
        // Both cases have to be found before tidy is started.
        QVERIFY(!QFile::exists(app.filePath("tidy.ran")));
        QVERIFY(!view.modified);
    }

    // --- checking the editor's text, and the document's line breaks ---

    // The text goes to tidy as Save writes it (bytes as held, breaks made the
    // document's), the document's file is never read or written, the tidied
    // text comes back with the document's breaks, and no copy of the text stays.
    void checksGivenText_data()
    {
        // "text" is what the editor holds, "input" what tidy must find in its input file in pass
        // 1, and "tidied" what the view must get back.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("lineBreak");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("tidied");
        QTest::newRow("LF") << QByteArray("<p>a</p>\n") << int(LineBreak::LF) << QByteArray("<p>a</p>\n")
                            << QByteArray("<p>a</p>\n<!-- tidied -->\n");
        // The lone LF becomes CR LF, while the break that is CR LF already stays as it is and does
        // not turn into CR CR LF. The line that the fake adds ends in LF and is converted on the
        // way back.
        QTest::newRow("CR LF, mixed breaks held") << QByteArray("<p>a</p>\n<p>b</p>\r\n") << int(LineBreak::CRLF)
                                                  << QByteArray("<p>a</p>\r\n<p>b</p>\r\n")
                                                  << QByteArray("<p>a</p>\r\n<p>b</p>\r\n<!-- tidied -->\r\n");
        // The byte E9 goes in and comes out as it is. Converting it to UTF-8 on the way to tidy
        // would make two bytes of it.
        QTest::newRow("CR, Latin-1") << QByteArray("<p>caf\xe9</p>\r") << int(LineBreak::CR)
                                     << QByteArray("<p>caf\xe9</p>\r") << QByteArray("<p>caf\xe9</p>\r<!-- tidied -->\r");
    }

    void checksGivenText()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, lineBreak);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, tidied);
        mft::TempAppDir app;
        const QString seen = app.filePath("input.seen");
        // The added command runs after the fake's own work and copies the input of pass 1 aside.
        // The working files are gone after the run, so this copy is the way to see what tidy was
        // given. Pass 2 is left out, as its input is tidy's own output and would overwrite the
        // copy.
        app.installFakeTidy(fakeTidy("", "line 1 - Warning: w\n") + "case \"$6\" in *errsx1.txt) cp \"$7\" '" +
                            seen.toUtf8() + "';; esac\n");
        // First a document that was never saved, then one whose file holds something else. The
        // input must be the given text both times, and the file must be unchanged afterwards.
        for (const QString &path : {QString(), document("<p>on disk</p>\n", "disk.htm")}) {
            RecordingView view;
            TidyRun(app.folders(), view)
                .TidyDocument(TidySource{path, true, text, LineBreak(lineBreak)});
            QCOMPARE(mft::readFile(seen), input);
            QCOMPARE(view.replacedWith.toLatin1(), tidied);
            QVERIFY(view.modified);
            QCOMPARE(workFiles(app), QStringList());
            if (!path.isEmpty())
                QCOMPARE(mft::readFile(path), QByteArray("<p>on disk</p>\n"));
        }
    }

    // A document checked from its file gets the tidied text with its own breaks.
    void fileRunKeepsLineBreaks()
    {
        mft::TempAppDir app;
        app.installFakeTidy(fakeTidy("", "line 1 - Warning: w\n"));
        const QString doc = document("<p>a</p>\r\n");
        RecordingView view;
        // The text is not used here, since the second field says to read the file. The break style
        // applies to the result alone: the LF after the fake's comment becomes CR LF like the
        // others.
        TidyRun(app.folders(), view).TidyDocument(TidySource{doc, false, {}, LineBreak::CRLF});
        QCOMPARE(view.replacedWith.toLatin1(), QByteArray("<p>a</p>\r\n<!-- tidied -->\r\n"));
        // Without a style given, the text is as tidy wrote it.
        RecordingView plain;
        TidyRun(app.folders(), plain).TidyDocument(doc);
        // The mixed breaks are expected: CR LF comes from the copied input, LF from the fake's
        // echo. Without a style nothing is converted in either direction.
        QCOMPARE(plain.replacedWith.toLatin1(), QByteArray("<p>a</p>\r\n<!-- tidied -->\n"));
    }

    // --- stopping ---

    // A stop kills tidy in either pass; the run lists that it was stopped,
    // leaves text, Modified and status alone and removes its working files.
    void stopKillsTidy_data()
    {
        QTest::addColumn<QByteArray>("hangIn");
        QTest::newRow("pass 1") << QByteArray("errsx1.txt");
        QTest::newRow("pass 2") << QByteArray("errsx2.txt");
    }

    void stopKillsTidy()
    {
        QFETCH(QByteArray, hangIn);
        mft::TempAppDir app;
        const QString mark = app.filePath("hanging");
        // The fake writes a usable output and an empty report, and then hangs in the chosen pass
        // only, so that pass 2 can be reached. exec turns the shell into the sleep and keeps its
        // process number: the number in the mark file is then that of the process that has to be
        // killed, and no child is left over.
        app.installFakeTidy("#!/bin/sh\ncp \"$7\" \"$4\"; : > \"$6\"\n"
                            "case \"$6\" in *" + hangIn + ") echo $$ > '" + mark.toUtf8() + "'; exec sleep 100000;; esac\n");
        RecordingView view;
        TidyRun run(app.folders(), view);
        // begin, runPasses and finish are called one by one here, where TidyDocument is a single
        // call. The view is to be told of the run in begin and finish, so runPasses can be given
        // to another thread.
        run.begin(TidySource{QString(), true, "<p>x</p>\n", LineBreak::LF});
        std::atomic<bool> stop{false};
        // runPasses blocks this thread until tidy ends, so the flag has to be set from another
        // one. Waiting for the mark makes sure that the stop comes during the pass under test; the
        // short pause after it lets the script write its number and start to hang.
        std::thread stopper([&] {
            while (!QFile::exists(mark))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            stop = true;
        });
        run.runPasses(&stop);
        stopper.join();
        QCOMPARE(run.outcome(), TidyRun::Outcome::Stopped);
        // The busy state is still on after the passes, because finish is what shows the result and
        // gives it back.
        QCOMPARE(view.busyDepth, 1);
        run.finish();
        QCOMPARE(view.messages, (TidyMessageList{{TidyRun::stoppedText(), mkError}}));
        QVERIFY(!view.replaced);
        QVERIFY(!view.modified);
        QCOMPARE(view.status, QStringLiteral("<untouched>"));
        QCOMPARE(view.busyDepth, 0);
        QCOMPARE(workFiles(app), QStringList());
        const pid_t pid = pid_t(mft::readFile(mark).trimmed().toLongLong());
        QVERIFY(pid > 0);
        // Signal 0 sends nothing and just asks whether the process exists. A process that was
        // killed but not waited for would still exist, so this also shows that the run has
        // collected it.
        QVERIFY(::kill(pid, 0) != 0);
    }

    // While another program copy holds the working name, a stop ends the
    // wait, and the other copy's files are left alone.
    void stopWhileWaitingForTheLock()
    {
        mft::TempAppDir app;
        app.installFakeTidy("#!/bin/sh\ntouch \"$0.ran\"\n");
        const QString doc = document("<p>x</p>\n", "locked.htm");
        // QLockFile does not create the folder for its file, and no run has made it yet.
        QDir().mkpath(app.workingFolder());
        // The lock is the working name with ".lock" added. A second QLockFile object on the same
        // file is refused even within one process, so this one can stand in for another copy of
        // the program.
        QLockFile other(app.workingFolder() + "/~locked.htm.lock");
        QVERIFY(other.lock());
        mft::writeFile(app.workingFolder() + "/~locked.htm", "the other copy's output");
        RecordingView view;
        TidyRun run(app.folders(), view);
        run.begin(TidySource::file(doc));
        std::atomic<bool> stop{false};
        // Waiting for the lock leaves no mark to look for, so a fixed time is used. If the stop
        // came before the wait began, the expected result would be the same.
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            stop = true;
        });
        run.runPasses(&stop);
        stopper.join();
        run.finish();
        QCOMPARE(view.messages, (TidyMessageList{{TidyRun::stoppedText(), mkError}}));
        QVERIFY(!QFile::exists(app.filePath("tidy.ran")));
        // A run may remove working files only once it holds the lock. Cleaning up after a stop
        // without it would delete the output of the copy that is still at work.
        QCOMPARE(mft::readFile(app.workingFolder() + "/~locked.htm"), QByteArray("the other copy's output"));
    }

    // The passes run on a thread of their own; the view hears of the run only
    // on the starting thread, when it starts and when it ends.
    void backgroundRun()
    {
        mft::TempAppDir app;
        const QString go = app.filePath("go");
        // The fake waits for the "go" file, which lets the test look at a run that is surely still
        // in progress. mid(10) cuts off the 10 characters of "#!/bin/sh" and its line break, so
        // that the joined script has one such line at its start.
        app.installFakeTidy("#!/bin/sh\nwhile [ ! -e '" + go.toUtf8() + "' ]; do sleep 0.02; done\n" +
                            fakeTidy("", "line 1 - Warning: w\n").mid(10));
        RecordingView view;
        BackgroundTidyRun run(app.folders(), view);
        QSignalSpy finished(&run, &BackgroundTidyRun::finished);
        run.start(TidySource::file(document("<p>x</p>\n")));
        QVERIFY(run.isRunning());
        QCOMPARE(view.busyDepth, 1);
        run.start(TidySource::file(document("<p>other</p>\n", "other.htm"))); // ignored while one runs
        // Gives anything that was posted too early the chance to arrive. As tidy is still held
        // back, no message and no end of the run may show up.
        QCoreApplication::processEvents();
        QVERIFY(run.isRunning());
        QVERIFY(view.messages.isEmpty());
        mft::writeFile(go, "");
        // The spy's wait runs the event loop, which is needed for the end of the passes to get
        // from the worker thread to this one.
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!run.isRunning());
        QCOMPARE(run.lastOutcome(), TidyRun::Outcome::Tidied);
        // The messages and the text are those of page.htm, so the second start was dropped and not
        // put in a queue.
        QCOMPARE(texts(view.messages), QStringList{"line 1 - Warning: w"});
        QVERIFY(view.replacedWith.startsWith("<p>x</p>"));
        QCOMPARE(view.busyDepth, 0);

        // stopAndWait shows the outcome before it returns; no second finish follows.
        QFile::remove(go);
        // Without the "go" file this run hangs in pass 1, so it can end only by the stop. It also
        // shows that the object can be started again after a finished run.
        run.start(TidySource::file(document("<p>x</p>\n")));
        run.stopAndWait();
        // Checked before any turn of the event loop, so the signal must have been sent inside
        // stopAndWait. A notice that the worker thread may have posted meanwhile must not send it
        // again, which the check after processEvents shows.
        QCOMPARE(finished.count(), 2);
        QCOMPARE(view.messages, (TidyMessageList{{TidyRun::stoppedText(), mkError}}));
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 2);
        QCOMPARE(workFiles(app), QStringList());
    }

    // The view may take several turns of the event loop to put the tidied
    // text in: the run goes on until it is in, and a stop (the button, or
    // the window closing) meanwhile gives it up: the text stays as it was
    // and the run is listed as stopped.
    void textGoingInOverSeveralTurns_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("text in") << "replaced";
        QTest::newRow("text failed to go in") << "failed";
        QTest::newRow("the user kept the text") << "kept";
        QTest::newRow("Stop tidy") << "stop";
        QTest::newRow("window closing") << "stopAndWait";
    }

    void textGoingInOverSeveralTurns()
    {
        QFETCH(QString, ending);
        // Takes the text but does not report that it is in: it keeps the callback, and the test
        // calls it later with the ending of the row. The run must stay open until then.
        struct SlowView : RecordingView
        {
            ReplaceDone done;
            bool stopAsked = false;
            void replaceText(const QString &path, ReplaceDone d) override
            {
                replacedWith = QString::fromLatin1(mft::readFile(path));
                done = std::move(d);
            }
            void stopReplacing() override
            {
                stopAsked = true;
                // exchange empties the member before the call, so the callback is used once even
                // if calling it leads back into this view. It is called directly and not later,
                // which stopAndWait depends on to return with the run ended.
                std::exchange(done, {})(ReplaceEnd::Stopped, QString());
            }
        };
        mft::TempAppDir app;
        app.installFakeTidy(fakeTidy("", "line 1 - Warning: w\n"));
        SlowView view;
        BackgroundTidyRun run(app.folders(), view);
        QSignalSpy finished(&run, &BackgroundTidyRun::finished);
        run.start(TidySource::file(document("<p>x</p>\n")));
        // Runs the event loop until the view has been handed the text. From here on both passes
        // are over and only the replacement is outstanding.
        QTRY_VERIFY_WITH_TIMEOUT(bool(view.done), 20000);
        QCoreApplication::processEvents();
        // The run counts as running and busy although tidy has ended, and its messages are held
        // back until it is known what became of the text.
        QVERIFY(run.isRunning());
        QCOMPARE(finished.count(), 0);
        QVERIFY(view.messages.isEmpty());
        QCOMPARE(view.busyDepth, 1);

        if (ending == "replaced")
            std::exchange(view.done, {})(TidyView::ReplaceEnd::Replaced, QString());
        else if (ending == "failed")
            std::exchange(view.done, {})(TidyView::ReplaceEnd::Failed, QStringLiteral("Cannot read file: gone"));
        else if (ending == "kept")
            std::exchange(view.done, {})(TidyView::ReplaceEnd::Kept, QString());
        else if (ending == "stop")
            run.stop();
        else
            run.stopAndWait();
        // No turn of the event loop lies between the ending and this check: the callback itself
        // has to finish the run.
        QCOMPARE(finished.count(), 1);
        QVERIFY(!run.isRunning());
        QCOMPARE(view.busyDepth, 0);
        // Both "stop" and "stopAndWait" begin with "stop", and in both cases the run has to ask
        // the view to give up. In the other rows the view must not be asked.
        QCOMPARE(view.stopAsked, ending.startsWith("stop"));
        if (ending == "replaced" || ending == "kept") {
            // Kept: the run's messages and status as after a replacement, the document not marked.
            QCOMPARE(texts(view.messages), QStringList{"line 1 - Warning: w"});
            QCOMPARE(view.status, QStringLiteral("1 warning"));
            QCOMPARE(view.modified, ending == "replaced");
            QCOMPARE(workFiles(app), QStringList());
        } else if (ending == "failed") {
            // The report is still true of the document, so its warnings are listed, and the reason
            // for the failure comes after them.
            QCOMPARE(texts(view.messages), (QStringList{"line 1 - Warning: w", "Cannot read file: gone"}));
            QCOMPARE(view.status, QStringLiteral("<untouched>"));
            QVERIFY(!view.modified);
        } else {
            // After a stop the warnings are left out, although pass 2 had completed.
            QCOMPARE(view.messages, (TidyMessageList{{TidyRun::stoppedText(), mkError}}));
            QCOMPARE(view.status, QStringLiteral("<untouched>"));
            QVERIFY(!view.modified);
            QCOMPARE(workFiles(app), QStringList());
        }
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
    }

    // A failure that is not one of the program's own (out of memory, say)
    // still ends the run: it is listed and the busy pointer goes.
    void foreignFailureEndsTheRun()
    {
        // Throws a standard exception, not the program's own Error type, and does so on the
        // starting thread, after the passes have succeeded. The callback is never called, so the
        // run cannot count on it to end.
        struct ThrowingView : RecordingView
        {
            void replaceText(const QString &, ReplaceDone) override { throw std::runtime_error("no memory left"); }
        };
        mft::TempAppDir app;
        app.installFakeTidy(fakeTidy("", "line 1 - Warning: w\n"));
        ThrowingView view;
        BackgroundTidyRun run(app.folders(), view);
        QSignalSpy finished(&run, &BackgroundTidyRun::finished);
        run.start(TidySource::file(document("<p>x</p>\n")));
        QVERIFY(finished.wait(20000));
        QVERIFY(!run.isRunning());
        // Just the last message is checked. Its text is that of the exception, unchanged.
        QCOMPARE(view.messages.last(), (TidyMessage{QStringLiteral("no memory left"), mkError}));
        QVERIFY(!view.modified);
        QCOMPARE(view.busyDepth, 0);
    }

    void runnerPassesArgumentsUnsplit()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath("echoargs");
        // Each argument is printed in brackets, so a split or joined argument would change the
        // result. The first one also names the file to write, and the exit status 3 shows that the
        // status is passed on too.
        mft::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$1.out\"\nexit 3\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Has a space, a double quote, a semicolon and a command substitution in it. If the
        // command went through a shell, the name would be split or partly executed, and the
        // expected file would not exist.
        const QString odd = dir.filePath("a b\"c;$(x)");
        const ProcessResult r = RunProcessAndWait(script, {odd, "-o", "x y"});
        QVERIFY(r.started);
        QCOMPARE(r.exitCode, 3u);
        QCOMPARE(mft::readFile(odd + ".out"), ("[" + odd + "][-o][x y]").toUtf8());
        QCOMPARE(r.end, ProcessEnd::Exited);
        QCOMPARE(r.describe(), QStringLiteral("exit status 3"));
        const QString killer = dir.filePath("killer");
        mft::writeFile(killer, "#!/bin/sh\nkill -TERM $$\n");
        QFile::setPermissions(killer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const ProcessResult killed = RunProcessAndWait(killer, {});
        QCOMPARE(killed.end, ProcessEnd::Signalled);
        QCOMPARE(killed.describe(), QStringLiteral("ended by a signal"));
        const ProcessResult missing = RunProcessAndWait(dir.filePath("none"), {});
        QCOMPARE(missing.end, ProcessEnd::NotStarted);
        QVERIFY(missing.describe().startsWith("could not be started: "));
        QVERIFY(!missing.started);
        // A program that was not started also has an exit code, 1, which a real one could have
        // returned as well. The started or end field has to be looked at before the code means
        // anything.
        QCOMPARE(missing.exitCode, 1u);
        QVERIFY(!missing.errorText.isEmpty());
    }

    // An output many times the pipe's size, written in pieces of every size,
    // arrives whole, and its line breaks are told as it passes.
    void runnerTakesALongOutputWhole()
    {
        QTemporaryDir dir;
        const QString writer = dir.filePath("writer");
        mft::writeFile(writer, "#!/bin/sh\nseq 1 600000\nprintf 'end\\r\\n'\n");
        QFile::setPermissions(writer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QByteArray expected;
        for (int i = 1; i <= 600000; ++i)
            expected += QByteArray::number(i) + '\n';
        expected += "end\r\n";
        const QString out = dir.filePath("out");
        std::atomic<bool> never{false};
        const ProcessResult r = RunProcessAndWait(writer, {}, QString(), &never, out);
        QCOMPARE(r.end, ProcessEnd::Exited);
        QVERIFY(r.outputError.isEmpty());
        QCOMPARE(r.outputSize, qint64(expected.size()));
        QVERIFY(mft::readFile(out) == expected);
        // The output mixes both kinds of break, so neither may be reported as the only one.
        // Judging by the first lines would give LF here.
        QVERIFY(!r.outputBreaks.onlyBreak(LineBreak::LF));
        QVERIFY(!r.outputBreaks.onlyBreak(LineBreak::CRLF));
    }

    // A program that never ends is killed once the caller asks to stop, from
    // another thread; one that ends by itself is not affected by the flag.
    void runnerStopsOnRequest()
    {
        QTemporaryDir dir;
        const QString sleeper = dir.filePath("sleeper");
        // The mark is written once the script is running, and exec makes the sleep the very
        // process that the runner started, so killing that one leaves nothing behind.
        mft::writeFile(sleeper, "#!/bin/sh\necho started > \"$1\"\nexec sleep 600\n");
        QFile::setPermissions(sleeper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        std::atomic<bool> stop{false};
        const QString mark = dir.filePath("mark");
        std::thread stopper([&] {
            while (!QFile::exists(mark))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            stop = true;
        });
        const ProcessResult stopped = RunProcessAndWait(sleeper, {mark}, QString(), &stop);
        stopper.join();
        QCOMPARE(stopped.end, ProcessEnd::Stopped);
        QVERIFY(stopped.started);
        // A stopped program has started and may have written something, but its end does not count
        // as normal, so a caller will not take its output for a result.
        QVERIFY(!tidyEndedNormally(stopped));

        std::atomic<bool> never{false};
        const QString quick = dir.filePath("quick");
        mft::writeFile(quick, "#!/bin/sh\nexit 2\n");
        QFile::setPermissions(quick, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The flag is given but stays false. The exit status 2 must come through as an ordinary
        // end and not as a stop.
        const ProcessResult done = RunProcessAndWait(quick, {}, QString(), &never);
        QCOMPARE(done.end, ProcessEnd::Exited);
        QCOMPARE(done.exitCode, 2u);
    }
};

// Sets up a QCoreApplication without a GUI, which is enough for the event loop that the background
// runs need. The moc file has to be included after it because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TstTidyRun)
#include "tst_tidyrun.moc"
