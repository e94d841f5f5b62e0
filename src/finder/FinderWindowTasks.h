#pragma once

#include "finder/FinderContext.h"

// The tasks on Finder's front window itself: inverting its selection and showing or hiding hidden
// files. (Fitting its columns is FinderColumns' work.) Throws FileActionError.
class FinderWindowTasks {
public:
    explicit FinderWindowTasks(const FinderContext& context) : m_context(context) {}

    // How long after Finder was brought forward the hidden-files keystroke is sent.
    static constexpr double hiddenKeyDelay = 0.2;

    // `invert`: every item of the front window that was not selected becomes the selection.
    void invert();
    // `hidden`: Finder comes forward with a window, then gets ⇧⌘. to switch the hidden files.
    void toggleHidden();

private:
    FinderContext m_context;
};
