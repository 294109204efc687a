#include "assets/BackgroundPicture.h"

#include "assets/LittleEndian.h"

#include <QImage>

#include <array>
#include <bit>
#include <optional>
#include <string>

namespace kx4 {
namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitFields = 3;

// What the headers of a BMP file say of its pixels, and where each part of it lies. The checks and
// the decoding below both work from this one reading.
struct Layout {
    std::uint32_t infoSize = 0;
    std::uint64_t width = 0;  // 0 for a side that is not positive
    std::uint64_t height = 0; // rows, without the sign of the top-down order
    bool topDown = false;
    int planes = 0;
    int bits = 0;
    std::uint32_t compression = kBiRgb;
    std::uint64_t colours = 0;   // colour-table entries, for 8 bits a pixel or fewer
    std::uint64_t tableAt = 0;   // the byte the colour table starts at
    std::uint64_t entryBytes = 4;
    std::array<std::uint32_t, 3> masks{}; // red, green, blue of 16- and 32-bit pixels
    std::uint64_t start = 0;              // the byte the first row starts at
};

// Nothing when the information header is of a size not taken, or the file ends inside its fields
// or masks, or its colour table claims more than 256 entries.
std::optional<Layout> ReadLayout(std::span<const std::uint8_t> b)
{
    if (b.size() < 18)
        return std::nullopt;
    Layout p;
    p.infoSize = U32(b, 14);
    std::uint64_t fieldsEnd = 14 + std::uint64_t{p.infoSize};
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint64_t tableSize = 0;
    switch (p.infoSize) {
    case 12: // OS/2 1.x: sides of 16 bits, colours of three bytes
        if (b.size() < fieldsEnd)
            return std::nullopt;
        width = static_cast<std::int16_t>(U16(b, 18));
        height = static_cast<std::int16_t>(U16(b, 20));
        p.planes = U16(b, 22);
        p.bits = U16(b, 24);
        p.entryBytes = 3;
        break;
    case 16: // OS/2 2.x ending after the depth: never compressed
    case 40:
    case 52:
    case 56:
    case 64: // OS/2 2.x whole
    case 108:
    case 124:
        if (b.size() < fieldsEnd)
            return std::nullopt;
        width = static_cast<std::int32_t>(U32(b, 18));
        height = static_cast<std::int32_t>(U32(b, 22));
        p.planes = U16(b, 26);
        p.bits = U16(b, 28);
        if (p.infoSize >= 40) {
            p.compression = U32(b, 30);
            tableSize = U32(b, 46);
        }
        break;
    default:
        return std::nullopt;
    }
    if (tableSize > 256)
        return std::nullopt;
    p.width = static_cast<std::uint64_t>(std::max<std::int64_t>(width, 0));
    p.topDown = height < 0;
    p.height = static_cast<std::uint64_t>(height < 0 ? -height : height);

    if (p.compression == kBiBitFields && p.infoSize >= 40) {
        // Right after a 40-byte header, inside the larger ones: at byte 54 either way.
        if (p.infoSize == 40)
            fieldsEnd += 12;
        if (b.size() < fieldsEnd)
            return std::nullopt;
        p.masks = {U32(b, 54), U32(b, 58), U32(b, 62)};
    } else if (p.bits == 16) {
        p.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (p.bits == 32) {
        p.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    p.tableAt = fieldsEnd;
    if (p.bits >= 1 && p.bits <= 8)
        p.colours = tableSize ? tableSize : std::uint64_t{1} << p.bits;
    // Pixels never start inside the headers or the colour table, whatever the data offset says.
    p.start = std::max<std::uint64_t>(U32(b, 10), p.tableAt + p.colours * p.entryBytes);
    return p;
}

// The forms decoded here; any other is refused.
bool Supported(const Layout& p)
{
    if (p.width == 0 || p.height == 0 || p.planes != 1)
        return false;
    switch (p.compression) {
    case kBiRgb:
        return p.bits == 1 || p.bits == 4 || p.bits == 8 || p.bits == 16 || p.bits == 24 || p.bits == 32;
    case kBiRle8:
        return p.bits == 8;
    case kBiRle4:
        return p.bits == 4;
    case kBiBitFields: // in a 64-byte OS/2 header this code means Huffman coding
        return (p.bits == 16 || p.bits == 32) && p.infoSize >= 40 && p.infoSize != 64;
    default:
        return false;
    }
}

// A contiguous run of 0 to 8 bits.
bool NarrowMask(std::uint32_t mask)
{
    if (mask == 0)
        return true;
    const std::uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0 && std::popcount(run) <= 8;
}

// The colour of a 16- or 32-bit pixel through its masks, each channel of n bits widened to eight
// by repeating its high bits, so that its largest value gives 255.
class Channels {
public:
    explicit Channels(const std::array<std::uint32_t, 3>& masks) : masks_(masks)
    {
        for (std::size_t c = 0; c < 3; ++c) {
            const int n = std::popcount(masks[c]);
            shifts_[c] = masks[c] ? std::countr_zero(masks[c]) : 0;
            for (int v = 0; n > 0 && v < (1 << n); ++v) {
                int out = 0;
                for (int shift = 8 - n; shift > -n; shift -= n)
                    out |= shift >= 0 ? v << shift : v >> -shift;
                widened_[c][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(out);
            }
        }
    }
    QRgb operator()(std::uint32_t pixel) const
    {
        const auto channel = [&](std::size_t c) { return widened_[c][(pixel & masks_[c]) >> shifts_[c]]; };
        return qRgb(channel(0), channel(1), channel(2));
    }

private:
    std::array<std::uint32_t, 3> masks_;
    std::array<int, 3> shifts_{};
    std::array<std::array<std::uint8_t, 256>, 3> widened_{};
};

// Bytes the rows of an uncompressed picture take from its start, each padded to four bytes.
std::uint64_t Stride(const Layout& p) { return (p.width * static_cast<std::uint64_t>(p.bits) + 31) / 32 * 4; }

// The rows of an uncompressed picture that `picture` holds, every pixel of it.
void DecodeRows(std::span<const std::uint8_t> b, const Layout& p, const std::array<QRgb, 256>& table, QImage& picture)
{
    const Channels channels(p.masks);
    const std::uint64_t stride = Stride(p);
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint64_t row = p.topDown ? static_cast<std::uint64_t>(y) : p.height - 1 - static_cast<std::uint64_t>(y);
        const std::uint8_t* src = b.data() + p.start + row * stride;
        auto* dst = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const auto ux = static_cast<std::size_t>(x);
            switch (p.bits) {
            case 24:
                dst[x] = qRgb(src[3 * ux + 2], src[3 * ux + 1], src[3 * ux]);
                break;
            case 16:
                dst[x] = channels(static_cast<std::uint32_t>(src[2 * ux] | src[2 * ux + 1] << 8));
                break;
            case 32:
                dst[x] = channels(U32(std::span(src + 4 * ux, 4), 0));
                break;
            default: { // 1, 4 or 8 bits, the leftmost pixel in the high bits
                const std::size_t bit = ux * static_cast<std::size_t>(p.bits);
                const unsigned index = (src[bit / 8] >> (8 - p.bits - static_cast<int>(bit % 8))) & ((1u << p.bits) - 1);
                dst[x] = table[index];
            }
            }
        }
    }
}

// Decodes run-length codes into `picture`, which holds colour 0 where they skip; true when they
// reach their end mark, or cover every row, before the file ends, with `end` the byte after them.
bool DecodeRunLength(std::span<const std::uint8_t> b, const Layout& p, const std::array<QRgb, 256>& table, QImage& picture,
                     std::uint64_t& end)
{
    const bool four = p.compression == kBiRle4;
    const auto shownWidth = static_cast<std::uint64_t>(picture.width());
    const auto shownHeight = static_cast<std::uint64_t>(picture.height());
    std::uint64_t at = p.start;
    std::uint64_t x = 0;
    std::uint64_t y = 0; // rows in file order
    // `count` pixels from column x of row y, the i-th of colour index(i); those beyond the shown
    // part are passed over.
    const auto put = [&](unsigned count, const auto& index) {
        const std::uint64_t shownY = p.topDown ? y : p.height - 1 - y;
        if (y >= p.height || shownY >= shownHeight)
            return;
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(static_cast<int>(shownY)));
        for (unsigned i = 0; i < count && x + i < shownWidth; ++i)
            row[x + i] = table[index(i)];
    };
    while (at + 2 <= b.size()) {
        const std::uint8_t count = b[at];
        const std::uint8_t code = b[at + 1];
        at += 2;
        if (count > 0) { // a run of one colour, or of two alternating in RLE4
            put(count, [&](unsigned i) { return four ? (i % 2 ? code & 15u : code >> 4u) : code; });
            x += count;
        } else if (code == 0) { // end of a row
            x = 0;
            ++y;
        } else if (code == 1) { // end of the picture
            end = at;
            return true;
        } else if (code == 2) { // a move right and up
            if (at + 2 > b.size())
                return false;
            x += b[at];
            y += b[at + 1];
            at += 2;
        } else { // `code` pixels as they are, padded to two bytes
            const std::uint64_t bytes = four ? (code + 1u) / 2 : code;
            if (at + bytes > b.size())
                return false;
            const std::uint8_t* src = b.data() + at;
            put(code, [&](unsigned i) { return four ? (i % 2 ? src[i / 2] & 15u : src[i / 2] >> 4u) : unsigned{src[i]}; });
            at += bytes + bytes % 2;
            x += code;
        }
        if (y >= p.height || (y + 1 == p.height && x >= p.width)) {
            end = at;
            return true;
        }
    }
    return false;
}

} // namespace

