/*
 * Builds the card that holds the two shortcut names and keeps it in step with the stored profile.
 * Typing in a field reads the profile, replaces that one name and writes the whole profile back.
 * present() goes the other way, taking over the page and updating the summary and both fields.
 * Nothing here runs a shortcut; the start run passes the entered name to the kit.
 */
#include "windows/WorkspaceShortcutsView.h"

#include "shell/kit/DisclosureGroupView.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/TextBlock.h"
#include "shell/kit/WorkspaceDetail.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int contentTop = 10;
constexpr int spacing = 10;

// Shows a stored value in a field. If the field holds "Work" and the profile says "Work", nothing
// happens; if the profile says "Home", the text is replaced.
void follow(QLineEdit* field, const QString& text)
{
    // Setting the same text again would move the caret while the user types.
    if (field->text() != text)
        field->setText(text);
}

} // namespace

WorkspaceShortcutsView::WorkspaceShortcutsView(const WorkspacePage& page, QWidget* parent)
    : SheetCard(SheetCard::standardRadius, parent), m_page(page)
{
    setObjectName(QStringLiteral("workspaceShortcutsCard"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(padding, padding, padding, padding);

    const DetailHeading label = detailHeading(QStringLiteral("Focus & Shortcuts"));
    // Kept so that present() can rewrite the summary; the widget around it becomes the heading of
    // the group.
    m_summary = label.detail;
    m_summary->setObjectName(summaryName);

    auto* content = new QWidget();
    content->setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, contentTop, 0, 0);
    column->setSpacing(spacing);
    auto* openRow = new QHBoxLayout();
    openRow->addStretch(1);
    auto* open = new SoftButton(QStringLiteral("Open Shortcuts"), SoftButton::Emphasis::plain, content);
    open->setObjectName(openName);
    // Uses neither the page nor the profile, so the lambda captures nothing.
    connect(open, &SoftButton::clicked, this, [] { WorkspacePage::openShortcuts(); });
    openRow->addWidget(open);
    column->addLayout(openRow);
    column->addWidget(
        workspaceDetail(QStringLiteral("Create a shortcut with Set Focus, then enter its exact name. Only "
                                       "use shortcuts you trust. The restore shortcut runs when you "
                                       "press Restore."),
                        content));
    auto* fields = new QHBoxLayout();
    fields->setSpacing(spacing);
    m_enter = new QLineEdit(content);
    m_enter->setObjectName(enterName);
    m_enter->setPlaceholderText(QStringLiteral("Shortcut on start"));
    m_enter->setAccessibleName(QStringLiteral("Shortcut on start"));
    // textEdited is emitted for the user's edits and not for setText(), so present() needs no
    // signal blocker. Each edit is stored as typed, without trimming, so the profile also holds
    // half-typed names for a while.
    connect(m_enter, &QLineEdit::textEdited, this, [this](const QString& text) {
        WorkspacePreset preset = m_page.read();
        preset.enter = text;
        m_page.write(preset);
    });
    fields->addWidget(m_enter, 1);
    m_leave = new QLineEdit(content);
    m_leave->setObjectName(leaveName);
    m_leave->setPlaceholderText(QStringLiteral("Shortcut on restore"));
    m_leave->setAccessibleName(QStringLiteral("Shortcut on restore"));
    // Reads the profile anew, so a start name entered just before is not lost when this one is
    // written.
    connect(m_leave, &QLineEdit::textEdited, this, [this](const QString& text) {
        WorkspacePreset preset = m_page.read();
        preset.leave = text;
        m_page.write(preset);
    });
    fields->addWidget(m_leave, 1);
    column->addLayout(fields);

    m_group = new DisclosureGroupView(label.widget, content, this);
    m_group->setObjectName(groupName);
    m_group->toggle()->setAccessibleName(QStringLiteral("Focus & Shortcuts"));
    frame->addWidget(m_group);
    // Both fields and the summary must exist by now, as all three are filled here.
    present(page);
}

void WorkspaceShortcutsView::present(const WorkspacePage& page)
{
    // The edit handlers read and write through the member, so it has to move to the new page along
    // with what is displayed.
    m_page = page;
    const WorkspacePreset preset = page.read();
    m_summary->setText(WorkspacePage::shortcutSummary(preset));
    follow(m_enter, preset.enter);
    follow(m_leave, preset.leave);
}
