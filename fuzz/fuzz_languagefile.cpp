// Language colour files: whatever the file held before, loading what was saved
// gives the same language, and every element finds its section.
#include "FuzzSupport.h"

#include "common/Error.h"
#include "editor/Language.h"
#include "editor/StandardLanguages.h"
#include "settings/LanguageFile.h"

#include <QFile>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace mf;
    mff::Input in(data, size);
    const int which = in.byte() % 3;
    auto create = [which] {
        return std::unique_ptr<Language>(which == 0 ? createHtmlLanguage()
                                                    : which == 1 ? createCssLanguage() : createJavaScriptLanguage());
    };
    const QByteArray before = in.bytes(255);

    std::unique_ptr<Language> saved = create();
    for (int i = 0; i < saved->elementCount() && !in.atEnd(); ++i) {
        saved->setForeground(i, Colour(in.u32()));
        saved->setBackground(i, Colour(in.u32()));
        saved->setStyle(i, in.byte());
    }

    const QString path = mff::workDir().filePath(QStringLiteral("fuzz.lng"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(before) != before.size())
            std::abort();
    }
    try {
        SaveHighlighterSettings(*saved, path);
    } catch (const Error &) {
        // A file the program can't write to: nothing to read back. (Here the
        // file and its folder are writable, so this is a refusal of its content.)
        MF_FUZZ_CHECK(false, "saving over" << mff::show(before) << "failed");
    }

    // Loaded into a language with other settings, so nothing passes unread.
    std::unique_ptr<Language> loaded = create();
    for (int i = 0; i < loaded->elementCount(); ++i) {
        loaded->setForeground(i, Colour(0x00123456));
        loaded->setBackground(i, Colour(0x00654321));
        loaded->setStyle(i, saved->element(i).style ^ FontStyleMask);
    }
    const bool complete = LoadHighlighterSettings(*loaded, path);
    MF_FUZZ_CHECK(complete, "an element found no section after saving over" << mff::show(before));
    for (int i = 0; i < saved->elementCount(); ++i)
        MF_FUZZ_CHECK(loaded->element(i) == saved->element(i),
                      "element" << saved->element(i).name << "saved" << saved->element(i).foreground.value()
                                << saved->element(i).background.value() << saved->element(i).style << "loaded"
                                << loaded->element(i).foreground.value() << loaded->element(i).background.value()
                                << loaded->element(i).style << "file before" << mff::show(before));
    return 0;
}
