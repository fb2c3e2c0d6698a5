// nuv-sim replay --file and nuv-sim history, run as the user runs them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ShoeEngine.h"
#include "history/ShoeHistory.h"
#include "tests/support/SimRunner.h"
#include "tests/support/TempDir.h"

namespace {

// Spaces, tabs and line ends in the file are dropped, so its bytes must replay exactly like the
// same letters given on the command line.
TEST(ReplayFile, ReadsLettersFromAFileWithWhitespaceIgnored) {
    TempDir dir;
    WriteBytes(dir / "shoe.txt", "BBB\nPB -\r\n\tpz/ T\n");
    const Output fromFile = RunSim("replay --json --file " + (dir / "shoe.txt").string());
    ASSERT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromFile.out, RunSim("replay --json BBBPB-pz/T").out);

    // Q is the fourth byte of the file, with the newline counted, so the error names position 4.
    WriteBytes(dir / "bad.txt", "BB\nQ");
    const Output bad = RunSim("replay --file " + (dir / "bad.txt").string(), true);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("bad.txt: unknown hand letter 'Q' at position 4"), std::string::npos)
        << bad.out;
    // A missing file, and letters given together with --file, are both usage errors with nothing
    // on standard output.
    for (const std::string& args : {"replay --file " + (dir / "missing").string(),
                                    "replay BB --file " + (dir / "shoe.txt").string()}) {
        SCOPED_TRACE(args);
        const Output refused = RunSim(args);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
    }
}

// A history of three rows, the second shoe written twice (reopened with Back after its end), and
// a half-written row at the end, as a crash leaves it.
class HistoryCommand : public testing::Test {
protected:
    // The rows go in as first, earlier, second, so the shorter copy of second comes before it and
    // the later row must win.
    HistoryCommand() {
        ShoeSettings strict;
        strict.m_nWinStopMoney = 3;
        first = Row(ShoeSettings{}, "ZXZXZXXZZXZ", "2026-03-01T21:00:00+08:00");
        second = Row(strict, "ZZZZZZZZZZZZ", "2026-03-02T21:00:00+08:00");
        HistoryRow earlier = second;
        // This copy of second keeps every field but its hands: the same shoe, stopped after five
        // hands.
        earlier.hands = "ZZZZX";
        const std::string path = (dir / "history.csv").string();
        for (const HistoryRow& row : {first, earlier, second})
            EXPECT_TRUE(AppendHistoryRow(path, row));
        // The first forty characters of a formatted row are appended as a row cut off mid-write,
        // which history must leave out.
        WriteBytes(dir / "history.csv",
                   ReadBytes(dir / "history.csv") + FormatHistoryRow(first).substr(0, 40));
    }

    // Replays the letters on a fresh shoe under the given settings and turns the engine's state
    // into a history row.
    static HistoryRow Row(const ShoeSettings& settings, const char* hands, const char* start) {
        CShoeEngine shoe(settings);
        shoe.ResetShoe();
        shoe.Replay(hands);
        return RowOfShoe(shoe, start, "2026-03-03T08:00:00+08:00");
    }

    std::string DataDir() const { return " --data-dir " + dir.path().string(); }

    TempDir dir;
    HistoryRow first;
    HistoryRow second;
};

