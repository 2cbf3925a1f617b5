#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/calculator.h"
#include "engine/number_format.h"
#include "engine/recording_port.h"
#include "engine/typed_key.h"

namespace {

using namespace ostrel::engine;

// Numbers, Enter and operators; each round leaves the stack as it found it.
constexpr std::string_view kMixedRound = "12\n34+5*2/d1.5\n2.25-o3p;;pdd";

void BM_InterpreterMixedScript(benchmark::State& state) {
    RecordingPort port;
    Calculator calculator(port, '.');
    std::int64_t keys = 0;
    for (auto _ : state) {
        for (const char c : kMixedRound) {
            TypeCharacter(calculator, c);
        }
        keys += static_cast<std::int64_t>(kMixedRound.size());
    }
    benchmark::DoNotOptimize(calculator.Stack().Count());
    state.SetItemsProcessed(keys);
    state.counters["stack"] = calculator.Stack().Count();
}
BENCHMARK(BM_InterpreterMixedScript);

// One key ("o", change sign of the top) on a 300-item stack: the item is formatted again and
// the stack zone and all 300 rows of the large stack list are rebuilt.
void BM_KeyOnFullStack(benchmark::State& state) {
    RecordingPort port;
    Calculator calculator(port, '.');
    for (int i = 0; i < 300; ++i) {
        for (const char c : std::to_string(i * 7.25 + 0.5) + "\n") {
            TypeCharacter(calculator, c);
        }
    }
    if (calculator.Stack().Count() != 300) {
        state.SkipWithError("stack not full");
        return;
    }
    for (auto _ : state) {
        TypeCharacter(calculator, 'o');
    }
    benchmark::DoNotOptimize(port.stackZone.data());
}
BENCHMARK(BM_KeyOnFullStack);

void BM_FormatDecimal(benchmark::State& state, DecimalFormat format) {
    const std::vector<double> values = {1.0 / 3, 1234.5678, -2.5,    0.000015,     1e20,
                                        999.996, 42.0,      7.25e-9, 123456789.125};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatDecimal(values[i], format));
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FormatDecimal, defaults_15_fill_engineering,
                  DecimalFormat{15, true, true, '.'});
BENCHMARK_CAPTURE(BM_FormatDecimal, plain_2_places, DecimalFormat{2, false, false, '.'});
BENCHMARK_CAPTURE(BM_FormatDecimal, plain_15_places, DecimalFormat{15, false, false, '.'});

// Whole numbers, which typed numbers and sums of them mostly are (ostrel-cli's long sums).
void BM_FormatWholeNumber(benchmark::State& state, DecimalFormat format) {
    const std::vector<double> values = {500000500000.0, 123456.0,         7.0,   -42.0,
                                        1000000.0,      99999999999999.0, 250.0, 31415926.0};
    std::string text;
    std::size_t i = 0;
    for (auto _ : state) {
        FormatDecimalInto(values[i], format, text);
        benchmark::DoNotOptimize(text.data());
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FormatWholeNumber, defaults_15_fill_engineering,
                  DecimalFormat{15, true, true, '.'});
BENCHMARK_CAPTURE(BM_FormatWholeNumber, plain_2_places, DecimalFormat{2, false, false, '.'});

}  // namespace
