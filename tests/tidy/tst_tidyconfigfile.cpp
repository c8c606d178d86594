/*
 * Checks the reading and editing of tidy configuration files as text. Each edit is compared byte
 * for byte with the file expected, because comments, spacing, line breaks and unknown options
 * belong to the user and must survive. The parsing rules are tested twice, against fixed results
 * and against what the installed tidy shows for the same bytes, so the class and the program
 * cannot drift apart unnoticed. List options such as mute have calls of their own that add or take
 * out single items. The last tests go through the disk: read, change, write, and the errors raised
 * when reading or writing fails.
 */
#include "common/Error.h"
#include "tidy/ProcessRunner.h"
#include "tidy/TidyConfigFile.h"

#include "DiskFaults.h"
#include "TestSupport.h"

#include <cerrno>
#include <cstring>

#include <QtTest>

using namespace mf;

namespace {

// A commented configuration such as users keep: comments of both kinds,
// blank lines, an option this tidy does not know, a list over several lines.
const QByteArray Commented = "// My settings for tidy\n"
                             "# indent the markup\n"
                             "indent: auto\n"
                             "indent-spaces: 4\n"
                             "\n"
                             "// long lines stay long\n"
                             "wrap: 0\n"
                             "new-blocklevel-tags: my-card,\n"
                             "  my-list\n"
                             "some-future-option: maybe\n"
                             "tidy-mark: no\n";

// What the real tidy takes an option to be: its line in -show-config.
QString tidyShows(const QString &folder, const QByteArray &config, const QString &option)
{
    // The file names are fixed, so two calls for the same folder use the same files one after the
    // other.
    const QString path = folder + QStringLiteral("/shown.tidy");
    mft::writeFile(path, config);
    const QString out = folder + QStringLiteral("/shown.txt");
    // The output of an earlier call is removed first. Otherwise a run that wrote nothing would be
    // answered with the old value.
    QFile::remove(out);
    RunProcessAndWait(QStringLiteral("tidy"), {QStringLiteral("-config"), path, QStringLiteral("-show-config")}, folder,
                      nullptr, out);
    // simplified() shrinks the padding between the columns to single blanks, so splitting at a
    // blank gives no empty fields.
    for (const QByteArray &line : mft::readFile(out).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The whole first field is compared, so asking for "indent" does not stop at
        // "indent-spaces".
        if (fields.size() >= 2 && fields[0] == option.toLatin1()) {
            // "name  Type  value": the type may be two words ("Tag Names").
            const qsizetype typeWords = fields[1] == "Tag" || fields[1] == "Attribute" ? 2 : 1;
            // The value is whatever follows the type, joined again: for "wrap Integer 72" it
            // starts at field 2, for a "Tag Names" option at field 3.
            return QString::fromLatin1(fields.mid(1 + typeWords).join(' '));
        }
    }
    // A text that no option has as its value, so a missing line fails a comparison instead of
    // passing for an empty value.
    return QStringLiteral("<not shown>");
}

} // namespace

class TestTidyConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void value_data();
    void value();
    void readsAsTidyDoes_data();
    void readsAsTidyDoes();
    void listItems_data();
    void listItems();
    void setValue_data();
    void setValue();
    void remove_data();
    void remove();
    void addToList_data();
    void addToList();
    void removeFromList_data();
    void removeFromList();
    void oneChangeKeepsEveryOtherByte_data();
    void oneChangeKeepsEveryOtherByte();
    void writeReplacesTheFile();
    void failedWriteKeepsTheFile();
    void unreadableFileIsNamed();
};

