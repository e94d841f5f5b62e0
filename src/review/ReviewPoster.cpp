#include "review/ReviewPoster.h"

#include "platform/MovieProbe.h"
#include "platform/Timer.h"
#include "review/ReviewEngine.h"

#include <QMutex>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

namespace {

// Poster loads wait their turn: each decodes on one thread, so eight at a time fill the gallery's
// view about as fast as all at once, without the memory of a decoder per tile.
class LoadQueue {
public:
    static LoadQueue& shared()
    {
        static LoadQueue queue;
        return queue;
    }
    void submit(std::function<void()> load)
    {
        QMutexLocker lock(&m_guard);
        if (m_running >= limit) {
            m_waiting.push_back(std::move(load));
            return;
        }
        ++m_running;
        start(std::move(load));
    }

    static constexpr int limit = 8;

private:
    void start(std::function<void()> load)
    {
        QThreadPool::globalInstance()->start([this, load = std::move(load)] {
            load();
            // The next load is queued before this one ends, so a wait for the pool waits for it too.
            QMutexLocker lock(&m_guard);
            if (m_waiting.empty()) {
                --m_running;
                return;
            }
            std::function<void()> next = std::move(m_waiting.front());
            m_waiting.pop_front();
            start(std::move(next));
        });
    }

    QMutex m_guard;
    std::deque<std::function<void()>> m_waiting;
    int m_running = 0;
};

// A frame no larger than it is drawn: 21 tiles of decoded 360-pixel frames hold three times the
// pixels they show.
QImage fitted(const QImage& frame, const QSize& shown)
{
    if (shown.isEmpty() || frame.isNull() || (frame.width() <= shown.width() && frame.height() <= shown.height()))
        return frame;
    return frame.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

ReviewPoster::ReviewPoster(QObject* parent) : QObject(parent) {}

ReviewPoster::~ReviewPoster()
{
    m_loading.cancel();
    m_hover.cancel();
}

int ReviewPoster::slotAt(double x, double width)
{
    const double across = x * slotCount / std::max(width, 1.0);
    if (!std::isfinite(across) || across < 0)
        return 0;
    return std::min(int(across), slotCount - 1);
}

void ReviewPoster::load(const ReviewMovie& movie)
{
    m_loading.cancel();
    const plat::Cancellation loading = plat::Cancellation::make();
    m_loading = loading;
    QPointer<ReviewPoster> self = this;
    // The worker hands `self` back unread: it is checked on the main thread only, where the poster dies.
    LoadQueue::shared().submit([self, movie, loading, shown = m_shown] {
        if (loading.isCancelled())
            return;
        QString asset;
        double duration = 0;
        QImage still;
        try {
            asset = movie.asset();
            const std::optional<plat::MovieProbe::Facts> facts = plat::MovieProbe::facts(asset);
            duration = facts ? facts->duration : 0;
            if (!std::isfinite(duration) || !(duration > 0) || loading.isCancelled())
                return;
            still = fitted(ReviewEngine::sample(asset, posterFraction, loading), shown);
        } catch (const std::exception&) {
            return;
        }
        if (still.isNull() || loading.isCancelled())
            return;
        plat::post(nullptr, [self, loading, asset, duration, still] {
            if (!self || loading.isCancelled())
                return;
            self->setDuration(duration);
            self->m_still = still;
            self->setImage(still);
            plat::FrameGrabber generator(asset);
            generator.setMaximumSize(skimSize);
            generator.setTolerance(skimTolerance);
            self->m_generator = generator;
        });
    });
}

void ReviewPoster::move(int slot)
{
    if (!m_generator || slot == m_slot)
        return;
    m_hover.cancel();
    m_hover = {};
    setSlot(slot);
    if (slot < 0) {
        setImage(m_still);
        return;
    }
    const plat::Cancellation hover = plat::Cancellation::make();
    m_hover = hover;
    ++m_requests;
    const double seconds = std::round(timeOf(slot) * 60'000) / 60'000;
    QPointer<ReviewPoster> self = this;
    QThreadPool::globalInstance()->start([self, generator = *m_generator, seconds, slot, hover, shown = m_shown] {
        if (hover.isCancelled())
            return;
        QImage frame;
        try {
            frame = fitted(generator.frames({seconds}, hover).constFirst().image, shown);
        } catch (const std::exception&) {
            return; // the previous image stays
        }
        plat::post(nullptr, [self, hover, slot, frame] {
            // A frame for a strip the pointer has left since is never shown.
            if (!self || hover.isCancelled() || self->m_slot != slot || frame.isNull())
                return;
            self->setImage(frame);
        });
    });
}

void ReviewPoster::reset()
{
    m_loading.cancel();
    m_hover.cancel();
    m_hover = {};
    m_generator.reset();
    setImage(QImage());
    m_still = QImage();
    setSlot(-1);
}

void ReviewPoster::setImage(const QImage& image)
{
    if (m_image.isNull() && image.isNull())
        return;
    m_image = image;
    Q_EMIT imageChanged();
}

void ReviewPoster::setDuration(double seconds)
{
    if (m_duration == seconds)
        return;
    m_duration = seconds;
    Q_EMIT durationChanged(seconds);
}

void ReviewPoster::setSlot(int slot)
{
    if (m_slot == slot)
        return;
    m_slot = slot;
    Q_EMIT slotChanged(slot);
}
