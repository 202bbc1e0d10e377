// Each missing folder is made on its own, so that exactly those made are known
// and only they are removed.
#include "cli/files/made_folder.h"

#include <system_error>

#include "cli/usage_error.h"

namespace fs = std::filesystem;

TMadeFolder::TMadeFolder(const std::string& option, const std::string& path) {
    std::vector<fs::path> missing;  // innermost first
    std::error_code error;
    for (fs::path p = path; !p.empty() && !fs::exists(p, error); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    for (auto p = missing.rbegin(); p != missing.rend(); ++p) {
        // False without an error: it is there now, as "a/.." once "a" is made,
        // or "plots/" once "plots" is.
        if (fs::create_directory(*p, error)) {
            made_.push_back(*p);
        } else if (error) {
            // No destructor runs for a constructor that throws.
            RemoveEmpty();
            throw EUsage(option + ": cannot make the folder " + p->string() + ": " +
                         error.message());
        }
    }
}

TMadeFolder::~TMadeFolder() {
    RemoveEmpty();
}

void TMadeFolder::RemoveEmpty() {
    std::error_code error;
    // Stops at the first that stays.
    for (auto p = made_.rbegin(); p != made_.rend() && fs::remove(*p, error); ++p) {
    }
}
