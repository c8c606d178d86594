#pragma once
#include <QString>

namespace mf {

// The four folders the program uses, resolved once at start-up and passed to
// everything that reads or writes a file of the program's own (tests give
// temporary folders). No other code builds these paths.
//
// - program folder (read only): the executable's folder; `tidy` is looked up
//   there first, then on PATH.
// - data folder (read only): the program folder when it holds default.tidy (a
//   build tree), else <prefix>/share/marrowfane; the shipped default.tidy and
//   language colour files.
// - settings folder: $XDG_CONFIG_HOME/marrowfane, made when first written; the
//   INI files, storage.ini, the language colour files, the user's default.tidy.
// - working folder: $XDG_CACHE_HOME/marrowfane, made when first used; the tidy
//   working files, a private folder per batch run, and while a file is
//   written in place the copy of its old contents with its note
//   ("old-ID-NAME", "old-ID.saving"), left there when the save is interrupted.
class Folders
{
public:
    static const QString TidyConfigName; // "default.tidy"

    Folders(QString programFolder, QString dataFolder, QString settingsFolder, QString workingFolder);

    // The folders of the running program (needs the application object).
    static Folders forApplication();

    const QString &programFolder() const { return m_program; }
    const QString &dataFolder() const { return m_data; }
    const QString &settingsFolder() const { return m_settings; }
    const QString &workingFolder() const { return m_working; }

    // The configuration tidy runs with: the user's default.tidy in the settings
    // folder wins over the shipped one. Throws mf::Error naming both places when
    // neither exists.
    QString tidyConfig() const;

    // A language colour file ("HTML.ini"...) to read: the settings folder's,
    // else the data folder's when only that one exists.
    QString languageFileToRead(const QString &language) const;
    // Where a file of the settings folder is written (the folder is not made).
    QString settingsFile(const QString &name) const;

    // Make the folder when it is missing and check it can be written; return
    // its path. Throw mf::Error naming the folder and the reason.
    QString ensureSettingsFolder() const;
    QString ensureWorkingFolder() const;

private:
    QString m_program;
    QString m_data;
    QString m_settings;
    QString m_working;
};

} // namespace mf
