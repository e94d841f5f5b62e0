#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// The movie the review benchmarks read, and the `ffmpeg` command line they are measured against.
namespace bench {

// Runs `program` to its end; true when it exited normally with 0.
inline bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline QString ffmpeg()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

// 30 s of 1080p at 25 fps, a key frame every 250 frames, made once per run.
inline const QString& longMovie()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.path() + QStringLiteral("/long-gop.mp4");
        run(ffmpeg(), {"-y", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25", "-t", "30", "-c:v", "libx264",
                       "-preset", "veryfast", "-g", "250", "-pix_fmt", "yuv420p", file});
        return file;
    }();
    return path;
}

// A fresh, empty folder under the app's home for each call, named `kind` and a number.
inline QString outputFolder(const QString& kind)
{
    static int count = 0;
    const QString path = qEnvironmentVariable("QUORVANTELIS_HOME") + QStringLiteral("/%1/%2").arg(kind).arg(++count);
    QDir().mkpath(path);
    return path;
}

} // namespace bench
