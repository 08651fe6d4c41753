/*
 * Keeps registered pictures in a mutex-guarded map by id, and falls back to the compiled-in
 * pattern pictures for ids that were never registered.
 */
#include "platform/gui/bitmap_resource.h"

#include <map>
#include <mutex>

#include "platform/gui/pattern_pictures.h"

namespace TD::platform {

namespace {

std::mutex table_mutex;

std::map<int, QImage>& table()
{
    static std::map<int, QImage> images;
    return images;
}

} // namespace

void register_bitmap_resource(int id, const QImage& image)
{
    // Converted before locking, so the lock covers only the map update.
    QImage stored = image.convertToFormat(QImage::Format_RGB32);
    std::lock_guard<std::mutex> lock(table_mutex);
    table()[id] = std::move(stored);
}

QImage find_bitmap_resource(int id)
{
    {
        std::lock_guard<std::mutex> lock(table_mutex);
        const auto found = table().find(id);
        if (found != table().end())
            return found->second;
    }
    // The fill-style pictures are compiled in.
    return pattern_picture(id - first_pattern_resource);
}

} // namespace TD::platform
