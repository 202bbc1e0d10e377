// The formats and sizes a picture may be written in, for the window's export
// and vitrell-cli alike: PNG (the raster), SVG and PDF (vectors).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

enum class TPictureFormat { kPng, kSvg, kPdf };

// The largest side a picture may have, in pixels: a PNG of 8000 x 8000 is a
// raster of 256 MB.
inline constexpr std::int32_t kMaxPictureSide = 8000;

// "png", "svg", "pdf": the file's extension and the format's name.
constexpr const char* PictureExtension(TPictureFormat format) {
    switch (format) {
        case TPictureFormat::kSvg:
            return "svg";
        case TPictureFormat::kPdf:
            return "pdf";
        case TPictureFormat::kPng:
            break;
    }
    return "png";
}

// The format of that name, in lower case; none for any other text.
constexpr std::optional<TPictureFormat> PictureFormatNamed(std::string_view name) {
    constexpr TPictureFormat kFormats[] = {TPictureFormat::kPng, TPictureFormat::kSvg,
                                           TPictureFormat::kPdf};
    const auto* found =
        std::find_if(std::begin(kFormats), std::end(kFormats),
                     [name](TPictureFormat f) { return name == PictureExtension(f); });
    if (found == std::end(kFormats))
        return std::nullopt;
    return *found;
}

// Whether a picture may be width x height: 1 to kMaxPictureSide each.
constexpr bool PictureSizeFits(std::int64_t width, std::int64_t height) {
    return width >= 1 && width <= kMaxPictureSide && height >= 1 && height <= kMaxPictureSide;
}
