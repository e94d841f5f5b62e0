#pragma once

#include "platform/Event.h"
#include "platform/Workspace.h"
#include "platform/sim/SimAX.h"

#include <QString>

#include <array>
#include <optional>

namespace plat {

// A text editor ("com.example.Editor", "Editor") on the simulated Mac: one window whose fields
// take the focus one at a time, each in a shape that another application's focused element may
// have. While the editor is frontmost, ⌘V reaching the system inserts the general pasteboard's
// plain text at the end of the focused field's value (nothing for a disabled field or without one).
class SimEditor {
public:
    static inline const QString bundleId = QStringLiteral("com.example.Editor");
    static inline const QString name = QStringLiteral("Editor");

    enum class Field {
        textField,        // "AXTextField", "AXValue" and "AXSelectedText" settable
        textArea,         // "AXTextArea", the same
        comboBox,         // "AXComboBox", the same
        secure,           // a text field of subrole "AXSecureTextField"
        protectedContent, // a text area with "AXProtectedContent" true
        disabled,         // a text field with "AXEnabled" false
        webTextArea,      // "AXTextArea" with a settable "AXValue" only and no "AXEditable"
        unknownRole,      // "AXGroup" with a settable "AXValue" only
        readOnly,         // a text area with "AXEditable" false
    };
    static constexpr std::size_t fieldCount = 9;

    // The editor runs (launched when it does not yet) with its window; the text field has the focus.
    void start();
    RunningApp app() const { return m_app; }

    SimAX::NodeId node(Field field) const { return m_fields[std::size_t(field)]; }
    // The user clicks into a field; none: nothing has the focus.
    void focus(std::optional<Field> field);
    // The field's value.
    QString text(Field field) const;

    void reset() { *this = SimEditor(); }

    // Used by the simulated event system: a key that reached the system; true when the editor was
    // frontmost and took it.
    bool reach(const Event& event);

private:
    RunningApp m_app;
    SimAX::NodeId m_window = 0;
    std::array<SimAX::NodeId, fieldCount> m_fields{};
    std::optional<Field> m_focused;
};

} // namespace plat
