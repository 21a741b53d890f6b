// The desktop portal on the session bus (xdg-desktop-portal): one service
// and object whose interfaces the hot key and the colour preference use.
#pragma once

#include <QString>

namespace portal {

inline const QString SERVICE = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString OBJECT = QStringLiteral("/org/freedesktop/portal/desktop");

}   // namespace portal
