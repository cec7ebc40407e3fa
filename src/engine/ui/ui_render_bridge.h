#pragma once
// The interface on the renderer: a screen layer that draws the current draw
// list with the render system's painter (world canvases through the main
// camera, then screen canvases in their order), text measured with the
// renderer's fonts, and sprite sizes from its sprite library.
//
// The interface system attaches the layer to RenderSystem::Current() each
// frame (adding it again is harmless), follows the target's size, and from
// when it is first made measures text with the renderer's fonts; so a host
// that makes a RenderSystem needs nothing else. The layer is drawn only on
// frames the render system draws. World canvases are drawn in this layer
// too, over the world's sprites.
namespace engine::ui {

// Joins the current render system, if there is one with a target, and takes
// the target's size as the screen size.
void AttachToRenderer();
// Lays text out with the renderer's fonts from now on (a missing font falls
// back to the fixed approximation, character by character).
void UseRendererFonts();

}  // namespace engine::ui
