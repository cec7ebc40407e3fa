#pragma once
// Seams provided by ui/documents (documents and collections).
//   DocumentPopups  implemented by DocumentPopupOpener (Main); called by the world
//                   props (a container's document), the story page and the
//                   dialogue's document reward.
// The call creates the popup through GameManager and sets it up, and is
// refused (false) when a popup is already up.
#include "core/base/seam.h"

namespace engine {
class Template;
}  // namespace engine

namespace player::progress {
class DocumentObject;
}  // namespace player::progress

namespace core::seams {

class DocumentPopups {
public:
    virtual ~DocumentPopups() = default;
    virtual bool OpenDocument(const engine::Template* prefab, const player::progress::DocumentObject* document,
                              bool displayBackdrop) = 0;
};

}  // namespace core::seams

SPROUT_SEAM(DocumentPopups, "ui/documents", "DocumentPopupOpener")
