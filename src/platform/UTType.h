#pragma once

#include <QString>
#include <QStringList>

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

// The types open and save panels name, by their identifiers: images, and JSON data.
inline const QString png = QStringLiteral("public.png");
inline const QString jpeg = QStringLiteral("public.jpeg");
inline const QString tiff = QStringLiteral("public.tiff");
inline const QString heic = QStringLiteral("public.heic");
inline const QString webp = QStringLiteral("org.webmproject.webp");
inline const QString json = QStringLiteral("public.json");
// The file name extensions of a content type, the preferred one first ("public.jpeg": "jpg",
// "jpeg"); empty for a type not in the table.
QStringList extensions(const QString& type);
// The short name a panel shows for a content type ("JPEG"); empty for a type not in the table.
QString shortName(const QString& type);

} // namespace plat::UTType
