#pragma once

#include "finder/FinderContext.h"
#include "platform/Timer.h"

#include <QString>

#include <functional>

// Column fitting: every column of Finder's front window as wide as its longest visible name, on
// request (`resize`) or a moment after navigation while "finder.autoWidth" is on.
class FinderColumns {
public:
    explicit FinderColumns(const FinderContext& context) : m_context(context) {}

    // Fits the columns a moment after navigation, while "finder.autoWidth" is on.
    void scheduleResize();
    // Drops a fit still to come.
    void cancel();
    // Fits every column of the front Finder window to its longest visible name. Throws FileActionError.
    void resize();
    // The width a column of names this wide gets.
    static double fittedWidth(double nameWidth);

    // Measures a name as Finder draws it (the 13-point system font); tests may measure otherwise.
    std::function<double(const QString& name)> measure;

private:
    double nameWidth(const QString& name) const;

    FinderContext m_context;
    plat::Job m_pendingResize;
};
