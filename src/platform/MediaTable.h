#pragma once

// The functions of the media module (FFmpeg, libheif, libjpeg, exiv2, ZXing, Tesseract, Poppler), loaded on first use
// by plat::MediaModule. Both sides share the same Qt libraries, so Qt value types cross as they are. The module calls
// nothing of the platform layer; what the layer adds (limits, checks, order) is done before or after a call.

#include "platform/CodeReader.h"
#include "platform/ImageFile.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstddef>

// One line as the text engine read it: its best text, its box in the image's pixels (top-left
// origin) and its confidence from 0 to 100.
struct QuorvaTextLine {
    QString text;
    QRect box;
    float confidence = 0;
};

// What a movie's header says of it, as an asset's tracks report it.
struct QuorvaMovieFacts {
    double duration = 0;     // seconds; not a number when the file says nothing
    bool hasVideo = false;   // a video track that is not a cover picture
    bool decodable = false;  // a decoder for that track exists
    QSize size;              // its coded width and height
    double rotation = 0;     // degrees, counter-clockwise, from its display matrix
    quint32 codec = 0;       // its four-character code, first character most significant; 0 when none
    float fps = 0;           // its average frame rate; 0 when unknown
    float bitsPerSecond = 0; // its data rate; 0 when unknown
    bool hasAudio = false;
};

struct QuorvaMediaTable {
    // The table's size as the module was built: a module built from other sources is refused.
    std::size_t size;

    // The first video track that is not a cover picture.
    bool (*movieFirstVideo)(const QString& path, QSize* size, double* rotation);
    // False when FFmpeg cannot open the file as a movie.
    bool (*movieFacts)(const QString& path, QuorvaMovieFacts* facts);
    // For each of `times`, the frame of the first video on screen then (with a `tolerance` above 0,
    // any frame within it either side), upright and fitted inside `maxSize` squared (0: full size),
    // with its own time; false with the reason, or when `cancelled` became true. One decoder reads
    // forward through them all.
    bool (*movieFrames)(const QString& path, const QList<double>& times, double tolerance, int maxSize,
                        QList<QImage>* images, QList<double>* actuals, const std::atomic_bool* cancelled,
                        QString* failure);
    // The range from `start` to `end` seconds as a new MPEG-4 movie at `target`, its video encoded
    // anew from the frame on screen at `start`, its sound copied; false with the reason, or when
    // `cancelled` became true (then `target` may hold a partial file).
    bool (*movieTrim)(const QString& path, double start, double end, const QString& target,
                      const std::atomic_bool* cancelled, QString* failure);

    // Whether an `ftyp` box names a HEVC-coded HEIF.
    bool (*heifIsHeic)(const QByteArray& bytes);
    bool (*heifProbe)(const QByteArray& bytes, int* images, QSize* size);
    // Upright pixels; false when the file is unreadable or its pixels would take more than `limitBytes`.
    bool (*heifDecode)(const QByteArray& bytes, qint64 limitBytes, QImage* into);
    bool (*heifCanEncode)();
    bool (*heifEncode)(const QImage& image, QByteArray* into);

    // A JPEG's pixels as stored (not turned), scaled down to `target` while they are decoded, with
    // the file's colour profile; false when libjpeg cannot decode it so (no JPEG, a fatal error,
    // CMYK, smaller than `target`, or needing more than `limitBytes`).
    bool (*jpegDecodeScaled)(const QByteArray& bytes, QSize target, qint64 limitBytes, QImage* into);

    // The EXIF orientation, else XMP tiff:Orientation; 1 when the file holds none in 1 to 8.
    int (*exifOrientation)(const QByteArray& bytes);
    bool (*exifMetadata)(const QByteArray& bytes, plat::ImageFile::Metadata* found);
    // The file without GPS tags; false with the library's description (maybe empty) when it fails.
    bool (*exifWithoutLocation)(const QByteArray& bytes, QByteArray* written, QString* failure);

    // Every code found, in the reader's own order.
    void (*codesRead)(const QImage& image, QList<plat::CodeReader::Code>* codes);
    // A QR code for the text, one pixel per module, black on white, without a quiet zone; false
    // when the text does not fit one.
    bool (*codeDraw)(const QString& text, QImage* into);

    // One recognition run over 8-bit grey pixels with the English data in `dataFolder`, lines in the
    // engine's reading order; `dictionary` false leaves the language's word lists unloaded. False with
    // the engine's reason when it cannot start.
    bool (*textRecognize)(const QImage& gray, const QString& dataFolder, bool dictionary, QList<QuorvaTextLine>* lines,
                          QString* failure);

    // The first page's crop box, upright, drawn on white with its longer side `longEdge` pixels
    // (each side floored, at least one); false when the document is damaged, locked or has no page.
    bool (*pdfFirstPage)(const QByteArray& bytes, int longEdge, QImage* into);

    // A playback decoder of the first video, its pictures upright and fitted inside `maxSize`
    // squared (0: full size); none, with the reason, when the movie cannot be decoded.
    void* (*movieDecoderOpen)(const QString& path, int maxSize, QString* failure);
    // The next frame handed out is the one on screen at `seconds` (decoded from the key frame before).
    bool (*movieDecoderSeek)(void* decoder, double seconds);
    // The next frame in display order with its own time; false at the end or on a failure.
    bool (*movieDecoderNext)(void* decoder, QImage* into, double* time);
    void (*movieDecoderClose)(void* decoder);

    // The sound of the first audio track as interleaved signed 16-bit samples at `rate` with
    // `channels`; none, with the reason, when there is none or it cannot be decoded.
    void* (*movieAudioOpen)(const QString& path, int rate, int channels, QString* failure);
    // The next samples read begin at `seconds`.
    bool (*movieAudioSeek)(void* audio, double seconds);
    // The next samples and the time of the first; false at the end or on a failure.
    bool (*movieAudioRead)(void* audio, QByteArray* into, double* time);
    void (*movieAudioClose)(void* audio);

    // That sound on the default output device (Qt Multimedia's audio sink, pulling from the
    // decoder); none, with the reason, without a device or sound. Main thread only.
    void* (*movieSoundOpen)(const QString& path, QString* failure);
    // Sounds from `seconds` of the movie on, now.
    void (*movieSoundStart)(void* sound, double seconds);
    void (*movieSoundStop)(void* sound);
    bool (*movieSoundRunning)(void* sound);
    void (*movieSoundClose)(void* sound);
};

// The one symbol the module exports, an `extern "C"` function returning its table.
using QuorvaMediaEntry = const QuorvaMediaTable* (*)();
#define QUORVA_MEDIA_ENTRY "quorva_media_table"
