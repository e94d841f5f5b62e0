// The media module's one exported symbol.

#include "media/MediaFunctions.h"

// C linkage keeps the name unmangled, so it can be looked up by name, and the visibility attribute
// exports it even in a build that hides symbols by default.
extern "C" __attribute__((visibility("default"))) const QuorvaMediaTable* quorva_media_table()
{
    // Built once and constant, so every call returns the same pointer, valid for as long as the
    // module stays loaded. `size` records the struct as this module was compiled, for comparison
    // with a reader's own. C++ wants designated initializers in the order of declaration, and a
    // pointer member left out here would be null without an error, so a new function needs its
    // entry in the matching place.
    static const QuorvaMediaTable table{
        .size = sizeof(QuorvaMediaTable),
        .movieFirstVideo = media::movieFirstVideo,
        .movieFacts = media::movieFacts,
        .movieFrames = media::movieFrames,
        .movieTrim = media::movieTrim,
        .heifIsHeic = media::heifIsHeic,
        .heifProbe = media::heifProbe,
        .heifDecode = media::heifDecode,
        .heifCanEncode = media::heifCanEncode,
        .heifEncode = media::heifEncode,
        .jpegDecodeScaled = media::jpegDecodeScaled,
        .exifOrientation = media::exifOrientation,
        .exifMetadata = media::exifMetadata,
        .exifWithoutLocation = media::exifWithoutLocation,
        .codesRead = media::codesRead,
        .codeDraw = media::codeDraw,
        .textRecognize = media::textRecognize,
        .pdfFirstPage = media::pdfFirstPage,
        .movieDecoderOpen = media::movieDecoderOpen,
        .movieDecoderSeek = media::movieDecoderSeek,
        .movieDecoderNext = media::movieDecoderNext,
        .movieDecoderClose = media::movieDecoderClose,
        .movieAudioOpen = media::movieAudioOpen,
        .movieAudioSeek = media::movieAudioSeek,
        .movieAudioRead = media::movieAudioRead,
        .movieAudioClose = media::movieAudioClose,
        .movieSoundOpen = media::movieSoundOpen,
        .movieSoundStart = media::movieSoundStart,
        .movieSoundStop = media::movieSoundStop,
        .movieSoundRunning = media::movieSoundRunning,
        .movieSoundClose = media::movieSoundClose,
    };
    return &table;
}
