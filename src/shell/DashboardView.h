#pragma once

#include "app/PermissionKey.h"
#include "shell/ToolRowPoolView.h"

#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <optional>

class BackdropView;
class Center;
class HeaderBarView;
class PausedBannerView;
class QScrollArea;
class QVBoxLayout;
class SetupWelcomeView;
class SidebarView;

// The main window's content: the sidebar beside a column of the header bar and one page (or, on
// the first run, the welcome in their place), with the access prompt and, above it, the shortcut
// recorder laid over everything while they are up. It keeps nothing of its own but the search
// focus: all it shows follows Center.
class DashboardView : public QWidget {
    Q_OBJECT

public:
    explicit DashboardView(Center& center, QWidget* parent = nullptr);

    // The page widget shown now (the overview, the About page or a tool list). The page, the
    // sidebar and the scroll area are null until the first-run welcome has gone.
    QWidget* page() const { return m_page; }
    SidebarView* sidebar() const { return m_sidebar; }
    QScrollArea* scroll() const { return m_scroll; }
    // The first-run welcome while it shows.
    SetupWelcomeView* welcome() const { return m_welcome; }
    // Command-F: the search field takes the focus unless an overlay or the welcome is up.
    void focusSearch();

    static inline const QString contentName = QStringLiteral("dashboardContent");
    static inline const QString scrollName = QStringLiteral("dashboardScroll");
    static inline const QString accessLayerName = QStringLiteral("accessLayer");
    static inline const QString recorderLayerName = QStringLiteral("recorderLayer");
    // The Permissions page, which returns to its top whenever another permission is in view.
    static inline const QString accessTopName = QStringLiteral("accessTop");

    static constexpr QSize minimumSize{910, 640};
    static constexpr double accessDim = 0.43;
    static constexpr double recorderDim = 0.3;
    static constexpr int pageWidth = 900;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The sidebar beside the header bar and the page, built once nothing covers them.
    void buildContent();
    QWidget* detailColumn();
    void refreshPage();
    // Builds the page of this title in place of the one shown.
    void replacePage(const QString& title);
    void refreshOverlays();
    void refreshWelcome();
    void followExpandedPermission();
    bool overlaid() const;

    Center& m_center;
    QWidget* m_content;
    SidebarView* m_sidebar = nullptr;
    PausedBannerView* m_banner = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_pageColumn = nullptr;
    ToolRowPoolView m_rows;
    QWidget* m_page = nullptr;
    QStringList m_contents;
    QStringList m_identity;
    SetupWelcomeView* m_welcome = nullptr;
    std::optional<PermissionKey> m_expanded;
    BackdropView* m_accessLayer = nullptr;
    std::optional<QUuid> m_accessId;
    BackdropView* m_recorderLayer = nullptr;
    std::optional<QString> m_recordingId;
};
