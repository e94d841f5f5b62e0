#pragma once

// A Center on the real tool modules whose permission answers the test sets, with the system's
// requests held until the test answers them and the settings panes it opened recorded, for the
// tests of the permission screens.

#include "shell/ShellFixture.h"

#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace setuptest {

class SetupFixture : public shelltest::ShellFixture {
protected:
    void start()
    {
        startCenter();
        center->setProbes(client());
    }

    // Sets several permissions at once, then lets Center measure them all again.
    void setStates(std::initializer_list<std::pair<PermissionKey, PermissionState>> list)
    {
        for (const auto& [key, state] : list)
            states.insert(key, state);
        center->checkAccess(Center::Survey::forced);
        testsupport::settle();
    }

    // Every key except those given reads `granted`.
    void grantAllBut(std::initializer_list<std::pair<PermissionKey, PermissionState>> list)
    {
        for (const PermissionKey& key : PermissionKey::all())
            states.insert(key, PermissionState::granted);
        setStates(list);
    }

    // macOS answers the requests it was asked, each once.
    void answerRequests()
    {
        auto answers = std::move(held);
        held.clear();
        for (auto& answer : answers)
            answer();
        testsupport::settle();
    }

    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisibleTo(window.get())) << widget->objectName().toStdString();
        ASSERT_FALSE(widget->rect().isEmpty()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QApplication::processEvents();
        testsupport::settle();
    }

    template <class T> T* find(const QString& name) const { return window ? window->findChild<T*>(name) : nullptr; }

    // What the system was asked: requests and opened settings panes, by key.
    std::vector<PermissionKey> requested;
    std::vector<PermissionKey> opened;
    std::vector<std::function<void()>> held;

private:
    PermissionClient client()
    {
        PermissionClient probes;
        probes.status = [this](const PermissionKey& key) {
            ++statusReads;
            return states.value(key, PermissionState::missing);
        };
        probes.automation = [this](const PermissionKey& key, std::function<void(PermissionState)> done) {
            done(states.value(key, PermissionState::missing));
        };
        probes.request = [this](const PermissionKey& key, std::function<void()> done) {
            requested.push_back(key);
            held.push_back(std::move(done));
        };
        probes.settings = [this](const PermissionKey& key) { opened.push_back(key); };
        return probes;
    }
};

} // namespace setuptest
