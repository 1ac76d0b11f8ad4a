#pragma once

#include <QIcon>

namespace lumeno::platform {

class Bundle;

// Lumeno's own icon for its windows, alerts and About panel: the one shipped
// in the bundle's icon theme, else the one the desktop's theme knows by the
// bundle identifier (an installed Lumeno), else none.
QIcon applicationIcon(const Bundle& bundle);

} // namespace lumeno::platform
