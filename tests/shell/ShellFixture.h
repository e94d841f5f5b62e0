#pragma once

// A Center on the real tool modules whose permission answers the test sets, and a window to lay
// views out in, for the tests of the interface shell.

#include "app/Center.h"
#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Sim.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"
#include "utilities/CustomItem.h"
#include "utilities/ToolsModule.h"

#include <QApplication>
#include <QUuid>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace shelltest {

class ShellFixture : public ::testing::Test {
protected:
    // Builds and starts the Center; permissions not set read `missing`, automation targets too.
    void startCenter(ModuleFactory&& factory = ModuleFactory())
    {
        center = std::make_unique<Center>(std::move(factory));
        center->setProbes(probes());
        center->start();
        testsupport::settle();
    }

    // Sets what a permission reads and lets Center measure it again.
    void setState(const PermissionKey& key, PermissionState state)
    {
        states.insert(key, state);
        center->checkAccess(Center::Survey::forced);
        testsupport::settle();
    }

    // A custom action that opens an application; its id.
    QString addCustomItem(const QString& name)
    {
        CustomItem item{QStringLiteral("custom.") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), name,
                        QStringLiteral("com.example.Editor"), QString()};
        auto items = center->tools().items();
        items.push_back(item);
        center->tools().setItems(items);
        testsupport::settle();
        return item.id;
    }

    Feature entry(const QString& id) const
    {
        const auto found = center->feature(id);
        EXPECT_TRUE(found.has_value()) << id.toStdString();
        return found.value_or(Feature{});
    }

    // Shows `content` in a window this wide, laid out at the height it asks for.
    QWidget* show(QWidget* content, int width = hostWidth)
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        layout->activate();
        const int height = window->hasHeightForWidth() ? window->heightForWidth(width) : window->sizeHint().height();
        window->resize(width, std::max(height, 1));
        window->show();
        QApplication::processEvents();
        return content;
    }

    template <class T> T* child(const QString& name) const
    {
        T* found = window ? window->findChild<T*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    void TearDown() override
    {
        window.reset();
        if (center)
            center->stop();
        center.reset();
    }

    static constexpr int hostWidth = 760;

    QHash<PermissionKey, PermissionState> states;
    // How often a permission's status was read: each survey reads them.
    int statusReads = 0;
    std::unique_ptr<Center> center;
    std::unique_ptr<QWidget> window;

private:
    PermissionClient probes()
    {
        PermissionClient client;
        client.status = [this](const PermissionKey& key) {
            ++statusReads;
            return states.value(key, PermissionState::missing);
        };
        client.automation = [this](const PermissionKey& key, std::function<void(PermissionState)> done) {
            done(states.value(key, PermissionState::missing));
        };
        client.request = [](const PermissionKey&, std::function<void()> done) { done(); };
        client.settings = [](const PermissionKey&) {};
        return client;
    }
};

} // namespace shelltest
