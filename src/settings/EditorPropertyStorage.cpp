/*
 * Saves an EditorProperties as text entries in the ini storage, and reads them back over a set of
 * properties the caller has already filled. save() and restore() each place a visitor at the
 * form's section and send it through walkEditor(), which opens nested visitors, each with its own
 * Place, for the objects. While reading, a converted number that has a range passes through the
 * shared RangeKeeper, whose notes join the one about the key-binding count in the list restore()
 * returns. Both directions need the pixels per inch, because a font is stored with a height in
 * pixels as well as a size in points.
 */
#include "settings/EditorPropertyStorage.h"

#include <QCoreApplication>

#include "settings/EditorOptionsRules.h"
#include "settings/IniFileStorage.h"
#include "settings/StorageValues.h"

#include <QtMath>
#include <algorithm>

namespace mf {

namespace {

namespace SV = StorageValues;

constexpr std::array<const char *, 3> PitchNames{"fpDefault", "fpVariable", "fpFixed"};
constexpr std::array<const char *, 3> BorderNames{"gbsNone", "gbsMiddle", "gbsRight"};
constexpr std::array<const char *, 4> CaretNames{"ctVerticalLine", "ctHorizontalLine", "ctHalfBlock", "ctBlock"};
// The position of a name is its bit in EditorFont::style: fsBold is 1, fsItalic 2, fsUnderline 4,
// fsStrikeOut 8. Reordering the names would change what saved and loaded styles mean.
constexpr std::array<const char *, 4> FontStyleNames{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

QString path(const QString &section, const char *key)
{
    return IniFileStorage::concatPaths(section, QLatin1String(key));
}

// A value within a range, and how the note names it when it is not.
struct Range
{
    // Must be Latin-1 text, as StoreReader::integer() wraps it in a QLatin1String for the note.
    // Both limits below are themselves allowed values.
    const char *what; // "Tab width"
    int min;
    int max;
};

// A set: every member off whose key is missing; a member that cannot be
// converted leaves the whole set as it was.
template <size_t N>
std::optional<std::array<bool, N>> readSet(const IniFileStorage &storage, const QString &section,
                                           const std::array<const char *, N> &names)
{
    // The braces set every member to false, which is what makes a missing key read as off. Callers
    // check first that the section exists, otherwise an absent set would look like one with
    // everything off.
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
    explicit RangeKeeper(QStringList &notes) : m_notes(notes) {}

    // Changes the value in place and adds one note, or does neither when it is in range. A stored
    // gutter width of 450 with the limits 0 to 300 becomes 300, and the note gives 450, both
    // limits and 300.
    void keep(const QString &what, const QString &path, int &value, int min, int max)
    {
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
        // Widened to 64 bits before the sign is dropped, because the smallest int has no positive
        // counterpart in 32 bits.
        const qint64 magnitude = qAbs(qint64(value));
        if (magnitude >= 1 && magnitude <= max)
            return;
        // The sign survives the clamping: with a max of 200, -5000 becomes -200 and 5000 becomes
        // 200. Zero has no sign to keep, so fontHeight() passes -1 and a height of 0 becomes -1,
        // while fontSize() passes 1 and a size of 0 becomes 1.
        const int sign = value > 0 ? 1 : value < 0 ? -1 : zeroSign;
        const int used = sign * int(std::clamp<qint64>(magnitude, 1, max));
        // The note quotes only the half of the range on the value's own side, so -5000 is reported
        // as outside -200 to -1 rather than 1 to 200.
        note(what, path, value, sign > 0 ? 1 : -max, sign > 0 ? max : -1, used);
        value = used;
    }

private:
    void note(const QString &what, const QString &path, int value, int min, int max, int used)
    {
        // The first call fills %1 and %2 together; each later one fills the lowest marker left, so
        // the numbers must follow in the order value, min, max, used.
        m_notes << QCoreApplication::translate("mf::EditorPropertyStorage", "%1 (%2) is %3, outside %4 to %5: %6 is used.")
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
    // A point is 1/72 inch, so 10 points at 96 pixels per inch are 13.33 pixels, rounded up to 14.
    // Rounding down could cut a height that belongs to the largest allowed size. Taking at least 1
    // pixel per inch keeps the limit from falling to zero, which would leave keepMagnitude() an
    // upper bound below its lower bound of 1.
    return qCeil(double(EditorOptionsRules::MaxFontPoints) * qMax(1, ppi) / 72.0);
}

// Every stored editor property, in the stored order, declared once: saving
// and restoring both walk these lists with a visitor (StoreWriter or
// StoreReader) that does its part for each kind of value. Plain properties
// are keys of the form's section ("Editor_RightEdge"); objects and sets are
// sections of their own ("frMain\Editor_Gutter").

template <typename V>
void walkFont(V &v, EditorFont &f, const QString &what)
{
    v.named("Charset", f.charset, SV::charsetNames());
    v.colour("Color", f.color);
    v.fontHeight("Height", f.height, what);
    v.text("Name", f.name);
    v.enumeration("Pitch", f.pitch, PitchNames);
    // Must come after Height: when reading, a usable Size sets the font's height anew at the
    // present pixels per inch and so overrides the stored one. That keeps the point size when the
    // screen changes, as 10 points are about 13 pixels at 96 per inch but about 17 at 120. Height
    // alone counts when Size is missing.
    v.fontSize("Size", f, what);
    v.flags("Style", f.style, FontStyleNames);
}

template <typename V>
void walkGutter(V &v, EditorGutter &g)
{
    v.boolean("AutoSize", g.autoSize);
    v.enumeration("BorderStyle", g.borderStyle, BorderNames);
    v.colour("Color", g.color);
    v.colour("BorderColor", g.borderColor);
    v.named("Cursor", g.cursor, SV::cursorNames());
    v.integer("DigitCount", g.digitCount);
    // A section inside the gutter's section. Its reader has a failure mark of its own, so a bad
    // value in the font ends the font but not the gutter members after it. A bad value earlier in
    // the gutter skips the font as well.
    v.object("Font", [&](V &font) { walkFont(font, g.font, QCoreApplication::translate("mf::EditorPropertyStorage", "Gutter font")); });
    v.boolean("LeadingZeros", g.leadingZeros);
    v.integer("LeftOffset", g.leftOffset);
    v.integer("RightOffset", g.rightOffset);
    v.boolean("ShowLineNumbers", g.showLineNumbers);
    v.boolean("UseFontStyle", g.useFontStyle);
    v.boolean("Visible", g.visible);
    // The only gutter number with a range here; the offsets, digit count, first line number and
    // gradient steps are taken as stored once they convert.
    v.integer("Width", g.width, Range{"Gutter width", 0, EditorPropertyStorage::MaxGutterWidth});
    v.boolean("ZeroStart", g.zeroStart);
    v.integer("LineNumberStart", g.lineNumberStart);
    v.boolean("Gradient", g.gradient);
    v.colour("GradientStartColor", g.gradientStartColor);
    v.colour("GradientEndColor", g.gradientEndColor);
    v.integer("GradientSteps", g.gradientSteps);
}

template <typename V>
void walkBookmarks(V &v, BookmarkOptions &b)
{
    v.boolean("DrawBookmarksFirst", b.drawBookmarksFirst);
    v.boolean("EnableKeys", b.enableKeys);
    v.boolean("GlyphsVisible", b.glyphsVisible);
    v.integer("LeftMargin", b.leftMargin);
    v.integer("Xoffset", b.xOffset);
}

// V is StoreWriter or StoreReader, so both must offer each function called in these walks with
// matching arguments. The properties are passed as non-const because the reader assigns through
// the same references the writer only reads.
template <typename V>
void walkEditor(V &v, EditorProperties &p)
{
    using namespace EditorOptionsRules;
    v.object("Gutter", [&](V &gutter) { walkGutter(gutter, p.gutter); });
    v.integer("RightEdge", p.rightEdge, Range{"Right edge", MinRightEdge, MaxRightEdge});
    v.colour("RightEdgeColor", p.rightEdgeColor);
    v.integer("TabWidth", p.tabWidth, Range{"Tab width", MinTabWidth, MaxTabWidth});
    v.integer("ExtraLineSpacing", p.extraLineSpacing, Range{"Extra line spacing", MinExtraLines, MaxExtraLines});
    v.object("BookMarkOptions", [&](V &bookmarks) { walkBookmarks(bookmarks, p.bookMarkOptions); });
    v.object("Font", [&](V &font) { walkFont(font, p.font, QCoreApplication::translate("mf::EditorPropertyStorage", "Font")); });
    v.options("Options", p.options);
    v.enumeration("OverwriteCaret", p.overwriteCaret, CaretNames);
    v.enumeration("InsertCaret", p.insertCaret, CaretNames);
    v.keystrokes("Keystrokes", p.keystrokes);
    v.boolean("WantTabs", p.wantTabs);
    v.boolean("WordWrap", p.wordWrap);
}

// Where a visitor stands: a section, and the prefix its keys take there (the
// editor's name for the form's own keys, none inside an object).
struct Place
{
    // With section "frMain" and prefix "Editor_", path("RightEdge") gives
    // "frMain\Editor_RightEdge". inner("Gutter") makes "frMain\Editor_Gutter" the section and
    // drops the prefix, so that Width below it is "frMain\Editor_Gutter\Width".
    QString section;
    QString prefix;

    QString key(const char *name) const { return prefix + QLatin1String(name); }
    QString path(const char *name) const { return IniFileStorage::concatPaths(section, key(name)); }
    Place inner(const char *name) const { return {path(name), {}}; }
};

// True for the section of an item whose index is count or higher. With a count of 3, Item3 and
// Item10 match, while Item2, a bare Item and anything with further text after the digits, such as
// a subsection, do not. Letter case is ignored in the comparison.
bool isItemSectionOf(const QString &section, const QString &collection, int count)
{
    const QString prefix = collection + QStringLiteral("\\Item");
    if (!section.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    const QStringView digits = QStringView(section).mid(prefix.size());
    if (digits.isEmpty())
        return false;
    // Checked by hand because toLongLong() would also accept a sign or surrounding spaces, which
    // are not in the names keystrokes() writes.
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qlonglong index = digits.toLongLong(&ok);
    return !ok || index >= count; // too long for a number: beyond any count
}

// Writes each value it visits.
class StoreWriter
{
public:
    StoreWriter(IniFileStorage &storage, Place place, int ppi) : m_storage(storage), m_place(std::move(place)), m_ppi(ppi) {}

    void text(const char *key, const QString &value) { m_storage.writeString(m_place.path(key), value); }
    void boolean(const char *key, bool v) { text(key, SV::fromBool(v)); }
    // The range is accepted only so that the walks fit both visitors: nothing is clamped on
    // saving, and the limits take effect on the next read.
    void integer(const char *key, int v, std::optional<Range> = std::nullopt) { text(key, SV::fromInt(v)); }
    void colour(const char *key, Colour c) { text(key, SV::fromColour(c)); }
    template <typename E, size_t N>
    void enumeration(const char *key, E v, const std::array<const char *, N> &names) { text(key, SV::fromEnum(int(v), names)); }
    void named(const char *key, int v, std::span<const NamedValue> table) { text(key, SV::fromNamed(v, table)); }
    void fontHeight(const char *key, int height, const QString &) { integer(key, height); }
    // The size is worked out from the font at m_ppi, so the font's Height and Size entries
    // describe the same font at that resolution.
    void fontSize(const char *key, const EditorFont &font, const QString &) { integer(key, font.size(m_ppi)); }
    template <size_t N>
    void flags(const char *key, int bits, const std::array<const char *, N> &names)
    {
        // Members that are off are written too, so that a "true" left from an earlier save is
        // overwritten.
        StoreWriter set(m_storage, m_place.inner(key), m_ppi);
        for (size_t i = 0; i < N; ++i)
            set.boolean(names[i], (bits & (1 << i)) != 0);
    }
    void options(const char *key, const EditorOptions &options)
    {
        StoreWriter set(m_storage, m_place.inner(key), m_ppi);
        // Option number i is stored under name i, so the order of EditorOptions::names() must
        // match the numbering of EditorOption. StoreReader::options() relies on the same pairing.
        for (size_t i = 0; i < EditorOptions::names().size(); ++i)
            set.boolean(EditorOptions::names()[i], options.has(EditorOption(i)));
    }
    template <typename Walk>
    void object(const char *key, Walk walk)
    {
        StoreWriter inner(m_storage, m_place.inner(key), m_ppi);
        walk(inner);
    }
    void keystrokes(const char *key, const QList<KeyStroke> &keys)
    {
        const QString collection = m_place.path(key);
        const int count = int(keys.size());
        // Written for an empty list as well: a Count of 0 reads back as no key bindings, whereas a
        // missing Count would leave the reader's list as it was.
        StoreWriter(m_storage, {collection, {}}, m_ppi).integer("Count", count);
        for (int i = 0; i < count; ++i) {
            const KeyStroke &k = keys.at(i);
            // Items are numbered from 0, each in a section of its own, such as
            // "frMain\Editor_Keystrokes\Item0".
            StoreWriter item(m_storage, {collection + QStringLiteral("\\Item") + QString::number(i), {}}, m_ppi);
            item.text("Command", SV::fromCommand(k.command));
            item.integer("ShortCut", k.shortCut);
            item.integer("ShortCut2", k.shortCut2);
        }
        // Items of an earlier, longer list must not come back.
        m_storage.deleteSections([&](const QString &section) { return isItemSectionOf(section, collection, count); });
    }

private:
    IniFileStorage &m_storage;
    Place m_place;
    int m_ppi;
};

// Reads each value it visits that the storage holds. Inside an object, a
// value that cannot be converted leaves the object's remaining members as
// they are; the form's own values are read one by one. Values outside the
// ranges the editor can show are kept within them, with a note.
class StoreReader
{
public:
    // stopAtFailure is false for the form's own values and true for readers of a nested object,
    // the Count or a key binding. The keeper and the notes are shared by reference with the nested
    // readers and must outlive them.
    StoreReader(const IniFileStorage &storage, Place place, int ppi, RangeKeeper &keeper, QStringList &notes,
                bool stopAtFailure)
        : m_storage(storage), m_place(std::move(place)), m_ppi(ppi), m_keeper(keeper), m_notes(notes),
          m_stopAtFailure(stopAtFailure)
    {
    }

    void text(const char *key, QString &target)
    {
        read(key, target, [](const QString &t) { return std::optional<QString>(t); });
    }
    void boolean(const char *key, bool &target) { read(key, target, SV::toBool); }
    void integer(const char *key, int &target, std::optional<Range> range = std::nullopt)
    {
        // The range is applied only to a value just read. A target whose key is missing or doesn't
        // convert keeps its earlier value, even one outside the range, and gets no note.
        if (read(key, target, SV::toInt) && range)
            m_keeper.keep(QLatin1String(range->what), m_place.path(key), target, range->min, range->max);
    }
    void colour(const char *key, Colour &target) { read(key, target, SV::toColour); }
    template <typename E, size_t N>
    void enumeration(const char *key, E &target, const std::array<const char *, N> &names)
    {
        read(key, target, [&](const QString &t) { return SV::toEnum(t, names); });
    }
    void named(const char *key, int &target, std::span<const NamedValue> table)
    {
        read(key, target, [&](const QString &t) { return SV::toNamed(t, table); });
    }
    void fontHeight(const char *key, int &height, const QString &what)
    {
        if (read(key, height, SV::toInt))
            m_keeper.keepMagnitude(what + QCoreApplication::translate("mf::EditorPropertyStorage", " height"), m_place.path(key), height, maxFontPixels(m_ppi), -1);
    }
    void fontSize(const char *key, EditorFont &font, const QString &what)
    {
        // Read into a local, since the points must be brought within range before setSize() turns
        // them into a height. If nothing usable is stored, the font is not touched.
        int points = 0;
        if (read(key, points, SV::toInt)) {
            m_keeper.keepMagnitude(what + QCoreApplication::translate("mf::EditorPropertyStorage", " size"), m_place.path(key), points,
                                   EditorOptionsRules::MaxFontPoints, 1);
            font.setSize(points, m_ppi);
        }
    }
    template <size_t N>
    void flags(const char *key, int &bits, const std::array<const char *, N> &names)
    {
        if (!enter(key))
            return;
        // The stored set replaces the old bits entirely: with only fsBold and fsUnderline on, the
        // result is 1 + 4 = 5 whatever was there before. If any member doesn't convert, the old
        // bits stay.
        if (const auto on = readSet(m_storage, m_place.path(key), names)) {
            bits = 0;
            for (size_t i = 0; i < N; ++i)
                if ((*on)[i])
                    bits |= 1 << i;
        }
    }
    void options(const char *key, EditorOptions &options)
    {
        if (!enter(key))
            return;
        // Once the section exists, an option without a key is switched off, even if it was on in
        // the properties passed in. One value that doesn't convert leaves all options unchanged.
        if (const auto on = readSet(m_storage, m_place.path(key), EditorOptions::names()))
            for (size_t i = 0; i < on->size(); ++i)
                options.set(EditorOption(i), (*on)[i]);
    }
    template <typename Walk>
    void object(const char *key, Walk walk)
    {
        if (!enter(key))
            return;
        // Starts with its own clear failure mark, which is not handed back, so the enclosing
        // reader carries on after a broken object.
        StoreReader inner(m_storage, m_place.inner(key), m_ppi, m_keeper, m_notes, true);
        walk(inner);
    }
    void keystrokes(const char *key, QList<KeyStroke> &target);

private:
    // An object or set is read only when its section exists.
    bool enter(const char *key) const { return !m_failed && m_storage.sectionExists(m_place.path(key)); }

    // True when the value was there and converted.
    template <typename T, typename Convert>
    bool read(const char *key, T &target, Convert convert)
    {
        // After a failure in a stopping reader, every later read ends here, which is how the
        // object's remaining members keep their values. Members read before the failure keep what
        // was loaded.
        if (m_failed)
            return false;
        const auto text = m_storage.readString(m_place.path(key));
        if (!text)
            return false;
        const auto value = convert(*text);
        if (!value) {
            // Stays false in the form's reader, so a bad TabWidth there doesn't prevent WordWrap
            // from being read.
            m_failed = m_stopAtFailure;
            return false;
        }
        target = T(*value);
        return true;
    }

    const IniFileStorage &m_storage;
    Place m_place;
    int m_ppi;
    RangeKeeper &m_keeper;
    QStringList &m_notes;
    bool m_stopAtFailure;
    bool m_failed = false;
};

// Loads the list as a whole: the target is replaced only at the end, after the count has been
// accepted, and keeps its old bindings on every earlier return.
void StoreReader::keystrokes(const char *key, QList<KeyStroke> &target)
{
    const QString collection = m_place.path(key);
    if (!m_storage.sectionExists(collection))
        return;
    constexpr int MaxKeystrokes = EditorPropertyStorage::MaxKeystrokes;
    // Stays -1 when Count is missing or doesn't convert, which the check below treats like a
    // stored negative count: the bindings are kept without a note.
    int count = -1;
    StoreReader(m_storage, {collection, {}}, m_ppi, m_keeper, m_notes, true).integer("Count", count);
    if (count > MaxKeystrokes)
        m_notes << QCoreApplication::translate("mf::EditorPropertyStorage", "The number of key bindings (%1) is %2, more than %3: the stored key bindings "
                                  "are not used.")
                       .arg(path(collection, "Count"))
                       .arg(count)
                       .arg(MaxKeystrokes);
    // Must precede reserve() and the loop, whose memory and time grow with a number taken straight
    // from the file.
    if (count < 0 || count > MaxKeystrokes)
        return;
    QList<KeyStroke> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        // A fresh binding for each index. If the item's section is missing, the default one is
        // still appended, so the list always has exactly count entries.
        KeyStroke k;
        const QString item = collection + QStringLiteral("\\Item") + QString::number(i);
        if (m_storage.sectionExists(item)) {
            // A new reader for each item confines a failure to it: a Command that doesn't convert
            // skips that item's shortcuts, but the next item is read normally.
            StoreReader r(m_storage, {item, {}}, m_ppi, m_keeper, m_notes, true);
            r.read("Command", k.command, SV::toCommand);
            r.integer("ShortCut", k.shortCut);
            r.integer("ShortCut2", k.shortCut2);
        }
        keys.append(k);
    }
    target = keys;
}

} // namespace

EditorPropertyStorage::EditorPropertyStorage(QString formPath, QString componentName)
    : m_formPath(std::move(formPath)), m_componentName(std::move(componentName))
{
}

QString EditorPropertyStorage::propertyPath(const char *property) const
{
    return IniFileStorage::concatPaths(m_formPath, m_componentName + QLatin1Char('_') + QLatin1String(property));
}

void EditorPropertyStorage::save(IniFileStorage &storage, const EditorProperties &properties, int ppi) const
{
    EditorProperties p = properties; // the walk visits members it may change
    // The prefix belongs to the form's own keys only, giving names like "Editor_TabWidth". It must
    // be the same in restore(), or saved values would not be found.
    StoreWriter writer(storage, {IniFileStorage::normalizePath(m_formPath), m_componentName + QLatin1Char('_')}, ppi);
    walkEditor(writer, p);
}

// Reads over the properties passed in, so p must already hold the values to use for anything not
// stored; FormStorage::restore() fills it from the editor first.
QStringList EditorPropertyStorage::restore(const IniFileStorage &storage, EditorProperties &p, int ppi) const
{
    QStringList notes;
    // Writes into the same list as the reader, so the notes come out in the order of the walk.
    RangeKeeper keeper(notes);
    StoreReader reader(storage, {IniFileStorage::normalizePath(m_formPath), m_componentName + QLatin1Char('_')}, ppi,
                       keeper, notes, false);
    walkEditor(reader, p);
    return notes;
}

} // namespace mf
