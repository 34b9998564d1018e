#pragma once

#include "Files.h"
#include "LockedFile.h"

#include <functional>
#include <memory>
#include <string>

namespace sys {

// A run's private folder inside a folder that other runs share holds a marker file, made first and
// locked for the run's whole life: a folder whose marker nobody holds was left by a run that was
// killed, and is removed by the next one.

// A new run folder in home, with its marker made and locked before anything else comes into it.
// newName gives each try's name; a name that is taken is tried no more, and so is one whose folder
// another run's cleanup took before its marker was locked. Null dir, with the reason, when no folder
// could be made in 16 tries.
struct RunFolder {
    std::string name;
    std::unique_ptr<Directory> dir;
    std::unique_ptr<LockedFile> marker;
    std::string reason;  // why no folder was made
};
RunFolder makeRunFolder(const Directory& home, const std::function<std::string()>& newName, const std::string& markerName);

// Removes the run folder that dir holds open, by the name it has in home: every entry but the marker
// first, so that a run stopped meanwhile leaves a folder that the next run still knows for a
// leftover; then, once a listing shows nothing else left, the marker, through its lock (none: it is
// gone already); then the folder, if nothing else has come into it. A folder that still holds
// something, or that cannot be listed, keeps its marker for a later run to remove it. Everything
// goes through the handles, so that nothing outside the folder that was checked is touched,
// whatever is renamed or swapped meanwhile.
void removeRunFolder(const Directory& home, const std::string& name, std::unique_ptr<Directory> dir,
                     std::unique_ptr<LockedFile> marker, const std::string& markerName);

// Removes the folders in home that isRunFolder takes for run folders by their names and whose marker
// no process holds. A folder of another name, or without the marker, stays; so does one whose run
// is still running, in whatever PID namespace or container, and one of another user's (who may write
// into a shared folder, and could otherwise have it emptied whatever it holds).
void removeLeftRunFolders(const Directory& home, const std::function<bool(const std::string&)>& isRunFolder,
                          const std::string& markerName);

}  // namespace sys
