// The folder --plots names, made with its missing parents when it does not
// exist, and removed again when the run writes nothing into it, so that a run
// that fails leaves the file system as it found it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TMadeFolder {
public:
    // Makes path and every missing folder above it; EUsage "<option>: cannot
    // make the folder <the one that failed>: <the system's reason>".
    TMadeFolder(const std::string& option, const std::string& path);
    // Removes the folders made, the deepest first, while they are empty: a
    // folder that got its files stays, and so does every one above it.
    ~TMadeFolder();
    TMadeFolder(const TMadeFolder&) = delete;
    TMadeFolder& operator=(const TMadeFolder&) = delete;

private:
    void RemoveEmpty();

    std::vector<std::filesystem::path> made_;  // outermost first
};
