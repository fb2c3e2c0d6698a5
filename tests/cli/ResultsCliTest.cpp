// The files and JSON fields of nuv-sim test and search beyond their summaries: one CSV row per
// shoe or grid point, the histogram, the drawdown and the out-of-sample rows.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/SimRunner.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class ResultFiles : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return (m_temp / name).string(); }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The CSV's lines split at commas, the header first.
    static std::vector<std::vector<std::string>> Rows(const std::string& text) {
        std::vector<std::vector<std::string>> rows;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
            rows.push_back(fields);
        }
        return rows;
    }

    // "-12.05" as -1205 cents.
    static long long Cents(const std::string& yuan) {
        const bool negative = yuan.front() == '-';
        const std::string digits = negative ? yuan.substr(1) : yuan;
        const std::size_t dot = digits.find('.');
        EXPECT_EQ(digits.size() - dot, 3u) << yuan;
        const long long cents =
            std::stoll(digits.substr(0, dot)) * 100 + std::stoll(digits.substr(dot + 1));
        return negative ? -cents : cents;
    }

    TempDir m_temp;
    const fs::path& m_dir = m_temp.path();
};

// Every shoe counted is a row, in order, and the rows add up to the summary; the histogram and
// the drawdown are those of the rows. The file is the same on any number of threads.
TEST_F(ResultFiles, TestCsvAndJsonAgreeWithEachOther) {
    for (const std::string game : {"coin", "cards"}) {
        SCOPED_TRACE(game);
        // Runs of 7 shoes: the test stops at its first losing run, inside a block of work.
        const std::string args = "test --runs 900 --shoes 7 --seed 31 --json --game " + game;
        const Output r = RunSim(args + " --threads 2 --csv " + Path("a.csv"));
        ASSERT_EQ(r.status, 0);
        const Output again = RunSim(args + " --threads 1 --csv " + Path("b.csv"));
        ASSERT_EQ(again.status, 0);
        const nlohmann::json j = nlohmann::json::parse(r.out);
        const std::string text = Read(Path("a.csv"));
        EXPECT_EQ(text, Read(Path("b.csv")));

        const auto rows = Rows(text);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], (std::vector<std::string>{"run", "shoe", "hands", "score", "yuan"}));
        ASSERT_EQ(static_cast<long long>(rows.size()) - 1, j["shoes_played"].get<long long>());
        long long score = 0, cents = 0, hands = 0, total = 0, peak = 0, drawdown = 0;
        std::map<long long, long long> counts;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 5u);
            EXPECT_EQ(std::stoll(rows[i][0]), static_cast<long long>(i - 1) / 7 + 1);
            EXPECT_EQ(std::stoll(rows[i][1]), static_cast<long long>(i - 1) % 7 + 1);
            hands += std::stoll(rows[i][2]);
            const long long s = std::stoll(rows[i][3]);
            score += s;
            ++counts[s];
            cents += Cents(rows[i][4]);
            total += s;
            peak = std::max(peak, total);
            drawdown = std::max(drawdown, peak - total);
        }
        EXPECT_EQ(score, j["total_win"].get<long long>());
        EXPECT_EQ(hands, j["hands_played"].get<long long>());
        EXPECT_DOUBLE_EQ(static_cast<double>(cents) / 100.0, j["net_yuan"].get<double>());
        EXPECT_EQ(drawdown, j["max_drawdown_units"].get<long long>());
        EXPECT_GT(j["first_loss_run"].get<long long>(), 0);  // the case meant: it stopped early

        const nlohmann::json& h = j["histogram"];
        ASSERT_EQ(h["bin_width"], 1);
        const long long low = h["low"];
        const std::vector<long long> bins = h["counts"];
        for (std::size_t b = 0; b < bins.size(); ++b) {
            const long long s = low + static_cast<long long>(b);
            EXPECT_EQ(bins[b], counts.count(s) ? counts[s] : 0) << "score " << s;
        }
    }
}

// One row per grid point in grid order, whose best rows are the ranking file's; the check rows
// follow the ranking, and --check-shoes 0 leaves them out.
TEST_F(ResultFiles, SearchCsvAndCheckRows) {
    const std::string args =
        "search --win-radius 3 --loss-radius 2 --shoes 40 --seed 5 --json "
        "--dir " +
        m_dir.string();
    const Output r = RunSim(args + " --check-shoes 2000 --csv " + Path("grid.csv"));
    ASSERT_EQ(r.status, 0);
    const nlohmann::json j = nlohmann::json::parse(r.out);
    const auto rows = Rows(Read(Path("grid.csv")));
    ASSERT_EQ(rows.size(), 36u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"win", "loss", "average", "yield", "first_loss_run"}));
    struct Point {
        std::string win, loss, average, yield;
    };
    std::vector<Point> ranked;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(std::stoi(rows[i][0]), 26 + static_cast<int>(i - 1) % 7);
        EXPECT_EQ(std::stoi(rows[i][1]), 294 - static_cast<int>(i - 1) / 7);
        if (rows[i][4] == "0" && std::stod(rows[i][3]) > 0)
            ranked.push_back({rows[i][0], rows[i][1], rows[i][2], rows[i][3]});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Point& a, const Point& b) {
        return std::stod(a.yield) > std::stod(b.yield);
    });
    ASSERT_FALSE(ranked.empty());
    const std::string file = Read(j["file"].get<std::string>());
    const nlohmann::json& check = j["check"];
    ASSERT_EQ(check.size(), std::min<std::size_t>(6, ranked.size()));
    for (std::size_t r = 0; r < check.size(); ++r) {
        const Point& p = ranked[r];
        // The file writes the figures to two decimals.
        const std::string row = fmt::format("{}={}\t{}\t{:.2f}\t{:.2f}\t0\n", r + 1, p.win, p.loss,
                                            std::stof(p.average), std::stof(p.yield));
        EXPECT_NE(file.find(row), std::string::npos) << row << file;
        EXPECT_EQ(check[r]["rank"], r + 1);
        EXPECT_EQ(std::to_string(check[r]["win"].get<int>()), p.win);
        EXPECT_EQ(std::to_string(check[r]["loss"].get<int>()), p.loss);
        EXPECT_EQ(check[r]["shoes"], 2000);
        const double mean = check[r]["mean_score"];
        EXPECT_LE(check[r]["ci95_score"][0].get<double>(), mean);
        EXPECT_GE(check[r]["ci95_score"][1].get<double>(), mean);
    }

    const Output none = RunSim(args + " --check-shoes 0");
    ASSERT_EQ(none.status, 0);
    EXPECT_TRUE(nlohmann::json::parse(none.out)["check"].empty());
}

// A CSV that cannot be written is an error named on standard error; nothing is left behind.
TEST_F(ResultFiles, UnwritableCsvIsAnError) {
    const std::vector<std::string> commands = {
        "test --shoes 10 --seed 1",
        "search --win-radius 1 --loss-radius 1 --check-shoes 0 --dir " + m_dir.string()};
    for (const std::string& command : commands) {
        const Output r = RunSim(command + " --csv " + Path("no/such/folder.csv"), true);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("cannot write"), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(Path("no")));
    }
}

}  // namespace
