/*
 * Takes the colours and font styles of a language's elements through INI files and back. A test
 * creates a language with its built-in settings, lets LoadHighlighterSettings() change it from a
 * file or SaveHighlighterSettings() write it to one, and compares elements, describe() texts or
 * raw bytes. In the file a section bears an element's name and holds Background, Foreground and
 * Style as integers. Loading changes just what the file validly gives, so the built-in values show
 * through wherever it is silent.
 */
#include "editor/Language.h"
#include "editor/StandardLanguages.h"
#include "common/Error.h"
#include "settings/LanguageFile.h"
#include "settings/ProfileFile.h"

#include "DiskFaults.h"
#include "TestSupport.h"

#include <QtTest>
#include <memory>

using namespace mf;

namespace {

// Puts an element into one line, so that a failed comparison shows all its settings at once.
// Colours are padded to eight hex digits (255 gives 000000ff); the style is the decimal sum of its
// bits.
QString describe(const LanguageElement &e)
{
    return QStringLiteral("%1 fg=%2 bg=%3 style=%4")
        .arg(e.name)
        .arg(e.foreground.value(), 8, 16, QLatin1Char('0'))
        .arg(e.background.value(), 8, 16, QLatin1Char('0'))
        .arg(e.style);
}

} // namespace

class TestLanguageFile : public QObject
{
    Q_OBJECT
private slots:
    void initialValues();
    void parseInteger_data();
    void parseInteger();
    void load_data();
    void load();
    void loadReportsWhetherEveryElementHadASection();
    void saveWritesANewFileInElementOrder();
    void saveUpdatesAnExistingFileInPlace();
    void saveThenLoadGivesTheSameSettings();
    void saveToAReadOnlyFolderFails();
    void failedSaveKeepsTheOldColours();

private:
    // Shared by the slots. load() rewrites HTML.ini for each of its rows, and the other slots use
    // names of their own.
    QTemporaryDir m_dir;
};

void TestLanguageFile::initialValues()
{
    // The create functions hand over a plain pointer that the caller has to delete, hence the
    // unique_ptr.
    std::unique_ptr<Language> html(createHtmlLanguage()), css(createCssLanguage()), js(createJavaScriptLanguage());
    QCOMPARE(html->name(), QStringLiteral("HTML"));
    QCOMPARE(css->name(), QStringLiteral("Cascading Style Sheet"));
    QCOMPARE(js->name(), QStringLiteral("JavaScript"));
    // Count is the enum's number of elements. The enum values serve as positions in the language,
    // so the two must stay equal in number and order.
    QCOMPARE(html->elementCount(), int(HtmlElement::Count));
    QCOMPARE(css->elementCount(), int(CssElement::Count));
    QCOMPARE(js->elementCount(), int(JsElement::Count));
    // 1fffffff is the value that appears as 536870911 in the saved files further down.
    QCOMPARE(describe(html->element(HtmlElement::Value)), QStringLiteral("Value fg=00ff8000 bg=1fffffff style=0"));
    QCOMPARE(describe(html->element(HtmlElement::EscapeAmpersand)),
             QStringLiteral("Escape Ampersand fg=00800080 bg=1fffffff style=1"));
    QCOMPARE(describe(css->element(CssElement::UndefinedProperty)),
             QStringLiteral("Undefined Property fg=00000080 bg=1fffffff style=1"));
    QCOMPARE(describe(js->element(JsElement::Comment)), QStringLiteral("Comment fg=1fffffff bg=1fffffff style=2"));
    QCOMPARE(describe(js->element(JsElement::String)), QStringLiteral("String fg=00ff0000 bg=1fffffff style=0"));
    // The lookup by name ignores letter case, which is what lets a file spell its section names
    // freely.
    QCOMPARE(js->indexOf(QStringLiteral("non-reserved KEYWORD")), int(JsElement::NonReservedKeyword));
}

void TestLanguageFile::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "255" << true << 255;
    QTest::newRow("plus sign") << "+7" << true << 7;
    // The number is kept as 32 bits: 4294967296 - 16777211 = 4278190085, which is 0xFF000005.
    QTest::newRow("system colour") << "-16777211" << true << int(0xFF000005);
    QTest::newRow("hexadecimal") << "0x0000FF" << true << 255;
    // Eight hex digits may set the top bit, so the result is negative as a signed number:
    // -16777208.
    QTest::newRow("hexadecimal, capital X, all bits") << "0XFF000008" << true << int(0xFF000008);
    QTest::newRow("0x alone") << "0x" << false << 0;
    QTest::newRow("word") << "blue" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    // This is 2 to the power of 32, the first number that no longer fits. The row with nine hex
    // digits is the same number.
    QTest::newRow("beyond 32 bits") << "4294967296" << false << 0;
    QTest::newRow("nine hex digits") << "0x100000000" << false << 0;
}

void TestLanguageFile::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    // The failing rows expect 0 here as well, so a partly read number left in the result would be
    // noticed.
    qint32 got = 0;
    QCOMPARE(parseProfileInteger(text, &got), ok);
    QCOMPARE(got, value);
}

