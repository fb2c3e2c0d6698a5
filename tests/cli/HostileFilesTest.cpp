// Files no fault and no other user can turn against nuv-sim: hand-edited shard files are refused
// with the file, the line and the field; outputs never overwrite an input, another search's
// ranking, or (through a planted link) another file; a full disk keeps the old ranking.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ShardFile.h"
#include "platform/FileAccess.h"
#include "tests/support/OtherUser.h"
#include "tests/support/SimRunner.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A shard file as lines of JSON, to be edited field by field.
using Lines = std::vector<Json>;

std::string Text(const Lines& lines) {
    std::string text;
    for (const Json& line : lines) text += line.dump() + '\n';
    return text;
}

// Real shards of a small test and search (shard 1 of 2), made once for the whole suite.
class HostileShards : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        const std::string dir = s_dir->path().string();
        ASSERT_EQ(
            RunSim("test --runs 4 --shoes 50 --seed 3 --shard 1/2 --out " + dir + "/t1").status, 0);
        ASSERT_EQ(RunSim("search --win-radius 2 --loss-radius 1 --shoes 5 --seed 3 --shard 1/2 "
                         "--csv " +
                         dir + "/rows --out " + dir + "/s1")
                      .status,
                  0);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static Lines Shard(const std::string& name) {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(s_dir->path() / name, text).ok());
        Lines lines;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            lines.push_back(Json::parse(text.substr(at, end - at)));
            at = end + 1;
        }
        return lines;
    }

    // The error for `text`, or "read" when it is taken.
    static std::string ErrorOf(const std::string& text) {
        ShardFile file;
        std::string error;
        return ParseShardText(text, "edited", file, error) ? "read" : error;
    }

    struct Edit {
        const char* what;
        const char* shard;  // "t1" or "s1"
        std::function<void(Lines&)> change;
        const char* error;  // the whole start of the message: "edited:LINE: ..."
    };
    void ExpectRefused(const std::vector<Edit>& edits) {
        for (const Edit& e : edits) {
            SCOPED_TRACE(e.what);
            Lines lines = Shard(e.shard);
            e.change(lines);
            const std::string error = ErrorOf(Text(lines));
            EXPECT_EQ(error.rfind(e.error, 0), 0u) << error;
        }
    }

    static std::unique_ptr<TempDir> s_dir;
};
std::unique_ptr<TempDir> HostileShards::s_dir;

// Replaces field `index` (from 0) of the space-separated figures in `figures`.
void SetFigure(Json& figures, std::size_t index, const std::string& value) {
    std::vector<std::string> fields;
    std::istringstream in(figures.get<std::string>());
    for (std::string f; in >> f;) fields.push_back(f);
    fields.at(index) = value;
    std::string joined;
    for (const std::string& f : fields) joined += (joined.empty() ? "" : " ") + f;
    figures = joined;
}

