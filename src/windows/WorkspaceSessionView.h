#pragma once

#include "audio/MixerOutput.h"
#include "shell/kit/SheetCard.h"
#include "windows/WorkspacePage.h"

#include <optional>
#include <vector>

class DisclosureGroupView;
class MixerKit;
class PopUpButton;
class QSlider;
class Switch;
class QCheckBox;
class TextBlock;

// The "Session settings" section of the workspace settings, collapsed at first: keep awake, the
// sound output and the output volume a session sets, under a one-line summary. Controls follow
// the profile in place, so a drag or an open picker survives each write.
class WorkspaceSessionView : public SheetCard {
    Q_OBJECT

public:
    WorkspaceSessionView(const WorkspacePage& page, MixerKit& mixer, QWidget* parent = nullptr);

    void present(const WorkspacePage& page);
    DisclosureGroupView* group() const { return m_group; }

    static inline const QString groupName = QStringLiteral("workspaceSession");
    static inline const QString summaryName = QStringLiteral("workspaceSessionSummary");
    static inline const QString awakeName = QStringLiteral("workspaceAwake");
    static inline const QString outputName = QStringLiteral("workspaceOutput");
    static inline const QString volumeName = QStringLiteral("workspaceSetVolume");
    static inline const QString levelName = QStringLiteral("workspaceLevel");
    static inline const QString percentName = QStringLiteral("workspaceLevelPercent");
    static constexpr int padding = 16;
    static constexpr int outputWidth = 252;
    static constexpr int sliderWidth = 205;
    static constexpr int percentWidth = 39;

private:
    void refreshOutputs();

    WorkspacePage m_page;
    MixerKit& m_mixer;
    DisclosureGroupView* m_group;
    TextBlock* m_summary;
    Switch* m_awake;
    PopUpButton* m_output;
    QCheckBox* m_volume;
    QSlider* m_level;
    TextBlock* m_percent;
    std::vector<WorkspacePage::Choice> m_outputs;
};
