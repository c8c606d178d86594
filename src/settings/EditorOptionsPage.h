#pragma once
#include "settings/EditorProperties.h"

#include <QList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;

namespace mf {

// The Options page of the editor options: the behaviour switches as 24 boxes
// in two columns ("No caret" and "No selection" hidden) and the caret shapes.
class EditorOptionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit EditorOptionsPage(QWidget *parent = nullptr);

    void load(const EditorProperties &properties);
    // The switch set is built from the boxes alone: switches without a box
    // end up off.
    void store(EditorProperties &properties) const;

    // The box with this caption, or nullptr.
    QCheckBox *box(const QString &caption) const;
    QComboBox *cInsertCaret;
    QComboBox *cOverwriteCaret;

private:
    struct Box
    {
        QCheckBox *check;
        std::optional<EditorOption> option; // none: WantTabs
    };
    QList<Box> m_boxes;
};

} // namespace mf
