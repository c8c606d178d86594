// Message ids: tidy is asked which options it knows, runs with "mute-id" where
// it has it, and every entry carries its id apart from the text shown.
#include "batch/BatchRun.h"
#include "tidy/MessageLine.h"
#include "tidy/TidyOptionNames.h"
#include "tidy/TidyRun.h"
#include "tidy/TidyRunConfig.h"
#include "RecordingTidyView.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

using namespace mf;

// The pages the tests write share one temporary folder, which is removed together with the test
// object. Tests that stand in for tidy put their scripts in folders of their own, so the installed
// program is not touched.
class TstMessageIds : public QObject
{
    Q_OBJECT

    QTemporaryDir m_docs;

    // A second call with the same name overwrites the earlier page. A test that needs two
    // documents at once must therefore name them, as the batch test does.
    QString document(const QByteArray &bytes, const QString &name = QStringLiteral("page.htm"))
    {
        const QString path = m_docs.filePath(name);
        mft::writeFile(path, bytes);
        return path;
    }

private slots:
    void splitId_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::newRow("warning with its id")
            << "line 3 column 1 - Warning: <img> lacks \"alt\" attribute (MISSING_ATTRIBUTE)"
            << "line 3 column 1 - Warning: <img> lacks \"alt\" attribute" << "MISSING_ATTRIBUTE";
        QTest::newRow("id with digits") << "line 1 column 1 - Access: [1.1.1.1]: <img> missing 'alt' text. (IMG_MISSING_ALT_1)"
                                        << "line 1 column 1 - Access: [1.1.1.1]: <img> missing 'alt' text." << "IMG_MISSING_ALT_1";
        // The search works from the end of the line: "(B_C)" is taken as the id, while "(A)" stays
        // in the text although it has the form of an id too.
        QTest::newRow("only the last parentheses") << "x (A) (B_C)" << "x (A)" << "B_C";
        QTest::newRow("no id") << "line 1 column 1 - Warning: missing <!DOCTYPE> declaration"
                               << "line 1 column 1 - Warning: missing <!DOCTYPE> declaration" << "";
        QTest::newRow("lower case in parentheses is text") << "Warning: <p> (inserted)" << "Warning: <p> (inserted)" << "";
        QTest::newRow("an id starts with a letter") << "Warning: x (1ST)" << "Warning: x (1ST)" << "";
        QTest::newRow("empty parentheses") << "Warning: x ()" << "Warning: x ()" << "";
        QTest::newRow("no blank before") << "Warning: f(X)" << "Warning: f(X)" << "";
        QTest::newRow("text after the parentheses") << "Warning: (ID) more" << "Warning: (ID) more" << "";
        QTest::newRow("a blank inside") << "Warning: x (A B)" << "Warning: x (A B)" << "";
        // The blank before the parentheses goes with the id, so nothing is left of the text here.
        // In the other rows with an id this is what keeps a trailing blank off the message.
        QTest::newRow("nothing but an id") << " (ID)" << "" << "ID";
    }

    void splitId()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(QString, id);
        const MessageText split = splitMessageId(line);
        QCOMPARE(split.text, text);
        QCOMPARE(split.id, id);
    }

    void optionList_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("names");
        // Lines above the "===" rule must not count: "wrap: 72" and "--wrap 72" stand there and
        // are no table rows. Below it the first word of a line is the name, unless the line starts
        // with blanks, as "2 (Priority 2 Checks)" does. The line ended by CR LF must give
        // "mute-id" like any other.
        QTest::newRow("table after the rule, continuation lines passed over")
            << QByteArray("\nHTML Tidy Configuration Settings\n\nwrap: 72\nindent: no\n\n--wrap 72\n\n"
                          "Name      Type    Allowable values\n========= ======= ========\n"
                          "accessibility-check Enum 0 (Tidy Classic), 1 (Priority 1 Checks),\n"
                          "                         2 (Priority 2 Checks)\n"
                          "mute-id   Boolean no, yes\r\nwrap      Integer 0 (no wrapping), 1, 2, ...\n\n")
            << QStringList{"accessibility-check", "mute-id", "wrap"};
        // Without the rule there is no table, so even a line that looks just like a row of it
        // gives no name.
        QTest::newRow("no table") << QByteArray("mute-id Boolean no, yes\n") << QStringList();
        QTest::newRow("nothing") << QByteArray() << QStringList();
    }

    void optionList()
    {
        QFETCH(QByteArray, output);
        QFETCH(QStringList, names);
        QCOMPARE(TidyOptionNames::parse(output), names);
    }

    // The installed tidy is asked, not assumed to be a version.
    void installedTidyIsAsked()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        const QString tidy = QStandardPaths::findExecutable("tidy");
        const QStringList names = TidyOptionNames::of(tidy);
        QVERIFY2(names.contains("indent") && names.contains("wrap"), qPrintable(names.join(' ')));
        QVERIFY(names.contains("mute") && names.contains("mute-id"));
        QVERIFY(TidyRunConfig::supportsMessageIds(tidy));
    }

    // A tidy without "mute-id" (an older one) is run without it; one that
    // hangs when asked is given up on a stop.
    void tidyThatLacksTheOption()
    {
        mft::TempAppDir app;
        const QString log = app.filePath("config-seen");
        // The script takes its arguments by position: $2 is the configuration, $4 the output, $6
        // the message file and $7 the page. It keeps a copy of the configuration from the run
        // whose message file ends in errsx1.txt. It prints no option table on its standard output,
        // so the question about "mute-id" is answered with no.
        app.installFakeTidy("#!/bin/sh\ncase \"$6\" in *errsx1.txt) cp \"$2\" '" + log.toUtf8() + "';; esac\n"
                            "cp \"$7\" \"$4\"\nprintf 'line 1 column 1 - Warning: odd (NOT_AN_ID)\\n' > \"$6\"\n");
        QVERIFY(!TidyRunConfig::supportsMessageIds(app.filePath("tidy")));
        mft::RecordingTidyView view;
        TidyRun(app.folders(), view).TidyDocument(document("<p>x</p>\n"));
        QVERIFY2(!mft::readFile(log).contains("mute-id"), mft::readFile(log).constData());
        // Without ids, a line that merely looks like one keeps its text.
        QCOMPARE(view.messages.value(0), (TidyMessage{"line 1 column 1 - Warning: odd (NOT_AN_ID)", mkWarning, {}}));

        // "exec" makes the sleep take the place of the shell, so ending the process that was
        // started ends the sleep as well and no child is left holding the output open.
        mft::TempAppDir hanging;
        const QString hangingTidy = hanging.filePath("tidy");
        mft::writeFile(hangingTidy, "#!/bin/sh\nexec sleep 600\n");
        QFile::setPermissions(hangingTidy, QFile::permissions(hangingTidy) | QFile::ExeOwner);
        std::atomic<bool> stop{false};
        // The call under test blocks this thread, so the stop has to come from another one. The
        // flag is atomic because both threads use it at the same time.
        std::thread stopper([&stop] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            stop = true;
        });
        QElapsedTimer clock;
        clock.start();
        const QStringList names = TidyOptionNames::of(hangingTidy, &stop);
        // The join comes before the checks: a failing check returns from the function, and
        // destroying a thread that was not joined would end the whole test program.
        stopper.join();
        QVERIFY(names.isEmpty());
        // The stop is raised after 200 ms and the sleep lasts 600 s, so 5 s leaves room for a slow
        // machine and still tells a seen stop from a missed one.
        QVERIFY2(clock.elapsed() < 5000, "the stop was not seen");
    }

    // Each tidy is asked once; a tidy replaced by another (an upgrade) is asked again.
    void answerKeptPerProgramFile()
    {
        QTemporaryDir bin;
        const QString tidy = bin.filePath("tidy");
        const QString asked = bin.filePath("asked");
        // Each start of the script adds one "x" line to the file "asked", which makes that file a
        // count of the questions. The shell's printf turns the doubled "\\n" into line breaks, so
        // "wrap Integer" comes out as a heading, a rule and one row.
        const auto install = [&](const QByteArray &listing) {
            mft::writeFile(tidy, "#!/bin/sh\necho x >> '" + asked.toUtf8() + "'\nprintf 'Name Type\\n==== ====\\n" + listing
                                     + "\\n'\n");
            QFile::setPermissions(tidy, QFile::permissions(tidy) | QFile::ExeOwner);
        };
        install("wrap Integer");
        QVERIFY(!TidyRunConfig::supportsMessageIds(tidy));
        // The second question must be answered from what was kept: "asked" still holds a single
        // line afterwards.
        QVERIFY(!TidyRunConfig::supportsMessageIds(tidy));
        QCOMPARE(mft::readFile(asked), QByteArray("x\n"));
        // The path stays the same while the file behind it changes, so an answer kept by path
        // alone would still say that "mute-id" is missing.
        install("mute-id Boolean no, yes\\nwrap Integer");
        QVERIFY(TidyRunConfig::supportsMessageIds(tidy));
        // The list of names comes from the same kept answer as supportsMessageIds(), which is why
        // two lines, not three, are expected in "asked".
        QCOMPARE(TidyOptionNames::of(tidy), (QStringList{"mute-id", "wrap"}));
        QCOMPARE(mft::readFile(asked), QByteArray("x\nx\n"));
    }

    void composedConfiguration_data()
    {
        QTest::addColumn<bool>("ids");
        QTest::newRow("with ids") << true;
        QTest::newRow("without") << false;
    }

    // The user's own "mute-id" never decides: the program sets it, or leaves it out.
    void composedConfiguration()
    {
        QFETCH(bool, ids);
        // The user's "mute-id: no" stands between two other settings, so the check that follows
        // also shows that its line is taken out whole and its neighbours close up in their old
        // order.
        const QByteArray composed = TidyRunConfig::compose("indent: yes\nmute-id: no\nmute: MISSING_DOCTYPE\n", "utf8", ids);
        QVERIFY(composed.startsWith("indent: yes\nmute: MISSING_DOCTYPE\n"));
        // Comparing with the flag covers both rows: the program's own line must be there with ids
        // and must be missing without them.
        QCOMPARE(composed.contains("mute-id: yes\n"), ids);
        QVERIFY(!composed.contains("mute-id: no"));
    }

    // --- with the real tidy ---

    void realRunCarriesIds_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("kind");
        QTest::addColumn<QString>("id");
        QTest::newRow("warning")
            << QByteArray("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n<p><img src=\"a.png\"></p>\n</body></html>\n")
            << "line 10 column 7 - Warning: <img> lacks \"alt\" attribute" << qint32(mkWarning) << "MISSING_ATTRIBUTE";
        QTest::newRow("error")
            << QByteArray("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n<foo>x</foo>\n</body></html>\n")
            << "line 3 column 1 - Error: <foo> is not recognized!" << qint32(mkError) << "UNKNOWN_ELEMENT";
    }

    void realRunCarriesIds()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        QFETCH(QByteArray, page);
        QFETCH(QString, text);
        QFETCH(qint32, kind);
        QFETCH(QString, id);
        mft::TempAppDir app;
        mft::RecordingTidyView view;
        TidyRun(app.folders(), view).TidyDocument(document(page));
        const TidyMessage expected{text, kind, id};
        // value(0) gives an empty entry when the list is empty, so the failure text can be put
        // together even if the run reported nothing.
        QVERIFY2(view.messages.contains(expected), qPrintable(view.messages.value(0).Text + " / " + view.messages.value(0).id));
        for (const TidyMessage &m : std::as_const(view.messages)) {
            // An id left on the text would show as a closing parenthesis at its end.
            QVERIFY2(!m.Text.endsWith(')'), qPrintable(m.Text));
            // The comparison works both ways: the summary and "Document Ok!" must have no id, and
            // an entry of another kind, the configuration note included, must have one.
            QCOMPARE(m.id.isEmpty(), m.Kind == mkErrorSummary || m.Kind == mkOk);
        }
    }

    // The batch counts and reports as before: its error detail has no id.
    void batchReportHasNoIds()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        mft::TempAppDir app;
        // Both pages have to exist when the batch starts, so each gets its own name instead of the
        // default one.
        const QString bad = document("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n<foo>x</foo>\n</body></html>\n",
                                     "bad.htm");
        const QString warned = document("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n<p><img src=\"a.png\"></p>\n"
                                        "</body></html>\n", "warned.htm");
        // The report lists the files in the order they were passed in, and the checks below rely
        // on that: index 0 is the page with the error, index 1 the one with the warning.
        const BatchReport report = BatchRun(app.folders()).ProcessFileList({bad, warned}, BatchOutputOption::Overwrite);
        QCOMPARE(report.files.size(), 2);
        QCOMPARE(report.files[0].outcome, BatchOutcome::UnchangedErrors);
        // The detail is compared as a whole, so a trailing "(UNKNOWN_ELEMENT)" would fail here.
        QCOMPARE(report.files[0].detail, QStringLiteral("line 3 column 1 - Error: <foo> is not recognized!"));
        QCOMPARE(report.files[1].outcome, BatchOutcome::Tidied);
        QCOMPARE(report.files[1].warnings, 1);
    }
};

QTEST_GUILESS_MAIN(TstMessageIds)
#include "tst_messageids.moc"
