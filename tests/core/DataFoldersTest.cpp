#include "app/core/DataFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kavix::test {
namespace {

// Only a portable copy the user owns keeps its data beside the program; an installed program
// folder never does, not even for root, who owns it and may write it.
TEST(DataFoldersTest, OnlyAPortableCopyTheUserOwnsIsTheDataFolder) {
    QTemporaryDir portable;
    const uid_t me = ::geteuid();
    EXPECT_TRUE(IsPortableProgramFolder(portable.path(), me));
    EXPECT_FALSE(IsPortableProgramFolder(portable.path(), me + 1)) << "someone else's";
    EXPECT_FALSE(IsPortableProgramFolder(portable.path() + "/absent", me));
    EXPECT_FALSE(IsPortableProgramFolder("/usr/lib", 0)) << "installed, even for root";
    EXPECT_FALSE(IsPortableProgramFolder("/usr/lib", me));

    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    EXPECT_EQ(ResolveDataFolders(portable.path(), QString()).dataFolder, portable.path() + "/");
    const TDataFolders installed = ResolveDataFolders("/usr/lib", QString());
    EXPECT_EQ(installed.dataFolder, home.path() + "/kavix-gaming-driver/");
    EXPECT_TRUE(installed.ownDataFolder);
    if (saved.isEmpty()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", saved);
    }
}

} // namespace
} // namespace kavix::test
