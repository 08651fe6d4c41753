#pragma once
// A window-size RGB32 picture made white a large page at a time by threads
// of its own from the moment it is made, so that the first touch of its
// pages (on a virtual machine far dearer than the write, and quicker on
// several threads than on one) goes on while the layers are drawn. Whoever
// wants it before it is done shares out the pages not yet begun rather
// than wait for those threads alone.
#include <QImage>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/thread.h"
#include "util/no_copy.h"

namespace TD::Lithoscan {

class WhitePicture : util::NoCopy {
public:
    // Starts the whitening; a null picture when its pixels cannot be had.
    WhitePicture(int width, int height);
    ~WhitePicture();

    // The picture, every pixel white.
    QImage& wait();

private:
    // Whitens parts not yet taken, until none is left.
    void whiten_parts();

    QImage picture_;
    uchar* bits_ = nullptr;
    std::size_t bytes_ = 0;
    std::size_t parts_ = 0;
    std::atomic<std::size_t> next_{0};
    std::vector<std::unique_ptr<platform::TThread>> threads_; // each waits for its end when destroyed
};

} // namespace TD::Lithoscan
