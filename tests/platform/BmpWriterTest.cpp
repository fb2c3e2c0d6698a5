/*
 * Checks the BMP encoder from the layout arithmetic up to writing the file. BmpLayoutFor works out
 * the row stride, image size, colour count, pixel offset and file size, or refuses the sizes.
 * BmpHeaders and EncodeBmp turn a layout and a BmpImage into bytes. BmpImageProblem gives the
 * reason an image is refused, and WriteBmpFile reports it with EINVAL. File writes must either
 * replace the old file whole or leave it unchanged, with no other file left in the folder.
 */
#include "platform/BmpWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <limits>
#include <system_error>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// Reads a little-endian field of size bytes starting at offset. The loop begins at the last byte,
// so bytes 0x42 0x4D give 0x4D42.
std::uint32_t Field(const std::uint8_t* bytes, int offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[offset + i];
    return value;
}

// Each row is padded to a multiple of 4 bytes, imageSize is stride times height, and offBits is 54
// plus 4 bytes per colour. For 8 bits that is 54 + 256 * 4 = 1078, and the file size is 1078 +
// 60000 = 61078.
TEST(BmpLayout, SizesAndOffsets) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        int bpp;
        // The expected layout is listed in the order shown beside it.
        BmpLayout expected;  // stride, imageSize, colours, offBits, fileSize
    };
    // At 1 bit a single pixel rounds up to a 4-byte row, and two colours give 54 + 8 = 62. At 4
    // bits, 9 pixels make 36 bits, which is 5 bytes padded to 8, and 16 colours give 118. Zero
    // height keeps the stride but makes the image empty.
    const Case cases[] = {
        {"300x200 at 32 bits", 300, 200, 32, {1200, 240000, 0, 54, 240054}},
        {"301x200 at 24 bits pads 903 to 904", 301, 200, 24, {904, 180800, 0, 54, 180854}},
        {"8 bits carry 256 colours", 300, 200, 8, {300, 60000, 256, 1078, 61078}},
        {"zero width at 32 bits", 0, 200, 32, {0, 0, 0, 54, 54}},
        {"zero height at 24 bits", 301, 0, 24, {904, 0, 0, 54, 54}},
        {"zero size at 8 bits keeps its colour table", 0, 0, 8, {0, 0, 256, 1078, 1078}},
        {"1 bit: one pixel fills a 4-byte row", 1, 3, 1, {4, 12, 2, 62, 74}},
        {"4 bits: 36 bits round up to 8 bytes", 9, 2, 4, {8, 16, 16, 118, 134}},
        {"16 bits: 6 bytes round up to 8", 3, 1, 16, {8, 8, 0, 54, 62}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<BmpLayout> layout = BmpLayoutFor(c.width, c.height, c.bpp);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(*layout, c.expected);
    }
}

TEST(BmpLayout, RefusesWhatNoFileCanHold) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Only depths 1, 4, 8, 16, 24 and 32 are accepted by the cases above, and the other depths
    // tried here are refused.
    for (int bpp : {0, 2, 12, 15, 64}) EXPECT_FALSE(BmpLayoutFor(10, 10, bpp)) << bpp;
    EXPECT_FALSE(BmpLayoutFor(-1, 10, 32));
    EXPECT_FALSE(BmpLayoutFor(10, -1, 32));
    // 40000 * 40000 * 4 bytes is 6.4e9, which is more than 2^32.
    EXPECT_FALSE(BmpLayoutFor(40000, 40000, 32));  // 6.4 GB: beyond the 32-bit file size
    // A row of kMax pixels at 4 bytes each cannot be held in 32 bits, even for a single row.
    EXPECT_FALSE(BmpLayoutFor(kMax, 1, 32));       // a row alone overflows 32 bits
    // kMax bits is about 256 MB per row, which fits, and with zero rows the image size is 0.
    EXPECT_TRUE(BmpLayoutFor(kMax, 0, 1));         // 256 MB per row, but no rows
}

