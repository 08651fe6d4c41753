#pragma once
// Names of cached thumbnails. A cache file is named by the MD5 digest (in
// letters a-p) of everything that decides its picture: the layout file's
// path, the cell's name, the file's modification stamp and a key naming
// what is drawn, so a changed input simply leads to another file and the
// cache needs no index. Files live in the folder the draw settings name
// (the project's temporary folder).
#include <cstdint>
#include <string>

#include "project/layer_params.h"

namespace TD::Lithoscan {

// The modification stamp of a file: its last-write time as a local packed
// date and time (date in the high 16 bits, time in the low 16, 2-second
// resolution), or -1 when the file cannot be found or its time cannot be
// packed (before 1980).
std::int32_t file_age(const std::string& path);

// "thumb_all", then "_<colour>_<style>" for each layer of the list.
std::string whole_cell_thumbnail_key(const LayerList& layers);
// "thumb_<depth>_<key>_<entry key>_<colour>_<style>": depth and layer key
// are kept apart, so depth 1 / key 23 and depth 12 / key 3 differ.
std::string layer_thumbnail_key(unsigned depth, unsigned key, const LayerParams& layer);

// The cache file for that text under `folder`: "" when the folder is empty,
// else the folder, one '/' (not doubled) and 32 letters a-p of the digest of
// path + cell + age (signed decimal) + key.
std::string thumbnail_path(const std::string& folder, const std::string& path, const std::string& cell,
                           std::int32_t age, const std::string& key);

} // namespace TD::Lithoscan
