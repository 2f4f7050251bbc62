// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/PnmReader.h"

#include <sys/stat.h>

#include <cstdint>
#include <vector>

namespace vexo {

namespace {

// Images beyond this many pixels are refused: far above any page rendered at 200 dpi.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 27;
// Each side is capped on its own and the area must still pass kMaxPixels, so a side of 1048576
// allows at most 128 on the other.
constexpr int kMaxDimension = 1 << 20;

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads bytes and counts them, so the data left after the header is known.
class Source {
  public:
    Source(std::FILE* stream, long long size) : stream_(stream), size_(size) {}

    int get() {
        // The unlocked call avoids taking the stream's lock for each byte, so no other thread may
        // use the stream meanwhile. The end of the stream is not counted as a byte.
        int c = getc_unlocked(stream_);
        if (c != EOF) ++consumed_;
        return c;
    }
    std::size_t read(unsigned char* into, std::size_t count) {
        std::size_t n = std::fread(into, 1, count, stream_);
        consumed_ += static_cast<long long>(n);
        return n;
    }
    std::uint64_t remaining() const {
        // A file that yields more than size_ bytes gives 0 here; the plain difference would be
        // negative and turn into a huge unsigned number that passes the size check in ReadPnm.
        return size_ > consumed_ ? static_cast<std::uint64_t>(size_ - consumed_) : 0;
    }

    // The next character that is not blank and not inside a '#' comment.
    int nextSignificant() {
        for (;;) {
            int c = get();
            if (c == '#') {
                do c = get();
                while (c != '\n' && c != '\r' && c != EOF);
                continue;
            }
            if (!isSpace(c)) return c;
        }
    }

    // A decimal number up to limit; the character after it is kept in *terminator.
    bool number(int limit, int* value, int* terminator) {
        int c = nextSignificant();
        if (c < '0' || c > '9') return false;
        long long n = 0;
        while (c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            // Checking after each digit keeps n small however long the digit run is, so it cannot
            // overflow: with a limit of 65535, 70000 is refused at its fifth digit.
            if (n > limit) return false;
            c = get();
        }
        *value = static_cast<int>(n);
        *terminator = c;
        return true;
    }

  private:
    std::FILE* stream_;
    long long size_;
    long long consumed_ = 0;
};

// Empties the image, keeping its buffer, and gives the reason.
Failure refuseInto(RgbImage& image, const char* why) {
    image.width = image.height = 0;
    image.pixels.clear();
    return Failure{.reason = why};
}

struct Header {
    int kind = 0;  // 1..6 from "P1".."P6"
    int width = 0;
    int height = 0;
    int maxval = 1;
    bool bitmap() const { return kind == 1 || kind == 4; }
    bool colour() const { return kind == 3 || kind == 6; }
    bool binary() const { return kind >= 4; }
    int samplesPerPixel() const { return colour() ? 3 : 1; }
};

// Maps 0..maxval onto 0..255, rounding to the nearest: with maxval 15, 7 gives (1785 + 7) / 15 =
// 119. Samples above maxval count as full intensity. maxval must not be 0, which ReadPnm checks;
// at 65535 the product still fits 32 bits.
unsigned char scale(unsigned value, unsigned maxval) {
    if (value >= maxval) return 255;
    return static_cast<unsigned char>((value * 255u + maxval / 2) / maxval);
}

void setPixel(RgbImage& image, std::size_t index, unsigned char r, unsigned char g,
              unsigned char b) {
    unsigned char* p = image.pixels.data() + index * 3;
    p[0] = r, p[1] = g, p[2] = b;
}

bool readBinary(Source& source, const Header& h, RgbImage& image) {
    const std::size_t width = static_cast<std::size_t>(h.width);
    if (h.kind == 6 && h.maxval == 255)  // the common case: the bytes are the image
        return source.read(image.pixels.data(), image.pixels.size()) == image.pixels.size();
    const std::size_t bytesPerSample = h.maxval > 255 ? 2 : 1;
    // P4 rows are padded to whole bytes, so 10 pixels take 2 bytes. ReadPnm works out the same row
    // size for its length check; the two must agree.
    const std::size_t rowBytes =
        h.kind == 4 ? (width + 7) / 8
                    : width * static_cast<std::size_t>(h.samplesPerPixel()) * bytesPerSample;
    std::vector<unsigned char> row(rowBytes);
    const unsigned maxval = static_cast<unsigned>(h.maxval);
    auto sample = [&](std::size_t i) -> unsigned char {
        // Two-byte samples come high byte first: 0x01 0x00 is 256.
        unsigned v = bytesPerSample == 2 ? (unsigned{row[2 * i]} << 8) | row[2 * i + 1] : row[i];
        return scale(v, maxval);
    };
    for (int y = 0; y < h.height; ++y) {
        if (source.read(row.data(), rowBytes) != rowBytes) return false;
        std::size_t base = static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            if (h.kind == 4) {
                // The leftmost pixel is the highest bit and a set bit is black: pixel 10 is bit 5
                // of byte 1.
                unsigned char v = (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
                setPixel(image, base + x, v, v, v);
            } else if (h.kind == 5) {
                unsigned char v = sample(x);
                setPixel(image, base + x, v, v, v);
            } else {
                setPixel(image, base + x, sample(3 * x), sample(3 * x + 1), sample(3 * x + 2));
            }
        }
    }
    return true;
}

bool readPlain(Source& source, const Header& h, RgbImage& image) {
    const std::size_t count = image.pixels.size() / 3;
    const unsigned maxval = static_cast<unsigned>(h.maxval);
    auto sample = [&](unsigned char* out) {
        if (h.bitmap()) {
            // P1 digits need no blanks between them, so 0110 is four pixels; number() would take
            // it as one value.
            int c = source.nextSignificant();
            if (c != '0' && c != '1') return false;
            *out = c == '1' ? 0 : 255;
            return true;
        }
        int value = 0, terminator = 0;
        if (!source.number(65535, &value, &terminator)) return false;
        // A sample has to end at a blank, a comment or the end of the file, so 12x is refused. EOF
        // is accepted because the last sample may have nothing after it.
        if (terminator != EOF && !isSpace(terminator) && terminator != '#') return false;
        // number() has already taken the '#', so the rest of the comment is skipped here;
        // otherwise digits in it would be read as samples.
        if (terminator == '#')
            while (terminator != '\n' && terminator != '\r' && terminator != EOF)
                terminator = source.get();
        *out = scale(static_cast<unsigned>(value), maxval);
        return true;
    };
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char rgb[3];
        if (!sample(&rgb[0])) return false;
        if (h.colour()) {
            if (!sample(&rgb[1]) || !sample(&rgb[2])) return false;
        } else {
            rgb[1] = rgb[2] = rgb[0];
        }
        setPixel(image, i, rgb[0], rgb[1], rgb[2]);
    }
    return true;
}

}  // namespace

