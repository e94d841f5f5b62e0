/*
 * Builds the column of help text, folder line and buttons for one group, and builds it again when
 * its inputs change. rebuild joins the list scope and two folder texts into one string and
 * compares it with m_drawn; if they differ, a new content widget replaces the old one, so no label
 * is updated in place. A switch picks the pieces for the group, and small factory methods make
 * them, with buttons that call navigate or perform on the Center. The group is fixed at
 * construction, so later changes come from the scope and the two settings.
 */
#include "shell/LibraryLinksView.h"

#include "app/Center.h"
#include "app/Pages.h"
#include "capture/CaptureKeys.h"
#include "shell/LibraryLinks.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ColumnLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "utilities/OrganizerKeys.h"
#include "workflows/StudioKeys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double bodySize = 13;
constexpr double calloutSize = 12;

// Matches the scope by its exact text, case included, so renaming that filter means changing this
// literal too.
bool actionsOnly(const Center& center)
{
    return center.scope() == QLatin1String("Actions");
}

} // namespace

LibraryLinksView::LibraryLinksView(Center& center, std::optional<Group> group, QWidget* parent)
    : QWidget(parent), m_center(center), m_group(group)
{
    setObjectName(viewName);
    columnLayout(this, 0);
    // The files and utilities blocks follow the list filter, the folder lines their settings.
    connect(&center, &Center::scopeChanged, this, &LibraryLinksView::rebuild);
    // Settings other than these two can't alter the block, so they are dropped before any text is
    // built.
    connect(&center, &Center::settingChanged, this, [this](const QString& key) {
        if (key == OrganizerKeys::folder || key == CaptureKeys::screenshotsPath)
            rebuild();
    });
    rebuild();
}

