#include "platform/FileAccess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

#include "tests/support/OtherUser.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

fs::perms Permissions(const fs::path& path) {
    return fs::status(path).permissions();
}

TEST(WriteFileAtomically, NewFileGetsTheUmaskModeAndAReplacedFileKeepsItsMode) {
    TempDir dir;
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteFileAtomically(dir / "new.txt", "a").ok());
    ::umask(mask);
    EXPECT_EQ(Permissions(dir / "new.txt"), static_cast<fs::perms>(0644));

    WriteBytes(dir / "private.txt", "old");
    fs::permissions(dir / "private.txt", static_cast<fs::perms>(0600));
    ASSERT_TRUE(WriteFileAtomically(dir / "private.txt", "new").ok());
    EXPECT_EQ(Permissions(dir / "private.txt"), static_cast<fs::perms>(0600));
    EXPECT_EQ(ReadBytes(dir / "private.txt"), "new");
}

TEST(WriteFileAtomically, WritesThroughASymbolicLink) {
    TempDir dir;
    fs::create_directory(dir / "real");
    WriteBytes(dir / "real" / "target.ini", "old");
    fs::create_symlink(fs::path("real") / "target.ini", dir / "link.ini");

    ASSERT_TRUE(WriteFileAtomically(dir / "link.ini", "new").ok());

    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    EXPECT_EQ(ReadBytes(dir / "real" / "target.ini"), "new");
}

TEST(FileAccess, MissingFilesFailWithEnoent) {
    TempDir dir;
    std::string contents = "stale";
    const FileResult read = ReadWholeFile(dir / "none", contents);
    EXPECT_EQ(read.error, ENOENT);
    EXPECT_EQ(read.path, (dir / "none").string());
    EXPECT_TRUE(contents.empty());
    EXPECT_EQ(RemoveFile(dir / "none").error, ENOENT);

    WriteBytes(dir / "some", "x");
    EXPECT_TRUE(RemoveFile(dir / "some").ok());
    EXPECT_TRUE(dir.Names().empty());
}

}  // namespace

TEST(DurableFile, AppendsAndCutsAFileItCreates) {
    TempDir dir;
    CDurableFile file;
    ASSERT_TRUE(file.Open(dir / "log", false));
    ASSERT_TRUE(file.Append("abc"));
    ASSERT_TRUE(file.Append("de"));
    ASSERT_TRUE(file.Truncate(4));
    ASSERT_TRUE(file.Append("X"));
    std::string contents;
    ASSERT_TRUE(file.ReadAll(contents));
    EXPECT_EQ(contents, "abcdX");
    EXPECT_EQ(ReadBytes(dir / "log"), "abcdX");
}

TEST(DurableFile, RefusesAFolderAndAFileLockedElsewhere) {
    TempDir dir;
    CDurableFile file;
    EXPECT_FALSE(file.Open(dir.path(), false));
    EXPECT_FALSE(file.IsOpen());
    CDurableFile first;
    ASSERT_TRUE(first.Open(dir / "log", true));
    CDurableFile second;
    EXPECT_EQ(second.Open(dir / "log", true).error, EWOULDBLOCK);
    EXPECT_TRUE(second.Open(dir / "log", false)) << "an open that takes no lock is not refused";
    first.Close();
    CDurableFile third;
    EXPECT_TRUE(third.Open(dir / "log", true)) << "the lock goes with Close";
}

namespace {

// Pieces written over several buffers appear only at Commit, whole; a file never committed
// leaves the old one and no temporary behind, and a failure is reported by Commit.
TEST(AtomicFile, AppearsWholeAtCommitOrNotAtAll) {
    TempDir dir;
    WriteBytes(dir / "rows.csv", "old");
    std::string expected;
    {
        CAtomicFile file;
        ASSERT_TRUE(file.Open(dir / "rows.csv").ok());
        for (int i = 0; i < 20000; ++i) {
            const std::string row = std::to_string(i) + ",row\n";
            file.Write(row);
            expected += row;
        }
        EXPECT_EQ(ReadBytes(dir / "rows.csv"), "old");
        ASSERT_TRUE(file.Commit().ok());
    }
    EXPECT_EQ(ReadBytes(dir / "rows.csv"), expected);

    {
        CAtomicFile file;
        ASSERT_TRUE(file.Open(dir / "rows.csv").ok());
        file.Write(std::string(200000, 'x'));
    }
    EXPECT_EQ(ReadBytes(dir / "rows.csv"), expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);

    CAtomicFile nowhere;
    const FileResult opened = nowhere.Open(dir / "missing" / "rows.csv");
    EXPECT_EQ(opened.error, ENOENT);
    EXPECT_EQ(nowhere.Commit().error, ENOENT);
}

}  // namespace