IoResult ReadBackgroundFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes)
{
    return ReadWholeFile(file, bytes, kBackgroundMaxFileBytes);
}

IoResult DecodeBackgroundPicture(std::span<const std::uint8_t> bytes, const std::filesystem::path& file, QImage& out,
                                 std::size_t* pictureBytes)
{
    const auto fail = [&](const std::string& why) {
        return IoResult::Fail("Cannot read " + Quoted(file) + " as a picture: " + why + ".");
    };
    const IoResult damaged = fail("its BMP header is damaged or of an unsupported kind");
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return fail("it is not a BMP file");
    const std::optional<Layout> p = ReadLayout(bytes);
    if (!p)
        return damaged;
    if (p->width * p->height > kBackgroundMaxPixels)
        return fail("its header claims " + std::to_string(p->width) + " x " + std::to_string(p->height) +
                    " pixels, more than " + std::to_string(kBackgroundMaxPixels / 1'000'000) + " megapixels");
    if (!Supported(*p))
        return damaged;
    if (!std::all_of(p->masks.begin(), p->masks.end(), NarrowMask))
        return fail("its colour masks are wider than 8 bits or broken up");
    const bool runLength = p->compression == kBiRle8 || p->compression == kBiRle4;
    // Coded rows have no length of their own: the codes must reach the end of the picture.
    const IoResult codesEnd = fail("its run-length coded pixels end before the picture does");
    if (runLength && bytes.size() < p->start)
        return codesEnd;
    std::uint64_t end = p->start + Stride(*p) * p->height; // of the pixels; run-length codes find theirs
    if (!runLength && bytes.size() < end)
        return fail("the file holds " + std::to_string(bytes.size()) + " bytes, fewer than the " +
                    std::to_string(end) + " its header needs");

    // The colour table lies before the pixels. Colour 0 is what run-length codes leave where they
    // skip; indices beyond the table are black.
    std::array<QRgb, 256> table;
    table.fill(qRgb(0, 0, 0));
    for (std::uint64_t i = 0; i < p->colours; ++i) {
        const std::uint64_t at = p->tableAt + i * p->entryBytes;
        table[i] = qRgb(bytes[at + 2], bytes[at + 1], bytes[at]);
    }
    QImage picture(static_cast<int>(std::min<std::uint64_t>(p->width, kBackgroundShownPart.width)),
                   static_cast<int>(std::min<std::uint64_t>(p->height, kBackgroundShownPart.height)), QImage::Format_RGB32);
    if (picture.isNull())
        return fail("there is not enough memory for its pixels");
    picture.fill(table[0]);
    if (!runLength)
        DecodeRows(bytes, *p, table, picture);
    else if (!DecodeRunLength(bytes, *p, table, picture, end))
        return codesEnd;
    out = std::move(picture);
    if (pictureBytes)
        *pictureBytes = static_cast<std::size_t>(end);
    return IoResult::Ok();
}

IoResult ReadBackgroundPicture(const std::filesystem::path& file, QImage& out)
{
    std::vector<std::uint8_t> bytes;
    if (IoResult r = ReadBackgroundFile(file, bytes); !r)
        return r;
    return DecodeBackgroundPicture(bytes, file, out);
}

} // namespace kx4
