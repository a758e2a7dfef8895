// Picture files: the size in a header is read before anything is decoded, and a picture far
// larger than the game can show is refused with a line naming the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/crc32.h"
#include "platform/core/files.h"
#include "platform/sdl/image_io.h"
#include "tests/core/odd_files.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Bytes;
using platform::Image;
using platform::PictureFormat;
using platform::PictureLimit;
using platform::PictureSize;
using Pictures = testsupport::TempDirTest;

void put_le(Bytes& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put_be(Bytes& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * (n - 1 - i)));
}

// A 24-bit BMP of `info_size` header bytes whose header claims w x h; `data` bytes of pixels
// follow, whatever the claim.
Bytes bmp_claiming(std::int32_t w, std::int32_t h, std::uint32_t info_size = 40,
                   std::size_t data = 36) {
    Bytes b(14 + info_size + data, 0);
    b[0] = 'B';
    b[1] = 'M';
    put_le(b, 2, static_cast<std::uint32_t>(b.size()), 4);
    put_le(b, 10, 14 + info_size, 4);
    put_le(b, 14, info_size, 4);
    if (info_size == 12) {
        put_le(b, 18, static_cast<std::uint32_t>(w), 2);
        put_le(b, 20, static_cast<std::uint32_t>(h), 2);
        put_le(b, 22, 1, 2);
        put_le(b, 24, 24, 2);
    } else {
        put_le(b, 18, static_cast<std::uint32_t>(w), 4);
        put_le(b, 22, static_cast<std::uint32_t>(h), 4);
        put_le(b, 26, 1, 2);
        put_le(b, 28, 24, 2);
    }
    return b;
}

// Segments as a JPEG holds them: a marker and its payload with the length in front.
void add_segment(Bytes& b, std::uint8_t marker, const Bytes& payload) {
    b.push_back(0xFF);
    b.push_back(marker);
    const auto len = static_cast<std::uint32_t>(payload.size() + 2);
    b.push_back(static_cast<std::uint8_t>(len >> 8));
    b.push_back(static_cast<std::uint8_t>(len));
    b.insert(b.end(), payload.begin(), payload.end());
}
Bytes frame(std::uint8_t precision, int w, int h) {
    return {precision,
            static_cast<std::uint8_t>(h >> 8),
            static_cast<std::uint8_t>(h),
            static_cast<std::uint8_t>(w >> 8),
            static_cast<std::uint8_t>(w),
            1,
            1,
            0x11,
            0};
}

class PictureFiles : public Pictures {
  protected:
    // A picture of the game's own writers, as bytes.
    Bytes saved(const Image& img, PictureFormat format) {
        const std::string file = path("saved");
        const bool ok = format == PictureFormat::Bmp    ? platform::save_bmp(img, file)
                        : format == PictureFormat::Jpeg ? platform::save_jpeg(img, file)
                                                        : platform::save_png(img, file);
        EXPECT_TRUE(ok);
        return bytes_of("saved");
    }
    // A JPEG of 16 x 16 whose frame header is made to claim w x h.
    Bytes jpeg_claiming(int w, int h) {
        Bytes b = saved(Image(16, 16, platform::rgb(90, 120, 30)), PictureFormat::Jpeg);
        for (std::size_t i = 2; i + 9 < b.size(); ++i)
            if (b[i] == 0xFF && b[i + 1] == 0xC0) {
                put_be(b, i + 5, static_cast<std::uint32_t>(h), 2);
                put_be(b, i + 7, static_cast<std::uint32_t>(w), 2);
                return b;
            }
        ADD_FAILURE() << "no frame header in the saved JPEG";
        return b;
    }
    // A PNG of 4 x 4 whose header (with its check sum made good) claims w x h.
    Bytes png_claiming(std::uint32_t w, std::uint32_t h) {
        Bytes b = saved(Image(4, 4, platform::rgb(1, 2, 3)), PictureFormat::Png);
        put_be(b, 16, w, 4);
        put_be(b, 20, h, 4);
        put_be(b, 29, platform::crc32(b.data() + 12, 17), 4);
        return b;
    }
};

