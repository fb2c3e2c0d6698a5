#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

// Tests that need a second user on the machine, or a small full disk. Both need root; without it
// (or where a container forbids changing ids or mounting) the callers skip.

// The user nobody: uid and gid 65534.
inline constexpr uid_t kNobody = 65534;
// The exit status of a child that could not become nobody.
inline constexpr int kCannotBecomeNobody = 77;

// Runs `body` in a child process that has given up root for the user nobody; returns the child's
// exit status: 0 when `body` returned without a test failure, kCannotBecomeNobody when root could
// not be given up here, another status (the child's failures are in its output) otherwise.
template <typename Body>
int RunAsNobody(Body body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0 || ::geteuid() == 0) {
            ::_exit(kCannotBecomeNobody);
        }
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A tmpfs of `bytes` mounted on a new folder `path` for the object's lifetime: a disk that fills.
// Mounted() is false where this process may not mount (not root, or a container without the
// right).
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& path, std::size_t bytes) : m_path(path) {
        std::filesystem::create_directories(path);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        m_bMounted = ::geteuid() == 0 && ::mount("nuv-test", path.c_str(), "tmpfs",
                                                 MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (m_bMounted) ::umount2(m_path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return m_bMounted; }

    // Fills the disk with one file until at most `left` bytes are free.
    void Fill(std::size_t left) const {
        std::FILE* filler = std::fopen((m_path / "filler").c_str(), "wb");
        if (!filler) return;
        const std::string block(256, 'f');
        while (std::filesystem::space(m_path).available > left &&
               std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }

private:
    std::filesystem::path m_path;
    bool m_bMounted = false;
};
