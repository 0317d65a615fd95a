#pragma once
// A card with a live 3D preview of one belt object: the preview is a still
// copy of the object under objectParent (drawn by the canvas, clipped to the
// card), scaled with the card's width. The card raises onClick with itself,
// shows a tick and a border while selected, a cross and a colourless preview
// once its object is lost, and the player's badge on the player's own
// objects. Built from a template by the set-up and race screens.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/RectTransform.h"

#include <optional>

namespace eng {
class SceneObject;
}

namespace runmat {

class CustomButton;
class RunmatObject;
class SimpleAnimation;
class SpriteOverrider;

class DisplayElement : public eng::Behaviour {
  public:
    static constexpr float referenceWidth = 326.0f;
    // The layer preview renderers are put on (the UI's).
    static constexpr int uiLayer = 5;

    eng::Event<DisplayElement*> onClick;
    RunmatObject* associatedObject = nullptr;

    // Scene-editor fields.
    eng::RectTransform* objectParent = nullptr;
    CustomButton* button = nullptr;
    SpriteOverrider* altBGOverrider = nullptr;
    SimpleAnimation* selectedAnimation = nullptr;
    eng::SceneObject* crossImage = nullptr;
    eng::RectTransform* sizeReferenceTransform = nullptr;
    SpriteOverrider* borderChanger = nullptr;
    eng::SceneObject* tickImage = nullptr;
    // The star and "YOU" ribbon of the player's own objects (or none).
    eng::SceneObject* playerBadge = nullptr;
    eng::Vec3 baseObjectParentScale{1.0f};

    // Removes the preview.
    void Init();
    // A still copy of the object as the preview.
    void Init(RunmatObject& object);
    virtual void SetupObject(std::optional<eng::Vec3> maxBound = std::nullopt,
                             std::optional<eng::Vec3> minBound = std::nullopt);
    virtual void SetSelected(bool active);
    void PlaySelectedAnimation();
    void StopSelectedAnimation();
    // The cross over a lost object's card; its preview loses its colour.
    void SetCrossImgVisiblilty(bool visible);
    void SetAltBackground(bool on);
    void SetPlayerMark(bool on);

    bool selected() const { return selected_; }
    RunmatObject* spawnedObject() const { return spawnedObject_.get(); }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  protected:
    // Puts a freshly made copy in place as the preview.
    void AdoptPreview(eng::SceneObject& copy, float scale);
    void SetPreviewGreyscale(float amount);

    eng::Ref<RunmatObject> spawnedObject_;
    eng::Ref<eng::SceneObject> preview_;

  private:
    void FitPreviewScale();

    bool selected_ = false;
    float lastWidth_ = -1.0f;
};

}  // namespace runmat
