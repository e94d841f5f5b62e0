#pragma once

#include "shell/AboutQuorvantelis.h"

#include <QWidget>

#include <vector>

class Center;
class TextBlock;

// The "About" page: this copy's identity, four tips that lead to other pages, what the program
// does with the user's data, and the guides shipped with it.
class AboutQuorvantelisView : public QWidget {
    Q_OBJECT

public:
    explicit AboutQuorvantelisView(Center& center, QWidget* parent = nullptr);

    // Object names of the parts tests and the window look for.
    static QString tipName(const QString& page) { return QStringLiteral("aboutTip:") + page; }
    static QString guideName(const QString& file) { return QStringLiteral("aboutGuide:") + file; }
    static inline const QString revealName = QStringLiteral("aboutReveal");
    static inline const QString versionName = QStringLiteral("aboutVersion");
    static inline const QString systemName = QStringLiteral("aboutSystem");
    static inline const QString privacyLinkName = QStringLiteral("aboutPrivacyLink");
    static inline const QString tipDetailName = QStringLiteral("aboutTipDetail");

    static constexpr int sectionSpacing = 23;
    static constexpr int headingSpacing = 10;
    static constexpr double headingSize = 17;
    static constexpr double headingTracking = -0.35;
    static constexpr double guideDisabledOpacity = 0.52;

private:
    QWidget* identity();
    QWidget* gettingStarted();
    QWidget* tip(const AboutQuorvantelis::Tip& tip);
    QWidget* privacy();
    QWidget* guidesSection();
    QWidget* guide(const AboutQuorvantelis::Guide& guide);
    QWidget* heading(const QString& title);
    void refresh();

    Center& m_center;
    std::vector<TextBlock*> m_tipDetails;
};
