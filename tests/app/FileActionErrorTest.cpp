/*
 * Throws the error and catches it as std::exception: what(), read as UTF-8, and
 * localizedDescription() must both keep the text, curly apostrophe included.
 */
#include "app/FileActionError.h"

#include <gtest/gtest.h>

TEST(FileActionError, ShowsItsMessageUnchanged)
{
    const QString message = QStringLiteral("This location is outside Quorvantelis’s file access scope.");
    try {
        throw FileActionError(message);
    } catch (const std::exception& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), message);
        EXPECT_EQ(dynamic_cast<const FileActionError&>(error).localizedDescription(), message);
    }
}
