/*
 * Checks how the option list that tidy prints as XML becomes a catalog: each option's type, the
 * control it gets, its choices, its default and the canonical form of a typed value. XML reaches
 * the parser in three ways: from the installed tidy, from a shell script standing in for tidy, or
 * as text built in the test. Tests that need the installed tidy skip themselves when it is absent,
 * so the rest still run on a machine without it. Failures are expected as a thrown Error whose
 * message contains a given phrase.
 */
#include "common/Error.h"
#include "tidy/TidyCommandLine.h"
#include "tidy/TidyOptionCatalog.h"
#include "tidy/TidyQuery.h"

#include "TestSupport.h"

#include <QtTest>

using namespace mf;

// Needed so that these enums can be column types for addColumn and QFETCH. The macro specialises a
// Qt template, so it stands at global scope, outside the unnamed namespace, and names the types in
// full.
Q_DECLARE_METATYPE(mf::TidyOptionType)
Q_DECLARE_METATYPE(mf::TidyControlKind)

namespace {

// The arguments go into the XML unescaped, so they must not hold markup characters such as < or &.
// The version 9.9.9 is what typeToControl expects back from the catalog.
QByteArray oneOption(const QByteArray &type, const QByteArray &example, const QByteArray &name = "some-option")
{
    return "<?xml version=\"1.0\"?>\n<config version=\"9.9.9\">\n <option class=\"TidyPrettyPrint\">\n"
           "  <name>" + name + "</name>\n  <type>" + type + "</type>\n  <default>x</default>\n"
           "  <example>" + example + "</example>\n  <description>d</description>\n </option>\n</config>\n";
}

// Runs tidy by its bare name, so the one on the search path answers. Callers check mft::haveTidy()
// first.
TidyOptionCatalog installedCatalog(const QString &workingFolder)
{
    return TidyOptionCatalog::parse(TidyQuery(QStringLiteral("tidy"), workingFolder).xmlConfig());
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row, so the two names have to be changed together.
class TestTidyOptionCatalog : public QObject
{
    Q_OBJECT
private slots:
    void installedTidysOptions_data();
    void installedTidysOptions();
    void installedTidyHasEveryOption();
    void descriptionIsPlainText();
    void typeToControl_data();
    void typeToControl();
    void unknownTypeFromAnotherTidy();
    void badXmlIsRefused_data();
    void badXmlIsRefused();
    void failingTidyIsReported_data();
    void failingTidyIsReported();
    void canonical_data();
    void canonical();
    void configComplaints_data();
    void configComplaints();

private:
    // Working folder shared by the tests that run the installed tidy. installedTidyHasEveryOption
    // leaves its shown.txt here, which is why its closing check lists folders only.
    QTemporaryDir m_work;
};

// The options read from the installed tidy, with the control each gets.
void TestTidyOptionCatalog::installedTidysOptions_data()
{
    // The rows below must stream their values in this order and with these types; Qt checks that
    // only when the test runs.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("optionClass");
    QTest::addColumn<mf::TidyOptionType>("type");
    QTest::addColumn<mf::TidyControlKind>("kind");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QStringList>("choices");

    using T = TidyOptionType;
    using K = TidyControlKind;
    QTest::newRow("Boolean") << "tidy-mark" << "TidyPrettyPrint" << T::Boolean << K::CheckBox << "yes"
                             << QStringList{"no", "yes"};
    QTest::newRow("AutoBool") << "indent" << "TidyPrettyPrint" << T::AutoBool << K::Choice << "no"
                              << QStringList{"no", "yes", "auto"};
    // The commas of tidy's example separate the choices, while a label in brackets stays part of
    // its choice. The default is the whole label too, so it can be matched against the list as it
    // stands.
    QTest::newRow("Enum with labels") << "accessibility-check" << "TidyDiagnostics" << T::Enum << K::Choice
                                      << "0 (Tidy Classic)"
                                      << QStringList{"0 (Tidy Classic)", "1 (Priority 1 Checks)",
                                                     "2 (Priority 2 Checks)", "3 (Priority 3 Checks)"};
    QTest::newRow("Enum") << "custom-tags" << "TidyMarkupRepair" << T::Enum << K::Choice << "no"
                          << QStringList{"no", "blocklevel", "empty", "inline", "pre"};
    QTest::newRow("Encoding") << "char-encoding" << "TidyEncoding" << T::Encoding << K::Choice << "utf8"
                              << QStringList{"raw", "ascii", "latin0", "latin1", "utf8", "iso2022", "mac",
                                             "win1252", "ibm858", "utf16le", "utf16be", "utf16", "big5",
                                             "shiftjis"};
    // Number, text and list options expect an empty choice list, since their examples are no
    // closed set of values.
    QTest::newRow("Integer") << "wrap" << "TidyPrettyPrint" << T::Integer << K::Number << "68" << QStringList{};
    QTest::newRow("String") << "alt-text" << "TidyMarkupRepair" << T::String << K::Text << "" << QStringList{};
    QTest::newRow("String with default") << "doctype" << "TidyDocumentIO" << T::String << K::Text << "auto"
                                         << QStringList{};
    QTest::newRow("Tag Names") << "new-blocklevel-tags" << "TidyMarkupTeach" << T::TagList << K::List << ""
                               << QStringList{};
    QTest::newRow("Attributes Names") << "priority-attributes" << "TidyPrettyPrint" << T::AttributeList
                                      << K::List << "" << QStringList{};
}

void TestTidyOptionCatalog::installedTidysOptions()
{
    if (!mft::haveTidy())
        QSKIP("tidy is not installed");
    QFETCH(QString, name);
    QFETCH(QString, optionClass);
    QFETCH(mf::TidyOptionType, type);
    QFETCH(mf::TidyControlKind, kind);
    QFETCH(QString, defaultValue);
    QFETCH(QStringList, choices);
    const TidyOptionCatalog catalog = installedCatalog(m_work.path());
    // Asking with the name in capitals shows that the lookup ignores case; the option itself must
    // still carry the name as tidy wrote it.
    const TidyOption *option = catalog.find(name.toUpper());
    // QVERIFY returns from the test when the option was not found, so the pointer is not followed
    // below.
    QVERIFY(option);
    QCOMPARE(option->name, name);
    QCOMPARE(option->optionClass, optionClass);
    QCOMPARE(option->type, type);
    QCOMPARE(option->controlKind(), kind);
    QCOMPARE(option->defaultValue, defaultValue);
    QCOMPARE(option->choices, choices);
}

void TestTidyOptionCatalog::installedTidyHasEveryOption()
{
    if (!mft::haveTidy())
        QSKIP("tidy is not installed");
    const TidyOptionCatalog catalog = installedCatalog(m_work.path());
    // Every option tidy shows in -show-config is in the catalog, and no other.
    const QString shown = m_work.filePath(QStringLiteral("shown.txt"));
    // A second, independent listing from the same program: its output goes to shown.txt, and the
    // names read from there are compared with those from the XML.
    RunProcessAndWait(QStringLiteral("tidy"), {QStringLiteral("-show-config")}, m_work.path(), nullptr, shown);
    QStringList names;
    bool table = false;
    for (const QByteArray &line : mft::readFile(shown).split('\n')) {
        // Everything up to the line of equals signs is heading. After it, the first word of each
        // line that is not blank is taken as an option name.
        if (line.startsWith("====")) {
            table = true;
            continue;
        }
        if (table && !line.trimmed().isEmpty())
            names << QString::fromLatin1(line.split(' ').first());
    }
    QStringList catalogNames;
    for (const TidyOption &option : catalog.options())
        catalogNames << option.name;
    // Both lists are sorted so that only the names matter, not the order of the two listings. They
    // stay lists rather than sets, so a name read twice would also make them differ.
    names.sort();
    catalogNames.sort();
    QCOMPARE(catalogNames, names);
    // The exact number of options is asked only of a 5.6 release, since other releases may have
    // more or fewer. The comparison of names above holds for whichever tidy is installed.
    if (catalog.version().startsWith(QLatin1String("5.6.")))
        QCOMPARE(catalog.options().size(), std::size_t(99));
    QCOMPARE(catalog.classes().size(), 11);
    // The working folder is left as it was.
    QCOMPARE(QDir(m_work.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

void TestTidyOptionCatalog::descriptionIsPlainText()
{
    // The description mixes what has to be flattened: runs of blanks and a line break inside a
    // sentence, a br, inline tags, escaped angle brackets and blanks at the end.
    const QByteArray xml =
        "<config><option class=\"TidyDiagnostics\"><name>accessibility-check</name><type>Enum</type>"
        "<default>0 (Tidy Classic)</default><example>0 (Tidy Classic), 1 (Priority 1 Checks)</example>"
        "<description>This option specifies what  level of\n   checking. <br/>Level <var>0 (Tidy Classic)</var> is"
        " classic, for <code>&lt;img&gt;</code> <a href=\"http://x/\"> Tidy's Page</a>. </description>"
        "<seealso>mute</seealso><eqconsole>-access &lt;level&gt;</eqconsole></option></config>";
    const TidyOptionCatalog catalog = TidyOptionCatalog::parse(xml);
    const TidyOption &option = catalog.options().front();
    // Runs of white space become one space, br becomes a line break without blanks around it, and
    // tags go but their text stays. The escaped &lt;img&gt; must come out as <img>, so decoded
    // text must not be stripped as if it were a tag.
    QCOMPARE(option.description, QStringLiteral("This option specifies what level of checking.\n"
                                                "Level 0 (Tidy Classic) is classic, for <img> Tidy's Page."));
    QCOMPARE(option.seeAlso, QStringList{"mute"});
}

void TestTidyOptionCatalog::typeToControl_data()
{
    QTest::addColumn<QByteArray>("typeName");
    QTest::addColumn<QByteArray>("example");
    QTest::addColumn<mf::TidyOptionType>("type");
    QTest::addColumn<mf::TidyControlKind>("kind");
    QTest::addColumn<QStringList>("choices");

    using T = TidyOptionType;
    using K = TidyControlKind;
    QTest::newRow("Boolean") << QByteArray("Boolean") << QByteArray("no, yes") << T::Boolean << K::CheckBox
                             << QStringList{"no", "yes"};
    // The two choices of a Boolean come from its type, so a missing example does not leave it
    // without them.
    QTest::newRow("Boolean without example") << QByteArray("Boolean") << QByteArray() << T::Boolean
                                             << K::CheckBox << QStringList{"no", "yes"};
    // The same type can arrive under its own name or, as in the next row, as an Enum whose choices
    // are auto, yes and no. The order in the example is kept in the choices.
    QTest::newRow("AutoBool by name") << QByteArray("AutoBool") << QByteArray("no, yes, auto") << T::AutoBool
                                      << K::Choice << QStringList{"no", "yes", "auto"};
    QTest::newRow("AutoBool as Enum") << QByteArray("Enum") << QByteArray("auto, yes, no") << T::AutoBool
                                      << K::Choice << QStringList{"auto", "yes", "no"};
    QTest::newRow("Enum") << QByteArray("Enum") << QByteArray("keep-first, keep-last") << T::Enum << K::Choice
                          << QStringList{"keep-first", "keep-last"};
    // With nothing to choose from, a Choice control would be empty, so the option falls back to a
    // text field while its type stays Enum.
    QTest::newRow("Enum without choices") << QByteArray("Enum") << QByteArray() << T::Enum << K::Text
                                          << QStringList{};
    QTest::newRow("Integer") << QByteArray("Integer") << QByteArray("0, 1, 2, ...") << T::Integer << K::Number
                             << QStringList{};
    QTest::newRow("String") << QByteArray("String") << QByteArray() << T::String << K::Text << QStringList{};
    QTest::newRow("Encoding") << QByteArray("Encoding") << QByteArray("raw, utf8") << T::Encoding << K::Choice
                              << QStringList{"raw", "utf8"};
    QTest::newRow("Tag Names") << QByteArray("Tag Names") << QByteArray("tagX, tagY, ...") << T::TagList
                               << K::List << QStringList{};
    QTest::newRow("Attributes Names") << QByteArray("Attributes Names") << QByteArray("attributeX, ...")
                                      << T::AttributeList << K::List << QStringList{};
    // The example looks like a list of choices, but for a type the catalog does not know it is not
    // taken as one: the user gets a free text field.
    QTest::newRow("unknown type") << QByteArray("DocType") << QByteArray("html5, omit") << T::Unknown << K::Text
                                  << QStringList{};
}

void TestTidyOptionCatalog::typeToControl()
{
    QFETCH(QByteArray, typeName);
    QFETCH(QByteArray, example);
    QFETCH(mf::TidyOptionType, type);
    QFETCH(mf::TidyControlKind, kind);
    QFETCH(QStringList, choices);
    const TidyOptionCatalog catalog = TidyOptionCatalog::parse(oneOption(typeName, example));
    QCOMPARE(catalog.version(), QStringLiteral("9.9.9"));
    const TidyOption &option = catalog.options().front();
    QCOMPARE(option.typeName, QString::fromLatin1(typeName));
    QCOMPARE(option.type, type);
    QCOMPARE(option.controlKind(), kind);
    QCOMPARE(option.choices, choices);
}

// Another tidy, with an option and a type this program has never seen and
// parts of the XML it does not know, is read through the runner as it is.
void TestTidyOptionCatalog::unknownTypeFromAnotherTidy()
{
    mft::TempAppDir app;
    // The script answers only when its first argument is -xml-config; a different call gets status
    // 9 and no output, so no catalog could come of it. The quoted 'XML' marker keeps the shell
    // from expanding anything in the text.
    app.installFakeTidy("#!/bin/sh\n[ \"$1\" = -xml-config ] || exit 9\ncat <<'XML'\n"
                        "<?xml version=\"1.0\"?>\n<config version=\"7.0.1\">\n <extra>ignored</extra>\n"
                        " <option class=\"TidyFuture\">\n  <name>hover-colour</name>\n  <type>Colour</type>\n"
                        "  <default>#fff</default>\n  <example>#rgb</example>\n  <range>0-255</range>\n"
                        "  <description>A colour.</description>\n </option>\n"
                        " <option class=\"TidyPrettyPrint\">\n  <name>indent</name>\n  <type>AutoBool</type>\n"
                        "  <default>no</default>\n  <example>no, yes, auto</example>\n </option>\n</config>\nXML\n",
                        mft::TempAppDir::FakeReport::AsWritten);
    const TidyOptionCatalog catalog = TidyOptionCatalog::parse(
        TidyQuery(tidyProgram(app.path()), app.folders().ensureWorkingFolder()).xmlConfig());
    QCOMPARE(catalog.version(), QStringLiteral("7.0.1"));
    QCOMPARE(catalog.options().size(), std::size_t(2));
    const TidyOption *colour = catalog.find(QStringLiteral("hover-colour"));
    // Checked before use, because an option of unknown type might have been dropped instead of
    // kept.
    QVERIFY(colour);
    QCOMPARE(colour->typeName, QStringLiteral("Colour"));
    // The type becomes Unknown, but typeName keeps the word tidy used.
    QCOMPARE(colour->type, TidyOptionType::Unknown);
    QCOMPARE(colour->controlKind(), TidyControlKind::Text);
    QCOMPARE(colour->defaultValue, QStringLiteral("#fff"));
    QCOMPARE(colour->description, QStringLiteral("A colour."));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(catalog.classes(), (QStringList{"TidyFuture", "TidyPrettyPrint"}));
    QCOMPARE(catalog.find(QStringLiteral("indent"))->controlKind(), TidyControlKind::Choice);
}

void TestTidyOptionCatalog::badXmlIsRefused_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("says");

    QTest::newRow("not XML") << QByteArray("tidy: unknown option -xml-config\n") << "could not be read";
    // The first 120 bytes end inside the type element, just after "Bool", so no element still open
    // is ever closed.
    QTest::newRow("cut short") << oneOption("Boolean", "no, yes").left(120) << "could not be read";
    // This is well-formed XML, so it passes the reader and is refused for a different reason, with
    // its own message.
    QTest::newRow("no options") << QByteArray("<config version=\"5\"></config>") << "names no option";
    // Empty output counts as unreadable, not as a list without options.
    QTest::newRow("empty") << QByteArray() << "could not be read";
}

void TestTidyOptionCatalog::badXmlIsRefused()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, says);
    try {
        TidyOptionCatalog::parse(xml);
        // Reached only when parse raised nothing. It records the failure and returns, so accepting
        // bad XML cannot pass unnoticed.
        QFAIL("no error raised");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(says), qPrintable(e.message()));
    }
}

void TestTidyOptionCatalog::failingTidyIsReported_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("says");

