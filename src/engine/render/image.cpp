/*
 * Owns pixel buffers as SDL surfaces in one fixed 32-bit format, whether blank or decoded from a
 * file. Create and Load return an image only once its surface exists, and give it the next id from
 * a shared counter. Destruction announces that id to the registered listeners, which must
 * unregister before they die.
 */
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

namespace engine::render {

namespace {
std::uint32_t g_nextImageId = 1;
// A function-local static is built on first use, so registration works whatever order static
// objects start up in.
std::vector<detail::ImageListener*>& Listeners() {
    static std::vector<detail::ImageListener*> list;
    return list;
}
}  // namespace

void detail::AddImageListener(ImageListener* listener) { Listeners().push_back(listener); }
void detail::RemoveImageListener(ImageListener* listener) { std::erase(Listeners(), listener); }

std::unique_ptr<Image> Image::Create(int width, int height, std::string source) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    std::unique_ptr<Image> img(new Image());
    img->id_ = g_nextImageId++;
    img->width_ = width;
    img->height_ = height;
    img->source_ = std::move(source);
    img->surface_ = s;
    return img;
}

std::unique_ptr<Image> Image::Load(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    // Converting to one format lets Row treat any loaded file as 32-bit ARGB words. The decoded
    // original is freed whether or not this succeeds.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Image> img(new Image());
    img->id_ = g_nextImageId++;
    img->width_ = s->w;
    img->height_ = s->h;
    img->source_ = path;
    img->surface_ = s;
    return img;
}

// Listeners run inside a loop over the list, so a callback must not add or remove listeners.
Image::~Image() {
    for (detail::ImageListener* l : Listeners()) l->OnImageDestroyed(id_);
    if (surface_) SDL_FreeSurface(surface_);
}

// The pitch counts bytes and may exceed width * 4, hence the byte pointer arithmetic. y is not
// range-checked here, unlike in Pixel and SetPixel.
std::uint32_t* Image::Row(int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) + y * surface_->pitch);
}
const std::uint32_t* Image::Row(int y) const {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                  y * surface_->pitch);
}
std::uint32_t Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return Row(y)[x];
}
void Image::SetPixel(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Row(y)[x] = argb;
}
// Writes through Row or SetPixel leave the revision alone, so a batch of edits needs one call at
// the end.
void Image::MarkChanged() { ++revision_; }

}  // namespace engine::render
