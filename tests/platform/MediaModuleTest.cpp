/*
 * Checks that the media module's function table is loaded and kept, and that load turns down other
 * paths with a null result and a filled failure text.
 */
#include "platform/MediaModule.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(MediaModule, IsFoundAndLoadedOnce)
{
    const QuorvaMediaTable* table = plat::MediaModule::table();
    ASSERT_NE(table, nullptr);
    // The size field must match the struct this test was built with, which ties both sides to one
    // table layout.
    EXPECT_EQ(table->size, sizeof(QuorvaMediaTable));
    EXPECT_EQ(plat::MediaModule::table(), table);
}

TEST(MediaModule, AnythingButTheModuleIsRefusedWithTheReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString text = folder.filePath("text.so");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a shared object\n");
    file.close();

    // The cases fail at different stages: no file, a file that is no library, and a library
    // without the table.
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"missing", folder.filePath("libquorva-media.so")},
        {"not a library", text},
        {"a library without the table", QStringLiteral("libz.so.1")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QString failure;
        EXPECT_EQ(plat::MediaModule::load(row.path, &failure), nullptr);
        EXPECT_FALSE(failure.isEmpty());
    }
}

} // namespace
