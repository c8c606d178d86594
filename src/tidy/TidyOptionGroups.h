#pragma once
#include "tidy/TidyOptionCatalog.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace mf {

// How the settings editor arranges tidy's options: first "Common", the
// switches users ask for most (custom tags, the accessibility check, indent,
// wrap, the output type), then one group per tidy class in tidy's order,
// each option in one group only, by name.
class TidyOptionGroups
{
public:
    struct Group
    {
        QString id;    // "common", or tidy's class name
        QString title; // for people: "Common", "Pretty print"
        QStringList options;
    };

    // The Common options, those the installed tidy has of them.
    static const QStringList CommonOptions;

    explicit TidyOptionGroups(const TidyOptionCatalog &catalog);
    const std::vector<Group> &groups() const { return m_groups; }

    // A class name for people: the known ones by name, any other one from its
    // parts ("TidyFutureThings" is "Future things").
    static QString classTitle(const QString &optionClass);
    // True when every word of the search text is in the option's name or
    // description (letter case ignored); an empty text matches everything.
    static bool matches(const TidyOption &option, const QString &search);

private:
    std::vector<Group> m_groups;
};

} // namespace mf
