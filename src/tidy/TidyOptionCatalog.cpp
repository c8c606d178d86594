/*
 * Builds the option list from tidy's XML in one forward pass. parse walks the children of the
 * root, and readOption fills one option with the help of descriptionText and choicesOf. They share
 * a single reader, so each step that consumes an element must leave the reader on that element's
 * end, or the loops above it lose their place. A malformed document or one without a named option
 * throws, so a catalog that parse returns holds at least one option.
 */
#include "tidy/TidyOptionCatalog.h"

#include "common/Error.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace mf {

namespace {

// The text of the element the reader is on, markup dropped and <br/> a line
// break; the reader ends on the element's end.
QString descriptionText(QXmlStreamReader &xml)
{
    QString text;
    // Starts at 1 for the element the reader is already in, so the loop ends on that element's own
    // end tag. On broken XML atEnd stops it and the partial text is returned; parse finds the
    // error later.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            // Only the start adds a break, so "a<br/>b" gives one break although the reader
            // reports a start and an end for br.
            if (xml.name() == QLatin1String("br") || xml.name() == QLatin1String("p"))
                text += QLatin1Char('\n');
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters:
            // Line breaks in the text are blanks; only the markup breaks lines.
            text += xml.text().toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
            break;
        default: break;
        }
    }
    return text;
}

// Only these four types take their example as a list of values. For the others, such as an integer
// with "0, 1, 2, ...", it is merely an illustration and gives no choices.
QStringList choicesOf(const QString &example, TidyOptionType kindByName, const QString &typeName)
{
    QStringList out;
    const QString t = typeName.simplified().toLower();
    if (t != QLatin1String("boolean") && t != QLatin1String("autobool") && t != QLatin1String("enum")
        && t != QLatin1String("encoding"))
        return out;
    for (const QString &part : example.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString choice = part.simplified();
        if (!choice.isEmpty() && choice != QLatin1String("..."))
            out << choice;
    }
    // The usual words stand in when the example names none. An Enum without an example stays
    // without choices, and controlKind then gives it a text field.
    if (out.isEmpty() && kindByName == TidyOptionType::Boolean)
        out = QStringList{QStringLiteral("no"), QStringLiteral("yes")};
    if (out.isEmpty() && kindByName == TidyOptionType::AutoBool)
        out = QStringList{QStringLiteral("no"), QStringLiteral("yes"), QStringLiteral("auto")};
    return out;
}

TidyOption readOption(QXmlStreamReader &xml)
{
    TidyOption option;
    option.optionClass = xml.attributes().value(QLatin1String("class")).toString();
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("name"))
            option.name = xml.readElementText().trimmed();
        else if (name == QLatin1String("type"))
            option.typeName = xml.readElementText().simplified();
        else if (name == QLatin1String("default"))
            option.defaultValue = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (name == QLatin1String("example"))
            option.example = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        else if (name == QLatin1String("description"))
            option.description = TidyOptionCatalog::plainText(descriptionText(xml));
        else if (name == QLatin1String("seealso"))
            option.seeAlso << xml.readElementText().trimmed();
        else
            xml.skipCurrentElement();
    }
    // The type is worked out twice because each result needs the other. The name alone gives
    // choicesOf its fallback, then the choices can turn "enum" with "no, yes, auto" into AutoBool.
    // Doing this after the loop makes the order of the child elements irrelevant.
    const TidyOptionType byName = TidyOption::typeFor(option.typeName, {});
    option.choices = choicesOf(option.example, byName, option.typeName);
    option.type = TidyOption::typeFor(option.typeName, option.choices);
    return option;
}

} // namespace

// Runs of blanks shrink to one and empty lines go, so "a  b", an empty line and " c" become "a b"
// and "c" with a single break between them.
QString TidyOptionCatalog::plainText(const QString &markup)
{
    QStringList paragraphs;
    for (const QString &line : markup.split(QLatin1Char('\n'))) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            paragraphs << simple;
    }
    return paragraphs.join(QLatin1Char('\n'));
}

TidyOptionCatalog TidyOptionCatalog::parse(const QByteArray &bytes)
{
    TidyOptionCatalog catalog;
    QXmlStreamReader xml(bytes);
    if (xml.readNextStartElement()) {
        catalog.m_version = xml.attributes().value(QLatin1String("version")).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("option")) {
                // Passes over the whole subtree, so an option nested in an unknown element is not
                // picked up.
                xml.skipCurrentElement();
                continue;
            }
            TidyOption option = readOption(xml);
            if (!option.name.isEmpty())
                catalog.m_options.push_back(std::move(option));
        }
    }
    // The reader's loops simply end on an error, so it has to be asked for here. This comes before
    // the empty check so that broken XML is reported with its reason and line, and options read
    // before the error are not returned.
    if (xml.hasError())
        throw Error(QCoreApplication::translate("mf::TidyOptionCatalog", "tidy's list of its options could not be read: %1 (line %2)")
                        .arg(xml.errorString())
                        .arg(xml.lineNumber()));
    if (catalog.m_options.empty())
        throw Error(QCoreApplication::translate("mf::TidyOptionCatalog", "tidy's list of its options names no option"));
    return catalog;
}

const TidyOption *TidyOptionCatalog::find(const QString &name) const
{
    // The first match wins if a name occurs twice. The pointer refers to an element of this
    // catalog, so it must not outlive the catalog.
    for (const TidyOption &option : m_options)
        if (option.name.compare(name, Qt::CaseInsensitive) == 0)
            return &option;
    return nullptr;
}

QStringList TidyOptionCatalog::classes() const
{
    QStringList out;
    // Classes keep the order in which they first appear; options without one contribute a single
    // empty entry.
    for (const TidyOption &option : m_options)
        if (!out.contains(option.optionClass))
            out << option.optionClass;
    return out;
}

} // namespace mf
