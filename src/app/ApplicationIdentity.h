#pragma once
#include <QIcon>

class QGuiApplication;

namespace mf {

// The program's icon, drawn at every size the desktop asks for.
QIcon applicationIcon();

// Gives the application its icon (every window shows it) and its desktop id,
// which lets the desktop match its windows with the desktop entry.
void applyApplicationIdentity(QGuiApplication &app);

} // namespace mf
