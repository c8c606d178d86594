/*
 * Looks through a part of a page for the first thing that keeps it from being tidied alone. The
 * opening item is checked against tags that matter only there, then the tags outside comments
 * against those that matter anywhere.
 */
#include "tidy/BodyFragment.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cctype>
#include <initializer_list>

namespace mf {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The lower-case name of the tag (or "!doctype") that starts at `at` ('<'), or empty.
QByteArray tagAt(QByteArrayView text, qsizetype at)
{
    // A closing tag yields the same name as its opening one, so "</body>" gives "body".
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == '/')
        ++i;
    const qsizetype start = i;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || (i == start && text[i] == '!')))
        ++i;
    // The name must end at a blank, ">", "/" or the end of the text: "<style-x>" gives nothing
    // rather than "style".
    if (i == start || (i < text.size() && !isBlank(text[i]) && text[i] != '>' && text[i] != '/'))
        return {};
    return text.sliced(start, i - start).toByteArray().toLower();
}

bool oneOf(const QByteArray &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == n)
            return true;
    return false;
}

} // namespace

QString BodyFragment::lostPart(QByteArrayView part)
{
    const auto tag = [](const QByteArray &name) {
        return QStringLiteral("<%1>").arg(QString::fromLatin1(name == "!doctype" ? QByteArray("!DOCTYPE") : name));
    };
    qsizetype first = 0;
    while (first < part.size() && isBlank(part[first]))
        ++first;
    if (part.sliced(first).startsWith("<!--"))
        return QCoreApplication::translate("mf::BodyFragment", "the comment it starts with");
    // Only the first non-blank item counts here: "<script>" at the start is reported, "x<script>"
    // is not.
    if (first < part.size() && part[first] == '<') {
        const QByteArray name = tagAt(part, first);
        if (oneOf(name, {"script", "noscript", "meta", "link", "title"}))
            return tag(name);
    }
    for (qsizetype i = part.indexOf('<'); i >= 0; i = part.indexOf('<', i + 1)) {
        if (part.sliced(i).startsWith("<!--")) {
            // A comment's text holds no tags.
            const qsizetype end = part.indexOf("-->", i + 4);
            // An unclosed comment takes in the rest of the part.
            if (end < 0)
                break;
            // Lands on the comment's ">", so the next search starts just after it.
            i = end + 2;
            continue;
        }
        const QByteArray name = tagAt(part, i);
        if (oneOf(name, {"style", "base", "html", "head", "body", "!doctype"}))
            return tag(name);
    }
    return {};
}

} // namespace mf
