/*
 * Holds one process-wide set of window makers, created empty on first use and replaced whole by
 * each install.
 */
#include "capture/ScrollCaptureWindow.h"

namespace {

ScrollCaptureWindow::Makers& installed()
{
    static ScrollCaptureWindow::Makers makers;
    return makers;
}

} // namespace

void ScrollCaptureWindow::install(Makers makers)
{
    installed() = std::move(makers);
}

const ScrollCaptureWindow::Makers& ScrollCaptureWindow::makers()
{
    return installed();
}
