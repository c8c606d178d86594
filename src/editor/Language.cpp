/*
 * Holds a language's paintable elements in name order and lets callers restyle them by index. Each
 * setter compares before it writes and emits changed() just when the value differs, so listeners
 * such as SchemeLexer, which restyles on that signal, do no needless work.
 */
#include "editor/Language.h"

#include <algorithm>

namespace mf {

Language::Language(const QString &name, QList<LanguageElement> elements, QObject *parent)
    : QObject(parent), m_name(name), m_elements(std::move(elements))
{
    // The order set here fixes the element indexes for the object's life, as no method renames an
    // element.
    std::stable_sort(m_elements.begin(), m_elements.end(), [](const LanguageElement &a, const LanguageElement &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

int Language::indexOf(const QString &elementName) const
{
    for (int i = 0; i < m_elements.size(); ++i)
        if (m_elements.at(i).name.compare(elementName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Language::setForeground(int index, Colour colour)
{
    if (m_elements[index].foreground == colour)
        return;
    m_elements[index].foreground = colour;
    emit changed();
}

void Language::setBackground(int index, Colour colour)
{
    if (m_elements[index].background == colour)
        return;
    m_elements[index].background = colour;
    emit changed();
}

void Language::setStyle(int index, int style)
{
    // Masking comes before the comparison: 17 becomes 1, so an element that is already bold emits
    // nothing.
    style &= FontStyleMask;
    if (m_elements[index].style == style)
        return;
    m_elements[index].style = style;
    emit changed();
}

void Language::assignFrom(const Language &other)
{
    // Gathers all differences into one signal; elements with no namesake in the other language
    // keep their look.
    bool any = false;
    for (LanguageElement &mine : m_elements) {
        const int i = other.indexOf(mine.name);
        if (i < 0)
            continue;
        const LanguageElement &theirs = other.element(i);
        if (mine.foreground == theirs.foreground && mine.background == theirs.background && mine.style == theirs.style)
            continue;
        mine.foreground = theirs.foreground;
        mine.background = theirs.background;
        mine.style = theirs.style;
        any = true;
    }
    if (any)
        emit changed();
}

void Language::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit changed();
}

} // namespace mf
