#pragma once

// The "Clipboard Studio" page on a started Center with the real modules: its model, the
// application a paste would go to, and the widgets to click, type into and right-click.

#include "capture/CreativeKit.h"
#include "clipboard/ClipboardStudioView.h"
#include "clipboard/PasteDeskView.h"
#include "clipboard/PasteKit.h"
#include "platform/Sim.h"
#include "platform/Workspace.h"
#include "shell/ShellFixture.h"
#include "shell/kit/TextBlock.h"
#include "workflows/StudioModule.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QTest>

namespace desktest {

class DeskFixture : public shelltest::ShellFixture {
protected:
    void SetUp() override { startCenter(); }

    PasteKit& kit() { return center->studio().creative.clipboard; }

    PasteDesk* open(int width = hostWidth)
    {
        auto* page = new ClipboardStudioView(center->studio().creative);
        show(page, width);
        flush();
        return page->desk();
    }

    // Lets deferred work run and replaced widgets go.
    static void flush()
    {
        testsupport::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // The application the user worked in before coming back to this one.
    plat::RunningApp behind(const QString& id, const QString& name)
    {
        const auto app = sim.workspace().launch(id, name);
        sim.workspace().bringToFront(app);
        sim.workspace().bringToFront(plat::Workspace::shared().current());
        flush();
        return app;
    }

    // The shown widgets of that name, in layout order.
    template <class T> QList<T*> allShown(const QString& name) const
    {
        QList<T*> found;
        for (T* widget : window->findChildren<T*>(name))
            if (widget->isVisibleTo(window.get()))
                found << widget;
        std::sort(found.begin(), found.end(), [this](T* a, T* b) {
            return a->mapTo(window.get(), QPoint()).y() < b->mapTo(window.get(), QPoint()).y();
        });
        return found;
    }
    template <class T> T* shown(const QString& name) const
    {
        const QList<T*> found = allShown<T>(name);
        return found.isEmpty() ? nullptr : found.front();
    }

    QString textOf(const QString& name) const
    {
        const auto* block = shown<TextBlock>(name);
        return block ? block->text() : QString();
    }
    QStringList textsOf(const QString& name) const
    {
        QStringList texts;
        for (const TextBlock* block : allShown<TextBlock>(name))
            texts << block->text();
        return texts;
    }

    void click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        flush();
    }
    void click(const QString& name) { click(shown<QAbstractButton>(name)); }

    // Right-clicks the widget and chooses `path` from the menu it shows (nothing when empty);
    // returns that menu.
    plat::MenuModel rightClick(QWidget* widget, const std::vector<QString>& path = {})
    {
        EXPECT_NE(widget, nullptr);
        if (!widget)
            return plat::MenuModel();
        if (path.empty())
            sim.dialogs().closeNextMenu();
        else
            sim.dialogs().chooseNextMenuItem(path);
        const size_t before = sim.dialogs().menus().size();
        const QPoint at = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        flush();
        EXPECT_EQ(sim.dialogs().menus().size(), before + 1) << "no menu";
        return sim.dialogs().menus().empty() ? plat::MenuModel() : sim.dialogs().menus().back().menu;
    }

    static QStringList titles(const plat::MenuModel& menu)
    {
        QStringList list;
        for (const QString& title : menu.titles())
            list << title;
        return list;
    }
    static bool enabled(const plat::MenuModel& menu, const QString& title)
    {
        const plat::MenuItem* item = menu.find(title);
        EXPECT_NE(item, nullptr) << title.toStdString();
        return item && item->enabled;
    }

    plat::Sim& sim = plat::Sim::instance();
};

} // namespace desktest
