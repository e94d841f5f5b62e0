#pragma once

#include <QWidget>

class CreativeKit;
class PasteDesk;

// The "Clipboard Studio" page of the main window: the clipboard studio model of the screenshot
// studio's model, drawn by its desk against the Center that model pastes through.
class ClipboardStudioView : public QWidget {
    Q_OBJECT

public:
    explicit ClipboardStudioView(CreativeKit& kit, QWidget* parent = nullptr);

    PasteDesk* desk() const { return m_desk; }

private:
    PasteDesk* m_desk;
};
