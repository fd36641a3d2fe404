#include "ui/ProgramIcon.h"

#include <QString>

// The sizes rendered from the SVG (app/icons/qorva-N.png).
static constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

QIcon ProgramIcon()
{
    // The pictures are compiled into a static library: their registration
    // is kept in the program only when something refers to it.
    Q_INIT_RESOURCE(qorva);
    QIcon icon;
    for (int size : IconSizes)
        icon.addFile(QStringLiteral(":/icons/qorva-%1.png").arg(size), QSize(size, size));
    return icon;
}
