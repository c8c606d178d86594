// A page in the window through the real tidy: Ctrl+R then Ctrl+S leave the
// file in its own encoding with every character it had.
#include "editor/CodeEditor.h"
#include "main/MainWindow.h"
#include "main/TidyController.h"
#include "tidy/MessageList.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace mf;

// Each row gives a whole page and the byte sequences that must come through. The test works the
// window by keys and judges the file on disk, so loading, tidying and saving are checked as one
// chain.
class TstTidyCharactersUi : public QObject
{
    Q_OBJECT

private slots:
    void tidyThenSave_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArrayList>("kept"); // byte sequences the saved file must hold
        // The last sequence is the euro sign itself, which the page holds beside &euro;. Each form
        // must stay as it was written, neither turned into the other.
        QTest::newRow("UTF-8 page with entities beyond Latin-1")
            << QByteArray("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>t</title>\n</head>\n<body>\n"
                          "<p>Niels M\xc3\xb6ller &nbsp; &copy; &euro; &mdash; \xe2\x82\xac</p>\n</body>\n</html>\n")
            << QByteArrayList{"Niels M\xc3\xb6ller", "&nbsp;", "&copy;", "&euro;", "&mdash;", "\xe2\x82\xac"};
        // The byte F6 followed by an l is not valid UTF-8, and the page names no charset. Latin-1
        // has no byte for the euro sign, so its entity has to stay an entity. The last sequence
        // checks that the CR LF breaks survive.
        QTest::newRow("Latin-1 page, CR LF")
            << QByteArray("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n"
                          "<p>Niels M\xf6ller &euro;</p>\r\n</body>\r\n</html>\r\n")
            << QByteArrayList{"Niels M\xf6ller", "&euro;", "</p>\r\n"};
    }

    void tidyThenSave()
    {
        if (!mft::haveTidy())
            QSKIP("tidy is not installed");
        QFETCH(QByteArray, page);
        QFETCH(QByteArrayList, kept);
        mft::TempAppDir app;
        mft::DocFolder docs;
        const QString path = docs.document("page.htm", page);
        MainWindow w(app.folders(), {path});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.editor()->setFocus();
        QTest::keyClick(w.editor(), Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!w.tidy()->isRunning(), 30000);
        QCOMPARE(w.messageList()->messages()->entry(0).Text, QStringLiteral("Document Ok!"));
        QTest::keyClick(w.editor(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!w.editor()->isDocumentModified(), 10000);
        const QByteArray saved = mft::readFile(path);
        // The untouched page holds the kept sequences too, so without this check a run that
        // changed nothing would pass the loop below.
        QVERIFY(saved != page); // tidied
        for (const QByteArray &bytes : kept)
            QVERIFY2(saved.contains(bytes), bytes.constData());
    }
};

QTEST_MAIN(TstTidyCharactersUi)
#include "tst_tidycharacters_ui.moc"
