#pragma once

#include "clipboard/PasteButton.h"
#include "shell/kit/SoftButton.h"

class Center;
class PasteKit;

// A paste button of the clipboard studio, the paste-next button (`next`) or the plain-text paste
// button: its title names the application it pastes into (cut in the middle when too long), a lock
// shows while Accessibility is missing. It follows the model's destination and queue and the
// permission states, and hands a press to the model.
class PasteButtonView : public SoftButton {
    Q_OBJECT

public:
    PasteButtonView(PasteKit& model, Center& permissions, bool next, QWidget* parent = nullptr);

    const PasteButton& shown() const { return m_shown; }

    static constexpr double lockSpacing = 4;

private:
    void refresh();

    PasteKit& m_model;
    Center& m_permissions;
    PasteButton m_shown;
};
