// JPEG files from 0xRRGGBB pixels, through stb's image writer (Debian's libstb-dev); for the
// start picture the build makes and for the tests that need a picture file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace zf_tools {

// The bytes of a JPEG file; `pixels` holds width x height values, row by row.
inline std::string jpeg_bytes(int width, int height, const std::vector<std::uint32_t>& pixels, int quality) {
  std::vector<unsigned char> rgb;
  rgb.reserve(pixels.size() * 3);
  for (const std::uint32_t pixel : pixels)
    rgb.insert(rgb.end(), {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                           static_cast<unsigned char>(pixel)});
  std::string bytes;
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
      },
      &bytes, width, height, 3, rgb.data(), quality);
  return bytes;
}

}  // namespace zf_tools
