#pragma once
#include "search/ConfirmPlacement.h"

#include <QDialog>
#include <QMargins>

#include <optional>

class QLabel;
class QPushButton;

namespace mf {

// "Confirm replace": asks whether to replace one match. Closes with 6 (&Yes),
// 7 (&No), 2 (Cancel, Escape, close box) or 10 (Yes to &all).
class ConfirmReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    enum Result { Yes = 6, No = 7, Cancel = 2, YesToAll = 10 };

    // A top-level dialog; knownFrame is the frame an earlier question had.
    explicit ConfirmReplaceDialog(std::optional<QMargins> knownFrame = std::nullopt);

    // The frame the window manager gave this dialog when it was last hidden.
    std::optional<QMargins> shownFrame() const { return m_shownFrame; }

    // Sets the question for searchText and places the dialog beside the match.
    void PrepareForMatch(const ScreenArea &area, int x, int lineTop, int lineBottom, const QString &searchText);

    void reject() override;

    // The window frame's thickness on each side: the dialog's own once the
    // window manager has framed it, before that the frame an earlier
    // confirmation dialog had when it was shown, or the frame of the window the
    // user works in (the dialog is not framed before it is first shown, and
    // placing it by its bare size would cover the match).
    QMargins frameMargins() const;

protected:
    void hideEvent(QHideEvent *event) override;

public:
    QLabel *lblConfirmation = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnSkip = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnReplaceAll = nullptr;

private:
    void FormCreate();

    std::optional<QMargins> m_knownFrame;
    std::optional<QMargins> m_shownFrame;
};

} // namespace mf
