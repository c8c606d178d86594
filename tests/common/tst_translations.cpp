// The program's translations: the English plural forms built into every
// program, one for each plural text the program has; a translation for the
// desktop's language from the data folder, and English where there is none.
#include "common/Translations.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace mf;

namespace {

struct Message
{
    QString context;
    QString source;
};

// The plural texts of a translation file (numerus="yes").
QList<Message> pluralMessages(const QString &tsFile)
{
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> found;
    QString context;
    bool plural = false;
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        else if (xml.name() == QLatin1String("source") && plural)
            found.append({context, xml.readElementText()});
    }
    return found;
}

// "%n warning(s)", "%n process(es)" in English by hand: the form for one,
// and for the others.
QString english(const QString &source, int n)
{
    QString text = source;
    text.replace(QLatin1String("%n"), QString::number(n));
    text.replace(QLatin1String("(es)"), n == 1 ? QString() : QStringLiteral("es"));
    return text.replace(QLatin1String("(s)"), n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    // Every plural text in the program (the template the build makes) has
    // its English forms: none prints "1 warning(s)".
    void everyPluralHasItsEnglishForms_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        const QList<Message> plurals = pluralMessages(QStringLiteral(MF_TRANSLATION_TEMPLATE));
        QVERIFY(plurals.size() >= 5); // the template was made and read
        for (const Message &m : plurals)
            QTest::addRow("%s %s", qPrintable(m.context), qPrintable(m.source)) << m.context << m.source;
    }

    void everyPluralHasItsEnglishForms()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QVERIFY2(source.contains(QLatin1String("(s)")) || source.contains(QLatin1String("(es)")),
                 "an English plural text is written \"%n thing(s)\"");
        const QByteArray c = context.toUtf8();
        const QByteArray s = source.toUtf8();
        for (int n : {0, 1, 2, 21})
            QCOMPARE(QCoreApplication::translate(c.constData(), s.constData(), nullptr, n), english(source, n));
    }

    // A language with a translation in the data folder takes it; one without
    // keeps English. The German file is made here the way the build makes
    // the English one.
    void theDesktopsLanguageFromTheDataFolder()
    {
        const char *context = "mf::TidyRun";
        const char *source = "%n warning(s)";
        QTemporaryDir data;
        QVERIFY(QDir(data.path()).mkpath(QStringLiteral("translations")));

        QVERIFY(!Translations::install(data.path(), QLocale(QLocale::Esperanto)).contains(QStringLiteral("marrowfane")));
        QCOMPARE(QCoreApplication::translate(context, source, nullptr, 1), QStringLiteral("1 warning"));

        const QString ts = data.filePath(QStringLiteral("de.ts"));
        mft::writeFile(ts, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                           "<TS version=\"2.1\" language=\"de\" sourcelanguage=\"en\"><context><name>mf::TidyRun</name>"
                           "<message numerus=\"yes\"><source>%n warning(s)</source><translation>"
                           "<numerusform>%n Warnung</numerusform><numerusform>%n Warnungen</numerusform>"
                           "</translation></message></context></TS>\n");
        QProcess lrelease;
        lrelease.start(QStringLiteral(MF_LRELEASE),
                       {QStringLiteral("-silent"), ts, QStringLiteral("-qm"),
                        data.filePath(QStringLiteral("translations/marrowfane_de.qm"))});
        QVERIFY(lrelease.waitForFinished());
        QCOMPARE(lrelease.exitCode(), 0);

        QVERIFY(Translations::install(data.path(), QLocale(QLocale::German, QLocale::Germany))
                    .contains(QStringLiteral("marrowfane")));
        QCOMPARE(QCoreApplication::translate(context, source, nullptr, 1), QStringLiteral("1 Warnung"));
        QCOMPARE(QCoreApplication::translate(context, source, nullptr, 3), QStringLiteral("3 Warnungen"));
        // What the German file does not hold stays English.
        QCOMPARE(QCoreApplication::translate("mf::BatchReport", "%n file(s)", nullptr, 1), QStringLiteral("1 file"));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
