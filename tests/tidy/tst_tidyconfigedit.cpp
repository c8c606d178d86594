/*
 * Checks the editing of a tidy configuration: an edit is opened on a file with a catalog of
 * options, takes changes in memory, and writes them when saved. Most tests write the same small
 * user file, change options through the edit and compare toWrite() byte for byte, so stray changes
 * to comments or unknown options show up. The catalog supplies the defaults and types by which the
 * edit decides whether a value differs or has changed. The later tests cover what happens around
 * an edit: a file changed on disk meanwhile, complaints from tidy about a value, and a file that
 * cannot be read.
 */
#include "common/Error.h"
#include "tidy/TidyConfigEdit.h"
#include "tidy/TidyQuery.h"
#include "tidy/TidyRunConfig.h"

#include "TestSupport.h"

#include <QtTest>

using namespace mf;

namespace {

// A few options as tidy 5.6 describes them.
const QByteArray CatalogXml = R"(<config version="5.6.0">
 <option class="TidyPrettyPrint"><name>indent</name><type>Enum</type><default>no</default>
  <example>no, yes, auto</example><description>Indent.</description></option>
 <option class="TidyPrettyPrint"><name>wrap</name><type>Integer</type><default>68</default>
  <example>0 (no wrapping), 1, 2, ...</example></option>
 <option class="TidyPrettyPrint"><name>tidy-mark</name><type>Boolean</type><default>yes</default>
  <example>no, yes</example></option>
 <option class="TidyDiagnostics"><name>accessibility-check</name><type>Enum</type><default>0 (Tidy Classic)</default>
  <example>0 (Tidy Classic), 1 (Priority 1 Checks)</example></option>
 <option class="TidyMarkupTeach"><name>new-blocklevel-tags</name><type>Tag Names</type><default />
  <example>tagX, tagY, ...</example></option>
 <option class="TidyDiagnostics"><name>mute</name><type>String</type><default /><example /></option>
 <option class="TidyEncoding"><name>char-encoding</name><type>Encoding</type><default>utf8</default>
  <example>raw, utf8</example></option>
</config>
)";

// Built from the fixed text above instead of asking the installed tidy, so the defaults the tests
// expect, such as 68 for wrap, do not depend on the machine.
TidyOptionCatalog catalog()
{
    return TidyOptionCatalog::parse(CatalogXml);
}

// The rows below lean on these lines: wrap is set to just its default, mute runs over two lines,
// future-option is not in the catalog, and tidy-mark and accessibility-check are left unset.
const QByteArray UserConfig = "# mine\n"
                              "indent: auto\n"
                              "wrap: 68\n"
                              "\n"
                              "mute: MISSING_ATTRIBUTE,\n"
                              "  TRIM_EMPTY_ELEMENT\n"
                              "future-option: 1\n";

} // namespace

class TestTidyConfigEdit : public QObject
{
    Q_OBJECT
private slots:
    void values_data();
    void values();
    void firstChangeCreatesTheUserCopy();
    void changeBackIsNoChange_data();
    void changeBackIsNoChange();
    void resetRemovesTheSetting();
    void hiddenMessagesShownAgain();
    void changesMadeMeanwhileStay();
    void rejections_data();
    void rejections();
    void rejectedValueFoundByTidy();
    void unreadableFileIsReported();

private:
    // Shared by the tests, which each use a file name of their own so that one test's leftovers
    // cannot reach another.
    QTemporaryDir m_dir;
};

void TestTidyConfigEdit::values_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("set");
    QTest::addColumn<bool>("differs");

    QTest::newRow("set, not the default") << "indent" << "auto" << true << true;
    // Being set and differing are separate answers: the file names wrap, but with the catalog's
    // own 68.
    QTest::newRow("set to the default") << "wrap" << "68" << true << false;
    QTest::newRow("not set: the default") << "tidy-mark" << "yes" << false << false;
    // The continuation line is joined to the first with one blank, so its indentation does not
    // show in the value.
    QTest::newRow("list over continuation lines") << "mute" << "MISSING_ATTRIBUTE, TRIM_EMPTY_ELEMENT" << true << true;
    // The catalog has no default to compare with, so a setting the file has for such an option
    // counts as differing.
    QTest::newRow("option this tidy does not have") << "future-option" << "1" << true << true;
}

