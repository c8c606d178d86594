/*
 * Keeps pending edits to a tidy configuration as a list of changes beside the untouched
 * m_original, one change per lower-case option name. Queries replay the list onto a copy of
 * m_original through current(), so they show the edited state without storing it. toWrite()
 * replays the same list onto the file as it is on disk at that moment, and save() writes the
 * result it is given. setValue, reset and showAgain drop a change that would leave the original as
 * it was.
 */
#include "tidy/TidyConfigEdit.h"

#include "common/Error.h"
#include "tidy/TidyRunConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace mf {

const QString TidyConfigEdit::MuteOption = QStringLiteral("mute");

namespace {

TidyConfigFile readIfThere(const QString &path)
{
    // An empty or missing path gives an empty configuration, not an error.
    return (!path.isEmpty() && QFileInfo::exists(path)) ? TidyConfigFile::read(path) : TidyConfigFile();
}

} // namespace

// m_original is read through m_path, which works because m_path is declared before it and so is
// already initialised; the parameter path has been moved from by then.
TidyConfigEdit::TidyConfigEdit(TidyOptionCatalog catalog, QString path, const QString &templatePath)
    : m_catalog(std::move(catalog)), m_path(std::move(path)),
      m_original(QFileInfo::exists(m_path) ? TidyConfigFile::read(m_path) : readIfThere(templatePath))
{
}

bool TidyConfigEdit::createsFile() const
{
    return !QFileInfo::exists(m_path);
}

bool TidyConfigEdit::listLike(const QString &name) const
{
    const TidyOption *option = m_catalog.find(name);
    // "mute" counts as a list even when the catalog does not know it or does not mark it as one.
    return (option && option->isList()) || name.compare(MuteOption, Qt::CaseInsensitive) == 0;
}

QString TidyConfigEdit::valueIn(const TidyConfigFile &file, const QString &name) const
{
    if (file.contains(name)) {
        if (listLike(name))
            return file.listItems(name).join(QStringLiteral(", "));
        // The contains() test above guarantees that the optional holds a value.
        return *file.value(name);
    }
    const TidyOption *option = m_catalog.find(name);
    return option ? option->defaultValue : QString();
}

QString TidyConfigEdit::value(const QString &name) const
{
    return valueIn(current(), name);
}

bool TidyConfigEdit::isSet(const QString &name) const
{
    return current().contains(name);
}

bool TidyConfigEdit::differsFromDefault(const QString &name) const
{
    const TidyOption *option = m_catalog.find(name);
    // An option the catalog does not know has no default to compare with, so being set is enough
    // to differ.
    if (!isSet(name) || !option)
        return isSet(name);
    return !option->sameValue(value(name), option->defaultValue);
}

bool TidyConfigEdit::isChanged(const QString &name) const
{
    return std::any_of(m_changes.begin(), m_changes.end(),
                       [key = name.toLower()](const auto &c) { return c.first == key; });
}

bool TidyConfigEdit::setByProgram(const QString &name)
{
    return TidyRunConfig::OwnedOptions.contains(name.toLower());
}

// Finds the option's change or adds an empty one, which has kind Set and an empty value; callers
// must fill it in at once. The pointer goes into m_changes and is good only until an entry is
// added or dropped.
TidyConfigEdit::Change *TidyConfigEdit::changeOf(const QString &name)
{
    const QString key = name.toLower();
    for (auto &c : m_changes)
        if (c.first == key)
            return &c.second;
    m_changes.emplace_back(key, Change());
    return &m_changes.back().second;
}

void TidyConfigEdit::dropChange(const QString &name)
{
    const QString key = name.toLower();
    m_changes.erase(std::remove_if(m_changes.begin(), m_changes.end(), [&](const auto &c) { return c.first == key; }),
                    m_changes.end());
}

void TidyConfigEdit::setValue(const QString &name, const QString &value)
{
    const TidyOption *option = m_catalog.find(name);
    // This is the default when the file does not set the option, so choosing the default for an
    // unset option records no change.
    const QString original = valueIn(m_original, name);
    const bool same = listLike(name) ? TidyOption::listItems(value) == TidyOption::listItems(original)
                      : option       ? option->sameValue(value, original)
                                     : value.trimmed() == original.trimmed();
    if (same) {
        dropChange(name);
        return;
    }
    Change *change = changeOf(name);
    *change = Change();
    change->value = value;
}