// Field offsets follow the 14-byte file header and the 40-byte info header, so the pixels of a
// 32-bit image start at 54.
TEST(BmpHeaders, EveryFieldOfThe32BitExample) {
    const BmpLayout layout = *BmpLayoutFor(300, 200, 32);
    const auto h = BmpHeaders(300, 200, 32, layout);
    const struct {
        const char* field;
        int offset, size;
        std::uint32_t value;
    } fields[] = {
        {"bfType", 0, 2, 0x4D42},      {"bfSize", 2, 4, 240054},
        {"bfReserved1", 6, 2, 0},      {"bfReserved2", 8, 2, 0},
        {"bfOffBits", 10, 4, 54},      {"biSize", 14, 4, 40},
        {"biWidth", 18, 4, 300},       {"biHeight", 22, 4, 200},
        {"biPlanes", 26, 2, 1},        {"biBitCount", 28, 2, 32},
        {"biCompression", 30, 4, 0},   {"biSizeImage", 34, 4, 240000},
        {"biXPelsPerMeter", 38, 4, 0}, {"biYPelsPerMeter", 42, 4, 0},
        {"biClrUsed", 46, 4, 0},       {"biClrImportant", 50, 4, 0},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(Field(h.data(), f.offset, f.size), f.value) << f.field;
    }

    // At 8 bits the colour table moves the pixel offset to 1078 and makes biClrUsed 256.
    const auto h8 = BmpHeaders(300, 200, 8, *BmpLayoutFor(300, 200, 8));
    EXPECT_EQ(Field(h8.data(), 10, 4), 1078u) << "bfOffBits";
    EXPECT_EQ(Field(h8.data(), 46, 4), 256u) << "biClrUsed";
    EXPECT_EQ(Field(h8.data(), 2, 4), 61078u) << "bfSize";
}

// 2 x 2 pixels at 24 bits: rows of 6 bytes padded to 8.
const std::vector<std::uint8_t> kTopRow = {1, 2, 3, 4, 5, 6, 0, 0};
// Each row holds two 3-byte pixels followed by 2 zero bytes of padding, making a stride of 8.
const std::vector<std::uint8_t> kBottomRow = {7, 8, 9, 10, 11, 12, 0, 0};

// The file size is 70 because 54 header bytes plus 2 rows of 8 give 70, and the image size field
// is 16.
const std::vector<std::uint8_t> kTiny24BitFile = {
    'B', 'M', 70, 0,  0,  0,  0, 0, 0, 0, 54, 0, 0, 0,         // file header
    40,  0,   0,  0,  2,  0,  0, 0, 2, 0, 0,  0, 1, 0, 24, 0,  // size, width, height, planes, bpp
    0,   0,   0,  0,  16, 0,  0, 0,                            // BI_RGB, image size
    0,   0,   0,  0,  0,  0,  0, 0, 0, 0, 0,  0, 0, 0, 0,  0,  // resolution, colours used/important
    7,   8,   9,  10, 11, 12, 0, 0,                            // bottom row first
    1,   2,   3,  4,  5,  6,  0, 0,
};

// Top-down input is reversed row by row into the file's bottom-up order, while bottom-up input is
// copied as it is, so both give the same file.
TEST(EncodeBmp, ExactBytesOfATinyImageFromEitherRowOrder) {
    std::vector<std::uint8_t> topDown = kTopRow;
    topDown.insert(topDown.end(), kBottomRow.begin(), kBottomRow.end());
    std::vector<std::uint8_t> bottomUp = kBottomRow;
    bottomUp.insert(bottomUp.end(), kTopRow.begin(), kTopRow.end());

    EXPECT_EQ(EncodeBmp({2, 2, 24, BmpRowOrder::TopDown, topDown, {}}), kTiny24BitFile);
    EXPECT_EQ(EncodeBmp({2, 2, 24, BmpRowOrder::BottomUp, bottomUp, {}}), kTiny24BitFile);
}

TEST(EncodeBmp, ColourTableEntriesAreBgrWithZeroReservedAndPaddedWithBlack) {
    // Each of the 2 rows is 2 bits padded to a 4-byte stride.
    const std::vector<std::uint8_t> rows = {0x80, 0, 0, 0, 0x40, 0, 0, 0};  // bottom-up, 1 bit
    const std::vector<std::uint32_t> colours = {0xFF123456};  // Qt's opaque alpha is dropped
    const std::vector<std::uint8_t> file =
        EncodeBmp({2, 2, 1, BmpRowOrder::BottomUp, rows, colours});
    ASSERT_EQ(file.size(), 54u + 8u + 8u);
    EXPECT_EQ(Field(file.data(), 10, 4), 62u);
    EXPECT_EQ(Field(file.data(), 46, 4), 2u);
    const std::vector<std::uint8_t> tail(file.begin() + 54, file.end());
    // 0xFF123456 becomes 56 34 12 00, which is blue, green, red and a zero reserved byte with the
    // top byte dropped. The table is then filled up to the 2 entries of 1 bit with zeros.
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0x56, 0x34, 0x12, 0, 0, 0, 0, 0,  // colour table
                                               0x80, 0, 0, 0, 0x40, 0, 0, 0}));
}

