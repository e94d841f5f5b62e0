// Damaged answers of the language model, as any text may come back: a name is made or refused with
// the naming message, and a name made is never empty, never over 60 characters and never holds a
// character that would change the folder it is written in.

#include "capture/CaptureError.h"
#include "capture/CaptureScanner.h"
#include "support/Mutator.h"

#include <gtest/gtest.h>

namespace {

TEST(CaptureTitleFuzz, DamagedAnswersGiveASafeNameOrTheNamingMessage)
{
    testsupport::Mutator mutator(
        {QByteArray("Sunset over the bay."), QByteArray("Q3 report: revenue & costs \xe2\x80\x94 version 2 (final)"),
         QByteArray("\xe6\x9d\xb1\xe4\xba\xac\xe3\x81\xae\xe5\xa4\x9c\xe6\x99\xaf \xf0\x9f\x8c\x83"),
         QByteArray("../../etc/passwd"), QByteArray("")},
        0x7171E);
    testsupport::fuzz(mutator, 4000, [](const QByteArray& input) {
        try {
            const QString name = CaptureScanner::title(QString::fromUtf8(input));
            return !name.isEmpty() && name.toUcs4().size() <= 60 && !name.contains(QLatin1Char('/')) &&
                   !name.contains(QLatin1Char(':')) && !name.contains(QChar(0)) && !name.startsWith(QLatin1Char('.'));
        } catch (const CaptureError& error) {
            return error.message() == "Could not generate a file name.";
        }
    });
}

} // namespace
