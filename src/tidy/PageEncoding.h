#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mf {

// The encoding a page is in, as the editor sees it, and the one its <meta>
// declares. A page whose bytes are valid UTF-8 is UTF-8; any other page is
// Latin-1, one character per byte. tidy reads and writes each page in that
// encoding, so every character comes back as itself or as an entity.
class PageEncoding
{
public:
    // Reads the whole file (throws mf::Error naming it and the reason).
    static PageEncoding ofFile(const QString &path);
    static PageEncoding ofBytes(QByteArrayView bytes);

    bool isUtf8() const { return m_utf8; }
    // No byte above 0x7F: the same text in every encoding the web uses.
    bool isAscii() const { return m_ascii; }
    // The charset a <meta> names, in lower case; empty when none does.
    const QByteArray &declared() const { return m_declared; }
    int declaredLine() const { return m_line; }
    int declaredColumn() const { return m_column; }

    // tidy's name of the encoding it must read and write the page in.
    QString tidyName() const { return m_utf8 ? QStringLiteral("utf8") : QStringLiteral("latin1"); }

    // A report line in tidy's own form ("line L column C - Warning: ...") when
    // the declared charset is not the encoding the page is in; else empty.
    QString mismatchWarning() const;

    // How far into a page a <meta> charset is looked for.
    static constexpr qsizetype HeadScanLimit = 256 * 1024;

private:
    void scanHead(QByteArrayView head);

    bool m_utf8 = true;
    bool m_ascii = true;
    QByteArray m_declared;
    int m_line = 0;
    int m_column = 0;
};

} // namespace mf
