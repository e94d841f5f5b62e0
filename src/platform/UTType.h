#pragma once

#include <QString>

// Content types, from our own table (not the desktop's MIME database, whose names drift).
namespace plat::UTType {

// Whether a folder with this extension is a package, shown and handled as one file (an
// application, a bundle, a library of a Mac application). Without regard to case.
bool isPackageExtension(const QString& extension);
// Whether a file with this extension is an image, or a movie (audiovisual content with video).
// Without regard to case.
bool isImageExtension(const QString& extension);
bool isMovieExtension(const QString& extension);
// Whether a file with this extension is sound without video, or text (plain, marked up, data or
// source code; a PDF is none). Without regard to case.
bool isAudioExtension(const QString& extension);
bool isTextExtension(const QString& extension);

} // namespace plat::UTType
