#pragma once

#include "app/Module.h"
#include "platform/Workspace.h"
#include "windows/WindowGuards.h"
#include "windows/WindowIdle.h"
#include "windows/WindowMission.h"

#include <QObject>

#include <optional>

// The window and Dock module: window actions, Dock behaviours, close and quit guards,
// idle-application hiding and Mission Control navigation.
class WindowModule : public QObject, public Module {
    Q_OBJECT

public:
    WindowModule();

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // The application window tools act on: the frontmost application when it is a regular one,
    // not this one and still running; else the last such application seen in front; else none.
    std::optional<plat::RunningApp> active() const;

    // The close and quit guards.
    WindowGuards& guards() { return m_guards; }
    // Acting on windows inside Mission Control.
    WindowMission& mission() { return m_mission; }
    // Idle-application hiding.
    WindowIdle& idle() { return m_idle; }

private:
    static bool isTarget(const plat::RunningApp& app);

    std::optional<plat::RunningApp> m_previous;
    WindowGuards m_guards;
    WindowIdle m_idle;
    WindowMission m_mission;
    QMetaObject::Connection m_activation;
};
