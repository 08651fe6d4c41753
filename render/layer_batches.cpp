/*
 * Draws several layer sets of one cell view side by side, each through draw_layers_unreported into
 * its own slot of pictures and failures, so no two threads write the same element. Empty sets are
 * skipped. With fewer than two sets due, or at_once below two, they are drawn one after another on
 * the calling thread. Failures become graphic-driver error texts only after every batch has been
 * drawn.
 */
#include "render/layer_batches.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "render/draw_reports.h"
#include "render/picture_pool.h"
#include "util/thread_pool.h"

namespace TD::Lithoscan {

unsigned concurrent_batches(unsigned processors, std::size_t batch_bytes)
{
    // Room is how many batch pictures fit in the pool's bytes; for example, 8 processors with room
    // 3 give min(4, 3) = 3 batches, and a room of zero still gives 1.
    const std::size_t room = batch_bytes == 0 ? SIZE_MAX : layer_picture_pool_bytes / batch_bytes;
    return static_cast<unsigned>(std::max<std::size_t>(std::min<std::size_t>(processors / 2, room), 1));
}

Drawn<std::vector<LayerPictures>> draw_layer_batches(const CellView& cell, const CanvasTransform& view,
                                                     const Rect& window, const std::vector<LayerSet>& batches,
                                                     unsigned depth, FillMode fill_mode, bool auto_mode,
                                                     unsigned at_once)
{
    const std::size_t n = batches.size();
    Drawn<std::vector<LayerPictures>> drawn;
    std::vector<LayerPictures>& pictures = drawn.pictures;
    pictures.resize(n);
    std::vector<std::exception_ptr> failures(n);
    auto draw = [&](std::size_t i) {
        pictures[i] = draw_layers_unreported(cell, view, window, batches[i], depth, fill_mode, auto_mode, failures[i]);
    };
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < n; ++i)
        if (!batches[i].empty())
            due.push_back(i);
    if (due.size() < 2 || at_once < 2) {
        for (std::size_t i : due)
            draw(i);
    } else {
        // The one lookup that may add to the settings (a cell without
        // settings gets them), here on the GUI thread: the batch threads
        // only read them. A failure is each batch's to report.
        try {
            cell_params_of(cell);
        } catch (...) {
        }
        std::vector<std::size_t> here; // batches no thread could be made for
        {
            // Batches whose task could not be added (a system_error) are drawn on this thread
            // after the pool's block has ended.
            util::ThreadPool pool(at_once);
            for (std::size_t i : due) {
                try {
                    pool.add([&draw, i] { draw(i); });
                } catch (const std::system_error&) {
                    here.push_back(i);
                }
            }
            pool.run();
        }
        for (std::size_t i : here)
            draw(i);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            drawn.failures.push_back(graphic_driver_error_text(failure));
    return drawn;
}

} // namespace TD::Lithoscan
