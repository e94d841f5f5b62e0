#pragma once

#include <QString>

class FinderPrompts;

// The configuration dialogs of the Finder settings rows: the text editor, the terminal app, the
// template folder and the favourite destinations.
class FinderConfiguration {
public:
    explicit FinderConfiguration(const FinderPrompts& prompts) : m_prompts(prompts) {}

    // The dialog of a settings row ("finder.editor", "finder.terminal", "finder.templates",
    // "finder.favorites"); other ids do nothing. Throws FileActionError.
    void configure(const QString& id);

private:
    void configurePath(const QString& id);
    void configureFavorites();

    const FinderPrompts& m_prompts;
};
