#pragma once

// The manifest: a file that every run leaves in the output directory, listing each file that the
// runs of each model wrote there and that the model still may call stale, with a hash of the bytes
// written, so that --prune removes only files that are still exactly what a run of the same model
// wrote, and never a file that the tool did not write, nor one of another model's that shares the
// directory.
//
//   # wrapgen manifest 2: for each model file, its path from this folder, then its files: XXH3-64 of the bytes written, table, file name
//   model ../models/shop.json
//   5bd1e9954d5f1c3a Item ItemWrapper.h
//
// The models sorted by their path, each one's files by name. The table and the name are those that
// the generator can make (a C++ identifier; the identifier with ".h", ".cpp" or ".cs"), so that no
// name in it can lead out of the directory, whatever the file says. Lines before the first model
// line are of no model known: they come from the first form of the manifest, which did not say
// (its header "# wrapgen manifest 1: ...", then such lines alone), and each is taken over by the
// first run that makes files of its table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The manifest's name in the output directory. No generated file can have it: theirs start with a
// letter or "_".
inline const std::string kManifestName = ".wrapgen-manifest";

// A manifest larger than this is not one that a run wrote (hundreds of tables take some kilobytes).
constexpr std::size_t kLargestManifest = 16u << 20;

struct ManifestEntry {
    std::uint64_t hash = 0;  // contentHash of the bytes written
    std::string model;       // modelKey of the model whose run wrote it; empty: not known
    std::string table;
    std::string name;  // in the output directory
};

// The hash of a file's bytes that a manifest holds: XXH3-64, a fast non-cryptographic hash, which
// tells a file that a user changed from the one a run wrote.
std::uint64_t contentHash(std::string_view bytes);

// What a manifest calls a model: the model file's path from the output directory (both made
// absolute and normal by their text, as a build tool's full paths are), with "/" between its
// names, so that a folder checked in with its models means the same wherever it is checked out;
// an absolute path when no relative one leads there (another drive). "-" is the model read from
// standard input.
std::string modelKey(const std::string& modelPath, bool fromStandardInput, const std::string& outDir);

// The manifest's text, each model's entries sorted by name, so that the same files give the same
// bytes whatever the order of the tables and runs that wrote them.
std::string manifestText(std::vector<ManifestEntry> entries);

// The entries of a manifest's text (CR LF line ends too, as a checkout may give them); none, with
// the reason (which names the line), when it is not a manifest that a run wrote: another header, a
// line of another form, a name twice, or a name that no run makes.
std::optional<std::vector<ManifestEntry>> parseManifest(std::string_view text, std::string& reason);

// A file name with its ASCII letters lower-cased: two names that fold alike name one file on Windows
// (and macOS).
std::string foldedFileName(std::string_view name);