void LibraryLinksView::rebuild()
{
    // What the block depends on besides its group; an unchanged state keeps the widgets.
    const QString state = m_center.scope() + QLatin1Char('\n') +
                          LibraryLinks::folderText(OrganizerKeys::folder, QString()) +
                          LibraryLinks::folderText(CaptureKeys::screenshotsPath, QString());
    // m_content is null on the first call, which therefore always builds. Later, a setting change
    // that leaves the shown text the same ends here.
    if (m_content && state == m_drawn)
        return;
    m_drawn = state;
    if (m_content) {
        // Later, since a button of the old block may be in its click.
        layout()->removeWidget(m_content);
        m_content->hide();
        // Without a parent the old block is no longer found among this view's children, so a
        // search by object name meets just the new widgets while the old ones wait for deletion.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* content = columnLayout(m_content, 0);
    // Left alignment keeps a widget at its own width instead of stretching it across the column.
    const auto add = [&](QWidget* widget) { content->addWidget(widget, 0, Qt::AlignLeft); };
    // No group shows what a group without help shows: nothing.
    switch (m_group.value_or(Group::audio)) {
    case Group::finder:
        content->setSpacing(8);
        add(text(QStringLiteral("Right-click selected files in Finder and choose Services → Quorvantelis Actions."),
                 m_content));
        add(link(QStringLiteral("Customize selection menus"), Pages::contextActions, m_content));
        break;
    case Group::files: {
        content->setSpacing(9);
        // Under the Actions scope the folder line and its explanation drop out and the two buttons
        // remain.
        if (!actionsOnly(m_center)) {
            add(folder(OrganizerKeys::folder, QStringLiteral("File rules"), m_content));
            add(text(QStringLiteral("File rules manage one working folder. A folder workflow runs saved steps on "
                                    "incoming files."),
                     m_content));
        }
        auto* buttons = row(content, m_content);
        buttons->addWidget(link(QStringLiteral("Prepare files"), Pages::workflows, m_content));
        buttons->addWidget(run(QStringLiteral("Folder workflows"), StudioKeys::jobs, m_content));
        break;
    }
    case Group::dock:
        add(link(QStringLiteral("Show Quorvantelis in the Dock"), Pages::settings, m_content));
        break;
    case Group::capture: {
        auto* buttons = row(content, m_content);
        buttons->addWidget(run(QStringLiteral("Capture region…"), StudioKeys::shot, m_content));
        buttons->addWidget(link(QStringLiteral("Edit image"), Pages::screenshotStudio, m_content));
        buttons->addWidget(link(QStringLiteral("Screenshot automation"), QStringLiteral("Screenshots"), m_content));
        break;
    }
    case Group::screenshots: {
        content->setSpacing(9);
        add(folder(CaptureKeys::screenshotsPath, QStringLiteral("Screenshot automation"), m_content));
        auto* buttons = row(content, m_content);
        buttons->addWidget(link(QStringLiteral("Capture and edit"), Pages::screenshotStudio, m_content));
        buttons->addWidget(link(QStringLiteral("Capture text or codes"), QStringLiteral("Screen Capture"), m_content));
        break;
    }
    // Adds nothing outside the Actions scope, so this block can switch between empty and shown as
    // the filter changes.
    case Group::utilities:
        if (actionsOnly(m_center))
            add(text(QStringLiteral("Commands run once. Choose All to see switches and saved settings too."),
                     m_content));
        break;
    case Group::menuBar:
        add(link(QStringLiteral("Menu bar symbol and primary click"), Pages::settings, m_content));
        break;
    case Group::sharing:
        add(text(QStringLiteral("Sharing opens a chooser. You confirm the recipient before the transfer."), m_content));
        break;
    default:
        break;
    }
    // Counts layout items, and a button row is one item. A group that falls to the default case,
    // or utilities outside Actions, gives 0 and hides the view.
    m_empty = content->count() == 0;
    layout()->addWidget(m_content);
    // An empty block takes no room in the page's column.
    setVisible(!m_empty);
    // The new block may have another height while the view stays visible, so the parent layout is
    // told to ask for the size hint again.
    updateGeometry();
}

// The page name is captured by value, since the reference ends with this call while the button
// lives on. With this view as context, the connection also ends when the view goes.
QWidget* LibraryLinksView::link(const QString& title, const QString& page, QWidget* parent)
{
    auto* button = new SoftButton(title, SoftButton::Emphasis::plain, parent);
    button->setObjectName(linkName);
    button->setSymbol(QStringLiteral("arrow.up.right"));
    connect(button, &SoftButton::clicked, this, [this, page] { m_center.navigate(page); });
    return button;
}

QWidget* LibraryLinksView::run(const QString& title, const QString& id, QWidget* parent)
{
    auto* button = new SoftButton(title, SoftButton::Emphasis::plain, parent);
    button->setObjectName(runName);
    connect(button, &SoftButton::clicked, this, [this, id] { m_center.perform(id); });
    return button;
}

// The text is read once, here; a later change of the setting shows because rebuild makes a new
// line.
QWidget* LibraryLinksView::folder(const QString& key, const QString& title, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(folderName);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(new SymbolIcon(QStringLiteral("folder"), calloutSize, Color::soft(), line));
    auto* label = new QLabel(LibraryLinks::folderText(key, title), line);
    label->setFont(Fonts::system(calloutSize));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A palette holds fixed colours, so the soft colour is resolved inside the callback, and each
    // run takes the value current at that time.
    followAppearance(label, [label] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Color::soft().resolved());
        palette.setColor(QPalette::Text, Color::soft().resolved());
        label->setPalette(palette);
    });
    layout->addWidget(label);
    return line;
}

QWidget* LibraryLinksView::text(const QString& value, QWidget* parent)
{
    auto* block = new TextBlock(value, Fonts::system(bodySize), Color::soft(), parent);
    block->setObjectName(textName);
    return block;
}

// Adds the holder to the column itself and returns the inner layout, so callers must add buttons
// to the result and not add the row again.
QHBoxLayout* LibraryLinksView::row(QBoxLayout* into, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    into->addWidget(holder);
    return layout;
}
