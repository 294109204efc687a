#pragma once
// The user's work the card benchmarks time, each ending the benchmark when it does not complete.
#include "data/modOrvel.h"
#include "platform/Paths.h"
#include "sdcard/ConversionRun.h"

namespace kx4::bench {

// The SFC image written with `opt`, no row skipped.
void WriteImage(modOrvel& m, const Paths& paths, const CompileOptions& opt, PicBuffers& buf);

} // namespace kx4::bench
