// The application object's own settings.
#include "main/MarrowfaneApplication.h"

#include <QTest>

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    // Window and message box titles are exactly the program's own: the
    // platform appends a display name that is set apart from the application
    // name to every title, so the title is the application name alone.
    void titlesAreTheProgramsOwn()
    {
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Marrowfane"));
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        const QString follows = QGuiApplication::applicationDisplayName();
        QCoreApplication::setApplicationName(name);
        QCOMPARE(follows, QStringLiteral("probe"));
    }
};

int main(int argc, char **argv)
{
    mf::MarrowfaneApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
