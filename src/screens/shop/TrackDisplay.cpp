/*
 * Fills one tile's image, price and look, and forwards its button press to OnClick.
 */
#include "screens/shop/TrackDisplay.h"

#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"

namespace runmat {

void TrackDisplay::Init(std::shared_ptr<eng::Texture> texture, bool owned, int cost,
                        bool buyWithVideoAd) {
    owned_ = owned;
    if (purchaseMethodChanger) purchaseMethodChanger->SetActive(!buyWithVideoAd);
    if (graphicChanger) graphicChanger->SetActive(owned);
    if (costText) costText->SetText(std::to_string(cost));
    if (trackImage) trackImage->SetTexture(std::move(texture));
    if (!button) return;
    // The shop calls Init again on the same tile after an unlock; without this removal one press
    // would raise OnClick twice. Listeners of OnClick itself stay.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, [this] { OnClick.Raise(); });
}

}  // namespace runmat
