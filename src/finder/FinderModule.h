#pragma once

#include "app/Module.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace plat {
class MenuModel;
}

// The Finder module: file tasks on Finder's selection, cut and paste of files, Finder keyboard and
// mouse behaviours, the Option-right-click menu and the Services provider.
class FinderModule : public QObject, public Module {
    Q_OBJECT

public:
    FinderModule();

    // The module's catalogue entries, in display order.
    static std::vector<Feature> catalogue();

    std::vector<Feature> features() const override;
    void start() override;
    void stop() override;
    void run(const QString& id) override;
    void changed(const QString& id) override;
    bool handle(plat::EventType type, plat::Event& event) override;
    std::vector<plat::EventType> eventTypes() const override;

    // Installed by Center: adds the studio's actions to the Option-right-click menu for these files.
    std::function<void(plat::MenuModel& menu, const QStringList& files)> fillContext;
    // Installed by the permission gate: runs a file task on handed files once access allows it.
    std::function<void(const QString& id, Feature::Selection selection, std::function<void()> then)> authorize;
    // Installed by the permission gate: whether Finder may be asked for its selection.
    std::function<bool()> finderAuthorized;
};