// The shards as written are read; each of these edits is refused with its line and field.
TEST_F(HostileShards, EditedResultsAreRefusedWithTheLineAndTheField) {
    for (const char* name : {"t1", "s1"}) EXPECT_EQ(ErrorOf(Text(Shard(name))), "read") << name;
    ExpectRefused({
        {"a yield of 1e300", "s1", [](Lines& l) { l[1]["ranked"][0]["yield"] = 1e300; },
         R"(edited:2: "ranked": "yield": not a number a shard writes)"},
        {"a pair outside the grid", "s1",
         [](Lines& l) {
             l[1]["ranked"][0]["win"] = 99999;
             l[1]["ranked"][0]["loss"] = 1;
         },
         R"(edited:2: "ranked": "win": not the grid's win-stop at this point)"},
        {"a yield its average does not give", "s1",
         [](Lines& l) { l[1]["ranked"][0]["yield"] = 50.0; },
         R"(edited:2: "ranked": "yield": not the yield of this average)"},
        {"a pair ranked twice", "s1", [](Lines& l) { l[1]["ranked"][1] = l[1]["ranked"][0]; },
         R"(edited:2: "ranked": "point": ranked twice)"},
        {"a pair outside the share", "s1", [](Lines& l) { l[1]["ranked"][0]["point"] = 2; },
         R"(edited:2: "ranked": "point": outside the shard's share)"},
        {"a negative first losing run", "s1", [](Lines& l) { l[3]["first_loss_run"] = -1; },
         R"(edited:4: "first_loss_run": -1 is outside 0 to 1)"},
        {"a row out of order", "s1", [](Lines& l) { std::swap(l[2], l[3]); },
         R"(edited:3: "point": out of order)"},
        {"a row missing", "s1", [](Lines& l) { l.pop_back(); }, "edited:10: rows are missing"},
        {"a total the statistics disagree with", "t1",
         [](Lines& l) { l[1]["total_win"] = l[1]["total_win"].get<long long>() + 1; },
         R"(edited:2: "stats": its score is not total_win)"},
        {"hands that are not banker, player and tie", "t1",
         [](Lines& l) { SetFigure(l[1]["stats"], 2, "0"); }, R"(edited:2: "stats": damaged)"},
        {"shoes beyond the share", "t1", [](Lines& l) { l[1]["shoes_played"] = 101; },
         R"(edited:2: "shoes_played": 101 is outside 0 to 100)"},
        {"shoes that are not those of the runs finished", "t1",
         [](Lines& l) { l[1]["shoes_played"] = 49; },
         R"(edited:2: "shoes_played": not the shoes of the runs the shard finished)"},
        {"a losing run before the share", "t1", [](Lines& l) { l[1]["first_loss_run"] = 1; },
         R"(edited:2: "first_loss_run": before the shard's share)"},
        {"a histogram far beyond any score", "t1",
         [](Lines& l) { SetFigure(l[1]["charts"], 1, "-3040000000000"); },
         R"(edited:2: "charts": damaged)"},
        {"a running total that is not the total", "t1",
         [](Lines& l) {
             Json& charts = l[1]["charts"];
             std::istringstream in(charts.get<std::string>());
             std::size_t fields = 0;
             for (std::string f; in >> f;) ++fields;
             SetFigure(charts, fields - 8, "0");
         },
         R"(edited:2: "charts": )"},
    });
    EXPECT_EQ(ErrorOf(Text(Shard("t1")) + "\n"), "edited:3: an empty line");
    EXPECT_EQ(ErrorOf(""), "edited:1: no shard header");
}

// The header reader itself refuses a header with a key missing, a value of the wrong type, a
// shard not below the shards, a share that ends before it begins or passes the work.
TEST_F(HostileShards, BrokenHeadersAreRefusedByTheReader) {
    ExpectRefused({
        {"no seed", "t1", [](Lines& l) { l[0].erase("seed"); }, R"(edited:1: "seed": missing)"},
        {"no settings", "s1", [](Lines& l) { l[0].erase("settings"); },
         R"(edited:1: "settings": not an object)"},
        {"a setting missing", "t1", [](Lines& l) { l[0]["settings"].erase("danger"); },
         R"(edited:1: "settings": "danger": missing)"},
        {"shards as text", "t1", [](Lines& l) { l[0]["shards"] = "2"; },
         R"(edited:1: "shards": not a whole number)"},
        {"cancelled as a number", "s1", [](Lines& l) { l[0]["cancelled"] = 0; },
         R"(edited:1: "cancelled": not true or false)"},
        {"a fractional seed", "t1", [](Lines& l) { l[0]["seed"] = 3.5; },
         R"(edited:1: "seed": not a whole number)"},
        {"an unknown kind", "t1", [](Lines& l) { l[0]["shard_of"] = "replay"; },
         R"(edited:1: "shard_of": neither search nor test)"},
        {"shard equal to shards", "t1", [](Lines& l) { l[0]["shard"] = 2; },
         R"(edited:1: "shard": not below shards)"},
        {"a negative shard", "s1", [](Lines& l) { l[0]["shard"] = -1; },
         R"(edited:1: "shard": -1 is outside 0 to 999999)"},
        {"an inverted share", "t1",
         [](Lines& l) {
             l[0]["first"] = 3;
             l[0]["end"] = 2;
         },
         R"(edited:1: "end": before first)"},
        {"a share past the runs", "t1", [](Lines& l) { l[0]["end"] = 5; },
         R"(edited:1: "end": past the runs)"},
        {"a share past the grid", "s1", [](Lines& l) { l[0]["end"] = 16; },
         R"(edited:1: "end": past the grid)"},
        {"a grid past 32 bits", "s1", [](Lines& l) { l[0]["win"] = 2147483647; },
         R"(edited:1: "win_radius": the grid's win-stops pass 32 bits)"},
        {"a setting out of its range", "t1", [](Lines& l) { l[0]["settings"]["after_stop"] = 9; },
         R"(edited:1: "settings": "after_stop": 9 is outside 0 to 2)"},
    });
}

