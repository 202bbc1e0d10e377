// Builders shared by the core and run tests: surfaces that record what a run
// does to them into one ordered log beside the listing's, a counting detailed
// flag, one run's targets, and bitwise comparison of doubles.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/decimal_separator.h"
#include "present/listing/listing.h"
#include "present/raster/surface.h"
#include "run/run_calculation.h"
#include "tests/support/default_texts.h"
#include "tests/support/recording_listing.h"
#include "tests/support/rows.h"

namespace vitrell_test {

inline std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// A surface that keeps no pixels, only the calls made on it, as text.
class TRecordingSurface : public TSurface {
public:
    explicit TRecordingSurface(std::string name, TCallLog* log = nullptr, std::int32_t width = 40,
                               std::int32_t height = 30)
        : name_(std::move(name)), log_(log), width_(width), height_(height) {}

    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom) override {
        Record("FillRect(" + std::to_string(left) + "," + std::to_string(top) + "," +
               std::to_string(right) + "," + std::to_string(bottom) + ")");
    }
    void SetPenColor(TColor color) override {
        Record("SetPenColor(" + std::to_string(color) + ")");
    }
    void MoveTo(std::int32_t x, std::int32_t y) override {
        Record("MoveTo(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    void LineTo(std::int32_t x, std::int32_t y) override {
        Record("LineTo(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    void SetPixel(std::int32_t x, std::int32_t y, TColor color) override {
        Record("SetPixel(" + std::to_string(x) + "," + std::to_string(y) + "," +
               std::to_string(color) + ")");
    }
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override {
        Record("TextOut(" + std::to_string(x) + "," + std::to_string(y) + "," + std::string(text) +
               ")");
    }

    // The blank fill of a run, as recorded.
    std::string BlankFill() const {
        return "FillRect(0,0," + std::to_string(width_) + "," + std::to_string(height_) + ")";
    }
    // Blank: the run filled it white and drew nothing else.
    bool OnlyBlanked() const { return calls == std::vector<std::string>{BlankFill()}; }

    std::vector<std::string> calls;

private:
    void Record(std::string call) {
        if (log_ != nullptr)
            log_->push_back(name_ + "." + call);
        calls.push_back(std::move(call));
    }

    std::string name_;
    TCallLog* log_;
    std::int32_t width_;
    std::int32_t height_;
};

// The detailed flag: a fixed answer, counting how often it was asked.
class TCountingQuery {
public:
    explicit TCountingQuery(bool answer) : answer_(answer) {}
    TDetailedQuery Query() {
        return [this] {
            ++asked;
            return answer_;
        };
    }
    int asked = 0;

private:
    bool answer_;
};

// One run's three surfaces, the listing and a shared log.
struct TRunTarget {
    TCallLog log;
    TRecordingListing listing{&log};
    TRecordingSurface timePlot{"surface1", &log, 40, 30};
    TRecordingSurface xyPlot{"surface2", &log, 50, 20};
    TRecordingSurface zyPlot{"surface3", &log, 24, 36};

    void Run(const TRunTexts& texts, TCountingQuery& detailed, std::string separator = ",") {
        const TFixedSeparator fixed(std::move(separator));
        // A budget of 1 GiB: the counts beyond it fail the same on any machine.
        const TRunSupport budget{
            [](std::uint64_t bytes) { return bytes <= (std::uint64_t{1} << 30); }};
        RunCalculation(texts, detailed.Query(), fixed, listing, Surfaces(), budget);
    }
    // In the plot table's order.
    std::array<TSurface*, 3> Surfaces() { return {&timePlot, &xyPlot, &zyPlot}; }
    bool SurfacesBlank() const {
        return timePlot.OnlyBlanked() && xyPlot.OnlyBlanked() && zyPlot.OnlyBlanked();
    }
};

}  // namespace vitrell_test
