// The page's entry into the computing layers: one run from the eight texts,
// the detailed flag and the separator, and what it leaves for the page to
// read out of the module's memory (the listing, the three plots as RGBA, the
// failure's text, the samples as CSV and as the bytes the fingerprint hashes).
// The page calls these from its worker, one at a time.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/exceptions.h"
#include "present/listing/about_text.h"
#include "present/listing/failure_text.h"
#include "present/listing/trajectory_csv.h"
#include "present/plots/plot_rows.h"
#include "run/run_calculation.h"
#include "web/label_surface.h"

// Tells the page how far the run has come and the listing's lines written
// since the last word; the worker posts it on.
EM_JS(void, PostRunProgress,
      (double steps, double stepsTotal, double points, double pointsTotal, const char* text,
       int textBytes),
      { self.vitrellProgress(steps, stepsTotal, points, pointsTotal, text, textBytes); });

namespace {

// The most listing the page shows. The browser's strings stop at some 5 *
// 10^8 characters, but the text area is the bound that counts: a detailed
// run that fills 64 MiB (some 5.8 * 10^5 steps) takes 35 s from the click to
// the lines shown in headless Chromium, one of 256 MiB nearly five minutes.
// A longer listing fails the run as the window's does when memory runs out:
// "Out of memory.", with the lines written before it kept and shown. Without
// the bound the module's memory ran out first, at 512 MiB of lines, too many
// for one string, and the page kept none.
constexpr std::size_t kPageListingBytes = std::size_t{1} << 26;

// The lines, each ended by a line break, and how much of them the page has had.
class TTextListing : public TListing {
public:
    void Clear() override {
        text_.clear();
        told_ = 0;
    }
    void Append(std::string_view line) override {
        if (line.size() + 1 > kPageListingBytes - text_.size())
            throw EOutOfMemory();
        text_.append(line);
        text_.push_back('\n');
    }
    const std::string& Text() const { return text_; }
    std::string_view Untold() {
        const std::string_view untold = std::string_view(text_).substr(told_);
        told_ = text_.size();
        return untold;
    }

private:
    std::string text_;
    std::size_t told_ = 0;
};

// A word to the page at most every 50 ms: often enough for a bar that moves,
// rarely enough to cost nothing against the steps.
class TPageProgress : public TRunProgress {
public:
    explicit TPageProgress(TTextListing& listing) : listing_(listing) {}
    void Reached(const TRunReach& reach) override {
        const double now = emscripten_get_now();
        if (now < next_)
            return;
        next_ = now + 50;
        const std::string_view untold = listing_.Untold();
        PostRunProgress(static_cast<double>(reach.steps), static_cast<double>(reach.stepsTotal),
                        static_cast<double>(reach.points), static_cast<double>(reach.pointsTotal),
                        untold.data(), static_cast<int>(untold.size()));
    }

private:
    TTextListing& listing_;
    double next_ = emscripten_get_now() + 50;
};

struct TPageRun {
    TTextListing listing;
    std::string failure;
    std::array<std::vector<std::uint8_t>, kPlotCount> rgba;
    // The samples of the last run that succeeded; empty otherwise.
    std::vector<TSample> X1, X2, X3;
    std::string exported;  // the last CSV or fingerprint bytes asked for
};

TPageRun& Page() {
    static TPageRun page;
    return page;
}

// TColor keeps red in the low byte: in memory R, G, B and a 0 that becomes
// the opaque alpha.
std::vector<std::uint8_t> Rgba(const TRasterSurface& surface) {
    std::vector<std::uint8_t> rgba(surface.Pixels().size() * 4);
    std::memcpy(rgba.data(), surface.Pixels().data(), rgba.size());
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0xFF;
    return rgba;
}

}  // namespace

extern "C" {

// texts: the eight texts in the order of TRunTexts, each its byte count as
// four little-endian bytes and then its bytes, so that a text carries any
// byte, a NUL too, whole. Returns 1 when the run failed; VitrellFailure then
// has its text.
EMSCRIPTEN_KEEPALIVE int VitrellRun(const char* texts, int detailed, const char* separator) {
    TPageRun& page = Page();
    page.failure.clear();
    page.exported.clear();
    page.X1 = page.X2 = page.X3 = {};
    std::array<std::string, 8> text;
    for (std::string& t : text) {
        std::uint32_t bytes = 0;
        std::memcpy(&bytes, texts, sizeof bytes);  // WebAssembly is little-endian
        texts += sizeof bytes;
        t.assign(texts, bytes);
        texts += bytes;
    }
    const TRunTexts runTexts{text[0], text[1], text[2], text[3],
                             text[4], text[5], text[6], text[7]};
    std::array<std::unique_ptr<TLabelSurface>, kPlotCount> surfaces;
    const bool isDetailed = detailed != 0;
    const TFixedSeparator fixed(separator);
    TPageProgress progress(page.listing);
    TRunSupport support;
    support.progress = &progress;
    support.detailedSettled = true;
    support.samples = [&page](const TRunResult& result) {
        // A copy that does not fit leaves the run as it is, without its
        // trajectory and fingerprint.
        const auto n = static_cast<std::size_t>(result.lastStep) + 1;
        try {
            page.X1.assign(result.X1, result.X1 + n);
            page.X2.assign(result.X2, result.X2 + n);
            page.X3.assign(result.X3, result.X3 + n);
        } catch (const std::bad_alloc&) {
            page.X1 = page.X2 = page.X3 = {};
        }
    };
    int failed = 0;
    // Everything that allocates stands inside: no failure may leave the
    // module, which would end it.
    try {
        std::array<TSurface*, kPlotCount> plots{};
        for (std::size_t i = 0; i < surfaces.size(); ++i) {
            surfaces[i] =
                std::make_unique<TLabelSurface>(kPlotRows[i].size.width, kPlotRows[i].size.height);
            plots[i] = surfaces[i].get();
        }
        RunCalculation(
            runTexts, [isDetailed] { return isDetailed; }, fixed, page.listing, plots, support);
    } catch (...) {
        page.failure = FailureText(CurrentFailureMessage());
        page.X1 = page.X2 = page.X3 = {};
        failed = 1;
    }
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        try {
            page.rgba[i] = surfaces[i] ? Rgba(*surfaces[i]) : std::vector<std::uint8_t>{};
        } catch (const std::bad_alloc&) {
            page.rgba[i].clear();
        }
    }
    return failed;
}

