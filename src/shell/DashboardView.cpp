#include "shell/DashboardView.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "audio/MixerView.h"
#include "capture/ScreenshotStudioView.h"
#include "clipboard/ClipboardStudioView.h"
#include "platform/Workspace.h"
#include "review/ReviewView.h"
#include "setup/AccessPromptView.h"
#include "setup/PermissionsView.h"
#include "setup/PreferencesView.h"
#include "setup/SetupWelcomeView.h"
#include "shell/AboutQuorvantelisView.h"
#include "shell/BackdropView.h"
#include "shell/DashboardModel.h"
#include "shell/DashboardPage.h"
#include "shell/HeaderBarView.h"
#include "shell/OverviewView.h"
#include "shell/PausedBannerView.h"
#include "shell/RecorderView.h"
#include "shell/SidebarView.h"
#include "shell/ToolListView.h"
#include "shell/ToolRowPoolView.h"
#include "shell/kit/Color.h"
#include "windows/WorkspaceProfilesView.h"
#include "workflows/ContextActionsView.h"
#include "workflows/StudioModule.h"
#include "workflows/WorkshopView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The levels of layouts from a page's parts to the scroll area's content.
constexpr int layoutDepth = 8;

// A flat fill of one palette colour.
class Fill : public QWidget {
public:
    Fill(const Color::Adaptive& color, QWidget* parent = nullptr) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color.resolved());
    }

private:
    Color::Adaptive m_color;
};

} // namespace

DashboardView::DashboardView(Center& center, QWidget* parent) : QWidget(parent), m_center(center), m_rows(this)
{
    setObjectName(QStringLiteral("dashboard"));
    setMinimumSize(minimumSize);

    m_content = new QWidget(this);
    m_content->setObjectName(contentName);

    auto* find = new QShortcut(QKeySequence(Qt::META | Qt::Key_F), this);
    // Anywhere in the window, whatever has the focus (or nothing does).
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, &DashboardView::focusSearch);
    // Each return to this application surveys the permissions afresh: the user may have just
    // granted one in System Settings.
    connect(&plat::Workspace::shared(), &plat::Workspace::didActivate, this, [this](const plat::RunningApp& app) {
        if (app.isCurrent())
            m_center.checkAccess(Center::Survey::forced);
    });

    // What the page lists follows the title, the filter, the settings and the permissions; the
    // page is rebuilt only when that list differs (see refreshPage).
    for (auto signal : {&Center::pageChanged, &Center::queryChanged, &Center::scopeChanged})
        connect(&center, signal, this, &DashboardView::refreshPage);
    connect(&center, &Center::settingChanged, this, &DashboardView::refreshPage);
    connect(&center, &Center::catalogueChanged, this, &DashboardView::refreshPage);
    connect(&center, &Center::permissionsChanged, this, &DashboardView::refreshPage);
    m_expanded = center.expandedPermission();
    for (auto signal : {&Center::permissionsChanged, &Center::setupChanged, &Center::pendingAccessChanged})
        connect(&center, signal, this, &DashboardView::followExpandedPermission);
    refreshWelcome();
    connect(&center, &Center::welcomeChanged, this, &DashboardView::refreshWelcome);
    refreshOverlays();
    connect(&center, &Center::pendingAccessChanged, this, &DashboardView::refreshOverlays);
    connect(&center, &Center::recordingChanged, this, &DashboardView::refreshOverlays);
}

void DashboardView::buildContent()
{
    auto* split = new QHBoxLayout(m_content);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    auto* rail = new Fill(Color::rail(), m_content);
    auto* railLayout = new QVBoxLayout(rail);
    railLayout->setContentsMargins(0, 0, 0, 0);
    m_sidebar = new SidebarView(m_center, rail);
    railLayout->addWidget(m_sidebar);
    split->addWidget(rail);
    auto* hairline = new Fill(Color::line(), m_content);
    hairline->setFixedWidth(1);
    split->addWidget(hairline);
    split->addWidget(detailColumn(), 1);

    m_banner->setVisible(m_center.inputSuspended());
    connect(&m_center, &Center::inputSuspendedChanged, m_banner, &QWidget::setVisible);
}

