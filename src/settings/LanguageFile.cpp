/*
 * Moves a language's element colours and styles between memory and an INI file. Loading looks up
 * each element's section by name and passes the text through parseProfileInteger, so a setter runs
 * just for values that parse. Saving makes its writes inside ProfileFile::update, which replaces
 * the file at most once.
 */
#include "settings/LanguageFile.h"

#include "editor/Language.h"
#include "settings/ProfileFile.h"

namespace mf {

// Leaves *value untouched on failure, so a caller may preset a default.
bool parseProfileInteger(const QString &text, qint32 *value)
{
    bool ok = false;
    if (text.size() > 2 && text.at(0) == QLatin1Char('0') && (text.at(1) == QLatin1Char('x') || text.at(1) == QLatin1Char('X'))) {
        const QStringView digits = QStringView(text).mid(2);
        // Eight digits fill the 32 bits; a sign after the prefix is refused here because toUInt
        // would accept "+".
        if (digits.size() > 8 || digits.at(0) == QLatin1Char('+') || digits.at(0) == QLatin1Char('-'))
            return false;
        const uint v = digits.toUInt(&ok, 16);
        if (ok)
            *value = qint32(v);
        return ok;
    }
    // toInt tolerates surrounding whitespace, so " 5" has to be refused here; the empty test comes
    // first because at(0) needs a character.
    if (text.isEmpty() || text.at(0).isSpace() || text.back().isSpace())
        return false;
    const int v = text.toInt(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

bool LoadHighlighterSettings(Language &language, const QString &path)
{
    const ProfileFile file(path);
    bool all = true;
    for (int i = 0; i < language.elementCount(); ++i) {
        const QString section = language.element(i).name;
        const QStringList keys = file.sectionKeys(section);
        // A section without keys counts as missing; the remaining elements are still loaded.
        if (keys.isEmpty()) {
            all = false;
            continue;
        }
        auto has = [&](const char *key) { return keys.contains(QLatin1String(key), Qt::CaseInsensitive); };
        qint32 v = 0;
        if (has("Background") && parseProfileInteger(file.readString(section, QStringLiteral("Background")), &v))
            language.setBackground(i, Colour::fromInt(v));
        if (has("Foreground") && parseProfileInteger(file.readString(section, QStringLiteral("Foreground")), &v))
            language.setForeground(i, Colour::fromInt(v));
        // Only the low four bits are kept: 0x1F gives 15.
        if (has("Style") && parseProfileInteger(file.readString(section, QStringLiteral("Style")), &v))
            language.setStyle(i, v & 0xF);
    }
    return all;
}

bool SaveHighlighterSettings(const Language &language, const QString &path)
{
    ProfileFile file(path);
    // One write: a failure leaves the old colours, not some old and some new.
    file.update([&] {
        for (const LanguageElement &element : language.elements()) {
            file.writeString(element.name, QStringLiteral("Background"), QString::number(element.background.toInt()));
            file.writeString(element.name, QStringLiteral("Foreground"), QString::number(element.foreground.toInt()));
            file.writeString(element.name, QStringLiteral("Style"), QString::number(element.style & 0xF));
        }
    });
    return true;
}

} // namespace mf
