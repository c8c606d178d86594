#include "common/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

// The compiled marrowfane_en.qm (made by the build from translations/).
extern const unsigned char mfEnglishTranslation[];
extern const int mfEnglishTranslation_size;

namespace mf {

namespace {

// One translator per file, owned by the application.
bool installFile(const QLocale &locale, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

// The English plural forms, built into the program, below everything else.
void installBuiltIn()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(mfEnglishTranslation, mfEnglishTranslation_size))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

QStringList Translations::install(const QString &dataFolder, const QLocale &locale)
{
    QStringList installed;
    // Installed last, searched first: the program's own over Qt's.
    const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (installFile(locale, QStringLiteral("qtbase"), qt))
        installed << QStringLiteral("qtbase");
    const QString own = QDir(dataFolder).filePath(QStringLiteral("translations"));
    if (installFile(locale, fileBaseName(), own))
        installed << fileBaseName();
    return installed;
}

// Before main's first line that could print a plural, in every program of
// the project (the tests and the batch included).
Q_COREAPP_STARTUP_FUNCTION(installBuiltIn)

} // namespace mf
