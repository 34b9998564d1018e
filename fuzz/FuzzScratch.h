#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

// One scratch directory per fuzzing process, emptied after each input so it does not grow.
inline const std::filesystem::path& fuzzScratchDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() / ("wrapgen-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void emptyFuzzScratchDir() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fuzzScratchDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}
