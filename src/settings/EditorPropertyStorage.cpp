/*
 * Writes the editor properties as text to the sections of an ini storage and reads them back.
 * Plain values are keys in the form's section, while the gutter, fonts, switches, bookmark options
 * and key bindings have sections of their own. Saving goes through Writer and restoring through
 * Reader, with a separate Reader for each object, so that a bad value does not stop the reading of
 * other objects. A missing section or plain value keeps what the caller passed in, so the
 * properties should hold their defaults before restore. Selected numbers also pass a RangeKeeper,
 * whose notes restore returns.
 */
#include "settings/EditorPropertyStorage.h"

#include "settings/EditorOptionsRules.h"
#include "settings/IniFileStorage.h"
#include "settings/StorageValues.h"

#include <QtMath>
#include <algorithm>

namespace mf {

namespace {

namespace SV = StorageValues;

// The position of a name in these lists is the value of its enum member, so the order must follow
// the enum declarations.
constexpr std::array<const char *, 3> PitchNames{"fpDefault", "fpVariable", "fpFixed"};
constexpr std::array<const char *, 3> BorderNames{"gbsNone", "gbsMiddle", "gbsRight"};
constexpr std::array<const char *, 4> CaretNames{"ctVerticalLine", "ctHorizontalLine", "ctHalfBlock", "ctBlock"};
// Here the position is a bit number: entry i stands for the style bit 1 << i, so "fsUnderline" at
// 2 is the value 4.
constexpr std::array<const char *, 4> FontStyleNames{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

QString path(const QString &section, const char *key)
{
    return IniFileStorage::concatPaths(section, QLatin1String(key));
}

// ---- writing ----

class Writer
{
public:
    // Only a reference to the storage is kept, so the storage must outlive the Writer. The section
    // is a copy of its own.
    Writer(IniFileStorage &storage, QString section) : m_storage(storage), m_section(std::move(section)) {}
    const QString &section() const { return m_section; }
    void put(const char *key, const QString &text) { m_storage.writeString(path(m_section, key), text); }
    void putInt(const char *key, int v) { put(key, SV::fromInt(v)); }
    void putBool(const char *key, bool v) { put(key, SV::fromBool(v)); }
    void putColour(const char *key, Colour c) { put(key, SV::fromColour(c)); }
    template <typename E, size_t N>
    void putEnum(const char *key, E v, const std::array<const char *, N> &names)
    {
        put(key, SV::fromEnum(int(v), names));
    }

private:
    IniFileStorage &m_storage;
    QString m_section;
};

// Writes a key for members that are off too, so a switch turned off replaces an earlier stored
// "on". The predicate isOn receives the index into names.
template <size_t N>
void writeSet(IniFileStorage &storage, const QString &section, const std::array<const char *, N> &names,
              auto isOn)
{
    Writer w(storage, section);
    for (size_t i = 0; i < N; ++i)
        w.putBool(names[i], isOn(i));
}

// Stores the height both in pixels and in points. readFont reads Size after Height, so the points
// decide when both are there.
void writeFont(IniFileStorage &storage, const QString &section, const EditorFont &font, int ppi)
{
    Writer w(storage, section);
    w.put("Charset", SV::fromNamed(font.charset, SV::charsetNames()));
    w.putColour("Color", font.color);
    w.putInt("Height", font.height);
    w.put("Name", font.name);
    w.putEnum("Pitch", font.pitch, PitchNames);
    w.putInt("Size", font.size(ppi));
    writeSet(storage, path(section, "Style"), FontStyleNames, [&](size_t i) { return (font.style & (1 << i)) != 0; });
}

// ---- reading ----

// Reads the members of one object in order; after a value that cannot be
// converted the object's remaining members are left as they are.
class Reader
{
public:
    Reader(const IniFileStorage &storage, QString section) : m_storage(storage), m_section(std::move(section)) {}
    const QString &section() const { return m_section; }
    bool failed() const { return m_failed; }

    // True when the value was there and converted.
    template <typename T, typename Convert>
    bool read(const char *key, T &target, Convert convert)
    {
        // Once a conversion has failed, later calls do nothing, which makes the order of the read
        // calls matter: members read before the bad one keep their new values.
        if (m_failed)
            return false;
        const auto text = m_storage.readString(path(m_section, key));
        // A missing key is no failure: the target keeps its value and the next members are still
        // read.
        if (!text)
            return false;
        const auto value = convert(*text);
        if (!value) {
            m_failed = true;
            return false;
        }
        // The explicit conversion lets the int that an enum name converts to be assigned to an
        // enum target.
        target = T(*value);
        return true;
    }
    // Reports success so that callers check the range of a number only if it came from the file; a
    // default is never corrected or noted.
    bool readInt(const char *key, int &target) { return read(key, target, SV::toInt); }
    void readBool(const char *key, bool &target) { read(key, target, SV::toBool); }
    void readColour(const char *key, Colour &target) { read(key, target, SV::toColour); }
    template <typename E, size_t N>
    void readEnum(const char *key, E &target, const std::array<const char *, N> &names)
    {
        read(key, target, [&](const QString &t) { return SV::toEnum(t, names); });
    }
    // A sub-object or set: read only when its section exists.
    template <typename ReadMember>
    void readSection(const char *key, ReadMember readMember)
    {
        // The callback builds its own Reader or calls readSet, so a failure inside the sub-object
        // does not mark this Reader as failed. The outer members that follow are still read.
        if (!m_failed && m_storage.sectionExists(path(m_section, key)))
            readMember(path(m_section, key));
    }

private:
    const IniFileStorage &m_storage;
    QString m_section;
    bool m_failed = false;
};

// A set: every member off whose key is missing; a member that cannot be
// converted leaves the whole set as it was.
template <size_t N>
std::optional<std::array<bool, N>> readSet(const IniFileStorage &storage, const QString &section,
                                           const std::array<const char *, N> &names)
{
    // Collected in a separate array first, so that a bad member can drop the whole set without
    // having changed the caller's value.
    std::array<bool, N> on{};
    for (size_t i = 0; i < N; ++i) {
        const auto text = storage.readString(path(section, names[i]));
        if (!text)
            continue;
        const auto value = SV::toBool(*text);
        if (!value)
            return std::nullopt;
        on[i] = *value;
    }
    return on;
}

// Keeps values read from the file within the ranges the editor can show, and
// notes each value it changes.
class RangeKeeper
{
public:
    // The notes list belongs to the caller and must outlive the keeper.
    explicit RangeKeeper(QStringList &notes) : m_notes(notes) {}

    void keep(const QString &what, const QString &path, int &value, int min, int max)
    {
        // Both limits are allowed values: for a tab width of 1 to 64, 64 passes without a note,
        // while 100 becomes 64 with one.
        if (value >= min && value <= max)
            return;
        const int used = std::clamp(value, min, max);
        note(what, path, value, min, max, used);
        value = used;
    }

    // A font height or size, whose sign tells what it measures (the
    // character alone, or with the line's leading): its magnitude is kept
    // within 1..max; 0 becomes zeroSign.
    void keepMagnitude(const QString &what, const QString &path, int &value, int max, int zeroSign)
    {
        // Widened to 64 bits first, because the magnitude of the smallest int does not fit in an
        // int.
        const qint64 magnitude = qAbs(qint64(value));
        if (magnitude >= 1 && magnitude <= max)
            return;
        // The sign is kept apart from the clamping, so that a character height does not turn into
        // a cell height. With max 683, -5000 becomes -683 and 5000 becomes 683.
        const int sign = value > 0 ? 1 : value < 0 ? -1 : zeroSign;
        const int used = sign * int(std::clamp<qint64>(magnitude, 1, max));
        // The limits in the note follow the sign: a negative value is reported against -max to -1,
        // a positive one against 1 to max.
        note(what, path, value, sign > 0 ? 1 : -max, sign > 0 ? max : -1, used);
        value = used;
    }

private:
    void note(const QString &what, const QString &path, int value, int min, int max, int used)
    {
        m_notes << QStringLiteral("%1 (%2) is %3, outside %4 to %5: %6 is used.")
                       .arg(what, path)
                       .arg(value)
                       .arg(min)
                       .arg(max)
                       .arg(used);
    }

    QStringList &m_notes;
};

// The largest character height, in pixels, of a font of MaxFontPoints.
int maxFontPixels(int ppi)
{
    // At 96 pixels per inch, 512 points are 682.67 pixels, so the limit is 683. Rounding up lets
    // the height that setSize works out for the largest size pass unchanged. A resolution of 0 or
    // less counts as 1.
    return qCeil(double(EditorOptionsRules::MaxFontPoints) * qMax(1, ppi) / 72.0);
}

// Reads a font's members in the order writeFont writes them. A value that cannot be converted
// leaves the later ones, the style included, as they were.
void readFont(const IniFileStorage &storage, const QString &section, EditorFont &font, int ppi, const QString &what,
              RangeKeeper &keeper)
{
    Reader r(storage, section);
    r.read("Charset", font.charset, [](const QString &t) { return SV::toNamed(t, SV::charsetNames()); });
    r.readColour("Color", font.color);
    // A stored height of 0 becomes -1, the smallest character height.
    if (r.readInt("Height", font.height))
        keeper.keepMagnitude(what + QStringLiteral(" height"), path(section, "Height"), font.height,
                             maxFontPixels(ppi), -1);
    // Any text is accepted as a name, so this read cannot fail and stop the members after it.
    r.read("Name", font.name, [](const QString &t) { return std::optional<QString>(t); });
    r.readEnum("Pitch", font.pitch, PitchNames);
    // Held apart because EditorFont has no size member; the points only reach the font through
    // setSize.
    int points = 0;
    if (r.readInt("Size", points)) {
        keeper.keepMagnitude(what + QStringLiteral(" size"), path(section, "Size"), points,
                             EditorOptionsRules::MaxFontPoints, 1);
        // Replaces the height read above, so the font keeps its point size when the resolution
        // differs from the one at saving: 10 points are 13 pixels at 96 pixels per inch and 20 at
        // 144. Without a usable Size the stored height stands.
        font.setSize(points, ppi);
    }
    r.readSection("Style", [&](const QString &styleSection) {
        if (const auto on = readSet(storage, styleSection, FontStyleNames)) {
            // Cleared only after the whole set has converted, so a bad entry leaves the former
            // style in place. Bold and underline on give 1 | 4 = 5.
            font.style = 0;
            for (size_t i = 0; i < on->size(); ++i)
                if ((*on)[i])
                    font.style |= 1 << i;
        }
    });
}

// Tells whether a section is an item at or beyond count: with count 3, Item3 and Item12 match,
// Item2 does not. With count 0 each numbered item matches.
bool isItemSectionOf(const QString &section, const QString &collection, int count)
{
    const QString prefix = collection + QStringLiteral("\\Item");
    if (!section.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    const QStringView digits = QStringView(section).mid(prefix.size());
    if (digits.isEmpty())
        return false;
    // Checked digit by digit because toLongLong would also take a sign or blanks. It also keeps
    // out deeper sections, whose names go on after the number.
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qlonglong index = digits.toLongLong(&ok);
    return !ok || index >= count; // too long for a number: beyond any count
}

} // namespace

EditorPropertyStorage::EditorPropertyStorage(QString formPath, QString componentName)
    : m_formPath(std::move(formPath)), m_componentName(std::move(componentName))
{
}

// Joins form, component and property as form, then component_property. The result is a section for
// an object such as the gutter, and the full path of a key for a plain value.
QString EditorPropertyStorage::propertyPath(const char *property) const
{
    return IniFileStorage::concatPaths(m_formPath, m_componentName + QLatin1Char('_') + QLatin1String(property));
}

// Writes the whole set of properties, defaults included. The ppi is needed for the point sizes
// stored beside the font heights.
void EditorPropertyStorage::save(IniFileStorage &storage, const EditorProperties &p, int ppi) const
{
    const QString form = IniFileStorage::normalizePath(m_formPath);
    Writer top(storage, form);
    const auto key = [&](const char *property) {
        // Returns a byte array by value. Where it is passed as a const char *, it lives until the
        // end of the calling statement, so the pointer must not be kept for longer.
        return (m_componentName + QLatin1Char('_') + QLatin1String(property)).toLatin1();
    };

    {
        const EditorGutter &g = p.gutter;
        Writer w(storage, propertyPath("Gutter"));
        w.putBool("AutoSize", g.autoSize);
        w.putEnum("BorderStyle", g.borderStyle, BorderNames);
        w.putColour("Color", g.color);
        w.putColour("BorderColor", g.borderColor);
        w.put("Cursor", SV::fromNamed(g.cursor, SV::cursorNames()));
        w.putInt("DigitCount", g.digitCount);
        // The gutter font gets a section of its own inside the gutter's, which is where
        // readSection("Font") looks for it.
        writeFont(storage, path(w.section(), "Font"), g.font, ppi);
        w.putBool("LeadingZeros", g.leadingZeros);
        w.putInt("LeftOffset", g.leftOffset);
        w.putInt("RightOffset", g.rightOffset);
        w.putBool("ShowLineNumbers", g.showLineNumbers);
        w.putBool("UseFontStyle", g.useFontStyle);
        w.putBool("Visible", g.visible);
        w.putInt("Width", g.width);
        w.putBool("ZeroStart", g.zeroStart);
        w.putInt("LineNumberStart", g.lineNumberStart);
        w.putBool("Gradient", g.gradient);
        w.putColour("GradientStartColor", g.gradientStartColor);
        w.putColour("GradientEndColor", g.gradientEndColor);
        w.putInt("GradientSteps", g.gradientSteps);
    }
    top.putInt(key("RightEdge"), p.rightEdge);
    top.putColour(key("RightEdgeColor"), p.rightEdgeColor);
    top.putInt(key("TabWidth"), p.tabWidth);
    top.putInt(key("ExtraLineSpacing"), p.extraLineSpacing);
    {
        const BookmarkOptions &b = p.bookMarkOptions;
        Writer w(storage, propertyPath("BookMarkOptions"));
        w.putBool("DrawBookmarksFirst", b.drawBookmarksFirst);
        w.putBool("EnableKeys", b.enableKeys);
        w.putBool("GlyphsVisible", b.glyphsVisible);
        w.putInt("LeftMargin", b.leftMargin);
        w.putInt("Xoffset", b.xOffset);
    }
    writeFont(storage, propertyPath("Font"), p.font, ppi);
    writeSet(storage, propertyPath("Options"), EditorOptions::names(),
             [&](size_t i) { return p.options.has(EditorOption(i)); });
    top.putEnum(key("OverwriteCaret"), p.overwriteCaret, CaretNames);
    top.putEnum(key("InsertCaret"), p.insertCaret, CaretNames);
    {
        const QString collection = propertyPath("Keystrokes");
        const int count = int(p.keystrokes.size());
        // Count tells restore how many items to read, so it must agree with the items written
        // below.
        Writer(storage, collection).putInt("Count", count);
        for (int i = 0; i < count; ++i) {
            const KeyStroke &k = p.keystrokes.at(i);
            // Items are numbered from 0 without gaps, in list order, and restore rebuilds the list
            // in that same order.
            Writer w(storage, collection + QStringLiteral("\\Item") + QString::number(i));
            w.put("Command", SV::fromCommand(k.command));
            w.putInt("ShortCut", k.shortCut);
            w.putInt("ShortCut2", k.shortCut2);
        }
        // Items of an earlier, longer list must not come back.
        storage.deleteSections([&](const QString &section) { return isItemSectionOf(section, collection, count); });
    }
    top.putBool(key("WantTabs"), p.wantTabs);
    top.putBool(key("WordWrap"), p.wordWrap);
}

// Changes p in place and returns a note for each number brought into range and for a key binding
// count that is too large. A value that cannot be converted adds no note.
QStringList EditorPropertyStorage::restore(const IniFileStorage &storage, EditorProperties &p, int ppi) const
{
    using namespace EditorOptionsRules;
    QStringList notes;
    RangeKeeper keeper(notes);
    const QString form = IniFileStorage::normalizePath(m_formPath);
    // Plain properties are single values of the form's section.
    const auto readValue = [&](const char *property, auto &target, auto convert) {
        // A new Reader for each plain value, so that one bad value does not block the others in
        // the same section. The temporary byte array lives until read returns, which keeps its
        // constData() pointer valid.
        return Reader(storage, form)
            .read((m_componentName + QLatin1Char('_') + QLatin1String(property)).toLatin1().constData(), target,
                  convert);
    };
    const auto readRanged = [&](const char *property, const QString &what, int &target, int min, int max) {
        // The range is checked only after a successful read, so a value already in p is left alone
        // when its key is missing or bad.
        if (readValue(property, target, SV::toInt))
            keeper.keep(what, propertyPath(property), target, min, max);
    };

    if (const QString section = propertyPath("Gutter"); storage.sectionExists(section)) {
        EditorGutter &g = p.gutter;
        // This one Reader serves the whole gutter: if, say, Color cannot be converted, the members
        // after it keep their former values.
        Reader r(storage, section);
        r.readBool("AutoSize", g.autoSize);
        r.readEnum("BorderStyle", g.borderStyle, BorderNames);
        r.readColour("Color", g.color);
        r.readColour("BorderColor", g.borderColor);
        r.read("Cursor", g.cursor, [](const QString &t) { return SV::toNamed(t, SV::cursorNames()); });
        r.readInt("DigitCount", g.digitCount);
        r.readSection("Font", [&](const QString &fontSection) {
            readFont(storage, fontSection, g.font, ppi, QStringLiteral("Gutter font"), keeper);
        });
        r.readBool("LeadingZeros", g.leadingZeros);
        r.readInt("LeftOffset", g.leftOffset);
        r.readInt("RightOffset", g.rightOffset);
        r.readBool("ShowLineNumbers", g.showLineNumbers);
        r.readBool("UseFontStyle", g.useFontStyle);
        r.readBool("Visible", g.visible);
        // The width is tested right after it is read, and only if the file supplied it.
        if (r.readInt("Width", g.width))
            keeper.keep(QStringLiteral("Gutter width"), path(section, "Width"), g.width, 0, MaxGutterWidth);
        r.readBool("ZeroStart", g.zeroStart);
        r.readInt("LineNumberStart", g.lineNumberStart);
        r.readBool("Gradient", g.gradient);
        r.readColour("GradientStartColor", g.gradientStartColor);
        r.readColour("GradientEndColor", g.gradientEndColor);
        r.readInt("GradientSteps", g.gradientSteps);
    }
    readRanged("RightEdge", QStringLiteral("Right edge"), p.rightEdge, MinRightEdge, MaxRightEdge);
    readValue("RightEdgeColor", p.rightEdgeColor, SV::toColour);
    readRanged("TabWidth", QStringLiteral("Tab width"), p.tabWidth, MinTabWidth, MaxTabWidth);
    readRanged("ExtraLineSpacing", QStringLiteral("Extra line spacing"), p.extraLineSpacing, MinExtraLines,
               MaxExtraLines);
    if (const QString section = propertyPath("BookMarkOptions"); storage.sectionExists(section)) {
        BookmarkOptions &b = p.bookMarkOptions;
        Reader r(storage, section);
        r.readBool("DrawBookmarksFirst", b.drawBookmarksFirst);
        r.readBool("EnableKeys", b.enableKeys);
        r.readBool("GlyphsVisible", b.glyphsVisible);
        r.readInt("LeftMargin", b.leftMargin);
        r.readInt("Xoffset", b.xOffset);
    }
    if (const QString section = propertyPath("Font"); storage.sectionExists(section))
        readFont(storage, section, p.font, ppi, QStringLiteral("Font"), keeper);
    if (const QString section = propertyPath("Options"); storage.sectionExists(section)) {
        // The set is taken over as a whole: switches without a key go off, even those on by
        // default, while one bad entry leaves all the switches as they were.
        if (const auto on = readSet(storage, section, EditorOptions::names())) {
            for (size_t i = 0; i < on->size(); ++i)
                p.options.set(EditorOption(i), (*on)[i]);
        }
    }
    const auto toCaret = [](const QString &t) { return SV::toEnum(t, CaretNames); };
    readValue("OverwriteCaret", p.overwriteCaret, toCaret);
    readValue("InsertCaret", p.insertCaret, toCaret);
    if (const QString collection = propertyPath("Keystrokes"); storage.sectionExists(collection)) {
        // Stays -1 when Count is missing or cannot be converted, and the present key bindings are
        // then kept. A stored 0 is different: it gives an empty list.
        int count = -1;
        Reader(storage, collection).readInt("Count", count);
        if (count > MaxKeystrokes)
            notes << QStringLiteral("The number of key bindings (%1) is %2, more than %3: the stored key bindings "
                                    "are not used.")
                         .arg(path(collection, "Count"))
                         .arg(count)
                         .arg(MaxKeystrokes);
        // The limit is tested before reserve and the loop, so a huge count from the file costs
        // neither memory nor time.
        if (count >= 0 && count <= MaxKeystrokes) {
            QList<KeyStroke> keys;
            keys.reserve(count);
            for (int i = 0; i < count; ++i) {
                // An item whose section is missing is still appended, with all its members 0, so
                // that the list has count entries and later items keep their positions.
                KeyStroke k;
                const QString item = collection + QStringLiteral("\\Item") + QString::number(i);
                if (storage.sectionExists(item)) {
                    // Each item has its own Reader, so a bad value affects that binding alone: its
                    // remaining members stay 0.
                    Reader r(storage, item);
                    r.read("Command", k.command, SV::toCommand);
                    r.readInt("ShortCut", k.shortCut);
                    r.readInt("ShortCut2", k.shortCut2);
                }
                keys.append(k);
            }
            // Replaces the former list completely; stored bindings are not merged with the
            // standard ones.
            p.keystrokes = keys;
        }
    }
    readValue("WantTabs", p.wantTabs, SV::toBool);
    readValue("WordWrap", p.wordWrap, SV::toBool);
    return notes;
}

} // namespace mf