void TestTidyConfigEdit::values()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, set);
    QFETCH(bool, differs);
    const QString path = m_dir.filePath(QStringLiteral("values.tidy"));
    mft::writeFile(path, UserConfig);
    const TidyConfigEdit edit(catalog(), path);
    QCOMPARE(edit.value(name), value);
    QCOMPARE(edit.isSet(name), set);
    QCOMPARE(edit.differsFromDefault(name), differs);
    // Opening a file and reading values from it must not count as a change, or closing untouched
    // settings would look like lost work.
    QVERIFY(!edit.hasChanges());
}

// The user has no default.tidy yet: the edit starts from the shipped one and
// saving makes the user's, which is the shipped one with the change.
void TestTidyConfigEdit::firstChangeCreatesTheUserCopy()
{
    mft::TempAppDir app;
    const QString shipped = app.filePath(QStringLiteral("default.tidy"));
    const QByteArray shippedBytes = mft::readFile(shipped);
    const QString user = app.folders().settingsFile(QStringLiteral("default.tidy"));
    // The third argument is the file to start from while the user's own does not exist.
    TidyConfigEdit edit(catalog(), user, shipped);
    QVERIFY(edit.createsFile());
    // The value comes from the shipped file, not from the catalog, whose default for wrap is 68.
    QCOMPARE(edit.value(QStringLiteral("wrap")), QStringLiteral("100000000"));
    edit.setValue(QStringLiteral("indent"), QStringLiteral("auto"));
    QVERIFY(edit.hasChanges());
    QCOMPARE(edit.changedOptions(), QStringList{"indent"});
    // save() gets the configuration to write and a folder to work in; the target path is the one
    // the edit was opened with.
    edit.save(edit.toWrite(), app.workingFolder());
    QByteArray expected = shippedBytes;
    // The expected file is the shipped one with one replacement, so a comment or line lost in
    // copying would fail the comparison.
    expected.replace("indent: yes", "indent: auto");
    QCOMPARE(mft::readFile(user), expected);
    QCOMPARE(mft::readFile(shipped), shippedBytes);
    // A new edit with the same paths now finds the user's file, so there is nothing left to
    // create.
    QVERIFY(!TidyConfigEdit(catalog(), user, shipped).createsFile());
}

void TestTidyConfigEdit::changeBackIsNoChange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("back");

    // Values are compared by what they mean: "AUTO" equals the "auto" in the file.
    QTest::newRow("set option") << "indent" << "yes" << "AUTO";
    // tidy-mark is not in the file, so its starting value is the default "yes", and "y" is another
    // way to write that. Going back must leave the file without the setting, not add one that
    // repeats the default.
    QTest::newRow("unset option to its default") << "tidy-mark" << "no" << "y";
    QTest::newRow("enum by its label") << "accessibility-check" << "1" << "0 (Tidy Classic)";
    // Lists are compared by their items, so blanks in place of the comma and the line break make
    // no difference.
    QTest::newRow("list in another spelling") << "mute" << "X" << "MISSING_ATTRIBUTE TRIM_EMPTY_ELEMENT";
}

void TestTidyConfigEdit::changeBackIsNoChange()
{
    QFETCH(QString, name);
    QFETCH(QString, other);
    QFETCH(QString, back);
    const QString path = m_dir.filePath(QStringLiteral("back.tidy"));
    mft::writeFile(path, UserConfig);
    TidyConfigEdit edit(catalog(), path);
    edit.setValue(name, other);
    QVERIFY(edit.hasChanges());
    QVERIFY(edit.isChanged(name));
    edit.setValue(name, back);
    QVERIFY(!edit.isChanged(name));
    // The file's own spelling comes back, not the one typed last: mute again has its comma and
    // continuation line.
    QCOMPARE(edit.toWrite().bytes(), UserConfig);
}

