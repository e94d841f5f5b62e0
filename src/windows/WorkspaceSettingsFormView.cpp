/*
 * Stacks the name field and the four sections of one profile, and passes each stored change down
 * to them. The constructor builds all of them once; refresh() then runs at the end of it and on
 * every presetsChanged from the kit. Each refresh first renews the page's own copy of the profile,
 * then updates the name and hands the page to the sections that are showing.
 */
#include "windows/WorkspaceSettingsFormView.h"

#include "shell/kit/Fonts.h"
#include "shell/kit/SheetCard.h"
#include "shell/kit/TextBlock.h"
#include "windows/WorkspaceAppsView.h"
#include "windows/WorkspaceFoldersView.h"
#include "windows/WorkspaceKit.h"
#include "windows/WorkspaceSessionView.h"
#include "windows/WorkspaceShortcutsView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr double nameSize = 13;
constexpr int nameSpacing = 12;

} // namespace

WorkspaceSettingsForm::WorkspaceSettingsForm(const WorkspacePage& page, MixerKit& mixer, QWidget* parent)
    : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("workspaceForm"));
    setSizePolicy(TextBlock::fillingWidth());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* nameRow = new QWidget();
    auto* row = new QHBoxLayout(nameRow);
    row->setContentsMargins(namePadding, namePadding, namePadding, namePadding);
    row->setSpacing(nameSpacing);
    auto* label = new TextBlock(QStringLiteral("Profile name"), Fonts::system(nameSize, Fonts::Weight::medium),
                                Color::ink(), nameRow);
    label->setWrapping(false);
    row->addWidget(label, 0, Qt::AlignVCenter);
    m_name = new QLineEdit(nameRow);
    m_name->setObjectName(nameFieldName);
    m_name->setPlaceholderText(QStringLiteral("Name this workspace"));
    m_name->setAccessibleName(QStringLiteral("Profile name"));
    // textEdited reports the user's edits but not setText(), so refresh() can fill the field
    // without causing a write.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        WorkspacePreset preset = m_page.read();
        preset.name = text;
        m_page.write(preset);
    });
    row->addWidget(m_name, 1, Qt::AlignVCenter);
    column->addWidget(sheetCard(nameRow, SheetCard::standardRadius));

    m_apps = new WorkspaceAppsView(m_page, this);
    column->addWidget(m_apps);
    m_folders = new WorkspaceFoldersView(m_page, this);
    column->addWidget(m_folders);
    m_session = new WorkspaceSessionView(m_page, mixer, this);
    column->addWidget(m_session);
    m_shortcuts = new WorkspaceShortcutsView(m_page, this);
    column->addWidget(m_shortcuts);

    connect(m_page.kit, &WorkspaceKit::presetsChanged, this, &WorkspaceSettingsForm::refresh);
    // The signal tells only of later changes, so the first fill is made by hand.
    refresh();
}

void WorkspaceSettingsForm::refresh()
{
    // The profile as stored now stands for it should it vanish later.
    m_page.taken = m_page.read();
    const WorkspacePreset& preset = m_page.taken;
    // Equal text is left alone because setText() would move the caret to the end while the user
    // types in the middle of the name.
    if (m_name->text() != preset.name)
        m_name->setText(preset.name);
    const bool configured = preset.configured();
    m_apps->setVisible(configured);
    m_folders->setVisible(configured);
    // Hidden sections are not updated; they catch up in the refresh that shows them again.
    if (configured) {
        m_apps->present(m_page);
        m_folders->present(m_page);
    }
    // The sections get the page after its copy was renewed above, so theirs carries the same
    // fallback.
    m_session->present(m_page);
    m_shortcuts->present(m_page);
}
