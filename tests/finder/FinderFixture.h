#pragma once

#include "app/FileActionError.h"
#include "finder/FinderModule.h"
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
                outcome.failure = FinderModule::message(failure);
        };
    }
};

} // namespace findertest
