// The listing's text store under sequences of appends, typing, deletions,
// undo and redo, checked after every step against plain lines of UTF-16
// text. Undo and redo put an edit's record back as the window's undo does.
//
// Input: a sequence of operations, each one byte of kind followed by its
// arguments (missing bytes read as 0):
//   0 append  [length] [letters...]     a line from the alphabet below
//   1 type    [line] [column] [length] [letters...]   insert at a place
//   2 delete  [line] [column] [line] [column]         remove between places
//   3 undo    4 redo    5 clear
// Letters index kAlphabet; line and column bytes are taken modulo the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/listing/listing_store.h"

namespace {

// ASCII, two- and three-byte characters, one beyond the basic plane, a line
// break and a blank.
const char16_t* const kAlphabet[] = {u"a", u"b", u" ", u"\n", u"ж", u"€", u"\U0001F600", u"\n"};

std::string Utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class TInput {
public:
    TInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return pos_ >= size_; }
    std::uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::u16string Letters(bool breaks) {
        std::u16string text;
        for (int n = Next() % 8; n > 0; --n) {
            const char16_t* letter = kAlphabet[Next() % std::size(kAlphabet)];
            if (breaks || *letter != u'\n')
                text += letter;
        }
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The plain text: one UTF-16 string per line, at least one line.
struct TModel {
    std::vector<std::u16string> lines{u""};

    // A place from two bytes, clamped as the store clamps it: never inside a
    // surrogate pair.
    TTextPos Place(std::uint8_t line, std::uint8_t column) const {
        const std::size_t l = line % lines.size();
        const std::u16string& text = lines[l];
        std::size_t c = column % (text.size() + 1);
        if (c > 0 && c < text.size() && text[c] >= 0xDC00 && text[c] < 0xE000)
            --c;
        return {l, static_cast<long long>(c)};
    }

    std::u16string Text() const {
        std::u16string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i ? u"\n" : u"") + lines[i];
        return text;
    }

    std::size_t Offset(TTextPos pos) const {
        std::size_t offset = 0;
        for (std::size_t i = 0; i < pos.line; ++i)
            offset += lines[i].size() + 1;
        return offset + static_cast<std::size_t>(pos.column);
    }

    // Replaces [from, to) by text; returns the place after it.
    TTextPos Replace(TTextPos from, TTextPos to, const std::u16string& text) {
        std::u16string all = Text();
        const std::size_t a = Offset(from);
        all.replace(a, Offset(to) - a, text);
        lines.clear();
        std::size_t start = 0;
        for (std::size_t brk; (brk = all.find(u'\n', start)) != std::u16string::npos;
             start = brk + 1)
            lines.push_back(all.substr(start, brk - start));
        lines.push_back(all.substr(start));
        const std::size_t lastBreak = text.rfind(u'\n');
        if (lastBreak == std::u16string::npos)
            return {from.line, from.column + static_cast<long long>(text.size())};
        std::size_t breaks = 0;
        for (const char16_t c : text)
            breaks += c == u'\n';
        return {from.line + breaks, static_cast<long long>(text.size() - lastBreak - 1)};
    }
};

// An edit as undo keeps it: at from, the text now up to `end` replaced what
// `other` holds; undoing swaps them.
struct TRecord {
    TTextPos from;
    TTextPos end;
    TLineBlocks other;
    std::u16string otherText;
};

void Check(bool ok) {
    if (!ok)
        std::abort();
}

void Swap(TListingStore& store, TModel& model, TRecord& record) {
    const std::u16string now = [&] {
        const std::u16string all = model.Text();
        const std::size_t a = model.Offset(record.from);
        return all.substr(a, model.Offset(record.end) - a);
    }();
    TReplaced done = store.Replace(record.from, record.end, std::move(record.other));
    const TTextPos end = model.Replace(record.from, record.end, record.otherText);
    Check(done.end == end);
    Check(done.removed.Utf8() == Utf8(now));
    record = {record.from, end, std::move(done.removed), now};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in(data, size);
    // Blocks of at most 16 bytes or 3 lines: a few lines span many blocks.
    const TBlockLimits limits{16, 3};
    TListingStore store(limits);
    TModel model;
    std::vector<TRecord> undo;
    std::vector<TRecord> redo;
    while (!in.Done()) {
        const int kind = in.Next() % 6;
        switch (kind) {
            case 0: {
                const std::u16string line = in.Letters(false);
                store.AppendLine(Utf8(line));
                if (model.lines.back().empty())
                    model.lines.back() = line;
                else
                    model.lines.push_back(line);
                model.lines.emplace_back();
                break;
            }
            case 1:
            case 2: {
                const bool typing = kind == 1;
                TTextPos from = model.Place(in.Next(), in.Next());
                TTextPos to = from;
                std::u16string text;
                if (typing || in.Done())
                    text = in.Letters(true);
                else
                    to = model.Place(in.Next(), in.Next());
                if (to < from)
                    std::swap(from, to);
                Check(store.ClampPos(from) == from && store.ClampPos(to) == to);
                TRecord record{from, to, TLineBlocks::FromUtf8(Utf8(text), limits), text};
                Swap(store, model, record);
                undo.push_back(std::move(record));
                redo.clear();
                break;
            }
            case 3:
                if (!undo.empty()) {
                    Swap(store, model, undo.back());
                    redo.push_back(std::move(undo.back()));
                    undo.pop_back();
                }
                break;
            case 4:
                if (!redo.empty()) {
                    Swap(store, model, redo.back());
                    undo.push_back(std::move(redo.back()));
                    redo.pop_back();
                }
                break;
            default:
                store.Clear();
                model = TModel{};
                undo.clear();
                redo.clear();
                break;
        }
        Check(store.LineCount() == model.lines.size());
        Check(store.Lines().Utf8() == Utf8(model.Text()));
        Check(store.CharacterCount() == model.Text().size());
        Check(store.EndPos() ==
              TTextPos{model.lines.size() - 1, static_cast<long long>(model.lines.back().size())});
    }
    return 0;
}
