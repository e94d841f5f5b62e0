#pragma once

#include <QWidget>

class Center;
class SoftButton;
class QLabel;
class QPushButton;

// The card over the main window while a shortcut is recorded: the tool, what to press, the
// recording's hint, and the buttons that remove the stored shortcut or stop recording.
class RecorderView : public QWidget {
    Q_OBJECT

public:
    RecorderView(Center& center, const QString& id, QWidget* parent = nullptr);

    // The instruction and the second button's title for a tool id.
    static QString instruction(const QString& id);
    static QString dismissTitle(const QString& id);

    static inline const QString titleName = QStringLiteral("recorderTitle");
    static inline const QString instructionName = QStringLiteral("recorderInstruction");
    static inline const QString hintName = QStringLiteral("recorderHint");
    static inline const QString removeName = QStringLiteral("recorderRemove");
    static inline const QString dismissName = QStringLiteral("recorderDismiss");

    static constexpr int width = 390;
    static constexpr int padding = 26;
    static constexpr int spacing = 15;
    static constexpr double radius = 22;
    // Room around the card for its shadow.
    static constexpr int shadowRoom = 40;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Center& m_center;
    QString m_id;
    QLabel* m_hint;
    QPushButton* m_remove;
};
