#pragma once

// The review page's views on a session of real movies made by the test, shown in a window of
// their own on the offscreen screen.

#include "ReviewMovies.h"

#include "platform/Files.h"
#include "platform/Sim.h"
#include "platform/sim/SimDialogs.h"
#include "review/MediaReview.h"
#include "support/QtPrinters.h"
#include "support/Settle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace reviewtest {

// Holds the thread pool's one worker until released, so background work waits in line.
class HeldPool {
public:
    HeldPool()
    {
        m_threads = m_pool.maxThreadCount();
        m_pool.waitForDone();
        m_pool.setMaxThreadCount(1);
        m_pool.start([this] { m_gate.acquire(); });
    }
    ~HeldPool() { release(); }
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_gate.release();
        m_pool.waitForDone();
        m_pool.setMaxThreadCount(m_threads);
    }

private:
    QThreadPool& m_pool = *QThreadPool::globalInstance();
    QSemaphore m_gate;
    int m_threads = 0;
    bool m_released = false;
};

class ReviewPageFixture : public ::testing::Test {
protected:
    MediaReview review;
    std::unique_ptr<QWidget> window;

    static plat::SimDialogs& dialogs() { return plat::Sim::instance().dialogs(); }

    // A take of `seconds` at `fps`, one distinct colour per frame.
    static QString take(const QString& name, double seconds, int rate = 5, bool audio = false)
    {
        testsupport::movies::Coloured fixture;
        fixture.fps = rate;
        fixture.colours = testsupport::movies::distinctColours(int(seconds * rate));
        fixture.audio = audio;
        return movie(name, fixture);
    }
    // Copies of one take under other names: movies that cost nothing more to make.
    static QStringList copies(const QString& source, int count)
    {
        QStringList paths;
        const QString folder = testsupport::files::root() + QStringLiteral("/Copies");
        plat::Files::createFolder(folder);
        for (int i = 0; i < count; ++i) {
            const QString path = folder + QStringLiteral("/take %1.mp4").arg(i + 1, 2, 10, QLatin1Char('0'));
            plat::Files::copy(source, path);
            paths << path;
        }
        return paths;
    }
    void add(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        review.open(urls);
        testsupport::settle();
    }
    // Shows `content` alone in a window of this size; `settling` false leaves background work
    // running (for a held thread pool).
    template <class View> View* show(View* content, QSize size = {760, 900}, bool settling = true)
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        window->resize(size);
        window->show();
        flush(settling);
        return content;
    }
    static void flush(bool settling = true)
    {
        for (int pass = 0; pass < 4; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        if (settling)
            testsupport::settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T> T* child(const QString& name) const
    {
        for (T* found : window->findChildren<T*>(name))
            if (found->isVisibleTo(window.get()))
                return found;
        ADD_FAILURE() << "no visible " << name.toStdString();
        return nullptr;
    }
    template <class T> T* maybe(const QString& name) const
    {
        for (T* found : window->findChildren<T*>(name))
            if (found->isVisibleTo(window.get()))
                return found;
        return nullptr;
    }
    // The titles of the menu shown last.
    static std::vector<QString> lastMenu()
    {
        const auto& menus = dialogs().menus();
        return menus.empty() ? std::vector<QString>{} : menus.back().menu.titles();
    }

    void TearDown() override { window.reset(); }
};

} // namespace reviewtest