void TestTidyConfigFile::value_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("name");
    // Set and expected are separate columns because an option can be set to nothing: "alt-text:"
    // is set and empty, while a missing one is not set at all.
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << Commented << "indent-spaces" << true << "4";
    QTest::newRow("name ignores case") << QByteArray("Tidy-Mark: no\n") << "tidy-mark" << true << "no";
    QTest::newRow("asked in other case") << QByteArray("wrap: 72\n") << "WRAP" << true << "72";
    QTest::newRow("no blank after colon") << QByteArray("indent:yes\n") << "indent" << true << "yes";
    // Blanks and tabs around the value go, but the two blanks inside it are kept.
    QTest::newRow("blanks around value") << QByteArray("alt-text:\t  a  b \t\n") << "alt-text" << true << "a  b";
    QTest::newRow("empty value") << QByteArray("alt-text:\n") << "alt-text" << true << "";
    QTest::newRow("last one counts") << QByteArray("indent: yes\nindent: no\n") << "indent" << true << "no";
    QTest::newRow("CR LF") << QByteArray("wrap: 72\r\nindent: yes\r\n") << "wrap" << true << "72";
    // A lone CR ends a line as well. If it did not, indent would be read as part of the value of
    // wrap.
    QTest::newRow("CR") << QByteArray("wrap: 72\rindent: yes\r") << "indent" << true << "yes";
    QTest::newRow("no final line break") << QByteArray("wrap: 72") << "wrap" << true << "72";
    QTest::newRow("first line indented") << QByteArray("  wrap: 72\n") << "wrap" << true << "72";
    QTest::newRow("not set") << Commented << "doctype" << false << "";
    QTest::newRow("equals sign is no setting") << QByteArray("indent=yes\n") << "indent" << false << "";
    // The name is everything before the colon, so this line sets an option called "wrap " and not
    // wrap.
    QTest::newRow("blank before colon is part of name") << QByteArray("wrap : 72\n") << "wrap" << false << "";
    QTest::newRow("hash comment") << QByteArray("#wrap: 72\n") << "wrap" << false << "";
    // One slash at the start is enough to make a comment; it does not take two.
    QTest::newRow("slash comment") << QByteArray("/wrap: 72\n") << "wrap" << false << "";
    QTest::newRow("indented comment") << QByteArray("wrap: 1\n # x\n") << "wrap" << true << "1";
    // Indentation decides before content does: the line belongs to the comment above it, however
    // much it looks like a setting.
    QTest::newRow("indented line after comment continues it")
        << QByteArray("# note\n  wrap: 72\n") << "wrap" << false << "";
    QTest::newRow("indented line after setting continues it")
        << QByteArray("wrap: 72\n  indent: yes\n") << "indent" << false << "";
    // The blank line does not end the setting, so the indented line still belongs to wrap and sets
    // nothing.
    QTest::newRow("continuation over blank line")
        << QByteArray("wrap: 72\n\n  indent: yes\n") << "indent" << false << "";
}

void TestTidyConfigFile::value()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, name);
    QFETCH(bool, set);
    QFETCH(QString, expected);
    const TidyConfigFile file(config);
    // contains() and value() are checked against the same flag, so they cannot disagree about what
    // is set.
    QCOMPARE(file.contains(name), set);
    const std::optional<QString> value = file.value(name);
    QCOMPARE(value.has_value(), set);
    // An option that is not set has no value to look at, and reading through the empty optional
    // would be undefined.
    if (set)
        QCOMPARE(*value, expected);
}

// The same files as tidy itself reads them.
void TestTidyConfigFile::readsAsTidyDoes_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("name");

    QTest::newRow("equals sign") << QByteArray("wrap=72\n") << "wrap";
    QTest::newRow("blank before colon") << QByteArray("wrap : 72\n") << "wrap";
    QTest::newRow("upper case name") << QByteArray("WRAP: 72\n") << "wrap";
    QTest::newRow("after comment") << QByteArray("# x\n  wrap: 72\n") << "wrap";
    QTest::newRow("after setting") << QByteArray("indent: yes\n\n  wrap: 72\n") << "wrap";
    QTest::newRow("last wins") << QByteArray("wrap: 50\nwrap: 60\n") << "wrap";
    QTest::newRow("CR line breaks") << QByteArray("indent: auto\rwrap: 61\r") << "wrap";
    QTest::newRow("first line indented") << QByteArray("  wrap: 62\n") << "wrap";
    // The three bytes stick to the first name, so wrap counts as not set and tidy must show its
    // default. The "w" is no hex digit, so it ends the escape before it.
    QTest::newRow("byte order mark is part of the name") << QByteArray("\xef\xbb\xbfwrap: 63\n") << "wrap";
}

