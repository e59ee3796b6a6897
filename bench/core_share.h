// The share of one core that this process spends while it waits: the processor time of
// several spans of wall time, as the median and the lowest and highest span.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace bench {

inline double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct CoreShare {
  double median;  // per cent of one core
  double lowest;
  double highest;
};

inline CoreShare measure_core_share(int spans, std::chrono::steady_clock::duration span_length) {
  std::vector<double> shares;
  for (int span = 0; span < spans; ++span) {
    const double cpu_before = cpu_seconds();
    const auto wall_before = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(span_length);
    shares.push_back(100 * (cpu_seconds() - cpu_before) /
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count());
  }
  std::sort(shares.begin(), shares.end());
  return {shares[shares.size() / 2], shares.front(), shares.back()};
}

}  // namespace bench
