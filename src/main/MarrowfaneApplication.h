#pragma once
#include <QApplication>

namespace mf {

// The application object: a failure that escapes an event handler is shown in
// the standard error box and the program goes on.
class MarrowfaneApplication : public QApplication
{
    Q_OBJECT
public:
    MarrowfaneApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace mf
