#pragma once

#include "platform/MediaTable.h"

#include <QString>

// The media module (FFmpeg, libheif, libjpeg, exiv2, ZXing, Tesseract, Poppler and everything they
// pull in), loaded on first use so that none of it is loaded at start. It sits beside the program;
// programs that run from another folder (tests, benchmarks) find it where the build put it.
namespace plat::MediaModule {

// The module's table, loaded once by the first caller on any thread; none (after one warning) when
// the module is missing or is not one built from these sources.
const QuorvaMediaTable* table();

// The table of the module at `path`, loaded now; none, with the reason in `failure`, when there is
// no such module.
const QuorvaMediaTable* load(const QString& path, QString* failure);

} // namespace plat::MediaModule
