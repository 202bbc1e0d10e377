// The failed values of a sweep counted by message, for the summary that ends
// the sweep's report on standard error.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class TFailureTally {
public:
    // One failed value, with its failure as the error box words it.
    void Add(const std::string& message);
    std::size_t Failed() const { return failed_; }
    // Nothing when no value failed; otherwise, for 3 failures of 5 values of r:
    //   vitrell-cli: 3 of 5 values of r failed:
    //     2  Floating point overflow.
    //     1  Invalid floating point operation.
    // the messages by count, the most frequent first, ties in the order met.
    std::string Summary(const std::string& name, std::size_t values) const;

private:
    std::vector<std::pair<std::string, std::size_t>> counts_;  // in the order met
    std::size_t failed_ = 0;
};
