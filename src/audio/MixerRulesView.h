#pragma once

#include "audio/MixerOutput.h"
#include "audio/MixerPage.h"
#include "shell/kit/SheetCard.h"

#include <optional>
#include <vector>

class DisclosureGroupView;
class QVBoxLayout;
class SoftButton;

// The mixer page's output rules: a collapsible card (collapsed whenever the page is built) with a
// line saying so when stored rules could not be read, the preferred output and, for the current
// output while its volume can be changed, a volume limit and a saved level. The content is rebuilt
// only when what it shows changes shape; the volume renames the save button in place, so an open
// picker survives the mixer's polls.
class MixerRulesView : public SheetCard {
    Q_OBJECT

public:
    MixerRulesView(MixerKit& mixer, Center* center, QWidget* parent = nullptr);

    DisclosureGroupView* group() const { return m_group; }

    static inline const QString groupName = QStringLiteral("mixerRules");
    static inline const QString preferredName = QStringLiteral("mixerPreferred");
    static inline const QString outputNameName = QStringLiteral("mixerRulesOutput");
    static inline const QString ceilingName = QStringLiteral("mixerCeiling");
    static inline const QString savedName = QStringLiteral("mixerSavedLevel");
    static inline const QString applyName = QStringLiteral("mixerApplySaved");
    static inline const QString clearName = QStringLiteral("mixerClearSaved");
    static inline const QString saveName = QStringLiteral("mixerSaveLevel");
    static inline const QString keptAsideName = QStringLiteral("mixerRulesKeptAside");
    static inline const QString detail = QStringLiteral(
        "The saved level can lower volume automatically on reconnection. Apply raises it only when you ask. Limits "
        "react to system changes and may take a moment on some devices.");
    static constexpr int padding = 16;
    static constexpr int preferredWidth = 230;
    static constexpr int ceilingWidth = 110;

private:
    struct Shape {
        std::vector<MixerOutput> devices;
        QString preferred;
        std::optional<MixerOutput> output;
        std::optional<OutputRule> rule;
        bool operator==(const Shape&) const = default;
    };
    Shape shape() const;
    void refresh();
    void rebuild();
    void updateSave();

    MixerPage m_page;
    DisclosureGroupView* m_group;
    QVBoxLayout* m_rules;
    std::optional<Shape> m_built;
    SoftButton* m_save = nullptr;
};
