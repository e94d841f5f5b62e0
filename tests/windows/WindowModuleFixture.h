#pragma once

// A started window module on a small simulated Mac: TextEdit in front with two windows, Safari
// behind it with one, and events handed to the module as the event tap would.

#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/QtPrinters.h"
#include "windows/WindowKeys.h"
#include "windows/WindowModule.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace windowtest {

using plat::SimWindows;
using NodeId = plat::SimAX::NodeId;
using Type = plat::EventType;
namespace Flag = plat::EventFlag;

class WindowModuleFixture : public ::testing::Test {
public:
    WindowModuleFixture()
    {
        sim.privacy().grant(plat::SimPrivacy::Service::accessibility);
        // Installed, so that their Dock items name their bundles.
        sim.workspace().install("com.apple.Safari", "Safari");
        sim.workspace().install("com.apple.TextEdit", "TextEdit");
        safari = sim.workspace().launch("com.apple.Safari", "Safari");
        safariWindow = open(safari, "Start", {700, 300, 600, 400});
        textEdit = sim.workspace().launch("com.apple.TextEdit", "TextEdit");
        back = open(textEdit, "Back", {120, 140, 500, 400});
        front = open(textEdit, "Front", {100, 100, 800, 600});
        sim.workspace().bringToFront(textEdit);
        module.start();
        plat::Clock::advance(1);
        sim.workspace().clearJournal();
        sim.ax().clearJournal();
    }
    ~WindowModuleFixture() override { module.stop(); }

    NodeId open(const plat::RunningApp& app, const QString& title, const QRectF& frame)
    {
        SimWindows::Description description;
        description.title = title;
        description.frame = frame;
        return sim.windows().open(app, description);
    }

    static void set(const QVariantMap& settings)
    {
        for (auto it = settings.begin(); it != settings.end(); ++it)
            Pref::set(it.key(), it.value());
    }

    WindowElement element(NodeId node) const
    {
        plat::AXElement raw = sim.ax().element(node);
        raw.setMessagingTimeout(WindowElement::timeout);
        return WindowElement(raw);
    }

    // The centre of a node's frame, where a click lands on it.
    QPointF centre(NodeId node) const
    {
        const QPointF position = sim.ax().attribute(node, "AXPosition").toPointF();
        const QSizeF size = sim.ax().attribute(node, "AXSize").toSizeF();
        return position + QPointF(size.width() / 2, size.height() / 2);
    }

    // One event of the type as the tap hands it to the module; true when the module swallows it.
    bool send(Type type, const QPointF& at, plat::EventFlags flags = 0, int button = 0)
    {
        plat::Event event;
        event.type = type;
        event.location = at;
        event.flags = flags;
        event.buttonNumber = button;
        return module.handle(type, event);
    }
    bool sendKey(Type type, std::uint16_t code, plat::EventFlags flags, bool repeated = false)
    {
        plat::Event event;
        event.type = type;
        event.keyCode = code;
        event.flags = flags;
        event.autorepeat = repeated;
        return module.handle(type, event);
    }

    int count(plat::SimWorkspace::Request::Kind kind, const plat::RunningApp& app) const
    {
        int found = 0;
        for (const auto& request : sim.workspace().journal())
            found += request.kind == kind && request.pid == app.pid() ? 1 : 0;
        return found;
    }
    int beeps() const
    {
        int found = 0;
        for (const auto& entry : sim.sounds().journal())
            found += entry.action == plat::SimSounds::Action::beep ? 1 : 0;
        return found;
    }

    plat::Sim& sim = plat::Sim::instance();
    plat::RunningApp safari, textEdit;
    NodeId safariWindow = 0, back = 0, front = 0;
    WindowModule module;
};

} // namespace windowtest
