/*
 * Writes pixels as an 8-bit RGB PNG, either from a caller's buffer or from the current device's
 * last frame. SaveFramePng reads the frame back and passes it to WritePng, which checks the size
 * and opens and closes the file around WriteRows.
 */
#include "sim/frame_png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "render/device.h"

namespace sim {
namespace {

// libpng reports its errors by a long jump back into the function that set
// it up; nothing with a destructor lives between the two.
bool WriteRows(std::FILE* f, const uint8_t* rgb, int width, int height) {
  // With null handlers libpng uses its own: an error prints a message and jumps to png_jmpbuf.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Must come before the calls below, whose errors land here. The file stays open for WritePng to
  // close.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are packed without padding: at width 640, row y starts at byte y * 1920.
  for (int y = 0; y < height; ++y) png_write_row(png, rgb + size_t(y) * size_t(width) * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

platform::Status WritePng(const char* path, const std::vector<uint8_t>& rgb, int width, int height) {
  // The signs are tested before the casts to size_t. A 640 by 480 picture needs 921600 bytes.
  if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3)
    return platform::Status::Fail("the pixels do not fill a " + std::to_string(width) + " by " +
                                  std::to_string(height) + " picture");
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return platform::Status::Fail(std::string(path) + ": " + std::strerror(errno));
  const bool written = WriteRows(f, rgb.data(), width, height);
  // Closed even after a failed write; fclose flushes the last buffered bytes, so its failure
  // counts too.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) return platform::Status::Fail(std::string(path) + ": the picture could not be written");
  return {};
}

platform::Status SaveFramePng(const char* path) {
  render::Device* d = render::GetDevice();
  if (d == nullptr || path == nullptr) return platform::Status::Fail("no device, or no file name");
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!d->ReadLastFrame(rgb, w, h)) return platform::Status::Fail("the device cannot read its frame back");
  return WritePng(path, rgb, w, h);
}

}  // namespace sim
