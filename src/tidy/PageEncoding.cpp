/*
 * Finds out which encoding a page declares in a <meta> tag and whether its bytes agree. ofBytes()
 * and ofFile() check all the bytes for UTF-8 and plain ASCII, but look for the declaration only in
 * the first HeadScanLimit bytes. scanHead() records the label with its line and column, and
 * mismatchWarning() compares it with what the bytes are and words the result like a tidy report
 * line.
 */
#include "tidy/PageEncoding.h"

#include <QCoreApplication>

#include "editor/TextAnalyzer.h"
#include "editor/TextFile.h"

#include <algorithm>
#include <cstring>

namespace mf {

namespace {

enum class Family { Utf8, Latin1, Other };

// The labels browsers read as UTF-8, and those they read as windows-1252
// (whose printable characters the Latin-1 view shows byte for byte).
Family familyOf(const QByteArray &label)
{
    static const char *const utf8[] = {"utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8",
                                       "x-unicode20utf8"};
    static const char *const latin1[] = {"iso-8859-1", "iso8859-1", "iso_8859-1", "iso88591", "iso_8859-1:1987",
                                         "latin1", "l1", "cp819", "ibm819", "csisolatin1", "iso-ir-100",
                                         "windows-1252", "cp1252", "x-cp1252", "us-ascii", "ascii",
                                         "ansi_x3.4-1968"};
    // The comparison is exact, which works because the labels here are lower case and charsetIn()
    // lowers what it reads.
    for (const char *name : utf8)
        if (label == name)
            return Family::Utf8;
    for (const char *name : latin1)
        if (label == name)
            return Family::Latin1;
    return Family::Other;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Only the text is lowered, so word must be given in lower case.
bool startsWithNoCase(QByteArrayView text, qsizetype at, const char *word)
{
    const qsizetype n = qsizetype(std::strlen(word));
    if (at + n > text.size())
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (lower(text[at + i]) != word[i])
            return false;
    return true;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The value after "charset" in a tag's text, or empty.
QByteArray charsetIn(QByteArrayView tag)
{
    for (qsizetype i = 0; i + 7 <= tag.size(); ++i) {
        if (!startsWithNoCase(tag, i, "charset"))
            continue;
        // Both charset="UTF-8" and content="text/html; charset=utf-8" give utf-8: an opening quote
        // is skipped if there is one, and a closing quote, a space, ';', '>' or '/' ends the
        // value. Where no '=' or no value follows, the search goes on after this place.
        qsizetype j = i + 7;
        while (j < tag.size() && isSpace(tag[j]))
            ++j;
        if (j >= tag.size() || tag[j] != '=')
            continue;
        ++j;
        while (j < tag.size() && isSpace(tag[j]))
            ++j;
        if (j < tag.size() && (tag[j] == '"' || tag[j] == '\''))
            ++j;
        QByteArray value;
        while (j < tag.size() && !isSpace(tag[j]) && tag[j] != '"' && tag[j] != '\'' && tag[j] != ';'
               && tag[j] != '>' && tag[j] != '/')
            value.append(lower(tag[j++]));
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

PageEncoding PageEncoding::ofBytes(QByteArrayView bytes)
{
    PageEncoding page;
    TextAnalyzer analyzer;
    analyzer.feed(bytes.data(), bytes.size());
    page.m_utf8 = analyzer.isUtf8();
    // ASCII bytes have the top bit clear; one byte with it set is enough to settle the matter.
    page.m_ascii = std::none_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    page.scanHead(bytes.first(std::min(bytes.size(), HeadScanLimit)));
    return page;
}

PageEncoding PageEncoding::ofFile(const QString &path)
{
    PageEncoding page;
    TextFileReader reader(path);
    QByteArray head;
    bool ascii = true;
    for (QByteArrayView chunk = reader.next(); !chunk.isEmpty(); chunk = reader.next()) {
        // A chunk may cross the limit, so only the bytes still wanted are taken. Reading goes on
        // past it, because a byte outside ASCII may come anywhere in the file.
        if (head.size() < HeadScanLimit)
            head.append(chunk.first(std::min(chunk.size(), HeadScanLimit - head.size())));
        if (ascii)
            ascii = std::none_of(chunk.begin(), chunk.end(), [](char c) { return (c & 0x80) != 0; });
    }
    page.m_utf8 = reader.info().utf8;
    page.m_ascii = ascii;
    page.scanHead(head);
    return page;
}

void PageEncoding::scanHead(QByteArrayView head)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < head.size(); ++i) {
        const char c = head[i];
        // A line ends at "\n", at "\r\n" or at a lone "\r". In "\r\n" the "\r" is passed over and
        // the "\n" counts, so the pair makes one line.
        if (c == '\n' || (c == '\r' && (i + 1 >= head.size() || head[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
            continue;
        }
        if (c != '<')
            continue;
        if (startsWithNoCase(head, i, "<!--")) {
            // A <meta> in a comment declares nothing.
            const qsizetype end = QByteArrayView(head).indexOf("-->", i + 4);
            // An unclosed comment runs to the end of the scanned bytes, so nothing after it can
            // declare an encoding.
            const qsizetype stop = end < 0 ? head.size() : end + 3;
            // The line breaks inside the comment still count, or the position of a later <meta>
            // would be too low.
            for (qsizetype k = i; k < stop; ++k) {
                if (head[k] == '\n' || (head[k] == '\r' && (k + 1 >= head.size() || head[k + 1] != '\n'))) {
                    ++line;
                    lineStart = k + 1;
                }
            }
            // The loop's own ++i then lands on the first byte after the comment.
            i = stop - 1;
            continue;
        }
        if (startsWithNoCase(head, i, "<body"))
            return;
        // The character after "<meta" must end the tag's name, so that a longer name such as
        // <metadata> is not taken for it.
        if (!startsWithNoCase(head, i, "<meta") || i + 5 >= head.size()
            || !(isSpace(head[i + 5]) || head[i + 5] == '/'))
            continue;
        qsizetype end = head.indexOf('>', i);
        // A tag cut off by the scan limit is searched as far as it goes.
        if (end < 0)
            end = head.size();
        const QByteArray charset = charsetIn(head.sliced(i, end - i));
        if (!charset.isEmpty()) {
            m_declared = charset;
            m_line = line;
            // Columns count bytes from 1: a tag after two spaces at the start of a line is at
            // column 3.
            m_column = int(i - lineStart) + 1;
            return;
        }
    }
}

QString PageEncoding::mismatchWarning() const
{
    // Pure ASCII bytes give the same characters as UTF-8 and as Latin-1, so the choice between the
    // two makes no difference.
    if (m_declared.isEmpty() || m_ascii)
        return {};
    // The declared family is set against the bytes. A page declared iso-8859-1 whose bytes are
    // valid UTF-8 gets the first text, one declared utf-8 with invalid bytes the second, and one
    // with a label from neither table and bytes that are not UTF-8 the third. Where declaration
    // and bytes agree there is no warning.
    const Family family = familyOf(m_declared);
    QString how;
    if (m_utf8 && family != Family::Utf8)
        how = QCoreApplication::translate("mf::PageEncoding", "but is UTF-8; it was read and written as UTF-8");
    else if (!m_utf8 && family == Family::Utf8)
        how = QCoreApplication::translate("mf::PageEncoding", "but is not valid UTF-8; it was read and written as Latin-1, one character per byte");
    else if (!m_utf8 && family == Family::Other)
        how = QStringLiteral("which is not edited here; it was read and written as Latin-1, one character per "
                             "byte");
    else
        return {};
    // The "line L column C" start lets messageLineNumber() read this line like one of tidy's. The
    // label comes from the page and may contain '%', so it and the explanation are filled in by
    // one arg() call, which does not search the inserted text for place markers.
    return QStringLiteral("line %1 column %2 - Warning: the page declares the encoding \"%3\" %4, its characters "
                          "unchanged")
        .arg(m_line)
        .arg(m_column)
        .arg(QString::fromLatin1(m_declared), how);
}

} // namespace mf
