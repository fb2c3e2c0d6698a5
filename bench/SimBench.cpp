// The random shoe test with the default settings on one and on two worker threads.
#include <benchmark/benchmark.h>

#include <string>

#include "sim/RandomTrial.h"

namespace {

// Plays the test with `options`, a fresh seed each time, and counts the shoes per second.
void PlayTests(benchmark::State& state, RandomTrialOptions options) {
    const ShoeSettings settings;
    std::int64_t shoes = 0;
    for (auto _ : state) {
        ++options.seed;
        const RandomTrialResult r = RunRandomTrial(settings, options);
        shoes += r.shoesPlayed;
        benchmark::DoNotOptimize(r.stats);
        benchmark::DoNotOptimize(r.charts);
    }
    state.counters["shoes_per_second"] =
        benchmark::Counter(static_cast<double>(shoes), benchmark::Counter::kIsRate);
}

void BM_RandomTest(benchmark::State& state) {
    RandomTrialOptions options;
    options.shoes = 1 << 18;
    options.threads = static_cast<int>(state.range(0));
    PlayTests(state, options);
}
BENCHMARK(BM_RandomTest)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole random test in the coin game (0) and the card game (1), on one and on two worker
// threads, with the default settings; the two games measured side by side in the same run.
void BM_RandomTestGame(benchmark::State& state) {
    RandomTrialOptions options;
    options.shoes = 1 << 18;
    options.game = state.range(0) == 0 ? Game::Coin : Game::Cards;
    options.threads = static_cast<int>(state.range(1));
    state.SetLabel(std::string(GameName(options.game)));
    PlayTests(state, options);
}
BENCHMARK(BM_RandomTestGame)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"game", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The cost of the charts' statistics: the same coin test without (0) and with (1) them, on one
// and on two worker threads. The two should be within a few percent.
void BM_RandomTestCharts(benchmark::State& state) {
    RandomTrialOptions options;
    options.shoes = 1 << 18;
    options.charts = state.range(0) != 0;
    options.threads = static_cast<int>(state.range(1));
    PlayTests(state, options);
}
BENCHMARK(BM_RandomTestCharts)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"charts", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
