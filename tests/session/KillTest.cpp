// A session of hands, Back, Clear, pastes, simulated shoes and undo is killed (SIGKILL) at random
// points, over and over; after every kill the shoe that the next start resumes must be exactly
// the player's shoe after the commands that had returned (or after the one in flight), and the
// history must hold whole rows only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "history/ShoeHistory.h"
#include "session/LiveSession.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

// The driver program with its standard output on a pipe.
class Driver {
public:
    Driver(const std::filesystem::path& folder, const std::string& commands) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        const std::string folderText = folder.string();
        char* const args[] = {const_cast<char*>(NUV_SESSION_DRIVER),
                              const_cast<char*>(folderText.c_str()),
                              const_cast<char*>(commands.c_str()), nullptr};
        if (posix_spawn(&m_pid, NUV_SESSION_DRIVER, &actions, nullptr, args, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_fd = fds[0];
    }
    ~Driver() {
        if (m_pid > 0) Kill();
        if (m_fd >= 0) ::close(m_fd);
    }

    bool Started() const { return m_pid > 0 && m_fd >= 0; }

    // Reads one line; false at the end of the output.
    bool ReadLine(std::string& line) {
        line.clear();
        for (char c;;) {
            const ssize_t got = ::read(m_fd, &c, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            if (c == '\n') return true;
            line += c;
        }
    }

    void Kill() {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
};

// The player's shoe after each line of the driver: "ready L" and then "C L" per command.
std::vector<std::string> PlayerShoes(Driver& driver) {
    std::vector<std::string> shoes;
    for (std::string line; driver.ReadLine(line);) {
        const std::size_t space = line.find(' ');
        shoes.push_back(space == std::string::npos ? std::string() : line.substr(space + 1));
    }
    return shoes;
}

// The shoe that a window opening `folder` now would offer to resume, as letters.
std::string ResumedShoe(const std::filesystem::path& folder) {
    CLiveSession session(folder);
    EXPECT_TRUE(session.Open());
    (void)session.Resume();
    return session.PlayerLetters();
}

std::string RandomSession(std::mt19937& random) {
    std::uniform_int_distribution<int> length(1, 30);
    std::uniform_int_distribution<int> pick(0, 99);
    std::string commands;
    for (int n = length(random); n > 0; --n) {
        const int p = pick(random);
        commands += p < 30   ? 'Z'
                    : p < 60 ? 'X'
                    : p < 66 ? 'H'
                    : p < 74 ? '-'
                    : p < 80 ? '/'
                    : p < 85 ? 'P'
                    : p < 91 ? 'S'
                    : p < 94 ? 'R'
                             : 'U';
    }
    return commands;
}

TEST(KillTest, ThePlayersShoeComesBackExactlyAsAcknowledged) {
    TempDir dir;
    const std::filesystem::path folder = dir / "data";
    const std::filesystem::path scratch = dir / "scratch";
    std::mt19937 random(20261213);
    int inFlightKept = 0;  // kills after which the command in flight had reached the journal
    int killedMidSession = 0;

    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string commands = RandomSession(random);

        // The same commands, unkilled, on a copy of the folder: the player's shoe after each.
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(folder);
        std::filesystem::copy(folder, scratch, std::filesystem::copy_options::recursive);
        std::vector<std::string> expected;
        {
            Driver whole(scratch, commands);
            ASSERT_TRUE(whole.Started());
            expected = PlayerShoes(whole);
        }
        ASSERT_EQ(expected.size(), commands.size() + 1) << commands;

        Driver driver(folder, commands);
        ASSERT_TRUE(driver.Started());
        // Kill after a random number of acknowledged commands and a random moment more, so the
        // kill falls anywhere: while opening, between commands, or in the middle of a write.
        const int acksBeforeKill =
            std::uniform_int_distribution<int>(-1, static_cast<int>(commands.size()))(random);
        int acked = -1;  // "ready" is not a command
        std::string line;
        while (acked < acksBeforeKill && driver.ReadLine(line)) ++acked;
        const auto wait =
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
        for (const auto until = std::chrono::steady_clock::now() + wait;
             std::chrono::steady_clock::now() < until;) {
        }
        driver.Kill();
        while (driver.ReadLine(line)) ++acked;  // lines written before the kill
        const int returned = std::max(acked, 0);
        if (returned < static_cast<int>(commands.size())) ++killedMidSession;

        const std::string resumed = ResumedShoe(folder);
        if (resumed != expected[static_cast<std::size_t>(returned)]) {
            // The command in flight may have reached the disk just before the kill: that, and
            // nothing else, is allowed beside the commands that had returned.
            ASSERT_LT(returned, static_cast<int>(commands.size()))
                << "resumed " << resumed << " after session " << commands;
            EXPECT_EQ(resumed, expected[static_cast<std::size_t>(returned) + 1])
                << "session " << commands << ", " << returned << " commands returned";
            ++inFlightKept;
        }

        const HistoryText history = ParseHistory(ReadBytes(folder / CLiveShoe::kHistoryName));
        EXPECT_FALSE(history.halfRow);
        EXPECT_EQ(history.badLines, 0);
    }
    EXPECT_GT(killedMidSession, 70) << "too few kills fell inside a session to test anything";
    std::printf(
        "kills inside a session: %d of 150; the command in flight had reached the disk: %d\n",
        killedMidSession, inFlightKept);
}

}  // namespace
