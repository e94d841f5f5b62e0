#pragma once

#include "platform/Dialogs.h"
#include "platform/MenuModel.h"

#include <QPoint>

#include <deque>
#include <functional>
#include <vector>

namespace plat {

// The scripted side of alerts and panels: answers queued by a test, and a journal of what was shown.
// An alert with no queued answer ends without a choice.
class SimDialogs {
public:
    struct Shown {
        Alert alert;
        AlertResponse response;
        // The pop-up's selection when the alert ended; -1 without a pop-up.
        int popUpSelected = -1;
        // Each pop-up row's selection when the alert ended (-1: none).
        std::vector<int> rowsSelected = {};
        // The text field's text when the alert ended; null without a field.
        QString fieldText = {};
        // Each checkbox's state when the alert ended.
        std::vector<bool> checks = {};
    };

    void answerNext(int buttonIndex) { m_answers.push_back({buttonIndex, {}, {}, Key::none}); }
    void answerNext(const QString& buttonTitle) { m_answers.push_back({std::nullopt, buttonTitle, {}, Key::none}); }
    // Selects a pop-up item by its title first (an unknown title leaves the selection as it is).
    void answerNext(const QString& buttonTitle, const QString& popUpItem)
    {
        m_answers.push_back({std::nullopt, buttonTitle, popUpItem, Key::none});
    }
    // Selects the pop-up's item at this index first (items may share a title).
    void answerNextAt(const QString& buttonTitle, int popUpIndex)
    {
        m_answers.push_back({std::nullopt, buttonTitle, {}, Key::none, {}, popUpIndex});
    }
    // Selects an item by its title in each pop-up row first (an empty or unknown title leaves that
    // row as it is).
    void answerNext(const QString& buttonTitle, const QStringList& rowItems)
    {
        m_answers.push_back({std::nullopt, buttonTitle, {}, Key::none, rowItems});
    }
    // Sets each checkbox (in order; a shorter list leaves the rest as they are) before answering.
    void answerNextChecked(const QString& buttonTitle, std::vector<bool> checks)
    {
        m_answers.push_back({std::nullopt, buttonTitle, {}, Key::none, {}, -1, std::move(checks)});
    }
    // The user types this into the next alert's text field (replacing its value) before answering;
    // an alert with a second field takes the text queued after it for that one.
    void typeNext(const QString& text) { m_typed.push_back(text); }
    void answerNextClosed() { m_answers.push_back({std::nullopt, {}, {}, Key::none}); }
    // The user presses Return or Escape: the button that takes the key answers. A key that no
    // button takes leaves the alert open for the next queued answer. Return goes to the button
    // named for it, else to the first button unless the alert has no default button; Escape to
    // the button named for it, else to one titled "Cancel".
    void pressNextReturn() { m_answers.push_back({std::nullopt, {}, {}, Key::returnKey}); }
    void pressNextEscape() { m_answers.push_back({std::nullopt, {}, {}, Key::escape}); }
    // Runs while the next alerts are open, before they are answered.
    void setWhileOpen(std::function<void(const Alert&)> hook) { m_whileOpen = std::move(hook); }

    // The next panel (application or open panel) answers with these paths; `cancelNextPanel` makes
    // it end without a choice. A panel with no queued answer is cancelled.
    void chooseNext(const QStringList& paths) { m_panelAnswers.push_back(paths); }
    void cancelNextPanel() { m_panelAnswers.push_back(std::nullopt); }
    const std::vector<ApplicationPanel>& panels() const { return m_panels; }
    const std::vector<OpenPanel>& openPanels() const { return m_openPanels; }
    // Save panels take the same queued answers (the first path; an empty list cancels).
    const std::vector<SavePanel>& savePanels() const { return m_savePanels; }

    // Pop-up menus: the next one chooses the item at this title path (an item that cannot be
    // chosen, or none queued, closes the menu without a choice).
    struct MenuShown {
        MenuModel menu;
        QPoint position;                  // top-left screen coordinates
        std::vector<QString> chosen = {}; // empty: closed without a choice
    };
    void chooseNextMenuItem(const std::vector<QString>& path) { m_menuAnswers.push_back(path); }
    void closeNextMenu() { m_menuAnswers.push_back({}); }
    const std::vector<MenuShown>& menus() const { return m_menus; }

    const std::vector<Shown>& shown() const { return m_shown; }
    int pendingAnswers() const { return int(m_answers.size()); }

    // Called by Dialogs: takes the next answer and records the alert.
    AlertResponse answer(const Alert& alert, int* selected = nullptr, AlertState* state = nullptr);
    PanelResponse answer(const ApplicationPanel& panel);
    PanelResponse answer(const OpenPanel& panel);
    std::optional<QString> answer(const SavePanel& panel);
    // Called by MenuPresenter: records the menu and gives the item chosen, or null.
    const MenuItem* answer(const MenuModel& menu, const QPoint& position);
    void reset() { *this = SimDialogs(); }

private:
    PanelResponse nextPanelAnswer();
    enum class Key { none, returnKey, escape };
    struct Answer {
        std::optional<int> index;
        QString title;
        QString popUpItem;
        Key key = Key::none;
        QStringList rowItems = {};
        int popUpIndex = -1;
        std::vector<bool> checks = {};
    };
    static std::optional<int> byKey(const Alert& alert, Key key);

    std::deque<Answer> m_answers;
    std::deque<QString> m_typed;
    std::vector<Shown> m_shown;
    std::deque<PanelResponse> m_panelAnswers;
    std::vector<ApplicationPanel> m_panels;
    std::vector<OpenPanel> m_openPanels;
    std::vector<SavePanel> m_savePanels;
    std::function<void(const Alert&)> m_whileOpen;
    std::deque<std::vector<QString>> m_menuAnswers;
    std::vector<MenuShown> m_menus;
};

} // namespace plat
