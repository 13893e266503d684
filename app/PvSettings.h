#pragma once
// What the window remembers between runs: ~/.config/parvolin/parvolin.conf (below
// $XDG_CONFIG_HOME when it is set).
#include <QSettings>

inline QSettings PvSettingsFile() { return QSettings(QStringLiteral("parvolin"), QStringLiteral("parvolin")); }

namespace PvSettingsKey {
inline const QString LastFolder = QStringLiteral("Dialogs/LastFolder");
inline const QString WindowGeometry = QStringLiteral("Window/Geometry");
inline const QString ListColumns = QStringLiteral("Window/ListColumns");
// The name pattern "Заполнить теги из имён" used last.
inline const QString FillPattern = QStringLiteral("Dialogs/FillPattern");
}  // namespace PvSettingsKey
