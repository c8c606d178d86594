// The test helpers themselves: a modal-dialog handler never runs once its wait is over.
#include "TestSupport.h"

#include <QMessageBox>
#include <QThread>
#include <QtTest>

class TestTestSupport : public QObject
{
    Q_OBJECT
private slots:
    void lateEventLoopDoesNotRunAnExpiredHandler()
    {
        bool called = false;
        mft::onNextModal([&](QWidget *w) { called = true; static_cast<QDialog *>(w)->reject(); }, 100);
        // The event loop runs late (a busy machine): the first poll comes after the deadline.
        QThread::msleep(300);
        QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok);
        QTimer::singleShot(400, &box, [&] { box.done(0); });
        box.exec();
        QVERIFY(!called);
    }

    void handlerAnswersABoxWithinItsTime()
    {
        bool called = false;
        mft::onNextModal([&](QWidget *w) { called = true; static_cast<QDialog *>(w)->reject(); }, 5000);
        QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok);
        QTimer::singleShot(5000, &box, [&] { box.done(0); });
        box.exec();
        QVERIFY(called);
    }
};

QTEST_MAIN(TestTestSupport)
#include "tst_testsupport.moc"