void TestTidyConfigFile::readsAsTidyDoes()
{
    if (!mft::haveTidy())
        QSKIP("tidy is not installed");
    QFETCH(QByteArray, config);
    QFETCH(QString, name);
    QTemporaryDir dir;
    // The default is asked from tidy with an empty configuration, so the test does not depend on
    // the number a certain tidy uses.
    const QString shownDefault = tidyShows(dir.path(), QByteArray(), name);
    const QString shown = tidyShows(dir.path(), config, name);
    // Where the class finds no setting, tidy must show its default; where it finds one, the same
    // value. For "wrap: 50" followed by "wrap: 60" both have to say 60, for a line the class
    // passes over both fall back to the default.
    QCOMPARE(TidyConfigFile(config).value(name).value_or(shownDefault), shown);
}

void TestTidyConfigFile::listItems_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("commas") << QByteArray("mute: A, B,C\n") << QStringList{"A", "B", "C"};
    QTest::newRow("blanks") << QByteArray("mute: A B\tC\n") << QStringList{"A", "B", "C"};
    // Commas, blanks, tabs and line breaks all separate items, and the list ends where a line
    // starts without indentation.
    QTest::newRow("continuation lines") << QByteArray("mute: A,\n  B\n\tC\nwrap: 1\n") << QStringList{"A", "B", "C"};
    QTest::newRow("over a blank line") << QByteArray("mute: A\n\n  B\n") << QStringList{"A", "B"};
    // Unlike value(), where the last setting counts, a list gathers the items of all its settings.
    // The second one is found although it is spelled "Mute".
    QTest::newRow("settings add up") << QByteArray("mute: A\nwrap: 1\nMute: B\n") << QStringList{"A", "B"};
    QTest::newRow("empty") << QByteArray("mute:\n") << QStringList{};
    QTest::newRow("not set") << QByteArray("wrap: 1\n") << QStringList{};
    QTest::newRow("commented out") << QByteArray("# mute: A\n") << QStringList{};
}

void TestTidyConfigFile::listItems()
{
    QFETCH(QByteArray, config);
    QFETCH(QStringList, expected);
    QCOMPARE(TidyConfigFile(config).listItems(QStringLiteral("mute")), expected);
}

