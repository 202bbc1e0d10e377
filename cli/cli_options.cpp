// The options of vitrell-cli. Each edit of the window is one option taking
// its text as typed, so the run parses it as the window would.
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "cli/chaos/chaos_options.h"
#include "cli/picture_options.h"
#include "cli/usage_error.h"
#include "run/start_texts.h"
#include "vitrell_version.h"

namespace {

std::string VersionText() {
    return std::string("vitrell-cli ") + kVitrellVersion;
}

// The code point of a text that is exactly one well-formed UTF-8 character:
// no stray or missing continuation byte, no overlong form, no surrogate,
// nothing beyond U+10FFFF.
std::optional<char32_t> OneCodePoint(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || length != text.size())
        return std::nullopt;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (byte & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return code;
}

// Whether a character can stand between a number's digits without being
// read as part of the number or breaking the line it is written in: no
// control, blank or invisible character, no digit, no sign, no letter (the
// exponent's E, and the INF and NAN the listing writes).
bool SeparatesDecimals(char32_t c) {
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD)
        return false;
    if (c < 0x80) {
        const auto ascii = static_cast<char>(c);
        return std::isalnum(static_cast<unsigned char>(ascii)) == 0 && ascii != '+' && ascii != '-';
    }
    // Unicode's blanks, invisible marks and line breaks, and non-characters.
    return c != 0x1680 && !(c >= 0x2000 && c <= 0x200F) && !(c >= 0x2028 && c <= 0x202F) &&
           !(c >= 0x205F && c <= 0x206F) && c != 0x3000 && c != 0xFEFF &&
           !(c >= 0xFDD0 && c <= 0xFDEF) && !(c >= 0xFFF9 && c <= 0xFFFB) && (c & 0xFFFE) != 0xFFFE;
}

// The separator as a message can show it: printable ASCII as it is, any
// other byte as \xNN.
std::string Shown(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        }
    }
    return shown;
}

// An option that sets one of the run's texts.
struct TTextOption {
    const char* name;
    std::string TRunTexts::*text;
    const char* description;
};

// Why text cannot be the decimal separator, or nothing when it can.
std::optional<std::string> SeparatorProblem(const std::string& text) {
    const std::optional<char32_t> code = OneCodePoint(text);
    if (!code)
        return "--separator: '" + Shown(text) + "' is not one character";
    if (!SeparatesDecimals(*code)) {
        return "--separator: '" + Shown(text) +
               "' cannot separate decimals: give one printable character that is no digit, "
               "letter, sign or blank, such as . or ,";
    }
    return std::nullopt;
}

// The arguments as app.parse takes them. CLI11 reads "--NAME=" as "--NAME"
// with the next argument for its text; it is the empty text, as "--NAME ''"
// is. An argument that is an option's text is left as it is.
std::vector<std::string> ArgumentsForCli11(const CLI::App& app,
                                           const std::vector<std::string>& args) {
    std::vector<std::string> split;
    bool isText = false;
    for (const std::string& arg : args) {
        const std::size_t equals = arg.find('=');
        const CLI::Option* option = !isText && arg.starts_with("--")
                                        ? app.get_option_no_throw(arg.substr(0, equals))
                                        : nullptr;
        const bool takesText = option != nullptr && option->get_items_expected_max() > 0;
        if (takesText && equals == arg.size() - 1) {
            split.push_back(arg.substr(0, equals));
            split.emplace_back();
        } else {
            split.push_back(arg);
        }
        isText = takesText && equals == std::string::npos;
    }
    // CLI11 reads its vector from the back.
    return {split.rbegin(), split.rend()};
}

}  // namespace

// The window's start texts, written with the separator the command line reads
// them with instead of the window's ','.
TRunTexts CommandLineStartTexts(std::string_view separator) {
    TRunTexts texts = StartTexts();
    for (std::string* text :
         {&texts.steps, &texts.q, &texts.r, &texts.b, &texts.h, &texts.x0, &texts.y0, &texts.z0}) {
        for (std::size_t at = 0; (at = text->find(',', at)) != std::string::npos;
             at += separator.size()) {
            text->replace(at, 1, separator);
        }
    }
    return texts;
}

