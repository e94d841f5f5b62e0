#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class ScrollCaptureSession;
class SoftButton;
class TextBlock;

// The floating panel's content of a scrolling capture: the title with the number of sections, the
// actions the session allows now, the close button and the session's message.
class ScrollCaptureControls : public QWidget {
    Q_OBJECT

public:
    explicit ScrollCaptureControls(ScrollCaptureSession& session, QWidget* parent = nullptr);

    // Lets sessions make their region window and control panel.
    static void install();

    // The titles of the action buttons shown now, in order.
    QStringList actionTitles() const;
    SoftButton* action(const QString& title) const;
    QString title() const;
    QString message() const;

    static constexpr double spacing = 10;
    static constexpr double rowSpacing = 9;
    static constexpr double padding = 16;
    static constexpr double cornerRadius = 16;
    static constexpr double titleSize = 14;
    static constexpr double messageSize = 12;
    static constexpr double closeSize = 17;
    static inline const QString closeName = QStringLiteral("ScrollCaptureClose");
    static inline const QString panelName = QStringLiteral("ScrollCapturePanel");
    static inline const QString symbol = QStringLiteral("rectangle.portrait.on.rectangle.portrait");

private:
    void rebuildActions();
    void applyColors();
    void addAction(const QString& title, bool prominent, void (ScrollCaptureControls::*act)());
    void pressRetake();
    void pressAddFull();
    void pressUndo();
    void pressFinish();
    void pressCapture();
    void pressClose();

    QPointer<ScrollCaptureSession> m_session;
    QLabel* m_title;
    TextBlock* m_message;
    QHBoxLayout* m_actions;
    QList<SoftButton*> m_buttons;
};
