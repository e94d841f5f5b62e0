/*
 * Gives permission keys their display names and builds the shared key lists once, on first use,
 * with a single bundle table feeding both the application names and the automation keys.
 */
#include "app/PermissionKey.h"

#include <utility>

namespace {

// Row order is the order of `apps()`, and so of the tail of `all()`; a new row adds both a title
// and a tracked key.
const std::pair<const char*, const char*> appTitles[] = {
    {"com.apple.finder", "Finder"}, {"com.apple.systemevents", "System Events"},
    {"com.apple.Notes", "Notes"},   {"com.apple.mail", "Mail"},
    {"com.apple.Music", "Music"},   {"com.spotify.client", "Spotify"},
};

} // namespace

QString PermissionKey::title() const
{
    switch (m_case) {
    case Case::accessibility:
        return QStringLiteral("Accessibility");
    case Case::screen:
        return QStringLiteral("Screen Recording");
    case Case::input:
        return QStringLiteral("Input Monitoring");
    case Case::automation:
        for (const auto& [bundle, title] : appTitles)
            if (m_bundle == QLatin1String(bundle))
                return QString::fromUtf8(title);
        // A bundle id outside the table serves as its own title, so the user still sees which
        // application is meant.
        return m_bundle;
    }
    return {};
}

const std::vector<PermissionKey>& PermissionKey::system()
{
    static const std::vector<PermissionKey> keys{accessibility(), screen(), input()};
    return keys;
}

const std::vector<PermissionKey>& PermissionKey::apps()
{
    static const std::vector<PermissionKey> keys = [] {
        std::vector<PermissionKey> result;
        for (const auto& [bundle, title] : appTitles)
            result.push_back(automation(QString::fromUtf8(bundle)));
        return result;
    }();
    return keys;
}

const std::vector<PermissionKey>& PermissionKey::all()
{
    static const std::vector<PermissionKey> keys = [] {
        std::vector<PermissionKey> result = system();
        result.insert(result.end(), apps().begin(), apps().end());
        return result;
    }();
    return keys;
}
