/*
 * Builds the widget that fits an option's type and carries values between it and the text of the
 * configuration. The constructor chooses the widget by control kind, and setValue() and value()
 * switch on that same kind to cast m_widget back, so a new kind needs a matching branch in all
 * three. While setValue() runs, m_setting is true, which keeps the widget's change signals from
 * being passed on as edited().
 */
#include "tidy/TidyOptionControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <climits>

namespace mf {

TidyOptionControl::TidyOptionControl(const TidyOption &option, QWidget *parent)
    : QObject(parent), m_option(option), m_kind(option.controlKind())
{
    // Toggled, currentIndexChanged and valueChanged also fire when code sets the widget, hence the
    // test of m_setting.
    const auto changed = [this] {
        if (!m_setting)
            emit edited();
    };
    switch (m_kind) {
    case TidyControlKind::CheckBox: {
        auto *box = new QCheckBox(parent);
        connect(box, &QCheckBox::toggled, this, changed);
        m_widget = box;
        break;
    }
    case TidyControlKind::Choice: {
        auto *box = new QComboBox(parent);
        // The item shows the choice's text and holds its value as data; setValue() searches the
        // data and value() returns it.
        for (const QString &choice : option.choices)
            box->addItem(choice, TidyOption::choiceValue(choice));
        // Narrow enough for big fonts; the list shows the choices whole.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(10);
        connect(box, &QComboBox::currentIndexChanged, this, changed);
        m_widget = box;
        break;
    }
    case TidyControlKind::Number: {
        auto *box = new QSpinBox(parent);
        box->setRange(0, INT_MAX);
        box->setAccelerated(true);
        // Room for ten digits, as many as INT_MAX (2147483647) has, plus some for the frame and
        // arrows.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(10, QLatin1Char('0')))
                             + box->fontMetrics().averageCharWidth() * 4);
        connect(box, &QSpinBox::valueChanged, this, changed);
        m_widget = box;
        break;
    }
    case TidyControlKind::Text:
    case TidyControlKind::List: {
        auto *edit = new QLineEdit(parent);
        if (m_kind == TidyControlKind::List)
            edit->setPlaceholderText(tr("Names separated by commas"));
        connect(edit, &QLineEdit::textEdited, this, changed);
        m_widget = edit;
        break;
    }
    }
    m_widget->setObjectName(QStringLiteral("option:") + option.name);
    m_widget->setAccessibleName(option.name);
}

void TidyOptionControl::setValue(const QString &value)
{
    m_setting = true;
    const QString canonical = m_option.canonical(value);
    switch (m_kind) {
    case TidyControlKind::CheckBox:
        static_cast<QCheckBox *>(m_widget)->setChecked(canonical == QLatin1String("yes"));
        break;
    case TidyControlKind::Choice: {
        auto *box = static_cast<QComboBox *>(m_widget);
        int index = box->findData(canonical);
        // The extra item has the trimmed text as its data too, so value() gives an unknown value
        // back instead of replacing it with a known choice.
        if (index < 0) {
            box->addItem(value.trimmed(), value.trimmed());
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
        break;
    }
    case TidyControlKind::Number:
        // Text that is no unsigned number becomes 0, and a larger number is cut to the field's
        // limit: 3000000000 becomes 2147483647. The cut comes before the cast to int, which could
        // not hold it.
        static_cast<QSpinBox *>(m_widget)->setValue(int(std::min<qulonglong>(canonical.toULongLong(), INT_MAX)));
        break;
    case TidyControlKind::Text:
    case TidyControlKind::List:
        static_cast<QLineEdit *>(m_widget)->setText(m_kind == TidyControlKind::List ? canonical : value);
        break;
    }
    m_setting = false;
}

QString TidyOptionControl::value() const
{
    switch (m_kind) {
    case TidyControlKind::CheckBox:
        return static_cast<QCheckBox *>(m_widget)->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    case TidyControlKind::Choice: return static_cast<QComboBox *>(m_widget)->currentData().toString();
    case TidyControlKind::Number: return QString::number(static_cast<QSpinBox *>(m_widget)->value());
    case TidyControlKind::Text:
    case TidyControlKind::List: return static_cast<QLineEdit *>(m_widget)->text();
    }
    return QString();
}

} // namespace mf
