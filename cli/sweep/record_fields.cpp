// The run's fields of a record's header.
#include "cli/sweep/record_fields.h"

std::vector<std::pair<std::string, std::string>> RunFieldsOf(const TCliOptions& options) {
    const TRunTexts& t = options.texts;
    return {
        {"steps", t.steps},
        {"q", t.q},
        {"r", t.r},
        {"b", t.b},
        {"h", t.h},
        {"x0", t.x0},
        {"y0", t.y0},
        {"z0", t.z0},
        // Whether the lines hold fingerprints: a record of the other kind
        // has lines of another shape.
        {"fingerprint", options.fingerprint ? "yes" : "no"},
        {"lyapunov", options.chaos.lyapunov ? "yes" : "no"},
        {"transient",
         options.chaos.transient ? std::to_string(*options.chaos.transient) : "default"},
    };
}
