// Runs CliMain as the program would and gives back what it wrote on its two
// streams, and a scratch folder that goes away with the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/cli_main.h"
#include "cli/files/atomic_file.h"
#include "cli/picture_writer.h"
#include "present/raster/blind_surface.h"
#include "tests/support/run_fixtures.h"

namespace vitrell_test {

struct TCliOutcome {
    int status;
    std::string out;
    std::string err;
};

inline std::string ReadStream(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

// Pictures without Qt: each file holds one line naming the surface's size,
// and a file whose name ends with refused fails as on a full disk.
class TTextPictures : public TPictureWriter {
public:
    explicit TTextPictures(std::string refused = {}) : refused_(std::move(refused)) {}
    std::unique_ptr<TSurface> MakeSurface(std::int32_t width, std::int32_t height) override {
        return std::make_unique<TBlindSurface>(width, height);
    }
    void WritePng(const TSurface& surface, TAtomicFile& file) override {
        if (!refused_.empty() && file.Path().ends_with(refused_))
            throw WriteFailure(file.Path(), ENOSPC);
        std::fprintf(file.Stream(), "picture %dx%d\n", surface.Width(), surface.Height());
    }
    // Draws on a blind surface and names the format too.
    void WritePicture(TPictureFormat format, std::int32_t width, std::int32_t height,
                      const std::function<void(TSurface&)>& draw, TAtomicFile& file) override {
        TBlindSurface surface(width, height);
        draw(surface);
        if (!refused_.empty() && file.Path().ends_with(refused_))
            throw WriteFailure(file.Path(), ENOSPC);
        std::fprintf(file.Stream(), "picture %dx%d %s\n", width, height, PictureExtension(format));
    }

private:
    std::string refused_;
};

// The locale says "," unless a test passes --separator. Without pictures,
// --plots and --diagram are refused as in a build without Qt.
inline TCliPlatform TestPlatform(TPictureWriter* pictures = nullptr) {
    TCliPlatform platform;
    platform.localeSeparator = [] { return std::string(","); };
    platform.cores = 2;
    if (pictures != nullptr)
        platform.pictures = [pictures]() -> TPictureWriter& { return *pictures; };
    return platform;
}

inline TCliOutcome RunCli(const std::vector<std::string>& args,
                          TPictureWriter* pictures = nullptr) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = CliMain(args, TestPlatform(pictures), out, err);
    return {status, ReadStream(out), ReadStream(err)};
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TScratchDir {
public:
    TScratchDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Parameterised tests have "/" in their names.
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // The process's number keeps apart the same test run by two builds
        // on one machine at once (two checkouts' ctest).
        path_ = std::filesystem::temp_directory_path() /
                ("vitrell_cli_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TScratchDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }
    // What the folder holds, by name.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

}  // namespace vitrell_test
