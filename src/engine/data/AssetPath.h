// The one check of a path below the assets folder, shared by scene data, sprites and sounds.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// `relative` must be relative to `root`, have no ".." segment, name an existing regular file, and
// not leave `root` through a symbolic link (checked with canonical paths). On success `plain` is the
// path in its plain form ("sprites/./a.png" gives "sprites/a.png"); otherwise `problem` says why, naming
// the file as assets/... ("no such file: assets/sprites/a.png", "\"../x\" leaves assets/").
bool checkAssetPath(const std::string& root, std::string_view relative, std::string& plain, std::string& problem);

}  // namespace eng
