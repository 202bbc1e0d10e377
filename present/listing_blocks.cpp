// Placeholder until the listing lands: the blocks write nothing yet.
#include "present/listing_blocks.h"

void AppendOpeningBlock(TListing&, const TSample&, const TDecimalSeparator&) {}
void AppendStepBlock(TListing&, std::int32_t, const TSample&, const TSample&, const TSample&,
                     const TDecimalSeparator&) {}
void AppendFinalBlock(TListing&, std::int32_t, const TSample&, const TSample&, const TSample&,
                      const TDecimalSeparator&) {}
void AppendExtremesSummary(TListing&, const TExtremes&, const TDecimalSeparator&) {}
