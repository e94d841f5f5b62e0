/*
 * Turns the probe's raw facts into checked values and into the line of text shown with a movie.
 * load() reads the facts and passes them to from(), which either throws or returns a complete
 * ReviewInfo, so details() can format the size without checking it again. Frame and data rates are
 * copied unchecked and are tested in details() instead.
 */
#include "review/ReviewInfo.h"

#include "app/FileActionError.h"

#include <QStringList>

#include <cmath>
#include <numbers>
#include <utility>

namespace {

const QString separator = QStringLiteral("   ·   ");

} // namespace

ReviewInfo ReviewInfo::load(const QString& asset)
{
    return from(plat::MovieProbe::facts(asset));
}

ReviewInfo ReviewInfo::from(const std::optional<plat::MovieProbe::Facts>& facts)
{
    if (!facts || !facts->hasVideo || !facts->decodable)
        throw FileActionError(QStringLiteral("Choose a video supported by QuickTime on this Mac."));
    // The display matrix turns the coded picture; a quarter turn swaps width and height.
    const double angle = facts->rotation * std::numbers::pi / 180.0;
    // At 90 degrees 1920 × 1080 becomes a width of -1080 and a height of 1920. The sign tells just
    // the direction of the turn, so the size is taken without it below.
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    const double width = facts->size.width() * cosine - facts->size.height() * sine;
    const double height = facts->size.width() * sine + facts->size.height() * cosine;
    const double duration = facts->duration;
    // The size tests are negated so that NaN, which fails every comparison, is rejected too. The
    // bounds also keep the rounding to int below within range.
    if (!std::isfinite(duration) || duration <= 0 || duration > 1'000'000'000 || !(std::abs(width) < 1'000'000) ||
        !(std::abs(height) < 1'000'000))
        throw FileActionError(QStringLiteral("This movie has no usable dimensions or duration."));
    ReviewInfo info;
    info.duration = duration;
    info.width = int(std::lround(std::abs(width)));
    info.height = int(std::lround(std::abs(height)));
    info.codec = codecName(facts->codec);
    info.fps = facts->fps;
    info.bitsPerSecond = facts->bitsPerSecond;
    info.hasAudio = facts->hasAudio;
    return info;
}

QString ReviewInfo::codecName(quint32 code)
{
    if (code == 0)
        return QStringLiteral("Video");
    // The code holds its four characters from the highest byte down: 0x61766331 reads as "avc1".
    const char bytes[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    const QString characters = QString::fromUtf8(bytes, 4);
    static const std::pair<QLatin1StringView, QLatin1StringView> names[] = {
        {QLatin1StringView("avc1"), QLatin1StringView("H.264")},
        {QLatin1StringView("hvc1"), QLatin1StringView("HEVC")},
        {QLatin1StringView("hev1"), QLatin1StringView("HEVC")},
        {QLatin1StringView("apcn"), QLatin1StringView("ProRes 422")},
        {QLatin1StringView("apch"), QLatin1StringView("ProRes HQ")},
        {QLatin1StringView("ap4h"), QLatin1StringView("ProRes 4444")},
        {QLatin1StringView("av01"), QLatin1StringView("AV1")},
        {QLatin1StringView("vp09"), QLatin1StringView("VP9")},
    };
    for (const auto& [four, name] : names)
        if (characters == four)
            return name;
    return characters.toUpper();
}

QString ReviewInfo::details() const
{
    QStringList parts{QStringLiteral("%1 × %2").arg(width).arg(height), codec};
    if (fps > 0)
        parts << QString::asprintf("%.2f fps", double(fps));
    // Rates from 1,000,000 up are given in megabits: 12,345,678 becomes "12.35 Mb/s" and 850,000
    // becomes "850.0 kb/s". An infinite, NaN or zero rate is left out.
    if (std::isfinite(bitsPerSecond) && bitsPerSecond > 0)
        parts << (bitsPerSecond >= 1'000'000 ? QString::asprintf("%.2f Mb/s", double(bitsPerSecond) / 1'000'000)
                                             : QString::asprintf("%.1f kb/s", double(bitsPerSecond) / 1'000));
    parts << (hasAudio ? QStringLiteral("Audio") : QStringLiteral("No audio"));
    return parts.join(separator);
}
