#pragma once
#include <QStringList>

namespace mf {

// The options that Qt's application object takes for itself (-platform NAME,
// -style NAME, -reverse, ...; one dash or two, with their values), told apart
// from the program's own before any application object exists, so that the
// program's command line can be read, and refused, without a display.
class ToolkitOptions
{
public:
    struct Split
    {
        QStringList own;     // the program's name and its own arguments, in order
        QStringList toolkit; // Qt's options with their values, in order
    };

    // arguments: the whole command line, the program's name first. After
    // "--" every argument is the program's own.
    static Split split(const QStringList &arguments);
};

} // namespace mf
