// The program's icon for its windows (title bar, task bar, window switcher):
// the picture of app/icons/qorva.svg, rendered at the usual sizes, because
// Qt draws SVG icons only where its SVG module is installed.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
