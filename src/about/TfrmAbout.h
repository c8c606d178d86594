#pragma once
#include <QDialog>

namespace mf {

// The About window: program name, version and the tidy it works with.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    TfrmAbout(const QString &appDir, const QString &versionText, QWidget *parent = nullptr);
};

} // namespace mf
