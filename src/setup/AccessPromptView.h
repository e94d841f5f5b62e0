#pragma once

#include "app/AccessIntent.h"

#include <QScrollArea>

#include <optional>

class Center;
class QVBoxLayout;

// The card laid over the main window while a tool run or setting change waits for permissions:
// it names the request, says what will happen once access is verified, and shows the
// instructions for the first permission still missing (or that access is being verified) with
// a way to cancel. It never runs the tool: Center does, and then drops the prompt. Centred on
// what holds it, it scrolls when the window is too short for it.
class AccessPromptView : public QScrollArea {
    Q_OBJECT

public:
    AccessPromptView(Center& center, AccessIntent intent, QWidget* parent = nullptr);

    const AccessIntent& intent() const { return m_intent; }
    // Whether this card, built afresh for `intent`, would read the same: the same entry, keys,
    // selection and title.
    bool shows(const AccessIntent& intent) const;
    // Takes `intent` (one this card `shows`) as a card built for it would: scrolled to the top,
    // with nothing in it focused.
    void takeOver(AccessIntent intent);
    QWidget* card() const { return m_card; }

    static inline const QString viewName = QStringLiteral("accessPrompt");
    static inline const QString eyebrowName = QStringLiteral("promptEyebrow");
    static inline const QString titleName = QStringLiteral("promptTitle");
    static inline const QString cancelName = QStringLiteral("promptCancel");
    static inline const QString resumeName = QStringLiteral("promptResume");
    static inline const QString boxName = QStringLiteral("promptBox");
    static inline const QString keyTitleName = QStringLiteral("promptKeyTitle");
    static inline const QString stepName = QStringLiteral("promptStep");
    static inline const QString verifyingName = QStringLiteral("promptVerifying");
    static inline const QString expiryName = QStringLiteral("promptExpiry");

    static constexpr int cardWidth = 544;
    static constexpr int padding = 23;
    static constexpr int spacing = 14;
    static constexpr double radius = 21;
    // Room around the card for its shadow.
    static constexpr int shadowRoom = 36;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshBox();
    QWidget* box(const PermissionKey& key);
    QWidget* verifying();
    void place();

    Center& m_center;
    AccessIntent m_intent;
    QWidget* m_card;
    QVBoxLayout* m_column;
    QWidget* m_box = nullptr;
    std::optional<std::optional<PermissionKey>> m_boxKey; // the key the box shows; unset before the first
};
