#pragma once

#include <QImage>

// A soft edge for drawn masks: QPainter blurs nothing, and shadows need their mask's alpha blurred.
namespace plat::AlphaBlur {

// Blurs the alpha of `mask` (ARGB32, premultiplied or not) in `passes` horizontal and vertical box
// passes of `radius` pixels each way, leaving black of that alpha. Three passes come close to a
// Gaussian whose standard deviation is about the radius. Beyond the mask's edges counts as
// transparent.
void blur(QImage& mask, int radius, int passes);

} // namespace plat::AlphaBlur
