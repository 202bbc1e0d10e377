// Places in the listing as the window and assistive tools count them: UTF-16
// code units of the UTF-8 lines, a column clamped to a character's start,
// and offsets from the start of the text, counted block by block on demand.
#include "ui/listing/listing_store.h"

#include <algorithm>

std::size_t Utf16Units(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // One unit per character, two for those beyond the basic plane.
        if ((b & 0xC0) != 0x80)
            ++units;
        if (b >= 0xF0)
            ++units;
    }
    return units;
}

std::size_t ByteOfColumn(std::string_view utf8, long long column) {
    long long units = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b & 0xC0) == 0x80)
            continue;
        if (units >= column)
            return i;
        units += b >= 0xF0 ? 2 : 1;
    }
    return utf8.size();
}

TTextPos TListingStore::EndPos() const {
    const std::size_t last = LineCount() - 1;
    return {last, static_cast<long long>(LineUnits(last))};
}

TTextPos TListingStore::ClampPos(TTextPos pos) const {
    pos.line = std::min(pos.line, LineCount() - 1);
    const std::string_view bytes = LineBytes(pos.line);
    long long units = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) == 0x80)
            continue;
        const int width = b >= 0xF0 ? 2 : 1;
        // A column inside a pair moves to the pair's start.
        if (units + width > pos.column)
            break;
        units += width;
    }
    pos.column = std::max(0LL, units);
    return pos;
}

// ---- offsets for assistive tools

void TListingStore::CountUnits() const {
    if (unitsCounted_)
        return;
    const std::vector<TLineBlock>& blocks = lines_.blocks_;
    unitsBefore_.assign(blocks.size() + 1, 0);
    for (std::size_t b = 0; b < blocks.size(); ++b)
        unitsBefore_[b + 1] = unitsBefore_[b] + Utf16Units(blocks[b].bytes) + blocks[b].ends.size();
    unitsCounted_ = true;
}

std::size_t TListingStore::CharacterCount() const {
    CountUnits();
    // Every line but the last ends in a break.
    return unitsBefore_.back() - 1;
}

std::size_t TListingStore::OffsetOf(TTextPos pos) const {
    pos = ClampPos(pos);
    CountUnits();
    const std::size_t b = lines_.BlockOf(pos.line);
    const TLineBlock& block = lines_.blocks_[b];
    const std::size_t local = pos.line - lines_.firstLine_[b];
    const std::size_t start = local == 0 ? 0 : block.ends[local - 1];
    return unitsBefore_[b] + Utf16Units({block.bytes.data(), start}) + local +
           static_cast<std::size_t>(pos.column);
}

TTextPos TListingStore::PosAtOffset(std::size_t offset) const {
    CountUnits();
    offset = std::min(offset, CharacterCount());
    const auto it = std::upper_bound(unitsBefore_.begin(), unitsBefore_.end() - 1, offset);
    const auto b = static_cast<std::size_t>(it - unitsBefore_.begin()) - 1;
    const TLineBlock& block = lines_.blocks_[b];
    const std::size_t first = lines_.firstLine_[b];
    std::size_t left = offset - unitsBefore_[b];
    for (std::size_t i = 0; i < block.ends.size(); ++i) {
        const std::size_t start = i == 0 ? 0 : block.ends[i - 1];
        const std::size_t units = Utf16Units({block.bytes.data() + start, block.ends[i] - start});
        if (left <= units || i + 1 == block.ends.size())
            return ClampPos({first + i, static_cast<long long>(left)});
        left -= units + 1;
    }
    return ClampPos({first, 0});
}
