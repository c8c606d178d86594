// An edit of a tidy configuration changes only the option it is about:
// whatever the file holds, after setting, removing, or adding or removing a
// list item, the edited option reads back as edited and every other option
// reads as before (value and list items), and an edit that changes nothing
// leaves every byte. List items are compared as text for files in UTF-8 (a
// byte that is no UTF-8 reads as U+FFFD, which names no item).
#include "FuzzSupport.h"

#include "tidy/TidyConfigFile.h"

namespace {

// The options looked at; the input's own lines name them too.
const QStringList Names = {QStringLiteral("wrap"), QStringLiteral("indent"), QStringLiteral("mute"),
                           QStringLiteral("a"), QStringLiteral("b-c")};

struct Reading
{
    std::optional<QString> value;
    QStringList items;
    bool operator==(const Reading &o) const { return value == o.value && items == o.items; }
};

Reading read(const mf::TidyConfigFile &file, const QString &name)
{
    return {file.value(name), file.listItems(name)};
}

QString flat(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    mff::Input in(data, size);
    const int op = in.byte() % 4;
    const QString name = Names.at(in.byte() % Names.size());
    const QByteArray argument = in.bytes(40);
    const QByteArray before = in.rest();

    mf::TidyConfigFile file(before);
    std::vector<Reading> others;
    for (const QString &other : Names)
        others.push_back(read(file, other));
    const QStringList itemsBefore = file.listItems(name);
    const QString text = flat(argument);
    const bool utf8 = QString::fromUtf8(before).toUtf8() == before && QString::fromUtf8(argument).toUtf8() == argument;
    const bool oneItem = utf8 && !text.isEmpty() && !text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('\t'))
                         && !text.contains(QLatin1Char(','));

    bool changed = true;
    switch (op) {
    case 0:
        file.setValue(name, QString::fromUtf8(argument));
        MF_FUZZ_CHECK(file.value(name) == text, "set" << name << "to" << text << "reads" << file.value(name).value_or("-")
                                                      << mff::show(file.bytes()));
        break;
    case 1:
        changed = file.remove(name);
        MF_FUZZ_CHECK(!file.contains(name), "still set:" << name << mff::show(file.bytes()));
        break;
    case 2:
        changed = file.addToList(name, QString::fromUtf8(argument));
        if (utf8)
            MF_FUZZ_CHECK(changed == (oneItem && !itemsBefore.contains(text, Qt::CaseInsensitive)),
                          "add said" << changed << text);
        if (changed)
            MF_FUZZ_CHECK(file.listItems(name) == itemsBefore + QStringList{text},
                          "items after adding" << text << file.listItems(name) << mff::show(file.bytes()));
        break;
    case 3: {
        changed = file.removeFromList(name, QString::fromUtf8(argument));
        QStringList expected = itemsBefore;
        expected.removeIf([&](const QString &item) { return item.compare(text, Qt::CaseInsensitive) == 0; });
        if (oneItem) {
            MF_FUZZ_CHECK(changed == (expected != itemsBefore), "remove said" << changed << text);
            MF_FUZZ_CHECK(file.listItems(name) == expected,
                          "items after removing" << text << file.listItems(name) << mff::show(file.bytes()));
        }
        break;
    }
    }
    if (!changed)
        MF_FUZZ_CHECK(file.bytes() == before, "an edit that did nothing changed bytes" << mff::show(file.bytes()));
    for (int i = 0; i < Names.size(); ++i)
        if (Names[i] != name)
            MF_FUZZ_CHECK(read(file, Names[i]) == others[std::size_t(i)],
                          "editing" << name << "changed" << Names[i] << mff::show(before) << mff::show(file.bytes()));
    return 0;
}
