// A whole run over arbitrary parameter texts and small step counts, detailed
// or not, on in-memory surfaces: it completes or fails with one of the
// floating-point or conversion failures, never anything else.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/exceptions.h"
#include "core/run_params.h"
#include "present/raster_surface.h"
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

}  // namespace

// Layout: flags, a count, then the texts of q, r, b, h, x0, y0, z0 and
// optionally the count's own text, separated by newlines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const bool detailed = (data[0] & 1) != 0;
    const TFixedSeparator separator((data[0] & 2) != 0 ? "," : ".");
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
    TRasterSurface timePlot(345, 249);
    TRasterSurface xyPlot(618, 337);
    TRasterSurface zyPlot(617, 337);
    try {
        RunCalculation(
            texts, [detailed] { return detailed; }, separator, listing, timePlot, xyPlot, zyPlot);
    } catch (const EConvertError&) {
    } catch (const EInvalidOp&) {
    } catch (const EZeroDivide&) {
    } catch (const EOverflow&) {
    }
    return 0;
}