void TestLanguageFile::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("expected");

    // Reserved Word starts out bold (1). The file's 3 is bold (1) plus italic (2) and replaces the
    // old style.
    QTest::newRow("Style 3 only: bold and italic, colours kept")
        << QByteArray("[Reserved Word]\r\nStyle=3\r\n") << "Reserved Word"
        << "Reserved Word fg=00800000 bg=1fffffff style=3";
    QTest::newRow("Foreground 0x0000FF is red")
        << QByteArray("[Text]\r\nForeground=0x0000FF\r\n") << "Text" << "Text fg=000000ff bg=1fffffff style=0";
    // 31 is 16 + 15, and the four lowest bits are kept, which leaves 15.
    QTest::newRow("Style 31 drops the bit worth 16")
        << QByteArray("[Text]\r\nStyle=31\r\n") << "Text" << "Text fg=1fffffff bg=1fffffff style=15";
    // The bad value costs nothing but itself: the Foreground after it is still read, and 255
    // becomes ff.
    QTest::newRow("Background that is no number is left")
        << QByteArray("[Value]\r\nBackground=blue\r\nForeground=255\r\n") << "Value"
        << "Value fg=000000ff bg=1fffffff style=0";
    QTest::newRow("unknown section and key are ignored")
        << QByteArray("[Nonsense]\r\nForeground=255\r\n[Reserved Word]\r\nColour=255\r\n") << "Reserved Word"
        << "Reserved Word fg=00800000 bg=1fffffff style=1";
    // Also has plain LF breaks. The two negative numbers are system colours: -16777208 is ff000008
    // and -16777211 is ff000005.
    QTest::newRow("names ignore letter case, system colours")
        << QByteArray("[reserved WORD]\nFOREGROUND=-16777208\nbackground=-16777211\nstyle=0\n") << "Reserved Word"
        << "Reserved Word fg=ff000008 bg=ff000005 style=0";
    // The Style=4 belongs to [Text] and must not spill over into the empty section before it.
    QTest::newRow("empty section leaves the element")
        << QByteArray("[Comment]\r\n[Text]\r\nStyle=4\r\n") << "Comment" << "Comment fg=1fffffff bg=1fffffff style=0";
}

void TestLanguageFile::load()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, element);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(QStringLiteral("HTML.ini"));
    mft::writeFile(path, content);
    // A fresh language for every row, so the expected text is the built-in settings plus this
    // row's file and nothing from an earlier one.
    std::unique_ptr<Language> html(createHtmlLanguage());
    LoadHighlighterSettings(*html, path);
    QCOMPARE(describe(html->element(html->indexOf(element))), expected);
}

void TestLanguageFile::loadReportsWhetherEveryElementHadASection()
{
    std::unique_ptr<Language> js(createJavaScriptLanguage());
    const std::unique_ptr<Language> untouched(createJavaScriptLanguage());
    // A missing file is no error: the result is false, and all elements stay as they were built
    // in.
    QVERIFY(!LoadHighlighterSettings(*js, m_dir.filePath(QStringLiteral("missing.ini"))));
    QCOMPARE(js->elements(), untouched->elements());

    const QString path = m_dir.filePath(QStringLiteral("complete.ini"));
    SaveHighlighterSettings(*js, path);
    // Saving writes a section for every element, so loading that same file reports it as complete.
    QVERIFY(LoadHighlighterSettings(*js, path));
    // Each call works on the file through a temporary object of its own. Once all three keys are
    // gone, Symbol no longer counts as present and the load returns false, although the other
    // eight elements are complete.
    ProfileFile(path).deleteKey(QStringLiteral("Symbol"), QStringLiteral("Style"));
    ProfileFile(path).deleteKey(QStringLiteral("Symbol"), QStringLiteral("Foreground"));
    ProfileFile(path).deleteKey(QStringLiteral("Symbol"), QStringLiteral("Background"));
    QVERIFY(!LoadHighlighterSettings(*js, path));
}

void TestLanguageFile::saveWritesANewFileInElementOrder()
{
    std::unique_ptr<Language> js(createJavaScriptLanguage());
    // One system colour among the plain ones: it is saved as the signed number -16777211, in the
    // [Space] section below.
    js->setBackground(JsElement::Space, Colours::WindowBackground);
    const QString path = m_dir.filePath(QStringLiteral("JavaScript.ini"));
    // An existing file would be updated in place and keep its own order, so the layout of a new
    // one needs a clean start.
    QFile::remove(path);
    QVERIFY(SaveHighlighterSettings(*js, path));
    // Sections follow the order of the elements and keys the order Background, Foreground, Style,
    // with CRLF breaks and no empty lines between sections.
    const QByteArray expected = "[Comment]\r\nBackground=536870911\r\nForeground=536870911\r\nStyle=2\r\n"
                                "[Event]\r\nBackground=536870911\r\nForeground=536870911\r\nStyle=0\r\n"
                                "[Identifier]\r\nBackground=536870911\r\nForeground=8421376\r\nStyle=0\r\n"
                                "[Non-reserved Keyword]\r\nBackground=536870911\r\nForeground=536870911\r\nStyle=0\r\n"
                                "[Number]\r\nBackground=536870911\r\nForeground=536870911\r\nStyle=0\r\n"
                                "[Reserved Word]\r\nBackground=536870911\r\nForeground=8421376\r\nStyle=1\r\n"
                                "[Space]\r\nBackground=-16777211\r\nForeground=536870911\r\nStyle=0\r\n"
                                "[String]\r\nBackground=536870911\r\nForeground=16711680\r\nStyle=0\r\n"
                                "[Symbol]\r\nBackground=536870911\r\nForeground=536870911\r\nStyle=0\r\n";
    QCOMPARE(mft::readFile(path), expected);
}

