#pragma once
// One tile of the track shop: the track's skin, and either its price (coins
// or a video icon) or the owned look. Pressing the tile raises OnClick; the
// shop decides what a press does.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace eng {
class RawImage;
class Text;
class Texture;
}  // namespace eng

namespace runmat {

class CustomButton;
class GraphicChanger;

class TrackDisplay : public eng::Behaviour {
  public:
    eng::Event<> OnClick;

    // Scene-editor fields.
    eng::RawImage* trackImage = nullptr;
    // The track's name (or none); the shop fills it.
    eng::Text* nameText = nullptr;
    eng::Text* costText = nullptr;
    // On for an owned track.
    GraphicChanger* graphicChanger = nullptr;
    CustomButton* button = nullptr;
    // On for a coin track, off for a video track.
    GraphicChanger* purchaseMethodChanger = nullptr;

    void Init(std::shared_ptr<eng::Texture> texture, bool owned, int cost, bool buyWithVideoAd);
    bool owned() const { return owned_; }

    void OnDestroy() override { OnClick.Clear(); }

  private:
    bool owned_ = false;
};

}  // namespace runmat
