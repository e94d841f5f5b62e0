#include "finder/QVFilesPath.h"

#include <gtest/gtest.h>

namespace {

struct Standardized {
    const char* path;
    const char* expected;
};

class QVFilesStandardized : public ::testing::TestWithParam<Standardized> {};

TEST_P(QVFilesStandardized, DropsDotsEmptyNamesAndTheTrailingSlash)
{
    const QString path = QString::fromUtf8(GetParam().path);
    EXPECT_EQ(QVFiles::path::standardized(path), QString::fromUtf8(GetParam().expected)) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, QVFilesStandardized,
    ::testing::Values(Standardized{"/", "/"}, Standardized{"", "/"}, Standardized{"/a/b.mov", "/a/b.mov"},
                      Standardized{"/a//b", "/a/b"}, Standardized{"//a", "/a"}, Standardized{"/a/./b", "/a/b"},
                      Standardized{"/a/../b", "/b"}, Standardized{"/..", "/"}, Standardized{"/../a", "/a"},
                      Standardized{"/a/", "/a"}, Standardized{"a/b", "/a/b"}, Standardized{"/a/b/.", "/a/b"},
                      Standardized{"/a/b/..", "/a"}, Standardized{"/.", "/"},
                      Standardized{"/.hidden/..x/...", "/.hidden/..x/..."}, Standardized{"/Café/é.txt", "/Café/é.txt"},
                      Standardized{"/a/b/c/../../d", "/a/d"}));

} // namespace
