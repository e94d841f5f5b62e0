/*
 * Declares the functions whose addresses quorva_media_table hands out, so a signature here must
 * match its member in the table. Results mostly come back through pointer parameters, with a bool
 * for success and, in some, a text for the failure. The open functions return an untyped pointer
 * that the matching calls take as their first argument.
 */
#pragma once

// The media module's functions, one file per library; MediaEntry.cpp puts them in the table.

#include "platform/MediaTable.h"

namespace media {

bool movieFirstVideo(const QString& path, QSize* size, double* rotation);
bool movieFacts(const QString& path, QuorvaMovieFacts* facts);
// The flag is atomic so that another thread can set it while the call runs.
bool movieFrames(const QString& path, const QList<double>& times, double tolerance, int maxSize, QList<QImage>* images,
                 QList<double>* actuals, const std::atomic_bool* cancelled, QString* failure);
bool movieTrim(const QString& path, double start, double end, const QString& target, const std::atomic_bool* cancelled,
               QString* failure);

// The void pointers keep the movie library's types out of this header. The compiler therefore
// cannot tell a decoder from an audio or sound pointer; each must go only to the functions of its
// own group.
void* movieDecoderOpen(const QString& path, int maxSize, QString* failure);
bool movieDecoderSeek(void* decoder, double seconds);
bool movieDecoderNext(void* decoder, QImage* into, double* time);
void movieDecoderClose(void* decoder);
void* movieAudioOpen(const QString& path, int rate, int channels, QString* failure);
bool movieAudioSeek(void* audio, double seconds);
bool movieAudioRead(void* audio, QByteArray* into, double* time);
void movieAudioClose(void* audio);
void* movieSoundOpen(const QString& path, QString* failure);
void movieSoundStart(void* sound, double seconds);
void movieSoundStop(void* sound);
bool movieSoundRunning(void* sound);
void movieSoundClose(void* sound);

bool heifIsHeic(const QByteArray& bytes);
bool heifProbe(const QByteArray& bytes, int* images, QSize* size);
bool heifDecode(const QByteArray& bytes, qint64 limitBytes, QImage* into);
bool heifCanEncode();
bool heifEncode(const QImage& image, QByteArray* into);

// Only scales down: a target wider or higher than the picture gives false, as do four-component
// JPEGs, so callers need another reader to fall back on. `limitBytes` is passed to libjpeg as its
// memory limit.
bool jpegDecodeScaled(const QByteArray& bytes, QSize target, qint64 limitBytes, QImage* into);

// Unreadable bytes also give 1, the same as an upright picture.
int exifOrientation(const QByteArray& bytes);
bool exifMetadata(const QByteArray& bytes, plat::ImageFile::Metadata* found);
bool exifWithoutLocation(const QByteArray& bytes, QByteArray* written, QString* failure);

void codesRead(const QImage& image, QList<plat::CodeReader::Code>* codes);
bool codeDraw(const QString& text, QImage* into);

bool textRecognize(const QImage& gray, const QString& dataFolder, bool dictionary, QList<QuorvaTextLine>* lines,
                   QString* failure);

bool pdfFirstPage(const QByteArray& bytes, int longEdge, QImage* into);

} // namespace media
