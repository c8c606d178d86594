#include "editor/SchemeLexer.h"

namespace mf {

SchemeLexer::SchemeLexer(Scheme scheme, QObject *parent) : QsciLexerCustom(parent), m_scheme(scheme) {}

const char *SchemeLexer::language() const
{
    switch (m_scheme) {
    case Html: return "HTML";
    case Css: return "Cascading Style Sheet";
    case JavaScript: return "JavaScript";
    case Multi: break;
    }
    return "HTML";
}

QString SchemeLexer::description(int style) const
{
    return style == 0 ? QStringLiteral("Default") : QString();
}

void SchemeLexer::styleText(int start, int end)
{
    if (end <= start)
        return;
    startStyling(start);
    setStyling(end - start, 0);
}

} // namespace mf
