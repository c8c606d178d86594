#pragma once
#include <QString>
#include <QStringList>

namespace mf {

// The kinds of value a tidy option takes, as `tidy -xml-config` names them
// ("Boolean", "Enum", "Tag Names"...). tidy 5.6 calls its no/yes/auto options
// "Enum"; they are AutoBool here, as other versions name them.
enum class TidyOptionType { Boolean, AutoBool, Integer, Enum, Encoding, String, TagList, AttributeList, Unknown };

// The control the settings editor gives an option.
enum class TidyControlKind {
    CheckBox, // Boolean
    Choice,   // a fixed set of values: AutoBool, Enum, Encoding
    Number,   // Integer
    Text,     // String, and any type this program does not know
    List,     // tag and attribute lists: items separated by commas
};

// One option as the installed tidy describes it.
struct TidyOption
{
    QString name;
    QString optionClass;  // tidy's group, e.g. "TidyPrettyPrint"
    QString typeName;     // as tidy names the type
    TidyOptionType type = TidyOptionType::Unknown;
    QString defaultValue; // as tidy shows it ("0 (Tidy Classic)")
    QStringList choices;  // the values of a Boolean, AutoBool, Enum or Encoding, as tidy shows them
    QString example;      // tidy's example text ("0, 1, 2, ...")
    QString description;  // plain text; paragraphs separated by line breaks
    QStringList seeAlso;

    TidyControlKind controlKind() const;
    bool isList() const { return type == TidyOptionType::TagList || type == TidyOptionType::AttributeList; }

    // A value in the one spelling tidy means by it, so that two texts can be
    // compared: "y", "true" and "1" are "yes" for a Boolean, "1" and
    // "1 (Priority 1 Checks)" are "1" for an Enum, list items are joined with
    // ", ". A text tidy would not take comes back trimmed, as it is.
    QString canonical(const QString &text) const;
    bool sameValue(const QString &a, const QString &b) const { return canonical(a) == canonical(b); }

    // What a choice is written as: "1" for "1 (Priority 1 Checks)", else itself.
    static QString choiceValue(const QString &choice);
    // The type tidy's name and the option's choices stand for.
    static TidyOptionType typeFor(const QString &typeName, const QStringList &choices);
    // The items of a list value (separated by commas or blanks).
    static QStringList listItems(const QString &text);
};

} // namespace mf
