/*
 * Builds the settings window from ordinary widgets and replaces its whole content after each
 * change instead of updating single controls. The state behind it is `m_pane`, which says what to
 * show, and the simulation, which holds the entries and switches. A control's handler changes one
 * of the two and then calls `later()`, and the queued `rebuild()` reads both again and picks the
 * section to build. `event()` works the other way round, telling the simulation when the window
 * gains or loses activation or closes.
 */
#include "platform/SystemSettingsView.h"

#include "platform/LiteralText.h"
#include "platform/Sim.h"
#include "platform/Timer.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace plat {

namespace {

// Fetched at each use, so no handler has to hold a reference of its own; writes through it land in
// the simulation's state, where the next `rebuild()` reads them.
SimPrivacy& privacy()
{
    return Sim::instance().privacy();
}

// `scale` multiplies the label's default point size, so 1.5 turns a 10-point font into 15 points.
// Word wrap lets long paths and explanations break instead of widening the window.
QLabel* text(const QString& value, QWidget* parent, double scale = 1, bool bold = false)
{
    auto* label = new QLabel(value, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// What a list asks of the person, as the Mac's panes put it.
QString explanation(const QString& anchor)
{
    if (anchor == QLatin1String("Privacy_Accessibility"))
        return QStringLiteral("Allow the applications below to control your computer.");
    if (anchor == QLatin1String("Privacy_ScreenCapture"))
        return QStringLiteral("Allow the applications below to record the content of your screen and audio.");
    if (anchor == QLatin1String("Privacy_ListenEvent"))
        return QStringLiteral("Allow the applications below to monitor input from your keyboard and trackpad.");
    // What remains is Automation: `automation()` asks with an anchor none of the tests above
    // matched.
    return QStringLiteral("Allow the applications below to control other applications.");
}

// The name of an automation target: the installed or running application's, else its bundle id.
QString targetName(const QString& bundleId)
{
    // A running application is asked first because it knows its localized name; otherwise the name
    // comes from the file.
    if (const auto app = Workspace::shared().running(bundleId))
        return app->localizedName();
    const QString path = Workspace::shared().urlForApplication(bundleId);
    // Only the last suffix is dropped: a path ending in "My.Tool.app" gives "My.Tool".
    return path.isEmpty() ? bundleId : QFileInfo(path).completeBaseName();
}

} // namespace

SystemSettingsView::SystemSettingsView(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(SimSystemSettings::name);
    setObjectName(QStringLiteral("simulatedSystemSettings"));
    // The footer is the only fixed item here. `rebuild()` inserts the content at index 0, which
    // keeps it above the footer however often it is replaced.
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(22, 18, 22, 18);
    // Its own way out, as the window's close button may be missing without a window manager.
    auto* footer = new QHBoxLayout();
    footer->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("systemSettingsDone"));
    // `close()` sends a Close event, so the button, the shortcuts and the window manager's own
    // button all reach the simulation through `event()`.
    connect(done, &QPushButton::clicked, this, &QWidget::close);
    footer->addWidget(done);
    m_body->addLayout(footer);
    // Command-W whatever the platform's own close keys are (Ctrl stands for Command here).
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    // `present()` reads this size to place the window before it is first shown.
    resize(520, 460);
}

void SystemSettingsView::present(const SimSystemSettings::Pane& pane)
{
    // The constructor leaves Qt::WA_DeleteOnClose unset, so closing only hides the window and the
    // next call reuses it. Should it be destroyed, the QPointer turns null and a new one is made.
    static QPointer<SystemSettingsView> window;
    if (!window) {
        window = new SystemSettingsView();
        // Beside the middle of the screen, as System Settings opens over the app that sent for it.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - QPoint(window->width() / 2, window->height() / 2) +
                         QPoint(120, 60));
    }
    // Filled before it is shown, so a reused window does not appear with the pane it had last.
    window->showPane(pane);
    window->show();
    // `show()` does nothing for a window that is already visible, so one lying behind others has
    // to be raised and activated as well.
    window->raise();
    window->activateWindow();
}

