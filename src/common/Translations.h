#pragma once
#include <QLocale>
#include <QString>

namespace mf {

// The program's translations. Every program that links the core starts
// with the built-in English one (it holds the English plural forms, "1
// warning" / "2 warnings"); a window program then adds the translations for
// the desktop's language: the program's marrowfane_<language>.qm from the
// data folder's "translations" folder, and Qt's own qtbase_<language>.qm
// where it is installed. Without them the texts stay English.
class Translations
{
public:
    // The .qm file names the program looks for, without the folder.
    static QString fileBaseName() { return QStringLiteral("marrowfane"); }

    // Installs the translations for `locale` on the running application.
    // Returns the files it installed (the built-in one not counted).
    static QStringList install(const QString &dataFolder, const QLocale &locale);
};

} // namespace mf
