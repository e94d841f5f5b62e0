#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// What is wrong with the layout of a shown widget tree, one line per fault (empty when it is
// sound): a text that does not fit the rectangle it was given (a wrapping text cut at the bottom,
// a one-line text or a button narrower than its label), and a child that lies outside the visible
// area of its parent. Content inside a scroll area may run past the viewport; everything else
// must lie inside its parent, so nothing is clipped or drawn over a neighbour.
QStringList layoutFaults(const QWidget* root);

} // namespace testsupport
