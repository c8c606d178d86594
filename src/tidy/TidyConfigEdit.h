#pragma once
#include "tidy/TidyConfigFile.h"
#include "tidy/TidyOptionCatalog.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace mf {

// The changes the tidy settings editor makes to one configuration file,
// kept apart from the file until they are written: each option is set,
// reset to tidy's default (its setting goes) or has items taken off its
// list, and only those settings change in the file. A value set back to what
// the file had is no change.
class TidyConfigEdit
{
public:
    // The list option that holds the ids of the messages tidy does not show.
    static const QString MuteOption; // "mute"

    // Edits the configuration at `path`. When there is no file there yet,
    // the edit starts from `templatePath` (the shipped default.tidy) and
    // the first save makes the file. Throws mf::Error naming a file that
    // exists but can't be read.
    TidyConfigEdit(TidyOptionCatalog catalog, QString path, const QString &templatePath = {});

    const TidyOptionCatalog &catalog() const { return m_catalog; }
    const QString &path() const { return m_path; }
    // True when saving makes the file.
    bool createsFile() const;

    // The value the option has with the changes: its setting's (a list's
    // items over all of its settings, joined with ", "), else tidy's default.
    QString value(const QString &name) const;
    // True when the file with the changes sets the option.
    bool isSet(const QString &name) const;
    // True when the option is set to something else than tidy's default.
    bool differsFromDefault(const QString &name) const;
    bool isChanged(const QString &name) const;
    // The options this program gives its own value on every run (see
    // TidyRunConfig): a value set here would change nothing.
    static bool setByProgram(const QString &name);

    void setValue(const QString &name, const QString &value);
    // Back to tidy's default: the option's settings go.
    void reset(const QString &name);

    // The message ids the configuration hides (the items of "mute").
    QStringList hiddenMessages() const;
    // Takes one id off "mute".
    void showAgain(const QString &messageId);

    bool hasChanges() const;
    QStringList changedOptions() const;

    // The file as it would be written: the file as it is on disk now (or
    // the template), with the changes.
    TidyConfigFile toWrite() const;
    // The lines of tidy's complaints about a configuration that name a
    // changed option.
    QStringList rejections(const QStringList &complaints) const;
    // The changed options those complaints name, in the order first changed.
    QStringList rejectedOptions(const QStringList &complaints) const;
    // Writes a file made by toWrite(), making its folder when it is missing.
    // Throws mf::Error naming the file and the reason.
    void save(const TidyConfigFile &file, const QString &workFolder) const;

private:
    struct Change
    {
        enum class Kind { Set, Reset, Unlist };
        Kind kind = Kind::Set;
        QString value;     // Set
        QStringList items; // Unlist
    };

    TidyConfigFile applied(TidyConfigFile file) const;
    TidyConfigFile current() const { return applied(m_original); }
    QString valueIn(const TidyConfigFile &file, const QString &name) const;
    bool listLike(const QString &name) const;
    Change *changeOf(const QString &name);
    void dropChange(const QString &name);

    TidyOptionCatalog m_catalog;
    QString m_path;
    TidyConfigFile m_original;
    std::vector<std::pair<QString, Change>> m_changes; // lower-case names, in the order first changed
};

} // namespace mf
