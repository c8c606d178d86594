// Tokenizers: for every line of any text, in whatever state the previous line
// left, the style runs cover the line exactly (no byte left out, none twice,
// no empty run), name elements of the language, and the same line in the same
// state always gives the same runs and end state. Each line is handed over in
// a buffer of its own size, so a read past its end is caught.
#include "FuzzSupport.h"

#include "editor/Language.h"
#include "editor/MultiScheme.h"
#include "editor/StandardLanguages.h"

#include <memory>
#include <vector>

namespace {

void check(const mf::Tokenizer &tokenizer, int elementCount, const QByteArray &text, const char *name)
{
    int state = 0;
    qsizetype pos = 0;
    mf::StyleRuns runs, again;
    while (true) {
        // Lines end after LF, CR LF or a lone CR, as the editor splits them.
        qsizetype end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        if (end < text.size())
            end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
        const int length = int(end - pos);
        std::unique_ptr<char[]> line(new char[size_t(length)]);
        std::copy(text.constData() + pos, text.constData() + end, line.get());

        runs.clear();
        const int next = tokenizer.tokenizeLine(line.get(), length, state, runs);
        int covered = 0;
        for (const mf::StyleRun &run : runs.runs()) {
            MF_FUZZ_CHECK(run.length > 0, name << "gave an empty run in line" << mff::show(text.mid(pos, length)));
            MF_FUZZ_CHECK(run.element >= 0 && run.element < elementCount,
                          name << "gave element" << run.element << "in line" << mff::show(text.mid(pos, length)));
            covered += run.length;
        }
        MF_FUZZ_CHECK(covered == length, name << "covered" << covered << "of" << length << "bytes of line"
                                              << mff::show(text.mid(pos, length)) << "state" << state);

        again.clear();
        const int nextAgain = tokenizer.tokenizeLine(line.get(), length, state, again);
        MF_FUZZ_CHECK(nextAgain == next && again.runs() == runs.runs(),
                      name << "gave two results for line" << mff::show(text.mid(pos, length)));
        state = next;
        if (end >= text.size())
            break;
        pos = end;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace mf;
    static const std::unique_ptr<Language> css{createCssLanguage()};
    static const std::unique_ptr<Language> javaScript{createJavaScriptLanguage()};
    static const MultiScheme scheme(css.get(), javaScript.get());

    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const QByteArray text(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // Regions take part only when their language is enabled.
    css->setEnabled(!(flags & 1));
    javaScript->setEnabled(!(flags & 2));

    check(scheme.html(), HtmlElement::Count, text, "HTML");
    check(scheme.css(), CssElement::Count, text, "CSS");
    check(scheme.javaScript(), JsElement::Count, text, "JavaScript");
    check(scheme.composite(), MultiScheme::ElementCount, text, "composite");
    return 0;
}