namespace {

// A pipe cannot be replaced: the bytes go straight into it and it stays a pipe.
TEST(AtomicFile, WritesStraightIntoAPipe) {
    TempDir dir;
    const fs::path fifo = dir / "rows.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = ReadBytes(fifo); });
    CAtomicFile file;
    ASSERT_TRUE(file.Open(fifo).ok());
    file.Write("a,b\n1,2\n");
    EXPECT_TRUE(file.Commit().ok());
    reader.join();
    EXPECT_EQ(got, "a,b\n1,2\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

}  // namespace

namespace {

// A folder shared with other users, as /tmp is: everyone may write, the sticky bit set.
fs::path SharedFolder(const TempDir& dir) {
    ::chmod(dir.path().c_str(), 0755);
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    return shared;
}

// In a shared sticky folder, an entry that another user planted at an output's name (a link to
// the victim's file, a pipe, a file of theirs) is refused by every way of writing; the victim's
// file stays as it was. The user's own link there is still written through.
TEST(PlantedEntries, AnotherUsersLinkPipeOrFileIsNeverWritten) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting as another user needs root";
    TempDir dir;
    const fs::path shared = SharedFolder(dir);
    const fs::path victim = dir / "victim.txt";
    WriteBytes(victim, "mine");
    const int planted = RunAsNobody([&] {
        ASSERT_EQ(::symlink(victim.c_str(), (shared / "link.csv").c_str()), 0);
        ASSERT_EQ(::mkfifo((shared / "pipe.csv").c_str(), 0666), 0);
        WriteBytes(shared / "file.csv", "theirs");
        ::chmod((shared / "file.csv").c_str(), 0666);
    });
    if (planted == kCannotBecomeNobody) GTEST_SKIP() << "root cannot become nobody here";
    ASSERT_EQ(planted, 0);

    for (const char* name : {"link.csv", "pipe.csv", "file.csv"}) {
        SCOPED_TRACE(name);
        const fs::path path = shared / name;
        EXPECT_EQ(WriteFileAtomically(path, "stolen").error, EPERM);
        CAtomicFile file;
        EXPECT_EQ(file.Open(path).error, EPERM);
        CDurableFile journal;
        EXPECT_EQ(journal.Open(path, false).error, EPERM);
        CFileLock lock;
        EXPECT_EQ(lock.TryLock(path).error, EPERM);
    }
    EXPECT_EQ(ReadBytes(victim), "mine");
    EXPECT_EQ(ReadBytes(shared / "file.csv"), "theirs");
    EXPECT_TRUE(fs::is_symlink(shared / "link.csv"));

    ASSERT_EQ(::symlink(victim.c_str(), (shared / "own.csv").c_str()), 0);
    EXPECT_TRUE(WriteFileAtomically(shared / "own.csv", "new").ok());
    EXPECT_EQ(ReadBytes(victim), "new");
}

// A run killed before its commit leaves its temporary file; the next write to the same file
// removes it, but never the temporary of a write still in progress.
TEST(AtomicFile, TheNextWriteRemovesAKilledRunsTemporaryOnly) {
    TempDir dir;
    const fs::path rows = dir / "rows.csv";
    std::fflush(stdout);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        CAtomicFile killed;
        const bool opened = killed.Open(rows).ok();
        killed.Write(std::string(100000, 'k'));
        ::_exit(opened ? 0 : 1);  // no destructor: as if killed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(dir.Names().size(), 1u) << "the killed run's temporary";

    CAtomicFile running;
    ASSERT_TRUE(running.Open(rows).ok());
    running.Write("in progress");
    EXPECT_EQ(dir.Names().size(), 1u) << "only the running write's temporary is left";
    ASSERT_TRUE(WriteFileAtomically(rows, "other").ok());
    EXPECT_EQ(dir.Names().size(), 2u) << "rows.csv and the running write's temporary";
    ASSERT_TRUE(running.Commit().ok());
    EXPECT_EQ(ReadBytes(rows), "in progress");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"rows.csv"});
}

// A disk that fills during a write leaves the old file whole and no temporary behind.
TEST(AtomicFile, AFullDiskLeavesTheOldFileWhole) {
    TempDir dir;
    const SmallDisk disk(dir / "disk", 64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "no small disk: mounting needs root";
    const fs::path file = dir / "disk" / "ranking.ini";
    ASSERT_TRUE(WriteFileAtomically(file, "old ranking").ok());
    disk.Fill(8 * 1024);
    const FileResult full = WriteFileAtomically(file, std::string(200 * 1024, 'n'));
    EXPECT_EQ(full.error, ENOSPC);
    EXPECT_EQ(ReadBytes(file), "old ranking");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "disk"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "ranking.ini"}));
}

// Two holders of one lock file: the second is told at once; the lock goes with its holder.
TEST(FileLock, ASecondHolderIsRefusedUntilTheFirstGoes) {
    TempDir dir;
    std::optional<CFileLock> first(std::in_place);
    ASSERT_TRUE(first->TryLock(dir / ".ranking.lock").ok());
    CFileLock second;
    EXPECT_EQ(second.TryLock(dir / ".ranking.lock").error, EWOULDBLOCK);
    first.reset();
    EXPECT_TRUE(second.TryLock(dir / ".ranking.lock").ok());
}

}  // namespace
