// Runs every benchmark registered in bench/*.cpp and, with --out FILE, writes the results as
//   [{"name":…, "value":…, "unit":"ns", "baseline":…, "ratio":…}, …]
// A benchmark named with a "/baseline" segment ("X/baseline", or "X/baseline/8" for arguments) is the
// bare-library baseline of the benchmark with the same name without that segment ("X", "X/8"); it is
// reported inside that entry, and ratio = value / baseline. Values are real time per iteration in
// nanoseconds (the median when --benchmark_repetitions is used).
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr const char* kBaselineSegment = "/baseline";

double ToNanoseconds(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return value;
        case benchmark::kMicrosecond:
            return value * 1e3;
        case benchmark::kMillisecond:
            return value * 1e6;
        case benchmark::kSecond:
            return value * 1e9;
    }
    return value;
}

// Google Benchmark appends the run's settings ("/iterations:1", "/repeats:9", "/manual_time"): they
// are not part of what was measured, so they are left out of the names in the results.
std::string WithoutRunSettings(const std::string& name) {
    std::string out;
    size_t at = 0;
    while (at < name.size()) {
        size_t next = name.find('/', at + 1);
        if (next == std::string::npos) next = name.size();
        const std::string segment = name.substr(at, next - at);
        const bool setting = segment.rfind("/iterations:", 0) == 0 || segment.rfind("/repeats:", 0) == 0 ||
                             segment == "/manual_time" || segment == "/real_time" ||
                             segment.rfind("/min_time:", 0) == 0 || segment.rfind("/threads:", 0) == 0;
        if (!setting) out += segment;
        at = next;
    }
    return out;
}

// Shows the usual console table and keeps every measured run.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            samples[WithoutRunSettings(run.benchmark_name())].push_back(ToNanoseconds(run.GetAdjustedRealTime(), run.time_unit));
        }
    }
    std::map<std::string, std::vector<double>> samples;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "X/baseline/8" -> "X/8"; names without the segment are returned unchanged.
std::string WithoutBaseline(const std::string& name, bool* isBaseline) {
    size_t at = name.find(kBaselineSegment);
    bool segmentEnds = at != std::string::npos && (at + std::strlen(kBaselineSegment) == name.size() ||
                                                   name[at + std::strlen(kBaselineSegment)] == '/');
    *isBaseline = segmentEnds;
    if (!segmentEnds) return name;
    return name.substr(0, at) + name.substr(at + std::strlen(kBaselineSegment));
}

std::string UnitOf(const std::string& name) {
    auto it = bench::Units().find(name);
    return it == bench::Units().end() ? "ns" : it->second;
}

nlohmann::ordered_json Results(const std::map<std::string, std::vector<double>>& samples) {
    std::map<std::string, double> measured, baselines;
    std::map<std::string, std::vector<double>> measuredRuns, baselineRuns;
    for (const auto& [name, values] : samples) {
        bool isBaseline = false;
        std::string key = WithoutBaseline(name, &isBaseline);
        (isBaseline ? baselines : measured)[key] = Median(values);
        (isBaseline ? baselineRuns : measuredRuns)[key] = values;
    }
    auto out = nlohmann::ordered_json::array();
    for (const auto& [name, value] : measured) {
        nlohmann::ordered_json entry{
            {"name", name}, {"value", value}, {"unit", UnitOf(name)}, {"baseline", nullptr}, {"ratio", nullptr}};
        if (auto it = baselines.find(name); it != baselines.end()) {
            entry["baseline"] = it->second;
            if (it->second > 0) entry["ratio"] = value / it->second;
            // Each repetition's ratio: the game's run against the bare run of the same repetition.
            const auto& mine = measuredRuns[name];
            const auto& bare = baselineRuns[name];
            auto ratios = nlohmann::ordered_json::array();
            for (size_t i = 0; i < mine.size() && i < bare.size(); ++i)
                if (bare[i] > 0) ratios.push_back(mine[i] / bare[i]);
            entry["repetitions"] = ratios;
        }
        out.push_back(entry);
    }
    // A baseline without its partner is still worth seeing.
    for (const auto& [name, value] : baselines)
        if (!measured.count(name))
            out.push_back({{"name", name + kBaselineSegment},
                           {"value", value},
                           {"unit", "ns"},
                           {"baseline", nullptr},
                           {"ratio", nullptr}});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Take --out FILE / --out=FILE out before Google Benchmark sees the arguments.
    std::string outFile;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outFile = argv[++i];
        } else if (arg.rfind("--out=", 0) == 0) {
            outFile = arg.substr(6);
        } else if (arg == "--out") {
            std::cerr << "pellorin_bench: --out needs a file name\n";
            return 2;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const nlohmann::ordered_json results = Results(reporter.samples);
    // Every ratio with its repetitions, min / median / max.
    std::printf("\n%-36s %8s %8s %8s  %s\n", "ratio to bare", "min", "median", "max", "repetitions");
    for (const auto& e : results) {
        if (e["ratio"].is_null()) continue;
        std::vector<double> reps;
        for (const auto& r : e["repetitions"]) reps.push_back(r.get<double>());
        if (reps.empty()) reps.push_back(e["ratio"].get<double>());
        std::sort(reps.begin(), reps.end());
        std::string each;
        for (const auto& r : e["repetitions"]) each += (each.empty() ? "" : " ") + std::to_string(r.get<double>()).substr(0, 5);
        std::printf("%-36s %8.3f %8.3f %8.3f  %s\n", e["name"].get<std::string>().c_str(), reps.front(),
                    reps[reps.size() / 2], reps.back(), each.c_str());
    }
    if (!outFile.empty()) {
        std::ofstream out(outFile);
        out << results.dump(2) << "\n";
        if (!out) {
            std::cerr << "pellorin_bench: cannot write " << outFile << "\n";
            return 1;
        }
        std::cout << "results written to " << outFile << "\n";
    }
    return 0;
}
