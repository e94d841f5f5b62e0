// An icon theme's index as the symbols read it: the scalable folders it lists, in order, and
// nothing else, whatever the file holds.

#include "platform/IconThemeIndex.h"

#include "support/Mutator.h"

#include <gtest/gtest.h>

namespace {

using plat::IconThemeIndex::scalableFolders;

// The blanks around scalable/status must be trimmed, and scalable-up-to-32/status must be left
// out: it begins with the word scalable but not with the whole folder name and its slash.
const QByteArray adwaitaLike = "[Icon Theme]\n"
                               "Name=Adwaita\n"
                               "Inherits=hicolor\n"
                               "Directories=16x16/actions,scalable/actions, scalable/status ,scalable-up-to-32/status,"
                               "scalable/places\n"
                               "\n[scalable/actions]\nSize=16\nType=Scalable\n";

TEST(IconThemeIndex, TheScalableFoldersInTheirOrder)
{
    EXPECT_EQ(scalableFolders(adwaitaLike), (QStringList{"scalable/actions", "scalable/status", "scalable/places"}));
    // An empty list and, on the next line, a missing one read alike: no folders.
    EXPECT_EQ(scalableFolders("Directories=\n"), QStringList());
    EXPECT_EQ(scalableFolders("Name=x\n"), QStringList());
    // The carriage return of a Windows line end must not stay on the last folder's name.
    EXPECT_EQ(scalableFolders("Directories=other/a,scalable/ui\r\n"), QStringList{"scalable/ui"});
}

TEST(IconThemeIndexFuzz, AnyBytesGiveOnlyScalableFoldersOfOneLine)
{
    // The run of 300 commas seeds inputs that are nothing but separators, beside two well-formed
    // lists.
    testsupport::Mutator mutator({adwaitaLike, "Directories=scalable/a,scalable/b\n", QByteArray(300, ',')}, 11);
    testsupport::fuzz(mutator, 3000, [](const QByteArray& input) {
        for (const QString& folder : scalableFolders(input))
            if (!folder.startsWith(QLatin1String("scalable/")) || folder.contains(QLatin1Char('\n')))
                return false;
        return true;
    });
}

} // namespace
