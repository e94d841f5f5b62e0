#pragma once

#include <QString>

namespace plat {

// Text for the Qt controls that read "&" as the mark of a mnemonic (menus, their titles, push
// buttons), so that a title such as "Mouse & Trackpad" shows as it stands.
inline QString literalText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace plat
