/*
 * Reads a picture's format and size from its first bytes without decoding any pixels. The leading
 * signature picks one parser, which reads the sides at fixed offsets or walks the blocks before
 * them, and the caller gets a result only if that parser succeeds. Parsers reach the data through
 * a bounds-checking view: they ask whether a range exists, then read it.
 */
#include "engine/render/picture_header.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Bounds-checked reads over the bytes: every read past the end answers false.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : b_(bytes) {}

    std::size_t size() const { return b_.size(); }
    // Compares by subtraction because at + n could wrap; the first test keeps the subtraction
    // itself from wrapping.
    bool Has(std::size_t at, std::size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    bool Starts(std::size_t at, std::string_view text) const {
        return Has(at, text.size()) && b_.substr(at, text.size()) == text;
    }
    // The number readers, from here to At, do not check the range: call Has first. The cast stops
    // a byte such as 0xFF from turning negative where char is signed.
    std::uint32_t U8(std::size_t at) const { return static_cast<unsigned char>(b_[at]); }
    std::uint32_t Le16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
    std::uint32_t Le24(std::size_t at) const { return Le16(at) | U8(at + 2) << 16; }
    std::uint32_t Le32(std::size_t at) const { return Le16(at) | Le16(at + 2) << 16; }
    std::uint32_t Be16(std::size_t at) const { return U8(at) << 8 | U8(at + 1); }
    std::uint32_t Be32(std::size_t at) const { return Be16(at) << 16 | Be16(at + 2); }
    char At(std::size_t at) const { return b_[at]; }

private:
    std::string_view b_;
};

constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";

bool Png(const Bytes& b, PictureHeader& out) {
    // The signature takes 8 bytes and the chunk length 4, so the type sits at 12 and the
    // big-endian sides at 16 and 20.
    if (!b.Has(0, 24) || !b.Starts(12, "IHDR")) return false;
    out.width = b.Be32(16);
    out.height = b.Be32(20);
    return true;
}

