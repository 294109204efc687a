// Backgrounds are any BMP the user has, read under a size limit as far as a screen shows them.
#include "assets/BackgroundPicture.h"
#include "assets/Bmp.h"

#include "FileSupport.h"
#include "TempDir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kx4;
using namespace kx4::test;

namespace {

// Colours every depth holds exactly: each channel 0 or 255, five or six bits widened.
const std::vector<QRgb> kPure = {qRgb(0, 0, 0),   qRgb(255, 255, 255), qRgb(255, 0, 0),   qRgb(0, 255, 0),
                                 qRgb(0, 0, 255), qRgb(255, 255, 0),   qRgb(255, 0, 255), qRgb(0, 255, 255)};

// Gives n colours that differ in red and stay within 0..255 for n up to 256; for example, i = 200
// gives (200, 55, 1400 & 0xFF = 120).
std::vector<QRgb> Shades(int n)
{
    std::vector<QRgb> c;
    for (int i = 0; i < n; ++i)
        c.push_back(qRgb(i, 255 - i, (i * 7) & 0xFF));
    return c;
}

// Where two pictures first differ, empty when they do not.
std::string FirstDifference(const QImage& a, const QImage& b)
{
    // A size mismatch is reported before any pixels are compared.
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(a.pixel(x, y)) +
                       " vs " + std::to_string(b.pixel(x, y));
    // An empty result lets a test compare it to "" and print the first differing pixel when they
    // differ.
    return {};
}

// The picture as the card stores it: five bits of red, six of green, five of blue.
QImage Packed565(const QImage& picture)
{
    // Each channel keeps only its top five or six bits; the values are compared, not displayed.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = out.pixel(x, y);
            out.setPixel(x, y, qRgb(qRed(c) >> 3, qGreen(c) >> 2, qBlue(c) >> 3));
        }
    return out;
}

} // namespace

// Each form is written both as requested and as a plain 24-bit copy. The background reader must
// match the copy as read by the strict reader, cropped to 800 x 800, or else refuse the file with
// the exact header message.
TEST(BackgroundPicture, EveryFormGivesThePixelsOfItsTwentyFourBitCopyOrIsRefused)
{
    TempDir dir;
    struct Form {
        const char* name;
        std::vector<QRgb> colours;
        BmpForm form;
        bool packed = false;   // compared as the card stores both
        // A width of 37 leaves every row length off a four-byte boundary; for example, 37 x 3 =
        // 111 bytes pads to 112.
        QSize size{37, 11};    // rows of every depth end in padding
        bool refused = false;
    };
    // 1000 x 900 goes past the 800 x 800 window in both directions, so the read size must be
    // bounded to 800 x 800.
    const QSize large(1000, 900); // beyond what any screen shows, both ways
    const std::vector<Form> forms = {
        {"1-bit", {qRgb(12, 34, 56), qRgb(200, 150, 100)}, {1}},
        {"4-bit", kPure, {4}},
        {"8-bit", Shades(200), {8}},
        {"8-bit top-down", Shades(100), {8, false, true}},
        {"16-bit 5-5-5", kPure, {16}},
        {"16-bit 5-6-5 masks", kPure, {16, true}},
        {"16-bit 5-6-5 shades", Shades(256), {16, true}, true},
        {"24-bit top-down", Shades(256), {24, false, true}},
        {"32-bit", Shades(256), {32}},
        {"32-bit masks", Shades(256), {32, true, true}},
        {"RLE8", Shades(200), {8, false, false, 40, true}},
        {"RLE4", kPure, {4, false, false, 40, true}},
        {"large 24-bit", Shades(256), {24}, false, large},
        {"large RLE8", Shades(200), {8, false, false, 40, true}, false, large},
        {"large top-down RLE4", kPure, {4, false, true, 40, true}, false, large},
        {"OS2 1.x 1-bit", {qRgb(1, 2, 3), qRgb(4, 5, 6)}, {1, false, false, 12}},
        {"OS2 1.x 8-bit", Shades(200), {8, false, false, 12}},
        {"OS2 1.x 24-bit", Shades(256), {24, false, false, 12}},
        {"OS2 2.x short 4-bit", kPure, {4, false, false, 16}},
        {"OS2 2.x short 24-bit top-down", Shades(256), {24, false, true, 16}},
        {"52-byte 16-bit masks", Shades(256), {16, true, false, 52}, true},
        {"52-byte 8-bit", Shades(200), {8, false, false, 52}},
        {"56-byte 32-bit masks", Shades(256), {32, true, false, 56}},
        {"56-byte RLE4", kPure, {4, false, false, 56, true}},
        {"OS2 2.x 24-bit", Shades(256), {24, false, false, 64}},
        {"OS2 2.x RLE8", Shades(200), {8, false, false, 64, true}},
        // Bit fields mean Huffman coding here.
        {"OS2 2.x 32-bit masks", Shades(256), {32, true, false, 64}, false, {37, 11}, true},
        {"108-byte 32-bit masks", Shades(256), {32, true, true, 108}},
        {"108-byte RLE8", Shades(200), {8, false, false, 108, true}},
        {"124-byte 16-bit masks", kPure, {16, true, false, 124}},
        {"124-byte 4-bit", kPure, {4, false, false, 124}},
    };
    for (const Form& f : forms) {
        const QImage source = ColourPattern(f.size.width(), f.size.height(), f.colours);
        const auto file = dir / (std::string(f.name) + ".bmp");
        const auto copy = dir / (std::string(f.name) + " copy.bmp");
        WriteBytes(file, BmpOf(source, f.form));
        WriteBytes(copy, BmpOfDepth(source, 24));
        // Memory a picture may be given, dirty.
        for (int i = 0; i < 20; ++i)
            QImage(f.size, QImage::Format_RGB32).fill(0xABCDEF);

        QImage read, reference;
        const IoResult r = ReadBackgroundPicture(file, read);
        if (f.refused) {
            EXPECT_EQ(r.message, "Cannot read " + Quoted(file) +
                                     " as a picture: its BMP header is damaged or of an unsupported kind.");
            // A refused form has nothing to compare.
            continue;
        }
        ASSERT_TRUE(r) << f.name << ": " << r.message;
        ASSERT_TRUE(ReadBmpFile(copy, reference)) << "the strict reader takes the 24-bit copy";
        // The reference is cut the same way the background reader bounds its result.
        reference = reference.copy(reference.rect() & QRect(0, 0, 800, 800));
        EXPECT_EQ(read.format(), QImage::Format_RGB32) << f.name;
        ASSERT_EQ(read.size(), f.size.boundedTo({800, 800})) << f.name;
        EXPECT_EQ(f.packed ? FirstDifference(Packed565(read), Packed565(reference)) : FirstDifference(read, reference), "")
            << f.name;
    }
}

