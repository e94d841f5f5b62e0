#pragma once

#include "app/FileActionError.h"
#include "platform/FileError.h"
#include "support/FileFixtures.h"
#include "support/QtPrinters.h"

#include <QString>
#include <QUrl>

#include <functional>

namespace qvfiles {

namespace fx = testsupport::files;

inline QUrl url(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

inline QString pathOf(const QUrl& url)
{
    return url.toLocalFile();
}

// What a call refused with: the FileActionError's message, "platform: <errno>" for a plat::FileError,
// or "" when it went through.
inline QString refusal(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    } catch (const plat::FileError& error) {
        return QStringLiteral("platform: %1").arg(error.code());
    }
    return {};
}

inline const QString scopeMessage = QStringLiteral("This location is outside Quorvantelis’s file access scope.");

} // namespace qvfiles
