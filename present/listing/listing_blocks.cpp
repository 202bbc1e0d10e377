// The four blocks of lines a run writes. Each line is appended as soon as it
// is composed, so a run that fails later keeps every line before the failure.
#include "present/listing/listing_blocks.h"

#include <string>
#include <string_view>

#include "present/listing/format_real.h"

namespace {

// prefix, the index, " ]= ", the value: "X1.x [ 12 ]= 0,5".
void AppendSampleLine(TListing& listing, std::string_view prefix, std::int32_t index, double value,
                      const TDecimalSeparator& separator) {
    std::string line(prefix);
    line += std::to_string(index);
    line += " ]= ";
    line += FormatReal(value, separator.Current());
    listing.Append(line);
}

void AppendValueLine(TListing& listing, std::string_view prefix, double value,
                     const TDecimalSeparator& separator) {
    std::string line(prefix);
    line += FormatReal(value, separator.Current());
    listing.Append(line);
}

// The step and final blocks differ only in the prefix of the time line.
void AppendSampleBlock(TListing& listing, std::int32_t k, const TSample& x1, const TSample& x2,
                       const TSample& x3, std::string_view timePrefix,
                       const TDecimalSeparator& separator) {
    AppendSampleLine(listing, "X1.x [ ", k, x1.x, separator);
    AppendSampleLine(listing, "X2.x [ ", k, x2.x, separator);
    AppendSampleLine(listing, "X3.x [ ", k, x3.x, separator);
    AppendSampleLine(listing, timePrefix, k, x1.t, separator);
    listing.Append(" ");  // a line of one blank, not an empty one
}

}  // namespace

void AppendOpeningBlock(TListing& listing, const TSample& x1, const TDecimalSeparator& separator) {
    AppendSampleLine(listing, "X1.x [ ", 0, x1.x, separator);
    AppendSampleLine(listing, "X1.t [ ", 0, x1.t, separator);
    listing.Append(" ");
}

void AppendStepBlock(TListing& listing, std::int32_t k, const TSample& x1, const TSample& x2,
                     const TSample& x3, const TDecimalSeparator& separator) {
    AppendSampleBlock(listing, k, x1, x2, x3, "X.t [ ", separator);
}

void AppendFinalBlock(TListing& listing, std::int32_t k, const TSample& x1, const TSample& x2,
                      const TSample& x3, const TDecimalSeparator& separator) {
    // Two blanks before the bracket: the final block's time line is told apart
    // from the step block's by this one blank.
    AppendSampleBlock(listing, k, x1, x2, x3, "X.t  [ ", separator);
}

void AppendExtremesSummary(TListing& listing, const TExtremes& extremes,
                           const TDecimalSeparator& separator) {
    // "Max(" without a blank, "Min (" with one; the pairs are parted by truly
    // empty lines, unlike the one-blank lines that end the sample blocks.
    AppendValueLine(listing, "Max( X1[i].X )= ", extremes.maxX1, separator);
    AppendValueLine(listing, "Min ( X1[i].X )= ", extremes.minX1, separator);
    listing.Append("");
    AppendValueLine(listing, "Max( X2[i].X )= ", extremes.maxX2, separator);
    AppendValueLine(listing, "Min ( X2[i].X )= ", extremes.minX2, separator);
    listing.Append("");
    AppendValueLine(listing, "Max( X3[i].X )= ", extremes.maxX3, separator);
    AppendValueLine(listing, "Min ( X3[i].X )= ", extremes.minX3, separator);
}
