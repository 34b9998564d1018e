/*
 * Makes, empties and removes run folders, with the lock on a marker file telling a live run's
 * folder from a leftover. Creation and the sweep of leftovers both end in removeRunFolder, the one
 * with no marker, the other with the lock it has just taken.
 */
#include "LeftFolders.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace sys {

RunFolder makeRunFolder(const Directory& home, const std::function<std::string()>& newName, const std::string& markerName) {
    RunFolder folder;
    folder.reason = "every name tried exists";
    for (int attempt = 0; attempt < 16; ++attempt) {
        folder.name = newName();
        std::error_code ec;
        std::unique_ptr<Directory> made = home.makeSubdirectory(folder.name, ec);
        if (!made) {
            // Only a taken name is worth another try; another error ends the loop with its own
            // reason.
            if (ec == std::errc::file_exists) continue;
            folder.reason = ec.message();
            break;
        }
        folder.marker = LockedFile::create(*made, markerName, folder.reason);
        if (folder.marker) {
            folder.dir = std::move(made);
            return folder;
        }
        removeRunFolder(home, folder.name, std::move(made), nullptr, markerName);
    }
    // The name of the last try is still set here, so dir, not name, tells whether a folder was
    // made.
    return folder;
}

void removeRunFolder(const Directory& home, const std::string& name, std::unique_ptr<Directory> dir,
                     std::unique_ptr<LockedFile> marker, const std::string& markerName) {
    dir->removeEntriesExcept(markerName);
    const std::optional<std::vector<std::string>> left = dir->listing();
    // A failed listing counts as something left, so the marker stays.
    if (!left || std::any_of(left->begin(), left->end(), [&](const std::string& n) { return n != markerName; })) return;
    if (marker) marker->remove(*dir);
    home.removeSubdirectory(name, std::move(dir));
}

void removeLeftRunFolders(const Directory& home, const std::function<bool(const std::string&)>& isRunFolder,
                          const std::string& markerName) {
    for (const std::string& name : home.names()) {
        if (!isRunFolder(name)) continue;
        std::unique_ptr<Directory> candidate = home.openOwnSubdirectory(name);
        if (!candidate) continue;
        std::unique_ptr<LockedFile> lock = LockedFile::take(*candidate, markerName);
        // The lock is handed on and held while the folder is emptied, so no other process can take
        // the marker meanwhile.
        if (lock) removeRunFolder(home, name, std::move(candidate), std::move(lock), markerName);
    }
}

}  // namespace sys