// merge refuses an edited shard with exit 1, naming the file and the line.
TEST_F(HostileShards, MergeSaysWhichFileAndLine) {
    Lines lines = Shard("t1");
    lines[1]["hands_played"] = 1;
    const fs::path edited = s_dir->path() / "edited-t1";
    ASSERT_TRUE(WriteFileAtomically(edited, Text(lines)).ok());
    const Output r = RunSim("merge " + edited.string(), true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "nuv-sim merge: " + edited.string() +
                         ":2: \"stats\": its hands are not hands_played\n");
}

class SafeOutputs : public testing::Test {
protected:
    std::string Dir() const { return m_temp.path().string(); }
    std::vector<std::string> TempNames() const { return m_temp.Names(); }
    TempDir m_temp;
};

// An output that names an input, or another output of the same run, is refused before any work
// and the file stays as it was.
TEST_F(SafeOutputs, AnOutputThatIsAnInputIsRefused) {
    const std::string d = Dir();
    const std::string search = "search --win-radius 1 --loss-radius 0 --shoes 3 --seed 2 ";
    ASSERT_EQ(RunSim(search + "--shard 0/1 --csv " + d + "/rows --out " + d + "/s0").status, 0);
    // A shard file under the ranking file's name: merging it would write over it.
    ASSERT_EQ(RunSim(search + "--shard 0/1 --out " + d + "/最优参数记录表_292_29.ini").status, 0);
    std::string before;
    ASSERT_TRUE(ReadWholeFile(d + "/s0", before).ok());
    struct Row {
        std::string args, says;
    };
    const Row rows[] = {
        {"merge " + d + "/s0 --csv " + d + "/./s0", "--csv " + d + "/./s0 is the same file as"},
        {"merge --dir " + d + " " + d + "/最优参数记录表_292_29.ini",
         "the ranking file " + d + "/最优参数记录表_292_29.ini is the same file as"},
        {search + "--dir " + d + " --csv " + d + "/最优参数记录表_292_29.ini",
         "--csv " + d + "/最优参数记录表_292_29.ini is the same file as"},
        {search + "--shard 0/1 --csv " + d + "/s0 --out " + d + "/s0", "--csv " + d + "/s0 is"},
        {"test --seed 1 --shard 0/1 --csv " + d + "/t0 --out " + d + "/t0",
         "--csv " + d + "/t0 is"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const Output r = RunSim(row.args, true);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(row.says), std::string::npos) << r.out;
    }
    std::string after;
    ASSERT_TRUE(ReadWholeFile(d + "/s0", after).ok());
    EXPECT_EQ(after, before);
    EXPECT_FALSE(fs::exists(d + "/t0"));
}

