#include "settings/EditorOptionsDialog.h"

#include "common/AccessibleNames.h"
#include "settings/EditorColourPage.h"
#include "settings/EditorDisplayPage.h"
#include "settings/EditorKeystrokesPage.h"
#include "settings/EditorOptionsPage.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mf {

EditorOptionsDialog::EditorOptionsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmEditorOptionsDialog"));
    setWindowTitle(tr("Editor Options"));
    setModal(true);
    m_pages = new QTabWidget;
    m_pages->setAccessibleName(tr("Pages"));
    m_display = new EditorDisplayPage;
    m_options = new EditorOptionsPage;
    m_keystrokes = new EditorKeystrokesPage;
    m_colour = new EditorColourPage;
    m_pages->addTab(m_display, tr("Display"));
    m_pages->addTab(m_options, tr("Options"));
    m_pages->addTab(m_keystrokes, tr("Keystrokes"));
    m_pages->addTab(m_colour, tr("Color"));
    m_buttons = new QDialogButtonBox;
    // Enter and Escape are OK's and Cancel's keys; their letters are left to
    // the pages, whose controls each have a mnemonic of their own.
    m_buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    m_buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // Enter presses OK whichever page button has the focus (Space presses
    // that button); only the key fields and the code sample keep Enter.
    for (QPushButton *button : m_pages->findChildren<QPushButton *>())
        button->setAutoDefault(false);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_pages);
    column->addWidget(m_buttons);
    nameControlsByTheirLabels(this);
}

EditorOptionsDialog::~EditorOptionsDialog() = default;

bool EditorOptionsDialog::Execute(EditorProperties &carrier)
{
    const int count = OnGetHighlighterCount ? OnGetHighlighterCount() : 0;
    if (count > 0 && count != m_colour->languageCount()) {
        QList<const Language *> sources;
        for (int i = 0; i <= count; ++i) // one past the end answers none
            sources.append(OnGetHighlighter ? OnGetHighlighter(i) : nullptr);
        m_colour->setLanguages(sources);
    }
    m_display->load(carrier);
    m_options->load(carrier);
    m_keystrokes->load(carrier.keystrokes);
    m_colour->refresh();
    m_pages->setCurrentWidget(m_display);
    if (exec() != QDialog::Accepted)
        return false;
    m_display->store(carrier);
    m_options->store(carrier);
    carrier.keystrokes = m_keystrokes->keystrokes();
    return true;
}

int EditorOptionsDialog::workingCopyCount() const
{
    return m_colour->languageCount();
}

const Language *EditorOptionsDialog::workingCopy(int index) const
{
    return m_colour->workingCopy(index);
}

void EditorOptionsDialog::accept()
{
    // A binding being edited is taken first; a refused one keeps the dialog open.
    if (!m_keystrokes->update())
        return;
    QDialog::accept();
}

void EditorOptionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_pages->setCurrentWidget(m_display);
    // The focus starts on the page tabs, where Enter can only mean OK.
    m_pages->tabBar()->setFocus(Qt::TabFocusReason);
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

} // namespace mf