TEST(EncodeBmp, RefusesFieldsThatDisagree) {
    const std::vector<std::uint8_t> sixBytes(6);  // 2 x 1 at 24 bits needs a padded row of 8
    const std::vector<std::uint8_t> eightBytes(8);
    // Three colours are more than a 1-bit image holds, and too many for a 32-bit image, which has
    // no colour table.
    const std::vector<std::uint32_t> threeColours(3);
    const struct {
        const char* name;
        BmpImage image;
    } cases[] = {
        {"rows not padded to the stride", {2, 1, 24, BmpRowOrder::BottomUp, sixBytes, {}}},
        {"colour table above 8 bits", {2, 1, 32, BmpRowOrder::BottomUp, eightBytes, threeColours}},
        {"more colours than the depth holds",
         {2, 1, 1, BmpRowOrder::BottomUp, std::span(eightBytes).first(4), threeColours}},
        {"unsupported depth", {2, 1, 2, BmpRowOrder::BottomUp, eightBytes, {}}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reason string, the empty encoding and the EINVAL from WriteBmpFile must all agree,
        // and a refused image must leave no file behind.
        EXPECT_FALSE(BmpImageProblem(c.image).empty());
        EXPECT_TRUE(EncodeBmp(c.image).empty());
        const FileResult result = WriteBmpFile(dir / "refused.bmp", c.image);
        EXPECT_EQ(result.error, EINVAL);
        EXPECT_EQ(result.reason, BmpImageProblem(c.image));
        EXPECT_TRUE(dir.Names().empty());
    }
}

TEST(WriteBmpFile, ReplacesAnExistingLongerFileWhole) {
    TempDir dir;
    const auto path = dir / "shoe.bmp";
    WriteBytes(path, std::string(5000, 'x'));
    std::vector<std::uint8_t> pixels = kBottomRow;
    pixels.insert(pixels.end(), kTopRow.begin(), kTopRow.end());

    // The old file is 5000 bytes and the new one 70; any leftover tail or temporary file would
    // fail the two checks that follow.
    const FileResult result = WriteBmpFile(path, {2, 2, 24, BmpRowOrder::BottomUp, pixels, {}});

    ASSERT_TRUE(result.ok()) << result.reason;
    EXPECT_EQ(ReadBytes(path), std::string(kTiny24BitFile.begin(), kTiny24BitFile.end()));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"shoe.bmp"});
}

TEST(WriteBmpFile, UnwritablePathIsReportedWithItsReasonAndLeavesNothing) {
    TempDir dir;
    WriteBytes(dir / "plain-file", "keep");
    std::filesystem::create_directory(dir / "folder.bmp");
    const std::vector<std::uint8_t> pixels(8);
    const BmpImage image{2, 1, 24, BmpRowOrder::BottomUp, pixels, {}};
    const struct {
        const char* name;
        std::filesystem::path path;
        int error;
    } cases[] = {
        {"folder that does not exist", dir / "missing" / "shoe.bmp", ENOENT},
        {"a file where a folder should be", dir / "plain-file" / "shoe.bmp", ENOTDIR},
        {"a folder in the file's place", dir / "folder.bmp", EISDIR},
    };
    // Each failure reports the errno, the path as given and the generic message for that errno.
    // The folder keeps its two entries, and folder.bmp stays empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileResult result = WriteBmpFile(c.path, image);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.path, c.path.string());
        EXPECT_EQ(result.reason, std::generic_category().message(c.error));
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.bmp", "plain-file"}));
        EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.bmp"));
    }
}

// A write that fails part way (here: the file size limit, as a full disk would) must leave the
// picture it was to replace as it was, and no partial file beside it.
TEST(WriteBmpFile, FailedWriteKeepsTheOldFileIntact) {
    TempDir dir;
    const auto path = dir / "shoe.bmp";
    WriteBytes(path, "the old picture");
    // 300 x 200 x 4 bytes is 240000, the exact stride times height, so the image itself is valid.
    const std::vector<std::uint8_t> pixels(240000, 0x7F);
    const BmpImage image{300, 200, 32, BmpRowOrder::TopDown, pixels, {}};

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    // SIGXFSZ is ignored so that going over the limit makes the write fail with EFBIG instead of
    // ending the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult result = WriteBmpFile(path, image);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result.error, EFBIG);
    EXPECT_EQ(result.path, path.string());
    // Neither the failed write nor a partial file beside it may remain: the old bytes are intact
    // and shoe.bmp is the only name in the folder.
    EXPECT_EQ(ReadBytes(path), "the old picture");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"shoe.bmp"});

    ASSERT_TRUE(WriteBmpFile(path, image).ok());  // and with room, the same write succeeds
    // 240054 is the 54 header bytes plus 240000 bytes of pixels.
    EXPECT_EQ(ReadBytes(path).size(), 240054u);
}

}  // namespace
