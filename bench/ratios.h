#pragma once
// A time against its baseline when both are timed in every iteration, one right after the other, so
// that both see the same load of a busy machine: the iterations' ratios reported as their minimum,
// median and maximum, beside the machine's load and cores.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace bench {

class Ratios {
  public:
    void add(double seconds, double baseline) {
        if (baseline > 0)
            ratios_.push_back(seconds / baseline);
    }
    void add_ratio(double ratio) { ratios_.push_back(ratio); }
    // Counters <name>_min, <name>_med and <name>_max.
    void report(benchmark::State &state, const std::string &name) const {
        if (ratios_.empty())
            return;
        std::vector<double> r = ratios_;
        std::sort(r.begin(), r.end());
        const std::size_t n = r.size();
        const double median = n % 2 ? r[n / 2] : (r[n / 2 - 1] + r[n / 2]) / 2;
        state.counters[name + "_min"] = r.front();
        state.counters[name + "_med"] = median;
        state.counters[name + "_max"] = r.back();
    }

  private:
    std::vector<double> ratios_;
};

// The one-minute load average and the cores, as the run saw them.
inline void report_load(benchmark::State &state) {
    double load[1] = {0};
    if (::getloadavg(load, 1) == 1)
        state.counters["load"] = load[0];
    state.counters["cores"] = std::thread::hardware_concurrency();
}

} // namespace bench