void TestTidyConfigFile::setValue_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("in place") << QByteArray("# c\nwrap: 72\nindent: no\n") << "wrap" << "0"
                              << QByteArray("# c\nwrap: 0\nindent: no\n");
    // The tab after the colon belongs to the line's layout and stays; the blanks after the old
    // value go with it.
    QTest::newRow("keeps the name's spelling and spacing")
        << QByteArray("Wrap:\t72   \n") << "wrap" << "80" << QByteArray("Wrap:\t80\n");
    QTest::newRow("no blank after colon") << QByteArray("indent:no\n") << "indent" << "yes"
                                          << QByteArray("indent:yes\n");
    // With no value there is no spacing to keep, so one blank is put in. The row above shows that
    // a value directly after the colon gets none.
    QTest::newRow("empty value gets one") << QByteArray("alt-text:\n") << "alt-text" << "x"
                                          << QByteArray("alt-text: x\n");
    // The blank after the colon stays even when nothing follows it, and the line itself is not
    // removed; that is what remove() is for.
    QTest::newRow("to empty") << QByteArray("alt-text: x\nwrap: 1\n") << "alt-text" << ""
                              << QByteArray("alt-text: \nwrap: 1\n");
    QTest::newRow("new at end") << QByteArray("# c\nwrap: 72\n") << "indent" << "auto"
                                << QByteArray("# c\nwrap: 72\nindent: auto\n");
    // The last line gets its missing break first. Without it the new setting would run on in the
    // value of wrap.
    QTest::newRow("new after last line without break") << QByteArray("wrap: 72") << "indent" << "yes"
                                                       << QByteArray("wrap: 72\nindent: yes\n");
    // The new line ends the way the file's other lines do, and the next row asks the same for a
    // lone CR. An empty file has no line to copy from and gets LF.
    QTest::newRow("new in CR LF file") << QByteArray("wrap: 72\r\n") << "indent" << "yes"
                                       << QByteArray("wrap: 72\r\nindent: yes\r\n");
    QTest::newRow("new in CR file") << QByteArray("wrap: 72\r") << "indent" << "yes"
                                    << QByteArray("wrap: 72\rindent: yes\r");
    QTest::newRow("new in empty file") << QByteArray() << "indent" << "yes" << QByteArray("indent: yes\n");
    QTest::newRow("CR LF kept in place") << QByteArray("wrap: 72\r\nindent: no\r\n") << "wrap" << "5"
                                         << QByteArray("wrap: 5\r\nindent: no\r\n");
    // The new value replaces the whole old one, so the continuation lines go, with the blank line
    // between them. The comment after them starts a new line of its own and stays.
    QTest::newRow("continuation lines go")
        << QByteArray("new-blocklevel-tags: a,\n  b\n\n  c\n# after\n") << "new-blocklevel-tags" << "x y"
        << QByteArray("new-blocklevel-tags: x y\n# after\n");
    // The last setting is the one that takes effect, so it is the one edited. The earlier "wrap:
    // 1" is dropped, while the comment between them keeps its place.
    QTest::newRow("earlier settings go, the last is edited")
        << QByteArray("wrap: 1\n# c\nwrap: 2\nindent: no\n") << "wrap" << "3"
        << QByteArray("# c\nwrap: 3\nindent: no\n");
    QTest::newRow("commented setting stays")
        << QByteArray("# wrap: 1\n") << "wrap" << "3" << QByteArray("# wrap: 1\nwrap: 3\n");
    // The break becomes a blank. Written as it is, the rest of the value would start a line and be
    // read as a setting of its own.
    QTest::newRow("line break in value adds no setting")
        << QByteArray("alt-text: x\n") << "alt-text" << "a\nwrite-back: yes" << QByteArray("alt-text: a write-back: yes\n");
    QTest::newRow("unknown options stay") << QByteArray("future: 1\nwrap: 2\n") << "wrap" << "3"
                                          << QByteArray("future: 1\nwrap: 3\n");
}

void TestTidyConfigFile::setValue()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QByteArray, expected);
    TidyConfigFile file(config);
    file.setValue(name, value);
    QCOMPARE(file.bytes(), expected);
}

void TestTidyConfigFile::remove_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("one line") << QByteArray("# c\nwrap: 1\nindent: no\n") << true << QByteArray("# c\nindent: no\n");
    // Both settings go, the first with its continuation line and the second although it is in
    // capitals and has no line break at the end of the file.
    QTest::newRow("every setting with its continuation")
        << QByteArray("wrap: 1\n  x\nindent: no\nWRAP: 2") << true << QByteArray("indent: no\n");
    // A commented setting is no setting: remove() answers false and leaves the bytes as they were.
    QTest::newRow("none") << QByteArray("# wrap: 1\n") << false << QByteArray("# wrap: 1\n");
}

void TestTidyConfigFile::remove()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, removed);
    QFETCH(QByteArray, expected);
    TidyConfigFile file(config);
    QCOMPARE(file.remove(QStringLiteral("wrap")), removed);
    QCOMPARE(file.bytes(), expected);
}

