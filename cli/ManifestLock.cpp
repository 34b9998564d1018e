#include "ManifestLock.h"

#include "Manifest.h"
#include "Messages.h"
#include "Process.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// A run holds the lock while it reads and writes one small file: a wait this long means a run that
// is stuck (stopped, say), not one that is busy.
constexpr std::chrono::milliseconds kPatience{60'000};

}  // namespace

std::unique_ptr<ManifestLock> ManifestLock::take(const sys::Directory& dir, const std::string& outDir, std::string& error) {
    std::chrono::milliseconds waited{0};
    for (std::chrono::milliseconds pause{1};; pause = std::min(pause * 2, std::chrono::milliseconds{100})) {
        // Made anew, or left by a run that was killed; either may fail while another run holds it,
        // or has just removed it.
        std::string reason;
        std::unique_ptr<sys::LockedFile> file = sys::LockedFile::create(dir, kManifestLockName, reason);
        if (!file) file = sys::LockedFile::take(dir, kManifestLockName);
        if (file) return std::unique_ptr<ManifestLock>(new ManifestLock(dir, std::move(file)));
        // A signal ends the wait: the run then puts back what it changed, as at any other step.
        if (sys::interruption()) {
            error = "interrupted while waiting for another run to write " + outDir + kManifestName;
            return nullptr;
        }
        if (waited >= kPatience) {
            error = "cannot write " + outDir + kManifestName + ": another run has held " + outDir + kManifestLockName +
                    " for a minute";
            return nullptr;
        }
        if (waited.count() == 0) printNote("waiting for another run to write " + outDir + kManifestName);
        std::this_thread::sleep_for(pause);
        waited += pause;
    }
}

ManifestLock::~ManifestLock() { _file->remove(_dir); }
