#pragma once

#include <QWidget>

#include <utility>
#include <vector>

class Center;
class SoftButton;

// The segmented "Show" filter of a mixed tool-group page: All, Commands, Settings. The chosen
// segment is drawn prominent; choosing one writes its value to Center's scope.
class ScopePickerView : public QWidget {
    Q_OBJECT

public:
    explicit ScopePickerView(Center& center, QWidget* parent = nullptr);

    // Shown text and stored value of each segment, in order.
    static const std::vector<std::pair<QString, QString>>& options();
    static constexpr int width = 238;

private:
    void refresh();

    Center& m_center;
    std::vector<std::pair<QString, SoftButton*>> m_buttons; // stored value, button
};
