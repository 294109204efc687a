#pragma once
// Screen backgrounds chosen by the user: any whole BMP file of the common forms, under a size limit,
// decoded as far as a screen can show it.
#include "data/FileIO.h"
#include "data/PanelSizes.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

class QImage;

namespace kx4 {

// Most pixels a background picture may have: 64 megapixels, 256,000,000 bytes at 32 bits a pixel.
constexpr std::uintmax_t kBackgroundMaxPixels = 64'000'000;

// Largest background file read, bytes: no picture of kBackgroundMaxPixels stores more than four
// bytes a pixel, rows padded or run-length coded, with room for its headers and colour table.
constexpr std::uintmax_t kBackgroundMaxFileBytes = kBackgroundMaxPixels * 4 + 64 * 1024;

// The part of a background any display shows: a picture is drawn from its top-left corner and cut
// at the display's edges, so nothing right of the widest or below the tallest display is seen.
constexpr PicSize kBackgroundShownPart = [] {
    PicSize most;
    for (int res = 0; res < kPanelSizeCount; ++res)
        for (const bool portrait : {false, true}) {
            most.width = std::max(most.width, PanelDisplaySize(res, portrait).width);
            most.height = std::max(most.height, PanelDisplaySize(res, portrait).height);
        }
    return most;
}();

// Reads the regular file `file` whole, refusing one larger than kBackgroundMaxFileBytes.
IoResult ReadBackgroundFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes);

// Decodes the bytes of a BMP file, once the whole file has passed its checks, into an RGB32 picture
// of its top-left part of at most kBackgroundShownPart: information headers of 12, 16, 40, 52, 56,
// 64, 108 or 124 bytes; 1, 4 or 8 bits with a colour table (indices beyond it black), 16 or 32 bits
// with the usual masks or masks of up to 8 bits a channel (widened by repeating their high bits),
// 24 bits; uncompressed, or RLE8 and RLE4 with colour 0 where the codes skip; rows either way up.
// Any other form, more than kBackgroundMaxPixels, fewer pixel bytes than the header needs or codes
// that end before the picture are refused with a failure that names `file` and the reason, `out`
// left as it was. `pictureBytes`, where given, gets how many bytes from the start of the file the
// picture takes: headers, colour table and pixels, not what follows them.
IoResult DecodeBackgroundPicture(std::span<const std::uint8_t> bytes, const std::filesystem::path& file, QImage& out,
                                 std::size_t* pictureBytes = nullptr);

// ReadBackgroundFile, then DecodeBackgroundPicture.
IoResult ReadBackgroundPicture(const std::filesystem::path& file, QImage& out);

} // namespace kx4
