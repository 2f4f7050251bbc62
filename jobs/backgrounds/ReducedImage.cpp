// SPDX-License-Identifier: GPL-3.0-or-later
#include "jobs/backgrounds/ReducedImage.h"

#include <GfxState.h>
#include <Object.h>
#include <Stream.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "imaging/JpegReader.h"

namespace vexo {

namespace {

// Smaller images cost little to draw as they are.
constexpr double kMinSourcePixels = 1e6;
// The size averaged down to, in pixels per device pixel the image covers: large enough that
// the rasteriser's own averaging the rest of the way (over steps of whole pixels) hardly
// differs from averaging the whole image (measured: 2 gave visible steps on fine detail).
constexpr double kTargetScale = 4;
// Averaging pays from two source pixels to one of the target size.
constexpr int kMinReduction = 2;
// A JPEG larger than this is decoded the core's way.
constexpr std::size_t kMaxJpegBytes = std::size_t{256} << 20;

// Averages an image, fed row by row, over blocks of blockWidth x blockHeight samples (the
// last blocks of a row or column may be narrower).
class BlockAverager {
  public:
    BlockAverager(int width, int height, int components, int blockWidth, int blockHeight)
        : width_(width),
          height_(height),
          components_(components),
          blockWidth_(blockWidth),
          blockHeight_(blockHeight),
          outWidth_((width + blockWidth - 1) / blockWidth),
          outHeight_((height + blockHeight - 1) / blockHeight),
          sums_(static_cast<std::size_t>(outWidth_) * components),
          out_(static_cast<std::size_t>(outWidth_) * outHeight_ * components) {}

    int outWidth() const { return outWidth_; }
    int outHeight() const { return outHeight_; }

    void addRow(const unsigned char* row) {
        for (int x = 0, block = 0; x < width_; x += blockWidth_, ++block) {
            std::uint32_t* sum = sums_.data() + static_cast<std::size_t>(block) * components_;
            const int end = std::min(x + blockWidth_, width_);
            for (const unsigned char* p = row + static_cast<std::size_t>(x) * components_;
                 p < row + static_cast<std::size_t>(end) * components_; p += components_)
                for (int c = 0; c < components_; ++c) sum[c] += p[c];
        }
        ++rowsInBlock_;
        if (++rowsAdded_ == height_ || rowsInBlock_ == blockHeight_) emit();
    }

    // The averaged samples, rows top first.
    std::vector<unsigned char>& samples() { return out_; }

  private:
    void emit() {
        unsigned char* out =
            out_.data() + static_cast<std::size_t>(outRow_) * outWidth_ * components_;
        for (int block = 0; block < outWidth_; ++block) {
            const int columns = std::min(blockWidth_, width_ - block * blockWidth_);
            const std::uint32_t count = static_cast<std::uint32_t>(columns * rowsInBlock_);
            for (int c = 0; c < components_; ++c) {
                std::uint32_t& sum = sums_[static_cast<std::size_t>(block) * components_ + c];
                *out++ = static_cast<unsigned char>((sum + count / 2) / count);
                sum = 0;
            }
        }
        rowsInBlock_ = 0;
        ++outRow_;
    }

    const int width_, height_, components_, blockWidth_, blockHeight_;
    const int outWidth_, outHeight_;
    std::vector<std::uint32_t> sums_;
    std::vector<unsigned char> out_;
    int rowsInBlock_ = 0;
    int rowsAdded_ = 0;
    int outRow_ = 0;
};

// The colours of single-sample pixels, by value: converted before averaging, as the
// rasteriser does, since the values may be palette indexes or steps of fewer bits.
class GrayLevels {
  public:
    explicit GrayLevels(GfxImageColorMap& colorMap) {
        const int levels = 1 << colorMap.getBits();
        for (int v = 0; v < levels; ++v) {
            const unsigned char value = static_cast<unsigned char>(v);
            GfxRGB rgb;
            colorMap.getRGB(&value, &rgb);
            unsigned char* out = rgb_ + 3 * v;
            out[0] = colToByte(rgb.r), out[1] = colToByte(rgb.g), out[2] = colToByte(rgb.b);
        }
    }
    void convert(const unsigned char* values, int count, unsigned char* out) const {
        for (int i = 0; i < count; ++i, out += 3) {
            const unsigned char* rgb = rgb_ + 3 * values[i];
            out[0] = rgb[0], out[1] = rgb[1], out[2] = rgb[2];
        }
    }

  private:
    unsigned char rgb_[3 * 256] = {};
};

// Feeds rows of the source (width x height, `components` 8-bit samples per pixel, or one
// sample of up to 8 bits) to an averager, single samples converted to RGB first; then
// converts what is left of the others.
class Reducer {
  public:
    Reducer(GfxImageColorMap& colorMap, int width, int height, int blockWidth, int blockHeight)
        : colorMap_(colorMap),
          single_(colorMap.getNumPixelComps() == 1),
          width_(width),
          averager_(width, height, single_ ? 3 : colorMap.getNumPixelComps(), blockWidth,
                    blockHeight) {
        if (single_) {
            levels_.emplace(colorMap);
            rgbRow_.resize(static_cast<std::size_t>(width) * 3);
        }
    }