void TestLanguageFile::saveUpdatesAnExistingFileInPlace()
{
    std::unique_ptr<Language> js(createJavaScriptLanguage());
    // Bold (1) plus strike-out (8) is the 9 expected in the file.
    js->setStyle(JsElement::String, fsBold | fsStrikeOut);
    const QString path = m_dir.filePath(QStringLiteral("existing.ini"));
    // Comments, a foreign section, odd letter case and LF breaks all stay.
    mft::writeFile(path, "; my colours\n[Notes]\nwho=me\n\n[string]\nstyle = 0 \nforeground=1\n");
    SaveHighlighterSettings(*js, path);
    const QByteArray bytes = mft::readFile(path);
    // Replaced values keep their line, their key's spelling, the blanks around them and the LF.
    // What was missing is added with CRLF: first Background at the end of [string], then the other
    // elements' sections after it.
    QVERIFY2(bytes.startsWith("; my colours\n[Notes]\nwho=me\n\n[string]\nstyle = 9 \nforeground=16711680\n"
                              "Background=536870911\r\n[Comment]\r\n"),
             bytes.constData());
    QVERIFY(bytes.endsWith("[Symbol]\r\nBackground=536870911\r\nForeground=536870911\r\nStyle=0\r\n"));
    // [string] was recognised as the element String; a comparison by exact case would have added a
    // second section.
    QCOMPARE(bytes.count("[string]"), 1);
    QCOMPARE(bytes.count("[String]"), 0);
}

void TestLanguageFile::saveThenLoadGivesTheSameSettings()
{
    std::unique_ptr<Language> css(createCssLanguage());
    // The three changes cover a plain colour, a system colour and a combined style, which are
    // written as different kinds of number.
    css->setForeground(CssElement::Property, Colour::rgb(1, 2, 3));
    css->setBackground(CssElement::Comment, Colours::WindowText);
    css->setStyle(CssElement::Value, fsItalic | fsUnderline);
    const QString path = m_dir.filePath(QStringLiteral("Cascading Style Sheet.ini"));
    SaveHighlighterSettings(*css, path);
    // Starts from the built-in settings, so the changed values can have come from nowhere but the
    // file.
    std::unique_ptr<Language> loaded(createCssLanguage());
    QVERIFY(LoadHighlighterSettings(*loaded, path));
    QCOMPARE(loaded->elements(), css->elements());
}

void TestLanguageFile::saveToAReadOnlyFolderFails()
{
    // /proc takes no new files, not even from root.
    const QString path = QStringLiteral("/proc/JavaScript.ini");
    std::unique_ptr<Language> js(createJavaScriptLanguage());
    try {
        SaveHighlighterSettings(*js, path);
        QFAIL("no error raised");
    } catch (const Error &e) {
        // The system's reason follows the name.
        QVERIFY2(e.message().startsWith(QStringLiteral("Unable to write to /proc/JavaScript.ini: "))
                     && e.message().size() > QStringLiteral("Unable to write to /proc/JavaScript.ini: ").size(),
                 qPrintable(e.message()));
    }
}

// All the colours go in one write: a file that can't take them keeps its old
// ones, not the first few new ones.
void TestLanguageFile::failedSaveKeepsTheOldColours()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("JavaScript.ini"));
    const QByteArray before("[Comment]\r\nStyle=0\r\n");
    mft::writeFile(path, before);
    std::unique_ptr<Language> js(createJavaScriptLanguage());
    try {
        // The [Comment] section takes 64 bytes, nine sections well over 500. The limit is gone
        // before the catch block runs, because leaving the try block destroys it.
        mft::FileSizeLimit limit(256); // room for the first section, not for all nine
        SaveHighlighterSettings(*js, path);
        QFAIL("no error raised");
    } catch (const Error &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Unable to write to %1: ").arg(path)), qPrintable(e.message()));
    }
    // The old file, with its single key, must be intact. A save that wrote key by key would have
    // left the first new values in it.
    QCOMPARE(mft::readFile(path), before);
}

QTEST_GUILESS_MAIN(TestLanguageFile)
#include "tst_languagefile.moc"