void TestTidyConfigEdit::resetRemovesTheSetting()
{
    const QString path = m_dir.filePath(QStringLiteral("reset.tidy"));
    mft::writeFile(path, UserConfig);
    TidyConfigEdit edit(catalog(), path);
    edit.reset(QStringLiteral("tidy-mark")); // not set: nothing to do
    QVERIFY(!edit.hasChanges());
    // The continuation line has to go with the setting. Left behind, it would continue whatever
    // line stood before it.
    edit.reset(QStringLiteral("mute"));
    QVERIFY(!edit.isSet(QStringLiteral("mute")));
    // With the setting gone the value is the catalog's default, which is empty for mute.
    QCOMPARE(edit.value(QStringLiteral("mute")), QString());
    QCOMPARE(edit.toWrite().bytes(), QByteArray("# mine\nindent: auto\nwrap: 68\n\nfuture-option: 1\n"));
    // Nothing is written before save.
    QCOMPARE(mft::readFile(path), UserConfig);
}

void TestTidyConfigEdit::hiddenMessagesShownAgain()
{
    const QString path = m_dir.filePath(QStringLiteral("hidden.tidy"));
    mft::writeFile(path, UserConfig);
    TidyConfigEdit edit(catalog(), path);
    QCOMPARE(edit.hiddenMessages(), (QStringList{"MISSING_ATTRIBUTE", "TRIM_EMPTY_ELEMENT"}));
    // Ids are matched without regard to letter case.
    edit.showAgain(QStringLiteral("trim_empty_element"));
    QCOMPARE(edit.hiddenMessages(), QStringList{"MISSING_ATTRIBUTE"});
    // The id was alone on its continuation line, so that line goes. The comma after
    // MISSING_ATTRIBUTE stays and does not make an empty item, as the list just read shows.
    QCOMPARE(edit.toWrite().bytes(),
             QByteArray("# mine\nindent: auto\nwrap: 68\n\nmute: MISSING_ATTRIBUTE,\nfuture-option: 1\n"));
    // After the line edit of mute changed it, the list still takes ids off it.
    edit.setValue(QStringLiteral("mute"), QStringLiteral("MISSING_ATTRIBUTE, A, B"));
    // The id is taken off the pending value, not off what the file holds: "MISSING_ATTRIBUTE, A,
    // B" becomes "MISSING_ATTRIBUTE, B".
    edit.showAgain(QStringLiteral("A"));
    QCOMPARE(edit.value(QStringLiteral("mute")), QStringLiteral("MISSING_ATTRIBUTE, B"));
    edit.showAgain(QStringLiteral("MISSING_ATTRIBUTE"));
    edit.showAgain(QStringLiteral("B"));
    QCOMPARE(edit.hiddenMessages(), QStringList());
    // Taking off the last id removes the setting itself; no empty "mute:" stays behind.
    QVERIFY(!edit.isSet(QStringLiteral("mute")));
}

// The file changed on disk while the settings were edited (a message hidden
// from the message list): both changes are kept.
void TestTidyConfigEdit::changesMadeMeanwhileStay()
{
    const QString path = m_dir.filePath(QStringLiteral("meanwhile.tidy"));
    mft::writeFile(path, UserConfig);
    TidyConfigEdit edit(catalog(), path);
    edit.setValue(QStringLiteral("wrap"), QStringLiteral("0"));
    // A second reader changes the same file after the edit was opened, so what the edit read at
    // the start is now out of date.
    TidyConfigFile meanwhile = TidyConfigFile::read(path);
    meanwhile.addToList(QStringLiteral("mute"), QStringLiteral("MISSING_ENDTAG_FOR"));
    meanwhile.write(path, m_dir.path());
    // What reaches the disk must be the wrap change laid over the file as it is now. Writing back
    // the bytes read at the start would lose the newly hidden message.
    edit.save(edit.toWrite(), m_dir.path());
    QByteArray expected = meanwhile.bytes();
    expected.replace("wrap: 68", "wrap: 0");
    QCOMPARE(mft::readFile(path), expected);
}

