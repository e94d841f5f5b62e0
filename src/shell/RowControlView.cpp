/*
 * Builds the one control that suits the entry's kind and keeps it in step with the stored setting.
 * What the user does goes to Center, and the control is then filled from Pref::defaults(), so it
 * shows what was stored and not what was clicked. Of the five control pointers at most one is set
 * at a time, and the refresh methods test those pointers, not the kind. Signals from Center bring
 * in changes made elsewhere.
 */
#include "shell/RowControlView.h"

#include "app/Center.h"
#include "app/Pref.h"
#include "platform/Symbols.h"
#include "shell/ApplicationScopeView.h"
#include "shell/ToolRow.h"
#include "shell/kit/AppearanceFollower.h"
#include "shell/kit/Color.h"
#include "shell/kit/ControlPalette.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/PopUpButton.h"
#include "shell/kit/SoftButton.h"
#include "shell/kit/Switch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

// Pop-up and field text.
constexpr double controlFontSize = 13;

} // namespace

RowControlView::RowControlView(Center& center, const Feature& entry, QWidget* parent)
    : QWidget(parent), m_center(center), m_entry(entry)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch goes in before any control, so that whatever build() adds later is pushed to the
    // trailing edge.
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Must come before refreshValue(), which fills only a control that already exists.
    build();
    // The lock marks of the pop-up are drawn in the appearance's colour.
    followAppearance(this, [this] { refreshAccess(); });
    refreshValue();
    connect(&center, &Center::settingChanged, this, [this](const QString& key) {
        // The value, and for a choice the permissions it needs, follow the entry's own setting.
        if (key == m_entry.id)
            refresh();
    });
    // Permissions affect locks and the run label but not the value, so the stored value is not
    // read again here.
    connect(&center, &Center::permissionsChanged, this, &RowControlView::refreshAccess);
}

namespace {

// Whether two entries have the same control: the same kind, options and way of editing.
bool sameControl(const Feature& a, const Feature& b)
{
    // An action and a config both get the run button from build(), so they count as one kind:
    // moving from one to the other keeps the button.
    const auto control = [](Feature::Kind::Case tag) {
        return tag == Feature::Kind::Case::config ? Feature::Kind::Case::action : tag;
    };
    if (control(a.kind.tag) != control(b.kind.tag))
        return false;
    // The pop-up's items are filled only in buildChoice(), and refreshValue() uses a position in
    // the entry's options as the item index. A pop-up kept for a different list would select the
    // wrong item.
    if (a.kind.is(Feature::Kind::Case::choice))
        return a.kind.options == b.kind.options;
    // A field is either a text field or the application list, two different widgets, so both
    // entries must fall on the same side.
    if (a.kind.is(Feature::Kind::Case::field))
        return ToolRow::isApplicationList(a) == ToolRow::isApplicationList(b);
    return true;
}

} // namespace

// Takes one of three paths: another tool with a different control rebuilds, another tool with the
// same control reuses the widget, and the same id only replaces the entry. An unchanged id is
// taken to mean an unchanged control.
void RowControlView::setEntry(const Feature& entry)
{
    if (entry.id != m_entry.id && !sameControl(entry, m_entry)) {
        // Later: the control's own click may be what moved the row to another tool.
        for (QWidget* part : std::initializer_list<QWidget*>{m_picker, m_field, m_switch, m_applications, m_run})
            if (part) {
                // Deletion waits for the event loop, and until then the old widget is still in the
                // layout. Hidden, it takes no room beside the new one.
                part->hide();
                part->deleteLater();
            }
        // Cleared at once, since build() sets only the pointer it needs and refresh() would
        // otherwise go on using a widget that is about to be deleted.
        m_picker = nullptr;
        m_field = nullptr;
        m_switch = nullptr;
        m_applications = nullptr;
        m_run = nullptr;
        // Undoes the fixed width that buildToggle() puts on the whole view. Left at 64, it would
        // have no room for a pop-up of 155.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        m_entry = entry;
        build();
    } else if (entry.id != m_entry.id) {
        // The click and edit handlers read m_entry when they run, so a kept widget acts on the new
        // tool without being connected again. The application list and the run button get their
        // new tool in refresh().
        m_entry = entry;
        for (QWidget* part : std::initializer_list<QWidget*>{m_picker, m_field, m_switch})
            if (part)
                part->setAccessibleName(entry.title);
        if (m_field)
            m_field->setPlaceholderText(entry.kind.placeholder);
    } else {
        m_entry = entry;
    }
    refresh();
}

void RowControlView::build()
{
    switch (m_entry.kind.tag) {
    case Feature::Kind::Case::choice:
        buildChoice();
        break;
    case Feature::Kind::Case::field:
        buildField();
        break;
    case Feature::Kind::Case::toggle:
        buildToggle();
        break;
    case Feature::Kind::Case::action:
    case Feature::Kind::Case::config:
        buildRun();
        break;
    }
}

