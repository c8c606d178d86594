#pragma once
#include <QDialog>

namespace mf {

// The About window: program name, version and the tidy it works with.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    AboutDialog(const QString &appDir, const QString &versionText, QWidget *parent = nullptr);
};

} // namespace mf