void TestTidyConfigFile::addToList_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("new setting") << QByteArray("wrap: 1\n") << "MISSING_ATTRIBUTE" << true
                                 << QByteArray("wrap: 1\nmute: MISSING_ATTRIBUTE\n");
    // The new item follows a comma and a blank even where the list has been using blanks alone;
    // the items already there are not rewritten.
    QTest::newRow("after the last item") << QByteArray("mute: A B\nwrap: 1\n") << "C" << true
                                         << QByteArray("mute: A B, C\nwrap: 1\n");
    // The item goes right after the last one, on the line where that stands. The blanks that ended
    // the line stay at its end: "  B  " becomes "  B, C  ".
    QTest::newRow("after a continuation line") << QByteArray("mute: A,\n  B  \nwrap: 1\n") << "C" << true
                                               << QByteArray("mute: A,\n  B, C  \nwrap: 1\n");
    // With several settings the last one takes the item, in front of its own CR LF.
    QTest::newRow("into the last setting") << QByteArray("mute: A\nmute: B\r\n") << "C" << true
                                           << QByteArray("mute: A\nmute: B, C\r\n");
    QTest::newRow("into an empty setting") << QByteArray("mute:\n") << "C" << true << QByteArray("mute: C\n");
    // The item is looked for on the continuation lines too and without regard to letter case, so
    // "b" is already there as "B". The answer is false and nothing is written twice.
    QTest::newRow("there already") << QByteArray("mute: A,\n  B\n") << "b" << false << QByteArray("mute: A,\n  B\n");
    QTest::newRow("empty item") << QByteArray("mute: A\n") << " " << false << QByteArray("mute: A\n");
    // A text with a comma in it would be read back as two items, so it is refused and the file
    // stays as it was.
    QTest::newRow("two items at once") << QByteArray("mute: A\n") << "B,C" << false << QByteArray("mute: A\n");
}

void TestTidyConfigFile::addToList()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, item);
    QFETCH(bool, added);
    QFETCH(QByteArray, expected);
    TidyConfigFile file(config);
    QCOMPARE(file.addToList(QStringLiteral("mute"), item), added);
    QCOMPARE(file.bytes(), expected);
}

void TestTidyConfigFile::removeFromList_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QByteArray>("expected");

    // One separator goes with the item, here the one after it, so no comma is left at the start of
    // the list.
    QTest::newRow("first") << QByteArray("mute: X, A\n") << true << QByteArray("mute: A\n");
    QTest::newRow("middle") << QByteArray("mute: A, X, B\n") << true << QByteArray("mute: A, B\n");
    QTest::newRow("last") << QByteArray("mute: A X\n") << true << QByteArray("mute: A\n");
    // An emptied setting is removed as a line; the comment above it stays.
    QTest::newRow("only item: the setting goes") << QByteArray("# c\nmute: X\nwrap: 1\n") << true
                                                 << QByteArray("# c\nwrap: 1\n");
    // X was all the line held, so the line goes. The next one still continues the setting, and the
    // comma after A is left alone.
    QTest::newRow("continuation line goes") << QByteArray("mute: A,\n  X\n  B\n") << true
                                            << QByteArray("mute: A,\n  B\n");
    // The first line carries the option's name and must stay while other items follow; without it
    // "  A" would belong to the line before.
    QTest::newRow("first line's only item") << QByteArray("mute: X\n  A\n") << true << QByteArray("mute: \n  A\n");
    // Each setting is handled by itself: the first held nothing but "x" and goes, the second keeps
    // its A.
    QTest::newRow("every setting, letter case ignored")
        << QByteArray("mute: x\nwrap: 1\nmute: A X\n") << true << QByteArray("wrap: 1\nmute: A\n");
    QTest::newRow("not there") << QByteArray("mute: A\n# X\n") << false << QByteArray("mute: A\n# X\n");
    // Items are compared as a whole, so X is not cut out of XY.
    QTest::newRow("part of a name is no item") << QByteArray("mute: XY\n") << false << QByteArray("mute: XY\n");
}

void TestTidyConfigFile::removeFromList()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, removed);
    QFETCH(QByteArray, expected);
    TidyConfigFile file(config);
    QCOMPARE(file.removeFromList(QStringLiteral("mute"), QStringLiteral("X")), removed);
    QCOMPARE(file.bytes(), expected);
}

