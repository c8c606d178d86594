// Documents: TextFile writes bytes with one line-break style and reads them
// back unchanged but for the breaks; TextAnalyzer gives the same answer however
// the bytes are cut into chunks, and that answer agrees with a plain reference.
#include "FuzzSupport.h"

#include "common/Error.h"
#include "editor/TextAnalyzer.h"
#include "editor/TextFile.h"

namespace {

using mf::LineBreak;

// Strict UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool referenceUtf8(const QByteArray &b)
{
    qsizetype i = 0;
    while (i < b.size()) {
        const uchar c = uchar(b[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= b.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const uchar d = uchar(b[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (d & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

struct Breaks
{
    qint64 cr = 0, lf = 0, crlf = 0;
};

Breaks referenceBreaks(const QByteArray &b)
{
    Breaks n;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n')
            ++n.crlf, ++i;
        else if (b[i] == '\r')
            ++n.cr;
        else if (b[i] == '\n')
            ++n.lf;
    }
    return n;
}

QByteArray referenceConvert(const QByteArray &b, LineBreak style)
{
    const QByteArray with = style == LineBreak::CR ? "\r" : style == LineBreak::LF ? "\n" : "\r\n";
    QByteArray out;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n')
            out += with, ++i;
        else if (b[i] == '\r' || b[i] == '\n')
            out += with;
        else
            out += b[i];
    }
    return out;
}

// The analyzer's answer with the bytes fed in chunks whose sizes come from cuts.
mf::TextAnalyzer analyze(const QByteArray &b, const QByteArray &cuts)
{
    mf::TextAnalyzer a;
    qsizetype pos = 0;
    for (qsizetype k = 0; pos < b.size(); ++k) {
        const qsizetype n = k < cuts.size() ? qMin<qsizetype>(uchar(cuts[k]) % 8 + 1, b.size() - pos) : b.size() - pos;
        // Each chunk in a buffer of its own size, so a read past it is caught.
        std::unique_ptr<char[]> chunk(new char[size_t(n)]);
        std::copy(b.constData() + pos, b.constData() + pos + n, chunk.get());
        a.feed(chunk.get(), n);
        pos += n;
    }
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    mff::Input in(data, size);
    const LineBreak style = LineBreak(in.byte() % 3);
    const QByteArray cuts = in.bytes(64);
    const QByteArray text = in.rest();

    // The analyzer against the reference, whole and in chunks.
    const Breaks breaks = referenceBreaks(text);
    for (const mf::TextAnalyzer &a : {analyze(text, {}), analyze(text, cuts)}) {
        MF_FUZZ_CHECK(a.isUtf8() == referenceUtf8(text), "UTF-8 verdict" << a.isUtf8() << "for" << mff::show(text));
        MF_FUZZ_CHECK(a.crCount() == breaks.cr && a.lfCount() == breaks.lf && a.crlfCount() == breaks.crlf,
                      "break counts" << a.crCount() << a.lfCount() << a.crlfCount() << "for" << mff::show(text));
        const LineBreak expected = breaks.cr && !breaks.lf && !breaks.crlf   ? LineBreak::CR
                                   : breaks.lf && !breaks.cr && !breaks.crlf ? LineBreak::LF
                                                                             : LineBreak::CRLF;
        MF_FUZZ_CHECK(a.lineBreak() == expected, "line-break style" << int(a.lineBreak()) << "for" << mff::show(text));
    }

    // Conversion: against the reference, and only when needed.
    const QByteArray converted = referenceConvert(text, style);
    QByteArray out;
    mf::TextFile::convertLineBreaks(text.constData(), text.size(), style, out);
    MF_FUZZ_CHECK(out == converted, "converted" << mff::show(text) << "to" << mff::show(out));
    MF_FUZZ_CHECK(mf::TextFile::hasOnlyLineBreak(text.constData(), text.size(), style) == (converted == text),
                  "hasOnlyLineBreak is wrong for" << mff::show(text));

    // Write, then read back in chunks.
    const QString path = mff::workDir().filePath(QStringLiteral("fuzz.htm"));
    mf::TextFile::write(path, text.constData(), text.size(), style);
    QByteArray back;
    mf::TextAnalyzer a;
    const mf::TextFileInfo info = mf::TextFile::read(path, [&](const char *p, qsizetype n) {
        back.append(p, n);
        a.feed(p, n);
    });
    MF_FUZZ_CHECK(back == converted, "wrote" << mff::show(converted) << "read" << mff::show(back));
    MF_FUZZ_CHECK(info.size == converted.size(), "read reported" << info.size << "bytes for" << converted.size());
    MF_FUZZ_CHECK(info.utf8 == referenceUtf8(converted), "read's UTF-8 verdict is wrong for" << mff::show(converted));
    if (breaks.cr + breaks.lf + breaks.crlf > 0)
        MF_FUZZ_CHECK(info.lineBreak == style && a.lineBreak() == style,
                      "wrote style" << int(style) << "read" << int(info.lineBreak) << "for" << mff::show(converted));
    return 0;
}
