/*
 * Opens one decoder for the whole call and, for each time in turn, seeks and then decodes the next
 * frame.
 */
#include "platform/FrameSequence.h"

#include "platform/MediaModule.h"

#include <memory>

namespace plat::FrameSequence {

QList<QImage> frames(const QString& path, const QList<double>& times, int maxSize, const Cancellation& cancellation)
{
    // Sized first, so even a failed open returns one null image per time.
    QList<QImage> found(times.size());
    const QuorvaMediaTable* table = MediaModule::table();
    QString failure;
    void* opened = table ? table->movieDecoderOpen(path, maxSize, &failure) : nullptr;
    if (!opened)
        return found;
    // Closes the decoder even when the cancellation check throws.
    const std::unique_ptr<void, void (*)(void*)> decoder(opened, table->movieDecoderClose);
    for (qsizetype i = 0; i < times.size(); ++i) {
        cancellation.check();
        double time = 0;
        // A failed seek leaves this slot null, keeping indices matched to times.
        if (table->movieDecoderSeek(decoder.get(), times[i]))
            table->movieDecoderNext(decoder.get(), &found[i], &time);
    }
    return found;
}

} // namespace plat::FrameSequence