TEST_F(PictureFiles, PicturesClaimingAnAbsurdSizeAreRefusedBeforeDecoding) {
    struct Case {
        const char* file;
        std::function<Bytes()> make;
        const char* claim;  // the words of the refusal
    };
    const Case cases[] = {
        // 90 bytes claiming 134 million pixels of width: 400 MB a row.
        {"wide.bmp", [] { return bmp_claiming(1 << 27, 1); }, "134217728 x 1"},
        {"tall.bmp", [] { return bmp_claiming(1, -(1 << 27)); }, "1 x 134217728"},
        {"lowest.bmp", [] { return bmp_claiming(1, std::numeric_limits<std::int32_t>::min()); },
         "beyond any picture"},
        {"core.bmp", [] { return bmp_claiming(60000, 60000, 12); }, "60000 x 60000"},
        {"huge.jpg", [&] { return jpeg_claiming(16000, 16000); }, "16000 x 16000"},
        {"wide.jpg", [&] { return jpeg_claiming(4097, 16); }, "4097 x 16"},
        {"huge.png", [&] { return png_claiming(100000, 100000); }, "100000 x 100000"},
        {"endless.png", [&] { return png_claiming(0xFFFFFFFFu, 1); }, "beyond any picture"},
        {"empty.png", [&] { return png_claiming(0, 4); }, "0 x 4"},
        {"empty.bmp", [] { return bmp_claiming(0, 0); }, "0 x 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        put(c.file, c.make());
        std::string error;
        EXPECT_FALSE(platform::load_picture(path(c.file), &error));
        EXPECT_NE(error.find(path(c.file)), std::string::npos) << error;
        EXPECT_NE(error.find("is refused: its header claims"), std::string::npos) << error;
        EXPECT_NE(error.find(c.claim), std::string::npos) << error;
        EXPECT_NE(error.find("at most 4096 x 4096"), std::string::npos) << error;
    }
}

TEST_F(PictureFiles, TheLimitHoldsAtBothSidesOfItsEdge) {
    struct Case {
        int w, h;
        PictureLimit limit;
        bool loads;
    };
    const Case cases[] = {
        {4096, 1, {}, true},         {4097, 1, {}, false},       {1, 4096, {}, true},
        {1, 4097, {}, false},        {422, 84, {422, 84}, true}, {423, 84, {422, 84}, false},
        {422, 85, {422, 84}, false},
    };
    for (const PictureFormat format : {PictureFormat::Bmp, PictureFormat::Png}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
            Image img(c.w, c.h, platform::rgb(10, 20, 30));
            img.set_pixel(c.w - 1, c.h - 1, platform::rgb(200, 100, 50));
            const std::string file = path(format == PictureFormat::Bmp ? "edge.bmp" : "edge.png");
            put(format == PictureFormat::Bmp ? "edge.bmp" : "edge.png", saved(img, format));
            std::string error;
            const auto got = platform::load_picture(file, &error, c.limit);
            EXPECT_EQ(got.has_value(), c.loads) << error;
            if (got) {
                EXPECT_TRUE(*got == img);
            } else {
                EXPECT_NE(error.find("is refused"), std::string::npos) << error;
            }
        }
    }
}

TEST_F(PictureFiles, TheHeaderSizeIsTheSizeTheDecoderGives) {
    for (const PictureFormat format :
         {PictureFormat::Bmp, PictureFormat::Jpeg, PictureFormat::Png}) {
        for (const auto& [w, h] : {std::pair{1, 1}, {422, 84}, {3, 250}, {800, 600}, {257, 3}}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            const Bytes b = saved(Image(w, h, platform::rgb(40, 50, 60)), format);
            std::string why;
            const auto size = platform::picture_size(b.data(), b.size(), format, &why);
            ASSERT_TRUE(size) << why;
            EXPECT_EQ(*size, (PictureSize{w, h}));
            std::string error;
            const auto img = platform::decode_picture(b.data(), b.size(), format, "memory", &error);
            ASSERT_TRUE(img) << error;
            EXPECT_EQ(img->width(), w);
            EXPECT_EQ(img->height(), h);
        }
    }
}

