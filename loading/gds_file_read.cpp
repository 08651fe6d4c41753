// Reader dispatch: the one place that knows both readers. It sits above
// them so that the model and each reader link neither the other reader nor
// anything of the windows.
#include "gds_ascii/file_kind.h"
#include "gds_ascii/library.h"
#include "gds_binary/library_rule.h"
#include "model/gds_file.h"
#include "util/file64.h"

namespace TD::Lithoscan {

void GdsFile::read()
{
    util::File64 file(file_name, true);
    {
        PublishedReader published(*this, &file);
        // Every file that is not a stream file goes to the ASCII reader,
        // which reports a failure in the file's log.
        const util::Match<util::File64::iterator> result =
            is_binary_gds(file_name) ? LibraryRule(this).parse(file.begin(), file.end())
                                     : GdsAsc::LibraryRule(this).parse(file.begin(), file.end());
        read_ok = result.matched;
    }
    remove_unsound_placements();
    compute_flat_layers();
}

} // namespace TD::Lithoscan