    void addRow(const unsigned char* row) {
        if (single_) {
            levels_->convert(row, width_, rgbRow_.data());
            averager_.addRow(rgbRow_.data());
        } else {
            averager_.addRow(row);
        }
    }

    VisibleImage finish(const double* matrix) {
        VisibleImage image;
        image.width = averager_.outWidth();
        image.height = averager_.outHeight();
        std::vector<unsigned char>& samples = averager_.samples();
        if (single_) {
            image.rgb.assign(samples.begin(), samples.end());
        } else {
            image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
            const int components = colorMap_.getNumPixelComps();
            for (int y = 0; y < image.height; ++y) {
                unsigned char* in =
                    samples.data() + static_cast<std::size_t>(y) * image.width * components;
                auto* out = reinterpret_cast<unsigned char*>(image.rgb.data()) +
                            static_cast<std::size_t>(y) * image.width * 3;
                if (colorMap_.useRGBLine()) {
                    colorMap_.getRGBLine(in, out, image.width);
                    continue;
                }
                for (int x = 0; x < image.width; ++x, in += components, out += 3) {
                    GfxRGB rgb;
                    colorMap_.getRGB(in, &rgb);
                    out[0] = colToByte(rgb.r), out[1] = colToByte(rgb.g), out[2] = colToByte(rgb.b);
                }
            }
        }
        std::copy(matrix, matrix + 6, image.matrix);
        return image;
    }

  private:
    GfxImageColorMap& colorMap_;
    const bool single_;
    const int width_;
    std::optional<GrayLevels> levels_;
    std::vector<unsigned char> rgbRow_;
    BlockAverager averager_;
};

// Whole source pixels to one pixel of the target size along one axis, at least 1.
int BlockFor(int pixels, double targetPixels) {
    if (!(targetPixels >= 1)) return std::max(1, pixels);
    return std::max(1, static_cast<int>(std::floor(pixels / targetPixels)));
}

// The undecoded bytes of a JPEG image stream, when the core would decode it the way libjpeg
// does by itself (no colour transform asked for in its parameters).
std::optional<std::vector<unsigned char>> JpegBytes(Stream* stream) {
    if (stream->getKind() != strDCT) return std::nullopt;
    if (Dict* dict = stream->getDict()) {
        Object parameters = dict->lookup("DecodeParms");
        if (parameters.isNull()) parameters = dict->lookup("DP");
        if (!parameters.isNull() &&
            (!parameters.isDict() || !parameters.dictLookup("ColorTransform").isNull()))
            return std::nullopt;
    }
    Stream* source = stream->getNextStream();
    if (!source) return std::nullopt;
    source->reset();
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    for (int n; (n = source->doGetChars(sizeof buffer, buffer)) > 0;) {
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (bytes.size() > kMaxJpegBytes) break;
    }
    source->close();
    if (bytes.empty() || bytes.size() > kMaxJpegBytes) return std::nullopt;
    return bytes;
}

// The rows of a Flate image of 8-bit samples, inflated with zlib from its undecoded bytes
// (the core's own inflater takes several times longer), with PNG row predictors undone.
// Only for parameters that ask for nothing else: no predictor, or a PNG predictor over
// rows of the image's own layout.
class FlateRows {
  public:
    ~FlateRows() {
        if (started_) inflateEnd(&z_);
        if (source_) source_->close();
    }

    bool open(Stream* stream, int width, int components) {
        if (stream->getKind() != strFlate) return false;
        int predictor = 1;
        if (Dict* dict = stream->getDict()) {
            Object parameters = dict->lookup("DecodeParms");
            if (parameters.isNull()) parameters = dict->lookup("DP");
            if (!parameters.isNull()) {
                if (!parameters.isDict()) return false;
                auto number = [&](const char* key, int fallback) {
                    Object value = parameters.dictLookup(key);
                    return value.isInt() ? value.getInt() : value.isNull() ? fallback : -1;
                };
                predictor = number("Predictor", 1);
                if (predictor != 1 &&
                    (predictor < 10 || predictor > 15 || number("Colors", 1) != components ||
                     number("BitsPerComponent", 8) != 8 || number("Columns", 1) != width))
                    return false;
            }
        }
        source_ = stream->getNextStream();
        if (!source_) return false;
        source_->reset();
        if (inflateInit(&z_) != Z_OK) return false;
        started_ = true;
        png_ = predictor >= 10;
        bytesPerPixel_ = components;
        rowBytes_ = static_cast<std::size_t>(width) * components;
        row_.assign(rowBytes_ + (png_ ? 1 : 0), 0);
        previous_.assign(png_ ? rowBytes_ : 0, 0);
        current_.assign(png_ ? rowBytes_ : 0, 0);
        return true;
    }

