/*
 * Writes the SFC image for a card benchmark and ends the benchmark on a failed or incomplete
 * write.
 */
#include "bench/support/CardWork.h"

#include "bench/support/PairedBench.h"
#include "sdcard/SfcImage.h"

namespace kx4::bench {

void WriteImage(modOrvel& m, const Paths& paths, const CompileOptions& opt, PicBuffers& buf)
{
    const CompileResult r = WriteSfcImage(m, paths, opt, buf);
    Check(r.write);
    // An incomplete write reports the message of its first skipped row.
    if (!r.Complete())
        Die("the write skipped " + (r.skipped.empty() ? std::string("nothing") : r.skipped.front().message));
}

} // namespace kx4::bench