// A second search into the same ranking file while the first holds it fails at once and says
// so; the ranking stays the first one's.
TEST_F(SafeOutputs, TwoSearchesOfOneRankingFileDoNotMix) {
    const std::string search =
        "search --win-radius 1 --loss-radius 0 --shoes 3 --check-shoes 0 --dir " + Dir();
    ASSERT_EQ(RunSim(search + " --seed 2").status, 0);
    const fs::path ranking = m_temp.path() / "最优参数记录表_292_29.ini";
    std::string first;
    ASSERT_TRUE(ReadWholeFile(ranking, first).ok());
    CFileLock running;  // what a running search holds
    ASSERT_TRUE(running.TryLock(m_temp.path() / ".最优参数记录表_292_29.ini.lock").ok());
    const Output second = RunSim(search + " --seed 5", true);
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.out.find("another search is writing this ranking file"), std::string::npos)
        << second.out;
    std::string after;
    ASSERT_TRUE(ReadWholeFile(ranking, after).ok());
    EXPECT_EQ(after, first);
}

// A search that cannot write its ranking file on a full disk fails, and the old ranking stays
// whole, with no temporary file left beside it.
TEST_F(SafeOutputs, AFullDiskKeepsTheOldRanking) {
    const SmallDisk disk(m_temp.path() / "disk", 64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "no small disk: mounting needs root";
    const std::string search =
        "search --win-radius 1 --loss-radius 0 --shoes 3 --check-shoes 0 "
        "--dir " +
        Dir() + "/disk";
    ASSERT_EQ(RunSim(search + " --seed 2").status, 0);
    const fs::path ranking = m_temp.path() / "disk" / "最优参数记录表_292_29.ini";
    std::string old;
    ASSERT_TRUE(ReadWholeFile(ranking, old).ok());
    disk.Fill(0);
    const Output full = RunSim(search + " --seed 9", true);
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.out.find("No space left on device"), std::string::npos) << full.out;
    std::string after;
    ASSERT_TRUE(ReadWholeFile(ranking, after).ok());
    EXPECT_EQ(after, old);
    std::size_t temporaries = 0;
    for (const auto& entry : fs::directory_iterator(m_temp.path() / "disk"))
        temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(temporaries, 0u);
}

// A test killed while it writes its CSV leaves the hidden temporary file; the next run that
// writes the same CSV removes it.
TEST_F(SafeOutputs, AKilledRunsTemporaryGoesWithTheNextRun) {
    const std::string csv = Dir() + "/rows.csv";
    const Output killed = RunSim("test --runs 1 --shoes 1000000000 --threads 1 --csv " + csv, false,
                                 "timeout -s KILL 1 ");
    EXPECT_NE(killed.status, 0);
    ASSERT_EQ(TempNames().size(), 1u) << "the killed run's temporary";
    ASSERT_EQ(RunSim("test --runs 1 --shoes 2 --csv " + csv).status, 0);
    EXPECT_EQ(TempNames(), std::vector<std::string>{"rows.csv"});
}

// Another user's link planted at the name of a CSV in a shared folder is refused (exit 1) and the
// file it points to stays as it was.
TEST_F(SafeOutputs, ALinkPlantedByAnotherUserIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting as another user needs root";
    ::chmod(Dir().c_str(), 0755);
    const fs::path shared = m_temp.path() / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const fs::path victim = m_temp.path() / "victim";
    ASSERT_TRUE(WriteFileAtomically(victim, "mine").ok());
    const int planted = RunAsNobody(
        [&] { ASSERT_EQ(::symlink(victim.c_str(), (shared / "rows.csv").c_str()), 0); });
    if (planted == kCannotBecomeNobody) GTEST_SKIP() << "root cannot become nobody here";
    ASSERT_EQ(planted, 0);
    const Output r =
        RunSim("test --runs 1 --shoes 2 --csv " + (shared / "rows.csv").string(), true);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("belongs to another user"), std::string::npos) << r.out;
    std::string contents;
    ASSERT_TRUE(ReadWholeFile(victim, contents).ok());
    EXPECT_EQ(contents, "mine");
}

}  // namespace
