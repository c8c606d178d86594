#pragma once
// What the search targets share: texts, search texts and replacements built
// from small sets of pieces that make matches likely (letters of both cases,
// characters of two, three and four bytes, the three line breaks, word and
// non-word characters), and the text split into characters.
#include "FuzzSupport.h"

#include <QStringList>
#include <vector>

namespace mff {

struct SearchCase
{
    bool matchCase = false;
    bool wholeWords = false;
    bool utf8 = true;
    QByteArray text;
    QString search;
    QString replace;
    quint8 caretPick = 0;
};

inline QString pieces(Input &in, const QStringList &set, int max)
{
    QString out;
    const int n = in.byte() % (max + 1);
    for (int i = 0; i < n; ++i)
        out += set.at(in.byte() % set.size());
    return out;
}

inline SearchCase searchCase(Input &in, const QStringList &searchPieces, const QStringList &replacePieces)
{
    static const QStringList textPieces = {
        QStringLiteral("a"),  QStringLiteral("A"),  QStringLiteral("b"),  QStringLiteral("B"),    QStringLiteral("k"),
        QStringLiteral(" "),  QStringLiteral("_"),  QStringLiteral("."),  QStringLiteral("1"),    QStringLiteral("-"),
        QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("ab"), QStringLiteral("aab"),
        QStringLiteral("é"),  QStringLiteral("É"),  QStringLiteral("ß"),  QStringLiteral("ÿ"),    QStringLiteral("€"),
        QStringLiteral("😀"), QStringLiteral("$"),  QStringLiteral("\\"), QStringLiteral("\t")};
    SearchCase c;
    const quint8 flags = in.byte();
    c.matchCase = flags & 1;
    c.wholeWords = flags & 2;
    c.utf8 = !(flags & 4);
    c.caretPick = in.byte();
    c.search = pieces(in, searchPieces, 6);
    c.replace = pieces(in, replacePieces, 3);
    const QString text = pieces(in, textPieces, 60);
    // A Latin-1 document holds no character past U+00FF.
    c.text = c.utf8 ? text.toUtf8() : text.toLatin1();
    if (!c.utf8)
        c.text.replace('?', "");
    return c;
}

// The text's characters: byte offset of each, and one past the last.
struct Chars
{
    std::vector<qint64> offset;
    std::vector<char32_t> code;
};

inline Chars splitChars(const QByteArray &text, bool utf8)
{
    Chars c;
    if (!utf8) {
        for (qsizetype i = 0; i < text.size(); ++i)
            c.offset.push_back(i), c.code.push_back(uchar(text[i]));
    } else {
        const QString s = QString::fromUtf8(text);
        qint64 at = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            char32_t cp = s[i].unicode();
            if (s[i].isHighSurrogate() && i + 1 < s.size())
                cp = QChar::surrogateToUcs4(s[i], s[i + 1]), ++i;
            c.offset.push_back(at), c.code.push_back(cp);
            at += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        }
    }
    c.offset.push_back(text.size());
    return c;
}

// Lines as the editor splits them: [start, end) the text, breaks excluded.
inline std::vector<std::pair<qint64, qint64>> splitLines(const QByteArray &text)
{
    std::vector<std::pair<qint64, qint64>> lines;
    qint64 start = 0;
    for (qint64 i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(start, i);
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    lines.emplace_back(start, text.size());
    return lines;
}

} // namespace mff