// An empty anchor falls through to the last line, which is how `rebuild()` gets the heading of the
// start page.
QString SystemSettingsView::title(const QString& anchor)
{
    if (anchor == QLatin1String("Privacy_Accessibility"))
        return QStringLiteral("Accessibility");
    if (anchor == QLatin1String("Privacy_ScreenCapture"))
        return QStringLiteral("Screen & System Audio Recording");
    if (anchor == QLatin1String("Privacy_ListenEvent"))
        return QStringLiteral("Input Monitoring");
    if (anchor == SimSystemSettings::automationAnchor)
        return QStringLiteral("Automation");
    return QStringLiteral("Privacy & Security");
}

// Rebuilds at once, unlike `later()`, so it must not be called from a handler of a control inside
// `m_content`: that control would be deleted while its signal is still being delivered.
void SystemSettingsView::showPane(const SimSystemSettings::Pane& pane)
{
    m_pane = pane;
    rebuild();
}

// Handlers in the content change the state first and then call this. Two queued rebuilds do no
// harm, as each one starts from the state it finds.
void SystemSettingsView::later()
{
    // Not from inside the handler of a control the rebuild removes.
    post(this, [this] { rebuild(); });
}

void SystemSettingsView::rebuild()
{
    // Deleting the widget also takes its children, their layouts and connections, and its place in
    // `m_body`. On the first call the pointer is null, which delete accepts.
    delete m_content;
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout();
    if (!m_pane.anchor.isEmpty()) {
        auto* back = new QPushButton(literalText(QStringLiteral("‹ Privacy & Security")), m_content);
        connect(back, &QPushButton::clicked, this, [this] {
            // Without an anchor the next rebuild shows the start page, and this button is no
            // longer made.
            m_pane.anchor.clear();
            later();
        });
        header->addWidget(back);
    }
    header->addStretch(1);
    column->addLayout(header);
    // Tested before the anchor, which therefore has no say in the section chosen here. The early
    // return means this branch must insert the content itself.
    if (m_pane.pane == SimSystemSettings::loginItemsPane) {
        column->addWidget(text(QStringLiteral("Login Items & Extensions"), m_content, 1.5, true));
        column->addWidget(loginItems());
        column->addStretch(1);
        m_body->insertWidget(0, m_content);
        return;
    }
    column->addWidget(text(title(m_pane.anchor), m_content, 1.5, true));
    // No anchor gives the start page, an anchor that maps to a privacy service gives that
    // service's list, and any other anchor ends up at the automation list.
    if (m_pane.anchor.isEmpty())
        column->addWidget(start());
    else if (const auto service = SimSystemSettings::service(m_pane.anchor))
        column->addWidget(list(*service));
    else
        column->addWidget(automation());
    column->addStretch(1);
    m_body->insertWidget(0, m_content);
}

QWidget* SystemSettingsView::start()
{
    auto* sections = new QWidget(m_content);
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 0, 0);
    for (const QString& anchor : SimSystemSettings::privacyAnchors()) {
        auto* open = new QPushButton(literalText(title(anchor) + QStringLiteral("  ›")), sections);
        // The anchor is captured by value, since the loop's reference is gone by the time the
        // button is clicked.
        connect(open, &QPushButton::clicked, this, [this, anchor] {
            m_pane.anchor = anchor;
            later();
        });
        column->addWidget(open);
    }
    return sections;
}

// Each row's handlers name their entry by service and path, not by its position, so they stay
// right if the order of the entries changes.
QWidget* SystemSettingsView::list(SimPrivacy::Service service)
{
    auto* section = new QWidget(m_content);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(text(explanation(m_pane.anchor), section));
    const auto entries = privacy().entries(service);
    if (entries.empty())
        column->addWidget(text(QStringLiteral("No Items"), section));
    for (const SimPrivacy::Entry& entry : entries) {
        auto* row = new QHBoxLayout();
        auto* names = new QVBoxLayout();
        names->addWidget(text(QStringLiteral("Quorvantelis"), section, 1, true));
        names->addWidget(text(entry.path, section, 0.85));
        row->addLayout(names, 1);
        auto* on = new QCheckBox(QStringLiteral("On"), section);
        // Set before the signal is connected. The other way round, building a row that is on would
        // emit `toggled`, write the entry and queue a rebuild, which would build the row again,
        // without end.
        on->setChecked(entry.on);
        // A copy for the two handlers below, as `entry` refers into a local list that is gone once
        // this method returns.
        const QString path = entry.path;
        connect(on, &QCheckBox::toggled, this, [this, service, path](bool checked) {
            privacy().setEntry(service, path, checked);
            later();
        });
        row->addWidget(on);
        auto* remove = new QPushButton(QStringLiteral("−"), section);
        remove->setToolTip(QStringLiteral("Remove this entry"));
        connect(remove, &QPushButton::clicked, this, [this, service, path] {
            privacy().removeEntry(service, path);
            later();
        });
        row->addWidget(remove);
        column->addLayout(row);
    }
    auto* add = new QPushButton(QStringLiteral("+"), section);
    add->setToolTip(QStringLiteral("Add an application"));
    connect(add, &QPushButton::clicked, this, [this, service] {
        const QString current = SimPrivacy::currentPath();
        const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Add an application"), current,
                                                            QString(), nullptr, QFileDialog::DontUseNativeDialog);
        // The path is empty when the dialog is cancelled; nothing has changed then, so no rebuild
        // is needed.
        if (chosen.isEmpty())
            return;
        privacy().addEntry(service, chosen);
        later();
    });
    // The alignment keeps the button at its own width; without it the column would stretch it
    // across the window.
    column->addWidget(add, 0, Qt::AlignLeft);
    return section;
}

