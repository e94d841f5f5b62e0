#pragma once

#include <QAbstractButton>

// A borderless button whose label is any laid-out content; the whole rectangle takes clicks.
class ContentButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ContentButton(QWidget* parent = nullptr);

    // Puts `content` in the button, filling it; what it holds no longer takes clicks itself.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Called after new content went in.
    virtual void contentChanged() {}

private:
    QWidget* m_content = nullptr;
};
