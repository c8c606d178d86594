/*
 * Sorts the catalog's options into titled groups and provides the text search over them. The
 * constructor fills the common group first, because the class groups leave out what it already
 * holds. Groups without options are dropped, so a class whose options are all common ones doesn't
 * appear.
 */
#include "tidy/TidyOptionGroups.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace mf {

// The order here is the order shown: unlike the class groups, the common group is not sorted.
const QStringList TidyOptionGroups::CommonOptions = {
    QStringLiteral("custom-tags"), QStringLiteral("accessibility-check"), QStringLiteral("indent"),
    QStringLiteral("indent-spaces"), QStringLiteral("wrap"),           QStringLiteral("output-html"),
    QStringLiteral("output-xhtml"),  QStringLiteral("output-xml"),     QStringLiteral("doctype"),
};

TidyOptionGroups::TidyOptionGroups(const TidyOptionCatalog &catalog)
{
    Group common{QStringLiteral("common"), QCoreApplication::translate("TidyOptionGroups", "Common"), {}};
    for (const QString &name : CommonOptions)
        if (catalog.find(name))
            common.options << name;
    if (!common.options.isEmpty())
        m_groups.push_back(common);
    for (const QString &optionClass : catalog.classes()) {
        Group group{optionClass, classTitle(optionClass), {}};
        for (const TidyOption &option : catalog.options())
            if (option.optionClass == optionClass && !common.options.contains(option.name))
                group.options << option.name;
        group.options.sort();
        if (!group.options.isEmpty())
            m_groups.push_back(group);
    }
}

QString TidyOptionGroups::classTitle(const QString &optionClass)
{
    struct Known
    {
        const char *name;
        const char *title;
    };
    // QT_TRANSLATE_NOOP only marks the titles for translation. The lookup below translates them at
    // each call, so this static table doesn't fix the language.
    static const Known known[] = {
        {"TidyDiagnostics", QT_TRANSLATE_NOOP("TidyOptionGroups", "Diagnostics")},
        {"TidyDisplay", QT_TRANSLATE_NOOP("TidyOptionGroups", "Messages")},
        {"TidyDocumentIO", QT_TRANSLATE_NOOP("TidyOptionGroups", "Output type")},
        {"TidyEncoding", QT_TRANSLATE_NOOP("TidyOptionGroups", "Encoding")},
        {"TidyFileIO", QT_TRANSLATE_NOOP("TidyOptionGroups", "Files")},
        {"TidyMarkupCleanup", QT_TRANSLATE_NOOP("TidyOptionGroups", "Cleanup")},
        {"TidyMarkupEntities", QT_TRANSLATE_NOOP("TidyOptionGroups", "Entities")},
        {"TidyMarkupRepair", QT_TRANSLATE_NOOP("TidyOptionGroups", "Repair")},
        {"TidyMarkupTeach", QT_TRANSLATE_NOOP("TidyOptionGroups", "New tags")},
        {"TidyMarkupXForm", QT_TRANSLATE_NOOP("TidyOptionGroups", "Transformation")},
        {"TidyPrettyPrint", QT_TRANSLATE_NOOP("TidyOptionGroups", "Layout")},
    };
    for (const Known &k : known)
        if (optionClass == QLatin1String(k.name))
            return QCoreApplication::translate("TidyOptionGroups", k.title);
    // "TidyFutureThings": "Future things".
    QString name = optionClass;
    // A class called just "Tidy" keeps its name, as nothing would be left of it.
    if (name.startsWith(QLatin1String("Tidy")) && name.size() > 4)
        name.remove(0, 4);
    // Matches the empty place between a small letter or digit and a capital, so the split loses no
    // letters: "FutureThings" gives "Future" and "Things", while the capitals in "XMLTags" stay
    // together.
    static const QRegularExpression wordStart(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])"));
    QStringList words = name.split(wordStart, Qt::SkipEmptyParts);
    // The first word keeps its capital. A later one is lowered unless it is a single letter or its
    // second letter is a capital: "Things" becomes "things", but "XMLTags" stays as it is.
    for (qsizetype i = 1; i < words.size(); ++i)
        if (words[i].size() > 1 && !words[i].at(1).isUpper())
            words[i] = words[i].toLower();
    const QString title = words.join(QLatin1Char(' '));
    return title.isEmpty() ? optionClass : title;
}

bool TidyOptionGroups::matches(const TidyOption &option, const QString &search)
{
    const QStringList words = search.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The words may come in any order, and one may be found in the name while another is in the
    // description. With no words, all_of is true, so blank search text matches too.
    return std::all_of(words.begin(), words.end(), [&](const QString &word) {
        return option.name.contains(word, Qt::CaseInsensitive) || option.description.contains(word, Qt::CaseInsensitive);
    });
}

} // namespace mf
