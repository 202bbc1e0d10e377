// Each text read whole with std::from_chars: no sign, blank or other
// character is passed over.
#include "cli/picture_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

#include "cli/usage_error.h"

namespace {

// A side of 1 or more pixels written in digits alone; none otherwise. Sides
// beyond the 64-bit range read as that range's end, which no size fits.
std::optional<std::int64_t> Side(std::string_view text) {
    // from_chars alone would take a minus sign and stop quietly at the first other character. With
    // digits only, it reads to the end and can fail only by overflow.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t side = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    // On overflow from_chars leaves side at 0, so the case needs its own value; ParsePlotsSize
    // then complains of the range, not of the form.
    if (error == std::errc::result_out_of_range)
        return INT64_MAX;
    return side;
}

// The fixed format reads no exponent: "1e2" stops at the "e", short of the end, and is refused. A
// leading minus is read, a plus is not. from_chars also accepts "inf" and "nan", which isfinite
// turns away.
std::optional<double> Degrees(std::string_view text) {
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

TPlotSize ParsePlotsSize(const std::string& text) {
    // The first "x" splits the text: "1600x1000" gives "1600" and "1000", while "1600x1000x2"
    // leaves "1000x2", which Side refuses.
    const std::size_t x = text.find('x');
    const std::optional<std::int64_t> width =
        x == std::string::npos ? std::nullopt : Side(std::string_view(text).substr(0, x));
    const std::optional<std::int64_t> height =
        x == std::string::npos ? std::nullopt : Side(std::string_view(text).substr(x + 1));
    if (!width || !height) {
        throw EUsage("--plots-size: '" + text +
                     "' is not WIDTHxHEIGHT in pixels, such as 1600x1000");
    }
    if (!PictureSizeFits(*width, *height)) {
        throw EUsage("--plots-size: '" + text + "': each side must be 1 to " +
                     std::to_string(kMaxPictureSide) + " pixels");
    }
    // Narrowing must follow the size check, since until then a side can be as large as INT64_MAX.
    return {static_cast<std::int32_t>(*width), static_cast<std::int32_t>(*height)};
}

TPictureFormat ParsePictureFormat(const std::string& text) {
    // The text is looked up as typed, whereas CheckPictureFileName lowers an extension's case
    // first.
    if (const std::optional<TPictureFormat> format = PictureFormatNamed(text))
        return *format;
    throw EUsage("--format: '" + text + "' is not png, svg or pdf");
}

void CheckPictureFileName(const char* option, const std::string& name,
                          std::initializer_list<TPictureFormat> formats) {
    const std::string extension = std::filesystem::path(name).extension().string();
    if (extension.empty())
        return;
    // extension() keeps the dot, so ".PNG" becomes "PNG" here and "png" below; the message still
    // shows the extension as typed.
    std::string lower = extension.substr(1);
    // tolower is undefined for negative values other than EOF, hence the unsigned char for bytes
    // above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::optional<TPictureFormat> named = PictureFormatNamed(lower);
    // An unknown extension and a known format that this option does not write both go on to the
    // error.
    if (named && std::find(formats.begin(), formats.end(), *named) != formats.end())
        return;
    // "png only", or "png, svg or pdf".
    std::string written;
    for (const TPictureFormat* format = formats.begin(); format != formats.end(); ++format) {
        // For three formats the steps give "png", then ", svg", then " or pdf"; a single format
        // gets no separator.
        if (format != formats.begin())
            written += format + 1 == formats.end() ? " or " : ", ";
        written += PictureExtension(*format);
    }
    if (formats.size() == 1)
        written += " only";
    throw EUsage(std::string(option) + ": '" + name + "' ends in " + extension +
                 ": this picture is written as " + written);
}

TView3dTurn ParseView3dTurn(const std::string& text) {
    // The first comma splits, so "-45.5,10" gives -45.5 and 10. A decimal comma cannot slip
    // through: "30,5,20" leaves "5,20", which Degrees refuses.
    const std::size_t comma = text.find(',');
    const std::optional<double> azimuth = comma == std::string::npos
                                              ? std::nullopt
                                              : Degrees(std::string_view(text).substr(0, comma));
    const std::optional<double> elevation = comma == std::string::npos
                                                ? std::nullopt
                                                : Degrees(std::string_view(text).substr(comma + 1));
    if (!azimuth || !elevation) {
        throw EUsage("--view3d: '" + text +
                     "' is not AZIMUTH,ELEVATION in degrees, such as 30,20 or -45.5,10");
    }
    // The limits themselves are accepted. A NaN would pass both comparisons, so this relies on
    // Degrees returning finite values only.
    if (std::abs(*azimuth) > 360.0 || std::abs(*elevation) > 90.0) {
        throw EUsage("--view3d: '" + text +
                     "': the azimuth must be from -360 to 360 degrees and the elevation from -90 "
                     "to 90");
    }
    TView3dTurn turn;
    turn.azimuth = *azimuth;
    turn.elevation = *elevation;
    return turn;
}
