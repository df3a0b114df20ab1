// The DDS reader and the texture conversions: any bytes as a DDS file. A
// decoded picture is within the size bound with one RGBA pixel per texel, and
// converts into each of the four texture formats at its own size.
#include "fuzz_support.h"
#include "render/dds.h"
#include "render/texture_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using krv_fuzz::Require;
  render::DdsImage image;
  if (const platform::Status decoded = render::DecodeDds(data, size, image); !decoded.Ok()) {
    Require(!decoded.Why().empty(), "a refusal without a reason");
    return 0;
  }
  Require(image.width >= 1 && image.height >= 1 && image.width <= render::kMaxDdsSide &&
              image.height <= render::kMaxDdsSide,
          "size " + std::to_string(image.width) + "x" + std::to_string(image.height));
  Require(image.rgba.size() == size_t(image.width) * size_t(image.height) * 4, "pixel bytes");
  for (const render::TextureFormat format :
       {render::kFmtA8R8G8B8, render::kFmtR8G8B8, render::kFmtA4R4G4B4, render::kFmtR5G6B5}) {
    render::ConvertedTexture texture;
    Require(render::ConvertTexture(image, format, texture), "a conversion failed");
    Require(texture.width == image.width && texture.height == image.height, "a texture of the wrong size");
    Require(texture.bytes.size() ==
                size_t(image.width) * size_t(image.height) * size_t(render::BytesPerTexel(format)),
            "texture bytes");
    uint8_t rgba[4];
    render::UnpackTexel(format, texture.bytes.data() + texture.bytes.size() - size_t(render::BytesPerTexel(format)),
                        rgba);
  }
  return 0;
}
