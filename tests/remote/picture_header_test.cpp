// Pictures in every format the game decodes: the size is read from the
// header, so a few bytes claiming a huge picture are refused before the
// decoder allocates its pixels, and a real small picture still decodes.
#include "engine/render/picture_header.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/net/background_job.h"
#include "engine/net/picture_download.h"

namespace zestrun::remote_test {
namespace {

using engine::PictureFormat;
using ::testing::HasSubstr;

// Builds small files byte by byte, so that a header can claim any size without the pixels to back
// it, and hands them to the header reader and the decoder. The Le and Be helpers write numbers low
// or high byte first, as each format asks, and the builders above the tests join them into
// headers. Real pictures come from SDL or from builders that add the pixel data. The tests then
// cover the three outcomes: refused for size, decoded, and refused as unreadable.
std::string Le16(unsigned v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
// The low half goes first: 16000 is 0x3E80 and becomes 80 3E 00 00.
std::string Le32(unsigned v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
std::string Be16(unsigned v) { return {char(v >> 8 & 0xFF), char(v & 0xFF)}; }
// The high half goes first: 16000 becomes 00 00 3E 80.
std::string Be32(unsigned v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }

std::string Bmp(unsigned w, unsigned h) {  // the 54-byte header alone
    // The sizes count three bytes per pixel and leave out the padding of rows to four bytes. At
    // 16000 wide a row is 48000 bytes and needs none, and the total of 768000000 still fits in 32
    // bits.
    return "BM" + Le32(54 + w * h * 3) + Le32(0) + Le32(54) + Le32(40) + Le32(w) + Le32(h) + Le16(1) + Le16(24) +
           Le32(0) + Le32(w * h * 3) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
}
// The comment line makes the reader skip one between the format's mark and the size.
std::string Pnm(unsigned w, unsigned h) {
    return "P6\n# made by hand\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
}
std::string Gif(unsigned w, unsigned h) {
    // The size is written twice, for the screen and for the first image. Strings with zero bytes
    // are given their length, as they would otherwise end at the first zero. The image data is the
    // same for every size, and only the 1 x 1 picture is decoded from it.
    return "GIF89a" + Le16(w) + Le16(h) + std::string("\x00\x00\x00", 3) + "\x2C" + Le32(0) + Le16(w) + Le16(h) +
           std::string("\x00\x02\x02\x44\x01\x00\x3B", 7);
}
std::string Jpeg(unsigned w, unsigned h) {
    // The height comes before the width here. The length 17 counts its own two bytes, the one
    // after it, four for the size and the last ten.
    return std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) + "\xFF\xC0" +
           Be16(17) + "\x08" + Be16(h) + Be16(w) + std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
}
std::string Png(unsigned w, unsigned h) {
    // The length 13 covers the two sides and the five bytes after them; the text ends before the
    // chunk's checksum.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5);
}
std::string WebpX(unsigned w, unsigned h) {
    // WebP stores each side less one in three bytes, so 16000 is written as 15999, 7F 3E 00. A
    // side of 0 would wrap round.
    const std::string chunk = "VP8X" + Le32(10) + Le32(0) + Le32(w - 1).substr(0, 3) + Le32(h - 1).substr(0, 3);
    // The size counts "WEBP" and the 18 bytes of the chunk, 22 in all.
    return "RIFF" + Le32(4 + chunk.size()) + "WEBP" + chunk;
}
std::string Qoi(unsigned w, unsigned h) { return "qoif" + Be32(w) + Be32(h) + std::string("\x03\x00", 2); }

// A real w x h QOI: one QOI_OP_RGB per pixel, then the end marker.
std::string QoiPicture(unsigned w, unsigned h) {
    std::string bytes = Qoi(w, h);
    for (unsigned i = 0; i < w * h; ++i) bytes += std::string("\xFE\xC8\x1E\x5A", 4);
    return bytes + std::string(7, '\0') + "\x01";
}
// Three bytes for each pixel, as the header's maximum of 255 asks, so 5 x 3 needs 45.
std::string PnmPicture(unsigned w, unsigned h) { return Pnm(w, h) + std::string(w * h * 3, '\x40'); }

// Saved through SDL itself into memory, as another program would write them.
std::string Saved(const char* format, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 30, 90, 255));
    // SDL cannot enlarge this memory, so a picture has to fit in 64 KiB when saved.
    std::string bytes(1 << 16, '\0');
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const std::string f = format;
    // The 0 keeps the stream open after saving, because its position is still needed below.
    if (f == "png") IMG_SavePNG_RW(surface, out, 0);
    if (f == "jpg") IMG_SaveJPG_RW(surface, out, 0, 90);
    if (f == "bmp") SDL_SaveBMP_RW(surface, out, 0);
    // The position after writing is the file's length, and the unused rest is cut off. It must be
    // read before the stream is closed.
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return bytes;
}

TEST(PictureHeader, AHugeClaimIsRefusedBeforeDecodingInEveryFormat) {
    const struct {
        const char* what;
        std::string bytes;
        PictureFormat format;
    } cases[] = {
        {"BMP", Bmp(16000, 16000), PictureFormat::Bmp}, {"PNM", Pnm(16000, 16000), PictureFormat::Pnm},
        {"GIF", Gif(16000, 16000), PictureFormat::Gif}, {"JPEG", Jpeg(16000, 16000), PictureFormat::Jpeg},
        {"PNG", Png(16000, 16000), PictureFormat::Png}, {"WebP", WebpX(16000, 16000), PictureFormat::Webp},
        {"QOI", Qoi(16000, 16000), PictureFormat::Qoi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PictureHeader header;
        std::string error;
        // The header must be readable first, so that the refusal below comes from the size and not
        // from bytes the reader does not know.
        ASSERT_TRUE(engine::ReadPictureHeader(c.bytes, header, error)) << error;
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.width, 16000);
        EXPECT_EQ(header.height, 16000);
        engine::DecodedPicture picture;
        EXPECT_FALSE(engine::DecodePicture(c.bytes, 4096, picture, error));
        // The text is checked because these files lack their pixels and could fail for that alone.
        // Decoded, each would take 16000 x 16000 x 4 bytes, about a gigabyte.
        EXPECT_THAT(error, HasSubstr("the picture is 16000x16000; pictures are at most 4096x4096"));
        EXPECT_TRUE(picture.rgba.empty());
    }
}

// A GIF whose first image is larger than its screen is as large as that image.
TEST(PictureHeader, AGifIsAsLargeAsItsFirstImage) {
    std::string bytes = Gif(16000, 16000);
    // Bytes 6 to 9 hold the screen's size; the image's own 16000 x 16000 further on stays as it
    // was.
    bytes.replace(6, 4, Le16(2) + Le16(2));  // a 2 x 2 screen
    engine::PictureHeader header;
    std::string error;
    ASSERT_TRUE(engine::ReadPictureHeader(bytes, header, error)) << error;
    EXPECT_EQ(header.width, 16000);
}

TEST(PictureHeader, RealSmallPicturesDecodeAtTheirSize) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"PNG", Saved("png", 5, 3)}, {"JPEG", Saved("jpg", 5, 3)}, {"BMP", Saved("bmp", 5, 3)},
        {"PNM", PnmPicture(5, 3)},   {"QOI", QoiPicture(5, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::DecodedPicture picture;
        std::string error;
        // Only the size is compared and not the colours, which JPEG does not keep exactly.
        ASSERT_TRUE(engine::DecodePicture(c.bytes, 4096, picture, error)) << error;
        EXPECT_EQ(picture.width, 5);
        EXPECT_EQ(picture.height, 3);
        EXPECT_EQ(picture.rgba.size(), 5u * 3u * 4u);
    }
    engine::DecodedPicture gif;
    std::string error;
    ASSERT_TRUE(engine::DecodePicture(Gif(1, 1), 4096, gif, error)) << error;
    EXPECT_EQ(gif.width, 1);
}

