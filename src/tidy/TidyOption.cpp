/*
 * Turns the texts that describe a tidy option and its values into types, controls and comparable
 * spellings. typeFor sets the type from tidy's wording, and controlKind and canonical then branch
 * on that type. canonical leans on truthOf, choiceValue and listItems, and it does not validate: a
 * text that fits no rule comes back as text, not as an error.
 */
#include "tidy/TidyOption.h"

#include <QRegularExpression>

namespace mf {

namespace {

// Without withAuto, "Auto" is an unknown word and keeps its capital; with it, the result is
// "auto".
QString truthOf(const QString &text, bool withAuto)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("yes") || t == QLatin1String("y") || t == QLatin1String("true") || t == QLatin1String("t")
        || t == QLatin1String("1"))
        return QStringLiteral("yes");
    if (t == QLatin1String("no") || t == QLatin1String("n") || t == QLatin1String("false") || t == QLatin1String("f")
        || t == QLatin1String("0"))
        return QStringLiteral("no");
    if (withAuto && t == QLatin1String("auto"))
        return QStringLiteral("auto");
    return text.trimmed();
}

} // namespace

TidyControlKind TidyOption::controlKind() const
{
    switch (type) {
    case TidyOptionType::Boolean: return TidyControlKind::CheckBox;
    case TidyOptionType::AutoBool:
    case TidyOptionType::Enum:
    // With no choices known there would be nothing to pick from, so the option gets a free text
    // field.
    case TidyOptionType::Encoding: return choices.isEmpty() ? TidyControlKind::Text : TidyControlKind::Choice;
    case TidyOptionType::Integer: return TidyControlKind::Number;
    case TidyOptionType::TagList:
    case TidyOptionType::AttributeList: return TidyControlKind::List;
    case TidyOptionType::String:
    case TidyOptionType::Unknown: return TidyControlKind::Text;
    }
    return TidyControlKind::Text;
}

QString TidyOption::choiceValue(const QString &choice)
{
    // For "0 (Tidy Classic)" the blank is at index 1, so "0" is left. A text without the closing
    // parenthesis is kept whole, and so is one that starts with " (", which would otherwise become
    // empty.
    const qsizetype paren = choice.indexOf(QLatin1String(" ("));
    return (paren > 0 && choice.endsWith(QLatin1Char(')')) ? choice.left(paren) : choice).trimmed();
}

TidyOptionType TidyOption::typeFor(const QString &typeName, const QStringList &choices)
{
    const QString t = typeName.simplified().toLower();
    if (t == QLatin1String("boolean"))
        return TidyOptionType::Boolean;
    if (t == QLatin1String("autobool"))
        return TidyOptionType::AutoBool;
    if (t == QLatin1String("enum")) {
        // Sorting makes the order of the choices irrelevant: "no, yes, auto" becomes auto, no, yes
        // and matches. One more or one fewer choice leaves the option an Enum, as does an empty
        // list.
        QStringList lower;
        for (const QString &c : choices)
            lower << c.trimmed().toLower();
        lower.sort();
        return lower == QStringList{QStringLiteral("auto"), QStringLiteral("no"), QStringLiteral("yes")}
                   ? TidyOptionType::AutoBool
                   : TidyOptionType::Enum;
    }
    if (t == QLatin1String("integer"))
        return TidyOptionType::Integer;
    if (t == QLatin1String("encoding"))
        return TidyOptionType::Encoding;
    if (t == QLatin1String("string"))
        return TidyOptionType::String;
    if (t == QLatin1String("tag names") || t == QLatin1String("tag list"))
        return TidyOptionType::TagList;
    if (t == QLatin1String("attributes names") || t == QLatin1String("attribute names")
        || t == QLatin1String("attribute list"))
        return TidyOptionType::AttributeList;
    return TidyOptionType::Unknown;
}

QStringList TidyOption::listItems(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    // Skipping empty parts means "a, ,b" gives two items and an empty text gives none.
    return text.split(separators, Qt::SkipEmptyParts);
}

QString TidyOption::canonical(const QString &text) const
{
    switch (type) {
    case TidyOptionType::Boolean: return truthOf(text, false);
    case TidyOptionType::AutoBool: return truthOf(text, true);
    case TidyOptionType::Enum:
    case TidyOptionType::Encoding: {
        const QString t = text.trimmed();
        // Both the short and the full form match, and the result takes the spelling of the choice,
        // not of the text.
        for (const QString &choice : choices)
            if (choiceValue(choice).compare(t, Qt::CaseInsensitive) == 0
                || choice.compare(t, Qt::CaseInsensitive) == 0)
                return choiceValue(choice);
        return t;
    }
    case TidyOptionType::Integer: {
        // tidy reads the digits a value starts with ("72x" is 72).
        const QString t = text.trimmed();
        qsizetype digits = 0;
        while (digits < t.size() && t[digits].isDigit())
            ++digits;
        // A text such as "-1" starts with no digit and is returned unchanged.
        if (digits == 0)
            return t;
        const QString number = t.left(digits);
        bool ok = false;
        // Going through a number drops leading zeros, so "007" equals "7". Digits too large for
        // the type stay as text.
        const qulonglong n = number.toULongLong(&ok);
        return ok ? QString::number(n) : number;
    }
    case TidyOptionType::TagList:
    // Only the separators are evened out: "a b" equals "a,b", but the order and letter case of the
    // items still count.
    case TidyOptionType::AttributeList: return listItems(text).join(QStringLiteral(", "));
    case TidyOptionType::String:
    case TidyOptionType::Unknown: {
        // tidy takes a quoted string without its quotes.
        const QString t = text.trimmed();
        // The length test keeps a lone quote from serving as both the opening and the closing one.
        // Blanks inside the quotes survive, since trimming came first.
        if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
            return t.mid(1, t.size() - 2);
        return t;
    }
    }
    return text.trimmed();
}

} // namespace mf
