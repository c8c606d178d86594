#pragma once
#include "common/Folders.h"

#include <QString>

namespace mf {

// Where a tidy configuration in force comes from.
enum class TidyConfigSource {
    Given,   // named on the command line (--config)
    Site,    // a ".tidyrc" in the page's folder or a folder above it
    Default, // default.tidy: the user's in the settings folder, else the shipped one
};

struct TidyConfigChoice
{
    QString path;
    TidyConfigSource source = TidyConfigSource::Default;

    bool operator==(const TidyConfigChoice &) const = default;
};

// The file an edit of the configuration in force changes.
struct EditableTidyConfig
{
    QString path;         // a site's .tidyrc or the given file; else the user's default.tidy in the settings folder
    QString templatePath; // what the user's default.tidy starts from while it does not exist: the shipped one
    TidyConfigSource source = TidyConfigSource::Default;
};

// Tells which tidy configuration is in force for a page. Settings travel
// with a site: a ".tidyrc" in the page's folder or in any folder above it is
// used instead of default.tidy, the nearest one winning. The search stops
// after the user's home folder when the page is inside it, else after the
// root. A configuration given on the command line wins over both.
//
// A ".tidyrc" is read from the site, so it is outside input: tidy never runs
// with it as it is, only through TidyRunConfig, which leaves out every option
// that decides where or whether tidy writes.
class TidyConfigLocator
{
public:
    static const QString SiteFileName; // ".tidyrc"

    // home: where the search stops; empty: the user's home folder.
    explicit TidyConfigLocator(Folders folders, QString home = QString());

    // The configuration that wins over every other (--config), or none.
    void setGiven(const QString &file) { m_given = file; }
    const QString &given() const { return m_given; }

    // The configuration in force for the page file (a page never saved: an
    // empty path, so default.tidy or the given one). Throws mf::Error naming
    // the file and the reason when the one in force can't be read (a ".tidyrc"
    // without read permission, say, is reported rather than passed over) or
    // when there is none.
    TidyConfigChoice configFor(const QString &page) const;

    // The file to edit for the configuration in force for the page: the one
    // in force itself, except that default.tidy is always the user's own (the
    // shipped one is read only). Throws as configFor does.
    EditableTidyConfig editableConfigFor(const QString &page) const;

    // The nearest ".tidyrc" from folder up (folder included), or an empty
    // path. Anything of that name counts, readable or not; it is checked by
    // configFor.
    QString siteConfigAbove(const QString &folder) const;

    // Throws mf::Error "Cannot read the tidy configuration ..." unless path
    // is a readable file; returns its absolute path.
    static QString checkedReadable(const QString &path);

private:
    Folders m_folders;
    QString m_home;
    QString m_given;
};

} // namespace mf
