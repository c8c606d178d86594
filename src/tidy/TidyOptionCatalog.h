#pragma once
#include "tidy/TidyOption.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace mf {

// Every option the installed tidy has, read from what `tidy -xml-config`
// prints: name, class, type, default, choices and description. Nothing is
// known in advance, so an older or newer tidy shows its own options, and an
// option of a type this program does not know is kept as text.
class TidyOptionCatalog
{
public:
    TidyOptionCatalog() = default;

    // Reads tidy's XML. Throws mf::Error saying what is wrong with it (not
    // XML, no options).
    static TidyOptionCatalog parse(const QByteArray &xml);

    // tidy's version as its XML gives it ("5.6.0"); empty when it gives none.
    const QString &version() const { return m_version; }
    // In tidy's order.
    const std::vector<TidyOption> &options() const { return m_options; }
    // The option of that name (letter case ignored), or null.
    const TidyOption *find(const QString &name) const;
    // The options' classes, in the order they first appear.
    QStringList classes() const;

    // A description's text (its markup dropped, <br/> a line break) made
    // plain: blanks run together, each line trimmed, empty lines dropped.
    static QString plainText(const QString &markup);

private:
    QString m_version;
    std::vector<TidyOption> m_options;
};

} // namespace mf
