// A page's encoding: UTF-8 exactly when the editor's own analysis says so; a
// declared charset is a lower-case label without blanks or quotes, at a line
// and column inside the page; an all-ASCII page never gets a mismatch warning.
#include "FuzzSupport.h"

#include "editor/TextAnalyzer.h"
#include "tidy/PageEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const mf::PageEncoding page = mf::PageEncoding::ofBytes(bytes);
    mf::TextAnalyzer analyzer;
    analyzer.feed(bytes.constData(), bytes.size());
    MF_FUZZ_CHECK(page.isUtf8() == analyzer.isUtf8(), "UTF-8 verdict differs from the editor's");
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && (c & 0x80) == 0;
    MF_FUZZ_CHECK(page.isAscii() == ascii, "ASCII verdict wrong");
    if (ascii)
        MF_FUZZ_CHECK(page.mismatchWarning().isEmpty(), "warning for an ASCII page" << page.mismatchWarning());
    const QByteArray &label = page.declared();
    if (label.isEmpty()) {
        MF_FUZZ_CHECK(page.declaredLine() == 0 && page.mismatchWarning().isEmpty(), "place without a label");
        return 0;
    }
    for (const char c : label)
        MF_FUZZ_CHECK(!(c >= 'A' && c <= 'Z') && c != ' ' && c != '"' && c != '\'' && c != '>' && c != ';',
                      "label" << label);
    const qint64 breaks = analyzer.crCount() + analyzer.lfCount() + analyzer.crlfCount();
    MF_FUZZ_CHECK(page.declaredLine() >= 1 && page.declaredLine() <= breaks + 1, "line" << page.declaredLine());
    MF_FUZZ_CHECK(page.declaredColumn() >= 1 && page.declaredColumn() <= bytes.size(), "column" << page.declaredColumn());
    const QString warning = page.mismatchWarning();
    if (!warning.isEmpty())
        MF_FUZZ_CHECK(warning.startsWith(QStringLiteral("line %1 column %2 - Warning: ")
                                             .arg(page.declaredLine())
                                             .arg(page.declaredColumn())),
                      warning);
    return 0;
}