QWidget* DashboardView::detailColumn()
{
    auto* detail = new Fill(Color::canvas(), m_content);
    auto* column = new QVBoxLayout(detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HeaderBarView(m_center, detail));
    m_banner = new PausedBannerView(m_center, detail);
    column->addWidget(m_banner);

    m_scroll = new QScrollArea(detail);
    m_scroll->setObjectName(scrollName);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget();
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(30, 4, 30, 34);
    auto* pageColumn = new QWidget(holder);
    pageColumn->setMaximumWidth(pageWidth - 60);
    m_pageColumn = new QVBoxLayout(pageColumn);
    m_pageColumn->setContentsMargins(0, 0, 0, 0);
    m_pageColumn->setSpacing(0);
    // The page takes the height it needs at its width and stays at the top; the page fills the
    // width up to its maximum, beyond which the space stays on the right. (Aligning a layout
    // would size it by its one-line hint and cut every text that wraps.)
    m_pageColumn->addStretch(1);
    centre->addWidget(pageColumn, 1);
    centre->addStretch(0);
    m_scroll->setWidget(holder);
    holder->setAutoFillBackground(false); // the canvas shows through
    // These draw nothing themselves: a change of height needs no redraw of what stays in place.
    for (QWidget* frame : {holder, pageColumn})
        frame->setAttribute(Qt::WA_StaticContents);
    column->addWidget(m_scroll, 1);
    return detail;
}

