// Which entries the message list's filter shows, and what it counts.
#include "tidy/MessageFilter.h"

#include <QTest>

using namespace mf;
using Show = MessageFilter::Show;

// The filter rule and the counter are both called without an object, so the tests need neither a
// message list nor a view.
class TstMessageFilter : public QObject
{
    Q_OBJECT

private slots:
    void shows_data()
    {
        QTest::addColumn<qint32>("kind");
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("errors");
        QTest::addColumn<bool>("warnings");
        // The three booleans are the answers expected under Show::All, Show::Errors and
        // Show::Warnings in that order: a warning passes the first and the third and is held back
        // by the second.
        QTest::newRow("warning") << qint32(mkWarning) << true << false << true;
        QTest::newRow("error") << qint32(mkError) << true << true << false;
        QTest::newRow("error summary goes with the errors") << qint32(mkErrorSummary) << true << true << false;
        QTest::newRow("Document Ok! with all only") << qint32(mkOk) << true << false << false;
        QTest::newRow("the configuration note always") << qint32(mkInfo) << true << true << true;
    }

    void shows()
    {
        QFETCH(qint32, kind);
        QFETCH(bool, all);
        QFETCH(bool, errors);
        QFETCH(bool, warnings);
        // The text is the same for every row, so the kind alone can make the answers differ.
        const TidyMessage entry{QStringLiteral("line 1 column 1 - x"), kind};
        QCOMPARE(MessageFilter::shows(Show::All, entry), all);
        QCOMPARE(MessageFilter::shows(Show::Errors, entry), errors);
        QCOMPARE(MessageFilter::shows(Show::Warnings, entry), warnings);
    }

    // Only tidy's errors and warnings are counted: not the summary, the note or "Document Ok!".
    void counts()
    {
        const TidyMessageList entries{{"Using /site/.tidyrc", mkInfo},
                                      {"This document has errors", mkErrorSummary},
                                      {"line 1 - Error: a", mkError},
                                      {"line 2 - Warning: b", mkWarning},
                                      {"line 3 - Error: c", mkError},
                                      {"line 4 - Warning: d", mkWarning},
                                      {"line 5 - Warning: e", mkWarning}};
        QCOMPARE(MessageFilter::count(entries), (MessageFilter::Counts{2, 3}));
        QCOMPARE(MessageFilter::count({{"Document Ok!", mkOk}}), (MessageFilter::Counts{0, 0}));
    }
};

// Nothing is drawn here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TstMessageFilter)
#include "tst_messagefilter.moc"
