/*
 * Fills a card with the folders of a workspace profile, one row each. present() compares the
 * folders the page reads now with those last built and calls rebuild() only when they differ. A
 * row holds its own copies of the page and the folder, and its removal button and context menu act
 * through that page. The path label cuts its text anew at each resize.
 */
#include "windows/WorkspaceFoldersView.h"

#include "app/Group.h"
#include "platform/MenuPresenter.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/GroupColor.h"
#include "shell/kit/LayoutClearing.h"
#include "shell/kit/PlainButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/SymbolIcon.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/WorkspaceDetail.h"
#include "windows/WorkspaceKit.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double symbolSize = 14;
constexpr double pathSize = 13;

// The folder's path on one line, cut in the middle when it does not fit.
class PathLabel : public QLabel {
public:
    PathLabel(const QString& path, QWidget* parent) : QLabel(parent), m_path(path)
    {
        setFont(Fonts::system(pathSize));
        setToolTip(path);
        setMinimumWidth(0);
        // Ignored keeps the text's own width out of the layout, so a long path cannot widen the
        // card and the label just takes the room left in the row.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The palette holds a resolved, fixed colour, so it has to be set again whenever the
        // appearance changes.
        followAppearance(this, [this] {
            QPalette palette = this->palette();
            palette.setColor(QPalette::WindowText, Color::ink().resolved());
            setPalette(palette);
        });
    }
    QString path() const { return m_path; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // The label gets its text only here, once its width is known. Cutting m_path instead of
        // the current text brings the full path back when the label grows again.
        setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, width()));
    }

private:
    // The uncut path; text() may hold only the shortened form.
    QString m_path;
};

// A folder row: its whole rectangle offers the folder's menu.
class FolderRow : public QWidget {
public:
    FolderRow(const WorkspacePage& page, const QUrl& folder, QWidget* parent)
        : QWidget(parent), m_page(page), m_folder(folder)
    {
        setObjectName(WorkspaceFoldersView::rowName(folder));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(WorkspaceFoldersView::spacing);
        row->addWidget(new SymbolIcon(QStringLiteral("folder.fill"), symbolSize, Groups::color(Group::finder), this), 0,
                       Qt::AlignVCenter);
        row->addWidget(new PathLabel(folder.path(), this), 1, Qt::AlignVCenter);
        auto* remove = new PlainButton(this);
        remove->setObjectName(WorkspaceFoldersView::removeName);
        remove->setSymbol(QStringLiteral("xmark.circle.fill"), symbolSize);
        remove->setColor(Color::soft());
        remove->setToolTip(QStringLiteral("Remove folder from workspace"));
        remove->setAccessibleName(QStringLiteral("Remove folder from workspace"));
        // Copies of page and folder go into the handler, since the constructor's references may
        // not last until the click.
        connect(remove, &PlainButton::clicked, this, [page, folder] { page.removeFolder(folder); });
        row->addWidget(remove, 0, Qt::AlignVCenter);
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        plat::MenuPresenter::popUp(m_page.folderMenu(m_folder), event->globalPos());
    }

private:
    WorkspacePage m_page;
    QUrl m_folder;
};

} // namespace

WorkspaceFoldersView::WorkspaceFoldersView(const WorkspacePage& page, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_page(page)
{
    setObjectName(QStringLiteral("workspaceFoldersCard"));
    setSizePolicy(TextBlock::fillingWidth());
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(spacing);
    // Must stay last: the first call rebuilds into m_column.
    present(page);
}

void WorkspaceFoldersView::present(const WorkspacePage& page)
{
    m_page = page;
    const std::vector<QUrl> folders = page.read().folders;
    // The order counts, so the same two folders swapped also rebuild the card. Before the first
    // build m_built is empty and differs even from an empty list, which is how a profile without
    // folders gets its header and hint.
    if (m_built != folders)
        rebuild(folders);
}

void WorkspaceFoldersView::rebuild(const std::vector<QUrl>& folders)
{
    // Only what sits in the column is handed over for clearing, so anything rebuild() creates has
    // to be added to it, directly or through the header layout; otherwise it could pile up with
    // each rebuild.
    clearLayout(m_column);
    m_built = folders;
    auto* header = new QHBoxLayout();
    auto* title = new TextBlock(QStringLiteral("Project folders"), Fonts::headline(), Color::ink(), this);
    title->setWrapping(false);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    auto* add = new SoftButton(QStringLiteral("Add folders"), SoftButton::Emphasis::plain, this);
    add->setObjectName(addName);
    add->setSymbol(QStringLiteral("folder.badge.plus"));
    WorkspaceKit* kit = m_page.kit;
    connect(add, &SoftButton::clicked, this, [kit] { kit->choose(WorkspaceKit::Adding::folders); });
    header->addWidget(add, 0, Qt::AlignVCenter);
    m_column->addLayout(header);
    if (folders.empty()) {
        auto* hint = workspaceDetail(QStringLiteral("Open project folders in Finder when the profile starts."), this);
        hint->setObjectName(hintName);
        m_column->addWidget(hint);
    }
    for (const QUrl& folder : folders)
        m_column->addWidget(new FolderRow(m_page, folder, this));
}