    // The script prints something before it fails; the status must decide, not the presence of
    // output. Tidy itself ends with 0, 1 or 2 for a clean page, warnings or errors, so 3 is
    // outside its normal range.
    QTest::newRow("exit status") << QByteArray("#!/bin/sh\necho '<config>'\nexit 3\n") << "ended abnormally";
    // The shell kills itself by signal, so there is no ordinary exit status to look at.
    QTest::newRow("crash") << QByteArray("#!/bin/sh\nkill -SEGV $$\n") << "ended abnormally";
    // The file exists, but the interpreter named in its first line does not, so the start itself
    // fails and the message differs from the two rows above.
    QTest::newRow("not a program") << QByteArray("#!/nonexistent/shell\n") << "could not be started";
}

void TestTidyOptionCatalog::failingTidyIsReported()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, says);
    mft::TempAppDir app;
    app.installFakeTidy(script, mft::TempAppDir::FakeReport::AsWritten);
    // Fetched outside the try block so that the folder can still be inspected after the error was
    // caught.
    const QString work = app.folders().ensureWorkingFolder();
    try {
        TidyQuery(tidyProgram(app.path()), work).xmlConfig();
        QFAIL("no error raised");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(says), qPrintable(e.message()));
    }
    // A failed query must clean up after itself: nothing it wrote may stay in the working folder.
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestTidyOptionCatalog::canonical_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("example");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Blanks around the text and its case do not matter, and short forms count: y, true and 1 give
    // yes, while f and 0 give no.
    QTest::newRow("Boolean y") << QByteArray("Boolean") << QByteArray("no, yes") << " Y " << "yes";
    QTest::newRow("Boolean true") << QByteArray("Boolean") << QByteArray("no, yes") << "TRUE" << "yes";
    QTest::newRow("Boolean 0") << QByteArray("Boolean") << QByteArray("no, yes") << "0" << "no";
    QTest::newRow("Boolean f") << QByteArray("Boolean") << QByteArray("no, yes") << "f" << "no";
    // A value that fits no choice is not replaced by a default; only the blanks around it go, and
    // " maybe" becomes "maybe".
    QTest::newRow("Boolean nonsense") << QByteArray("Boolean") << QByteArray("no, yes") << " maybe" << "maybe";
    // For a plain Boolean auto is just another unknown word and stays as typed. The next row has
    // the same word with an Enum that offers it.
    QTest::newRow("Boolean auto is nonsense") << QByteArray("Boolean") << QByteArray("no, yes") << "auto" << "auto";
    QTest::newRow("AutoBool auto") << QByteArray("Enum") << QByteArray("no, yes, auto") << "AUTO" << "auto";
    QTest::newRow("AutoBool 1") << QByteArray("Enum") << QByteArray("no, yes, auto") << "1" << "yes";
    // Numbered choices reduce to their number, whether the number alone or the whole label was
    // given: "1 (priority 1 checks)" also becomes "1".
    QTest::newRow("Enum number") << QByteArray("Enum") << QByteArray("0 (Tidy Classic), 1 (Priority 1 Checks)")
                                 << "1" << "1";
    QTest::newRow("Enum label") << QByteArray("Enum") << QByteArray("0 (Tidy Classic), 1 (Priority 1 Checks)")
                                << "1 (priority 1 checks)" << "1";
    // The spelling is taken from the matching choice, so crlf becomes CRLF and not simply lower
    // case.
    QTest::newRow("Enum case") << QByteArray("Enum") << QByteArray("LF, CRLF, CR") << "crlf" << "CRLF";
    // Read as decimal: the leading zero is dropped and does not make it octal, so 072 is 72.
    QTest::newRow("Integer") << QByteArray("Integer") << QByteArray() << " 072 " << "72";
    // Digits are read up to the first other character, so 72x gives 72. The -5 of the next row
    // does not begin with a digit and comes back unchanged.
    QTest::newRow("Integer with tail") << QByteArray("Integer") << QByteArray() << "72x" << "72";
    QTest::newRow("Integer nonsense") << QByteArray("Integer") << QByteArray() << "-5" << "-5";
    // Commas, spaces and tabs all separate names, and a run of them counts once; the result is
    // joined with a comma and a space.
    QTest::newRow("list") << QByteArray("Tag Names") << QByteArray() << "a,b  c,\td" << "a, b, c, d";
    // The blanks outside and the pair of quotes go, but the space between the quotes is part of
    // the value and stays.
    QTest::newRow("quoted string") << QByteArray("String") << QByteArray() << " \"q v\" " << "q v";
}

