#pragma once
#include "editor/LanguageElement.h"

#include <QList>
#include <QObject>

namespace mf {

// A language of the editor (HTML, CSS or JavaScript): its name and its
// elements, kept sorted by name without regard to letter case. The element
// index is what the language's tokenizer assigns to text.
class Language : public QObject
{
    Q_OBJECT
public:
    Language(const QString &name, QList<LanguageElement> elements, QObject *parent = nullptr);

    const QString &name() const { return m_name; }
    int elementCount() const { return int(m_elements.size()); }
    const LanguageElement &element(int index) const { return m_elements.at(index); }
    const QList<LanguageElement> &elements() const { return m_elements; }
    // Index of the element with this name (letter case ignored), or -1.
    int indexOf(const QString &elementName) const;

    void setForeground(int index, Colour colour);
    void setBackground(int index, Colour colour);
    // Bits outside bold, italic, underline and strike-out are dropped.
    void setStyle(int index, int style);
    // Takes colours and style from the element of the same name in `other`.
    void assignFrom(const Language &other);

    // A disabled language takes no part in the HTML page's regions.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    // An element's colours or style, or the enabled flag, changed.
    void changed();

private:
    QString m_name;
    QList<LanguageElement> m_elements;
    bool m_enabled = true;
};

} // namespace mf
