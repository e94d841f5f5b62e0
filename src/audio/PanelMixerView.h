#pragma once

#include "audio/MixerOutput.h"

#include <QScrollArea>

#include <functional>
#include <optional>
#include <vector>

class Center;
class MixerKit;
class QVBoxLayout;

// The quick panel's application levels: the applications playing sound with their rows, the
// mixer's warning, the output device and its volume limit, and the way to the full mixer page.
// All state is the mixer's; each card is rebuilt when what it shows changes. While shown, the
// mixer keeps the panel's devices and clients fresh.
class PanelMixerView : public QScrollArea {
    Q_OBJECT

public:
    PanelMixerView(MixerKit& mixer, Center* center, std::function<void()> openMixer, QWidget* parent = nullptr);

    static inline const QString restoreName = QStringLiteral("panelMixerRestore");
    static inline const QString warningName = QStringLiteral("panelMixerWarning");
    static inline const QString dismissName = QStringLiteral("panelMixerDismiss");
    static inline const QString emptyName = QStringLiteral("panelMixerEmpty");
    static inline const QString noteName = QStringLiteral("panelMixerNote");
    static inline const QString outputName = QStringLiteral("panelMixerOutput");
    static inline const QString limitName = QStringLiteral("panelMixerLimit");
    static inline const QString limitUnavailableName = QStringLiteral("panelMixerLimitUnavailable");
    static inline const QString openName = QStringLiteral("panelMixerOpen");

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildWarning();
    void rebuildClients();
    void rebuildOutput();
    void restoreShown();

    MixerKit& m_mixer;
    Center* m_center;
    std::function<void()> m_openMixer;
    QWidget* m_restore = nullptr;
    QVBoxLayout* m_warning = nullptr;
    QVBoxLayout* m_clients = nullptr;
    QVBoxLayout* m_output = nullptr;
    // What the output card shows: rebuilt only when this changes, so a poll that reads the same
    // output leaves an open menu alone.
    struct OutputShape {
        std::vector<MixerOutput> devices;
        QString current;
        bool hasVolume = false;
        std::optional<int> ceiling;
        bool operator==(const OutputShape&) const = default;
    };
    OutputShape outputShape() const;
    std::optional<OutputShape> m_outputShown;
};
