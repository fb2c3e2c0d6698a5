// Searches and tests run in shards through GNU parallel and merged, against the same work run
// whole; and the merge's refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/SimRunner.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Shards : public testing::Test {
protected:
    Shards() { fs::create_directories(m_dir / "whole"); }

    // The project's GNU parallel script over `shards` shards in `work`; its standard output.
    Output Parallel(int shards, const std::string& work, const std::string& args) const {
        Output r{"", -1};
        const std::string command =
            "NUV_SIM=" NUV_SIM_PATH " " NUV_SOURCE_DIR "/scripts/shard-parallel.sh " +
            std::to_string(shards) + " " + (m_dir / work).string() + " " + args + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return r;
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            r.out.append(buffer, n);
        const int status = pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    TempDir m_temp;
    const fs::path& m_dir = m_temp.path();
};

// Every key of `whole` but the timing and the file's place has the same value in `merged`.
void ExpectSameReport(const nlohmann::json& whole, const nlohmann::json& merged) {
    for (const auto& [key, value] : whole.items()) {
        if (key == "seconds" || key == "shoes_per_second" || key == "file") continue;
        EXPECT_EQ(merged[key], value) << key;
    }
}

// GNU parallel runs the shards for real: two and three shards merged give the ranking file, the
// rows and the report of the search run whole, in both games.
TEST_F(Shards, SearchThroughGnuParallelEqualsTheWholeSearch) {
    ASSERT_EQ(std::system("parallel --version >/dev/null 2>&1"), 0)
        << "GNU parallel is missing: scripts/setup.sh installs it";
    for (const std::string game : {"coin", "cards"}) {
        const std::string args =
            "search --win-radius 9 --loss-radius 6 --shoes 20 --seed 8 "
            "--check-shoes 3000 --threads 2 --json --game " +
            game;
        const Output whole = RunSim(args + " --dir " + (m_dir / "whole").string() + " --csv " +
                                    (m_dir / "whole.csv").string());
        ASSERT_EQ(whole.status, 0);
        const nlohmann::json w = nlohmann::json::parse(whole.out);
        ASSERT_FALSE(w["check"].empty());  // the case meant: pairs ranked and checked
        for (const int shards : {2, 3}) {
            SCOPED_TRACE(game + ", " + std::to_string(shards) + " shards");
            const std::string work = "p" + std::to_string(shards) + game;
            const Output merged =
                Parallel(shards, work, args + " --csv " + (m_dir / (work + ".csv")).string());
            ASSERT_EQ(merged.status, 0) << merged.out;
            EXPECT_EQ(Read(m_dir / work / "最优参数记录表_292_29.ini"),
                      Read(m_dir / "whole" / "最优参数记录表_292_29.ini"));
            EXPECT_EQ(Read(m_dir / (work + ".csv")), Read(m_dir / "whole.csv"));
            ExpectSameReport(w, nlohmann::json::parse(merged.out));
        }
    }
}

// The same for a test: the total, the first losing run, the shoes played and the statistics. A
// test's --csv stays with its shards (one file each), and the merge still succeeds.
TEST_F(Shards, TestThroughGnuParallelEqualsTheWholeTest) {
    for (const std::string game : {"coin", "cards"}) {
        for (const std::string work : {"--runs 300 --shoes 20", "--runs 50 --shoes 3"}) {
            const std::string args =
                "test " + work + " --seed 17 --threads 2 --json --game " + game;
            const Output whole = RunSim(args);
            ASSERT_EQ(whole.status, 0);
            const nlohmann::json w = nlohmann::json::parse(whole.out);
            for (const int shards : {2, 3}) {
                SCOPED_TRACE(args + ", " + std::to_string(shards) + " shards");
                const std::string work = "t" + std::to_string(shards);
                const Output merged = Parallel(shards, work, args + " --csv rows.csv");
                ASSERT_EQ(merged.status, 0) << merged.out;
                ExpectSameReport(w, nlohmann::json::parse(merged.out));
                for (int i = 0; i < shards; ++i) {
                    const fs::path rows = m_dir / work / ("shard-" + std::to_string(i) + ".csv");
                    EXPECT_EQ(Read(rows).rfind("run,shoe,hands,score,yuan\n", 0), 0u) << rows;
                }
            }
        }
    }
}

// The merge takes the shards of one work covering it exactly once and says what is wrong
// otherwise; a shard of an empty grid is a shard like any other.
TEST_F(Shards, MergeRefusesShardsThatDoNotCoverTheWorkOnce) {
    const std::string dir = m_dir.string();
    const auto shard = [&](const std::string& args, const std::string& name) {
        const Output r = RunSim(args + " --out " + dir + "/" + name);
        EXPECT_EQ(r.status, 0) << args;
    };
    const std::string search = "search --win-radius 2 --loss-radius 1 --shoes 5 --dir " + dir;
    for (int i = 0; i < 3; ++i)
        shard(search + " --seed 3 --shard " + std::to_string(i) + "/3", "s" + std::to_string(i));
    shard(search + " --shard 1/3 --seed 4", "other-seed");
    shard(search + " --seed 3 --shard 1/4", "of-four");
    shard("test --runs 9 --seed 3 --shard 1/3", "test");
    shard("search --loss-radius -1 --seed 3 --shard 0/2", "e0");
    shard("search --loss-radius -1 --seed 3 --shard 1/2", "e1");

    struct Row {
        std::string files, message;
    };
    const Row rows[] = {
        {"s0 s2", "1 of 3 shards is missing: 1"},
        {"s0 s1 s1 s2", "shard 1/3 is given twice"},
        {"s0 other-seed s2", "its seed differs"},
        {"s0 s1 of-four", "it is one of 4 shards, not 3"},
        {"s0 test", "it is a shard of a test, not of a search"},
        {"e0", "1 of 2 shards is missing: 1"},
    };
    for (const Row& row : rows) {
        std::string files;
        std::istringstream names(row.files);
        for (std::string name; names >> name;) files += " " + dir + "/" + name;
        const Output r = RunSim("merge --dir " + dir + files, true);
        EXPECT_EQ(r.status, 1) << row.files << ": " << r.out;
        EXPECT_NE(r.out.find(row.message), std::string::npos) << row.files << ": " << r.out;
    }

    std::ofstream(dir + "/damaged") << Read(dir + "/s1").substr(0, 40);
    const Output damaged = RunSim("merge " + dir + "/s0 " + dir + "/damaged " + dir + "/s2", true);
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.out.find("is not a whole shard file"), std::string::npos) << damaged.out;

    const Output empty = RunSim("merge --json --dir " + dir + " " + dir + "/e1 " + dir + "/e0");
    ASSERT_EQ(empty.status, 0);
    EXPECT_EQ(nlohmann::json::parse(empty.out)["grid_points"], 0);
    EXPECT_EQ(Read(dir + "/最优参数记录表_292_29.ini"),
              "[Record]\n本次测试范围为：盈利点 29 ± 10 和 止损点 292 ± -1， 测试了 1次 1靴=\n"
              "0=盈利点\t止损点\t平均每靴赢\t收益率％\t开始输的次数\n");

    // A shard without a seed would deal shoes of its own: refused before any work.
    EXPECT_EQ(RunSim("search --shard 0/2").status, 2);
    for (const char* bad : {"3/3", "1", "-1/3", "a/b", "0/0", "1/1000001", "0x1/2"}) {
        const Output r = RunSim(std::string("test --seed 1 --shard ") + bad, true);
        EXPECT_EQ(r.status, 2) << bad << ": " << r.out;
    }
}

}  // namespace
