#pragma once
#include "tidy/TidyOption.h"

#include <QObject>
#include <QString>

class QWidget;

namespace mf {

// The control of one tidy option in the settings editor, made to fit its
// type: a check box (Boolean), a drop-down list (AutoBool, Enum, Encoding),
// a number field (Integer) or a text field (String, lists, unknown types).
// It shows a value as the file holds it and gives back the value to write.
class TidyOptionControl : public QObject
{
    Q_OBJECT
public:
    TidyOptionControl(const TidyOption &option, QWidget *parent);

    QWidget *widget() const { return m_widget; }
    const TidyOption &option() const { return m_option; }

    // Shows a value without telling edited(). A value the control has no
    // place for (a drop-down list given a value that is none of its choices)
    // is shown as it is, as an extra choice.
    void setValue(const QString &value);
    // The value the control shows, in the form it is written to the file.
    QString value() const;

signals:
    // The user changed the value.
    void edited();

private:
    TidyOption m_option;
    TidyControlKind m_kind;
    QWidget *m_widget = nullptr;
    bool m_setting = false;
};

} // namespace mf
