// The options of vitrell-cli. Each edit of the window is one option taking
// its text as typed, so the run parses it as the window would.
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <optional>
#include <string>

#include "cli/chaos_options.h"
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

}  // namespace

TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
    TCliOptions options;
    options.texts = StartTexts();
    CLI::App app{
        "Runs the Lorenz equations as the Vitrell window does, without the window: "
        "the listing on standard output, the plots, the trajectory and a fingerprint "
        "in files, sweeps over one parameter.",
        "vitrell-cli"};
    app.set_version_flag("--version", VersionText());
    TRunTexts& t = options.texts;
    app.add_option("--steps", t.steps, "Number of steps, as typed in the window")
        ->default_str(t.steps);
    app.add_option("--q", t.q, "Coefficient q of dx/dt = q(y - x)")->default_str(t.q);
    app.add_option("--r", t.r, "Coefficient r of dy/dt = rx - y - xz")->default_str(t.r);
    app.add_option("--b", t.b, "Coefficient b of dz/dt = xy - bz")->default_str(t.b);
    app.add_option("--h", t.h, "Integration step")->default_str(t.h);
    app.add_option("--x0", t.x0, "Start value of x")->default_str(t.x0);
    app.add_option("--y0", t.y0, "Start value of y")->default_str(t.y0);
    app.add_option("--z0", t.z0, "Start value of z")->default_str(t.z0);
    app.add_flag("--detailed", options.detailed, "Every step in the listing");
    std::string separator;
    app.add_option("--separator", separator,
                   "Decimal separator: one printable character that is no digit, letter, sign or "
                   "blank (default: the locale's)");
    std::string plots, trajectory, diagram, sweep, shard, out;
    app.add_option("--plots", plots, "Write time.png, xy.png, zy.png into DIR")->type_name("DIR");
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

    // CLI11 reads its vector from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        options.message = app.help();
        return options;
    } catch (const CLI::CallForVersion&) {
        options.message = VersionText() + "\n";
        return options;
    } catch (const CLI::ParseError& e) {
        throw EUsage(e.what());
    }

    const auto given = [&](const char* name) { return app.count(name) > 0; };
    if (given("--separator")) {
        const std::optional<char32_t> code = OneCodePoint(separator);
        if (!code)
            throw EUsage("--separator: '" + Shown(separator) + "' is not one character");
        if (!SeparatesDecimals(*code)) {
            throw EUsage("--separator: '" + Shown(separator) +
                         "' cannot separate decimals: give one printable character that is no "
                         "digit, letter, sign or blank, such as . or ,");
        }
        options.separator = separator;
    }
    // An empty name would put the files in the current folder or in "/".
    const auto path = [&](const char* name, const std::string& text, const char* what) {
        if (text.empty())
            throw EUsage(std::string(name) + ": the " + what + "'s name is empty");
        return text;
    };
    if (given("--plots"))
        options.plotsDir = path("--plots", plots, "folder");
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
