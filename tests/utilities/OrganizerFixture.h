#pragma once

#include "app/Pref.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/FileFixtures.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"
#include "utilities/OrganizerKeys.h"
#include "utilities/OrganizerModule.h"

#include <QDir>

#include <gtest/gtest.h>

namespace organizer {

namespace fx = testsupport::files;

// A module watching its own working folder on the simulated Mac, with passes run on demand.
class OrganizerFixture : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(folder); }

    static plat::SimDialogs& dialogs() { return plat::Sim::instance().dialogs(); }
    // The titles and texts of the alerts shown, as "title: text".
    static QStringList alerts()
    {
        QStringList shown;
        for (const plat::SimDialogs::Shown& alert : dialogs().shown())
            shown << alert.alert.messageText + QStringLiteral(": ") + alert.alert.informativeText;
        return shown;
    }
    void watch(std::initializer_list<QString> switches)
    {
        Pref::set(OrganizerKeys::folder, folder);
        for (const QString& key : switches)
            Pref::set(key, true);
        module.start();
        settle();
    }
    // Lets the running pass finish: its listing, and every file it takes in turn.
    void settle()
    {
        for (int turn = 0; turn < 50 && module.isChecking(); ++turn)
            testsupport::settle();
    }
    // The next timer firing and the pass it starts.
    void pass()
    {
        plat::Clock::advance(OrganizerModule::interval);
        settle();
    }
    QString add(const QString& name, const QByteArray& data = "data")
    {
        fx::write(folder + "/" + name, data);
        return folder + "/" + name;
    }

    QString folder = QDir(fx::root()).canonicalPath() + QStringLiteral("/In");
    OrganizerModule module;
};

} // namespace organizer
