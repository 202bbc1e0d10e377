// A whole run over arbitrary parameter texts and small step counts, detailed
// or not, on in-memory surfaces: it completes or fails with one of the
// floating-point or conversion failures, never anything else.
//
// Input layout:
//   byte 0   flags: bit 0 detailed listing, bit 1 comma as the separator,
//            bits 2-3 the plots' size, the window's own sizes divided by
//            8 >> bits (0: an eighth of each side, 3: the window's sizes);
//   byte 1   the step count plus 5 (so -5 to 250), unless a count text follows;
//   then     the texts of q, r, b, h, x0, y0, z0 and optionally the count's
//            own text, separated by newlines; missing ones keep the defaults.
//
// Speed (inputs per second, one core, on the committed corpus): the run
// itself is short; blanking the plots and their first allocation were what
// cost. The surfaces are made once per size and reused (the run blanks
// them), and most inputs draw on smaller ones: the same code, fewer pixels.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/exceptions.h"
#include "core/run_params.h"
#include "present/plots/row_rasters.h"
#include "run/run_calculation.h"

namespace {

class TCheckedListing : public TListing {
public:
    void Clear() override { lines = 0; }
    void Append(std::string_view line) override {
        if (line.find('\n') != std::string_view::npos)
            std::abort();
        ++lines;
    }
    std::size_t lines = 0;
};

// Small counts only: a large one is a matter of memory, not of the texts.
bool IsSmallCount(const std::string& text, std::string_view separator) {
    try {
        const std::int32_t steps = ConvertStepCount(text, separator);
        return steps >= -10 && steps <= 600;
    } catch (const Exception&) {
        return true;  // fails the same way inside the run
    }
}

// The plots at one size, made on first use and kept.
using TPlots = TRowRasters;

TPlots& PlotsOfSize(unsigned bits) {
    static std::array<std::unique_ptr<TPlots>, 4> plots;
    auto& slot = plots[bits & 3U];
    if (!slot)
        slot = std::make_unique<TPlots>(8 >> (bits & 3U));
    return *slot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const bool detailed = (data[0] & 1) != 0;
    const TFixedSeparator separator((data[0] & 2) != 0 ? "," : ".");
    TPlots& plots = PlotsOfSize(static_cast<unsigned>(data[0]) >> 2);
    std::vector<std::string> fields = {"10", "28", "3", "0.007", "0.1", "0.1", "0.1"};
    std::string countText = std::to_string(static_cast<int>(data[1]) - 5);

    std::size_t field = 0;
    std::string current;
    bool any = false;
    for (std::size_t i = 2; i < size; ++i) {
        any = true;
        if (data[i] == '\n') {
            if (field < fields.size())
                fields[field] = current;
            else if (field == fields.size() && IsSmallCount(current, separator.Current()))
                countText = current;
            ++field;
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (any && field < fields.size())
        fields[field] = current;

    const TRunTexts texts{countText, fields[0], fields[1], fields[2],
                          fields[3], fields[4], fields[5], fields[6]};
    TCheckedListing listing;
    try {
        // A fixed budget, far above what these counts need: the system's would
        // read the control groups' files at every input.
        TRunSupport support;
        support.fits = [](std::uint64_t bytes) { return bytes <= (std::uint64_t{1} << 28); };
        RunCalculation(
            texts, [detailed] { return detailed; }, separator, listing, plots.Surfaces(), support);
    } catch (const EConvertError&) {
    } catch (const EInvalidOp&) {
    } catch (const EZeroDivide&) {
    } catch (const EOverflow&) {
    }
    return 0;
}
