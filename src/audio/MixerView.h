#pragma once

#include <QWidget>

class Center;
class MixerAppsView;
class MixerKit;
class MixerRulesView;
class QVBoxLayout;

// The "Audio Mixer" page: the mixer's notice, the output and microphone cards, the applications
// card (first while an application is focused, else after the microphone) and the output rules.
// A view over the mixer and Center that keeps nothing of its own; while on screen, it has the
// mixer read the hardware afresh and keep polling.
class MixerView : public QWidget {
    Q_OBJECT

public:
    MixerView(Center& center, MixerKit& mixer, QWidget* parent = nullptr);
    ~MixerView() override;

    MixerAppsView* applications() const { return m_applications; }
    MixerRulesView* rules() const { return m_rules; }

    static inline const QString noticeName = QStringLiteral("mixerNotice");
    static inline const QString dismissName = QStringLiteral("mixerNoticeDismiss");
    static constexpr int spacing = 16;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildNotice();
    void placeApplications();

    MixerKit& m_mixer;
    QVBoxLayout* m_column;
    QVBoxLayout* m_notice;
    MixerAppsView* m_applications;
    MixerRulesView* m_rules;
    bool m_watching = false;
};
