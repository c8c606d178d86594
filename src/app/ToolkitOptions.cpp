/*
 * Sorts the command line into Qt's options and the program's own by name alone, in a single pass
 * that keeps the order within each list. An option not known here stays with the program, whose
 * parser can then refuse it.
 */
#include "app/ToolkitOptions.h"

namespace mf {

namespace {

// Qt 6's own options: those of the GUI and widget application objects and of
// the X11 platform plugin.
const QStringList WithValue = {
    QStringLiteral("platform"),      QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),        QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),  QStringLiteral("session"),            QStringLiteral("display"),
    QStringLiteral("geometry"),      QStringLiteral("name"),               QStringLiteral("title"),
    QStringLiteral("style"),         QStringLiteral("stylesheet"),         QStringLiteral("qmljsdebugger"),
};
// These take no value. Listed under WithValue instead, -reverse page.htm would swallow the page.
const QStringList WithoutValue = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),
};

} // namespace

ToolkitOptions::Split ToolkitOptions::split(const QStringList &arguments)
{
    Split result;
    if (arguments.isEmpty())
        return result;
    result.own << arguments.first();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // mid(i) keeps the "--" itself, so the program's parser also learns that options end
        // there.
        if (argument == QLatin1String("--")) {
            result.own << arguments.mid(i);
            break;
        }
        QString name = argument;
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 2);
        else if (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        else {
            result.own << argument;
            continue;
        }
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        // For -style=fusion, equals is 5 and left(5) is "style": name and value travel as one
        // argument.
        if (equals > 0 && WithValue.contains(name.left(equals))) {
            result.toolkit << argument;
        } else if (WithValue.contains(name)) {
            // The next argument is the value whatever it looks like: -platform --help sends both
            // to Qt. At the end of the line the option goes alone.
            result.toolkit << argument;
            if (i + 1 < arguments.size())
                result.toolkit << arguments.at(++i);
        } else if (WithoutValue.contains(name)) {
            result.toolkit << argument;
        } else {
            result.own << argument;
        }
    }
    return result;
}

} // namespace mf