void TestTidyOptionCatalog::canonical()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, example);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Copied rather than bound to a reference: the catalog is a temporary and is gone at the end
    // of this statement.
    const TidyOption option = TidyOptionCatalog::parse(oneOption(type, example)).options().front();
    QCOMPARE(option.canonical(text), expected);
}

void TestTidyOptionCatalog::configComplaints_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QStringList>("expected");

    // No complaint means an empty list, and the comment line in the configuration does not raise
    // one.
    QTest::newRow("good") << QByteArray("indent: auto\nwrap: 80\n# c\n") << QStringList{};
    QTest::newRow("bad value, said once")
        << QByteArray("indent: maybe\nwrap: 80\n")
        << QStringList{"Config: missing or malformed argument for option: indent"};
    // Each faulty line gives its own complaint, in the order of the lines, so one bad option does
    // not hide the next.
    QTest::newRow("unknown option and bad number")
        << QByteArray("bogus-option: 1\nwrap: -1\n")
        << QStringList{"Config: unknown option: bogus-option", "Config: missing or malformed argument for option: wrap"};
    QTest::newRow("bad message id") << QByteArray("mute: NO_SUCH_ID\n")
                                    << QStringList{"Config: option \"mute\" given bad argument \"NO_SUCH_ID\""};
}

void TestTidyOptionCatalog::configComplaints()
{
    if (!mft::haveTidy())
        QSKIP("tidy is not installed");
    QFETCH(QByteArray, config);
    QFETCH(QStringList, expected);
    // The whole text of each complaint is compared, so this test depends on the wording of the
    // installed tidy.
    QCOMPARE(TidyQuery(QStringLiteral("tidy"), m_work.path()).configComplaints(config), expected);
}

// Makes a main without a GUI application, so no display is needed. The moc include after it
// belongs here because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestTidyOptionCatalog)
#include "tst_tidyoptioncatalog.moc"
