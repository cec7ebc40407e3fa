#pragma once
// Image: pixels in memory (32-bit ARGB, straight alpha) that sprites cut
// rectangles from. Loaded from PNG files or rasterised from placeholder shapes;
// drawing code cannot tell the two apart. Each backend uploads an image to a
// texture of its own on first use (see RenderBackend::TextureOf).
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine::render {

class Image {
public:
    // A blank (transparent) image; null when the size is not positive or SDL fails.
    static std::unique_ptr<Image> Create(int width, int height, std::string source);
    // A PNG (or any format SDL2_image reads). Null on failure, `error` says why.
    static std::unique_ptr<Image> Load(const std::string& path, std::string* error = nullptr);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Unique for the program's life (never reused), so backends index textures by it.
    std::uint32_t Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Source() const { return source_; }  // file path or description
    SDL_Surface* Surface() const { return surface_; }

    // Pixel access, (0, 0) is the top-left. ARGB: a << 24 | r << 16 | g << 8 | b.
    std::uint32_t* Row(int y);
    const std::uint32_t* Row(int y) const;
    std::uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t argb);
    // Call after changing pixels of an image that may already be on a texture.
    void MarkChanged();
    std::uint32_t Revision() const { return revision_; }

    static constexpr std::uint32_t Argb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    }

private:
    Image() = default;
    std::uint32_t id_ = 0;
    int width_ = 0, height_ = 0;
    std::string source_;
    SDL_Surface* surface_ = nullptr;
    std::uint32_t revision_ = 0;
};

namespace detail {
// Backends hear of images going away so they can free the matching textures.
class ImageListener {
public:
    virtual void OnImageDestroyed(std::uint32_t imageId) = 0;

protected:
    ~ImageListener() = default;
};
void AddImageListener(ImageListener* listener);
void RemoveImageListener(ImageListener* listener);
}  // namespace detail

}  // namespace engine::render