// A commented file where one value changes comes back with only that value
// changed, and tidy reads the new value from it.
void TestTidyConfigFile::oneChangeKeepsEveryOtherByte_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    // The path of the shipped file comes in as a macro from the build, so the test runs on the
    // file as it is at present.
    const QByteArray shipped = mft::readFile(QStringLiteral(MF_DEFAULT_TIDY));
    QTest::newRow("shipped default.tidy") << shipped << "indent-spaces" << "4" << QByteArray("indent-spaces: 2")
                                          << QByteArray("indent-spaces: 4");
    QTest::newRow("commented file") << Commented << "wrap" << "80" << QByteArray("wrap: 0") << QByteArray("wrap: 80");
    QByteArray crlf = Commented;
    // The text has plain LF breaks up to here, so no CR is doubled by this.
    crlf.replace("\n", "\r\n");
    QTest::newRow("commented CR LF file") << crlf << "indent" << "yes" << QByteArray("indent: auto")
                                          << QByteArray("indent: yes");
}

void TestTidyConfigFile::oneChangeKeepsEveryOtherByte()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // The replacement below changes every place that matches, so the old setting must stand in the
    // file exactly once. Otherwise the expected bytes would have more than one change.
    QVERIFY(config.count(before) == 1);
    TidyConfigFile file(config);
    file.setValue(name, value);
    QByteArray expected = config;
    expected.replace(before, after);
    QCOMPARE(file.bytes(), expected);
    // The byte comparison above needs no tidy, so without one the test still passes on that part
    // instead of being skipped.
    if (mft::haveTidy()) {
        QTemporaryDir dir;
        // tidy reads the edited bytes, not the expected ones, which shows that the new value also
        // takes effect. In the commented rows it has to get past an option it does not know.
        QCOMPARE(tidyShows(dir.path(), file.bytes(), name), value);
    }
}

void TestTidyConfigFile::writeReplacesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("default.tidy"));
    mft::writeFile(path, Commented);
    TidyConfigFile file = TidyConfigFile::read(path);
    QCOMPARE(file.bytes(), Commented);
    file.setValue(QStringLiteral("tidy-mark"), QStringLiteral("yes"));
    // The work folder is named here but not created by the test, so write() has to manage with one
    // that does not exist yet.
    file.write(path, dir.filePath(QStringLiteral("work")));
    QByteArray expected = Commented;
    expected.replace("tidy-mark: no", "tidy-mark: yes");
    // Read back from the disk rather than from the object, so the check covers what was really
    // written.
    QCOMPARE(mft::readFile(path), expected);
}

void TestTidyConfigFile::failedWriteKeepsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("default.tidy"));
    mft::writeFile(path, Commented);
    TidyConfigFile file(Commented);
    // The value alone is 4000 bytes, well over the limit of 1024 set below, so the write is bound
    // to fail partway.
    file.setValue(QStringLiteral("alt-text"), QString(4000, QLatin1Char('a')));
    // Kept outside the try block: if nothing is thrown it stays empty and the check on its
    // beginning fails.
    QString message;
    try {
        // The limit lives in the try block and is gone before the checks, so it does not hinder
        // what the test writes or reads afterwards.
        mft::FileSizeLimit limit(1024);
        file.write(path, dir.filePath(QStringLiteral("work")));
    } catch (const Error &e) {
        message = e.message();
    }
    // The reason is built with strerror() because its wording depends on the system and its
    // language; a fixed text would fail elsewhere.
    QVERIFY2(message.startsWith(QStringLiteral("Unable to write to %1: %2").arg(path, QString::fromLocal8Bit(strerror(EFBIG)))),
             qPrintable(message));
    // The old file must be there in full: neither cut short nor holding the first part of the new
    // text.
    QCOMPARE(mft::readFile(path), Commented);
}

void TestTidyConfigFile::unreadableFileIsNamed()
{
    QTemporaryDir dir;
    // The path is made up but no file is written there, so read() meets a missing file.
    const QString path = dir.filePath(QStringLiteral("missing.tidy"));
    QString message;
    try {
        TidyConfigFile::read(path);
    } catch (const Error &e) {
        message = e.message();
    }
    // If read() did not throw, the message would be empty and this check would fail, so no
    // separate check for the exception is needed.
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("No such file")), qPrintable(message));
}

// Files and processes are all these tests use, so they run without a display.
QTEST_GUILESS_MAIN(TestTidyConfigFile)
#include "tst_tidyconfigfile.moc"
