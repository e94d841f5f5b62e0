#pragma once

#include <QString>
#include <QUuid>

namespace plat {

// The one text form of a UUID wherever it is stored, shown or part of an id: upper case, no braces.
inline QString uuidString(const QUuid& uuid = QUuid::createUuid())
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace plat
