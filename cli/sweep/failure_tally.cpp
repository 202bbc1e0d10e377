// Counting a sweep's failures by message.
#include "cli/sweep/failure_tally.h"

#include <algorithm>

// A new message goes to the end, which keeps counts_ in the order met. Each call raises failed_
// and exactly one count, so failed_ above zero means counts_ has an entry.
void TFailureTally::Add(const std::string& message) {
    ++failed_;
    const auto known = std::find_if(counts_.begin(), counts_.end(),
                                    [&](const auto& entry) { return entry.first == message; });
    if (known != counts_.end()) {
        ++known->second;
    } else {
        counts_.emplace_back(message, 1);
    }
}

std::string TFailureTally::Summary(const std::string& name, std::size_t values) const {
    if (failed_ == 0)
        return {};
    // Sorted as a copy: counts_ must keep the order met, which the stable sort then uses for ties.
    auto byCount = counts_;
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string summary = "vitrell-cli: " + std::to_string(failed_) + " of " +
                          std::to_string(values) + " values of " + name + " failed:\n";
    // After the sort the first count is the widest, so padding to it right-aligns the rest.
    const std::size_t width = std::to_string(byCount.front().second).size();
    for (const auto& [message, count] : byCount) {
        const std::string number = std::to_string(count);
        summary += "  " + std::string(width - number.size(), ' ') + number + "  " + message + "\n";
    }
    return summary;
}