// Walks the markers to the first frame header (SOFn), which holds the size.
bool Jpeg(const Bytes& b, PictureHeader& out) {
    // Starts after the two-byte start-of-image marker.
    std::size_t at = 2;
    while (b.Has(at, 4)) {
        if (b.U8(at) != 0xFF) return false;
        const std::uint32_t marker = b.U8(at + 1);
        if (marker == 0xFF) {  // fill byte
            // Moves one byte only, since the second 0xFF may itself begin the marker.
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // the end, or the scan, before any frame
        const std::uint32_t length = b.Be16(at + 2);
        // C4, C8 and CC lie in the frame range but are not frame headers, so their bytes must not
        // be taken for a size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (!b.Has(at, 9)) return false;
            // After the marker, the length and one precision byte, the height comes before the
            // width.
            out.height = b.Be16(at + 5);
            out.width = b.Be16(at + 7);
            return true;
        }
        // The length counts its own two bytes but not the marker: a segment of length 16 moves the
        // walk on by 18.
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

// The decoder reads the first image, whose own size may exceed the screen's.
bool Gif(const Bytes& b, PictureHeader& out) {
    if (!b.Has(0, 13)) return false;
    std::size_t at = 13;
    // The low three bits give the table's size: 7 means 3 << 8 = 768 bytes, which is 256 colours
    // of three bytes.
    if (b.U8(10) & 0x80) at += 3u << ((b.U8(10) & 7) + 1);  // the global colour table
    while (b.Has(at, 1)) {
        const std::uint32_t block = b.U8(at);
        if (block == 0x2C) {  // an image
            if (!b.Has(at, 10)) return false;
            // Reports the larger of image and screen on each side, so a 10x10 image on a 5000x5000
            // screen counts as 5000x5000 against a size cap.
            out.width = std::max(b.Le16(at + 5), b.Le16(6));
            out.height = std::max(b.Le16(at + 7), b.Le16(8));
            return true;
        }
        if (block != 0x21 || !b.Has(at, 2)) return false;  // only extensions come before it
        at += 2;
        while (b.Has(at, 1) && b.U8(at) != 0) at += 1 + b.U8(at);  // its sub-blocks
        // Steps over the zero that ends the sub-blocks. If the data ran out instead, the position
        // is past the end and the outer loop stops.
        ++at;
    }
    return false;
}

bool Bmp(const Bytes& b, PictureHeader& out) {
    if (!b.Has(0, 18)) return false;
    // The size of the info header tells which layout follows.
    const std::uint32_t info = b.Le32(14);
    if (info == 12) {  // the old OS/2 header: 16-bit sides
        if (!b.Has(0, 22)) return false;
        out.width = b.Le16(18);
        out.height = b.Le16(20);
        return true;
    }
    if (info < 40 || !b.Has(0, 26)) return false;
    // Signed: a negative height is a picture stored top row first.
    out.width = std::llabs(static_cast<std::int32_t>(b.Le32(18)));
    // The absolute value is taken in a 64-bit type, so -2147483648 becomes 2147483648 instead of
    // overflowing.
    out.height = std::llabs(static_cast<std::int32_t>(b.Le32(22)));
    return true;
}

// "P6 <width> <height> ...", with whitespace and # comments between.
bool Pnm(const Bytes& b, PictureHeader& out) {
    // Skips the P and the format digit.
    std::size_t at = 2;
    std::int64_t sides[2] = {};
    for (std::int64_t& side : sides) {
        while (b.Has(at, 1) && (std::isspace(static_cast<unsigned char>(b.At(at))) || b.At(at) == '#')) {
            // A comment is skipped up to its newline, which the next round takes as whitespace.
            if (b.At(at) == '#')
                while (b.Has(at, 1) && b.At(at) != '\n') ++at;
            else
                ++at;
        }
        int digits = 0;
        while (b.Has(at, 1) && std::isdigit(static_cast<unsigned char>(b.At(at)))) {
            if (++digits > 9) return false;  // a billion pixels a side is no picture
            side = side * 10 + (b.At(at) - '0');
            ++at;
        }
        // Something other than a number stands where a side should be, or the data ended.
        if (digits == 0) return false;
    }
    out.width = sides[0];
    out.height = sides[1];
    return true;
}

bool Webp(const Bytes& b, PictureHeader& out) {
    // Lossy: a three-byte start code precedes the sides. Each side is the low 14 bits of its
    // field; the top two are a scaling hint and are masked off.
    if (b.Starts(12, "VP8 ") && b.Has(0, 30) && b.U8(23) == 0x9D && b.U8(24) == 0x01 && b.U8(25) == 0x2A) {
        out.width = b.Le16(26) & 0x3FFF;
        out.height = b.Le16(28) & 0x3FFF;
        return true;
    }
    if (b.Starts(12, "VP8L") && b.Has(0, 25) && b.U8(20) == 0x2F) {
        // Lossless: both sides are packed as 14-bit values, each stored minus one. For 640x480 the
        // low bits hold 639 and the next 14 hold 479.
        const std::uint32_t bits = b.Le32(21);
        out.width = (bits & 0x3FFF) + 1;
        out.height = ((bits >> 14) & 0x3FFF) + 1;
        return true;
    }
    if (b.Starts(12, "VP8X") && b.Has(0, 30)) {
        // Extended: the canvas sides are 24-bit values stored minus one, so 0xFFFFFF means
        // 16777216.
        out.width = std::int64_t{b.Le24(24)} + 1;
        out.height = std::int64_t{b.Le24(27)} + 1;
        return true;
    }
    return false;
}

bool Qoi(const Bytes& b, PictureHeader& out) {
    // Four signature bytes, two big-endian sides and two more bytes make up the 14-byte header.
    if (!b.Has(0, 14)) return false;
    out.width = b.Be32(4);
    out.height = b.Be32(8);
    return true;
}

}  // namespace

bool ReadPictureHeader(std::string_view bytes, PictureHeader& out, std::string& error) {
    const Bytes b(bytes);
    PictureHeader h;
    // Kept apart from read so that an unknown signature and a damaged header give different
    // errors.
    bool known = true;
    bool read = false;
    if (b.Starts(0, kPng)) {
        h.format = PictureFormat::Png;
        read = Png(b, h);
    } else if (b.Starts(0, "\xFF\xD8\xFF")) {
        h.format = PictureFormat::Jpeg;
        read = Jpeg(b, h);
    } else if (b.Starts(0, "GIF87a") || b.Starts(0, "GIF89a")) {
        h.format = PictureFormat::Gif;
        read = Gif(b, h);
    } else if (b.Starts(0, "BM")) {
        h.format = PictureFormat::Bmp;
        read = Bmp(b, h);
    } else if (b.Has(0, 2) && b.At(0) == 'P' && b.At(1) >= '1' && b.At(1) <= '6') {
        h.format = PictureFormat::Pnm;
        read = Pnm(b, h);
    } else if (b.Starts(0, "RIFF") && b.Starts(8, "WEBP")) {
        h.format = PictureFormat::Webp;
        read = Webp(b, h);
    } else if (b.Starts(0, "qoif")) {
        h.format = PictureFormat::Qoi;
        read = Qoi(b, h);
    } else {
        known = false;
    }
    if (!known) {
        error = "not a picture (not PNG, JPEG, GIF, BMP, PNM, WebP or QOI)";
        return false;
    }
    if (!read) {
        error = "not a picture (its header is cut short or unreadable)";
        return false;
    }
    // Written only on success, so a failed call leaves the caller's header untouched. A side of
    // zero can still pass here; DecodePicture checks the decoded surface for that.
    out = h;
    return true;
}

}  // namespace engine
