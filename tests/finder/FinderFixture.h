#pragma once

#include "app/FileActionError.h"
#include "app/Pref.h"
#include "finder/FinderFamilies.h"
#include "finder/FinderKeys.h"
#include "finder/FinderModule.h"
#include "input/InputRouter.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "platform/sim/Scenes.h"
#include "support/FileFixtures.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"

#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace findertest {

namespace fx = testsupport::files;

inline const QString automationMessage =
    QStringLiteral("Allow Quorvantelis to control Finder in System Settings → Privacy & Security → Automation.");
inline const QString scopeMessage = QStringLiteral("This location is outside Quorvantelis’s file access scope.");

// What a call threw: the FileActionError's message, or "" when it went through.
inline QString refusal(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FileActionError& error) {
        return error.localizedDescription();
    }
    return {};
}

inline QStringList paths(const QList<QUrl>& urls)
{
    QStringList list;
    for (const QUrl& url : urls)
        list.append(url.toLocalFile());
    return list;
}

// Finder running on real folders, this app allowed to script it and trusted for Accessibility.
class FinderScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        finder = &plat::scene::finder();
        allow(plat::SimPrivacy::Automation::granted);
        plat::Sim::instance().privacy().grant(plat::SimPrivacy::Service::accessibility);
    }

    static void allow(plat::SimPrivacy::Automation state)
    {
        plat::Sim::instance().privacy().setAutomation(plat::SimFinder::bundleId, state);
    }

    // A folder of the test's files with a few items.
    QString folderWith(const QString& name, const QStringList& items)
    {
        const QString folder = fx::root() + QLatin1Char('/') + name;
        fx::folder(folder);
        for (const QString& item : items) {
            if (item.endsWith(QLatin1Char('/')))
                fx::folder(folder + QLatin1Char('/') + item.chopped(1));
            else
                fx::write(folder + QLatin1Char('/') + item, "x");
        }
        return folder;
    }

    plat::AXElement application() const { return plat::AX::application(finder->app().pid()); }
    plat::AXElement element(plat::SimAX::NodeId node) const { return plat::Sim::instance().ax().element(node); }

    plat::SimFinder* finder = nullptr;
};

// A started module whose tasks run straight through `perform`, as the dispatcher hands them over.
class FinderTaskScene : public FinderScene {
protected:
    struct Outcome {
        bool finished = false;
        QString failure; // empty: no failure (or cancelled)
    };

    void SetUp() override
    {
        FinderScene::SetUp();
        module.start();
    }
    void TearDown() override { module.stop(); }

    Outcome onItems(FinderTask task, const QStringList& items)
    {
        QList<QUrl> urls;
        for (const QString& item : items)
            urls.append(QUrl::fromLocalFile(item));
        Outcome outcome;
        module.perform(task, urls, record(outcome));
        testsupport::settle();
        return outcome;
    }
    Outcome inFolder(FinderTask task, const QString& folder)
    {
        Outcome outcome;
        module.perform(task, QUrl::fromLocalFile(folder), record(outcome));
        testsupport::settle();
        return outcome;
    }

    static plat::SimDialogs& dialogs() { return plat::Sim::instance().dialogs(); }
    static plat::SimWorkspace& workspace() { return plat::Sim::instance().workspace(); }

    FinderModule module;

private:
    static FinderModule::Done record(Outcome& outcome)
    {
        return [&outcome](std::exception_ptr failure) {
            EXPECT_FALSE(outcome.finished) << "a task ends once";
            outcome.finished = true;
            if (failure)
                outcome.failure = FinderPrompts::message(failure);
        };
    }
};

// The module behind the application's event tap, with Finder frontmost in a list-view window on a
// folder of files, automation granted, and the behaviours on. What the user types goes through the
// tap; what reaches the system (and Finder) is what the module let pass or posted.
class FinderTapScene : public FinderScene {
protected:
    void SetUp() override
    {
        FinderScene::SetUp();
        for (const QString& key : {FinderKeys::cut, FinderKeys::open, FinderKeys::reopen, FinderKeys::newText,
                                   FinderKeys::escape, FinderKeys::quit, FinderKeys::middle, FinderKeys::menu})
            Pref::set(key, true);
        Pref::set(FinderKeys::pasteFile, false);
        Pref::set(FinderKeys::autoWidth, false);
        module.finderAuthorized = [this] { return authorized; };
        module.start();
        router.modules = {&module};
        router.update();
        source = folderWith(QStringLiteral("Source"), {QStringLiteral("a.txt"), QStringLiteral("b.txt")});
        window = finder->openWindow(source, plat::SimFinder::View::list);
        sim().workspace().bringToFront(finder->app());
    }
    void TearDown() override
    {
        router.stop();
        module.stop();
    }

    static plat::Sim& sim() { return plat::Sim::instance(); }

    // One key press by the user, down then up; true when the key-down reached the system.
    bool press(std::uint16_t key, plat::EventFlags flags = 0, bool repeated = false)
    {
        plat::Event down;
        down.type = plat::EventType::keyDown;
        down.keyCode = key;
        down.flags = flags;
        down.autorepeat = repeated;
        const bool reached = sim().events().inject(down);
        plat::Event up = down;
        up.type = plat::EventType::keyUp;
        sim().events().inject(up);
        return reached;
    }
    bool click(plat::EventType type, const QPointF& at, plat::EventFlags flags = 0, int button = 0)
    {
        plat::Event event;
        event.type = type;
        event.location = at;
        event.flags = flags;
        event.buttonNumber = button;
        return sim().events().inject(event);
    }

    // The key-downs the program posted, as (key code, flags).
    std::vector<std::pair<int, plat::EventFlags>> postedKeys() const
    {
        std::vector<std::pair<int, plat::EventFlags>> keys;
        for (const auto& posted : plat::Sim::instance().events().posted())
            if (posted.event.type == plat::EventType::keyDown)
                keys.emplace_back(posted.event.keyCode, posted.event.flags);
        return keys;
    }

    QString sourceFile(const QString& name) const { return source + QLatin1Char('/') + name; }

    FinderModule module;
    InputRouter router;
    bool authorized = true;
    QString source;
    plat::SimAX::NodeId window = 0;
};

} // namespace findertest
