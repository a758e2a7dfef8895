#include "platform/sdl/image_io.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <limits>
#include <memory>

#include "platform/core/files.h"

namespace platform {

namespace {

void set_error(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

void init_image_lib() {
    static const bool done = [] {
        IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
        return true;
    }();
    (void)done;
}

struct RwClose {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwPtr = std::unique_ptr<SDL_RWops, RwClose>;

// A picture's bytes as the decoders read them: from memory, or from a file open for reading.
// A read that reaches the end fills the rest of what was asked with zeros. SDL_image's PNG
// reader ignores a short read and would go on with the bytes of the read before: a file cut
// just after a whole chunk made it read that chunk again for ever. With zeros it meets an
// invalid chunk and stops.
struct PictureBytes {
    const std::uint8_t* data = nullptr;  // from memory, or
    int fd = -1;                         // from a file
    Sint64 size = 0;
    Sint64 pos = 0;

    static PictureBytes& of(SDL_RWops* rw) {
        return *static_cast<PictureBytes*>(rw->hidden.unknown.data1);
    }
    static Sint64 size_of(SDL_RWops* rw) { return of(rw).size; }
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        PictureBytes& b = of(rw);
        const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? b.pos : b.size;
        b.pos = std::clamp<Sint64>(from + offset, 0, b.size);
        return b.pos;
    }
    static std::size_t read(SDL_RWops* rw, void* ptr, std::size_t size, std::size_t count) {
        PictureBytes& b = of(rw);
        if (size == 0 || count > std::numeric_limits<std::size_t>::max() / size) return 0;
        auto* out = static_cast<std::uint8_t*>(ptr);
        const std::size_t want = size * count;
        std::size_t got = std::min<std::size_t>(want, static_cast<std::size_t>(b.size - b.pos));
        if (b.data != nullptr) {
            std::copy(b.data + b.pos, b.data + b.pos + got, out);
        } else {
            std::size_t done = 0;
            while (done < got) {
                const ssize_t n = ::pread(b.fd, out + done, got - done, b.pos + done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            got = done;
        }
        std::fill(out + got, out + want, std::uint8_t{0});
        b.pos += static_cast<Sint64>(got);
        return got / size;
    }
    static std::size_t write(SDL_RWops*, const void*, std::size_t, std::size_t) { return 0; }
    static int close(SDL_RWops* rw) {
        PictureBytes* b = &of(rw);
        if (b->fd >= 0) ::close(b->fd);
        delete b;
        SDL_FreeRW(rw);
        return 0;
    }

    // Takes `bytes` (and its descriptor, if any) into a stream.
    static RwPtr stream(PictureBytes bytes) {
        SDL_RWops* rw = SDL_AllocRW();
        if (rw == nullptr) {
            if (bytes.fd >= 0) ::close(bytes.fd);
            return nullptr;
        }
        rw->size = size_of;
        rw->seek = seek;
        rw->read = read;
        rw->write = write;
        rw->close = close;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = new PictureBytes(bytes);
        return RwPtr(rw);
    }
};

// The decoded surface as an Image. Plain pixel formats are converted straight into the
// Image, so that at most the surface and the Image are in memory at once; a palette or a
// colour key goes through SDL's surface conversion, which turns the key into transparency.
std::optional<Image> to_image(SurfacePtr src) {
    Image img(src->w, src->h);
    const bool plain =
        !SDL_ISPIXELFORMAT_INDEXED(src->format->format) && SDL_HasColorKey(src.get()) == SDL_FALSE;
    if (plain) {
        SDL_LockSurface(src.get());
        const int failed =
            SDL_ConvertPixels(src->w, src->h, src->format->format, src->pixels, src->pitch,
                              SDL_PIXELFORMAT_ABGR8888, img.data(), src->w * 4);
        SDL_UnlockSurface(src.get());
        if (failed != 0) return std::nullopt;
        return img;
    }
    SurfacePtr conv(SDL_ConvertSurfaceFormat(src.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!conv) return std::nullopt;
    src.reset();
    SDL_LockSurface(conv.get());
    for (int y = 0; y < conv->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(conv->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * conv->pitch);
        std::copy(row, row + conv->w, img.data() + static_cast<std::ptrdiff_t>(y) * conv->w);
    }
    SDL_UnlockSurface(conv.get());
    return img;
}

// ---- the size a header claims

std::uint32_t big16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}
std::uint32_t big32(const std::uint8_t* p) {
    return big16(p) << 16 | big16(p + 2);
}
std::uint32_t little16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}
std::uint32_t little32(const std::uint8_t* p) {
    return little16(p + 2) << 16 | little16(p);
}

bool read_exact(SDL_RWops* rw, std::uint8_t* out, std::size_t n) {
    return SDL_RWread(rw, out, 1, n) == n;
}

// A size from a header as the decoder will take it. A value too large for an int comes out
// as -1, which no limit lets through.
PictureSize claimed(std::int64_t w, std::int64_t h) {
    const auto fit = [](std::int64_t v) {
        return v > std::numeric_limits<int>::max() ? -1 : static_cast<int>(v);
    };
    return {fit(w), fit(h)};
}

std::optional<PictureSize> bmp_size(SDL_RWops* rw, std::string& why) {
    // The file header (14 bytes), then the size of the info header and the dimensions:
    // 16-bit in the old 12-byte core header, 32-bit signed in every later one, where a
    // negative height marks a picture stored top row first.
    std::uint8_t h[26];
    if (!read_exact(rw, h, sizeof h) || h[0] != 'B' || h[1] != 'M') {
        why = "it has no BMP header";
        return std::nullopt;
    }
    const std::uint32_t info_size = little32(h + 14);
    if (info_size == 12) return claimed(little16(h + 18), little16(h + 20));
    if (info_size < 40) {
        why = "its BMP header is of an unknown kind";
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(little32(h + 18));
    const auto height = static_cast<std::int32_t>(little32(h + 22));
    return claimed(width, height < 0 ? -static_cast<std::int64_t>(height) : height);
}

std::optional<PictureSize> png_size(SDL_RWops* rw, std::string& why) {
    // The signature, then the first chunk, which must be the header: its length, its type
    // "IHDR", then the width and the height, big-endian.
    static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::uint8_t Header[4] = {'I', 'H', 'D', 'R'};
    std::uint8_t h[24];
    if (!read_exact(rw, h, sizeof h) || !std::equal(Signature, Signature + 8, h) ||
        !std::equal(Header, Header + 4, h + 12)) {
        why = "it has no PNG header";
        return std::nullopt;
    }
    return claimed(big32(h + 16), big32(h + 20));
}

// Whether every chunk of a PNG lies whole in the stream, up to IEND or a chunk that ends the
// stream. libpng steps over a chunk it does not know by reading it; SDL_image does not stop
// it at the end of the stream, so a 40-byte file whose chunk claimed a gigabyte kept it
// reading zeros for most of a second, and a file cut inside a chunk is no picture anyway.
bool png_chunks_whole(SDL_RWops* rw, std::string& why) {
    const Sint64 start = SDL_RWtell(rw);
    const Sint64 end = SDL_RWsize(rw);
    Sint64 pos = start + 8;
    bool whole = false;
    while (pos < end) {
        std::uint8_t h[8];
        if (SDL_RWseek(rw, pos, RW_SEEK_SET) != pos || !read_exact(rw, h, sizeof h)) break;
        const std::uint32_t length = big32(h);
        const Sint64 next = pos + 12 + static_cast<Sint64>(length);
        if (length > 0x7FFFFFFFu || next > end) break;
        pos = next;
        if (std::equal(h + 4, h + 8, "IEND")) {
            whole = true;
            break;
        }
    }
    whole = whole || pos == end;
    if (!whole) why = "it ends inside a PNG chunk";
    if (SDL_RWseek(rw, start, RW_SEEK_SET) < 0) {
        why = "it cannot be read from its start again";
        return false;
    }
    return whole;
}

std::optional<PictureSize> jpeg_size(SDL_RWops* rw, std::string& why) {
    // Walks the markers from the start of the image to the first frame header (SOF0 to
    // SOF15 less DHT, JPG and DAC), stepping over each segment by its length, as the decoder
    // does.
    std::uint8_t b[2];
    if (!read_exact(rw, b, 2) || b[0] != 0xFF || b[1] != 0xD8) {
        why = "it has no JPEG header";
        return std::nullopt;
    }
    for (;;) {
        // Bytes other than a marker are skipped, as the decoder skips them; so are fill
        // bytes (runs of 0xFF) and a stuffed 0xFF 0x00.
        std::uint8_t c = 0;
        do {
            if (!read_exact(rw, &c, 1)) {
                why = "it ends before its JPEG frame header";
                return std::nullopt;
            }
        } while (c != 0xFF);
        do {
            if (!read_exact(rw, &c, 1)) {
                why = "it ends before its JPEG frame header";
                return std::nullopt;
            }
        } while (c == 0xFF);
        const std::uint8_t marker = c;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) {
            why = "its JPEG data comes before a frame header";
            return std::nullopt;
        }
        std::uint8_t len[2];
        if (!read_exact(rw, len, 2) || big16(len) < 2) {
            why = "a JPEG segment before its frame header is cut short";
            return std::nullopt;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The sample precision, then the height and the width.
            std::uint8_t f[5];
            if (big16(len) < 2 + sizeof f || !read_exact(rw, f, sizeof f)) {
                why = "its JPEG frame header is cut short";
                return std::nullopt;
            }
            return claimed(big16(f + 3), big16(f + 1));
        }
        if (SDL_RWseek(rw, big16(len) - 2, RW_SEEK_CUR) < 0) {
            why = "a JPEG segment before its frame header is cut short";
            return std::nullopt;
        }
    }
}

const char* format_name(PictureFormat format) {
    switch (format) {
        case PictureFormat::Bmp:
            return "BMP";
        case PictureFormat::Jpeg:
            return "JPEG";
        case PictureFormat::Png:
            return "PNG";
    }
    return "";
}

// The claimed size, read from the stream's position, which is then put back.
std::optional<PictureSize> header_size(SDL_RWops* rw, PictureFormat format, std::string& why) {
    const Sint64 start = SDL_RWtell(rw);
    std::optional<PictureSize> size;
    switch (format) {
        case PictureFormat::Bmp:
            size = bmp_size(rw, why);
            break;
        case PictureFormat::Jpeg:
            size = jpeg_size(rw, why);
            break;
        case PictureFormat::Png:
            size = png_size(rw, why);
            break;
    }
    if (SDL_RWseek(rw, start, RW_SEEK_SET) < 0) {
        why = "it cannot be read from its start again";
        return std::nullopt;
    }
    return size;
}

std::string dimensions(int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

// Reads the size from the header, refuses a picture outside `limit`, then decodes.
// What can be told of a picture before decoding it: a header of its format, a size with
// pixels within the limit, and for a PNG every chunk whole in the file. The stream is left
// at its start.
bool check_header(SDL_RWops* rw, PictureFormat format, const std::string& name, std::string* error,
                  PictureLimit limit) {
    const char* kind = format_name(format);
    std::string why;
    const auto size = header_size(rw, format, why);
    if (!size) {
        set_error(error, name + " is not a readable " + kind + " picture: " + why);
        return false;
    }
    if (size->width <= 0 || size->height <= 0 || size->width > limit.max_width ||
        size->height > limit.max_height) {
        set_error(error, name + " is refused: its header claims " +
                             (size->width < 0 || size->height < 0
                                  ? std::string("a size beyond any picture")
                                  : dimensions(size->width, size->height) + " pixels") +
                             ", and a picture must have pixels and be at most " +
                             dimensions(limit.max_width, limit.max_height));
        return false;
    }
    if (format == PictureFormat::Png && !png_chunks_whole(rw, why)) {
        set_error(error, name + " is not a readable PNG picture: " + why);
        return false;
    }
    return true;
}

std::optional<Image> decode(RwPtr rw, PictureFormat format, const std::string& name,
                            std::string* error, PictureLimit limit) {
    init_image_lib();
    const char* kind = format_name(format);
    if (!check_header(rw.get(), format, name, error, limit)) return std::nullopt;
    using Decoder = SDL_Surface* (*)(SDL_RWops*);
    const Decoder decoder = format == PictureFormat::Bmp    ? IMG_LoadBMP_RW
                            : format == PictureFormat::Jpeg ? IMG_LoadJPG_RW
                                                            : IMG_LoadPNG_RW;
    SurfacePtr s(decoder(rw.get()));
    rw.reset();
    if (!s) {
        set_error(error, name + " is not a readable " + kind + " picture: " + SDL_GetError());
        return std::nullopt;
    }
    // The decoder reads the same header; should it come out larger all the same, it is
    // refused.
    if (s->w > limit.max_width || s->h > limit.max_height) {
        set_error(error, name + " is refused: it decodes to " + dimensions(s->w, s->h) +
                             " pixels, more than its header claims");
        return std::nullopt;
    }
    auto img = to_image(std::move(s));
    if (!img) set_error(error, "cannot convert picture " + name);
    return img;
}

// The file as a stream of its own; null with `error` when it is not a regular file.
RwPtr open_file(const std::string& path, std::string* error) {
    std::string why;
    std::int64_t size = 0;
    const int fd = files::open_regular(path, &why, &size);
    if (fd < 0) {
        set_error(error, "cannot open picture " + path + ": " + why);
        return nullptr;
    }
    RwPtr rw = PictureBytes::stream({nullptr, fd, static_cast<Sint64>(size), 0});
    if (!rw) set_error(error, "cannot open picture " + path + ": " + SDL_GetError());
    return rw;
}

std::optional<Image> load_file(const std::string& path, PictureFormat format, std::string* error,
                               PictureLimit limit) {
    RwPtr rw = open_file(path, error);
    if (!rw) return std::nullopt;
    return decode(std::move(rw), format, path, error, limit);
}

// ---- writing

// A stream that gathers what an encoder writes, so that the file is written in one piece.
struct WrittenBytes {
    Bytes out;
    Sint64 pos = 0;

    static WrittenBytes& of(SDL_RWops* rw) {
        return *static_cast<WrittenBytes*>(rw->hidden.unknown.data1);
    }
    static Sint64 size_of(SDL_RWops* rw) { return static_cast<Sint64>(of(rw).out.size()); }
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        WrittenBytes& b = of(rw);
        const auto size = static_cast<Sint64>(b.out.size());
        const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? b.pos : size;
        b.pos = std::clamp<Sint64>(from + offset, 0, size);
        return b.pos;
    }
    static std::size_t read(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }
    static std::size_t write(SDL_RWops* rw, const void* ptr, std::size_t size, std::size_t count) {
        WrittenBytes& b = of(rw);
        if (size == 0 || count > std::numeric_limits<std::size_t>::max() / size) return 0;
        const auto* in = static_cast<const std::uint8_t*>(ptr);
        const std::size_t n = size * count;
        const auto at = static_cast<std::size_t>(b.pos);
        if (b.out.size() < at + n) b.out.resize(at + n);
        std::copy(in, in + n, b.out.begin() + static_cast<std::ptrdiff_t>(at));
        b.pos += static_cast<Sint64>(n);
        return count;
    }
    static int close(SDL_RWops* rw) {
        delete &of(rw);
        SDL_FreeRW(rw);
        return 0;
    }

    static RwPtr stream() {
        SDL_RWops* rw = SDL_AllocRW();
        if (rw == nullptr) return nullptr;
        rw->size = size_of;
        rw->seek = seek;
        rw->read = read;
        rw->write = write;
        rw->close = close;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = new WrittenBytes;
        return RwPtr(rw);
    }
};

// Runs `encode` on a stream in memory and writes what it gave to `path` with
// files::write_atomic.
template <class Encode>
bool save_encoded(const std::string& path, std::string* error, const char* what, Encode encode) {
    RwPtr rw = WrittenBytes::stream();
    if (!rw || !encode(rw.get())) {
        set_error(error, std::string("cannot write ") + what + " " + path + ": " + SDL_GetError());
        return false;
    }
    return files::write_atomic(path, WrittenBytes::of(rw.get()).out, error);
}

std::string lower_ending(const std::string& path) {
    const auto dot = path.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace

void SurfaceFree::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

SurfacePtr surface_of(const Image& image) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(image.data()), image.width(), image.height(), 32,
        image.width() * 4, SDL_PIXELFORMAT_ABGR8888));
}

std::optional<PictureFormat> picture_format_of(const std::string& path) {
    const std::string ext = lower_ending(path);
    if (ext == "bmp") return PictureFormat::Bmp;
    if (ext == "jpg" || ext == "jpeg") return PictureFormat::Jpeg;
    if (ext == "png") return PictureFormat::Png;
    return std::nullopt;
}

std::optional<PictureSize> picture_size(const std::uint8_t* data, std::size_t size,
                                        PictureFormat format, std::string* why) {
    if (size == 0) {
        set_error(why, "it is empty");
        return std::nullopt;
    }
    RwPtr rw = PictureBytes::stream({data, -1, static_cast<Sint64>(size), 0});
    std::string reason = rw ? "" : SDL_GetError();
    auto got = rw ? header_size(rw.get(), format, reason) : std::nullopt;
    if (!got) set_error(why, reason);
    return got;
}

std::optional<Image> load_bmp(const std::string& path, std::string* error, PictureLimit limit) {
    return load_file(path, PictureFormat::Bmp, error, limit);
}

std::optional<Image> load_jpeg(const std::string& path, std::string* error, PictureLimit limit) {
    return load_file(path, PictureFormat::Jpeg, error, limit);
}

std::optional<Image> load_picture(const std::string& path, std::string* error, PictureLimit limit) {
    const auto format = picture_format_of(path);
    if (!format) {
        set_error(error, "unknown picture format: " + path);
        return std::nullopt;
    }
    return load_file(path, *format, error, limit);
}

bool probe_picture(const std::string& path, std::string* error, PictureLimit limit) {
    const auto format = picture_format_of(path);
    if (!format) {
        set_error(error, "unknown picture format: " + path);
        return false;
    }
    RwPtr rw = open_file(path, error);
    return rw && check_header(rw.get(), *format, path, error, limit);
}

std::optional<Image> decode_picture(const std::uint8_t* data, std::size_t size,
                                    PictureFormat format, const std::string& name,
                                    std::string* error, PictureLimit limit) {
    if (size == 0) {
        set_error(error,
                  name + " is not a readable " + format_name(format) + " picture: it is empty");
        return std::nullopt;
    }
    RwPtr rw = PictureBytes::stream({data, -1, static_cast<Sint64>(size), 0});
    if (!rw) {
        set_error(error, "cannot read picture " + name + ": " + SDL_GetError());
        return std::nullopt;
    }
    return decode(std::move(rw), format, name, error, limit);
}

bool save_png(const Image& image, const std::string& path, std::string* error) {
    init_image_lib();
    const SurfacePtr s = surface_of(image);
    return save_encoded(path, error, "PNG picture",
                        [&](SDL_RWops* rw) { return s && IMG_SavePNG_RW(s.get(), rw, 0) == 0; });
}

bool save_jpeg(const Image& image, const std::string& path, int quality, std::string* error) {
    init_image_lib();
    const SurfacePtr s = surface_of(image);
    const SurfacePtr rgb(s ? SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGB24, 0) : nullptr);
    return save_encoded(path, error, "JPEG picture", [&](SDL_RWops* rw) {
        return rgb && IMG_SaveJPG_RW(rgb.get(), rw, 0, quality) == 0;
    });
}

bool save_bmp(const Image& image, const std::string& path, std::string* error) {
    // Written by hand: a bottom-up, uncompressed 24-bit BMP with 4-byte aligned rows.
    const int w = image.width(), h = image.height();
    const int row = (w * 3 + 3) & ~3;
    const std::uint32_t data_size = static_cast<std::uint32_t>(row) * static_cast<std::uint32_t>(h);
    Bytes out(54 + data_size, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        out[at] = static_cast<std::uint8_t>(v);
        out[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, 54 + data_size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, data_size);
    put32(38, 2835);  // 72 dpi
    put32(42, 2835);
    for (int y = 0; y < h; ++y) {
        std::size_t at = 54 + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(row);
        for (int x = 0; x < w; ++x) {
            const Colour c = image.pixel(x, y);
            out[at++] = static_cast<std::uint8_t>(blue_of(c));
            out[at++] = static_cast<std::uint8_t>(green_of(c));
            out[at++] = static_cast<std::uint8_t>(red_of(c));
        }
    }
    return files::write_atomic(path, out, error);
}

}  // namespace platform
