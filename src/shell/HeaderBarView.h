#pragma once

#include "app/Pages.h"

#include <QWidget>

#include <optional>

class Center;
class QHBoxLayout;
class TextBlock;

// The bar above every page: the title and at most one control of that page (the scope filter,
// the shelf button, the way to the permissions page, Recheck and Done, or the enabled count).
class HeaderBarView : public QWidget {
    Q_OBJECT

public:
    explicit HeaderBarView(Center& center, QWidget* parent = nullptr);

    enum class Trailing { none, scope, shelf, permissions, recheck, enabled };
    // The control the bar shows for the current title.
    static Trailing trailing(Center& center);

    static inline const QStringList studioPages{
        Pages::workflows,         Pages::mediaReview, Pages::screenshotStudio, Pages::clipboardStudio,
        Pages::workspaceProfiles, Pages::audioMixer,  Pages::contextActions,
    };

    static inline const QString titleName = QStringLiteral("barTitle");
    static inline const QString scopeName = QStringLiteral("barScope");
    static QString scopeOptionName(const QString& value) { return QStringLiteral("barScope:") + value; }
    static inline const QString shelfName = QStringLiteral("barShelf");
    static inline const QString permissionsName = QStringLiteral("barPermissions");
    static inline const QString recheckName = QStringLiteral("barRecheck");
    static inline const QString doneName = QStringLiteral("barDone");
    static inline const QString enabledName = QStringLiteral("barEnabled");

private:
    void refresh();
    QWidget* build(Trailing kind);

    Center& m_center;
    TextBlock* m_title;
    QHBoxLayout* m_row;
    QWidget* m_control = nullptr;
    std::optional<Trailing> m_shown;
};
