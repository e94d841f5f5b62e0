#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace plat {

// The screen colour sampler: the user clicks one pixel of the screen or presses Esc. In the app it
// is a crosshair over the simulated screen; scripted (tests) the simulated Mac's next arranged
// answer decides (`Sim::colorSampler()`). Main thread.
class ColorSampler : public QObject {
    Q_OBJECT

public:
    using Picked = std::function<void(std::optional<QColor> color)>;

    ColorSampler() = default;
    ~ColorSampler() override;

    // Shows the sampler. `picked` is called once, on a later turn of the main thread, with the sRGB
    // colour of the clicked pixel, or with none on Esc; never once this sampler is gone. Showing it
    // again while it is open ends the open one as an Esc would.
    void show(Picked picked);

private:
    void finish(std::optional<QColor> color);

    Picked m_picked;
    quint64 m_showing = 0; // the showing whose answer counts
    QPointer<QObject> m_overlay;
};

} // namespace plat
