// Texts composed from FormatReal, so they read as the listing does.
#include "present/explorer/view_texts.h"

#include "present/explorer/equilibria.h"
#include "present/listing/format_real.h"

// Composes one-line texts whose real numbers all go through FormatReal with the caller's
// separator. SampleText checks the step and gathers the values, then leaves the layout to
// ReadoutText. ListingLineOfStep writes no text: it turns a step into a line index.
std::string ReadoutText(std::int64_t step, std::span<const TReadoutValue> values,
                        std::string_view separator) {
    std::string text = "k = " + std::to_string(step);
    for (const auto& [name, value] : values) {
        text += "; ";
        text += name;
        text += " = ";
        text += FormatReal(value, separator);
    }
    return text;
}

std::string SampleText(const TViewRun& run, std::int64_t step, std::string_view separator) {
    // Negative steps go first, so the cast cannot wrap. Only X1's size is tested, so X2 and X3
    // must be at least as long.
    if (step < 0 || step > run.lastStep || static_cast<std::size_t>(step) >= run.X1.size())
        return {};
    const auto k = static_cast<std::size_t>(step);
    const TReadoutValue values[] = {
        {"t", run.X1[k].t}, {"x", run.X1[k].x}, {"y", run.X2[k].x}, {"z", run.X3[k].x}};
    return ReadoutText(step, values, separator);
}

std::string HopfText(const TViewRun& run, std::string_view separator) {
    std::string text = "r = " + FormatReal(run.r, separator) + "; ";
    if (const auto hopf = HopfValue(run.q, run.b))
        return text + "r_H = " + FormatReal(*hopf, separator) + " (q > b + 1)";
    return text + "r_H не определено: q ≤ b + 1";
}

std::string MarkText(const TViewMark& mark, std::string_view separator) {
    return std::string(mark.point.name) + ": x = " + FormatReal(mark.point.x, separator) +
           ", y = " + FormatReal(mark.point.y, separator) +
           ", z = " + FormatReal(mark.point.z, separator);
}

std::size_t ListingLineOfStep(std::int64_t step) {
    if (step <= 0)
        return 0;
    return 3 + 5 * static_cast<std::size_t>(step - 1);
}