TEST(PictureHeader, CutShortOrUnknownBytesAreNoPicture) {
    // "Cut short" also stands for a known format whose size cannot be found, not just for missing
    // bytes. The BMP ends after 20 bytes, in the middle of its width, which starts at byte 18. A
    // JPEG segment's length includes its own two bytes, so zero is impossible.
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"a BMP cut in its header", Bmp(10, 10).substr(0, 20), "cut short"},
        {"a PNM without a height", "P6 12", "cut short"},
        {"a PNM side of ten digits", "P6 1234567890 1 255\n", "cut short"},
        {"a JPEG whose scan comes before any frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), "cut short"},
        {"a JPEG with a zero-length segment", std::string("\xFF\xD8\xFF\xE0\x00\x00\xFF\xC0", 8), "cut short"},
        {"a GIF with a stray block", "GIF89a" + Le16(1) + Le16(1) + std::string("\x00\x00\x00\x7F", 4), "cut short"},
        {"a TIFF", std::string("II*\x00", 4) + std::string(40, '\0'), "not PNG, JPEG, GIF, BMP, PNM, WebP or QOI"},
        {"an SVG", "<svg width='99999' height='99999'/>", "not PNG, JPEG"},
        {"a web page", "<html>news</html>", "not PNG, JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::DecodedPicture picture;
        std::string error;
        EXPECT_FALSE(engine::DecodePicture(c.bytes, 4096, picture, error));
        // A part of the message is enough, so some rows give only the start of the list of
        // formats.
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

// Within the side cap, but more work than any real picture: refused before a decoder runs. (The JPEG of
// 148,000 scans held the download's worker, and so restart and exit, for minutes; the QOI of 26 bytes cost
// 233 MB.)
TEST(PictureHeader, APictureWhoseDecodeWouldCostTooMuchIsRefused) {
    std::string scans;
    for (int i = 0; i < 17; ++i) scans += std::string("\xFF\xDA\x00\x02", 4);
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"a 4096x4096 JPEG of 17 scans", Jpeg(4096, 4096) + scans, "in 17 scans; pictures are at most"},
        {"a 26-byte QOI that claims 4096x4096",
         Qoi(4096, 4096) + std::string("\xFE\xC8\x1E\x5A", 4) + std::string(7, '\0') + "\x01",
         "the picture claims 4096x4096 in 26 bytes, more than they can hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::DecodedPicture picture;
        std::string error;
        EXPECT_FALSE(engine::DecodePicture(c.bytes, 4096, picture, error));
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_TRUE(picture.rgba.empty());
    }
}

// A worker that cannot look at the cancel flag (a decoder deep in one frame) does not hold its owner: the
// job lets it go after a second and the worker finishes on its own state.
TEST(BackgroundJobTest, StoppingNeverWaitsLongForAWorkerThatDoesNotStop) {
    std::atomic<bool> finished{false};
    const auto start = std::chrono::steady_clock::now();
    {
        engine::BackgroundJob<int> job;
        job.Start([&finished](const std::atomic<bool>&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            finished = true;
            return 1;
        });
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(2)) << "the owner waited for the worker";
    EXPECT_FALSE(finished);
    while (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(20));  // it ends on its own
}

}  // namespace
}  // namespace zestrun::remote_test
