/*
 * Sorts files into kinds by extension and describes a few content types, all from tables compiled
 * into the program. Every predicate looks its argument up in a set of its own, while the two
 * lookups by type identifier share one search and turn its null into an empty result. The tables
 * are built on first use and never change afterwards. Answers rest on the string passed in alone;
 * the file system is not consulted.
 */
#include "platform/UTType.h"

#include <QSet>

namespace plat::UTType {

// The extension is expected without its dot: "app" and "APP" match, ".app" does not.
bool isPackageExtension(const QString& extension)
{
    // Entries must be lower case, because only the argument is lowered before the lookup: an entry
    // written "Kext" would never match.
    static const QSet<QString> packages = {
        QStringLiteral("app"),           QStringLiteral("appex"),        QStringLiteral("bundle"),
        QStringLiteral("framework"),     QStringLiteral("plugin"),       QStringLiteral("kext"),
        QStringLiteral("pkg"),           QStringLiteral("mpkg"),         QStringLiteral("rtfd"),
        QStringLiteral("pages"),         QStringLiteral("numbers"),      QStringLiteral("key"),
        QStringLiteral("photoslibrary"), QStringLiteral("musiclibrary"), QStringLiteral("xcodeproj"),
        QStringLiteral("xcworkspace"),   QStringLiteral("playground"),   QStringLiteral("scptd"),
        QStringLiteral("workflow"),      QStringLiteral("prefpane"),     QStringLiteral("qlgenerator"),
        QStringLiteral("mdimporter"),    QStringLiteral("saver"),        QStringLiteral("xpc"),
    };
    // The empty test spares a name without an extension the lowering and the lookup; the set holds
    // no empty string, so the answer is false either way.
    return !extension.isEmpty() && packages.contains(extension.toLower());
}

// No extension stands in two of the five sets, so callers may ask the predicates in any order.
// Adding one to a second set would make the order matter.
bool isImageExtension(const QString& extension)
{
    static const QSet<QString> images = {
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),  QStringLiteral("gif"),
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("tif"),  QStringLiteral("tiff"),
        QStringLiteral("bmp"),  QStringLiteral("webp"), QStringLiteral("ico"),  QStringLiteral("icns"),
        QStringLiteral("psd"),  QStringLiteral("svg"),  QStringLiteral("avif"), QStringLiteral("dng"),
        QStringLiteral("cr2"),  QStringLiteral("nef"),  QStringLiteral("arw"),  QStringLiteral("raf"),
    };
    return !extension.isEmpty() && images.contains(extension.toLower());
}

// "ts" counts as a movie here and is absent from the text set, so a TypeScript source file with
// that extension is taken for a movie.
bool isMovieExtension(const QString& extension)
{
    static const QSet<QString> movies = {
        QStringLiteral("mov"), QStringLiteral("mp4"),  QStringLiteral("m4v"),  QStringLiteral("avi"),
        QStringLiteral("mkv"), QStringLiteral("webm"), QStringLiteral("mpg"),  QStringLiteral("mpeg"),
        QStringLiteral("3gp"), QStringLiteral("mts"),  QStringLiteral("m2ts"), QStringLiteral("ts"),
    };
    return !extension.isEmpty() && movies.contains(extension.toLower());
}

// The container's extension decides, not its content: "ogg" is sound even if the file carries
// video, and "mp4" is a movie even if it holds only sound.
bool isAudioExtension(const QString& extension)
{
    static const QSet<QString> sounds = {
        QStringLiteral("mp3"),  QStringLiteral("m4a"),  QStringLiteral("m4b"),  QStringLiteral("aac"),
        QStringLiteral("wav"),  QStringLiteral("aif"),  QStringLiteral("aiff"), QStringLiteral("aifc"),
        QStringLiteral("caf"),  QStringLiteral("flac"), QStringLiteral("ogg"),  QStringLiteral("oga"),
        QStringLiteral("opus"), QStringLiteral("wma"),  QStringLiteral("mid"),  QStringLiteral("midi"),
        QStringLiteral("amr"),  QStringLiteral("au"),   QStringLiteral("snd"),
    };
    return !extension.isEmpty() && sounds.contains(extension.toLower());
}

// "svg" is markup too but belongs to the images, and "rtf" is text while "rtfd", a folder, is a
// package.
bool isTextExtension(const QString& extension)
{
    static const QSet<QString> texts = {
        QStringLiteral("txt"),  QStringLiteral("text"), QStringLiteral("md"),   QStringLiteral("markdown"),
        QStringLiteral("rtf"),  QStringLiteral("html"), QStringLiteral("htm"),  QStringLiteral("xml"),
        QStringLiteral("csv"),  QStringLiteral("tsv"),  QStringLiteral("json"), QStringLiteral("yaml"),
        QStringLiteral("yml"),  QStringLiteral("log"),  QStringLiteral("ics"),  QStringLiteral("vcf"),
        QStringLiteral("tex"),  QStringLiteral("c"),    QStringLiteral("h"),    QStringLiteral("cpp"),
        QStringLiteral("hpp"),  QStringLiteral("m"),    QStringLiteral("mm"),   QStringLiteral("swift"),
        QStringLiteral("py"),   QStringLiteral("js"),   QStringLiteral("css"),  QStringLiteral("sh"),
        QStringLiteral("java"), QStringLiteral("rb"),   QStringLiteral("go"),   QStringLiteral("rs"),
        QStringLiteral("sql"),
    };
    return !extension.isEmpty() && texts.contains(extension.toLower());
}

namespace {

// One row of the type table. `type` refers to the header's constant instead of copying it, so it
// must never be bound to a shorter-lived string; `name` is read as Latin-1.
struct Named {
    const QString& type;
    const char* name;
    QStringList extensions;
};

// Compares identifiers exactly, case included. The row returned lives in a static table, so the
// pointer stays valid after the call; null means the type has no row.
const Named* named(const QString& type)
{
    // A new type constant in the header needs a row here, or both lookups answer empty for it. The
    // order within a row's extensions is handed out unchanged, so the preferred one goes first.
    static const Named table[] = {
        {png, "PNG", {QStringLiteral("png")}},
        {jpeg, "JPEG", {QStringLiteral("jpg"), QStringLiteral("jpeg")}},
        {tiff, "TIFF", {QStringLiteral("tiff"), QStringLiteral("tif")}},
        {heic, "HEIC", {QStringLiteral("heic")}},
        {webp, "WebP", {QStringLiteral("webp")}},
        {json, "JSON", {QStringLiteral("json")}},
    };
    for (const Named& entry : table)
        if (entry.type == type)
            return &entry;
    return nullptr;
}

} // namespace

// Narrower than the predicates: "heif" passes as an image, yet the HEIC type lists only "heic".
QStringList extensions(const QString& type)
{
    const Named* entry = named(type);
    return entry ? entry->extensions : QStringList();
}

QString shortName(const QString& type)
{
    const Named* entry = named(type);
    return entry ? QString::fromLatin1(entry->name) : QString();
}

} // namespace plat::UTType
