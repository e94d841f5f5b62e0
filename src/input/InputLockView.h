#pragma once

#include "input/InputLockCards.h"
#include "platform/Screens.h"

#include <QObject>
#include <QString>

#include <vector>

class InputModule;
class QLabel;

namespace plat {
class Panel;
}

// The input lock's panels: for Cleaning mode a black panel over each whole screen, for Cat mode a
// clear one; each carries a dark rounded card near the top of the screen with the status line and
// the ways out. The panels sit above everything, on every space, and let clicks through.
class InputLockView : public QObject, public InputLockCards {
    Q_OBJECT

public:
    static inline const QString panelName = QStringLiteral("inputLock");
    static inline const QString cardName = QStringLiteral("inputLock.card");
    static inline const QString statusName = QStringLiteral("inputLock.status");
    static inline const QString instructionName = QStringLiteral("inputLock.instruction");
    static inline const QString secondInstructionName = QStringLiteral("inputLock.secondInstruction");

    InputLockView(bool clean, const QString& title, const std::vector<plat::Screen>& screens);
    ~InputLockView() override;

    int panelCount() const override { return int(m_panels.size()); }
    bool allVisible() const override;
    bool anyBroken() const override;
    void setStatus(const QString& text) override;

    const std::vector<plat::Panel*>& panels() const { return m_panels; }

    // Lets the module show these panels for its locks.
    static void attach(InputModule& module);

private:
    std::vector<plat::Panel*> m_panels;
    std::vector<QLabel*> m_countdowns;
};