TEST(PictureHeaders, AreReadTheWayTheDecodersReadThem) {
    Bytes jpeg_walk = {0xFF, 0xD8};
    // An APP1 segment holding what looks like a frame header, a table (DHT is 0xC4, not a
    // frame), fill bytes before the marker, then the progressive frame header itself.
    add_segment(jpeg_walk, 0xE1, {0xFF, 0xC0, 0x00, 0x11, 0x08, 0x7F, 0xFF, 0x7F, 0xFF});
    add_segment(jpeg_walk, 0xC4, {0x00, 0x01, 0x02});
    jpeg_walk.insert(jpeg_walk.end(), {0xFF, 0xFF, 0xFF});
    add_segment(jpeg_walk, 0xC2, frame(8, 640, 480));
    Bytes jpeg_junk = {0xFF, 0xD8, 'j', 'u', 'n', 'k', 0xFF, 0x00};
    add_segment(jpeg_junk, 0xC1, frame(8, 30, 20));
    Bytes jpeg_scan_first = {0xFF, 0xD8};
    add_segment(jpeg_scan_first, 0xDA, {0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    add_segment(jpeg_scan_first, 0xC0, frame(8, 30, 20));
    Bytes jpeg_short = {0xFF, 0xD8};
    add_segment(jpeg_short, 0xE0, Bytes(100, 0));
    jpeg_short.resize(60);
    Bytes png_no_header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                           'I',  'D', 'A', 'T', 0,    0,    0,    5,    0, 0, 0, 5};

    struct Case {
        const char* what;
        PictureFormat format;
        Bytes bytes;
        std::optional<PictureSize> size;
    };
    const Case cases[] = {
        {"a BMP stored bottom row first", PictureFormat::Bmp, bmp_claiming(300, 200),
         PictureSize{300, 200}},
        {"a BMP stored top row first", PictureFormat::Bmp, bmp_claiming(300, -200),
         PictureSize{300, 200}},
        {"a BMP with the old core header", PictureFormat::Bmp, bmp_claiming(65535, 7, 12),
         PictureSize{65535, 7}},
        {"a BMP with a version 5 header", PictureFormat::Bmp, bmp_claiming(5, 6, 124),
         PictureSize{5, 6}},
        {"a BMP header of no known kind", PictureFormat::Bmp, bmp_claiming(5, 6, 20), std::nullopt},
        {"a BMP cut inside its header", PictureFormat::Bmp, Bytes{'B', 'M', 0, 0}, std::nullopt},
        {"not a BMP", PictureFormat::Bmp, png_no_header, std::nullopt},
        {"a JPEG with segments before its frame", PictureFormat::Jpeg, jpeg_walk,
         PictureSize{640, 480}},
        {"a JPEG with junk before a marker", PictureFormat::Jpeg, jpeg_junk, PictureSize{30, 20}},
        {"a JPEG scan before any frame", PictureFormat::Jpeg, jpeg_scan_first, std::nullopt},
        {"a JPEG cut inside a segment", PictureFormat::Jpeg, jpeg_short, std::nullopt},
        {"a JPEG of nothing but its start", PictureFormat::Jpeg, Bytes{0xFF, 0xD8}, std::nullopt},
        {"a PNG whose first chunk is no header", PictureFormat::Png, png_no_header, std::nullopt},
        {"nothing at all", PictureFormat::Png, Bytes{}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        const auto got = platform::picture_size(c.bytes.data(), c.bytes.size(), c.format, &why);
        EXPECT_EQ(got, c.size);
        EXPECT_EQ(why.empty(), c.size.has_value()) << why;
        // The decoder is never reached without a size to check.
        std::string error;
        if (!c.size) {
            EXPECT_FALSE(
                platform::decode_picture(c.bytes.data(), c.bytes.size(), c.format, "x", &error));
            EXPECT_NE(error.find(why), std::string::npos) << error;
        }
    }
}

TEST_F(PictureFiles, APngCutAfterAWholeChunkIsRefusedNotReadForEver) {
    // The header of a real picture, one whole text chunk, then two bytes of the next
    // chunk's length. SDL_image's reader took no notice of the short read at the end and
    // read the text chunk again and again.
    const Bytes real = png_claiming(5, 3);
    Bytes cut(real.begin(), real.begin() + 33);  // signature and IHDR
    const std::string text = "Title";
    Bytes chunk = {0, 0, 0, 13, 't', 'E', 'X', 't'};
    chunk.insert(chunk.end(), text.begin(), text.end());
    chunk.push_back(0);
    for (const char c : std::string("Bulwark")) chunk.push_back(static_cast<std::uint8_t>(c));
    chunk.resize(chunk.size() + 4);
    put_be(chunk, chunk.size() - 4, platform::crc32(chunk.data() + 4, 17), 4);
    cut.insert(cut.end(), chunk.begin(), chunk.end());
    cut.push_back(0);
    cut.push_back(0);
    put("cut.png", cut);
    std::string error;
    EXPECT_FALSE(platform::load_picture(path("cut.png"), &error));
    EXPECT_NE(error.find(path("cut.png")), std::string::npos) << error;
    EXPECT_FALSE(
        platform::decode_picture(cut.data(), cut.size(), PictureFormat::Png, "cut", &error));
    EXPECT_NE(error.find("cut is not a readable PNG picture"), std::string::npos) << error;
}

TEST_F(PictureFiles, APngIsDecodedOnlyWhenEveryChunkLiesWholeInTheFile) {
    const Image img(5, 3, platform::rgb(1, 2, 3));
    const Bytes whole = saved(img, PictureFormat::Png);
    Bytes trailing = whole;
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
    Bytes cut = whole;
    cut.resize(cut.size() - 14);  // inside the image data, before IEND
    // A 41-byte file whose unknown chunk claims 1.1 GB: libpng would step over it by
    // reading, for most of a second.
    Bytes claims = Bytes(whole.begin(), whole.begin() + 33);
    claims.insert(claims.end(), {0x43, 0x42, 0x50, 0x00, 's', 'I', 'T', 'G'});
    struct Case {
        const char* what;
        const Bytes& bytes;
        bool loads;
    };
    const Case cases[] = {
        {"a whole picture", whole, true},
        {"bytes after its end", trailing, true},
        {"cut inside its data", cut, false},
        {"a chunk claiming more than the file", claims, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto got = platform::decode_picture(c.bytes.data(), c.bytes.size(),
                                                  PictureFormat::Png, "p", &error);
        EXPECT_EQ(got.has_value(), c.loads) << error;
        if (got) {
            EXPECT_TRUE(*got == img);
        } else {
            EXPECT_NE(error.find("ends inside a PNG chunk"), std::string::npos) << error;
        }
    }
}

TEST_F(Pictures, WhatIsNotARegularFileIsRefusedWithoutWaitingOnIt) {
    const std::string file = path("back2.jpg");
    for (const auto& odd : testsupport::OddFiles) {
        SCOPED_TRACE(odd.what);
        testsupport::make_odd_file(file, odd.kind);
        std::string error;
        const auto got = testsupport::read_without_waiting(
            file, [&] { return platform::load_picture(file, &error); });
        EXPECT_FALSE(got);
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(odd.reason), std::string::npos) << error;
    }
}

}  // namespace
