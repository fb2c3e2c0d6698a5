#include "cli/BenchCommand.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/JsonText.h"
#include "cli/StrictNumber.h"
#include "sim/BlockScheduler.h"
#include "sim/RandomTrial.h"

namespace {

// The workload: one run of this many shoes of each game, from this seed. Large enough to time
// (a fraction of a second each on one core), small enough for the check under the sanitizers.
constexpr std::uint64_t kBenchSeed = 28;
constexpr std::int64_t kCoinShoes = 500000;
constexpr std::int64_t kCardShoes = 250000;

// FNV-1a, 64-bit: a stable digest of text, the same on every machine.
std::uint64_t Fnv1a(std::uint64_t hash, const std::string& text) {
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// Everything a test adds up, as exact integers: totals, the first losing run and the statistics
// (sums, moments, worst and best shoe).
std::string Totals(const RandomTrialResult& r) {
    return fmt::format("{} {} {} {} {} {} {}|{}", GameName(r.game), r.totalWin, r.firstLossRun,
                       r.shoesPlayed, r.handsPlayed, r.lastRun, r.lastShoe, r.stats.Serialize());
}

struct GameRun {
    RandomTrialResult result;
    double seconds = 0;  // the fastest of the repeats
};

// Plays the game's test once more and keeps its result and, when faster, its time.
void PlayAgain(Game game, std::int64_t shoes, int threads, GameRun& run) {
    RandomTrialOptions options;
    options.runs = 1;
    options.shoes = shoes;
    options.seed = kBenchSeed;
    options.threads = threads;
    options.game = game;
    const auto start = std::chrono::steady_clock::now();
    RandomTrialResult r = RunRandomTrial(ShoeSettings{}, options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.seconds == 0 || seconds < run.seconds) run.seconds = seconds;
    run.result = std::move(r);
}

}  // namespace

CBenchCommand::CBenchCommand(CLI::App& app)
    : m_pCommand(app.add_subcommand(
          "bench",
          "Time a fixed-seed random test of each game and print shoes per second and "
          "the signature of its totals.")) {
    m_pCommand->add_option("--threads", m_nThreads, "worker threads, at most 1024 (0: every core)")
        ->capture_default_str()
        ->transform(StrictInteger(0, CBlockScheduler::kMaxWorkers));
    m_pCommand->add_option("--repeat", m_nRepeat, "times each test is played; the fastest counts")
        ->capture_default_str()
        ->transform(StrictInteger(1, 1000));
    m_pCommand->add_option("--check", m_strCheck,
                           "the signature expected: exit 1 when the tests give another");
    m_pCommand->add_flag("--json", m_bJson, "print one JSON object");
}

int CBenchCommand::Run() {
    // The games take turns, so that both meet the same load on a shared machine.
    GameRun coin, cards;
    for (int i = 0; i < m_nRepeat; ++i) {
        PlayAgain(Game::Coin, kCoinShoes, m_nThreads, coin);
        PlayAgain(Game::Cards, kCardShoes, m_nThreads, cards);
    }
    const std::uint64_t hash =
        Fnv1a(Fnv1a(0xCBF29CE484222325ull, Totals(coin.result)), Totals(cards.result));
    const std::string signature = fmt::format("{:016x}", hash);
    const double coinRate = static_cast<double>(coin.result.shoesPlayed) / coin.seconds;
    const double cardRate = static_cast<double>(cards.result.shoesPlayed) / cards.seconds;

    if (m_bJson) {
        nlohmann::ordered_json j;
        j["threads"] = CBlockScheduler::WorkerCount(m_nThreads);
        j["coin_shoes"] = coin.result.shoesPlayed;
        j["coin_shoes_per_second"] = coinRate;
        j["card_shoes"] = cards.result.shoesPlayed;
        j["card_shoes_per_second"] = cardRate;
        j["cards_to_coin"] = cardRate / coinRate;
        j["signature"] = signature;
        std::cout << JsonText(j) << '\n';
    } else {
        std::cout << fmt::format("threads    {}\n", CBlockScheduler::WorkerCount(m_nThreads))
                  << fmt::format("coin       {} shoes in {:.3f} s: {:.0f} shoes per second\n",
                                 coin.result.shoesPlayed, coin.seconds, coinRate)
                  << fmt::format(
                         "cards      {} shoes in {:.3f} s: {:.0f} shoes per second ({:.0f}% of "
                         "coin)\n",
                         cards.result.shoesPlayed, cards.seconds, cardRate,
                         100.0 * cardRate / coinRate)
                  << fmt::format("signature  {}\n", signature);
    }
    if (!m_strCheck.empty() && m_strCheck != signature) {
        std::cerr << "nuv-sim: bench signature " << signature << ", expected " << m_strCheck
                  << ": the engine decides differently\n";
        return 1;
    }
    return 0;
}
