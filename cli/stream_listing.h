// The run's listing on a stream: each line as it is appended, with its line
// break, so the lines written before a failure are out when it is reported.
// A line the stream refuses (a full disk, a closed standard output) ends the
// run at once with EUsage, instead of computing on for nobody.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "present/listing/listing.h"
#include "present/raster/surface.h"

class TStreamListing : public TListing {
public:
    explicit TStreamListing(std::FILE* out) : out_(out) {}
    // A new run's listing starts on an empty stream.
    void Clear() override {}
    void Append(std::string_view line) override;

private:
    std::FILE* out_;
};

// A listing that keeps nothing: sweeps read their results from the samples.
class TNullListing : public TListing {
public:
    void Clear() override {}
    void Append(std::string_view) override {}
};

// A surface of a plot's size that keeps no pixels, for runs whose pictures
// nobody asked for: the run draws as always, so it fails where it would.
class TBlindSurface : public TSurface {
public:
    TBlindSurface(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}
    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    void FillRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void SetPenColor(TColor) override {}
    void MoveTo(std::int32_t, std::int32_t) override {}
    void LineTo(std::int32_t, std::int32_t) override {}
    void SetPixel(std::int32_t, std::int32_t, TColor) override {}
    void TextOut(std::int32_t, std::int32_t, std::string_view) override {}
    void PolylineTo(std::span<const TPoint>, TColor, TPolylineHint) override {}

private:
    std::int32_t width_;
    std::int32_t height_;
};