// Leaves nothing of the runs so far: the worker's warm-up run is forgotten.
EMSCRIPTEN_KEEPALIVE void VitrellForget() {
    TPageRun& page = Page();
    page.listing.Clear();
    page.failure.clear();
    page.exported.clear();
    page.X1 = page.X2 = page.X3 = {};
}

EMSCRIPTEN_KEEPALIVE void VitrellAbout() {
    WriteAboutText(Page().listing);
}

EMSCRIPTEN_KEEPALIVE const char* VitrellListing() {
    return Page().listing.Text().data();
}
EMSCRIPTEN_KEEPALIVE int VitrellListingBytes() {
    return static_cast<int>(Page().listing.Text().size());
}
EMSCRIPTEN_KEEPALIVE const char* VitrellFailure() {
    return Page().failure.c_str();
}
// The failure's size: it quotes a text as typed, a NUL in it too.
EMSCRIPTEN_KEEPALIVE int VitrellFailureBytes() {
    return static_cast<int>(Page().failure.size());
}

EMSCRIPTEN_KEEPALIVE int VitrellPlotCount() {
    return kPlotCount;
}
EMSCRIPTEN_KEEPALIVE int VitrellPlotWidth(int plot) {
    return kPlotRows[static_cast<std::size_t>(plot)].size.width;
}
EMSCRIPTEN_KEEPALIVE int VitrellPlotHeight(int plot) {
    return kPlotRows[static_cast<std::size_t>(plot)].size.height;
}
EMSCRIPTEN_KEEPALIVE int VitrellPlotX(int plot) {
    return kPlotRows[static_cast<std::size_t>(plot)].windowX;
}
EMSCRIPTEN_KEEPALIVE int VitrellPlotY(int plot) {
    return kPlotRows[static_cast<std::size_t>(plot)].windowY;
}
// 0: the control's name, 1: what a screen reader reads, 2: its description,
// 3: the name "save as PNG" offers.
EMSCRIPTEN_KEEPALIVE const char* VitrellPlotText(int plot, int field) {
    const TPlotRow& row = kPlotRows[static_cast<std::size_t>(plot)];
    const char* const texts[] = {row.control, row.accessibleName, row.accessibleDescription,
                                 row.saveFile};
    return texts[field];
}
// The plot's pixels, or null when they could not be had.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* VitrellPlotRgba(int plot) {
    const std::vector<std::uint8_t>& rgba = Page().rgba[static_cast<std::size_t>(plot)];
    return rgba.empty() ? nullptr : rgba.data();
}

// The trajectory of the last run that succeeded as the command line's CSV;
// returns its size in bytes, -1 without samples or memory. Read with
// VitrellExported.
EMSCRIPTEN_KEEPALIVE int VitrellCsv() {
    TPageRun& page = Page();
    page.exported.clear();
    if (page.X1.empty())
        return -1;
    char* buffer = nullptr;
    std::size_t bytes = 0;
    std::FILE* out = open_memstream(&buffer, &bytes);
    if (out == nullptr)
        return -1;
    const bool written = WriteTrajectoryCsv(out, page.X1.data(), page.X2.data(), page.X3.data(),
                                            static_cast<std::int32_t>(page.X1.size() - 1));
    std::fclose(out);
    int result = -1;
    if (written) {
        try {
            page.exported.assign(buffer, bytes);
            result = static_cast<int>(bytes);
        } catch (...) {
            page.exported.clear();
        }
    }
    std::free(buffer);
    return result;
}

// The bytes the fingerprint hashes: t, x, y, z of each sample as
// little-endian binary64, as the command line feeds its SHA-256.
EMSCRIPTEN_KEEPALIVE int VitrellFingerprintBytes() {
    TPageRun& page = Page();
    page.exported.clear();
    if (page.X1.empty())
        return -1;
    try {
        page.exported.resize(page.X1.size() * 32);
    } catch (...) {
        return -1;
    }
    char* out = page.exported.data();
    for (std::size_t k = 0; k < page.X1.size(); ++k) {
        // WebAssembly is little-endian: the copy is the byte order hashed.
        for (const double v : {page.X1[k].t, page.X1[k].x, page.X2[k].x, page.X3[k].x}) {
            std::memcpy(out, &v, 8);
            out += 8;
        }
    }
    return static_cast<int>(page.exported.size());
}

EMSCRIPTEN_KEEPALIVE const char* VitrellExported() {
    return Page().exported.data();
}

}  // extern "C"