// Here the application is the one asking, so its name stands once as a heading and each checkbox
// below is an application it may control.
QWidget* SystemSettingsView::automation()
{
    auto* section = new QWidget(m_content);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(text(explanation(m_pane.anchor), section));
    const auto targets = privacy().automationTargets();
    if (targets.empty()) {
        column->addWidget(text(QStringLiteral("No Items"), section));
        return section;
    }
    column->addWidget(text(QStringLiteral("Quorvantelis"), section, 1, true));
    for (const auto& [bundleId, allowed] : targets) {
        auto* target = new QCheckBox(literalText(targetName(bundleId)), section);
        target->setChecked(allowed);
        // Lambdas cannot capture a structured binding before C++20, and the handler needs a copy
        // that outlives `targets`.
        const QString id = bundleId;
        connect(target, &QCheckBox::toggled, this, [this, id](bool checked) {
            // Unticking records a refusal; it does not withdraw the answer.
            privacy().setAutomation(id, checked ? SimPrivacy::Automation::granted : SimPrivacy::Automation::denied);
            later();
        });
        column->addWidget(target);
    }
    return section;
}

bool SystemSettingsView::event(QEvent* event)
{
    // The window stands for another application: the simulated Mac follows which of the two the
    // person is working in, so coming back to Quorvantelis's own window reads as returning to it.
    if (event->type() == QEvent::WindowActivate) {
        // If the simulation does not have System Settings running, there is nothing to bring
        // forward and the activation changes nothing there.
        if (const auto app = Workspace::shared().running(SimSystemSettings::bundleId))
            Sim::instance().workspace().bringToFront(*app);
    } else if (event->type() == QEvent::WindowDeactivate) {
        QWidget* next = QApplication::activeWindow();
        // `next` is null when no window of this process is active, as when the person turns to
        // another real application; the simulated front application then stays as it was.
        if (next && next != this)
            Sim::instance().workspace().bringToFront(Workspace::shared().current());
    } else if (event->type() == QEvent::Close) {
        Sim::instance().systemSettings().close();
    }
    // Every event still goes on to QWidget, as the branches above only observe.
    return QWidget::event(event);
}

QWidget* SystemSettingsView::loginItems()
{
    auto* section = new QWidget(m_content);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(text(QStringLiteral("Open at Login"), section, 1, true));
    auto& item = Sim::instance().loginItem();
    using Status = LoginItem::Status;
    // Both states mean there is no item to list. Of the rest, only `requiresApproval` gets a
    // button; any other status reads as allowed.
    if (item.status() == Status::notRegistered || item.status() == Status::notFound) {
        column->addWidget(text(QStringLiteral("No Items"), section));
        return section;
    }
    auto* row = new QHBoxLayout();
    row->addWidget(text(QStringLiteral("Quorvantelis"), section));
    row->addStretch(1);
    if (item.status() == Status::requiresApproval) {
        auto* allow = new QPushButton(QStringLiteral("Allow"), section);
        connect(allow, &QPushButton::clicked, this, [this] {
            // The rebuild that follows reads the status again, so the row shows what the approval
            // led to.
            Sim::instance().loginItem().approve();
            later();
        });
        row->addWidget(allow);
    } else {
        row->addWidget(text(QStringLiteral("Allowed"), section));
    }
    column->addLayout(row);
    return section;
}

} // namespace plat