    // The next row, or null at the end of the data or on damaged data.
    const unsigned char* next() {
        z_.next_out = row_.data();
        z_.avail_out = static_cast<uInt>(row_.size());
        while (z_.avail_out > 0) {
            if (z_.avail_in == 0 && !ended_) {
                const int n = source_->doGetChars(sizeof input_, input_);
                z_.next_in = input_;
                z_.avail_in = static_cast<uInt>(std::max(n, 0));
                if (n <= 0) ended_ = true;
            }
            const int result = inflate(&z_, Z_NO_FLUSH);
            if (result == Z_STREAM_END || (result != Z_OK && result != Z_BUF_ERROR)) break;
            if (result == Z_BUF_ERROR && ended_) break;
        }
        if (z_.avail_out > 0) return nullptr;
        if (!png_) return row_.data();
        return unfilter() ? previous_.data() : nullptr;
    }

  private:
    // Undoes the row's PNG filter against the row before it; the result becomes the row
    // before the next one.
    bool unfilter() {
        const unsigned char* in = row_.data() + 1;
        const unsigned char* up = previous_.data();
        unsigned char* out = current_.data();
        const std::size_t bpp = static_cast<std::size_t>(bytesPerPixel_);
        for (std::size_t i = 0; i < rowBytes_; ++i) {
            const int a = i >= bpp ? out[i - bpp] : 0;
            const int b = up[i];
            int predicted = 0;
            switch (row_[0]) {
                case 0:
                    break;
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) >> 1;
                    break;
                case 4: {
                    const int c = i >= bpp ? up[i - bpp] : 0;
                    const int p = a + b - c;
                    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default:
                    return false;
            }
            out[i] = static_cast<unsigned char>(in[i] + predicted);
        }
        previous_.swap(current_);
        return true;
    }

    Stream* source_ = nullptr;
    z_stream z_{};
    bool started_ = false;
    bool ended_ = false;
    bool png_ = false;
    int bytesPerPixel_ = 1;
    std::size_t rowBytes_ = 0;
    std::vector<unsigned char> row_;
    std::vector<unsigned char> previous_;
    std::vector<unsigned char> current_;
    unsigned char input_[65536];
};

}  // namespace

std::optional<VisibleImage> ReduceLargeImage(const GfxState& state, Stream* stream, int width,
                                             int height, GfxImageColorMap& colorMap,
                                             bool inlineImage) {
    const int components = colorMap.getNumPixelComps();
    const int bits = colorMap.getBits();
    if (inlineImage || width <= 0 || height <= 0 || components < 1 ||
        components > gfxColorMaxComps || bits > 8 || (components > 1 && bits != 8))
        return std::nullopt;
    if (static_cast<double>(width) * height < kMinSourcePixels) return std::nullopt;
    // The target size along the image's own axes.
    const double* m = state.getCTM();
    const double targetWidth = kTargetScale * std::hypot(m[0], m[1]);
    const double targetHeight = kTargetScale * std::hypot(m[2], m[3]);
    if (!std::isfinite(targetWidth) || !std::isfinite(targetHeight)) return std::nullopt;
    if (BlockFor(width, targetWidth) * BlockFor(height, targetHeight) < kMinReduction)
        return std::nullopt;

    // A JPEG decoded at a reduced scale, then averaged the rest of the way.
    if (components != 2 && components <= 3 && bits == 8) {
        if (auto bytes = JpegBytes(stream)) {
            const auto jpeg = DecodeJpegAtLeast(bytes->data(), bytes->size(),
                                                static_cast<int>(std::ceil(targetWidth)),
                                                static_cast<int>(std::ceil(targetHeight)));
            if (jpeg && jpeg->components == components && jpeg->fullWidth == width &&
                jpeg->fullHeight == height) {
                Reducer reducer(colorMap, jpeg->width, jpeg->height,
                                BlockFor(jpeg->width, targetWidth),
                                BlockFor(jpeg->height, targetHeight));
                const std::size_t rowBytes = static_cast<std::size_t>(jpeg->width) * components;
                for (int y = 0; y < jpeg->height; ++y)
                    reducer.addRow(jpeg->samples.data() + rowBytes * y);
                return reducer.finish(m);
            }
        }
    }

    // A Flate image inflated here, unless its data turns out damaged: then the core reads
    // it its own way.
    if (bits == 8) {
        FlateRows rows;
        if (rows.open(stream, width, components)) {
            Reducer reducer(colorMap, width, height, BlockFor(width, targetWidth),
                            BlockFor(height, targetHeight));
            int y = 0;
            for (const unsigned char* row; y < height && (row = rows.next()); ++y)
                reducer.addRow(row);
            if (y == height) return reducer.finish(m);
        }
    }

    Reducer reducer(colorMap, width, height, BlockFor(width, targetWidth),
                    BlockFor(height, targetHeight));
    ImageStream image(stream, width, components, bits);
    image.reset();
    bool ok = true;
    for (int y = 0; ok && y < height; ++y) {
        const unsigned char* row = image.getLine();
        ok = row != nullptr;
        if (ok) reducer.addRow(row);
    }
    image.close();
    if (!ok) return std::nullopt;
    return reducer.finish(m);
}

}  // namespace vexo