void DashboardView::refreshPage()
{
    if (!m_sidebar)
        return; // under the welcome: the page is built when the welcome goes
    const QStringList contents = DashboardPage::contents(m_center);
    if (m_page && contents == m_contents)
        return; // the rows update themselves; a rebuild would reset fields and scrolling
    m_contents = contents;
    const QStringList identity{DashboardModel::title(m_center), m_center.query()};
    const int scrolled = m_scroll->verticalScrollBar()->value();

    // A search typed further shows its results in the same list; any other change builds the
    // page anew.
    auto* list = qobject_cast<ToolListView*>(m_page);
    if (!(list && identity.front() == m_identity.value(0) && list->updateSearch()))
        replacePage(identity.front());
    // Size the content now, as the scroll area would on its next pass, so the scroll position
    // below applies to the new page, and the window is drawn once, with the page settled. The
    // requests go up a level at a time, from the page to the content.
    for (int level = 0; level < layoutDepth; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* content = m_scroll->widget();
    content->layout()->activate();
    const int width = m_scroll->viewport()->width();
    content->resize(width, std::max(m_scroll->viewport()->height(), content->heightForWidth(width)));
    // A new page, or a new query, starts at the top; the same page keeps its place.
    m_scroll->verticalScrollBar()->setValue(identity == m_identity ? scrolled : 0);
    m_identity = identity;
    // Only now: a list builds the rows in view once it has its size, taking kept ones first.
    m_rows.dropUnused();
}

void DashboardView::replacePage(const QString& title)
{
    // Rows the new page shares with the old one move over instead of being built again.
    m_rows.keep(m_page);
    delete m_page;
    switch (Pages::kind(title)) {
    case Pages::Kind::overview:
        m_page = new OverviewView(m_center);
        break;
    case Pages::Kind::about:
        m_page = new AboutQuorvantelisView(m_center);
        break;
    case Pages::Kind::permissions:
        m_page = new PermissionsView(m_center);
        m_page->setObjectName(accessTopName);
        break;
    case Pages::Kind::settings:
        m_page = new PreferencesView(m_center);
        break;
    case Pages::Kind::mixer:
        m_page = new MixerView(m_center, m_center.studio().workspace.mixer);
        break;
    case Pages::Kind::workspaces:
        m_page = new WorkspaceProfilesView(m_center.studio().workspace, &m_center);
        break;
    case Pages::Kind::workflows:
        m_page = new WorkshopView(m_center.studio().workshop, &m_center);
        break;
    case Pages::Kind::review:
        m_page = new ReviewView(m_center.studio().review);
        break;
    case Pages::Kind::screenshots:
        m_page = new ScreenshotStudioView(m_center, m_center.studio().creative);
        break;
    case Pages::Kind::clipboard:
        m_page = new ClipboardStudioView(m_center.studio().creative);
        break;
    case Pages::Kind::contextActions:
        m_page = new ContextActionsView(m_center);
        break;
    case Pages::Kind::list:
        m_page = new ToolListView(m_center, &m_rows);
        break;
    }
    m_pageColumn->insertWidget(0, m_page);
    // A widget added to a shown layout shows itself only on a later turn, and until then the
    // scroll area would size the content without it. One added while the window is not on screen
    // yet shows with it, laid out once at the window's size.
    if (m_page->isHidden())
        m_page->show();
}

void DashboardView::followExpandedPermission()
{
    const auto expanded = m_center.expandedPermission();
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // A new permission in view shows the Permissions page from its top.
    if (m_page && m_page->objectName() == accessTopName)
        m_scroll->verticalScrollBar()->setValue(m_page->mapTo(m_scroll->widget(), QPoint()).y());
}

void DashboardView::refreshWelcome()
{
    const bool welcome = m_center.welcome();
    if (welcome == (m_welcome != nullptr) && (welcome || m_sidebar))
        return;
    // The welcome takes the place of the sidebar and the page, under the overlays.
    delete m_welcome;
    m_welcome = nullptr;
    if (welcome) {
        m_welcome = new SetupWelcomeView(m_center, this);
        m_welcome->setGeometry(rect());
        m_welcome->setEnabled(!overlaid());
        m_welcome->show();
        for (BackdropView* layer : {m_accessLayer, m_recorderLayer})
            if (layer)
                layer->raise();
    }
    // What the welcome covers is built only once it goes: the first frame of a first run shows
    // the welcome alone.
    const bool build = !welcome && !m_sidebar;
    if (build)
        buildContent();
    m_content->setVisible(!welcome);
    if (build)
        refreshPage();
}

bool DashboardView::overlaid() const
{
    return m_center.pendingAccess().has_value() || m_center.recording().has_value();
}

void DashboardView::refreshOverlays()
{
    const auto& intent = m_center.pendingAccess();
    const std::optional<QUuid> accessId = intent ? std::optional<QUuid>(intent->id) : std::nullopt;
    if (accessId != m_accessId) {
        // A different intent replaces the card together with its state; the same attempt made
        // again keeps the card, which then reads and stands as a new one would.
        AccessPromptView* shown = m_accessLayer ? m_accessLayer->findChild<AccessPromptView*>() : nullptr;
        if (intent && shown && shown->shows(*intent)) {
            shown->takeOver(*intent);
        } else {
            delete m_accessLayer;
            m_accessLayer = nullptr;
        }
        if (intent && !m_accessLayer) {
            m_accessLayer = new BackdropView(accessDim, this);
            m_accessLayer->setObjectName(accessLayerName);
            new AccessPromptView(m_center, *intent, m_accessLayer);
            connect(m_accessLayer, &BackdropView::tapped, this, [this] { m_center.dismissAccess(); });
            m_accessLayer->setGeometry(rect());
            m_accessLayer->show();
        }
        m_accessId = accessId;
    }
    const auto recording = m_center.recording();
    if (recording != m_recordingId) {
        delete m_recorderLayer;
        m_recorderLayer = nullptr;
        if (recording) {
            m_recorderLayer = new BackdropView(recorderDim, this);
            m_recorderLayer->setObjectName(recorderLayerName);
            new RecorderView(m_center, *recording, m_recorderLayer);
            connect(m_recorderLayer, &BackdropView::tapped, this, [this] { m_center.cancel(); });
            m_recorderLayer->setGeometry(rect());
            m_recorderLayer->show();
        }
        m_recordingId = recording;
    }
    // The recorder lies above the access prompt.
    if (m_accessLayer)
        m_accessLayer->raise();
    if (m_recorderLayer)
        m_recorderLayer->raise();
    m_content->setEnabled(!overlaid());
    if (m_welcome)
        m_welcome->setEnabled(!overlaid());
}

void DashboardView::focusSearch()
{
    if (overlaid() || m_center.welcome() || !m_sidebar)
        return;
    m_sidebar->focusSearch();
}

void DashboardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_content->setGeometry(rect());
    if (m_welcome)
        m_welcome->setGeometry(rect());
    for (BackdropView* layer : {m_accessLayer, m_recorderLayer})
        if (layer)
            layer->setGeometry(rect());
}