Expected<void> ReadPnm(std::FILE* stream, long long fileSize, RgbImage& image) {
    auto refuse = [&image](const char* why) { return refuseInto(image, why); };
    Source source(stream, fileSize);
    Header h;
    if (source.get() != 'P') return refuse("not a PNM file");
    int kind = source.get();
    if (kind < '1' || kind > '6') return refuse("not a PNM file");
    h.kind = kind - '0';
    int terminator = 0;
    if (!source.number(kMaxDimension, &h.width, &terminator) || !isSpace(terminator) ||
        !source.number(kMaxDimension, &h.height, &terminator))
        return refuse("bad image size");
    if (h.width == 0 || h.height == 0) return refuse("bad image size");
    // Bitmaps carry no maximum value: maxval keeps its default of 1, and the character after the
    // height is then the one that ends the header.
    if (!h.bitmap()) {
        if (!isSpace(terminator) || !source.number(65535, &h.maxval, &terminator))
            return refuse("bad maximum value");
        if (h.maxval == 0) return refuse("bad maximum value");
    }
    // number() has consumed exactly one character after the last header field, and binary pixel
    // data starts at the next byte. No further blanks may be skipped, since in binary data a byte
    // such as 0x20 is a sample.
    if (!isSpace(terminator)) return refuse("bad header");

    const std::uint64_t pixels = std::uint64_t(h.width) * std::uint64_t(h.height);
    if (pixels > kMaxPixels) return refuse("image too large");
    std::uint64_t needed;
    if (h.binary()) {
        std::uint64_t rowBytes = h.kind == 4
                                     ? (std::uint64_t(h.width) + 7) / 8
                                     : std::uint64_t(h.width) * std::uint64_t(h.samplesPerPixel()) *
                                           (h.maxval > 255 ? 2 : 1);
        needed = rowBytes * std::uint64_t(h.height);
    } else {
        needed = pixels * std::uint64_t(h.samplesPerPixel());  // at least a byte per sample
    }
    // A P6 header for 1000 x 1000 at maxval 255 needs 3000000 bytes still unread. Bytes beyond the
    // needed ones are accepted and left unread.
    if (needed > source.remaining()) return refuse("file shorter than its header promises");

    image.width = h.width;
    image.height = h.height;
    image.pixels.resize(static_cast<std::size_t>(pixels) * 3);
    bool complete = h.binary() ? readBinary(source, h, image) : readPlain(source, h, image);
    if (!complete) return refuse(h.binary() ? "truncated pixel data" : "bad pixel data");
    return {};
}

Expected<void> ReadPnmFileInto(const std::string& path, RgbImage& image) {
    auto refused = [&path](Failure failure) {
        failure.path = path;
        return failure;
    };
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (!stream) return refused(refuseInto(image, "cannot open file"));
    struct stat st;
    // st_size gives ReadPnm its byte budget only for a regular file; a pipe has no such length.
    // Both outcomes go on to the fclose below.
    Expected<void> read = ::fstat(::fileno(stream), &st) != 0 || !S_ISREG(st.st_mode)
                              ? Expected<void>(refuseInto(image, "not a regular file"))
                              : ReadPnm(stream, static_cast<long long>(st.st_size), image);
    std::fclose(stream);
    if (!read) return refused(std::move(read).failure());
    return {};
}

Expected<RgbImage> ReadPnmFile(const std::string& path) {
    RgbImage image;
    if (Expected<void> read = ReadPnmFileInto(path, image); !read) return std::move(read).failure();
    return image;
}

}  // namespace vexo