void RowControlView::buildChoice()
{
    m_picker = new PopUpButton(this);
    m_picker->setObjectName(pickerName);
    m_picker->setFixedWidth(pickerWidth);
    m_picker->setFont(Fonts::system(controlFontSize));
    m_picker->setAccessibleName(m_entry.title);
    for (const QString& option : m_entry.kind.options)
        m_picker->addItem(option, option);
    // The activated signal comes only from a choice by the user, so setCurrentIndex() in
    // refreshValue() does not write the setting back.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_entry.kind.options.size())
            m_center.change(m_entry, m_entry.kind.options.at(index));
        refresh(); // a change the gate holds back shows the stored value again
    });
    layout()->addWidget(m_picker);
}

void RowControlView::buildField()
{
    if (ToolRow::isApplicationList(m_entry)) {
        m_applications = new ApplicationScopeView(m_center, m_entry, this);
        layout()->addWidget(m_applications);
        return;
    }
    m_field = new QLineEdit(this);
    m_field->setObjectName(fieldName);
    m_field->setFixedWidth(fieldWidth);
    m_field->setFont(Fonts::system(controlFontSize));
    m_field->setPlaceholderText(m_entry.kind.placeholder);
    m_field->setAccessibleName(m_entry.title);
    applyControlPalette(m_field);
    // textEdited is not sent for setText(), so filling the field from the stored value causes no
    // new change. Each edit is sent as it is typed.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) { m_center.change(m_entry, text); });
    layout()->addWidget(m_field);
}

void RowControlView::buildToggle()
{
    // Fixes the width of this view, not of the switch, so setEntry() has to release it before
    // another control is built.
    setFixedWidth(switchFrameWidth);
    m_switch = new Switch(this);
    m_switch->setObjectName(switchName);
    m_switch->setAccessibleName(m_entry.title);
    connect(m_switch, &Switch::clicked, this, [this](bool on) {
        m_center.change(m_entry, on);
        // Reads the stored value back, so a change that was not stored does not leave the switch
        // in the clicked position.
        refresh();
    });
    layout()->addWidget(m_switch);
}

void RowControlView::buildRun()
{
    // Starts without text: the label depends on Center's state and is filled in by
    // refreshAccess().
    m_run = new SoftButton(QString(), SoftButton::Emphasis::plain, this);
    m_run->setObjectName(runName);
    m_run->setMinimumWidthHint(runMinimumWidth);
    connect(m_run, &SoftButton::clicked, this, [this] { m_center.perform(m_entry.id); });
    layout()->addWidget(m_run);
}

void RowControlView::refresh()
{
    refreshValue();
    refreshAccess();
}

void RowControlView::refreshAccess()
{
    if (m_picker) {
        const QIcon lock = plat::Symbols::icon(QStringLiteral("lock.fill"), Color::locked().resolved());
        for (int i = 0; i < m_picker->count(); ++i) {
            const bool locked = ToolRow::optionLocked(m_center, m_entry, m_picker->itemText(i));
            // Only a lock that comes or goes is drawn again.
            if (m_picker->itemData(i, lockedRole).toBool() != locked) {
                m_picker->setItemIcon(i, locked ? lock : QIcon());
                // Recorded together with the icon, as the next pass compares against this flag. An
                // option never marked reads as false, so a new option that is not locked is left
                // alone.
                m_picker->setItemData(i, locked, lockedRole);
            }
        }
    }
    if (m_run) {
        const QString label = ToolRow::runLabel(m_center, m_entry);
        if (m_run->text() != label) {
            m_run->setText(label);
            m_run->updateGeometry();
        }
        // Set even when the label stays the same, because setEntry() may have moved the button to
        // a tool with another title.
        m_run->setAccessibleName(label + QLatin1Char(' ') + m_entry.title);
    }
}

void RowControlView::refreshValue()
{
    if (m_picker) {
        // The items were added in the order of the options, so a position in one is valid in the
        // other: the third option gives index 2.
        const int index = m_entry.kind.options.indexOf(Pref::defaults().string(m_entry.id));
        if (m_picker->currentIndex() != index)
            m_picker->setCurrentIndex(index); // -1: a stored value that is no option selects nothing
    }
    if (m_field) {
        // Only a differing stored value replaces the text, so typing keeps its cursor.
        const QString stored = Pref::defaults().string(m_entry.id);
        if (m_field->text() != stored)
            m_field->setText(stored);
    }
    // Handed over only when the tool differs, so a refresh for the same tool does not set the list
    // up again.
    if (m_applications && m_applications->scope().feature().id != m_entry.id)
        m_applications->setFeature(m_entry);
    if (m_switch)
        m_switch->setChecked(Pref::defaults().boolean(m_entry.id));
}

namespace Dashboard {

RowControlView* control(Center& center, const Feature& entry)
{
    // Created without a parent, so the caller has to place it in a layout or under a parent that
    // will delete it.
    return new RowControlView(center, entry);
}

} // namespace Dashboard
