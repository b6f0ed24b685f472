#pragma once
// Where the run keeps the files it writes for itself: the engine log and the
// hand-off file "ProjectToLoad". They live beside the program; an
// installation the user cannot write (under /usr or /opt, or on a read-only
// file system) keeps them in the user's state folder instead. The running
// instance and a later start choose the same way, so the hand-off meets.

#include <filesystem>

namespace zo {

// $XDG_STATE_HOME/zo-configurator/, by default ~/.local/state/zo-configurator/;
// absolute in every case, so the running instance and a later start agree.
std::filesystem::path UserStateFolder();

// The program's folder unless it exists and refuses files to this user; then
// the user's state folder, created when missing. A folder that is missing
// stays the answer: its failure is reported where a file is made in it.
std::filesystem::path RunFilesFolder(const std::filesystem::path& programFolder);

}  // namespace zo