void TestTidyConfigEdit::rejections_data()
{
    QTest::addColumn<QStringList>("complaints");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("rejectedOptions");

    const QString badIndent = QStringLiteral("Config: missing or malformed argument for option: indent");
    const QString unknown = QStringLiteral("Config: unknown option: future-option");
    const QString badMute = QStringLiteral("Config: option \"mute\" given bad argument \"NOPE\"");
    const QString muted = QStringLiteral("Config: messages of type \"MISSING_ATTRIBUTE\" will not be output");
    // The complaint about future-option is true but concerns a line the user did not touch, so it
    // is not held against the edit.
    QTest::newRow("changed option") << QStringList{unknown, badIndent} << QStringList{badIndent} << QStringList{"indent"};
    // tidy puts the option's name in quotes here, and it still has to be found. The other line
    // also quotes a name, but that is a message id and no option, so it rejects nothing.
    QTest::newRow("quoted name") << QStringList{muted, badMute} << QStringList{badMute} << QStringList{"mute"};
    // "indent" was changed and is the start of "indent-spaces-x"; only a whole name may match.
    QTest::newRow("part of another name") << QStringList{"Config: unknown option: indent-spaces-x"} << QStringList{} << QStringList{};
    QTest::newRow("untouched options") << QStringList{unknown} << QStringList{} << QStringList{};
}

void TestTidyConfigEdit::rejections()
{
    QFETCH(QStringList, complaints);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, rejectedOptions);
    const QString path = m_dir.filePath(QStringLiteral("rejections.tidy"));
    mft::writeFile(path, UserConfig);
    TidyConfigEdit edit(catalog(), path);
    // Both options are changed in every row, so the complaints alone decide which of them is
    // reported.
    edit.setValue(QStringLiteral("indent"), QStringLiteral("maybe"));
    edit.setValue(QStringLiteral("mute"), QStringLiteral("NOPE"));
    QCOMPARE(edit.rejections(complaints), expected);
    QCOMPARE(edit.rejectedOptions(complaints), rejectedOptions);
}

// The real tidy rejects a value: its complaint about the changed option is
// found; the unknown option the file had is not held against the change.
void TestTidyConfigEdit::rejectedValueFoundByTidy()
{
    if (!mft::haveTidy())
        QSKIP("tidy is not installed");
    const QString path = m_dir.filePath(QStringLiteral("real.tidy"));
    mft::writeFile(path, UserConfig);
    TidyConfigEdit edit(catalog(), path);
    edit.setValue(QStringLiteral("wrap"), QStringLiteral("-3"));
    // tidy is asked about the pending bytes; nothing has been saved yet, so a bad value can be
    // found before it reaches the user's file.
    const QStringList complaints = TidyQuery(QStringLiteral("tidy"), m_dir.path())
                                       .configComplaints(TidyRunConfig::compose(edit.toWrite().bytes(), "utf8"));
    QVERIFY2(complaints.contains(QStringLiteral("Config: unknown option: future-option")),
             qPrintable(complaints.join('\n')));
    QCOMPARE(edit.rejections(complaints),
             QStringList{"Config: missing or malformed argument for option: wrap"});
    // With a valid number the list must be empty, although the file still has the option that tidy
    // does not know.
    edit.setValue(QStringLiteral("wrap"), QStringLiteral("90"));
    QCOMPARE(edit.rejections(TidyQuery(QStringLiteral("tidy"), m_dir.path()).configComplaints(edit.toWrite().bytes())),
             QStringList());
}

void TestTidyConfigEdit::unreadableFileIsReported()
{
    // A folder under the file's name exists but cannot be read as a file, which is a different
    // case from a missing file.
    const QString folder = m_dir.filePath(QStringLiteral("a-folder.tidy"));
    QDir().mkpath(folder);
    try {
        TidyConfigEdit edit(catalog(), folder);
        // Reached only if the constructor did not throw; it fails the test and returns.
        QFAIL("no error raised");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(folder), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TestTidyConfigEdit)
#include "tst_tidyconfigedit.moc"
