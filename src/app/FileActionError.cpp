/*
 * Returns the stored message, even an empty one, or a generic sentence.
 */
#include "app/FileActionError.h"

QString FileActionError::localizedDescription() const
{
    if (m_errorDescription)
        return *m_errorDescription;
    return QStringLiteral("The operation couldn’t be completed.");
}