TEST_F(HistoryCommand, ListsTheShoesWithTheirFiguresAndTheTotals) {
    const Output r = RunSim("history --json" + DataDir());
    ASSERT_EQ(r.status, 0);
    const std::vector<nlohmann::json> lines = JsonLines(r.out);
    // Two shoes and a totals line: neither the superseded row nor the cut row adds a line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["shoe"], 1);
    EXPECT_EQ(lines[0]["hands"], first.hands);
    EXPECT_EQ(lines[0]["start"], first.start);
    EXPECT_EQ(lines[1]["hands"], second.hands) << "the later row of the same shoe replaces it";
    EXPECT_EQ(lines[1]["settings"]["win_stop"], 3);
    EXPECT_EQ(lines[1]["score"], second.score);
    EXPECT_EQ(lines[1]["yuan"], second.yuan);
    const nlohmann::json& total = lines[2]["total"];
    EXPECT_EQ(total["shoes"], 2);
    EXPECT_EQ(total["hands"], first.hands.size() + second.hands.size());
    EXPECT_EQ(total["score"], first.score + second.score);
    EXPECT_EQ(total["yuan"], first.yuan + second.yuan);
    EXPECT_EQ(total["cycles"], first.cycles + second.cycles);
    // Both shoes staked something; the total yield lies between the two shoes' yields.
    EXPECT_GT(total["staked"].get<int>(), 0);
    EXPECT_GE(total["yield"].get<int>(), std::min(first.yield, second.yield));
    EXPECT_LE(total["yield"].get<int>(), std::max(first.yield, second.yield));

    // With true, the output also holds standard error, where the warning about the cut row is
    // expected.
    const Output table = RunSim("history" + DataDir(), true);
    EXPECT_NE(table.out.find("half-written last row is left out"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("total: 2 shoes"), std::string::npos) << table.out;
}

TEST_F(HistoryCommand, ReplaysOneShoeUnderItsOwnSettings) {
    const Output r = RunSim("history --json --shoe 2" + DataDir());
    ASSERT_EQ(r.status, 0);
    // The shoe's stored win-stop of 3 is applied, so the output matches a plain replay with that
    // flag.
    EXPECT_EQ(r.out, RunSim("replay --json --win-stop 3 " + second.hands).out);
    // Only two shoes remain after merging and dropping the cut row, so number 3 is refused.
    EXPECT_EQ(RunSim("history --shoe 3" + DataDir()).status, 2);
}

TEST_F(HistoryCommand, FindsTheHistoryInTheDataFolder) {
    std::filesystem::create_directories(dir / "home/nuv");
    std::filesystem::copy_file(dir / "history.csv", dir / "home/nuv/history.csv");
    // Without --data-dir, the history is looked up as nuv/history.csv under XDG_DATA_HOME.
    const Output r =
        RunSim("history --json", false, "XDG_DATA_HOME='" + (dir / "home").string() + "' ");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(JsonLines(r.out).back()["total"]["shoes"], 2);
    // A data folder that does not exist reads as an empty history: status 0 and zero shoes.
    const Output none =
        RunSim("history --json", false, "XDG_DATA_HOME='" + (dir / "none").string() + "' ");
    ASSERT_EQ(none.status, 0);
    EXPECT_EQ(JsonLines(none.out).back()["total"]["shoes"], 0);
}

}  // namespace

namespace {

// Totals of yuan past 64 bits are exact: three shoes near the largest 64-bit amount.
TEST(HistoryTotals, DoNotOverflow) {
    TempDir dir;
    HistoryRow row;
    row.end = "2026-03-03T08:00:00+08:00";
    row.hands = "ZX";
    // Each amount fits in 64 bits, but three of them, 27 x 10^18, pass both the signed limit near
    // 9.22 x 10^18 and the unsigned limit near 1.84 x 10^19.
    row.yuan = 9000000000000000000;
    for (int i = 0; i < 3; ++i) {
        // A fresh id for each row keeps the three rows as separate shoes instead of one replacing
        // another.
        row.id = NewShoeId();
        ASSERT_TRUE(AppendHistoryRow(dir / "history.csv", row));
    }
    const Output json = RunSim("history --json --data-dir " + dir.path().string());
    ASSERT_EQ(json.status, 0);
    const std::vector<nlohmann::json> lines = JsonLines(json.out);
    ASSERT_EQ(lines.size(), 4u);
    // The total comes out as a JSON string of digits, since no 64-bit integer holds it.
    EXPECT_EQ(lines[3]["total"]["yuan"], "27000000000000000000");
    const Output table = RunSim("history --data-dir " + dir.path().string());
    EXPECT_NE(table.out.find("27000000000000000000 yuan"), std::string::npos) << table.out;
}

}  // namespace