TEST(BackgroundPicture, WhatIsNotAReadablePictureIsNamedWithTheReason)
{
    TempDir dir;
    // Each reason is read into a 1 x 1 picture, which must come back non-null after a failure.
    const auto reason = [&](const std::string& name) {
        QImage img(1, 1, QImage::Format_RGB32);
        const IoResult r = ReadBackgroundPicture(dir / name, img);
        EXPECT_FALSE(img.isNull()) << "a failed read leaves the picture alone";
        return r.message;
    };
    const auto blank = [](int w, int h) { return ColourPattern(w, h, {qRgb(1, 2, 3)}); };
    // Writes w and h into the BMP info header's width and height fields, at offsets 18 and 22,
    // while the file keeps only its one real pixel.
    const auto claim = [&](int w, int h) {
        std::vector<std::uint8_t> f = BmpOfDepth(blank(1, 1), 24);
        for (int i = 0; i < 4; ++i) {
            f[18 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (8 * i));
            f[22 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(h) >> (8 * i));
        }
        return f;
    };

    WriteBytes(dir / "text.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    EXPECT_EQ(reason("text.bmp"), "Cannot read " + Quoted(dir / "text.bmp") + " as a picture: it is not a BMP file.");
    auto sevenBits = BmpOfDepth(blank(2, 2), 24);
    // Offset 28 is the bit count; 7 is not a depth any BMP uses.
    sevenBits[28] = 7;
    WriteBytes(dir / "seven.bmp", sevenBits);
    EXPECT_EQ(reason("seven.bmp"), "Cannot read " + Quoted(dir / "seven.bmp") +
                                       " as a picture: its BMP header is damaged or of an unsupported kind.");

    // Claims beyond the memory limit are refused from the header; smaller ones need their bytes.
    const auto holds = [](int fileBytes, int needed) {
        return " as a picture: the file holds " + std::to_string(fileBytes) + " bytes, fewer than the " +
               std::to_string(needed) + " its header needs.";
    };
    WriteBytes(dir / "wide.bmp", claim(4097, 1));
    WriteBytes(dir / "deep.bmp", claim(1, -100000));
    WriteBytes(dir / "limit.bmp", claim(8000, 8000));
    WriteBytes(dir / "over.bmp", claim(8001, 8000));
    WriteBytes(dir / "vast.bmp", claim(100000, 100000));
    // A 24-bit row of 4097 pixels is 12,291 bytes, padded to 12,292. The file holds 58 bytes: a
    // 54-byte header plus one padded 4-byte row.
    EXPECT_EQ(reason("wide.bmp"), "Cannot read " + Quoted(dir / "wide.bmp") + holds(58, 54 + 12292));
    // A negative height means top-down; 100,000 rows of 4 bytes need 400,000.
    EXPECT_EQ(reason("deep.bmp"), "Cannot read " + Quoted(dir / "deep.bmp") + holds(58, 54 + 400000));
    // 8000 x 8000 is exactly 64,000,000 pixels and passes the pixel limit, so the check moves on
    // to the bytes: 24,000 bytes a row times 8,000 rows.
    EXPECT_EQ(reason("limit.bmp"), "Cannot read " + Quoted(dir / "limit.bmp") + holds(58, 54 + 192000000));
    // 8001 x 8000 is 64,008,000 pixels, just past the limit, and is refused from the header alone.
    EXPECT_EQ(reason("over.bmp"), "Cannot read " + Quoted(dir / "over.bmp") +
                                      " as a picture: its header claims 8001 x 8000 pixels, more than 64 megapixels.");
    EXPECT_EQ(reason("vast.bmp"), "Cannot read " + Quoted(dir / "vast.bmp") +
                                      " as a picture: its header claims 100000 x 100000 pixels, more than 64 megapixels.");
    // The last row's padding is pixel data too.
    auto unpadded = BmpOfDepth(blank(3, 2), 24);
    unpadded.pop_back();
    WriteBytes(dir / "unpadded.bmp", unpadded);
    // 3 pixels take 9 bytes a row, padded to 12, so two rows need 54 + 24 = 78 bytes. Removing the
    // final pad byte leaves 77.
    EXPECT_EQ(reason("unpadded.bmp"), "Cannot read " + Quoted(dir / "unpadded.bmp") + holds(77, 78));

    // Ten bits a channel.
    auto tenBits = BmpOfDepth(blank(2, 2), 32, true);
    // The three colour masks follow the 40-byte info header at offset 54, ten bits each.
    for (const auto& [at, mask] : {std::pair{54, 0x3FF00000u}, {58, 0x000FFC00u}, {62, 0x000003FFu}})
        for (int i = 0; i < 4; ++i)
            tenBits[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(mask >> (8 * i));
    WriteBytes(dir / "ten.bmp", tenBits);
    EXPECT_EQ(reason("ten.bmp"), "Cannot read " + Quoted(dir / "ten.bmp") +
                                     " as a picture: its colour masks are wider than 8 bits or broken up.");

    // Run-length coded rows have no length: the codes must reach the picture's end. Pixels that
    // a move skips take colour 0, whatever the memory of the picture held before.
    for (int i = 0; i < 20; ++i)
        QImage(8, 4, QImage::Format_Indexed8).fill(0xAB);
    QImage two = blank(8, 4);
    two.setPixel(1, 0, qRgb(200, 100, 50)); // colour 1; colour 0 is the blank's
    std::vector<std::uint8_t> rle = BmpOfDepth(two, 8);
    // The 32 bytes of uncoded pixel data (4 rows of 8) are removed, so the file ends at its header
    // and palette.
    rle.resize(rle.size() - 4 * 8);
    rle[30] = 1; // RLE8
    // Two right and one up from the bottom row's start; three of colour 1; a row of 0, 1, 0, 1, 0 as
    // they are, padded; the end.
    const std::vector<std::uint8_t> codes = {0, 2, 2, 1, 3, 1, 0, 0, 0, 5, 0, 1, 0, 1, 0, 0, 0, 1};
    rle.insert(rle.end(), codes.begin(), codes.end());
    WriteBytes(dir / "rle.bmp", rle);
    QImage coded;
    ASSERT_TRUE(ReadBackgroundPicture(dir / "rle.bmp", coded));
    std::string rows;
    for (int y = 0; y < 4; ++y, rows += '|')
        for (int x = 0; x < 8; ++x)
            rows += coded.pixel(x, y) == qRgb(1, 2, 3) ? '0' : coded.pixel(x, y) == qRgb(200, 100, 50) ? '1' : '?';
    EXPECT_EQ(rows, "00000000|01010000|00111000|00000000|");
    // Removing the absolute run and the end-of-bitmap code leaves the codes stopping after row 2,
    // so rows 1 and 0 are never reached.
    rle.resize(rle.size() - 10); // the codes of the third row and the end
    WriteBytes(dir / "rle cut.bmp", rle);
    EXPECT_EQ(reason("rle cut.bmp"), "Cannot read " + Quoted(dir / "rle cut.bmp") +
                                         " as a picture: its run-length coded pixels end before the picture does.");

    // Reading a pipe would wait for a writer. Rescued staying false shows the reader refused it
    // without opening it for reading.
    ASSERT_EQ(::mkfifo((dir / "pipe.bmp").c_str(), 0644), 0);
    FifoRescue rescue(dir / "pipe.bmp");
    EXPECT_EQ(reason("pipe.bmp"), Quoted(dir / "pipe.bmp") + " is not a regular file.");
    EXPECT_FALSE(rescue.Rescued());
}