void TidyConfigEdit::reset(const QString &name)
{
    // With no setting in the original there is nothing to remove; forgetting a pending value
    // already brings the default back.
    if (!m_original.contains(name)) {
        dropChange(name);
        return;
    }
    Change *change = changeOf(name);
    *change = Change();
    change->kind = Change::Kind::Reset;
}

QStringList TidyConfigEdit::hiddenMessages() const
{
    return current().listItems(MuteOption);
}

void TidyConfigEdit::showAgain(const QString &messageId)
{
    // This also keeps out a pending Reset, since no ids are left after one. Below, the change is
    // therefore Set or Unlist.
    if (!hiddenMessages().contains(messageId, Qt::CaseInsensitive))
        return;
    if (!isChanged(MuteOption)) {
        Change *change = changeOf(MuteOption);
        // Unlist records the ids to take off, not the remaining list, so ids added to the file
        // meanwhile survive toWrite().
        change->kind = Change::Kind::Unlist;
    }
    Change *change = changeOf(MuteOption);
    if (change->kind == Change::Kind::Set) {
        QStringList items = TidyOption::listItems(change->value);
        items.removeIf([&](const QString &item) { return item.compare(messageId, Qt::CaseInsensitive) == 0; });
        change->value = items.join(QStringLiteral(", "));
        if (items.isEmpty())
            reset(MuteOption);
    } else {
        change->items << messageId;
    }
    // If the original hides A and a pending value says "A, B", showing B again leads back to the
    // original bytes, and the change goes.
    if (current().bytes() == m_original.bytes())
        dropChange(MuteOption);
}

bool TidyConfigEdit::hasChanges() const
{
    // Bytes are compared rather than m_changes being tested for entries, so a change that alters
    // nothing in the original does not count.
    return current().bytes() != m_original.bytes();
}

QStringList TidyConfigEdit::changedOptions() const
{
    QStringList out;
    for (const auto &c : m_changes)
        out << c.first;
    return out;
}

// Takes the file by value and edits that copy. Changes run in the order first made, which is also
// the order in which new settings are appended.
TidyConfigFile TidyConfigEdit::applied(TidyConfigFile file) const
{
    for (const auto &[name, change] : m_changes) {
        switch (change.kind) {
        case Change::Kind::Set: file.setValue(name, change.value); break;
        case Change::Kind::Reset: file.remove(name); break;
        case Change::Kind::Unlist:
            for (const QString &item : change.items)
                file.removeFromList(name, item);
            break;
        }
    }
    return file;
}

TidyConfigFile TidyConfigEdit::toWrite() const
{
    // Changes made to the file meanwhile (a message hidden from another
    // window) stay: the edits go onto the file as it is now.
    return applied(QFileInfo::exists(m_path) ? TidyConfigFile::read(m_path) : m_original);
}

namespace {

// True when a complaint of tidy's names the option (as a word of its own).
bool names(const QString &complaint, const QString &option)
{
    // The hyphen counts as part of a word, so "indent" is not found in "indent-spaces", as it
    // would be with a plain word boundary.
    const QRegularExpression word(
        QStringLiteral("(?<![A-Za-z0-9_-])%1(?![A-Za-z0-9_-])").arg(QRegularExpression::escape(option)),
        QRegularExpression::CaseInsensitiveOption);
    return word.match(complaint).hasMatch();
}

} // namespace

QStringList TidyConfigEdit::rejections(const QStringList &complaints) const
{
    QStringList out;
    // A complaint is listed once even if it names several changed options.
    for (const QString &complaint : complaints)
        if (std::any_of(m_changes.begin(), m_changes.end(), [&](const auto &c) { return names(complaint, c.first); }))
            out << complaint;
    return out;
}

QStringList TidyConfigEdit::rejectedOptions(const QStringList &complaints) const
{
    QStringList out;
    for (const auto &c : m_changes)
        if (std::any_of(complaints.begin(), complaints.end(), [&](const QString &line) { return names(line, c.first); }))
            out << c.first;
    return out;
}

void TidyConfigEdit::save(const TidyConfigFile &file, const QString &workFolder) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(QCoreApplication::translate("mf::TidyConfigEdit", "Unable to write to %1: the folder %2 could not be made").arg(m_path, folder));
    file.write(m_path, workFolder);
}

} // namespace mf
