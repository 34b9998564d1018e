#pragma once

#include "Files.h"
#include "LockedFile.h"

#include <memory>
#include <string>

// The lock file's name in the output directory, beside the manifest: no generated file can have it.
inline const std::string kManifestLockName = ".wrapgen-manifest-lock";

// While it lives, no other run writes the manifest of its directory. A run holds it from the moment
// it reads the other models' entries for its new manifest until that manifest is in place, so that
// the runs of two models that share a folder (two commands of one parallel build) each keep the
// other's entries. The lock is the system's, so a run that is killed lets it go; its file goes with
// the lock, and one that a killed run left is taken over.
class ManifestLock {
public:
    // Waits while another run holds the lock of dir, saying so once (outDir names the folder), for
    // about a minute at the most, and not after a signal has come. Null, with the reason in error,
    // when it could not be taken.
    static std::unique_ptr<ManifestLock> take(const sys::Directory& dir, const std::string& outDir, std::string& error);
    ~ManifestLock();
    ManifestLock(const ManifestLock&) = delete;
    ManifestLock& operator=(const ManifestLock&) = delete;

private:
    ManifestLock(const sys::Directory& dir, std::unique_ptr<sys::LockedFile> file) : _dir(dir), _file(std::move(file)) {}

    const sys::Directory& _dir;  // outlives the lock
    std::unique_ptr<sys::LockedFile> _file;
};
