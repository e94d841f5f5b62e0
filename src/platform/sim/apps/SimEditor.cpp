/*
 * Simulates an editor whose window holds one field of each kind, and pastes into the focused field
 * when Command-V reaches it. `start` must run first: it builds the Accessibility nodes from the
 * shapes below and focuses the plain text field. The text lives in each node's value attribute,
 * not in the editor, so `text` also sees what the program wrote through Accessibility. `focus`
 * decides where `reach` pastes.
 */
#include "platform/sim/apps/SimEditor.h"

#include "platform/AX.h"
#include "platform/KeyCodes.h"
#include "platform/Pasteboard.h"
#include "platform/Sim.h"

namespace plat {

namespace {

const QString selectedText = QStringLiteral("AXSelectedText");
const QString enabled = QStringLiteral("AXEnabled");
const QString editable = QStringLiteral("AXEditable");
const QString protectedContent = QStringLiteral("AXProtectedContent");

// What sets one kind of field apart. Without `selectionSettable` the node gets no "AXSelectedText"
// at all, so text can only be put in by writing the whole value.
struct Shape {
    QString role;
    QVariantMap attributes;
    bool selectionSettable;
};

Shape shapeOf(SimEditor::Field field)
{
    using Field = SimEditor::Field;
    const QString textArea = QStringLiteral("AXTextArea");
    switch (field) {
    case Field::textField:
        return {AX::Role::textField, {}, true};
    case Field::textArea:
        return {textArea, {}, true};
    case Field::comboBox:
        return {QStringLiteral("AXComboBox"), {}, true};
    case Field::secure:
        return {AX::Role::textField, {{AX::Attribute::subrole, QStringLiteral("AXSecureTextField")}}, true};
    case Field::protectedContent:
        return {textArea, {{protectedContent, true}}, true};
    case Field::disabled:
        return {AX::Role::textField, {{enabled, false}}, true};
    case Field::webTextArea:
        return {textArea, {{AX::Attribute::description, QStringLiteral("Comment")}}, false};
    case Field::unknownRole:
        return {AX::Role::group, {}, false};
    case Field::readOnly:
        return {textArea, {{editable, false}}, true};
    }
    return {};
}

} // namespace

void SimEditor::start()
{
    auto& sim = Sim::instance();
    auto& ax = sim.ax();
    const auto running = Workspace::shared().running(bundleId);
    // A running editor is reused, but each call opens another window and the fields then refer to
    // the newest one.
    m_app = running ? *running : sim.workspace().launch(bundleId, name);
    m_window = sim.windows().open(m_app, {.title = QStringLiteral("Untitled")});
    for (std::size_t i = 0; i < fieldCount; ++i) {
        // The index is cast to a `Field`, so the enumerators must run from zero without gaps.
        Shape shape = shapeOf(Field(i));
        shape.attributes.insert(AX::Attribute::value, QString());
        // Keeps the false that the disabled field brings along, and leaves the group without the
        // attribute.
        if (!shape.attributes.contains(enabled) && shape.role != AX::Role::group)
            shape.attributes.insert(enabled, true);
        if (shape.selectionSettable)
            shape.attributes.insert(selectedText, QString());
        m_fields[i] = ax.add(m_window, shape.role, shape.attributes);
        ax.setSettable(m_fields[i], AX::Attribute::value);
        if (shape.selectionSettable)
            ax.setSettable(m_fields[i], selectedText);
    }
    focus(Field::textField);
}

// Records the focus twice: in `m_focused` for pasting, and on the application element for programs
// that ask which element has the focus. No field removes the attribute instead of storing an empty
// element.
void SimEditor::focus(std::optional<Field> field)
{
    auto& ax = Sim::instance().ax();
    const SimAX::NodeId app = ax.application(m_app.pid());
    m_focused = field;
    if (field)
        ax.setAttribute(app, AX::Attribute::focusedUIElement, QVariant::fromValue(ax.element(node(*field))));
    else
        ax.removeAttribute(app, AX::Attribute::focusedUIElement);
}

QString SimEditor::text(Field field) const
{
    return Sim::instance().ax().attribute(node(field), AX::Attribute::value).toString();
}

bool SimEditor::reach(const Event& event)
{
    // The modifiers must be exactly Command, so Command-Shift-V is not a paste here.
    if (!m_app.isValid() || event.type != EventType::keyDown || event.keyCode != KeyCodes::Code::v ||
        (event.flags & EventFlag::modifiers) != EventFlag::command)
        return false;
    const auto front = Sim::instance().workspace().frontmost();
    if (!front || !(*front == m_app))
        return false;
    auto& ax = Sim::instance().ax();
    // From here on the result is true even when nothing is pasted: the keystroke did reach the
    // editor.
    if (!m_focused || ax.attribute(node(*m_focused), enabled) == QVariant(false))
        return true;
    // The editor reads the pasteboard as any application does: the program's reads are not counted.
    const auto& items = Pasteboard::general().items();
    if (items.empty() || !items.front().contains(Pasteboard::textType))
        return true;
    const QString pasted = QString::fromUtf8(items.front().value(Pasteboard::textType));
    // Pasted text goes at the end, whatever the selection: "ab" with "cd" pasted becomes "abcd".
    ax.setAttribute(node(*m_focused), AX::Attribute::value, text(*m_focused) + pasted);
    return true;
}

} // namespace plat