TCliOptions ParseCliOptions(const std::vector<std::string>& args,
                            const std::function<std::string()>& localeSeparator) {
    TCliOptions options;
    CLI::App app{
        "Runs the Lorenz equations as the Vitrell window does, without the window: "
        "the listing on standard output, the plots, the trajectory and a fingerprint "
        "in files, sweeps over one parameter.",
        "vitrell-cli"};
    app.footer(
        "A text not given is the window's start text, its decimal separator written as the one "
        "in force (--separator, else the locale's), as shown after =.");
    app.set_version_flag("--version", VersionText());
    const TTextOption textOptions[] = {
        {"--steps", &TRunTexts::steps, "Number of steps, as typed in the window"},
        {"--q", &TRunTexts::q, "Coefficient q of dx/dt = q(y - x)"},
        {"--r", &TRunTexts::r, "Coefficient r of dy/dt = rx - y - xz"},
        {"--b", &TRunTexts::b, "Coefficient b of dz/dt = xy - bz"},
        {"--h", &TRunTexts::h, "Integration step"},
        {"--x0", &TRunTexts::x0, "Start value of x"},
        {"--y0", &TRunTexts::y0, "Start value of y"},
        {"--z0", &TRunTexts::z0, "Start value of z"},
    };
    TRunTexts& t = options.texts;
    std::vector<CLI::Option*> added;
    std::transform(std::begin(textOptions), std::end(textOptions), std::back_inserter(added),
                   [&](const TTextOption& option) {
                       return app.add_option(option.name, t.*option.text, option.description);
                   });
    app.add_flag("--detailed", options.detailed, "Every step in the listing");
    std::string separator;
    app.add_option("--separator", separator,
                   "Decimal separator: one printable character that is no digit, letter, sign or "
                   "blank (default: the locale's)");
    std::string plots, trajectory, diagram, sweep, shard, out, plotsSize, format, view3d;
    app.add_option("--plots", plots, "Write time.png, xy.png, zy.png into DIR, made when missing")
        ->type_name("DIR");
    app.add_option("--plots-size", plotsSize,
                   "With --plots: every picture WIDTHxHEIGHT pixels, 1 to 8000 a side (default: "
                   "the window's sizes, 800x600 for the 3D view)")
        ->type_name("WxH");
    app.add_option("--format", format,
                   "With --plots: png, or svg or pdf as vectors; the files' extension follows")
        ->type_name("png|svg|pdf");
    app.add_option("--view3d", view3d,
                   "With --plots: also xyz.png, the 3D view of x, y, z turned AZ degrees about "
                   "the z axis and seen EL degrees from above")
        ->type_name("AZ,EL");
    app.add_option("--trajectory", trajectory,
                   "Write every sample as CSV step,t,x,y,z to FILE (- for standard output)")
        ->type_name("FILE");
    app.add_flag("--fingerprint", options.fingerprint,
                 "Print the SHA-256 of the samples (t, x, y, z of each step as little-endian "
                 "IEEE-754 doubles)");
    app.add_option("--sweep", sweep, "One run per value of a parameter: NAME=FROM:TO:STEP")
        ->type_name("NAME=FROM:TO:STEP");
    app.add_option("--jobs", options.jobs, "Runs of a sweep at once (default: one per core)")
        ->check(CLI::Range(1, 1024));
    app.add_option("--shard", shard, "Only the K-th of N interleaved slices of the sweep")
        ->type_name("K/N");
    app.add_option("--diagram", diagram,
                   "With --sweep: the maxima of z over the second half of each run, as a PNG; "
                   "with --lyapunov, lambda1 below them")
        ->type_name("FILE.png");
    app.add_option("--out", out,
                   "With --sweep: append each value's line to FILE as soon as it is done, after a "
                   "header naming the sweep; when FILE holds lines of the same sweep, run only "
                   "the values it lacks. Standard output still gets the whole sweep in value "
                   "order")
        ->type_name("FILE");
    const TChaosOptionsReader chaos(app);

    const auto given = [&](const char* name) { return app.count(name) > 0; };

    std::vector<std::string> reversed = ArgumentsForCli11(app, args);
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        const std::string shown =
            given("--separator") && !SeparatorProblem(separator) ? separator : localeSeparator();
        const TRunTexts defaults = CommandLineStartTexts(shown);
        for (std::size_t i = 0; i < added.size(); ++i)
            added[i]->default_str(defaults.*textOptions[i].text);
        options.message = app.help();
        return options;
    } catch (const CLI::CallForVersion&) {
        options.message = VersionText() + "\n";
        return options;
    } catch (const CLI::ParseError& e) {
        throw EUsage(e.what());
    }

    if (given("--separator")) {
        if (const std::optional<std::string> problem = SeparatorProblem(separator))
            throw EUsage(*problem);
    }
    options.separator = given("--separator") ? separator : localeSeparator();
    const TRunTexts defaults = CommandLineStartTexts(options.separator);
    for (std::size_t i = 0; i < added.size(); ++i) {
        if (added[i]->count() == 0)
            t.*textOptions[i].text = defaults.*textOptions[i].text;
    }
    // An empty name would put the files in the current folder or in "/".
    const auto path = [&](const char* name, const std::string& text, const char* what) {
        if (text.empty())
            throw EUsage(std::string(name) + ": the " + what + "'s name is empty");
        return text;
    };
    if (given("--plots"))
        options.plotsDir = path("--plots", plots, "folder");
    for (const char* name : {"--plots-size", "--format", "--view3d"}) {
        if (given(name) && !given("--plots"))
            throw EUsage(std::string(name) + " needs --plots");
    }
    if (given("--plots-size"))
        options.plotsSize = ParsePlotsSize(plotsSize);
    if (given("--format"))
        options.plotsFormat = ParsePictureFormat(format);
    if (given("--view3d"))
        options.view3d = ParseView3dTurn(view3d);
    if (given("--trajectory"))
        options.trajectory = path("--trajectory", trajectory, "file");
    if (given("--diagram"))
        options.diagram = path("--diagram", diagram, "file");
    if (given("--out"))
        options.out = path("--out", out, "file");
    if (given("--sweep"))
        options.sweep = ParseSweepRequest(sweep);
    if (given("--shard"))
        options.shard = ParseShard(shard);
    if (!options.sweep) {
        for (const char* name : {"--jobs", "--shard", "--diagram", "--out"}) {
            if (given(name))
                throw EUsage(std::string(name) + " needs --sweep");
        }
    } else {
        for (const char* name : {"--detailed", "--plots", "--trajectory", "--fingerprint"}) {
            if (given(name)) {
                throw EUsage(std::string(name) +
                             " is for one run; a sweep prints each value's fingerprint");
            }
        }
        // The diagram needs each value's maxima, which the record does not keep.
        if (options.diagram && options.out)
            throw EUsage(
                "--diagram and --out do not go together: a resumed sweep has no maxima "
                "of the values it does not run");
    }
    options.chaos = chaos.Read(options.sweep.has_value());
    return options;
}
